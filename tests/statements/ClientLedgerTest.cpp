#include "support/DatabaseFixture.h"
#include "support/KeptTotalsCheck.h"
#include "support/PrintedReports.h"
#include "support/RefusedReads.h"

#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/Postings.h"
#include "print/ReportLayout.h"
#include "statements/ClientLedger.h"

#include <QDate>

namespace {

class ClientLedgerTest : public DatabaseFixture, public PrintedReports, public ::testing::Test
{
protected:
    static QDate mayFirst() { return QDate(2025, 5, 1); }
    static QDate mayLast() { return QDate(2025, 5, 31); }

    // A bill on its own slip, with what its save stored and posted to the
    // party (its net payable) and what was paid when it was billed.
    void addBill(qint64 slip, const QString &party, const QString &date, double net,
                 double payment, double due = 0)
    {
        exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate) VALUES (?, ?, ?)",
             {slip, party, date});
        exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillDate, BillType, \"Transaction\","
             " NetAmount, Payment, PnF) VALUES (?, ?, ?, 'RETAIL', 'Cash', ?, ?, ?)",
             {slip, QString("R/%1").arg(slip), date, net, payment, due});
    }
    void addReceipt(qint64 number, const QString &party, const QString &date, double amount,
                    const QString &narration = "On account")
    {
        exec("INSERT INTO Receipt (ChequeNo, PayDate, Customer, PayAmt, Description)"
             " VALUES (?, ?, ?, ?, ?)",
             {number, date, party, amount, narration});
    }
    QStringList fill(const QString &party, const QDate &from = mayFirst(),
                     const QDate &to = mayLast())
    {
        const Loaded<QList<QVariantList>> read = ClientLedger(db()).read(party, from, to);
        EXPECT_TRUE(read.ok()) << read.message().toStdString();
        m_rows = read.ok() ? *read : QList<QVariantList>();
        QStringList texts;
        for (const QVariantList &row : std::as_const(m_rows)) {
            QStringList fields;
            for (const QVariant &field : row)
                fields << field.toString();
            texts << fields.join(u'|');
        }
        return texts;
    }
    QString total() const { return ClientLedger::total(m_rows); }

    QList<QVariantList> m_rows;

    // Ram: 500 brought from the master; in April a bill of 300 with 100
    // paid and a receipt of 150; in May a bill of 265 (its lines, discount,
    // tax and octroi came to 265.36), paid 100, its amount still due stored
    // apart, and a receipt of 200. Around them: a bill and a receipt of
    // June, and another party's May bill.
    void addRam()
    {
        exec("INSERT INTO Customers (cname, openingBal) VALUES ('Ram', 500)");
        addBill(1, "Ram", "2025-04-10", 300, 100);
        addReceipt(100001, "Ram", "2025-04-20", 150);
        addBill(2, "Ram", "2025-05-12 11:30:00", 265, 100, 165);
        addReceipt(100004, "Ram", "2025-05-31 18:00:00", 200, "Cheque no. 7");
        addBill(3, "Ram", "2025-06-01", 999, 0);
        addReceipt(100005, "Ram", "2025-06-01", 999);
        addBill(4, "Mohan", "2025-05-12", 78, 0);
    }
};

} // namespace

// The balance brought forward, the period's bill and receipt, and the
// closing row that balances both columns; the bill stands at what it posted
// to the party, the amount still due not added again. Nothing of June or of
// another party counts.
TEST_F(ClientLedgerTest, BringsForwardListsAndBalancesTheParty)
{
    addRam();
    EXPECT_EQ(fill("Ram"), QStringList({
                               "01-May-2025|Opening Balance| | |550| ",
                               "12-May-2025|Sales Type RETAIL|Cash|R/2|265|100",
                               "31-May-2025|Cheque no. 7|Receipt|100004 | |200",
                               "31-May-2025|Amount To Be Received| | | |515",
                           }));
    EXPECT_EQ(total(), "815.00");

    // Blanks around the party are ignored.
    EXPECT_EQ(fill("  Ram ").size(), 4);
}

// Which side the opening and the closing stand on, and what is blank.
TEST_F(ClientLedgerTest, SidesAndBlanks)
{
    addRam();
    const struct
    {
        const char *what;
        QString party;
        QDate from, to;
        QStringList rows;
        QString total;
    } cases[] = {
        {"a party with nothing",
         "Sita",
         mayFirst(),
         mayLast(),
         {"01-May-2025|Opening Balance| | | |0", "31-May-2025|Amount To Be Paid| | |0| "},
         "0.00"},
        {"From after To: the opening repeated on the other side",
         "Ram",
         mayLast(),
         mayFirst(),
         {"31-May-2025|Opening Balance| | |715| ",
          "01-May-2025|Amount To Be Received| | | |715"},
         "715.00"},
        {"a bill of the period unpaid: a blank credit",
         "Mohan",
         mayFirst(),
         mayLast(),
         {"01-May-2025|Opening Balance| | | |0", "12-May-2025|Sales Type RETAIL|Cash|R/4|78| ",
          "31-May-2025|Amount To Be Received| | | |78"},
         "78.00"},
        {"receipts only: the opening on the credit side, paid back at the close",
         "D'Souza",
         mayFirst(),
         mayLast(),
         {"01-May-2025|Opening Balance| | | |150", "31-May-2025|Amount To Be Paid| | |150| "},
         "150.00"},
    };
    addReceipt(100002, "D'Souza", "2025-04-30", 150);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fill(c.party, c.from, c.to), c.rows);
        EXPECT_EQ(total(), c.total);
    }
}

// Goods given back lower what the party owes as a receipt does: the credit
// each bill's returns posted to him, brought forward before From and listed
// in the period; a return posted to another party or after To is not his.
TEST_F(ClientLedgerTest, CountsThePartysSaleReturnsFromTheirPostings)
{
    addRam();
    auto postReturn = [&](const QString &party, const QString &bill, const QDate &day,
                          double amount) {
        Save save(db(), "return");
        ASSERT_TRUE(Postings::replacePair(save, Postings::saleReturnOf("RETAIL", bill), day,
                                          {"Sale Accounts", "Sale Accounts"},
                                          {"Sundry Debtors", party}, amount));
        ASSERT_TRUE(save.commit().done);
    };
    postReturn("Ram", "R/1", QDate(2025, 4, 25), 30);
    postReturn("Ram", "R/2", QDate(2025, 5, 20), 45);
    postReturn("Ram", "R/3", QDate(2025, 6, 2), 999);
    postReturn("Mohan", "R/4", QDate(2025, 5, 20), 70);

    EXPECT_EQ(fill("Ram"), QStringList({
                               "01-May-2025|Opening Balance| | |520| ",
                               "12-May-2025|Sales Type RETAIL|Cash|R/2|265|100",
                               "20-May-2025|Sale Return| |RETAIL R/2| |45",
                               "31-May-2025|Cheque no. 7|Receipt|100004 | |200",
                               "31-May-2025|Amount To Be Received| | | |440",
                           }));
    EXPECT_EQ(total(), "785.00");
    // The other party's return is his own.
    EXPECT_EQ(fill("Mohan"), QStringList({
                                 "01-May-2025|Opening Balance| | | |0",
                                 "12-May-2025|Sales Type RETAIL|Cash|R/4|78| ",
                                 "20-May-2025|Sale Return| |RETAIL R/4| |70",
                                 "31-May-2025|Amount To Be Received| | | |8",
                             }));
}

// A read that fails says the ledger could not be worked out, and why; the
// ledger is read, never written.
TEST_F(ClientLedgerTest, AFailedReadSaysWhyAndNothingIsWritten)
{
    addRam();
    fill("Ram");
    EXPECT_EQ(count("Ledger"), 0);
    const RefusedReads refused(db(), "Receipt");
    const Loaded<QList<QVariantList>> read = ClientLedger(db()).read("Ram", mayFirst(), mayLast());
    ASSERT_FALSE(read.ok());
    EXPECT_TRUE(read.message().startsWith("The client ledger could not be worked out."))
        << read.message().toStdString();
}

// The opening read from the bills kept by party and month, with the bills
// of From's month before From, gives what the party's bills give, however
// From falls on the months, and the closing what they give up to To; after
// each change a bill or its slip goes through: bills written before their
// slips, a slip billed twice, a slip written twice, the party named in
// another case, a slip given
// to another party, a bill moved to another month or slip, repriced or
// paid, a slip renumbered, bills and slips removed in either order. The
// books check's comparison of the kept sums holds after each.
TEST_F(ClientLedgerTest, KeptOpeningGivesWhatTheBillsGive)
{
    addRam();
    exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillDate, BillType, NetAmount, Payment) VALUES"
         " (5, 'R/5', '2025-05-20', 'RETAIL', 40, 15),"
         " (6, 'R/6', '2025-03-31 23:00:00', 'RETAIL', 12.5, 0),"
         " (2, 'R/2B', '2025-04-30', 'RETAIL', 7, 2.25)");
    exec("INSERT INTO IssueSlips (IssueSlipNo, CName) VALUES (5, 'ram'), (6, 'RAM')");
    for (const auto &[bill, day, amount] :
         {std::tuple{"R/1", QDate(2025, 4, 25), 30.0}, std::tuple{"R/2", QDate(2025, 5, 10), 45.0}}) {
        Save save(db(), "return");
        ASSERT_TRUE(Postings::replacePair(save, Postings::saleReturnOf("RETAIL", bill), day,
                                          {"Sale Accounts", "Sale Accounts"},
                                          {"Sundry Debtors", "Ram"}, amount));
        ASSERT_TRUE(save.commit().done);
    }

    const QDate periods[][2] = {{{2025, 5, 1}, {2025, 5, 31}},  {{2025, 5, 21}, {2025, 5, 31}},
                                {{2025, 4, 1}, {2025, 4, 30}},  {{2025, 5, 11}, {2025, 5, 20}},
                                {{2000, 1, 1}, {2030, 12, 31}}, {{2025, 6, 2}, {2025, 6, 30}},
                                {{2025, 5, 31}, {2025, 5, 1}},  {{2025, 4, 15}, {2025, 4, 14}}};
    // A row's amount, a debit counted up and a credit down.
    const auto signedAmount = [](const QString &row) {
        const QString debit = row.section(u'|', 4, 4).trimmed();
        return debit.isEmpty() ? -row.section(u'|', 5, 5).toDouble() : debit.toDouble();
    };
    // What the party owes by the stored day `before` (not counted), from
    // his bills, receipts and returns themselves.
    const auto owedBefore = [&](const QString &before) {
        const QVariantList values{before};
        return 500
            + db().scalar("SELECT total(S.NetAmount) - total(S.Payment) FROM IssueSlips I"
                          " JOIN Sales S ON S.IssueSlipNo = I.IssueSlipNo"
                          " WHERE I.CName = 'Ram' AND S.BillDate < ?",
                          values)
                  .toDouble()
            - db().scalar("SELECT total(PayAmt) FROM Receipt WHERE Customer = 'Ram'"
                          " AND PayDate < ?",
                          values)
                  .toDouble()
            - db().scalar("SELECT total(Credit - Debit) FROM AccountLedger WHERE AccName = 'Ram'"
                          " AND BillType = 'Sale Return' AND BillDate < ?",
                          values)
                  .toDouble();
    };
    const auto same = [&](const char *after) {
        for (const auto &period : periods) {
            const Dates::DayRange range = Dates::dayRange(period[0], period[1]);
            SCOPED_TRACE(range.from.toStdString() + " - " + period[1].toString(Qt::ISODate).toStdString()
                         + " after " + after);
            const QStringList rows = fill("Ram", period[0], period[1]);
            ASSERT_GE(rows.size(), 2);
            EXPECT_NEAR(signedAmount(rows.first()), owedBefore(range.from), 0.005);
            // The closing stands on the side opposite the balance.
            EXPECT_NEAR(-signedAmount(rows.last()), owedBefore(qMax(range.from, range.after)),
                        0.005);
            EXPECT_EQ(rows.filter("|Sales Type ").size(),
                      db().scalar("SELECT count(*) FROM IssueSlips I JOIN Sales S"
                                  " ON S.IssueSlipNo = I.IssueSlipNo WHERE I.CName = 'Ram'"
                                  " AND S.BillDate >= ? AND S.BillDate < ?",
                                  range.values())
                          .toInt());
        }
        QStringList faults;
        keptTotalsFaults(db(), faults);
        EXPECT_TRUE(faults.isEmpty()) << after << ": " << faults.join('\n').toStdString();
    };
    same("the bills");
    exec("INSERT INTO IssueSlips (IssueSlipNo, CName) VALUES (5, 'Ram')");
    same("a slip written twice");
    exec("UPDATE IssueSlips SET CName = 'Mohan' WHERE IssueSlipNo = 1");
    exec("UPDATE IssueSlips SET CName = 'RAM' WHERE IssueSlipNo = 4");
    same("slips given to another party");
    exec("UPDATE Sales SET BillDate = '2025-05-25' WHERE IssueSlipNo = 6");
    exec("UPDATE Sales SET NetAmount = 50, Payment = 20 WHERE BillNo = 'R/5'");
    exec("UPDATE Sales SET IssueSlipNo = 4 WHERE BillNo = 'R/2B'");
    same("bills moved, repriced and paid");
    exec("UPDATE IssueSlips SET IssueSlipNo = 9 WHERE IssueSlipNo = 5");
    same("a slip renumbered");
    exec("UPDATE Sales SET IssueSlipNo = 9 WHERE IssueSlipNo = 5");
    same("its bill following it");
    exec("DELETE FROM Sales WHERE IssueSlipNo = 2");
    exec("DELETE FROM IssueSlips WHERE IssueSlipNo = 9");
    exec("DELETE FROM Sales WHERE IssueSlipNo = 9");
    exec("DELETE FROM IssueSlips WHERE IssueSlipNo = 6");
    same("deletions");
    EXPECT_GT(count("PartySaleMonths WHERE Bills <> 0"), 0);
    EXPECT_GT(count("PartyBillDays WHERE Bills <> 0"), 0);
}

// The preview reads and works out the ledger only as far as the pages laid
// out: its first page is laid out with the period's later rows unread. Once
// read to the end it prints what the ledger read whole prints, the opening
// with the bills of From's month before From, the closing and the totals
// over every row; a read that fails is said, and no PDF is made of it.
TEST_F(ClientLedgerTest, ThePreviewReadsAsItsPagesAreLaidOutAndPrintsTheWholeLedger)
{
    addRam();
    const QDate from(2025, 5, 10);
    for (int n = 0; n < 200; ++n) {
        const QString day = QDate(2025, 5, 1 + n % 30).toString(Qt::ISODate);
        addBill(1000 + n, "Ram", day, 10 + n, n % 3 == 0 ? 5 : 0);
        if (n % 4 == 0)
            addReceipt(200000 + n, "Ram", day, 7.5 + n);
    }
    const Loaded<QList<QVariantList>> read = ClientLedger(db()).read("Ram", from, mayLast());
    ASSERT_TRUE(read.ok());
    const Print::Report whole = Print::listingReport(
        {}, ClientLedger::listing("Ram", from, mayLast(), *read));
    const Print::Report preview =
        Print::listingReport({}, ClientLedger::preview(db(), "Ram", from, mayLast()));
    const auto &table = std::get<Print::Table>(preview.body().back());

    Print::PageLayout shown(preview, Print::PageLayout::Reading::MayWait);
    shown.layOutTo(0);
    ASSERT_EQ(shown.pages(), 1);
    EXPECT_FALSE(shown.finished());
    EXPECT_LT(table.rowsRead(), read->size() / 2) << "of " << read->size();

    const QStringList printed = printedLines(preview);
    EXPECT_EQ(printed, printedLines(whole));
    EXPECT_EQ(table.rowsRead(), read->size() + 1) << "every row and the totals";
    const QString sum = ClientLedger::total(*read);
    EXPECT_TRUE(printed.contains("Total " + sum + " " + sum)) << sum.toStdString();

    const RefusedReads refused(db(), "Receipt");
    const Print::Report failed =
        Print::listingReport({}, ClientLedger::preview(db(), "Ram", from, mayLast()));
    const Done written = Print::printToPdf(failed, m_pdfs.filePath("failed.pdf"));
    EXPECT_FALSE(written.ok());
    EXPECT_TRUE(written.message().startsWith("The client ledger could not be worked out."))
        << written.message().toStdString();
}

// The bills come by their stored date and time, then slip, whatever order
// their slips were numbered in on a day; the returns and receipts after
// them, each in date order; the preview prints them in that order too.
TEST_F(ClientLedgerTest, ListsTheBillsByDateAndTimeThenSlip)
{
    addBill(10, "Ram", "2025-05-05 18:00:00", 10, 0);
    addBill(11, "Ram", "2025-05-05 09:00:00", 11, 0);
    addBill(12, "Ram", "2025-05-05", 12, 0);
    addBill(9, "Ram", "2025-05-06", 9, 0);
    addBill(13, "Ram", "2025-05-04 23:59:00", 13, 0);
    addBill(14, "Ram", "2025-05-05 09:00:00", 14, 0);
    addReceipt(100007, "Ram", "2025-05-07", 5);
    addReceipt(100006, "Ram", "2025-05-02", 6);
    {
        Save save(db(), "return");
        ASSERT_TRUE(Postings::replacePair(save, Postings::saleReturnOf("RETAIL", "R/9"),
                                          QDate(2025, 5, 8), {"Sale Accounts", "Sale Accounts"},
                                          {"Sundry Debtors", "Ram"}, 4));
        ASSERT_TRUE(save.commit().done);
    }
    const QStringList rows = fill("Ram");
    QStringList numbers;
    for (const QString &row : rows)
        numbers << row.section(u'|', 3, 3).trimmed();
    EXPECT_EQ(numbers, QStringList({"", "R/13", "R/12", "R/11", "R/14", "R/10", "R/9",
                                    "RETAIL R/9", "100006", "100007", ""}));
    EXPECT_EQ(total(), "69.00");
    EXPECT_EQ(printedLines(Print::listingReport(
                  {}, ClientLedger::preview(db(), "Ram", mayFirst(), mayLast()))),
              printedLines(Print::listingReport(
                  {}, ClientLedger::listing("Ram", mayFirst(), mayLast(), m_rows))));
}
