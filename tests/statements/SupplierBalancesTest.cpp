#include "SupplierFixture.h"

#include "books/DocumentLinks.h"
#include "core/DocumentKinds.h"
#include "core/OpenValue.h"
#include "statements/SupplierBalances.h"
#include "support/KeptTotalsCheck.h"
#include "vouchers/PartyStatement.h"

namespace {

class SupplierBalancesTest : public SupplierFixture, public ::testing::Test
{
protected:
    QStringList sheet()
    {
        return rows(SupplierBalances::sheetSql(), SupplierBalances::sheetValues());
    }
    // The statement as the balance sheet builds it: its Ledger rows, and the
    // documents it gives beside them.
    QStringList statement(const QString &supplier, QList<QVariant> *documents = nullptr)
    {
        const Loaded<StatementFigures> figures =
            PartyStatement(db(), PartyStatement::Party::Supplier,
                           PartyStatement::Order::ByDateThenInvoice)
                .rebuild(supplier);
        EXPECT_TRUE(figures.ok()) << figures.message().toStdString();
        if (documents && figures.ok())
            *documents = figures->documents;
        return rows(PartyStatement::linesQuery());
    }
    // The window a statement line opens in, with the purchase id it is given.
    QString opens(const QString &particulars, const QVariant &document)
    {
        const std::optional<LinkedDocument> linked =
            SupplierBalances::purchaseOf(particulars, document);
        if (!linked)
            return QStringLiteral("nothing");
        const Loaded<WindowOpening> target =
            DocumentLinks(db(), SupplierBalances::documentLinks()).target(*linked);
        EXPECT_TRUE(target.ok());
        if (!target.ok() || target->opensNothing())
            return QStringLiteral("nothing");
        EXPECT_FALSE(target->values.contains(OpenValue::ReadOnly));
        return target->window + QLatin1Char(' ')
               + target->values.value(OpenValue::PurchaseId).toString();
    }
};

} // namespace

// Purchases and payments by supplier, with the bills of a supplier who also
// bought from the shop, from the account's opening balance (a credit
// opening is owed to him): the sheet's balance is the statement's closing
// balance.
TEST_F(SupplierBalancesTest, SumsEachSuppliersPurchasesAndPayments)
{
    EXPECT_TRUE(sheet().isEmpty());
    addSuppliers();
    EXPECT_EQ(sheet(), QStringList({"Medi Distributors|1800|400|1400", "Rent|0|60|-60",
                                    "Zenith Pharma|120.5|90|30.5"}));
    EXPECT_EQ(statement(medi()).last(), "05-Apr-2026|PAYMENT| |100001 |0 |400 |1400");
    EXPECT_EQ(statement(QStringLiteral("Zenith Pharma")).last(),
              "03-Apr-2026|PURCHASE| |Z-1 |120.5 |0 |30.5");

    // A debit opening: he owed the shop 5.
    exec("UPDATE LedgerGroup SET OpeningBal = 5 WHERE Name = 'Zenith Pharma'");
    EXPECT_EQ(sheet().last(), "Zenith Pharma|115.5|90|25.5");
}

// The sheet reads each supplier's sums as the file keeps them: every
// purchase and payment written, changed, renamed or removed moves them, in
// the name's own case or not, and a supplier whose documents are all gone
// leaves the sheet.
TEST_F(SupplierBalancesTest, SheetFollowsEveryChangeOfPurchasesAndPayments)
{
    addSuppliers();
    const struct
    {
        const char *change;
        QStringList sheet;
    } cases[] = {
        {"UPDATE Purchase SET NetAmount = 350 WHERE PID = 9",
         {"Medi Distributors|1850|400|1450", "Rent|0|60|-60", "Zenith Pharma|120.5|90|30.5"}},
        {"INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt)"
         " VALUES (100003, '2026-04-07', 'MEDI distributors', 50)",
         {"Medi Distributors|1850|450|1400", "Rent|0|60|-60", "Zenith Pharma|120.5|90|30.5"}},
        {"INSERT INTO Purchase (PID, SName, PDate, InvNo, NetAmount)"
         " VALUES (12, 'Rent', '2026-04-08', 'R-1', NULL)",
         {"Medi Distributors|1850|450|1400", "Rent|0|60|-60", "Zenith Pharma|120.5|90|30.5"}},
        {"UPDATE Payment SET Supplier = 'Rent Office', PayAmt = 65 WHERE ChequeNo = 100002",
         {"Medi Distributors|1850|450|1400", "Rent|0|0|0", "Rent Office|0|65|-65",
          "Zenith Pharma|120.5|90|30.5"}},
        {"DELETE FROM Purchase WHERE SName IN ('Zenith Pharma', 'Rent')",
         {"Medi Distributors|1850|450|1400", "Rent Office|0|65|-65"}},
        {"UPDATE Purchase SET SName = 'Medi Pharma' WHERE SName = 'Medi Distributors'",
         {"Medi Distributors|1000|450|550", "Medi Pharma|850|0|850", "Rent Office|0|65|-65"}},
        // A creditor without documents stays listed while his opening stands.
        {"UPDATE Payment SET Supplier = 'Medi Pharma' WHERE Supplier = 'Medi Distributors'",
         {"Medi Distributors|1000|0|1000", "Medi Pharma|850|450|400", "Rent Office|0|65|-65"}},
        {"UPDATE LedgerGroup SET OpeningBal = 0 WHERE Name = 'Medi Distributors'",
         {"Medi Pharma|850|450|400", "Rent Office|0|65|-65"}},
    };
    for (const auto &step : cases) {
        SCOPED_TRACE(step.change);
        exec(step.change);
        EXPECT_EQ(sheet(), step.sheet);
        QStringList faults;
        keptTotalsFaults(db(), faults);
        EXPECT_EQ(faults, QStringList());
    }
}

// A supplier's receipts, the bills he was sold, his returns' credits and the
// vouchers that name him in their pair move his row as they are written,
// changed and removed; a creditor with no documents is listed while his
// opening or a voucher stands, from the moment his account is made.
TEST_F(SupplierBalancesTest, SheetFollowsReceiptsBillsReturnsAndVouchers)
{
    addSuppliers();
    exec("INSERT INTO LedgerGroup (Name, GroupName, OpeningBal) VALUES"
         " ('Kay Traders', 'Sundry Creditors', 0), ('Idle Traders', 'Sundry Creditors', 0)");
    exec("INSERT INTO Receipt (ChequeNo, PayDate, Customer, PayAmt) VALUES"
         " (200001, '2026-04-04', 'Zenith Pharma', 20)");
    const auto post = [&](const Postings::Document &document, const Postings::Account &debit,
                          const Postings::Account &credit, double amount) {
        Save save(db(), QStringLiteral("posting"));
        ASSERT_TRUE(
            Postings::replacePair(save, document, QDate(2026, 4, 9), debit, credit, amount));
        ASSERT_TRUE(save.commit().done);
    };
    const auto journal = [](const char *number) {
        return DocumentKinds::of(DocumentKinds::Id::Journal)
            .posting.documentOf(QString(), QString::fromLatin1(number));
    };
    post(Postings::saleReturnOf("RETAIL", "R/1"),
         {AccountGroups::SaleAccounts, AccountGroups::SaleAccounts},
         {AccountGroups::SundryCreditors, "Zenith Pharma"}, 15);
    post(journal("1"), {AccountGroups::IndirectExpenses, "Rent"},
         {AccountGroups::SundryCreditors, "Zenith Pharma"}, 7);
    post(journal("2"), {AccountGroups::SundryCreditors, "Kay Traders"},
         {AccountGroups::IndirectIncome, "Discount Received"}, 12);
    // Rent is debited by the journal that credits Zenith Pharma.
    const QStringList others = {"Medi Distributors|1800|400|1400", "Rent|0|67|-67"};
    const struct
    {
        const char *change;
        QStringList sheet;
    } cases[] = {
        {"UPDATE Receipt SET PayAmt = PayAmt WHERE 0", QStringList{"Kay Traders|0|12|-12"} + others + QStringList{"Zenith Pharma|162.5|90|72.5"}},
        {"UPDATE Receipt SET PayAmt = 30 WHERE Customer = 'Zenith Pharma'",
         QStringList{"Kay Traders|0|12|-12"} + others + QStringList{"Zenith Pharma|172.5|90|82.5"}},
        {"DELETE FROM Sales WHERE Party = 'Zenith Pharma'",
         QStringList{"Kay Traders|0|12|-12"} + others + QStringList{"Zenith Pharma|172.5|0|172.5"}},
        {"DELETE FROM AccountLedger WHERE AccName = 'Kay Traders'",
         others + QStringList{"Zenith Pharma|172.5|0|172.5"}},
        {"UPDATE LedgerGroup SET OpeningBal = -50 WHERE Name = 'Kay Traders'",
         QStringList{"Kay Traders|50|0|50"} + others + QStringList{"Zenith Pharma|172.5|0|172.5"}},
        {"INSERT INTO LedgerGroup (Name, GroupName, OpeningBal) VALUES"
         " ('Lal Traders', 'Sundry Creditors', -8)",
         QStringList{"Kay Traders|50|0|50", "Lal Traders|8|0|8"} + others
             + QStringList{"Zenith Pharma|172.5|0|172.5"}},
        {"UPDATE AccountLedger SET Credit = 10 WHERE AccName = 'Zenith Pharma' AND Credit = 7",
         QStringList{"Kay Traders|50|0|50", "Lal Traders|8|0|8"} + others
             + QStringList{"Zenith Pharma|175.5|0|175.5"}},
    };
    for (const auto &step : cases) {
        SCOPED_TRACE(step.change);
        exec(step.change);
        EXPECT_EQ(sheet(), step.sheet);
        QStringList faults;
        keptTotalsFaults(db(), faults);
        EXPECT_EQ(faults, QStringList());
    }
}

// What each cash and bank account paid out by payment vouchers, by group
// ('Bank Accounts' before 'Cash-in-hand'); a receipt into cash is no payment.
TEST_F(SupplierBalancesTest, ListsThePaymentsOutOfCashAndBank)
{
    Loaded<QStringList> lines = SupplierBalances::paymentLines(db());
    ASSERT_TRUE(lines.ok());
    EXPECT_TRUE(lines->isEmpty());

    addSuppliers();
    Save save(db(), QStringLiteral("receipt"));
    ASSERT_TRUE(Postings::replacePair(save, {"Receipt", "Receipt", "100003"}, QDate(2026, 4, 7),
                                      {AccountGroups::CashInHand, "Cash"},
                                      {AccountGroups::SundryDebtors, "Walk In"}, 70));
    ASSERT_TRUE(save.commit().done);
    lines = SupplierBalances::paymentLines(db());
    ASSERT_TRUE(lines.ok());
    EXPECT_EQ(*lines, QStringList({"Bank : 60 ", "Cash : 400 "}));

    // A payment removed leaves its account unlisted once it paid nothing.
    Save removal(db(), QStringLiteral("payment"));
    ASSERT_TRUE(Postings::remove(removal, {"Payment", "Payment", "100002"}));
    ASSERT_TRUE(removal.commit().done);
    lines = SupplierBalances::paymentLines(db());
    ASSERT_TRUE(lines.ok());
    EXPECT_EQ(*lines, QStringList({"Cash : 400 "}));
}

// The statement from the opening balance, by date and then invoice number,
// each line knowing its own document.
TEST_F(SupplierBalancesTest, StatementRunsByDateThenInvoiceFromTheOpening)
{
    addSuppliers();
    QList<QVariant> documents;
    EXPECT_EQ(statement(medi(), &documents),
              QStringList({"|Opening Balance| | |1000 ||1000",
                           "02-Apr-2026|PURCHASE| |A-9 |300 |0 |1300",
                           "02-Apr-2026|PURCHASE| |B-2 |500 |0 |1800",
                           "05-Apr-2026|PAYMENT| |100001 |0 |400 |1400"}));
    ASSERT_EQ(documents.size(), 4);
    EXPECT_EQ(opens("PURCHASE", documents.at(1)), "FrmPurchase 9");
    EXPECT_EQ(opens("Purchase", documents.at(2)), "FrmPurchase 8");
    EXPECT_EQ(opens("Opening Balance", documents.at(0)), "nothing");
    EXPECT_EQ(opens("PAYMENT", documents.at(3)), "nothing");
}

// Two purchases of one supplier under one invoice number: each line opens
// its own purchase, not the first of that number.
TEST_F(SupplierBalancesTest, EachPurchaseLineOpensItsOwnPurchase)
{
    addSuppliers();
    purchase(11, medi(), "2026-04-04", "A-9", 75);
    QList<QVariant> documents;
    const QStringList lines = statement(medi(), &documents);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.at(1), "02-Apr-2026|PURCHASE| |A-9 |300 |0 |1300");
    EXPECT_EQ(lines.at(3), "04-Apr-2026|PURCHASE| |A-9 |75 |0 |1875");
    EXPECT_EQ(opens("PURCHASE", documents.at(1)), "FrmPurchase 9");
    EXPECT_EQ(opens("PURCHASE", documents.at(3)), "FrmPurchase 11");
}

// What the statement starts from and counts where a figure is missing, and
// the running balance kept to the paisa after each line.
TEST_F(SupplierBalancesTest, StatementStartsFromNoughtAndRoundsEachLine)
{
    const struct
    {
        const char *what;
        const char *setUp;
        QStringList expected;
    } cases[] = {
        {"a name without an account starts from 0",
         "INSERT INTO Purchase (PID, SName, PDate, InvNo, NetAmount)"
         " VALUES (1, 'Ghost', '2026-04-02', 'G-1', 50)",
         {"|Opening Balance| | |0 ||0", "02-Apr-2026|PURCHASE| |G-1 |50 |0 |50"}},
        {"an empty opening balance is 0",
         "INSERT INTO LedgerGroup (Name, GroupName, OpeningBal)"
         " VALUES ('Ghost', 'Sundry Creditors', NULL);"
         " INSERT INTO Purchase (PID, SName, PDate, InvNo, NetAmount)"
         " VALUES (1, 'Ghost', '2026-04-02', 'G-1', 50)",
         {"|Opening Balance| | |0 ||0", "02-Apr-2026|PURCHASE| |G-1 |50 |0 |50"}},
        {"an empty amount counts 0",
         "INSERT INTO LedgerGroup (Name, GroupName, OpeningBal)"
         " VALUES ('Ghost', 'Sundry Creditors', -20);"
         " INSERT INTO Purchase (PID, SName, PDate, InvNo, NetAmount)"
         " VALUES (1, 'Ghost', '2026-04-02', 'G-1', NULL), (2, 'Ghost', '2026-04-03', 'G-2', 5)",
         {"|Opening Balance| | |20 ||20", "02-Apr-2026|PURCHASE| |G-1 | |0 |20",
          "03-Apr-2026|PURCHASE| |G-2 |5 |0 |25"}},
        {"0.1 and 0.2 less 0.3 ends at 0",
         "INSERT INTO Purchase (PID, SName, PDate, InvNo, NetAmount)"
         " VALUES (1, 'Ghost', '2026-04-02', 'G-1', 0.1), (2, 'Ghost', '2026-04-02', 'G-2', 0.2);"
         " INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt)"
         " VALUES (100000, '2026-04-03', 'Ghost', 0.3)",
         {"|Opening Balance| | |0 ||0", "02-Apr-2026|PURCHASE| |G-1 |0.1 |0 |0.1",
          "02-Apr-2026|PURCHASE| |G-2 |0.2 |0 |0.3",
          "03-Apr-2026|PAYMENT| |100000 |0 |0.3 |0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *table : {"LedgerGroup", "Purchase", "Payment"})
            exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        for (const QString &sql : QString::fromLatin1(c.setUp).split(QLatin1Char(';')))
            exec(sql);
        EXPECT_EQ(statement(QStringLiteral(" Ghost ")), c.expected);
    }
}

TEST_F(SupplierBalancesTest, LabelsEachBarWithTheNamesFirstWord)
{
    const QList<std::pair<QString, QString>> suppliers = {
        {"ABC Traders", "400"}, {"Zen", "-60.5"}, {"", "3"}, {"  Lead Blank", "1"}};
    EXPECT_EQ(SupplierBalances::chartPoints(suppliers),
              (QList<SupplierBalances::ChartPoint>{
                  {"ABC", 400}, {"Zen", -60.5}, {"", 3}, {"", 1}}));
}
