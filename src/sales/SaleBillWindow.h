#pragma once

#include "core/ActionResult.h"
#include "core/widgets/Controls.h"
#include "core/widgets/FieldBindings.h"
#include "core/widgets/OpenedWithValues.h"
#include "trade/BillWindow.h"
#include "sales/BillPolicy.h"
#include "sales/SaleBill.h"
#include "sales/SaleBillStore.h"
#include "sales/SaleLineEditor.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

struct AppState;

// What the retail and the wholesale bill windows share: the frames laid out
// from the policy's tables, the line editor and its boxes, the bill grid,
// the totals boxes, the sale-order grid, the header and the typed totals
// bound to the bill by one table each, the boxes' reactions, and the
// handling of Add, Update, Cancel, Delete and the grid pick on the one bill
// service under the window's policy. Each window places the frames, adds
// its own boxes to the tables and its own reactions.
//
// Other windows open a stored bill in it by its issue slip, as the values
// SaleSlip and ReadOnly of WindowRegistry::instance().open(policy.window,
// values), never by writing a box alone.
class SaleBillWindow : public BillWindow, public OpenedWithValues
{
    Q_OBJECT

public:
    // SaleSlip, with ReadOnly: that stored bill, as openSlip opens it, once
    // "Want To Continue..." is answered Yes where the window holds a bill
    // not saved.
    QList<QLatin1String> valuesTaken() const override;
    void openWith(const QVariantMap &values) override;

    // The totals from the boxes.
    virtual void CalGrandTotal();
    // Clears the line editor and leaves a picked line.
    virtual void BlankMe();
    // The line's discount, tax and total from its boxes.
    void calculate();
    // The stock left in the editor's batch, under the editor.
    void RemQty();

    // The sale order of the bill into the order grid; the frame shows only
    // while SO has the order.
    void LoadSO();

    const SaleBill &bill() const { return m_bill; }
    const SaleLineEditor &line() const { return m_line; }

protected:
    SaleBillWindow(AppState &state, const BillPolicy &policy, QWidget *parent);

    SaleBillStore store() const;
    // The stored bill of an issue slip into the window; `readOnly` turns the
    // slip strip, Add, Delete and Save off (setChanging).
    virtual void openSlip(qint64 slip, bool readOnly) = 0;
    // The slip typed into its box, opened as the box is left.
    virtual void loadShownSlip() = 0;
    // "&New Invoice": the next bill of the kind numbered and made ready.
    virtual void newInvoice() = 0;
    // A frame under its object name.
    static QGroupBox *frame(const char *name, const QString &caption = {});

    // The frames of the policy's layout, made after the editor's boxes (and
    // any box the tables place by name, known by the window): the slip
    // strip `Frame1` (m_slipStrip), the line editor with its buttons, and
    // these, which the window places with the grid.
    struct Frames
    {
        QGroupBox *party = nullptr;
        QGroupBox *totals = nullptr;
        QList<QGroupBox *> own;
    };
    Frames layOutFrames();
    // The header's boxes bound to the bill beside the slip (the bill number,
    // date, party and bill tax type; a window adds its own rows before the
    // frames are made), and the typed totals' (the discount pair and the
    // charges; the window adds its own).
    FieldBindings<SaleBill> m_headerBoxes;
    FieldBindings<BillTotals> m_typedTotals;

    // Whether the bill shown may be changed here. A stored bill opened for
    // reading turns off Add, Delete, Save and every box of the slip strip
    // until the next New Invoice, which stays on as the way back to billing;
    // a box the window had turned off stays off.
    void setChanging(bool allowed);

    // The boxes of the line editor and the bill grid, named as both windows
    // name them, and Save and Exit; the window lays them out.
    void createEditorFields();
    void createBillGrid();
    void createBottomButtons();
    void createSaleOrderGrid();
    // The item search over `panel`, and the reactions of the editor's, the
    // slip's and the totals' boxes and buttons; after the window has laid
    // the editor out.
    void wireLineEditor(QWidget *panel);
    // Space in the sale-order grid, and the item list kept under the item
    // name.
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The header's boxes into the bill, with the typed totals.
    void readFields() override;
    // The bill into all boxes.
    virtual void showBill();
    void readTotals();
    void showTotals();
    void ShowGrid();
    void readLine() override;
    void showLine() override;
    void lineTaxChanged();
    // The tax type lists afresh: the bill's, its typed text kept or emptied,
    // and the line's, on its first tax type.
    void fillTaxLists(Controls::KeepText billTax);
    // The bill's tax type taken: its description and percent, and the totals.
    void billTaxChanged();
    // A bill just numbered by "&New Invoice", shown and made ready for its
    // first line: the first line tax type prices the lines to come, the bill
    // shown for reading before is behind it, and the number (the series',
    // never typed) and the bill's tax type (every line carries its own) are
    // not chosen here.
    void readyNewBill(Controls::KeepText billTax);
    void showZeroClicked();
    virtual void itemPicked(const QVariantList &fields) = 0;
    void unitChanged();
    // The line flows' steps on the one bill service.
    ActionResult addStep() override;
    ActionResult deleteStep() override;
    void pickStep(int row) override;
    std::size_t linesShown() const override { return m_bill.lines.size(); }
    void cancelLine() override;
    // The editor emptied for a new bill (SaleLineEditor::clear).
    void clearLine();
    void afterLineChange(const ActionResult &result) override;
    virtual void takeOrderLine() {}
    // "&Save": the bill stored by the service and shown again; "Want to
    // Print?" then prints it (printBill) or gives New Invoice the focus.
    void saveBill();
    virtual void printBill() = 0;
    static bool ask(const QString &question);

    AppState &m_state;
    const BillPolicy &m_policy;
    SaleBill m_bill;
    SaleLineEditor m_line;
    std::optional<SaleBillStore::SaleOrder> m_order;

    QGroupBox *m_slipStrip = nullptr; // Frame1
    QPushButton *m_newInvoice = nullptr;
    QLineEdit *m_issueSlip = nullptr;
    QLineEdit *m_billNo = nullptr;
    QDateEdit *m_date = nullptr;
    QLabel *m_user = nullptr;
    QLabel *m_hint = nullptr; // LblMessage

    QCheckBox *m_zero = nullptr;
    QLabel *m_message = nullptr; // LblMsg

    QGroupBox *m_saleOrderFrame = nullptr;
    QTableWidget *m_saleOrderGrid = nullptr;

    QComboBox *m_taxType = nullptr;
    QLabel *m_taxDescription = nullptr;
    QPushButton *m_exit = nullptr;

private:
    // What setChanging(false) turned off, for setChanging(true) to turn on.
    QList<QPointer<QWidget>> m_offWhileReading;
};
