#include "SalesFixture.h"

#include "sales/CFormReceipts.h"
#include "support/KeptTotalsCheck.h"

#include "core/Schema.h"

#include <functional>

namespace {

using Bill = CFormReceipts::Bill;

class CFormReceiptsTest : public SalesFixture, public ::testing::Test
{
protected:
    CFormReceiptsTest()
    {
        // GUPTA: three C-form bills of the wholesale window (its FormDate a
        // day or nothing) and one without; SHAH: none, though the retail
        // window sold him bills for a patient of one year (CForm holds the
        // age there, FormDate the time of day), a tax invoice among them.
        for (int slip : {1, 2, 3, 4})
            addSlip(slip, "GUPTA TRADERS");
        for (int slip : {5, 6, 7})
            addSlip(slip, "SHAH");
        exec("INSERT INTO Sales (IssueSlipNo, BillType, BillNo, BillDate, CForm, Patient, FormDate) VALUES"
             " (1, 'TAX', 'T/1', '2026-12-01', '1', 'RAM', '2026-12-01'),"
             " (2, 'TAX', 'T/2', '2026-12-02', '1', 'SITA', '2026-11-30'),"
             " (3, 'TAX', 'T/3', '2026-12-03', '1', '', NULL),"
             " (4, 'TAX', 'T/4', '2026-12-04', '0', '', ''),"
             " (5, 'TAX', 'T/5', '2026-12-04', '0', '', ''),"
             " (6, 'RETAIL', 'R/6', '2026-12-04', '1', 'BABY SHAH', '3:04:05 PM'),"
             " (7, 'TAX', 'T/6', '2026-12-04', '1', 'BABY SHAH', '11:00:00 AM')");
    }
    CFormReceipts receipts() { return CFormReceipts(db()); }
};

TEST_F(CFormReceiptsTest, OnlyCustomersWithCFormBillsAreListed)
{
    EXPECT_EQ(*receipts().customers(), QStringList({"GUPTA TRADERS"}));
}

// A retail-window bill never waits for a C form, nor counts as covered by
// one recorded against it.
TEST_F(CFormReceiptsTest, TheRetailWindowsBillsAreNoCFormBills)
{
    EXPECT_EQ(*receipts().pending("SHAH"), QList<Bill>());
    exec("INSERT INTO CForms (BillType, BillNo, FormNo, FormDate) VALUES"
         " ('RETAIL', 'R/6', '8', '2026-12-20'), ('TAX', 'T/6', '8', '2026-12-20')");
    EXPECT_EQ(*receipts().formNumbers("SHAH"), QStringList());
    EXPECT_EQ(*receipts().billsOf("SHAH", "8"), QList<Bill>());
    EXPECT_EQ(*receipts().customers(), QStringList({"GUPTA TRADERS"}));
}

TEST_F(CFormReceiptsTest, AddingAFormCoversTheChosenBillsOnly)
{
    const Bill t1{"TAX", "T/1", "2026-12-01"}, t2{"TAX", "T/2", "2026-12-02"},
        t3{"TAX", "T/3", "2026-12-03"};
    EXPECT_EQ(*receipts().pending("GUPTA TRADERS"), QList<Bill>({t1, t2, t3}));

    const ActionResult added = receipts().add("GUPTA TRADERS", " 7 ", QDate(2026, 12, 20), {t1, t2});
    ASSERT_TRUE(added.done) << added.message().toStdString();
    EXPECT_EQ(rows("SELECT BillType, BillNo, FormNo, FormDate FROM CForms ORDER BY BillNo"),
              QStringList({"TAX|T/1|7|2026-12-20", "TAX|T/2|7|2026-12-20"}));
    // The bills' patients and times stay as they were.
    EXPECT_EQ(rows("SELECT Patient, FormDate FROM Sales WHERE IssueSlipNo IN (1, 2) ORDER BY IssueSlipNo"),
              QStringList({"RAM|2026-12-01", "SITA|2026-11-30"}));
    EXPECT_EQ(*receipts().pending("GUPTA TRADERS"), QList<Bill>({t3}));
    EXPECT_EQ(*receipts().formNumbers("GUPTA TRADERS"), QStringList({"7"}));
    EXPECT_EQ(*receipts().formNumbers("SHAH"), QStringList());
    EXPECT_EQ(*receipts().billsOf("GUPTA TRADERS", "7"), QList<Bill>({t1, t2}));

    // Taken off the form, a bill waits for one again; taken off a form that
    // does not cover it, it stays where it is.
    ASSERT_TRUE(receipts().remove("7", t1).done);
    EXPECT_EQ(*receipts().billsOf("GUPTA TRADERS", "7"), QList<Bill>({t2}));
    EXPECT_EQ(*receipts().pending("GUPTA TRADERS"), QList<Bill>({t1, t3}));
    ASSERT_TRUE(receipts().remove("8", t2).done);
    EXPECT_EQ(*receipts().billsOf("GUPTA TRADERS", "7"), QList<Bill>({t2}));

    // Added to a second form, a bill leaves the first: one form covers it.
    ASSERT_TRUE(receipts().add("GUPTA TRADERS", "8", QDate(2026, 12, 21), {t2, t3}).done);
    EXPECT_EQ(rows("SELECT BillType, BillNo, FormNo, FormDate FROM CForms ORDER BY BillNo"),
              QStringList({"TAX|T/2|8|2026-12-21", "TAX|T/3|8|2026-12-21"}));
    EXPECT_EQ(*receipts().formNumbers("GUPTA TRADERS"), QStringList({"8"}));
}

TEST_F(CFormReceiptsTest, RefusalsAndAnApostropheStoredAsTyped)
{
    const Bill t3{"TAX", "T/3", "2026-12-03"};
    const struct
    {
        const char *customer;
        const char *formNo;
        const char *message;
        const char *focus;
    } refusals[] = {
        {" ", "7", "Please select valid customer name", "CmbCustomer"},
        {"GUPTA TRADERS", "  ", "Please enter valid 'C' Form No.", "TxtCFormNo"},
    };
    for (const auto &r : refusals) {
        const ActionResult result = receipts().add(r.customer, r.formNo, QDate(2026, 12, 20), {t3});
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.message(), QString::fromLatin1(r.message));
        EXPECT_EQ(result.focus, QString::fromLatin1(r.focus));
    }
    EXPECT_EQ(count("CForms"), 0);

    ASSERT_TRUE(receipts().add("GUPTA TRADERS", "C'9", QDate(2026, 12, 20), {t3}).done);
    EXPECT_EQ(*receipts().formNumbers("GUPTA TRADERS"), QStringList({"C'9"}));
    EXPECT_EQ(*receipts().billsOf("GUPTA TRADERS", "C'9"), QList<Bill>({t3}));
}

// The customers are kept as the bills and their slips change, in either
// order; after each change they are the names the slips join to their
// C-form bills, and the books check's comparison of the kept counts holds.
TEST_F(CFormReceiptsTest, KeptCustomersFollowTheBillsAndTheirSlips)
{
    const QString joined =
        QStringLiteral("SELECT DISTINCT I.CName FROM Sales S JOIN IssueSlips I"
                       " ON I.IssueSlipNo = S.IssueSlipNo WHERE I.CName IS NOT NULL AND %1"
                       " ORDER BY I.CName")
            .arg(Schema::cFormBill(QStringLiteral("S")));
    const struct
    {
        const char *change;
        const char *sql;
        QStringList customers;
    } changes[] = {
        {"a bill before its slip",
         "INSERT INTO Sales (IssueSlipNo, BillType, BillNo, BillDate, CForm, FormDate)"
         " VALUES (8, 'TAX', 'T/8', '2026-12-05', '1', '')",
         {"GUPTA TRADERS"}},
        {"its slip after it", "INSERT INTO IssueSlips (IssueSlipNo, CName) VALUES (8, 'MEHTA')",
         {"GUPTA TRADERS", "MEHTA"}},
        {"a second slip of one number, in another case",
         "INSERT INTO IssueSlips (IssueSlipNo, CName) VALUES (8, 'mehta')",
         {"GUPTA TRADERS", "MEHTA"}},
        {"a slip without a name", "INSERT INTO IssueSlips (IssueSlipNo, CName) VALUES (8, NULL)",
         {"GUPTA TRADERS", "MEHTA"}},
        {"the retail window's time in FormDate",
         "UPDATE Sales SET FormDate = '3:04:05 PM' WHERE IssueSlipNo = 8",
         {"GUPTA TRADERS"}},
        {"a date again", "UPDATE Sales SET FormDate = '2026-12-05' WHERE IssueSlipNo = 8",
         {"GUPTA TRADERS", "MEHTA"}},
        {"a slip renamed", "UPDATE IssueSlips SET CName = 'GUPTA TRADERS' WHERE CName = 'SHAH'",
         {"GUPTA TRADERS", "MEHTA"}},
        {"CForm taken off", "UPDATE Sales SET CForm = '0' WHERE IssueSlipNo IN (1, 2, 3)",
         {"MEHTA"}},
        {"a renamed slip's bill made one",
         "UPDATE Sales SET FormDate = '2026-12-04' WHERE IssueSlipNo = 7",
         {"GUPTA TRADERS", "MEHTA"}},
        {"a retail bill", "UPDATE Sales SET BillType = 'RETAIL' WHERE IssueSlipNo = 7", {"MEHTA"}},
        {"a bill moved to another slip", "UPDATE Sales SET IssueSlipNo = 4 WHERE IssueSlipNo = 8",
         {"GUPTA TRADERS"}},
        {"a slip renumbered", "UPDATE IssueSlips SET IssueSlipNo = 8 WHERE IssueSlipNo = 4", {}},
        {"the slips renumbered back",
         "UPDATE IssueSlips SET IssueSlipNo = 4 WHERE IssueSlipNo = 8", {"GUPTA TRADERS", "MEHTA"}},
        {"a slip deleted", "DELETE FROM IssueSlips WHERE CName = 'MEHTA'", {"GUPTA TRADERS"}},
        {"its bill deleted", "DELETE FROM Sales WHERE IssueSlipNo = 4", {}},
    };
    // A name is one name whatever its case: which spelling is listed is
    // the first written.
    const auto upper = [](const QStringList &names) {
        QStringList upper;
        for (const QString &name : names)
            upper << name.toUpper();
        return upper;
    };
    for (const auto &c : changes) {
        exec(c.sql);
        EXPECT_EQ(upper(rows(joined)), c.customers) << c.change;
        EXPECT_EQ(upper(*receipts().customers()), c.customers) << c.change;
        QStringList faults;
        keptTotalsFaults(db(), faults);
        EXPECT_TRUE(faults.isEmpty()) << c.change << ": " << faults.join('\n').toStdString();
    }
}

// The pending bills are found from the kept slips with an uncovered C-form
// bill; after each change to the bills, their slips and the forms they are
// the bills the walk over the client's slips finds (the route read before
// the slips were kept), in the same order, and the books check's comparison
// of the kept slips holds.
TEST_F(CFormReceiptsTest, PendingBillsFromTheKeptSlipsAreThoseOfTheClientsSlips)
{
    const QString walked =
        QStringLiteral("SELECT S.BillType || '|' || S.BillNo || '|' || S.BillDate"
                       " FROM IssueSlips I JOIN Sales S ON S.IssueSlipNo = I.IssueSlipNo"
                       " WHERE I.CName = ? AND %1 AND NOT EXISTS (SELECT 1 FROM CForms F"
                       " WHERE F.BillType = S.BillType AND F.BillNo = S.BillNo)"
                       " ORDER BY S.BillDate, S.IssueSlipNo, S.BillType, S.BillNo")
            .arg(Schema::cFormBill(QStringLiteral("S")));
    const auto kept = [this](const QString &name) {
        const Loaded<QList<Bill>> pending = receipts().pending(name);
        QStringList bills;
        if (!pending.ok())
            return QStringList{pending.error()};
        for (const Bill &bill : pending.value())
            bills << bill.billType + "|" + bill.billNo + "|" + bill.billDate;
        return bills;
    };
    const Bill t1{"TAX", "T/1", "2026-12-01"}, t2{"TAX", "T/2", "2026-12-02"};
    const struct
    {
        const char *change;
        std::function<void()> make;
        int pending; // GUPTA TRADERS's pending bills after it
    } changes[] = {
        {"as written", [] {}, 3},
        {"two covered by a form", [&] { ASSERT_TRUE(receipts().add("GUPTA TRADERS", "7", QDate(2026, 12, 20), {t1, t2}).done); }, 1},
        {"one taken off it", [&] { ASSERT_TRUE(receipts().remove("7", t1).done); }, 2},
        {"a form moved to another number",
         [&] { exec("UPDATE CForms SET BillNo = 'T/3' WHERE BillNo = 'T/2'"); }, 2},
        {"a form of a number two bills share, in another case",
         [&] {
             exec("INSERT INTO Sales (IssueSlipNo, BillType, BillNo, BillDate, CForm, FormDate)"
                  " VALUES (4, 'TAX', 'T/1', '2026-12-04', '1', '')");
             exec("INSERT INTO CForms (BillType, BillNo, FormNo) VALUES ('tax', 't/1', '9')");
         },
         1},
        {"that form gone", [&] { exec("DELETE FROM CForms WHERE FormNo = '9'"); }, 3},
        {"a bill renumbered out of its form",
         [&] { exec("UPDATE Sales SET BillNo = 'T/9' WHERE IssueSlipNo = 3"); }, 4},
        {"a bill made no C-form bill, another made one",
         [&] {
             exec("UPDATE Sales SET CForm = '0' WHERE IssueSlipNo = 1");
             exec("UPDATE Sales SET CForm = '1' WHERE BillNo = 'T/4'");
         },
         4},
        {"the retail window's time in FormDate",
         [&] { exec("UPDATE Sales SET FormDate = '3:04:05 PM' WHERE BillNo = 'T/4'"); }, 3},
        {"a bill moved to SHAH's slip",
         [&] { exec("UPDATE Sales SET IssueSlipNo = 5 WHERE BillNo = 'T/2'"); }, 2},
        {"a second slip of one number, a slip renamed",
         [&] {
             exec("INSERT INTO IssueSlips (IssueSlipNo, CName) VALUES (5, 'gupta traders')");
             exec("UPDATE IssueSlips SET CName = 'MEHTA' WHERE IssueSlipNo = 3");
         },
         2},
        {"a bill without a slip number",
         [&] {
             exec("INSERT INTO Sales (IssueSlipNo, BillType, BillNo, BillDate, CForm, FormDate)"
                  " VALUES (NULL, 'TAX', 'T/0', '2026-12-06', '1', '')");
         },
         2},
        {"a bill deleted, a slip deleted",
         [&] {
             exec("DELETE FROM Sales WHERE IssueSlipNo = 4 AND BillNo = 'T/4'");
             exec("DELETE FROM IssueSlips WHERE IssueSlipNo = 5 AND CName = 'SHAH'");
         },
         2},
        {"a form covering the bill on the second slip",
         [&] { exec("INSERT INTO CForms (BillType, BillNo, FormNo) VALUES ('TAX', 'T/2', '10')"); },
         1},
        {"every form gone", [&] { exec("DELETE FROM CForms"); }, 2},
    };
    for (const auto &c : changes) {
        c.make();
        for (const QString &name : QStringList{"GUPTA TRADERS", "SHAH", "MEHTA", "NOBODY"})
            EXPECT_EQ(kept(name), rows(walked, {name})) << c.change << ": " << name.toStdString();
        EXPECT_EQ(kept("GUPTA TRADERS").size(), c.pending) << c.change;
        QStringList faults;
        keptTotalsFaults(db(), faults);
        EXPECT_TRUE(faults.isEmpty()) << c.change << ": " << faults.join('\n').toStdString();
    }
}

} // namespace
