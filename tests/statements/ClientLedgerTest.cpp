#include "support/DatabaseFixture.h"

#include "core/Postings.h"
#include "statements/ClientLedger.h"

#include <QDate>

namespace {

class ClientLedgerTest : public DatabaseFixture, public ::testing::Test
{
protected:
    static QDate mayFirst() { return QDate(2025, 5, 1); }
    static QDate mayLast() { return QDate(2025, 5, 31); }

    // A bill on its own slip: its lines (quantity, rate, total discount)
    // stored with their totals, as the retail window stores them.
    struct BillLine
    {
        double quantity, rate, totalDis;
    };
    void addBill(qint64 slip, const QString &party, const QString &date,
                 std::initializer_list<BillLine> lines, double payment,
                 const QString &billType = "RETAIL", const QString &taxType = "GST 12",
                 double discountPercent = 0, double octroi = 0, double due = 0)
    {
        exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate) VALUES (?, ?, ?)",
             {slip, party, date});
        exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillDate, BillType, \"Transaction\","
             " DiscountValue, TaxType, Octroi, Payment, PnF) VALUES (?, ?, ?, ?, 'Cash', ?, ?, ?,"
             " ?, ?)",
             {slip, QString("R/%1").arg(slip), date, billType, discountPercent, taxType, octroi,
              payment, due});
        for (const BillLine &line : lines)
            exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, BatchNo, Quantity, Rate,"
                 " TotalDis, Total, TotalTax) VALUES (?, 'TAB', 'P500', 'B1', ?, ?, ?, ?, 0)",
                 {slip, line.quantity, line.rate, line.totalDis,
                  line.quantity * line.rate - line.totalDis});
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
        const ActionResult result = ClientLedger(db()).fill(party, from, to);
        EXPECT_TRUE(result.done) << result.message().toStdString();
        return ledgerRows();
    }
    QStringList ledgerRows()
    {
        return rows("SELECT Date, Particulars, Details, VchNo, Debit, Credit, srno FROM Ledger"
                    " ORDER BY rowid");
    }
    QString total()
    {
        QList<QVariantList> shown;
        const Rows read = db().select(ClientLedger::rowsSql());
        for (int r = 0; r < read.size(); ++r)
            shown << QVariantList{read.at(r).value(0), read.at(r).value(1), read.at(r).value(2),
                                  read.at(r).value(3), read.at(r).value(4), read.at(r).value(5)};
        return ClientLedger::total(shown);
    }

    // Ram: 500 brought from the master; in April a bill of 300 with 100
    // paid and a receipt of 150; in May a bill with a discount, tax and
    // octroi (its amount still due stored apart), paid 100, and a receipt
    // of 200. Around them: a bill and a receipt of June, another party's
    // May bill and an April bill of a tax type the Tax table lacks.
    void addRam()
    {
        exec("INSERT INTO Tax (description, tax) VALUES ('GST 12', 12)");
        exec("INSERT INTO Customers (cname, openingBal) VALUES ('Ram', 500)");
        addBill(1, "Ram", "2025-04-10", {{3, 100, 0}}, 100, "RETAIL", "Multi Tax");
        addReceipt(100001, "Ram", "2025-04-20", 150);
        addBill(2, "Ram", "2025-05-12 11:30:00", {{2, 100, 10}, {1, 50, 0}}, 100, "RETAIL",
                "GST 12", 5, 10, 165.36);
        addReceipt(100004, "Ram", "2025-05-31 18:00:00", 200, "Cheque no. 7");
        addBill(3, "Ram", "2025-06-01", {{1, 999, 0}}, 0);
        addReceipt(100005, "Ram", "2025-06-01", 999);
        addBill(4, "Mohan", "2025-05-12", {{1, 70, 0}}, 0);
    }
};

} // namespace

// The balance brought forward, the period's bill and receipt, and the
// closing row that balances both columns; the bill's total is its lines
// less its discount, with tax and octroi, the amount still due not added
// again. Nothing of June or of another party counts.
TEST_F(ClientLedgerTest, BringsForwardListsAndBalancesTheParty)
{
    addRam();
    EXPECT_EQ(fill("Ram"), QStringList({
                               "01-May-2025|Opening Balance| | |550| |1",
                               "12-May-2025|Sales Type RETAIL|Cash|R/2|265.36|100|2",
                               "31-May-2025|Cheque no. 7|Receipt|100004 | |200|2",
                               "31-May-2025|Amount To Be Received| | | |515.36|3",
                           }));
    EXPECT_EQ(total(), "815.36");

    // Blanks around the party are ignored; a second build replaces the rows.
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
         {"01-May-2025|Opening Balance| | | |0|1", "31-May-2025|Amount To Be Paid| | |0| |3"},
         "0.00"},
        {"From after To: the opening repeated on the other side",
         "Ram",
         mayLast(),
         mayFirst(),
         {"31-May-2025|Opening Balance| | |715.36| |1",
          "01-May-2025|Amount To Be Received| | | |715.36|3"},
         "715.36"},
        {"a bill of the period unpaid: a blank credit",
         "Mohan",
         mayFirst(),
         mayLast(),
         {"01-May-2025|Opening Balance| | | |0|1", "12-May-2025|Sales Type RETAIL|Cash|R/4|78.4| |2",
          "31-May-2025|Amount To Be Received| | | |78.4|3"},
         "78.40"},
        {"receipts only: the opening on the credit side, paid back at the close",
         "D'Souza",
         mayFirst(),
         mayLast(),
         {"01-May-2025|Opening Balance| | | |150|1", "31-May-2025|Amount To Be Paid| | |150| |3"},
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
                               "01-May-2025|Opening Balance| | |520| |1",
                               "12-May-2025|Sales Type RETAIL|Cash|R/2|265.36|100|2",
                               "20-May-2025|Sale Return| |RETAIL R/2| |45|2",
                               "31-May-2025|Cheque no. 7|Receipt|100004 | |200|2",
                               "31-May-2025|Amount To Be Received| | | |440.36|3",
                           }));
    EXPECT_EQ(total(), "785.36");
    // The other party's return is his own.
    EXPECT_EQ(fill("Mohan"), QStringList({
                                 "01-May-2025|Opening Balance| | | |0|1",
                                 "12-May-2025|Sales Type RETAIL|Cash|R/4|78.4| |2",
                                 "20-May-2025|Sale Return| |RETAIL R/4| |70|2",
                                 "31-May-2025|Amount To Be Received| | | |8.4|3",
                             }));
}

// A statement failing half-way leaves the last build's rows and says why.
TEST_F(ClientLedgerTest, AFailedRebuildLeavesTheLastRows)
{
    addRam();
    const QStringList before = fill("Ram");
    exec("CREATE TEMP TRIGGER thirdRowFails BEFORE INSERT ON main.Ledger"
         " WHEN (SELECT count(*) FROM main.Ledger) >= 2"
         " BEGIN SELECT RAISE(ABORT, 'ledger full'); END");
    const ActionResult result = ClientLedger(db()).fill("Mohan", mayFirst(), mayLast());
    EXPECT_FALSE(result.done);
    EXPECT_TRUE(result.message().contains("ledger full")) << result.message().toStdString();
    EXPECT_EQ(ledgerRows(), before);
}
