#include "sales/SaleBillRows.h"

#include "core/Dates.h"
#include "core/DocumentKinds.h"
#include "core/NumberRanges.h"
#include "core/Numbers.h"
#include "core/SafeText.h"
#include "core/Schema.h"
#include "sales/SaleReturnPair.h"

namespace SaleBillRows {

namespace {

double number(const QString &text)
{
    return Numbers::leadingNumber(text);
}

// A figure of the line editor or the totals as the store counts it: no
// figure, or a typed text that is no number (refused before anything is
// written), is 0.
using NumberRanges::counted;

} // namespace

QString linesSql()
{
    return QStringLiteral(
        "SELECT i.Category, i.ItemCode, f.Description, i.Unit, i.BatchNo,"
        " substr(i.ExpDate, 6, 2) || '-' || substr(i.ExpDate, 3, 2),"
        " i.Quantity, i.FreeQty, i.Rate, i.Discount, i.TaxType, i.TotalTax, i.Total, i.TotalDis,"
        " i.MRP"
        " FROM SaleItems i JOIN ItemInfo f ON f.ItemCode = i.ItemCode AND f.Category = i.Category"
        " WHERE i.IssueSlipNo = ? ORDER BY i.rowid");
}

std::vector<SaleLine> linesOf(const Rows &rows)
{
    std::vector<SaleLine> lines;
    lines.reserve(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const Row row = rows.at(r);
        lines.push_back({row.text(0), row.text(1), row.text(2), row.text(3), row.text(4),
                         row.text(5), row.number(6), row.number(7), row.number(8),
                         row.number(9), row.text(10), row.number(11), row.number(12),
                         row.number(13), row.number(14)});
    }
    return lines;
}

QString billTaxSql()
{
    return QStringLiteral("SELECT description, tax FROM Tax WHERE description = ? LIMIT 1");
}

bool writeHeader(Save &save, const SaleBill &bill)
{
    const BillTotals &t = bill.totals;
    const QVariantList values{
        bill.issueSlip, trimBlanks(bill.billNo), Dates::toStored(bill.billDate),
        counted(t.discountPercent), counted(t.discountAmount), trimBlanks(bill.transport),
        trimBlanks(bill.packages), counted(t.due), counted(t.payment), trimBlanks(bill.billType),
        trimBlanks(bill.taxType), Numbers::numberText(number(bill.age)), bill.e1Sales ? 1 : 0,
        trimBlanks(bill.patient), bill.billTime, trimBlanks(bill.mobileNo),
        trimBlanks(bill.billTo), QString(), bill.notes, trimBlanks(bill.station),
        counted(t.charges), trimBlanks(bill.paymentAccount), t.taxAmount, t.billAmount,
        t.netPayable, trimBlanks(bill.user), trimBlanks(bill.doctor)};
    // Written over in place: a save that changes nothing of the bill gives it
    // no new revision, as taking the row off and writing it afresh would.
    if (!save.exec(Schema::updateStatement(QStringLiteral("Sales"), QStringLiteral("IssueSlipNo")),
                   values + QVariantList{bill.issueSlip}))
        return false;
    return save.changes() > 0 || save.exec(Schema::insertStatement(QStringLiteral("Sales")), values);
}

// A removed slip takes its bill's posting pairs along; a bill never numbered
// posted nothing.
bool removeBillPostings(Save &save, qint64 slip, const Postings::Document *replaced)
{
    const std::optional<std::vector<Postings::Document>> posted =
        DocumentKinds::documentsOn(save, QStringLiteral("Sales"), slip);
    if (!posted)
        return false;
    for (const Postings::Document &document : *posted) {
        if ((!replaced || document != *replaced) && !Postings::remove(save, document))
            return false;
    }
    return true;
}

// A bill is in the books from its first line on, saved or not: each Add and
// removal writes its header with the totals of the lines then stored and its
// pair at that header's net, so the sale report, the stock register and the
// ledgers count the same bills. The pairs under the type and number the slip's
// header held before go first (a bill renumbered keeps nothing under the old
// number), and the returns' pair follows the bill. A bill without lines or
// without a number posts nothing.
bool writeHeaderAndPair(Save &save, const SaleBill &bill)
{
    const QString number = trimBlanks(bill.billNo);
    const Postings::Document document{QStringLiteral("Sale"), trimBlanks(bill.billType), number};
    const bool posts = !bill.lines.empty() && !number.isEmpty();
    // The slip names the bill's doctor and day with the header and the pair,
    // whichever step wrote them (a line's removal as well as an Add).
    if (!removeBillPostings(save, bill.issueSlip, posts ? &document : nullptr)
        || !writeHeader(save, bill)
        || !save.exec(QStringLiteral("UPDATE IssueSlips SET CName = ?, IDate = ?"
                                     " WHERE IssueSlipNo = ?"),
                      {trimBlanks(bill.doctor), Dates::toStored(bill.billDate), bill.issueSlip}))
        return false;
    if (!posts)
        return SaleReturnPair::post(save, bill.issueSlip);
    const std::optional<Postings::Account> party = Postings::account(save, trimBlanks(bill.doctor));
    return party
        && Postings::replacePair(save, document, bill.billDate, *party,
                                 {QStringLiteral("Sale Accounts"), QStringLiteral("Sale Accounts")},
                                 bill.totals.netPayable)
        && SaleReturnPair::post(save, bill.issueSlip);
}

// The bill's lines read again inside the save, for the grid after it.
std::optional<std::vector<SaleLine>> linesIn(Save &save, qint64 slip)
{
    const Rows rows = save.select(linesSql(), {slip});
    if (!save.ok())
        return std::nullopt;
    return linesOf(rows);
}

bool withStoredLines(Save &save, SaleBill &bill)
{
    std::optional<std::vector<SaleLine>> lines = linesIn(save, bill.issueSlip);
    if (!lines)
        return false;
    bill.lines = std::move(*lines);
    return true;
}

} // namespace SaleBillRows
