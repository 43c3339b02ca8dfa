#pragma once

#include "core/ActionResult.h"
#include "core/widgets/Controls.h"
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

// What the retail and the wholesale bill windows share: the line editor and
// its boxes, the bill grid, the totals boxes, the sale-order grid, and the
// handling of Add, Update, Cancel, Delete and the grid pick on the one bill
// service under the window's policy. Each window lays the boxes out, adds
// its own header fields and says how its header is read and shown.
class SaleBillWindow : public BillWindow
{
    Q_OBJECT

public:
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
    SaleBillWindow(AppState &state, const BillPolicy &policy, const TradeLook &look,
                   QWidget *parent);

    SaleBillStore store() const;
    // A frame under its object name.
    static QGroupBox *frame(const char *name, const QString &caption = {});
    // The issue slip strip `Frame1` and the boxes both bills show in it:
    // "&New Invoice", the slip (reached by click only), the bill number, the
    // bill's date and the user; the window lays them out beside its own.
    void createSlipBoxes();
    // Whether the bill shown may be changed here. A stored bill opened for
    // reading turns off Add, Delete, Save and every box of the slip strip
    // until the next New Invoice, which stays on as the way back to billing;
    // a box the window had turned off stays off.
    void setChanging(bool allowed);

    // The boxes of the line editor, the bill grid and the totals, named as
    // both windows name them; the window lays them out.
    void createEditorFields();
    void createBillGrid();
    void createTotalsFields();
    void createSaleOrderGrid();
    // The item search over `panel`, and the wiring of the editor's boxes and
    // buttons; after the window has laid the editor out.
    void wireLineEditor(QWidget *panel);
    // A watched field's focus, Space in the grids, and the item list kept
    // under the item name.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void fieldEntered(QObject *field) override;
    void fieldLeft(QObject *field) override;

    // The bill into all boxes (the header boxes are read by readFields).
    virtual void showBill() = 0;
    virtual void readTotals();
    virtual void showTotals();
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
    virtual void unitChanged();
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

    QLineEdit *m_billAmount = nullptr;
    QComboBox *m_taxType = nullptr;
    QLabel *m_taxDescription = nullptr;
    QLineEdit *m_taxPercent = nullptr;
    QLineEdit *m_taxAmount = nullptr;
    QLineEdit *m_charges = nullptr;
    QLineEdit *m_netPayable = nullptr;
    QLineEdit *m_balance = nullptr;
    QPushButton *m_exit = nullptr;

private:
    // What setChanging(false) turned off, for setChanging(true) to turn on.
    QList<QPointer<QWidget>> m_offWhileReading;
};
