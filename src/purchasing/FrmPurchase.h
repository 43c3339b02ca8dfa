#pragma once

#include "core/ActionResult.h"
#include "core/widgets/FieldBindings.h"
#include "core/widgets/OpenedWithValues.h"
#include "purchasing/PurchaseBillStore.h"
#include "purchasing/PurchaseOrderFrame.h"
#include "trade/BillWindow.h"

#include <QDate>
#include <QWidget>

struct AppState;

// "-::- Purchase Section -::-": a supplier's invoice entered line by line as
// a purchase bill. The window is laid out from PurchaseBillPolicy, runs the
// bill windows' line flows on PurchaseBillStore, binds its boxes to the
// plain header and line of PurchaseBillService by one table each and keeps
// the totals in numbers; the boxes' values that the user never sees
// (godown, order number, bill tax type, old purchase id, category, item
// code) live only in those structs.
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
    void ShowPO() { m_orderFrame->ShowPO(); }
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
    PurchaseBillStore store() const;
    PurchaseBillService service() const;
    void buildWindow();
    void fieldLeft(QObject *field) override;

    void newPurchase();
    void supplierPicked();
    void itemPicked(const QVariantList &fields);
    void saveClicked(bool tell);

    // The line flows' steps on the purchase store.
    void readFields() override;
    void readLine() override { m_lineBoxes.read(m_line); }
    void showLine() override;
    ActionResult addStep() override;
    ActionResult deleteStep() override;
    void pickStep(int row) override;
    std::size_t linesShown() const override { return m_lines.size(); }
    void cancelLine() override { BlankMe(); }
    void afterLineChange(const ActionResult &result) override;

    // A stored purchase by the store's `open` on screen: the header always,
    // the totals boxes when `withTotals`, then the grid and its totals.
    template<typename Open>
    void reopen(Open open, bool withTotals);
    void showPurchase(const ReopenedPurchase &purchase, bool withTotals);
    void lockHeader(bool readOnly);

    // The worked-out boxes after a change of a typed one.
    void showWorkedTotals();
    // Every box, the typed ones empty unless `typed`.
    void showTotals(bool typed);

    AppState &m_state;
    PurchaseHeader m_header;
    PurchaseLine m_line;
    PurchaseTotals m_totals;
    // The header's, the line editor's and the typed totals' boxes, bound to
    // their structs by name.
    FieldBindings<PurchaseHeader> m_headerBoxes;
    FieldBindings<PurchaseLine> m_lineBoxes;
    FieldBindings<PurchaseTotals> m_totalsBoxes;
    QDate m_today;
    bool m_discPercentActive = false; // DiscPercentActive
    bool m_discAmountActive = false;  // DiscAmountActive
    // The lines the grid shows, for the pick to name its stored line by.
    std::vector<StoredPurchaseLine> m_lines;
    // Set by a read-only reopen; nothing enables the header again.
    bool m_headerLocked = false;
    QString m_pickedOrder;
    PurchaseOrderFrame *m_orderFrame = nullptr;
};
