#include "sales/CustomerLedgerWork.h"

#include "core/AmountRules.h"
#include "core/Database.h"
#include "core/Dates.h"
#include "core/DocumentKinds.h"
#include "core/Numbers.h"
#include "core/Postings.h"
#include "core/WorkTable.h"
#include "print/CompanyHeader.h"

namespace {

const QString kNotFilled = QStringLiteral("The customer ledger could not be prepared.");
const QString kEstimateNotFilled = QStringLiteral("The estimate report could not be prepared.");

// One bill with its lines' sum (ixSaleItemsSlip), its tax type's percent
// and its stored net; the caller adds the bills' condition and order.
const QString kBillsSql =
    QStringLiteral("SELECT I.CName, S.BillType, S.BillNo, S.BillDate, %1,"
                   " S.DiscountValue, S.PnF, S.TaxType, %2,"
                   " S.Payment, S.Octroi, S.Transport, S.GrNo, S.NetAmount")
        .arg(AmountRules::saleBillLinesAmountSql(QStringLiteral("S")),
             AmountRules::saleBillTaxPercentSql(QStringLiteral("S")));

const QStringList kColumns = {
    QStringLiteral("VType"),   QStringLiteral("Bill"),          QStringLiteral("BillDate"),
    QStringLiteral("BillAmount"), QStringLiteral("DiscountValue"), QStringLiteral("TotalDiscount"),
    QStringLiteral("PnF"),     QStringLiteral("TaxType"),       QStringLiteral("Tax"),
    QStringLiteral("NetAmount"), QStringLiteral("Payment"),     QStringLiteral("Balance"),
    QStringLiteral("Octroi"),  QStringLiteral("Transport"),     QStringLiteral("GrNo")};

// The work table's rows in the order written.
const QString kRowsSql = QStringLiteral("SELECT %1 FROM CustomerLedger ORDER BY rowid")
                             .arg(kColumns.join(QStringLiteral(", ")));

// Writes one row per bill, the first column from `head` (a fixed text, or
// the slip's name when empty); the bills' balances added up, or none when
// the save failed. Each row's figures are the ledger's amount rules, so the
// rows are worked out here and written through one prepared insert.
std::optional<double> writeBills(WorkTable &ledger, const Rows &bills, const QString &head)
{
    using Numbers::storedNumber;
    double balances = 0;
    for (int i = 0; i < bills.size(); ++i) {
        const Row bill = bills.at(i);
        const double discountValue = storedNumber(bill.value(5));
        const double payment = storedNumber(bill.value(9));
        const double octroi = storedNumber(bill.value(10));
        // The amount due (PnF) is what is left of the net after the payment:
        // it stays in its column and is not added again.
        const AmountRules::LedgerRow row = AmountRules::customerLedgerRow(
            {bill.number(4), discountValue, storedNumber(bill.value(8)), octroi, payment});
        // The net and what is left of it are the bill's as stored, its
        // round-off in it: what it posted to the party and the client ledger
        // counts, and what a reset carries into the opening when the bill
        // goes. Worked out again from the lines they would miss the
        // round-off, and the grand total would move with a reset.
        const AmountRules::PartyBill stored =
            AmountRules::partyBill(storedNumber(bill.value(13)), payment);
        if (!ledger.add({head.isEmpty() ? bill.text(0) : head,
                         bill.text(1) + QLatin1Char(' ') + bill.text(2), bill.text(3),
                         row.billAmount, discountValue, row.discount, storedNumber(bill.value(6)),
                         bill.text(7), row.tax, stored.net, payment, stored.balance, octroi,
                         storedNumber(bill.value(11)), storedNumber(bill.value(12))}))
            return std::nullopt;
        balances += stored.balance;
    }
    return balances;
}

} // namespace

QString CustomerLedgerWork::Summary::grandTotal() const
{
    return Numbers::numberText(
        AmountRules::customerLedgerGrandTotal(balances, openingBalance, received + returned));
}

ActionResult CustomerLedgerWork::checkCustomer(const QString &customer)
{
    if (customer.trimmed().isEmpty())
        return ActionResult::refused(QStringLiteral("Please choose valid customer name..."),
                                     QStringLiteral("CmbBillNo"));
    return ActionResult::succeeded();
}

CustomerLedgerWork::Filled CustomerLedgerWork::fillCustomerLedger(const QString &customer)
{
    Filled filled = fill(customer);
    if (filled.result.done)
        filled.result = checkCustomer(customer);
    return filled;
}

ReportRun CustomerLedgerWork::customerLedger(const QString &customer,
                                             std::shared_ptr<Summary> summary)
{
    ReportRun run;
    run.sql = kRowsSql;
    run.refusal = checkCustomer(customer);
    run.work = ReportRun::inOneStep([db = &m_db, customer, summary] {
        const Filled filled = CustomerLedgerWork(*db).fill(customer);
        *summary = filled.summary;
        return filled.result;
    });
    return run;
}

ReportRun CustomerLedgerWork::estimate(const QDate &from, const QDate &to)
{
    ReportRun run;
    run.sql = kRowsSql;
    run.work = ReportRun::inOneStep(
        [db = &m_db, from, to] { return CustomerLedgerWork(*db).fillEstimate(from, to); });
    return run;
}

CustomerLedgerWork::Filled CustomerLedgerWork::fill(const QString &customer)
{
    Filled filled;
    const QString name = customer.trimmed();
    Save save(m_db, kNotFilled);
    WorkTable ledger(save, QStringLiteral("CustomerLedger"), kColumns);
    if (!save.ok())
        return {save.failed(), {}};
    if (name.isEmpty()) {
        filled.result = save.commit();
        return filled;
    }
    const Rows bills = save.select(kBillsSql
                                       + QStringLiteral(" FROM IssueSlips I JOIN Sales S"
                                                        " ON S.IssueSlipNo = I.IssueSlipNo"
                                                        " WHERE I.CName = ?"
                                                        " ORDER BY I.IDate, I.IssueSlipNo"),
                                   {name});
    if (!save.ok())
        return {save.failed(), {}};
    const std::optional<double> balances = writeBills(ledger, bills, QStringLiteral("Debit"));
    if (!balances)
        return {save.failed(), {}};
    // The opening in the client ledger's meaning, which counts the bills as
    // this ledger does (net less the payment at the counter): the one a reset
    // carries the bills it deletes into. The ledger account's opening is the
    // account's debit balance before its postings, bills at their full net.
    const Scalar opening = save.scalar(
        QStringLiteral("SELECT openingBal FROM Customers WHERE cname = ? LIMIT 1"), {name});
    // The customer's receipts, as the client's ledger reads them: what the
    // shop paid out (Payment) is no money received.
    const Scalar received = save.scalar(
        QStringLiteral("SELECT total(PayAmt) FROM Receipt WHERE Customer = ?"), {name});
    // Goods he gave back lower what he owes as the client ledger has them:
    // the credit their postings gave him.
    const Postings::Document returns = Postings::saleReturnOf(QString(), QString());
    const Scalar returned = save.scalar(
        QStringLiteral("SELECT total(Credit) - total(Debit) FROM AccountLedger"
                       " WHERE AccName = ? AND Type = ? AND BillType = ?"),
        {name, returns.type, returns.billType});
    if (!save.ok())
        return {save.failed(), {}};
    filled.summary.customer = name;
    filled.summary.balances = *balances;
    filled.summary.openingBalance = Numbers::storedNumber(opening.value());
    filled.summary.received = Numbers::storedNumber(received.value());
    filled.summary.returned = returned.value().toDouble();
    filled.result = save.commit();
    return filled;
}

ActionResult CustomerLedgerWork::fillEstimate(const QDate &from, const QDate &to)
{
    Save save(m_db, kEstimateNotFilled);
    const Rows bills = save.select(
        kBillsSql
            + QStringLiteral(" FROM Sales S LEFT JOIN IssueSlips I ON I.IssueSlipNo = S.IssueSlipNo"
                             " WHERE ")
            + Dates::DayRange::where(QStringLiteral("S.BillDate"))
            + QStringLiteral(" ORDER BY S.BillDate, S.IssueSlipNo"),
        Dates::dayRange(from, to).values());
    if (!save.ok())
        return save.failed();
    WorkTable ledger(save, QStringLiteral("CustomerLedger"), kColumns);
    if (!writeBills(ledger, bills, QString())
        || !ledger.add({QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), 0, 0, 0, 0,
                        QStringLiteral(" "), 0, 0, 0, 0, 0, 0, 0}))
        return save.failed();
    return save.commit();
}

Loaded<QList<QVariantList>> CustomerLedgerWork::rows()
{
    ReportRun table;
    table.sql = kRowsSql;
    return table.readRows(m_db, QStringLiteral("The customer ledger could not be read."));
}

namespace {

QString dateText(const QVariant &stored)
{
    const QDate date = Dates::fromStored(stored.toString());
    return date.isValid() ? Dates::display(date) : stored.toString();
}

// The table of the work table's rows, its first column captioned `head`.
void addRows(Print::Report &report, const QString &head, const QList<QVariantList> &rows)
{
    using namespace Print;
    const QString arial = QStringLiteral("Arial");
    const auto number = [](const char *caption, qreal width) {
        return Column{QString::fromLatin1(caption), width, Qt::AlignRight, 2};
    };
    Table &table = report.addTable({{head, 0},
                                    {QStringLiteral("Bill"), 1500},
                                    {QStringLiteral("Date"), 1150},
                                    number("Bill Amt", 1050),
                                    number("Disc %", 700),
                                    number("Discount", 950),
                                    number("Due", 950),
                                    {QStringLiteral("Tax Type"), 1000},
                                    number("Tax", 900),
                                    number("Net Amt", 1100),
                                    number("Payment", 1050),
                                    number("Balance", 1100),
                                    number("Octroi", 850),
                                    number("Transport", 950),
                                    {QStringLiteral("GR No."), 750, Qt::AlignRight, 0}});
    table.setFont(font(arial, 8));
    table.setHeaderFill(QColor(0xE0, 0xE0, 0xE0));
    for (QVariantList cells : rows) {
        cells[2] = dateText(cells.at(2));
        table.addRow(cells);
    }
}

Print::Report landscapeReport(const QString &caption)
{
    Print::Report report(caption);
    report.setPage(QPageSize(QPageSize::A4), QPageLayout::Landscape);
    return report;
}

} // namespace

Print::Report CustomerLedgerWork::customerLedgerReport(const Print::CompanyProfile &company,
                                                       const Summary &summary,
                                                       const QList<QVariantList> &rows)
{
    using namespace Print;
    const QString arial = QStringLiteral("Arial");
    Report report = landscapeReport(QStringLiteral("Customer Ledger"));
    Band &head = report.addBand();
    companyHeader(head, company);
    head.appendText(QStringLiteral("Customer Ledger"), font(arial, 14, true), Qt::AlignHCenter, 120);
    head.appendText(QStringLiteral("Customer : ") + summary.customer, font(arial, 11, true),
                    Qt::AlignLeft, 120);
    addRows(report, QStringLiteral("Type"), rows);
    Band &foot = report.addBand();
    const QFont bold = font(arial, 10, true);
    foot.appendText(QStringLiteral("Opening Balance : ")
                        + Numbers::numberText(summary.openingBalance),
                    bold, Qt::AlignRight, 200);
    foot.appendText(QStringLiteral("Payment Received : ") + Numbers::numberText(summary.received),
                    bold, Qt::AlignRight, 60);
    if (summary.returned != 0)
        foot.appendText(QStringLiteral("Goods Returned : ") + Numbers::numberText(summary.returned),
                        bold, Qt::AlignRight, 60);
    foot.appendText(QStringLiteral("Grand Total : ") + summary.grandTotal(), bold, Qt::AlignRight,
                    60);
    Print::addPageOfPages(report);
    return report;
}

QString CustomerLedgerWork::estimateHeading(const QDate &from, const QDate &to)
{
    return QStringLiteral("Estimate Report From ") + Dates::display(from) + QStringLiteral(" To ")
        + Dates::display(to);
}

Print::Report CustomerLedgerWork::estimateReport(const Print::CompanyProfile &company,
                                                 const QDate &from, const QDate &to,
                                                 const QList<QVariantList> &rows)
{
    using namespace Print;
    Report report = landscapeReport(QStringLiteral("Estimate Report"));
    Band &head = report.addBand();
    companyHeader(head, company);
    head.appendText(estimateHeading(from, to), font(QStringLiteral("Arial"), 14, true),
                    Qt::AlignHCenter, 120);
    addRows(report, QStringLiteral("Name"), rows);
    Print::addPageOfPages(report);
    return report;
}
