#pragma once

#include "core/ActionResult.h"
#include "core/widgets/FieldBindings.h"
#include "trade/BillWindow.h"
#include "core/widgets/OpenedWithValues.h"
#include "core/widgets/UnsavedChanges.h"
#include "purchasing/PurchaseBillStore.h"
#include "purchasing/PurchaseOrderFrame.h"
#include "purchasing/PurchaseOrders.h"

#include <QDate>
#include <QWidget>

struct AppState;

// "-::- Purchase Section -::-": a supplier's invoice entered line by line as
// a purchase bill. The window binds its boxes to the plain header and line
// of PurchaseBillService by one table each and keeps the totals in numbers;
// the boxes' values that the user
// never sees (godown, order number, bill tax type, old purchase id, category,
// item code) live only in those structs.
//
// Other windows show a stored purchase in it through the values they open it
// with: its purchase id (the purchase picker), or its supplier and invoice
// number (the payment window's statement), read-only when they say so.
class FrmPurchase : public BillWindow, public OpenedWithValues
{
    Q_OBJECT

public:
    explicit FrmPurchase(AppState &state, QWidget *parent = nullptr);

    // Refills the window's lists; the header, grid and totals stay.
    void showData();
    // The bill grid and its totals of the purchase id in TxtPID.
    void ShowGrid();
    // The totals boxes from the grand total, the discount box being edited,
    // the bill tax type and the charges.
    void GrCalculation();
    // The line's amount, discount, tax and total.
    void Calculation();
    // Empties the line editor and puts it back in add mode.
    void BlankMe();
    // Saves the bill (its totals row and postings) as the header and totals
    // boxes stand; the result is the window's to show.
    ActionResult SaveRecord();

    // Reopens a stored purchase: its header, lines and totals. Read-only
    // disables the header frame until the window closes.
    void openByPurchaseId(qint64 pid, bool readOnly = false);
    // Reopens the purchase the supplier's invoice was saved under; an invoice
    // not saved for him empties the totals boxes and shows the bill on screen
    // again.
    void openByInvoice(const QString &supplier, const QString &invoiceNo, bool readOnly = false);
    // The order frame from the stored order whose number CmbPONo holds: the
    // order's supplier into the supplier box, its lines by item code into
    // GridPO and their totals.
    void ShowPO();
    // The purchase's order number into CmbPONo; its look-up follows.
    void setOrderNumber(const QString &orderNo);

    // PurchaseId, or PurchaseSupplier with PurchaseInvoice: that stored
    // purchase reopened (ReadOnly as the reopeners take it), once "Want To
    // Continue..." is answered Yes where the window holds a purchase not
    // saved. PurchaseOrder: the order the purchase picker chose, kept as
    // pickedOrder().
    QList<QLatin1String> valuesTaken() const override;
    void openWith(const QVariantMap &values) override;
    // The order last chosen in the purchase picker. It selects no order in
    // the window: CmbPONo holds the purchase's own order number.
    const QString &pickedOrder() const { return m_pickedOrder; }

    const PurchaseHeader &header() const { return m_header; }
    const PurchaseLine &line() const { return m_line; }
    const PurchaseTotals &totals() const { return m_totals; }
    // Today as the window reckons expiry from; tests set their own.
    void setToday(const QDate &today) { m_today = today; }

private:
    PurchaseBillService service() const;
    PurchaseBillStore store() const;
    void buildWindow();
    void fieldEntered(QObject *field) override;
    void fieldLeft(QObject *field) override;

    void newPurchase();
    void supplierPicked();
    void showAllClicked();
    void itemPicked(const QVariantList &fields);

    // "&Add", or "&Update" while a picked line is in the editor. The order
    // frame's moves fill the editor and call it too.
    void addClicked();
    void deleteClicked();
    void saveClicked();
    void printClicked();
    // A grid row picked (double click or Space): its stored line into the
    // editor, which then changes that line.
    void pickGridRow(int row);
    // After a line was added, changed or deleted: the grid and totals again
    // and the editor emptied when the store emptied the line, Save enabled
    // when a change was made, then the result shown.
    void afterLineChange(const ActionResult &result, bool editorEmptied);

    // The purchase id box changed: its header and lines.
    void pidChanged();
    // The invoice number box was left.
    void invoiceLeft();
    // A reopened purchase on screen: the header always, the totals boxes
    // when `withTotals`, then the grid and its totals.
    void showPurchase(const ReopenedPurchase &purchase, bool withTotals);

    // An order line into the editor, as the order frame's moves take it.
    bool takeOrderLine(const PurchaseOrderLine &ordered);

    void readHeader();
    void readLine();
    void showLine();
    void readTotals();
    // The worked-out boxes after a change of a typed one.
    void showWorkedTotals();
    // Every box, the typed ones empty unless `typed`.
    void showTotals(bool typed);

    // The header's and the line editor's boxes, bound to their structs by
    // name.
    static FieldBindings<PurchaseHeader> headerBindings();
    static FieldBindings<PurchaseLine> lineBindings();

    AppState &m_state;
    PurchaseHeader m_header;
    PurchaseLine m_line;
    FieldBindings<PurchaseHeader> m_headerBoxes = headerBindings();
    FieldBindings<PurchaseLine> m_lineBoxes = lineBindings();
    PurchaseTotals m_totals;
    QDate m_today;
    bool m_discPercentActive = false; // DiscPercentActive
    bool m_discAmountActive = false;  // DiscAmountActive
    // The lines the grid shows, for the pick to name its stored line by.
    std::vector<StoredPurchaseLine> m_lines;
    // Set by a read-only reopen; nothing enables the header again.
    bool m_headerLocked = false;
    // What the window holds that "&Save" has not stored.
    UnsavedChanges m_unsaved{this};
    QString m_pickedOrder;

    QPushButton *m_newPurchase = nullptr;
    QComboBox *m_supplier = nullptr;
    QLineEdit *m_invoiceNo = nullptr;
    QDateEdit *m_date = nullptr;
    QLineEdit *m_pid = nullptr;

    QCheckBox *m_showAll = nullptr;

    QLabel *m_balance = nullptr; // lblMSG

    QLabel *m_totalQty = nullptr;
    QLabel *m_grandTotal = nullptr;

    QGroupBox *m_totalsFrame = nullptr;
    QLineEdit *m_carrying = nullptr;
    QLineEdit *m_transport = nullptr;
    QLineEdit *m_netPayable = nullptr;

    PurchaseOrderFrame *m_orderFrame = nullptr;
    QGroupBox *m_headerFrame = nullptr; // FramP
    QPushButton *m_save = nullptr;
};
