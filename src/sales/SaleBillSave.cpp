#include "sales/SaleBillSave.h"

#include "core/AmountRules.h"
#include "core/Dates.h"
#include "core/NumberRanges.h"
#include "core/Numbers.h"
#include "core/Postings.h"
#include "core/SafeText.h"
#include "core/Schema.h"
#include "sales/SaleBillRows.h"
#include "sales/SaleReturnPair.h"

// The bill's "&Save": its refusals, the totals worked out from its stored
// lines, its header, slip, balance-sheet row and posting pair, and the print
// table.

namespace {

using SaleBillRows::removeBillPostings;
using SaleBillRows::withStoredLines;
using SaleBillRows::writeHeader;

// The typed figures under the grid that the save stores; an empty box
// stands for nothing.
std::optional<ActionResult> totalsRefusal(const BillTotals &totals)
{
    using namespace NumberRanges;
    const struct
    {
        std::optional<double> figure;
        Kind kind;
        QString message;
        const char *focus;
    } figures[] = {
        {totals.payment, Kind::Amount, QStringLiteral("Please Enter Valid Payment!"), "TxtPayment"},
        {totals.discountPercent, Kind::Percentage, validMessage(QStringLiteral("Discount")),
         "TxtDiscount"},
        {totals.discountAmount, Kind::Amount, validMessage(QStringLiteral("Discount")),
         "TxtTotalDiscount"},
        {totals.charges, Kind::Amount, validMessage(QStringLiteral("Carrying Cost")), "TxtOctroi"}};
    for (const auto &f : figures) {
        if (!f.figure)
            continue;
        if (std::optional<ActionResult> refused =
                refusal(*f.figure, f.kind, f.message, QString::fromLatin1(f.focus)))
            return refused;
    }
    return std::nullopt;
}

} // namespace

namespace {

// A failure of the save is shown titled "Error".
ActionResult asSaveFailure(ActionResult result)
{
    result.kind = MessageKind::Information;
    result.title = QStringLiteral("Error");
    return result;
}

} // namespace

std::optional<ActionResult> SaleBillSave::saveRefusal(const SaleBill &bill)
{
    if (trimBlanks(bill.billNo).isEmpty())
        return ActionResult::refused(QStringLiteral("Please Enter Bill No."),
                                     QStringLiteral("TxtBillNo"));
    // A bill numbered anew has no line of its own yet: whatever its slip
    // holds now is another bill's.
    if (bill.numbersHandedOut)
        return ActionResult::refused(QStringLiteral("Please add at least one item."),
                                     QStringLiteral("TxtDescription"));
    // An empty party would take the slip's doctor away and post the bill to
    // no account.
    if (trimBlanks(bill.doctor).isEmpty())
        return ActionResult::refused(m_policy.noParty, QStringLiteral("CmbCustomer"));
    // A payment below nothing would leave more due than the bill is worth.
    if (BillTotals::counted(bill.totals.payment) < 0)
        return ActionResult::refused(QStringLiteral("Please Enter Valid Payment!"),
                                     QStringLiteral("TxtPayment"));
    return totalsRefusal(bill.totals);
}

std::optional<ActionResult> SaleBillSave::storedRefusal(Save &saving, const SaleBill &bill,
                                                         QString &partyGroup)
{
    const Rows account = saving.select(
        QStringLiteral("SELECT GroupName FROM LedgerGroup WHERE Name = ? LIMIT 1"),
        {trimBlanks(bill.doctor)});
    if (!saving.ok())
        return asSaveFailure(saving.failed());
    if (account.isEmpty())
        return ActionResult::refused(QStringLiteral("Party's Record Not Found!"),
                                     QStringLiteral("CmbCustomer"));
    partyGroup = account.first().text(0);
    // A slip is stored with its first line; a header without it could never
    // be opened again.
    const Rows slip = saving.select(
        QStringLiteral("SELECT 1 FROM IssueSlips WHERE IssueSlipNo = ? LIMIT 1"), {bill.issueSlip});
    if (!saving.ok())
        return asSaveFailure(saving.failed());
    if (slip.isEmpty())
        return ActionResult::refused(QStringLiteral("Issue Slip Not Found! Please Make It First..."),
                                     QStringLiteral("CmdNewS"));
    // A bill of no lines would post a sale of nothing and offer to print it.
    const Rows lines = saving.select(
        QStringLiteral("SELECT 1 FROM SaleItems WHERE IssueSlipNo = ? LIMIT 1"), {bill.issueSlip});
    if (!saving.ok())
        return asSaveFailure(saving.failed());
    if (lines.isEmpty())
        return ActionResult::refused(QStringLiteral("Please add at least one item."),
                                     QStringLiteral("TxtDescription"));
    return lookUps().refusesBill(bill.issueSlip, bill.billType, trimBlanks(bill.billNo));
}

bool SaleBillSave::workOut(Save &saving, SaleBill &saved)
{
    // What the bill stores and posts is worked out again from its stored
    // lines and its own discount, tax type, charges and payment, so a figure
    // left in a box by a change the bill never saw is never posted.
    const Rows billTax = saving.select(SaleBillRows::billTaxSql(), {trimBlanks(saved.taxType)});
    if (!saving.ok() || !withStoredLines(saving, saved))
        return false;
    saved.taxDescription = billTax.isEmpty() ? QString() : billTax.first().text(0);
    saved.totals.taxPercent = billTax.isEmpty() ? std::optional<double>()
                                                : std::optional<double>(billTax.first().number(1));
    // Both discount boxes as the bill holds them: the amount is what it takes off.
    const bool percentEdited = saved.discountPercentEdited;
    const bool amountEdited = saved.discountAmountEdited;
    saved.discountPercentEdited = false;
    saved.discountAmountEdited = false;
    saved.recompute(m_policy.dueFollowsNet);
    saved.discountPercentEdited = percentEdited;
    saved.discountAmountEdited = amountEdited;
    return true;
}

namespace {

// The bill's header, its slip, its balance-sheet row, its posting pair and
// its returns' pair, as worked out. The pair of the bill as last stored goes
// first, so a bill whose type or number changed keeps no posting under the
// old one.
bool postBill(Save &saving, const SaleBill &saved, const QString &partyGroup)
{
    const BillTotals &t = saved.totals;
    const QString slipText = QString::number(saved.issueSlip);
    const QString charges =
        Numbers::numberText(AmountRules::billCharges(t.taxAmount, BillTotals::counted(t.charges)));
    const Postings::Document document{QStringLiteral("Sale"), trimBlanks(saved.billType),
                                      saved.billNo};
    const Postings::Account debit{partyGroup, saved.doctor};
    const Postings::Account credit{QStringLiteral("Sale Accounts"), QStringLiteral("Sale Accounts")};
    return removeBillPostings(saving, saved.issueSlip, &document) && writeHeader(saving, saved)
        && saving.exec(QStringLiteral("UPDATE IssueSlips SET CName = ?, IDate = ?"
                                      " WHERE IssueSlipNo = ?"),
                       {saved.doctor, Dates::toStored(saved.billDate), saved.issueSlip})
        && saving.exec(QStringLiteral("INSERT INTO BalanceSheet (EntryNo, LiabilityHead,"
                                      " LiabilityAmount, AssetHead, AssetAmount, Source, SlipNo)"
                                      " VALUES (1, 'Current Liabilities', ?, 'Current Assets', ?,"
                                      " 'Sale', ?)"),
                       {charges, charges, slipText})
        && Postings::replacePair(saving, document, saved.billDate, debit, credit, t.netPayable)
        // The returns' pair follows the bill to its party, type and number.
        && SaleReturnPair::post(saving, saved.issueSlip);
}

} // namespace

bool SaleBillSave::fillPrintTable(Save &saving, const SaleBill &saved)
{
    // The print table holds this bill only, every value as text.
    if (!saving.exec(QStringLiteral("DELETE FROM tmpSaleItems")))
        return false;
    const QString slipText = QString::number(saved.issueSlip);
    const QString printRow =
        Schema::insertStatement(QStringLiteral("tmpSaleItems"));
    int serial = 0;
    for (const SaleLine &line : saved.lines) {
        ++serial;
        const QString quantity = m_policy.printsFreeAndMrp
            ? Numbers::numberText(line.quantity) + QLatin1Char('+')
                + Numbers::numberText(line.freeQty) + QLatin1Char(' ')
            : Numbers::numberText(line.quantity);
        const QString mrp = m_policy.printsFreeAndMrp ? Numbers::numberText(line.mrp)
                                                      : QStringLiteral("");
        if (!saving.exec(printRow, {slipText, QString::number(serial), line.description, quantity,
                                    Numbers::numberText(line.rate),
                                    Numbers::numberText(line.discount),
                                    Numbers::numberText(line.total), line.unit, line.itemCode,
                                    line.taxType, Numbers::numberText(line.totalTax), line.batchNo,
                                    line.expiry, mrp}))
            return false;
    }
    const QString blank = QStringLiteral(" ");
    for (int row = serial + 1; row <= m_policy.printTableRows; ++row) {
        if (!saving.exec(printRow, {slipText, blank, blank, blank, blank, QStringLiteral(""), blank,
                                    blank, blank, blank, blank, blank, blank, blank}))
            return false;
    }
    return true;
}

ActionResult SaleBillSave::save(SaleBill &bill)
{
    if (const std::optional<ActionResult> refusal = saveRefusal(bill))
        return *refusal;
    Save saving(m_db, QStringLiteral("The bill could not be saved."));
    QString partyGroup;
    if (const std::optional<ActionResult> refusal = storedRefusal(saving, bill, partyGroup))
        return *refusal;
    SaleBill saved = bill;
    saved.billNo = trimBlanks(bill.billNo);
    saved.doctor = trimBlanks(bill.doctor);
    if (!workOut(saving, saved) || !postBill(saving, saved, partyGroup)
        || !fillPrintTable(saving, saved))
        return asSaveFailure(saving.failed());
    const ActionResult result = saving.commit();
    if (!result.done)
        return asSaveFailure(result);
    bill = saved;
    bill.grNo = Numbers::numberText(BillTotals::counted(saved.totals.discountAmount));
    return result;
}
