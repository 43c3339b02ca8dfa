#pragma once

#include "core/ActionResult.h"
#include "core/AppState.h"
#include "core/Messages.h"
#include "widgets/FieldBindings.h"
#include "widgets/OpenedWithValues.h"
#include "purchasing/PurchaseOnScreen.h"
#include "purchasing/PurchaseOrderFrame.h"
#include "trade/BillWindow.h"

#include <QDate>
#include <QWidget>

// "-::- Purchase Section -::-": a supplier's invoice entered line by line as
// a purchase bill. The window is laid out from PurchaseBillPolicy, binds its
// boxes to the plain header, line and totals of PurchaseOnScreen by one
// table each and runs each action as a step of it, showing what the step
// changed; the bill windows' line flows run on it too. The boxes' values
// that the user never sees (godown, order number, bill tax type, old
// purchase id, category, item code) live only in those structs.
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
    void ShowGrid() { run([this] { m_screen.showGrid(); }); }
    // The totals boxes from the grand total, the discount box being edited,
    // the bill tax type and the charges.
    void GrCalculation() { run([this] { m_screen.grCalculation(); }); }
    // The line's amount, discount, tax and total.
    void Calculation() { run([this] { m_screen.calculation(); }); }
    // Empties the line editor and puts it back in add mode.
    void BlankMe() { run([this] { m_screen.blank(); }); }
    // Saves the bill (its totals row and postings) as the header and totals
    // boxes stand; the result is the window's to show.
    ActionResult SaveRecord()
    {
        return run([this] { return m_screen.save(m_state.CurrentUser, false); });
    }

    // Reopens a stored purchase: its header, lines and totals. Read-only
    // disables the header frame until the window closes.
    void openByPurchaseId(qint64 pid, bool readOnly = false)
    {
        run([&] { m_screen.openByPurchaseId(pid, readOnly); });
    }
    // Reopens the purchase the supplier's invoice was saved under; an invoice
    // not saved for him empties the totals boxes and shows the bill on screen
    // again.
    void openByInvoice(const QString &supplier, const QString &invoiceNo, bool readOnly = false)
    {
        run([&] { m_screen.openByInvoice(supplier, invoiceNo, readOnly); });
    }
    // The order frame from the stored order whose number CmbPONo holds: the
    // order's supplier into the supplier box, its lines by item code into
    // GridPO and their totals.
    void ShowPO() { run([this] { m_screen.showOrderAgain(); }); }
    // The purchase's order number into CmbPONo; its look-up follows.
    void setOrderNumber(const QString &orderNo)
    {
        run([&] { m_screen.setOrderNumber(orderNo); });
    }

    // The stored purchase its values name reopened, once "Want To
    // Continue..." is answered Yes where the window holds a purchase not
    // saved (PurchaseOnScreen::openWith).
    QList<QLatin1String> valuesTaken() const override { return PurchaseOnScreen::valuesTaken(); }
    void openWith(const QVariantMap &values) override;
    // The order last chosen in the purchase picker. It selects no order in
    // the window: CmbPONo holds the purchase's own order number.
    const QString &pickedOrder() const { return m_screen.pickedOrder(); }

    const PurchaseHeader &header() const { return m_screen.header; }
    const PurchaseLine &line() const { return m_screen.line; }
    const PurchaseTotals &totals() const { return m_screen.totals; }
    // Today as the window reckons expiry from; tests set their own.
    void setToday(const QDate &today) { m_screen.setToday(today); }

private:
    QString closeQuestion() const override
    {
        return m_screen.closeQuestion(BillWindow::closeQuestion());
    }
    void showChanged() override;
    void buildWindow();
    void newPurchase()
    {
        hideShownList();
        run([this] { m_screen.newPurchase(); });
    }
    void saveClicked(bool tell);

    // The line flows' steps on the purchase on screen.
    void readFields() override;
    void readLine() override { m_lineBoxes.read(m_screen.line); }
    void showLine() override { m_lineBoxes.show(m_screen.line); }
    ActionResult addStep() override
    {
        return m_screen.addLine(
            [](const QString &question) { return Messages::askYesNo(question); });
    }
    ActionResult deleteStep() override
    {
        return m_screen.deleteLine(
            [](const QString &question) { return Messages::askYesNo(question); });
    }
    void pickStep(int row) override { run([&] { m_screen.pickLine(std::size_t(row)); }); }
    std::size_t linesShown() const override { return m_screen.listed().lines.size(); }
    void cancelLine() override { BlankMe(); }
    void afterLineChange(const ActionResult &result) override;

    AppState &m_state;
    PurchaseOnScreen m_screen;
    // The header's, the line editor's and the typed totals' boxes, bound to
    // their structs by name.
    FieldBindings<PurchaseHeader> m_headerBoxes;
    FieldBindings<PurchaseLine> m_lineBoxes;
    FieldBindings<PurchaseTotals> m_totalsBoxes;
    PurchaseOrderFrame *m_orderFrame = nullptr;
};
