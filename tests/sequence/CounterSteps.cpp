/*
 * Builds the steps a run through the counter windows is drawn from, each a label, a number and a
 * function that works a CounterDesk by keys and buttons. The functions run long after they are
 * built, so they copy what they need and find everything else on the desk: the open windows, the
 * draws from `shop` and the stored rows. A function returns false where it finds nothing to act
 * on, such as an empty grid or no stored bill. A question a window may raise is answered from
 * `otherAnswer`, which therefore has to be set before the key or press that raises it. Two of the
 * steps also compare before and after and record a fault themselves.
 */
#include "CounterDesk.h"

#include "sales/BillPolicy.h"
#include "support/WindowProbe.h"

#include <QComboBox>
#include <QAbstractButton>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

// The counter windows' steps, each by the keys a clerk presses.

namespace {

using D = CounterDesk;

// Texts typed into the item search boxes, not item codes. "X" is also the start of "XYLO", so the
// same goods can be reached by a short and by a longer text.
const QStringList kItemsTyped{QStringLiteral("PARA"), QStringLiteral("XYLO"),
                              QStringLiteral("COUGH"), QStringLiteral("X")};

// The count bounds the row drawn by the steps that pick a line. They test it for 0 first, since an
// empty grid has no row to draw.
int lineRows(QWidget *window, const char *grid)
{
    return CounterDesk::linesShown(window, grid);
}

// Mostly a small quantity, now and then one from a range up to 40, large enough to run into the
// stock held. The 1 is added after the draw, so a draw of 0 still gives 1 and no step types a zero
// quantity.
QString quantity(D &d)
{
    return QString::number(1 + d.shop.below(d.shop.chance(20) ? 40 : 6));
}

// One of the stored values of a column, or, now and then, one no row holds.
QString storedOrNot(D &d, const QString &sql, const QString &missing)
{
    // Read when the step runs, so numbers stored by earlier steps of the same run can be drawn
    // too.
    const QStringList stored = d.shop.column(sql);
    // The empty list is tested first, so `oneOf` is not asked to choose from nothing. `missing`
    // was worked out by the caller before this call, so its draw is spent even when a stored value
    // is returned.
    if (stored.isEmpty() || d.shop.chance(10))
        return missing;
    return d.shop.oneOf(stored);
}

// A stored document opened again by its number typed into `box` (now and
// then a number from `missingFrom` on that none holds), the question over the
// unsaved one answered Yes.
CounterStep numberTyped(const QString &label, const char *window, const char *box,
                        const char *numbers, int missingFrom)
{
    // The capture copies the pointers, not the text behind them. The callers pass string literals,
    // which last as long as the program; a pointer into a temporary string would be dead by the
    // time the step runs.
    return {label, 2, [=](D &d) {
                QWidget *shown = d.open(QLatin1String(window));
                // With `missingFrom` 900 and a draw of 4 the number no row should hold is 904. The
                // base has to stay above the numbers a run can reach, or the "missing" case would
                // quietly open a real document.
                const QString number = storedOrNot(d, QLatin1String(numbers),
                                                   QString::number(missingFrom + d.shop.below(9)));
                d.otherAnswer = Answer::Yes;
                if (!d.typeInto(shown, box, number))
                    return false;
                // Typing alone leaves the cursor in the box; Tab leaves it, as a clerk does when
                // the number is complete.
                d.key(Qt::Key_Tab);
                return true;
            }};
}

// The two windows of sale bills: retail to the doctors, wholesale to the
// customers.
struct SaleWindow
{
    // Kept as a plain pointer because the steps capture it by value; it must point to a string
    // literal.
    const char *name;
    QStringList parties;
};

// Both sale windows use the same control names, so one set of steps serves the two and only the
// window name and the parties differ. A control renamed in one window would break that window's
// steps alone.
void addBillSteps(CounterSteps &steps, const SaleWindow &bill)
{
    // The QString is for building the labels; the steps themselves capture `name`.
    const QString w = QLatin1String(bill.name);
    const char *name = bill.name;
    steps.push_back({w + ": new invoice", 3, [name](D &d) {
                         return d.press(d.open(name), "CmdNewS");
                     }});
    // `parties` is copied into the step because `bill` is a temporary in counterSteps() and is
    // gone once this function has returned.
    steps.push_back({w + ": party typed", 3, [name, parties = bill.parties](D &d) {
                         QWidget *window = d.open(name);
                         if (!d.typeInto(window, "CmbCustomer", d.shop.oneOf(parties)))
                             return false;
                         d.key(Qt::Key_Tab);
                         return true;
                     }});
    steps.push_back({w + ": line added", 8, [name, parties = bill.parties](D &d) {
                         QWidget *window = d.open(name);
                         // A clerk starts the bill he finds empty.
                         if (d.shownText(window, "TxtIssueSlip").isEmpty())
                             d.press(window, "CmdNewS");
                         // A party already on the bill is left alone, so adding a line does not
                         // also change who is billed. Tab is pressed only when a name was really
                         // typed.
                         if (d.shownText(window, "CmbCustomer").isEmpty()
                             && d.typeInto(window, "CmbCustomer", d.shop.oneOf(parties)))
                             d.key(Qt::Key_Tab);
                         // Without a picked item there is nothing to add, so the step ends here,
                         // though the bill it may have started and the party it may have typed
                         // stay in the window.
                         if (!d.pickFromList(window, "TxtDescription", "ItemListView",
                                             d.shop.oneOf(kItemsTyped), d.shop.below(3)))
                             return false;
                         d.typeInto(window, "TxtQuantity", quantity(d));
                         // No is given now and then so that the refused side of the window's
                         // questions is walked as well as the accepted one.
                         d.otherAnswer = d.shop.chance(80) ? Answer::Yes : Answer::No;
                         return d.press(window, "CmdAdd");
                     }});
    // The same CmdAdd button serves here as for a new line; what makes it an update is the grid
    // row picked first.
    steps.push_back({w + ": line updated", 3, [name](D &d) {
                         QWidget *window = d.open(name);
                         const int lines = lineRows(window, "MSGrid");
                         // `lines == 0` must come first: it keeps `below` from being asked for a
                         // row out of none.
                         if (lines == 0 || !d.pickGridRow(window, "MSGrid", d.shop.below(lines)))
                             return false;
                         d.typeInto(window, "TxtQuantity", quantity(d));
                         return d.press(window, "CmdAdd");
                     }});
    steps.push_back({w + ": line removed", 2, [name](D &d) {
                         QWidget *window = d.open(name);
                         const int lines = lineRows(window, "MSGrid");
                         if (lines == 0 || !d.pickGridRow(window, "MSGrid", d.shop.below(lines)))
                             return false;
                         // The step counts as done whichever answer is given; it returns what the
                         // press returned, not whether a line went.
                         d.otherAnswer = d.shop.chance(70) ? Answer::Yes : Answer::No;
                         return d.press(window, "CmdDelete");
                     }});
    steps.push_back({w + ": discount or payment typed", 2, [name](D &d) {
                         QWidget *window = d.open(name);
                         const char *box = d.shop.chance(50) ? "TxtDiscount" : "TxtPayment";
                         // Gives 0, 5, 10 or 15. The 0 matters, as it puts back to nothing a
                         // discount or payment typed earlier.
                         if (!d.typeInto(window, box, QString::number(d.shop.below(4) * 5)))
                             return false;
                         d.key(Qt::Key_Tab);
                         return true;
                     }});
    // These windows are saved by CmdPrint, unlike the purchase window, which has a cmdSave.
    steps.push_back({w + ": saved", 3, [name](D &d) {
                         return d.press(d.open(name), "CmdPrint");
                     }});
    steps.push_back(numberTyped(w + ": slip reopened", name, "TxtIssueSlip",
                                "SELECT IssueSlipNo FROM IssueSlips", 900));
}

// Follows the same pattern as the sale steps, but the steps leave more to a Yes: here the line
// removal alone draws its answer.
void addPurchaseSteps(CounterSteps &steps, const QStringList &suppliers)
{
    const char *name = "FrmPurchase";
    steps.push_back({"FrmPurchase: new purchase", 3, [name](D &d) {
                         return d.press(d.open(name), "CmdNewP");
                     }});
    steps.push_back({"FrmPurchase: supplier typed", 3, [name, suppliers](D &d) {
                         QWidget *window = d.open(name);
                         if (!d.typeInto(window, "CmbSupplier", d.shop.oneOf(suppliers)))
                             return false;
                         d.key(Qt::Key_Tab);
                         return true;
                     }});
    steps.push_back({"FrmPurchase: invoice typed", 3, [name](D &d) {
                         QWidget *window = d.open(name);
                         // Set before typing, since a question can come up as the box is filled or
                         // left.
                         d.otherAnswer = Answer::Yes;
                         // Twelve numbers at most, INV-1 to INV-12, so a run soon types one it has
                         // used before. The line step below draws from forty, which overlaps
                         // these.
                         if (!d.typeInto(window, "txtInvNo",
                                         QStringLiteral("INV-%1").arg(1 + d.shop.below(12))))
                             return false;
                         d.key(Qt::Key_Tab);
                         return true;
                     }});
    steps.push_back({"FrmPurchase: line added", 8, [name, suppliers](D &d) {
                         QWidget *window = d.open(name);
                         // A clerk starts the purchase he finds empty.
                         if (d.shownText(window, "TxtPID").trimmed().isEmpty())
                             d.press(window, "CmdNewP");
                         // The supplier and the invoice number are filled in only where they are
                         // blank, so a purchase reopened by another step keeps its own.
                         if (d.shownText(window, "CmbSupplier").isEmpty()
                             && d.typeInto(window, "CmbSupplier", d.shop.oneOf(suppliers)))
                             d.key(Qt::Key_Tab);
                         if (d.shownText(window, "txtInvNo").isEmpty()
                             && d.typeInto(window, "txtInvNo",
                                           QStringLiteral("INV-%1").arg(1 + d.shop.below(40))))
                             d.key(Qt::Key_Tab);
                         // Space toggles the box, so it is pressed only while the box is
                         // unchecked; pressed every time it would switch the setting off on every
                         // second line. A window without the box just goes on.
                         auto *all = window->findChild<QAbstractButton *>(QStringLiteral("chkAll"));
                         if (all && !all->isChecked() && d.focusOn(window, "chkAll"))
                             d.key(Qt::Key_Space);
                         if (!d.pickFromList(window, "TxtDescription", "ItemListView",
                                             d.shop.oneOf(kItemsTyped), d.shop.below(4)))
                             return false;
                         // Either a batch some purchase has already brought in, so stock is added
                         // to it, or one of N0 to N19. While PurchaseItems is empty it is the N
                         // batch.
                         const QString batch = storedOrNot(
                             d, QStringLiteral("SELECT DISTINCT BatchNo FROM PurchaseItems"),
                             QStringLiteral("N%1").arg(d.shop.below(20)));
                         d.typeInto(window, "txtBatchNo", batch);
                         // The expiry goes as keys to whatever has the focus, so it is typed only
                         // once DTPExp is known to have it. The month carries no leading zero: a
                         // draw of 2 types "3-2028".
                         if (d.focusOn(window, "DTPExp"))
                             QTest::keyClicks(d.focused(),
                                              QStringLiteral("%1-2028").arg(1 + d.shop.below(12)));
                         d.typeInto(window, "TxtQuantity", QString::number(5 + d.shop.below(30)));
                         // The price stays at 40 while the rate is drawn from 20 to 29, so the
                         // rate is always below the price.
                         d.typeInto(window, "TxtMRP", QStringLiteral("40"));
                         d.typeInto(window, "TxtRate", QString::number(20 + d.shop.below(10)));
                         d.otherAnswer = Answer::Yes;
                         return d.press(window, "CmdAdd");
                     }});
    steps.push_back({"FrmPurchase: line updated", 3, [name](D &d) {
                         QWidget *window = d.open(name);
                         const int lines = lineRows(window, "MSGrid");
                         if (lines == 0 || !d.pickGridRow(window, "MSGrid", d.shop.below(lines)))
                             return false;
                         // From 1 to 30, where a new line takes 5 to 34, so an update can bring a
                         // line below the quantity it came in with, even after some of it was
                         // sold.
                         d.typeInto(window, "TxtQuantity", QString::number(1 + d.shop.below(30)));
                         // Some updates also move the line to another batch, so the old batch has
                         // to give up its stock and the new one take it.
                         if (d.shop.chance(30))
                             d.typeInto(window, "txtBatchNo",
                                        QStringLiteral("N%1").arg(d.shop.below(20)));
                         d.otherAnswer = Answer::Yes;
                         return d.press(window, "CmdAdd");
                     }});
    steps.push_back({"FrmPurchase: line removed", 2, [name](D &d) {
                         QWidget *window = d.open(name);
                         const int lines = lineRows(window, "MSGrid");
                         if (lines == 0 || !d.pickGridRow(window, "MSGrid", d.shop.below(lines)))
                             return false;
                         d.otherAnswer = d.shop.chance(70) ? Answer::Yes : Answer::No;
                         return d.press(window, "CmdDelete");
                     }});
    steps.push_back({"FrmPurchase: carrying cost typed", 2, [name](D &d) {
                         QWidget *window = d.open(name);
                         // 0, 25 or 50, the 0 taking off a cost typed before.
                         if (!d.typeInto(window, "TxtOctroi", QString::number(d.shop.below(3) * 25)))
                             return false;
                         d.key(Qt::Key_Tab);
                         return true;
                     }});
    steps.push_back({"FrmPurchase: saved", 3, [name](D &d) {
                         return d.press(d.open(name), "cmdSave");
                     }});
    // Missing numbers run from 800 to 808, so a run must not reach 800 purchases.
    steps.push_back(numberTyped("FrmPurchase: purchase reopened", name, "TxtPID",
                                "SELECT PID FROM PurchaseMaster", 800));
}

void addReturnSteps(CounterSteps &steps, const QStringList &suppliers)
{
    steps.push_back({"frmCustReplacement: line returned", 3, [](D &d) {
                         QWidget *window = d.open(QStringLiteral("frmCustReplacement"));
                         // The order is fixed so that the same draw finds the same bill when a
                         // seed is run again. Bills with no number are left out, as the number is
                         // what gets typed.
                         const QStringList numbers = d.shop.column(
                             "SELECT BillNo FROM Sales WHERE BillNo <> '' ORDER BY IssueSlipNo");
                         if (numbers.isEmpty()
                             || !d.pickFromList(window, "txtPatient", "patientListView",
                                                d.shop.oneOf(numbers), 0))
                             return false;
                         // Counted after the bill is picked, since the grid's rows are that bill's
                         // lines.
                         const int lines = lineRows(window, "MSGrid");
                         if (lines == 0 || !d.pickGridRow(window, "MSGrid", d.shop.below(lines)))
                             return false;
                         // Drawn without looking at what the line sold, so a return can ask for
                         // more than was on the bill.
                         d.typeInto(window, "TxtQuantity", QString::number(1 + d.shop.below(3)));
                         d.otherAnswer = Answer::Yes;
                         return d.press(window, "CmdOK");
                     }});
    // No stored purchase is looked up first: supplier and item are drawn apart, so the pair may be
    // one that was never bought together.
    steps.push_back({"frmCompReplacement: line returned", 3, [suppliers](D &d) {
                         QWidget *window = d.open(QStringLiteral("frmCompReplacement"));
                         d.typeInto(window, "CmbCustomer", d.shop.oneOf(suppliers));
                         if (!d.pickFromList(window, "TxtDescription", "ItemListView",
                                             d.shop.oneOf(kItemsTyped), d.shop.below(3)))
                             return false;
                         d.typeInto(window, "TxtQuantity", QString::number(1 + d.shop.below(4)));
                         d.otherAnswer = Answer::Yes;
                         return d.press(window, "CmdOK");
                     }});
}

// A document with returns changed again: a returned line's batch added once
// more to its bill (shown again in the window that sold it, a retail bill
// through the old bill window), which must leave the line as it was, and the
// supplier of a purchase with returns typed over, which the books check
// follows.
void addReturnedSteps(CounterSteps &steps, const QStringList &suppliers)
{
    steps.push_back({"returned line added again", 2, [](D &d) {
                         // The values are used below by their place in this list: 0 slip, 1 type,
                         // 2 bill number, 3 date, 4 category, 5 code, 6 batch, 7 description. A
                         // column put in the middle would shift the rest. A line returned twice
                         // comes out twice and is drawn more readily.
                         const std::vector<QVariantList> returned = d.shop.read(
                             "SELECT s.IssueSlipNo, s.BillType, s.BillNo, s.FormDate, i.Category,"
                             " i.ItemCode, i.BatchNo, m.Description FROM Cust_Replacement r"
                             " JOIN SaleItems i ON i.IssueSlipNo = r.IssueSlipNo"
                             " AND i.ItemCode = r.ItemCode AND i.BatchNo = r.BatchNo"
                             " JOIN Sales s ON s.IssueSlipNo = r.IssueSlipNo"
                             " JOIN ItemInfo m ON m.ItemCode = i.ItemCode AND m.Category = i.Category"
                             " WHERE s.BillNo <> ''");
                         if (returned.empty())
                             return false;
                         const QVariantList &line = d.shop.oneOf(returned);
                         const QString slip = line.value(0).toString();
                         // Compares addresses, not contents: soldBy() has to hand back the very
                         // object wholesale() does. It is given the date as well as the type, so
                         // the type alone is not enough to choose the window.
                         const bool wholesale = &BillPolicy::soldBy(line.value(1).toString(),
                                                                    line.value(3).toString())
                                                == &BillPolicy::wholesale();
                         const char *name = wholesale ? "FrmSalesH" : "FrmSales";
                         d.otherAnswer = Answer::Yes;
                         // A wholesale bill is called up by its slip in its own window; a retail
                         // one goes by type and number through FrmOldBill, which shows it in
                         // FrmSales.
                         if (wholesale) {
                             if (!d.typeInto(d.open(QLatin1String(name)), "TxtIssueSlip", slip))
                                 return false;
                             d.key(Qt::Key_Tab);
                         } else {
                             QWidget *oldBill = d.open(QStringLiteral("FrmOldBill"));
                             if (!d.chooseEntry(oldBill, "CmbBillType", line.value(1).toString()))
                                 return false;
                             d.key(Qt::Key_Tab);
                             d.typeInto(oldBill, "CmbBillNo", line.value(2).toString());
                             d.press(oldBill, "CmdShow");
                         }
                         // The bill must really be on show before going on. Were another slip in
                         // the window, the Add would fall on that bill and the comparison below
                         // would prove nothing.
                         QWidget *window = d.openWindow(QLatin1String(name));
                         if (!window || d.shownText(window, "TxtIssueSlip").trimmed() != slip)
                             return false;
                         const QString stored = QStringLiteral(
                             "SELECT Quantity FROM SaleItems WHERE IssueSlipNo = ? AND Category = ?"
                             " AND ItemCode = ? AND BatchNo = ?");
                         const QVariantList key{slip, line.value(4), line.value(5), line.value(6)};
                         // Taken before the Add and compared as a whole list, so a changed
                         // quantity shows, and so does a line gone or doubled: "4" against "9", or
                         // against "4" and "5".
                         const QStringList before = d.shop.column(stored, key);
                         // Picked by description and batch together, since one item can be listed
                         // under several batches and only the returned one is under test.
                         if (!d.pickListedRow(window, "TxtDescription", "ItemListView",
                                              line.value(7).toString(), line.value(6).toString()))
                             return false;
                         d.typeInto(window, "TxtQuantity", quantity(d));
                         // The result of the press is not looked at. A refused Add is a fair
                         // outcome here; the stored line decides.
                         d.press(window, "CmdAdd");
                         if (d.shop.column(stored, key) != before)
                             d.addFault(QStringLiteral("%1 slip %2: the line of %3 batch %4, which"
                                                       " has returns, was changed by an Add")
                                            .arg(QLatin1String(name), slip,
                                                 line.value(5).toString(), line.value(6).toString()));
                         return true;
                     }});
    steps.push_back({"FrmPurchase: supplier typed over after a return", 2, [suppliers](D &d) {
                         // EXISTS lists a purchase once however many returns it has. The return's
                         // IssueSlipNo is matched to the purchase's invoice number, not to its
                         // PID.
                         const std::vector<QVariantList> purchases = d.shop.read(
                             "SELECT P.PID, P.SName FROM Purchase P WHERE EXISTS (SELECT 1"
                             " FROM Comp_Replacement R WHERE R.Supplier = P.SName"
                             " AND R.IssueSlipNo = P.InvNo)");
                         if (purchases.empty())
                             return false;
                         const QVariantList &purchase = d.shop.oneOf(purchases);
                         QStringList others = suppliers;
                         // The purchase's own supplier is taken out so that the name typed is a
                         // different one. With two suppliers on the list, one is left to draw.
                         others.removeAll(purchase.value(1).toString());
                         QWidget *window = d.open(QStringLiteral("FrmPurchase"));
                         d.otherAnswer = Answer::Yes;
                         if (others.isEmpty()
                             || !d.typeInto(window, "TxtPID", purchase.value(0).toString()))
                             return false;
                         // The purchase has to be brought up before the supplier is typed, or the
                         // new name would go onto whatever the window showed before.
                         d.key(Qt::Key_Tab);
                         if (!d.typeInto(window, "CmbSupplier", d.shop.oneOf(others)))
                             return false;
                         d.key(Qt::Key_Tab);
                         return true;
                     }});
}

void addOrderSteps(CounterSteps &steps, const QStringList &customers)
{
    const char *name = "FrmSalesOrder";
    steps.push_back({"FrmSalesOrder: new order", 1, [name](D &d) {
                         return d.press(d.open(name), "CmdNewPurchaseOrder");
                     }});
    steps.push_back({"FrmSalesOrder: line added", 2, [name, customers](D &d) {
                         QWidget *window = d.open(name);
                         // Half the time the customer is left as it stands, blank or not, so lines
                         // are also tried on an order with nobody named.
                         if (d.shop.chance(50)) {
                             d.typeInto(window, "CmbSupplier", d.shop.oneOf(customers));
                             d.key(Qt::Key_Tab);
                         }
                         // Category and code come from one item, so they belong together; drawn
                         // apart they could name goods that do not exist.
                         const Sequence::Item &item = d.shop.oneOf(Sequence::items());
                         d.typeInto(window, "CmbCategory", item.category);
                         d.key(Qt::Key_Tab);
                         d.typeInto(window, "CmbItemCode", item.code);
                         d.key(Qt::Key_Tab);
                         d.typeInto(window, "TxtQty", QString::number(1 + d.shop.below(5)));
                         d.otherAnswer = Answer::Yes;
                         return d.press(window, "CmdAdd");
                     }});
    steps.push_back({"FrmSalesOrder: line removed", 1, [name](D &d) {
                         QWidget *window = d.open(name);
                         const int lines = lineRows(window, "Grid1");
                         if (lines == 0 || !d.pickGridRow(window, "Grid1", d.shop.below(lines)))
                             return false;
                         d.otherAnswer = Answer::Yes;
                         return d.press(window, "CmdDelete");
                     }});
}

void addOldBillSteps(CounterSteps &steps)
{
    steps.push_back({"FrmOldBill: bill shown", 2, [](D &d) {
                         // Type and number are read as a pair from one row, because the window
                         // asks for both and the same number may stand under another type.
                         const std::vector<QVariantList> bills = d.shop.read(
                             "SELECT BillType, BillNo FROM Sales WHERE BillNo <> ''");
                         if (bills.empty())
                             return false;
                         const QVariantList &bill = d.shop.oneOf(bills);
                         QWidget *window = d.open(QStringLiteral("FrmOldBill"));
                         if (!d.chooseEntry(window, "CmbBillType", bill.value(0).toString()))
                             return false;
                         d.key(Qt::Key_Tab);
                         d.typeInto(window, "CmbBillNo", bill.value(1).toString());
                         d.otherAnswer = Answer::Yes;
                         return d.press(window, "CmdShow");
                     }});
}

void addVoucherSteps(CounterSteps &steps)
{
    // The six voucher windows share their control names and the order of their boxes, which is
    // what lets one step serve them.
    for (const char *name :
         {"frmPayment", "frmReceipt", "frmContra", "frmJournal", "frmDebitNote", "frmCreditNote"})
        steps.push_back({QLatin1String(name) + ": voucher entered", 2, [name](D &d) {
                             QWidget *window = d.open(QLatin1String(name));
                             // The date box is the starting point: from here Return leads to the
                             // first account, the amount and the second account in turn. Started
                             // elsewhere, the keys would land in the wrong boxes.
                             if (!d.focusOn(window, "DTPDate"))
                                 return false;
                             // Each account as the clerk reads it off its list,
                             // filled as the list is entered.
                             const auto account = [&](const char *list) {
                                 d.key(Qt::Key_Return);
                                 auto *box = window->findChild<QComboBox *>(QLatin1String(list));
                                 // Looked at after Return, as the list is filled on entry and
                                 // would still be empty before it. The focus test catches a Return
                                 // that led somewhere else.
                                 if (!box || box->count() == 0 || d.focused() != box)
                                     return false;
                                 QTest::keyClicks(box, box->itemText(d.shop.below(box->count())));
                                 settle();
                                 return true;
                             };
                             if (!account("CmbCustomer"))
                                 return false;
                             // The amount, 50 to 549, goes to whichever box has the focus. No name
                             // is checked, but a wrong box shows up next, when the second account
                             // does not get the focus.
                             d.key(Qt::Key_Return);
                             QTest::keyClicks(d.focused(), QString::number(50 + d.shop.below(500)));
                             if (!account("CmbCustomerCr"))
                                 return false;
                             d.otherAnswer = Answer::Yes;
                             return d.press(window, "CmdAdd");
                         }});
}

void addWindowSteps(CounterSteps &steps)
{
    // Another window used meanwhile: the one come back to keeps what its
    // focused box held.
    steps.push_back({"switched away and back", 4, [](D &d) {
                         const QStringList open = d.openNames();
                         if (open.isEmpty())
                             return false;
                         const QString from = d.shop.oneOf(open);
                         QWidget *window = d.open(from);
                         // A QPointer turns null if the box is destroyed while the other window is
                         // in use, so the test below does not touch a dead widget.
                         const QPointer<QWidget> box = d.focused();
                         // For a widget that is neither a combo box nor a line edit, such as a
                         // button, the text is empty both times, so it can never raise a fault.
                         const auto held = [](QWidget *w) {
                             if (auto *combo = qobject_cast<QComboBox *>(w))
                                 return combo->currentText();
                             if (auto *edit = qobject_cast<QLineEdit *>(w))
                                 return edit->text();
                             return QString();
                         };
                         const QString before = box ? held(box) : QString();
                         QStringList others = counterWindowNames();
                         // Without this the "other" window could be the same one, and nothing
                         // would have been switched.
                         others.removeAll(from);
                         d.open(d.shop.oneOf(others));
                         d.open(from);
                         // Compared only where the same box has the focus again; a window that
                         // comes back with the cursor elsewhere is passed over, not faulted.
                         if (box && window->isAncestorOf(box) && d.focused() == box
                             && held(box) != before)
                             d.addFault(QStringLiteral("%1: %2 held \"%3\", \"%4\" after another"
                                                       " window was used")
                                            .arg(from, box->objectName(), before, held(box)));
                         return true;
                     }});
    steps.push_back({"Esc", 3, [](D &d) {
                         const QStringList open = d.openNames();
                         if (open.isEmpty())
                             return false;
                         d.open(d.shop.oneOf(open));
                         // One draw serves both answers, so Escape is met the same way whether the
                         // window asks about closing or about something else. On No the window may
                         // stay open, which later steps must cope with.
                         d.closeAnswer = d.shop.chance(50) ? Answer::Yes : Answer::No;
                         d.otherAnswer = d.closeAnswer;
                         d.key(Qt::Key_Escape);
                         return true;
                     }});
}

} // namespace

// The windows the switching step can go to; one missing here is never switched to as the other
// window. Adding or moving a name changes what a given seed draws.
QStringList counterWindowNames()
{
    return {"FrmSales",     "FrmSalesH",          "FrmPurchase", "frmCustReplacement",
            "frmCompReplacement", "FrmOldBill",   "FrmSalesOrder", "frmPayment",
            "frmReceipt",   "frmContra",          "frmJournal",  "frmDebitNote",
            "frmCreditNote", "FrmItems"};
}

CounterSteps counterSteps()
{
    // Two names to a list, so that a party can be changed for another. The step that types over a
    // supplier gives up when no second one is left.
    const QStringList doctors{Sequence::kDoctor, QStringLiteral("DR MEHTA")};
    const QStringList customers{Sequence::kCustomer, QStringLiteral("RAVI TRADERS")};
    const QStringList suppliers{Sequence::kSupplier, QStringLiteral("ZEN PHARMA")};
    CounterSteps steps;
    // The order of the groups sets the order of the steps, so a group moved or added can change
    // the run a seed gives.
    addBillSteps(steps, {"FrmSales", doctors});
    addBillSteps(steps, {"FrmSalesH", customers});
    addPurchaseSteps(steps, suppliers);
    addReturnSteps(steps, suppliers);
    addReturnedSteps(steps, suppliers);
    addOrderSteps(steps, customers);
    addOldBillSteps(steps);
    addVoucherSteps(steps);
    addWindowSteps(steps);
    addItemWindowSteps(steps);
    return steps;
}
