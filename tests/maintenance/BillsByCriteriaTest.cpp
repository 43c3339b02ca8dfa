#include "MaintenanceFixture.h"

#include "maintenance/BillsByCriteria.h"
#include "support/BooksCheck.h"

#include <QDate>

namespace {

using Criteria = BillsByCriteria::Criteria;

QDate day(int d)
{
    return QDate(2026, 4, d);
}

// Six slips: 'Meena' billed on the 1st (number 5) and on the 2nd late in the
// day (6), and pending since the 2nd; 'Ravi' with an estimate numbered 7 on
// the 2nd, a bill "R/6" on the 3rd and a tax bill 8 on the 3rd. Each slip has
// two lines, each bill its pair; bills 5 and 8 have returns with their pair.
// The stock stands beside them.
class BillsByCriteriaTest : public MaintenanceFixture, public ::testing::Test
{
protected:
    BillsByCriteriaTest()
    {
        slip(1, "Meena", "2026-04-01", "RETAIL", "5", "2026-04-01");
        slip(2, "Meena", "2026-04-02", "TAX", "6", "2026-04-02 18:45:00");
        slip(3, "Meena", "2026-04-02", nullptr, nullptr, nullptr);
        slip(4, "Ravi", "2026-04-02", "ESTIMATE", "7", "2026-04-02");
        slip(5, "Ravi", "2026-04-03", "RETAIL", "R/6", "2026-04-03");
        slip(6, "Ravi", "2026-04-03", "TAX", "8", "2026-04-03");
        exec("INSERT INTO ItemInfo (ItemCode, Category, Quantity) VALUES ('P100', 'TAB', 40)");
        exec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity) VALUES "
             "('Dec-2027', 'B1', 'P100', 40)");
        returned(1, "Meena", "RETAIL 5", 30);
        returned(6, "Ravi", "TAX 8", 20);
    }

    void pair(const QString &day, const char *billType, const QString &billNo,
              const QString &debit, const QString &credit, double amount)
    {
        const QString insert = QStringLiteral(
            "INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccName, Debit, Credit)"
            " VALUES (?, 'Sale', ?, ?, ?, ?, ?)");
        exec(insert, {day, QLatin1String(billType), billNo, debit, amount, 0});
        exec(insert, {day, QLatin1String(billType), billNo, credit, 0, amount});
    }

    void returned(int slip, const char *name, const char *key, double amount)
    {
        exec("INSERT INTO Cust_Replacement (IssueSlipNo, ItemCode, BatchNo, Quantity, Customer,"
             " Total) VALUES (?, 'P100', 'B1', 1, ?, ?)",
             {slip, QLatin1String(name), amount});
        pair(QStringLiteral("2026-04-01"), "Sale Return", QLatin1String(key), "Sale Accounts",
             QLatin1String(name), amount);
    }

    void slip(int number, const char *name, const char *issued, const char *type,
              const char *billNo, const char *billed)
    {
        exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate) VALUES (?, ?, ?)",
             {number, QLatin1String(name), QLatin1String(issued)});
        if (type)
            bill(number, name, type, billNo, billed);
        // Two lines of the item under its unit and a tax name in two cases,
        // so each slip counts in every kept sum of the bills' lines.
        exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Unit, Quantity, TaxType,"
             " TotalTax, BatchNo) VALUES (?1, 'TAB', 'P100', '10', 1, 'GST 12', 1.2, 'B1'),"
             " (?1, 'tab', 'p100', '10', 2, 'gst 12', 2.4, 'b1')",
             {number});
    }

    void bill(int slip, const char *name, const char *type, const char *billNo, const char *billed)
    {
        exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillDate, BillType, Party, BillAmount,"
             " NetAmount, TaxType, TotalTax, Payment, \"Transaction\")"
             " VALUES (?, ?, ?, ?, ?, 90, 100, 'GST 12', 10, 60, 'Cash')",
             {slip, QLatin1String(billNo), QLatin1String(billed), QLatin1String(type),
              QLatin1String(name)});
        // The pair stands on the slip's day, as the bill window writes both.
        const QString day =
            db().scalar("SELECT IDate FROM IssueSlips WHERE IssueSlipNo = ?", {slip}).toString();
        pair(day, type, QLatin1String(billNo), QLatin1String(name), "Sale Accounts", 100);
    }

    QStringList triggers()
    {
        return rows("SELECT name || ' ' || sql FROM sqlite_master WHERE type = 'trigger'"
                    " ORDER BY name");
    }

    // The slips left in each of the three tables, "slips|bills|lines".
    QString slipsLeft()
    {
        const auto left = [this](const char *table) {
            return rows(QStringLiteral("SELECT group_concat(IssueSlipNo, ',') FROM "
                                       "(SELECT DISTINCT IssueSlipNo FROM %1 ORDER BY 1)")
                            .arg(QLatin1String(table)))
                .value(0);
        };
        return left("IssueSlips") + "|" + left("Sales") + "|" + left("SaleItems") + "|"
            + left("Cust_Replacement");
    }

    // The documents posted, "RETAIL 5,Sale Return RETAIL 5,...".
    QString postedLeft()
    {
        return rows("SELECT group_concat(d, ',') FROM (SELECT DISTINCT BillType || ' ' || BillNo"
                    " AS d FROM AccountLedger ORDER BY 1)")
            .value(0);
    }
};

} // namespace

TEST_F(BillsByCriteriaTest, EachOptionDeletesItsBillsWholeAndNothingElse)
{
    // Slips left in IssueSlips | Sales | SaleItems | Cust_Replacement, and the
    // documents still posted.
    const struct
    {
        const char *label;
        Criteria criteria;
        const char *left;
        const char *posted;
    } cases[] = {
        {"a customer's slips, pending too, the name trimmed",
         {"Customer Wise", "  Meena ", {}, {}, {}, {}, {}}, "4,5,6|4,5,6|4,5,6|6",
         "ESTIMATE 7,RETAIL R/6,Sale Return TAX 8,TAX 8"},
        {"a name no slip carries", {"Customer Wise", "Nobody", {}, {}, {}, {}, {}},
         "1,2,3,4,5,6|1,2,4,5,6|1,2,3,4,5,6|1,6",
         "ESTIMATE 7,RETAIL 5,RETAIL R/6,Sale Return RETAIL 5,Sale Return TAX 8,TAX 6,TAX 8"},
        {"From after To", {"Date Wise", {}, {}, day(3), day(2), {}, {}},
         "1,2,3,4,5,6|1,2,4,5,6|1,2,3,4,5,6|1,6",
         "ESTIMATE 7,RETAIL 5,RETAIL R/6,Sale Return RETAIL 5,Sale Return TAX 8,TAX 6,TAX 8"},
        {"one day's bills, a time of day counting on its day",
         {"Date Wise", {}, {}, day(2), day(2), {}, {}}, "1,3,5,6|1,5,6|1,3,5,6|1,6",
         "RETAIL 5,RETAIL R/6,Sale Return RETAIL 5,Sale Return TAX 8,TAX 8"},
        {"a customer's slips of a day, pending too",
         {"Client And Date Wise", {}, " Meena", day(2), day(2), {}, {}},
         "1,4,5,6|1,4,5,6|1,4,5,6|1,6",
         "ESTIMATE 7,RETAIL 5,RETAIL R/6,Sale Return RETAIL 5,Sale Return TAX 8,TAX 8"},
        {"numbers 5 to 7 of every type, R/6 kept",
         {"Estimate No. Wise", {}, {}, {}, {}, "5", "7"}, "3,5,6|5,6|3,5,6|6",
         "RETAIL R/6,Sale Return TAX 8,TAX 8"},
        {"0 to 0: a number that begins with a letter",
         {"Estimate No. Wise", {}, {}, {}, {}, "0", "0"}, "1,2,3,4,6|1,2,4,6|1,2,3,4,6|1,6",
         "ESTIMATE 7,RETAIL 5,Sale Return RETAIL 5,Sale Return TAX 8,TAX 6,TAX 8"},
        {"empty boxes read 0", {"Estimate No. Wise", {}, {}, {}, {}, "", "abc"},
         "1,2,3,4,6|1,2,4,6|1,2,3,4,6|1,6",
         "ESTIMATE 7,RETAIL 5,Sale Return RETAIL 5,Sale Return TAX 8,TAX 6,TAX 8"},
    };
    expectBooksBalance(db());
    const QStringList stock = rowsOf("ItemInfo") + rowsOf("LocationItem");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(db().exec("BEGIN"));
        const ActionResult result = BillsByCriteria::run(db(), c.criteria);
        EXPECT_TRUE(result.done) << result.message().toStdString();
        EXPECT_TRUE(result.messages.isEmpty());
        EXPECT_EQ(slipsLeft(), QLatin1String(c.left));
        EXPECT_EQ(postedLeft(), QLatin1String(c.posted));
        // The goods left the shop: the stock stays.
        EXPECT_EQ(rowsOf("ItemInfo") + rowsOf("LocationItem"), stock);
        expectBooksBalance(db());
        ASSERT_TRUE(db().exec("ROLLBACK"));
    }
}

// The sales totals the file keeps (by month, day, item, taking account and
// tax) lose the deleted bills at once, a slip billed twice with both its
// bills even where one lies outside the dates, and follow every bill and
// line written after the deletion as before: the books check's comparison of
// the kept totals holds after the deletion and after more trade. Days,
// months and years of the books left without a bill are emptied whole, and
// those where a bill stands (one without a slip number, one of a slip
// billed twice, one without a date) keep it. The kept sets of slips (the
// unbilled ones, those with a C-form bill no form covers) and the C-form
// bills by client lose the deleted slips as well, and the patients' dues
// their bills, standing as the bills' own writes would have left them.
TEST_F(BillsByCriteriaTest, TheKeptSalesTotalsLoseTheDeletedBillsAndFollowLaterOnes)
{
    bill(5, "Ravi", "RETAIL", "R/9", "2026-05-02 10:00:00");
    bill(2, "Meena", "TAX", "6B", "2026-03-31");
    bill(3, "Meena", "RETAIL", "N1", nullptr);
    exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillDate, BillType, NetAmount, TaxType, TotalTax)"
         " VALUES (NULL, 'X1', '2026-05-20', 'RETAIL', 40, 'GST 12', 4)");
    // C-form bills: 8 of Ravi's waits for its form, 6B of Meena's has one;
    // a slip of Ravi's without a bill.
    exec("UPDATE Sales SET CForm = '1', FormDate = '' WHERE BillNo IN ('8', '6B')");
    exec("INSERT INTO CForms (BillType, BillNo, FormNo) VALUES ('TAX', '6B', 'F1')");
    exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate) VALUES (10, 'Ravi', '2026-04-03')");
    // Patients' dues: one patient (written in two cases) on bills of three
    // days, an empty name beside none, and dues that add up below a paisa.
    exec("UPDATE Sales SET Patient = 'Asha', MobileNo = '98', PnF = 0.1 WHERE BillNo IN ('5', 'R/6')");
    exec("UPDATE Sales SET Patient = 'ASHA', MobileNo = '98', PnF = 0.2 WHERE BillNo = '8'");
    exec("UPDATE Sales SET Patient = '', PnF = 0.3 WHERE BillNo IN ('6', 'R/9')");
    exec("UPDATE Sales SET PnF = 0.7 WHERE BillNo IN ('X1', 'N1')");
    // The dues as the bills add them up, kept to six places as the bills'
    // own writes keep them.
    const auto duesStand = [this] {
        EXPECT_EQ(rows("SELECT upper(Patient), CForm, MobileNo, BillTo, Bills, Due FROM PatientDues"
                       " WHERE Bills <> 0 ORDER BY 1, 2, 3, 4"),
                  rows("SELECT upper(Patient), CForm, MobileNo, BillTo, count(*), round(total(PnF), 6)"
                       " FROM Sales GROUP BY Patient, CForm, MobileNo, BillTo ORDER BY 1, 2, 3, 4"));
        EXPECT_EQ(rows("SELECT * FROM PatientDues WHERE typeof(Bills) <> 'integer'"
                       " OR (Bills = 0 AND Due <> 0)"),
                  QStringList());
    };
    duesStand();
    const QStringList made = triggers();
    const Criteria cases[] = {
        {"Date Wise", {}, {}, day(3), day(3), {}, {}},
        {"Date Wise", {}, {}, day(1), QDate(2026, 5, 31), {}, {}},
        {"Date Wise", {}, {}, QDate(2026, 3, 1), day(30), {}, {}},
        {"Date Wise", {}, {}, QDate(2026, 3, 31), day(1), {}, {}},
        {"Customer Wise", "Meena", {}, {}, {}, {}, {}},
        {"Customer Wise", "Ravi", {}, {}, {}, {}, {}},
        {"Client And Date Wise", {}, "Ravi", day(2), day(3), {}, {}},
        {"Estimate No. Wise", {}, {}, {}, {}, "5", "6"},
    };
    for (const Criteria &c : cases) {
        SCOPED_TRACE(c.option.toStdString() + " " + c.customer.toStdString()
                     + c.client.toStdString() + " " + c.from.toString(Qt::ISODate).toStdString());
        ASSERT_TRUE(db().exec("BEGIN"));
        const ActionResult result = BillsByCriteria::run(db(), c);
        EXPECT_TRUE(result.done) << result.message().toStdString();
        expectBooksBalance(db());
        duesStand();
        EXPECT_EQ(triggers(), made);
        // A line written before its bill, another added to a standing bill,
        // and a line of a standing bill changed.
        slip(9, "Anil", "2026-04-03", "RETAIL", "91", "2026-04-03 09:00:00");
        exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Unit, Quantity, TaxType,"
             " TotalTax, BatchNo) VALUES (9, 'TAB', 'P100', '10', 4, 'GST 12', 4.8, 'B1')");
        exec("UPDATE SaleItems SET Quantity = 7, TotalTax = 8.4 WHERE rowid ="
             " (SELECT max(rowid) FROM SaleItems WHERE IssueSlipNo <> 9)");
        // A C-form bill written and a form recorded for a standing one.
        slip(11, "Anil", "2026-04-03", "TAX", "92", "2026-04-03");
        exec("UPDATE Sales SET CForm = '1' WHERE IssueSlipNo = 11");
        exec("INSERT INTO CForms (BillType, BillNo, FormNo) VALUES ('TAX', '8', 'F2')");
        exec("UPDATE Sales SET Patient = 'asha', MobileNo = '98', PnF = 0.1 WHERE IssueSlipNo = 9");
        expectBooksBalance(db());
        duesStand();
        ASSERT_TRUE(db().exec("ROLLBACK"));
    }
}

TEST_F(BillsByCriteriaTest, OnlyTheFourOptionsAreActedOnExactlyAsWritten)
{
    for (const char *option : {"", "customer wise", "Date Wise ", "Estimate No Wise"}) {
        SCOPED_TRACE(option);
        EXPECT_FALSE(BillsByCriteria::selectionOf({option, "Meena", "Meena", day(1), day(3),
                                                   "1", "9"}));
    }
    EXPECT_EQ(BillsByCriteria::listedOptions(),
              QStringList({"Customer Wise", "Date Wise", "Client And Date Wise"}));
}

TEST_F(BillsByCriteriaTest, ADeletionFailingInTheThirdSlipLeavesEverySlipAsItWas)
{
    exec("CREATE TRIGGER slipLocked BEFORE DELETE ON SaleItems WHEN old.IssueSlipNo = 3 "
         "BEGIN SELECT RAISE(ABORT, 'slip 3 is locked'); END");
    const QStringList before = everything() + triggers();
    const ActionResult result = BillsByCriteria::run(db(), {"Customer Wise", "Meena", {}, {}, {}, {}, {}});
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.kind, MessageKind::Critical);
    EXPECT_TRUE(result.message().contains("The bills could not be deleted; nothing was deleted."));
    EXPECT_TRUE(result.message().contains("slip 3 is locked"));
    EXPECT_EQ(everything() + triggers(), before);
}

TEST_F(BillsByCriteriaTest, TheNameListsOfferEachSlipsNameOnceInOrder)
{
    exec("INSERT INTO IssueSlips (IssueSlipNo, CName) VALUES (9, 'Anil')");
    const Loaded<QStringList> names = BillsByCriteria::slipNames(db());
    ASSERT_TRUE(names.ok());
    EXPECT_EQ(*names, QStringList({"Anil", "Meena", "Ravi"}));
}
