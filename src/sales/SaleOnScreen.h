#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "core/Loaded.h"
#include "sales/BillPolicy.h"
#include "sales/SaleBill.h"
#include "sales/SaleBillStore.h"
#include "sales/SaleLineEditor.h"
#include "trade/ScreenSteps.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// A sale bill as its window shows it, in plain values, and each thing the
// user does to it as one step, under the bill's policy: the reactions of its
// boxes (a line's figures reckoned again, the stock of its batch, the tax
// types, the typed totals, the slip box left, the party's box entered and
// left) and the actions (New Invoice, a stored bill opened, an item or a
// stored line picked, Add, Delete, Save, the sale order). The window copies
// its boxes into `bill` (the header and the typed totals) and `line` before
// a step and shows what the step says it changed (`take`).
class SaleOnScreen
{
public:
    SaleOnScreen(Database &db, const BillPolicy &policy);

    // The window's own parts a step changed (ScreenChanges::parts); the
    // other changes are said in texts, figures and the like.
    enum Part : unsigned {
        Bill = 1,      // the header's boxes, the slip, the user, the grid, the totals
        Line = 2,      // the line editor, its message shown where it has one
        Grid = 4,      // the bill grid
        Totals = 8,    // the totals boxes
        Order = 16,    // the sale order frame and its grid
        TaxLists = 32, // the bill's and the line's tax type lists (`taxTypes`)
        Parties = 64,  // the party's list (`parties`)
        Changing = 128, // whether the bill may be changed (`changing`)
        MessageCleared = 256, // the line's message under the editor emptied, before the line
    };
    // What the steps since the last take changed.
    ScreenChanges take();
    // Which event of which box runs which step: the steps both bills have,
    // then the retail and the wholesale bill's own.
    static const QList<BoxReaction<SaleOnScreen>> &reactions();
    static const QList<BoxReaction<SaleOnScreen>> &retailReactions();
    static const QList<BoxReaction<SaleOnScreen>> &wholesaleReactions();

    SaleBill bill;
    SaleLineEditor line;
    // Set while the item name has the focus: the unit's rate and the
    // doctor's last price come only then.
    bool searchTyping = false;
    // Set while the pack box has the focus: a unit the clerk types there
    // (a sub-unit of the item's pack) takes its rate too.
    bool unitTyping = false;

    const BillPolicy &policy() const { return m_policy; }
    const std::optional<SaleBillStore::SaleOrder> &order() const { return m_order; }
    const QStringList &taxTypes() const { return m_taxTypes; }
    // Whether the typed bill tax type stays as the lists are filled again.
    bool keepsBillTax() const { return m_keepsBillTax; }
    const QStringList &parties() const { return m_parties; }
    bool changing() const { return m_changing; }

    // The line's discount, tax and total from its figures.
    void calculate();
    // The stock left in the editor's batch, under the editor.
    void remQty();
    // The unit chosen: a sub-unit's rate while the item name is typed, else
    // a line priced by packs reckoned again.
    void unitChanged();
    // The line tax type taken: its rate, then the line's figures.
    void lineTaxChanged();
    // The totals from the typed boxes.
    void calGrandTotal();
    // The bill tax type taken: its description and percent, then the totals.
    void billTaxChanged();
    // The hint beside the user while the bill tax type has the focus, and
    // hidden as a box that shows one is left.
    void taxTypeEntered();
    void hintHidden();
    // The slip typed into its box, opened as the box is left; whether the
    // bill may be changed stays as it was.
    void slipLeft();

    // The retail bill's own: the doctors listed afresh as the box is
    // entered (one added meanwhile is there) and checked as it is left (a
    // refusal handed back, for the window to tell and to take the focus
    // back to the box), the payment typed and "Full Paid".
    void doctorEntered();
    ActionResult doctorLeft();
    void paymentChanged();
    void fullPaid();
    // A row of the patient search: its name, age, mobile and address
    // replace what was typed (a pick where the list has no row copies
    // nothing); the item name comes next.
    void patientPicked(const QVariantList &fields);

    // The wholesale bill's own: the customers listed afresh, the box
    // emptied, as it is entered; the name as typed choosing the customer
    // (his address, discount and details); the unit's hint.
    void customerEntered();
    void customerChanged();
    void unitEntered();

    // "&New Invoice" by `user`: the editor emptied, the next slip and bill
    // number taken and the bill made ready for its first line (the tax
    // types listed, the first pricing the line, the bill shown for reading
    // before changeable again, the number and the bill tax type not
    // chosen here). What the numbering refused is handed back, the bill
    // shown as it stands.
    ActionResult newInvoice(const QString &user);
    // A stored bill by its issue slip, with its sale order; `readOnly` says
    // it may not be changed here. A slip without a bill empties the grid.
    void openSlip(qint64 slip, bool readOnly);
    // A stored bill by its number (the first in slip order).
    void openBillNo(const QString &billNo);
    // The sale order the bill draws on: its customer and its lines.
    void takeSaleOrder(const QString &number);
    // The sale order of the bill's slip looked up again.
    void loadOrder();

    // A row of the item search into the editor, the quantity to be typed
    // next; a row that cannot fill it is refused.
    ActionResult itemPicked(const QVariantList &fields);
    // The stored line on `row` of the grid into the editor, which then
    // changes it; the item list folds.
    void pickLine(int row);
    // "&Cancel": back to adding a new line.
    void cancelLine();
    // "&Add" (or "U&pdate") and "Delete", asking `ask` their questions;
    // then, once stored, the bill shown again.
    ActionResult addLine(const SaleBillStore::Ask &ask);
    ActionResult deleteLine(const SaleBillStore::Ask &ask);
    void afterLineChange(const ActionResult &result);
    // "^": line `row` of the bill's sale order into the editor, the item
    // fixed; nothing without an order.
    ActionResult takeOrderLine(int row, const SaleBillStore::Ask &ask);
    // "&Save" of the bill as it stands; saved, it is on screen as stored.
    ActionResult save();
    // What closing the window asks: `question`, after what stays of the bill
    // where lines were added or removed since it was opened, numbered or
    // saved.
    QString closeQuestion(const QString &question) const;

private:
    SaleBillStore store() const { return SaleBillStore(m_db, m_policy); }
    // True when the read worked; its failure is kept for the window.
    bool read(const ReadFailure &failure, bool ok);
    template<typename T>
    bool read(const Loaded<T> &loaded)
    {
        return read(loaded, loaded.ok());
    }
    void hint(const QString &text);
    void setChanging(bool allowed);
    // The editor emptied for a new bill.
    void clearLine();
    // The bill's tax types listed and the first pricing the line.
    void fillTaxLists();
    bool showLoaded(const Loaded<SaleBill> &loaded);
    // The bill of `slip` shown, whether it may be changed left as it was.
    bool loadSlip(qint64 slip);

    Database &m_db;
    const BillPolicy &m_policy;
    ScreenChanges m_changes;
    std::optional<SaleBillStore::SaleOrder> m_order;
    QStringList m_taxTypes;
    bool m_keepsBillTax = true;
    QStringList m_parties;
    bool m_changing = true;
    // Lines were added or removed since the bill was opened, numbered or
    // saved.
    bool m_linesUnsaved = false;
};
