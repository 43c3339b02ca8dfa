/*
 * Tells which document a counter window shows, sets its line count and amount beside the stored
 * rows, and runs a whole sequence from a seed. shownDocument() reads the window and the file into
 * one record; the desk asks that record for its faults, and for the file's state to notice changes
 * made elsewhere. runCounterSequence() builds the shop, the desk and the registered windows in
 * that order, then draws weighted steps until one leaves a fault or the count is reached.
 */
#include "CounterDesk.h"

#include "core/Numbers.h"
#include "masters/FrmItems.h"
#include "purchasing/FrmPurchase.h"
#include "purchasing/frmCompReplacement.h"
#include "sales/FrmOldBill.h"
#include "sales/FrmSales.h"
#include "support/WindowProbe.h"
#include "vouchers/frmContra.h"
#include "vouchers/frmCreditNote.h"
#include "vouchers/frmDebitNote.h"
#include "vouchers/frmJournal.h"
#include "vouchers/frmPayment.h"
#include "vouchers/frmReceipt.h"
#include "wholesale/FrmSalesH.h"
#include "wholesale/FrmSalesOrder.h"
#include "wholesale/frmCustReplacement.h"
#include "widgets/WindowRegistry.h"

#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <cmath>

// What each counter window shows against the file, and the run of a seed.

namespace {

int linesShown(QWidget *window, const char *grid)
{
    return CounterDesk::linesShown(window, grid);
}

QString shownText(QWidget *window, const char *name)
{
    return CounterDesk::shownText(window, name);
}

// The stored lines of a document: how many, and the sum of a money column
// (each row's figure rounded, as every total is a sum of rounded values).
ShownDocument::Stored stored(CounterDesk &desk, const QString &sql, const QVariant &key)
{
    // The query takes one key and must give the figure to sum as its first column. No rows leave 0
    // lines and a total of 0.
    ShownDocument::Stored found;
    for (const QVariantList &row : desk.shop.read(sql, {key})) {
        ++found.lines;
        found.total += Numbers::roundHalfEven(row.value(0).toDouble(), 2);
    }
    // Rounded again because adding doubles leaves a residue: 0.1 + 0.2 gives slightly more than
    // 0.3.
    found.total = Numbers::roundHalfEven(found.total, 2);
    return found;
}

} // namespace

QStringList ShownDocument::faults() const
{
    // A differing count is reported alone, as the amounts would then differ anyway.
    if (shownLines != file.lines)
        return {QStringLiteral("%1 shows %2 lines, the file holds %3")
                    .arg(what)
                    .arg(shownLines)
                    .arg(file.lines)};
    // Half a hundredth is allowed for: 120.50 shown against 120.50 stored passes, against 120.51
    // it is a fault. A document without stored lines, or a window that shows no amount, is judged
    // by its line count alone.
    if (file.lines > 0 && !shownAmount.isNull()
        && std::abs(Numbers::leadingNumber(shownAmount) - file.total) > 0.005)
        return {QStringLiteral("%1 shows %2, its stored lines make %3")
                    .arg(what, shownAmount, Numbers::numberText(file.total))};
    return {};
}

// Compared as text from one check to the next; only a different count or total reads as a change
// of the document.
QString ShownDocument::fileState() const
{
    return QStringLiteral("%1|%2").arg(file.lines).arg(Numbers::numberText(file.total));
}

// The description put in `what` is also how the desk recognises a document from check to check, so
// it has to name the window and the document's number and hold nothing that changes while the same
// document stays open.
std::optional<ShownDocument> shownDocument(CounterDesk &desk, const QString &name, QWidget *window)
{
    if (auto *bill = qobject_cast<SaleBillWindow *>(window)) {
        // A bill numbered anew holds nothing of its slip yet.
        const qint64 slip = qint64(Numbers::leadingNumber(shownText(window, "TxtIssueSlip")));
        if (slip <= 0 || bill->bill().numbersHandedOut)
            return std::nullopt;
        return ShownDocument{
            QStringLiteral("%1 slip %2").arg(name).arg(slip), linesShown(window, "MSGrid"),
            shownText(window, "TxtBillAmount"),
            stored(desk, QStringLiteral("SELECT Total FROM SaleItems WHERE IssueSlipNo = ?"), slip)};
    }
    if (qobject_cast<FrmPurchase *>(window)) {
        const qint64 pid = qint64(Numbers::leadingNumber(shownText(window, "TxtPID").trimmed()));
        if (pid <= 0)
            return std::nullopt;
        return ShownDocument{
            QStringLiteral("%1 purchase %2").arg(name).arg(pid), linesShown(window, "MSGrid"),
            shownText(window, "LblGrandTotal"),
            stored(desk, QStringLiteral("SELECT Total FROM PurchaseItems WHERE PID = ?"), pid)};
    }
    // The slip comes from the window's entry, not from a text box. The null amount limits the
    // comparison to the number of lines.
    if (auto *returns = qobject_cast<frmCustReplacement *>(window)) {
        const qint64 slip = returns->entry().bill.slip;
        if (slip <= 0)
            return std::nullopt;
        return ShownDocument{
            QStringLiteral("%1 slip %2's returns").arg(name).arg(slip),
            linesShown(window, "Display"), QString(),
            stored(desk, QStringLiteral("SELECT Total FROM Cust_Replacement WHERE IssueSlipNo = ?"),
                   slip)};
    }
    if (qobject_cast<FrmSalesOrder *>(window)) {
        const QString order = shownText(window, "CmbPurchaseOrder").trimmed();
        if (order.isEmpty())
            return std::nullopt;
        // The quantities are summed instead of money. With no amount shown that sum is never held
        // against the window, but it is part of fileState(), so a quantity changed through another
        // window still marks this one stale.
        return ShownDocument{
            QStringLiteral("%1 order %2").arg(name, order), linesShown(window, "Grid1"), QString(),
            stored(desk, QStringLiteral("SELECT Quantity FROM SODetails WHERE SONo = ?"), order)};
    }
    // Windows of other kinds are not compared; the desk drops what it remembered of them.
    return std::nullopt;
}

// The parties of the counter beside the shop's own, so a header is typed
// over with another of the same kind.
void addCounterParties(Sequence &shop)
{
    for (const auto &[name, group] :
         std::vector<std::pair<QString, QString>>{{"DR MEHTA", "Doctor"},
                                                  {"RAVI TRADERS", "Sundry Debtors"},
                                                  {"ZEN PHARMA", "Sundry Creditors"},
                                                  {"STATE BANK", "Bank Accounts"},
                                                  {"RENT", "Expenses (Indirect/Admn.)"}})
        shop.exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES (?, ?)", {name, group});
    // Without a WHERE this sets every row of settings, so both series start from the same
    // numbering whatever the shop was created with.
    shop.exec("UPDATE settings SET RetailInvoiceMode = 'AUTO', RetailInvoicePrefix = 'R/',"
              " RetailNoStart = 0, SaleBillMode = 'AUTO', SaleBillPrefix = 'T/', SaleNoStart = 0");
}

// Each factory holds `state` by reference, so it must live as long as the registrations do. The
// names are the ones open() takes, and openNames() finds a window only if counterWindowNames()
// lists the same spelling.
void registerCounterWindows(AppState &state)
{
    WindowRegistry &r = WindowRegistry::instance();
    r.add(QStringLiteral("FrmSales"), [&state] { return new FrmSales(state); });
    r.add(QStringLiteral("FrmSalesH"), [&state] { return new FrmSalesH(state); });
    r.add(QStringLiteral("FrmPurchase"), [&state] { return new FrmPurchase(state); });
    r.add(QStringLiteral("frmCustReplacement"), [&state] { return new frmCustReplacement(state); });
    r.add(QStringLiteral("frmCompReplacement"), [&state] { return new frmCompReplacement(state); });
    r.add(QStringLiteral("FrmOldBill"), [&state] { return new FrmOldBill(state); });
    r.add(QStringLiteral("FrmSalesOrder"), [&state] { return new FrmSalesOrder(state); });
    r.add(QStringLiteral("frmPayment"), [&state] { return new frmPayment(state); });
    r.add(QStringLiteral("frmReceipt"), [&state] { return new frmReceipt(state); });
    r.add(QStringLiteral("frmContra"), [&state] { return new frmContra(state); });
    r.add(QStringLiteral("frmJournal"), [&state] { return new frmJournal(state); });
    r.add(QStringLiteral("frmDebitNote"), [&state] { return new frmDebitNote(state); });
    r.add(QStringLiteral("frmCreditNote"), [&state] { return new frmCreditNote(state); });
    r.add(QStringLiteral("FrmItems"), [&state] { return new FrmItems(state); });
}


QStringList runCounterSequence(quint32 seed, int steps)
{
    // Declared before the desk and so destroyed after it: the desk's destructor closes the windows
    // and clears the registry while the shop's state still exists.
    Sequence shop(seed);
    addCounterParties(shop);
    AppState &state = shop.state();
    state.StatusBarUser = QStringLiteral("CLERK");
    state.CurrentUser = QStringLiteral("clerk");
    state.BusinessMode = QStringLiteral("RETAIL");
    CounterDesk desk(shop);
    // Follows the desk, whose constructor clears the registry.
    registerCounterWindows(state);
    const CounterSteps all = counterSteps();
    QStringList taken;
    for (int i = 0; i < steps; ++i) {
        int weights = 0;
        for (const CounterStep &step : all)
            weights += step.weight;
        // The draw is walked down through the weights: with weights 1, 1 and 2 and a draw of 2,
        // the first step leaves 1, the second leaves 0, and the third is taken as 0 is below 2. So
        // a step of weight 2 comes up twice as often as one of weight 1.
        int drawn = shop.below(weights);
        // Needs at least one step, as front() of an empty vector is undefined.
        const CounterStep *step = &all.front();
        for (const CounterStep &candidate : all) {
            if (drawn < candidate.weight) {
                step = &candidate;
                break;
            }
            drawn -= candidate.weight;
        }
        desk.startStep();
        // Set back each time, so an answer changed by one step does not carry over into the next.
        desk.closeAnswer = Answer::Yes;
        desk.otherAnswer = Answer::Yes;
        const bool done = step->run(desk);
        taken << QStringLiteral("%1 %2%3").arg(i).arg(step->name, done ? QString() : " (nothing)");
        // The script's runs may follow every step and what the clerk was told.
        if (qEnvironmentVariableIsSet("TESSELIN_COUNTER_TRACE"))
            qInfo().noquote() << taken.last() << "|" << desk.told().join(QStringLiteral(" / "));
        // Checked even after a step that found nothing to do, since its attempt may have opened a
        // window or moved the focus.
        const QStringList faults = desk.faults();
        // A fatal test assertion inside a step ends the run as well, even when the desk itself
        // found no fault.
        if (!faults.isEmpty() || ::testing::Test::HasFatalFailure()) {
            QStringList report{QStringLiteral("seed %1, step %2 (%3):").arg(seed).arg(i).arg(step->name)};
            report << faults;
            report << QStringLiteral("told: ") + desk.told().join(QStringLiteral(" / "));
            // At most the last 25 steps, the failing one included: after step 40 there are 41
            // entries, and those from 16 to 40 are listed.
            report << QStringLiteral("steps:") << taken.mid(qMax(0, taken.size() - 25));
            return report;
        }
    }
    return {};
}
