#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "core/Loaded.h"
#include "purchasing/PurchaseBillService.h"
#include "purchasing/PurchaseBillStore.h"
#include "purchasing/PurchaseOrders.h"
#include "trade/ListedLines.h"
#include "trade/ScreenSteps.h"

#include <QDate>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

// The purchase bill as its window shows it, in plain values, and each thing
// the user does to it as one step. The reactions the bill relies on where a
// box changes (the purchase id reopening its purchase, the order number
// looking its order up, the supplier's discount reckoning the line again, a
// refilled grid working out the net payable) are called here as steps of
// their own, in the order the window has always run them. The window copies
// its boxes into `header`, `line` and the typed figures of `totals` before a
// step and shows what the step says it changed (`take`).
class PurchaseOnScreen
{
public:
    PurchaseOnScreen(Database &db, const QDate &today);

    // The window's own parts a step changed (ScreenChanges::parts); the
    // other changes are said in texts, figures and the like.
    enum Part : unsigned {
        Header = 1, // the header's boxes and the order number
        Line = 2,   // the line editor's boxes
        Grid = 4,   // the bill grid
        Totals = 8, // the typed totals boxes: their figures, or empty
        Order = 16, // the order frame, or the totals in its place
    };
    // What the steps since the last take changed.
    ScreenChanges take();
    // Which event of which box runs which step.
    static const QList<BoxReaction<PurchaseOnScreen>> &reactions();

    PurchaseHeader header;
    PurchaseLine line;
    PurchaseTotals totals;
    // Which discount box has the focus (the one typed in drives the other).
    bool percentActive = false;
    bool amountActive = false;

    // The lines the grid shows, their cells and its totals row.
    const ListedLines<StoredPurchaseLine> &listed() const { return m_listed; }
    // Whether the typed totals boxes show their figures: a purchase reopened
    // without a totals row shows them empty.
    bool typedTotalsShown() const { return m_typedTotalsShown; }
    // The stored order the order number names, shown in place of the totals.
    const std::optional<PurchaseOrder> &order() const { return m_order; }
    const QDate &today() const { return m_today; }
    void setToday(const QDate &today) { m_today = today; }

    // The lists the window offers (none when they could not be read); the
    // godown is the bill's.
    std::optional<PurchaseBillService::Lists> showData();
    // "&New Purchase": the editor and the header emptied (the typed totals
    // kept), the bill of the emptied id shown, then the next purchase id
    // given (unless numbering is manual) and its bill shown.
    void newPurchase();
    // A supplier picked from the list: his balance, and his discount into
    // the line, which is then reckoned again.
    void supplierPicked();

    // The supplier or the date left typed over: a stored purchase takes
    // them at once (PurchaseBillStore::changeHeader), so no later read of
    // it shows the stored ones over what was typed.
    ActionResult headerLeft();

    // The line's discount, tax and total from its figures.
    void calculation();
    // The editor emptied, in add mode.
    void blank();
    // A row of the item search into the editor, the pack to be typed next.
    void pickItem(const QVariantList &fields);
    // The grid's stored line on `row` into the editor, which then changes it;
    // a line no longer stored empties the editor.
    void pickLine(std::size_t row);
    // "&Add" (or "&Update"), and "&Delete" asking `ask` their questions; the
    // deletion of the last line may take the purchase id, which empties the
    // header and its order. A line whose expiry month began before today
    // (a batch the counter could not sell) is taken only on a Yes.
    ActionResult addLine(const PurchaseBillStore::Ask &ask);
    ActionResult deleteLine(const PurchaseBillStore::Ask &ask);
    // After an Add or a Delete: the editor emptied and the grid read again,
    // once the line is stored or the question answered.
    void afterLineChange(const ActionResult &result);
    // A line of the order into the editor, always as a new line; false when
    // it could not be taken.
    void startOrderLine();
    bool takeOrderLine(const PurchaseOrderLine &ordered);

    // The bill grid and its totals read again, then the totals worked out.
    void showGrid();
    // The discount pair, the bill tax and the net payable from the typed
    // totals.
    void grCalculation();

    // The purchase id as typed: its header and lines (the totals boxes
    // stay).
    void idTyped();
    // The invoice number left: the supplier's purchase of that invoice with
    // its totals, or the bill of the id shown with nothing typed.
    void invoiceLeft();
    // A stored purchase with its totals, by its id or by its supplier's
    // invoice; read-only locks the header for good.
    void openByPurchaseId(qint64 pid, bool readOnly);
    void openByInvoice(const QString &supplier, const QString &invoiceNo, bool readOnly);

    // The purchase's order number, which looks up the order it names when
    // it changes; the order shown read again.
    void setOrderNumber(const QString &orderNo);
    void showOrderAgain();

    // "&Save" of the bill as the header and the typed totals stand, by
    // `user`. Saved, the bill on screen is as stored; a save the user is
    // told of (`told`) turns Save off until the next change of the lines.
    ActionResult save(const QString &user, bool told);
    // The window's closing question: a purchase whose lines changed since
    // it was saved stands in the books as they left it, and the clerk is
    // told so before `question`.
    QString closeQuestion(const QString &question) const;

    // The values other windows open the purchase window with: PurchaseId,
    // or PurchaseSupplier with PurchaseInvoice, each with ReadOnly, open that
    // purchase (`opensPurchase`: the window first asks whether what it holds
    // may be left); PurchaseOrder, the order the purchase picker chose, is
    // kept as `pickedOrder`, which selects no order on screen.
    static QList<QLatin1String> valuesTaken();
    static bool opensPurchase(const QVariantMap &values);
    void openWith(const QVariantMap &values);
    const QString &pickedOrder() const { return m_pickedOrder; }

private:
    PurchaseBillStore store() const { return PurchaseBillStore(m_db); }
    PurchaseBillService service() const { return PurchaseBillService(m_db); }
    // True when the read worked; its failure is kept for the window.
    bool read(const ReadFailure &failure, bool ok);
    template<typename T>
    bool read(const Loaded<T> &loaded)
    {
        return read(loaded, loaded.ok());
    }
    void reopen(const Loaded<ReopenedPurchase> &purchase, bool withTotals);
    void lookUpOrder(const QString &orderNo, bool again);
    // The Add button's caption: "&Update" while a picked line is in the editor.
    void showMode();

    Database &m_db;
    QDate m_today;
    ScreenChanges m_changes;
    QString m_pickedOrder;
    ListedLines<StoredPurchaseLine> m_listed;
    bool m_typedTotalsShown = false;
    // The order number last looked up, as the order box holds it.
    QString m_orderLookedUp;
    std::optional<PurchaseOrder> m_order;
    bool m_headerLocked = false;
    // The purchase whose lines were added, changed or removed since it was
    // last saved (0: none).
    qint64 m_linesUnsaved = 0;
};
