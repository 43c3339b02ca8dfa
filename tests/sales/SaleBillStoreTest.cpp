/*
 * Checks how SaleBillStore numbers new bills, opens stored ones and supplies the lists and
 * look-ups a bill needs. Most tests set up the settings, slips and sales with SQL, call one store
 * method and compare the bill it gives and the rows it leaves. A new invoice takes the next slip
 * number, and its bill number comes from that slip and the settings of the bill type's series. It
 * stores no slip, so tests that need the number used up insert one. The search and list tests also
 * read SQLite's query plans, so a slower way to the same rows fails too.
 */
#include "core/StatementTrace.h"
#include "core/TextPrefix.h"
#include "sales/SaleBillStore.h"

#include "SalesFixture.h"
#include "support/LockedAtBegin.h"
#include "support/TypedFigures.h"

#include <functional>

namespace {

// Unlike the save tests' fixture it starts with no bill, so each test sets up the series and rows
// it needs.
class SaleBillTest : public SalesFixture, public ::testing::Test
{
public:
    // Made without a policy, so it works by the store's default one. The last test passes its own
    // policy instead.
    SaleBillStore store() { return SaleBillStore(db()); }
};

// One state of the settings and stored bills, and the slip and bill number a new invoice must take
// from it.
struct NumberingCase
{
    // Used as the test's name, so it must be unique and hold only letters, digits and underscores.
    const char *name;
    // Runs before the invoice is made and writes the series, slips and bills the case needs.
    std::function<void(SaleBillTest &)> setUp;
    const char *billType;
    qint64 slip;
    const char *settingsSlip; // settings.issueslipno afterwards
    // Compared exactly, leading space included, as two of the cases have a blank prefix.
    const char *billNo;
};

class NumberingTable : public SaleBillTest, public ::testing::WithParamInterface<NumberingCase>
{
public:
    // The body of the test kept in the fixture, so that each case goes through the same checks.
    void run()
    {
        const NumberingCase &c = GetParam();
        c.setUp(*this);
        SaleBill bill;
        bill.billType = c.billType;
        // Left over from an earlier bill, to show that newInvoice clears the patient and the
        // doctor while it keeps the bill type.
        bill.patient = "OLD PATIENT";
        bill.doctor = "DR OLD";
        const ActionResult result = store().newInvoice(bill, "ADMIN");
        ASSERT_TRUE(result.done) << result.message().toStdString();
        EXPECT_EQ(bill.issueSlip, c.slip);
        EXPECT_EQ(bill.billNo.toStdString(), c.billNo);
        // The slip number is written to the settings as well as to the bill. A NULL there reads as
        // "<null>" in rows.
        EXPECT_EQ(rows("SELECT issueslipno FROM settings"), QStringList{c.settingsSlip});
        EXPECT_EQ(bill.user, "ADMIN");
        EXPECT_EQ(bill.patient, "");
        EXPECT_EQ(bill.doctor, "");
        EXPECT_EQ(bill.paymentAccount, "Cash");
        // A new bill shows 0 in its totals, not a blank.
        EXPECT_EQ(shown(bill.totals.discountPercent), "0");
        EXPECT_EQ(shown(bill.totals.netPayable), "0");
    }
};

TEST_P(NumberingTable, NewInvoice)
{
    run();
}

// The retail series has 41 as its last slip, the prefix R/ and the start 100, so the next slip is
// 42 and its bill number R/ followed by 100 + 42 = 142. Each case changes one part of this.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberingTable,
    ::testing::Values(
        NumberingCase{"Auto", [](SaleBillTest &t) { t.retailSeries(); }, "RETAIL", 42, "42",
                      "R/142"},
        NumberingCase{"StepsPastARetailBill",
                      [](SaleBillTest &t) {
                          t.retailSeries();
                          // Only the bill number steps on when R/142 is in use. The slip stays 42,
                          // so the two no longer differ by the start of 100.
                          t.addBill(7, "RETAIL", "R/142");
                      },
                      "RETAIL", 42, "42", "R/143"},
        NumberingCase{"ATaxBillDoesNotCount",
                      [](SaleBillTest &t) {
                          t.retailSeries();
                          // The same number on a bill of another type is no clash, since each type
                          // has its own series.
                          t.addBill(7, "TAX", "R/142");
                      },
                      "RETAIL", 42, "42", "R/142"},
        NumberingCase{"Manual",
                      [](SaleBillTest &t) {
                          t.retailSeries();
                          // Without AUTO the prefix and the start are left out and the slip number
                          // itself is the bill number.
                          t.exec("UPDATE settings SET RetailInvoiceMode = 'MANUAL'");
                      },
                      "RETAIL", 42, "42", "42"},
        NumberingCase{"LowerCaseAutoIsManual",
                      [](SaleBillTest &t) {
                          t.retailSeries();
                          // The mode is compared with its case, so 'auto' does not count as AUTO.
                          // The bill of slip 7 also shows that a manual number steps past a taken
                          // one.
                          t.exec("UPDATE settings SET RetailInvoiceMode = 'auto'");
                          t.addBill(7, "RETAIL", "42");
                      },
                      "RETAIL", 42, "42", "43"},
        NumberingCase{"BlankPrefix",
                      [](SaleBillTest &t) {
                          t.retailSeries();
                          // A prefix of one space is used as it stands, which gives " 42". The
                          // start of 0 leaves the slip number unchanged.
                          t.exec("UPDATE settings SET RetailInvoicePrefix = ' ', RetailNoStart = 0");
                      },
                      "RETAIL", 42, "42", " 42"},
        // The bills store their numbers trimmed: " 42" is taken by "42".
        NumberingCase{"BlankPrefixStepsPastTheTrimmedNumber",
                      [](SaleBillTest &t) {
                          t.retailSeries();
                          t.exec("UPDATE settings SET RetailInvoicePrefix = ' ', RetailNoStart = 0");
                          t.addBill(7, "RETAIL", "42");
                      },
                      "RETAIL", 42, "42", " 43"},
        NumberingCase{"NoSlipYet",
                      [](SaleBillTest &t) {
                          t.retailSeries();
                          t.exec("DELETE FROM IssueSlips");
                          // With no slip stored, a kept number of 1 gives slip 1 and not 2, and
                          // the bill number is 100 + 1.
                          t.exec("UPDATE settings SET issueslipno = 1");
                      },
                      "RETAIL", 1, "1", "R/101"},
        NumberingCase{"NoSlipAndNoneKept",
                      [](SaleBillTest &t) {
                          t.retailSeries();
                          t.exec("DELETE FROM IssueSlips");
                          // The bill still gets slip 1, but the NULL in the settings stays NULL.
                          t.exec("UPDATE settings SET issueslipno = NULL");
                      },
                      "RETAIL", 1, "<null>", "R/101"},
        NumberingCase{"NoStartReadsZero",
                      [](SaleBillTest &t) {
                          t.retailSeries();
                          // A missing start counts as 0, so the number is 0 + 42.
                          t.exec("UPDATE settings SET RetailNoStart = NULL");
                      },
                      "RETAIL", 42, "42", "R/42"},
        NumberingCase{"TaxSeries",
                      [](SaleBillTest &t) {
                          t.retailSeries();
                          // A TAX bill reads its own three settings columns and none of the retail
                          // ones: 500 + 42 = 542.
                          t.exec("UPDATE settings SET SaleBillMode = 'AUTO',"
                                 " SaleBillPrefix = 'T/', SaleNoStart = 500");
                      },
                      "TAX", 42, "42", "T/542"},
        NumberingCase{"AnyOtherTypeIsAnEstimate",
                      [](SaleBillTest &t) {
                          t.retailSeries();
                          // The estimate series has its own columns too, set here with a start of
                          // 0.
                          t.exec("UPDATE settings SET EstimateNoMode = 'AUTO',"
                                 " EstimateNoPrefix = 'E/', EstimateStartNo = 0");
                      },
                      "ESTIMATE", 42, "42", "E/42"}),
    [](const auto &info) { return std::string(info.param.name); });

// A new shop's retail series as the new database writes it (the settings
// window shows its start as 1): the first bill is 1 and the next 2.
TEST(NewShopNumbering, TheFirstBillTakesTheStartingNumberShown)
{
    // Uses a database of its own, because this test is about the settings a new database comes
    // with and must not change them.
    TestDatabase fixture;
    AppState state;
    ASSERT_TRUE(fixture.openInto(state));
    Database &db = state.db();
    SaleBillStore store(db);
    QStringList numbers;
    for (int bill = 0; bill < 2; ++bill) {
        // newInvoice only proposes a slip. Without the row inserted below, the second bill would
        // find no slip stored and take number 1 again.
        SaleBill made;
        made.billType = QStringLiteral("RETAIL");
        ASSERT_TRUE(store.newInvoice(made, "ADMIN").done);
        numbers << made.billNo;
        // The slip is stored with its first line.
        ASSERT_TRUE(db.exec("INSERT INTO IssueSlips (IssueSlipNo) VALUES (?)", {made.issueSlip}));
    }
    // Adding the shown start of 1 to slip 1 would make the first bill 2, so this fixes that the
    // start counts from the first slip.
    EXPECT_EQ(numbers, QStringList({"1", "2"}));
}

// A bill numbered by New Invoice whose slip, number or both another bill
// took before its first line: the message names what was taken, then the
// numbers the bill takes instead.
TEST_F(SaleBillTest, ARenumberingSaysWhatWasTaken)
{
    const QString slip42 = "INSERT INTO IssueSlips (IssueSlipNo) VALUES (42)";
    // The slip and the type are left open, so one statement can take the number for the same slip,
    // for another slip, or for another type.
    const QString bill142 = "INSERT INTO Sales (IssueSlipNo, BillType, BillNo) VALUES (?, ?, 'R/142')";
    const struct
    {
        const char *name;
        // Statements run between the numbering and the check, standing for another bill saved in
        // that time.
        QStringList takes;
        // Bound to the Sales statement only, since the slip statement has no placeholders.
        QVariantList values;
        // An empty message means that nothing was taken and the bill keeps both numbers, as when a
        // TAX bill holds R/142.
        const char *message;
    } cases[] = {
        {"the slip", {slip42}, {},
         "Slip 42 was taken by another bill meanwhile: this bill is now slip 43, bill R/143."},
        {"the number", {bill142}, {7, "RETAIL"},
         "Bill R/142 was taken by another bill meanwhile: this bill is now slip 42, bill R/143."},
        {"both", {slip42, bill142}, {42, "RETAIL"},
         "Slip 42 and bill R/142 were taken by another bill meanwhile: this bill is now slip 43,"
         " bill R/143."},
        {"neither", {bill142}, {7, "TAX"}, ""},
    };
    // Set up once, outside the loop. The clean-up at the end of each round brings it back to slip
    // 41.
    retailSeries();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SaleBill bill;
        bill.billType = "RETAIL";
        ASSERT_TRUE(store().newInvoice(bill, "ADMIN").done);
        ASSERT_EQ(bill.issueSlip, 42);
        ASSERT_EQ(bill.billNo, "R/142");
        for (const QString &take : c.takes)
            exec(take, take == bill142 ? c.values : QVariantList());
        // A taken slip moves the bill number along with it: slip 43 gives 100 + 43. A taken bill
        // number alone leaves the slip at 42 and only steps the number on.
        const ActionResult result = store().renumberIfTaken(bill);
        ASSERT_TRUE(result.done) << result.message().toStdString();
        EXPECT_EQ(result.message().toStdString(), c.message);
        exec("DELETE FROM IssueSlips WHERE IssueSlipNo > 41");
        exec("DELETE FROM Sales");
        // The numbering moved this setting on, so it has to go back for the next case to start at
        // slip 42 again.
        exec("UPDATE settings SET issueslipno = 41");
    }
}

TEST_F(SaleBillTest, NewInvoiceNeedsABillType)
{
    retailSeries();
    SaleBill bill;
    // A new SaleBill already has a type, so it has to be emptied to get the refusal.
    bill.billType.clear();
    bill.patient = "RAM";
    const ActionResult result = store().newInvoice(bill, "ADMIN");
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.message(), "Please Choose Bill Type First...");
    // The bill is cleared even though no number is given, so the old patient does not stay on it.
    EXPECT_EQ(bill.patient, "");
    EXPECT_EQ(bill.issueSlip, 0);
    EXPECT_EQ(rows("SELECT issueslipno FROM settings"), QStringList{"41"});
}

// A settings table that cannot be read or written takes no number: the
// database's text is shown and the bill and settings stay as they were.
TEST_F(SaleBillTest, AFailedNumberingTakesNoNumber)
{
    // The first lets the settings be read but not written, the second stops the look-up of numbers
    // in use, and the third takes the settings away.
    const std::pair<const char *, const char *> failures[] = {
        {"CREATE TRIGGER refuse BEFORE UPDATE ON settings"
         " BEGIN SELECT RAISE(ABORT, 'settings locked'); END",
         "settings locked"},
        {"DROP TABLE Sales", "no such table: Sales"},
        {"DROP TABLE settings", "no such table: settings"},
    };
    for (const auto &[sql, error] : failures) {
        SCOPED_TRACE(sql);
        // A new database for each case, as a dropped table would spoil the cases after it.
        TestDatabase fixture;
        AppState state;
        ASSERT_TRUE(fixture.openInto(state));
        Database &db = state.db();
        // Slip 41 is ahead of the 1 that the settings hold, so the numbering has to update them,
        // and the trigger gets an update to refuse.
        ASSERT_TRUE(db.exec("INSERT INTO IssueSlips (IssueSlipNo) VALUES (41)"));
        ASSERT_TRUE(db.exec(sql)) << db.lastError().toStdString();
        SaleBill bill;
        // Numbers from an earlier bill, which must still be there after the failure.
        bill.issueSlip = 7;
        bill.billNo = "R/107";
        const ActionResult result = SaleBillStore(db).newInvoice(bill, "ADMIN");
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.outcome, ActionResult::Outcome::Failed);
        EXPECT_TRUE(result.message().contains(error)) << result.message().toStdString();
        EXPECT_EQ(bill.issueSlip, 7);
        EXPECT_EQ(bill.billNo, "R/107");
        // The last case dropped the table, so there is nothing left to read in it.
        if (db.tableExists("settings")) {
            EXPECT_EQ(db.scalar("SELECT issueslipno FROM settings").toInt(), 1);
        }
    }
}

TEST_F(SaleBillTest, ANumberingThatCannotBeginTakesNoNumber)
{
    retailSeries();
    SaleBill bill;
    bill.issueSlip = 7;
    bill.billNo = "R/107";
    {
        // Kept in its own block so that the lock is gone before the settings are read below.
        LockedAtBegin locked(m_database, db());
        const ActionResult result = store().newInvoice(bill, "ADMIN");
        EXPECT_EQ(result.outcome, ActionResult::Outcome::Failed);
        EXPECT_TRUE(result.message().contains("locked")) << result.message().toStdString();
    }
    EXPECT_EQ(bill.issueSlip, 7);
    EXPECT_EQ(bill.billNo, "R/107");
    EXPECT_EQ(rows("SELECT issueslipno FROM settings"), QStringList{"41"});
}

// Slip 42 stored after slip 41 of the retail series.
class OpeningTest : public SaleBillTest
{
protected:
    // Runs for each opening test, so slip 42 is the last stored slip and the next invoice is slip
    // 43.
    OpeningTest()
    {
        retailSeries();
        addBill42();
    }

    // Checks the opened bill field by field, for the two ways of opening it.
    void expectSlip42(const SaleBill &bill)
    {
        EXPECT_EQ(bill.issueSlip, 42);
        // An ASSERT and not an EXPECT, because the next lines index into the list and must not run
        // on a shorter one.
        ASSERT_EQ(bill.lines.size(), 2u);
        EXPECT_EQ(bill.lines[0].description, "ITEM A1");
        EXPECT_EQ(bill.lines[0].expiry, "03-27");
        EXPECT_EQ(bill.lines[1].total, 400);
        // 1000 less 10 %, which is 100, leaves 900, and 500 paid leaves 400 due.
        EXPECT_EQ(shown(bill.totals.billAmount), "1000");
        EXPECT_EQ(shown(bill.totals.discountPercent), "10");
        EXPECT_EQ(shown(bill.totals.discountAmount), "100");
        // A bill without a tax type shows a blank rate, not 0.
        EXPECT_EQ(shown(bill.totals.taxPercent), "");
        EXPECT_EQ(shown(bill.totals.netPayable), "900");
        EXPECT_EQ(shown(bill.totals.payment), "500");
        EXPECT_EQ(shown(bill.totals.due), "400");
        // Opening takes this from the stored bill and does not work it out from the discount,
        // which is 100 here.
        EXPECT_EQ(bill.grNo, "999");
        EXPECT_EQ(bill.doctor, "DR SHARMA");
        EXPECT_EQ(bill.patient, "RAM");
        EXPECT_EQ(bill.age, "30");
        EXPECT_EQ(bill.billNo, "R/142");
        EXPECT_EQ(bill.billType, "RETAIL");
        EXPECT_EQ(bill.user, "CLERK");
        EXPECT_EQ(bill.billDate, QDate(2026, 12, 1));
    }
};

TEST_F(OpeningTest, ByIssueSlipAndByBillNumber)
{
    // Both ways take the bill now shown and return the opened one, so they fit one signature and
    // share the checks.
    const std::pair<const char *, std::function<Loaded<SaleBill>(SaleBillStore &, const SaleBill &)>>
        openings[] = {
            {"by slip", [](SaleBillStore &s, const SaleBill &b) { return s.load(b, 42); }},
            {"by number", [](SaleBillStore &s, const SaleBill &b) { return s.loadByBillNo(b, "R/142"); }},
        };
    for (const auto &[how, open] : openings) {
        SCOPED_TRACE(how);
        SaleBillStore bills = store();
        SaleBill shown;
        shown.billTime = "9:00:00 AM";
        const Loaded<SaleBill> bill = open(bills, shown);
        ASSERT_TRUE(bill.ok()) << bill.message().toStdString();
        expectSlip42(*bill);
    }
}

TEST_F(OpeningTest, ANumberSharedByTwoTypesOpensTheFirstSlip)
{
    addSlip(43, "DR Y");
    // The search by number does not ask for the type, so two bills match and the lower slip is the
    // one opened.
    addBill(43, "ESTIMATE", "R/142");
    const Loaded<SaleBill> bill = store().loadByBillNo(SaleBill(), "R/142");
    ASSERT_TRUE(bill.ok());
    EXPECT_EQ(bill->issueSlip, 42);
}

TEST_F(OpeningTest, ASlipWithoutARowKeepsTheNewNumberAndType)
{
    SaleBillStore bills = store();
    SaleBill bill = *bills.load(SaleBill(), 42);
    // Gives slip 43 without storing it, so the load below finds no row for that slip.
    ASSERT_TRUE(bills.newInvoice(bill, "ADMIN").done);
    EXPECT_EQ(bill.issueSlip, 43);
    EXPECT_EQ(bill.billNo, "R/143");
    // Typed but never saved, so the load has to drop it.
    bill.patient = "TYPED";
    bill.totals.payment = typed("50");

    const Loaded<SaleBill> empty = bills.load(bill, 43);
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty->issueSlip, 43);
    EXPECT_EQ(empty->patient, "");
    // The payment box is blank after this load, while a new invoice shows its totals as 0.
    EXPECT_EQ(shown(empty->totals.payment), "");
    EXPECT_EQ(empty->billNo, "R/143");
    EXPECT_EQ(empty->billType, "RETAIL");
    EXPECT_TRUE(empty->lines.empty());

    // A number no bill carries loads slip 0, which has no row either.
    const Loaded<SaleBill> none = bills.loadByBillNo(bill, "NO SUCH");
    // An unknown number is not an error. A caller can tell it only by the slip of 0.
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none->issueSlip, 0);
    EXPECT_EQ(none->billNo, "R/143");
}

TEST_F(OpeningTest, ASlipWithoutABillKeepsItsDoctor)
{
    // A slip whose bill was never saved: the doctor can come only from the slip's own row.
    addSlip(50, "DR Y");
    // The bill shown carries R/142 and the age 30, which the checks below follow into the opened
    // slip.
    SaleBill shown = *store().load(SaleBill(), 42);
    const Loaded<SaleBill> bill = store().load(shown, 50);
    ASSERT_TRUE(bill.ok());
    EXPECT_EQ(bill->doctor, "DR Y");
    EXPECT_EQ(bill->patient, "");
    // R/142 is slip 42's: slip 50 takes the number its series gives it.
    EXPECT_EQ(bill->billNo, "R/150");
    EXPECT_EQ(bill->age, "30"); // the empty paths leave the age
}

TEST_F(OpeningTest, AStoredTaxBillNumbersTheNextInTheTaxSeries)
{
    // With a start of 0 the number after the prefix is the slip number itself.
    exec("UPDATE settings SET SaleBillMode = 'AUTO', SaleBillPrefix = 'T/', SaleNoStart = 0");
    addSlip(60);
    addBill(60, "TAX", "T/60");
    SaleBillStore bills = store();
    SaleBill bill = *bills.load(SaleBill(), 60);
    EXPECT_EQ(bill.billType, "TAX");
    // The type comes from the opened bill, so the TAX series is used. The slip follows 60, the
    // highest one stored.
    ASSERT_TRUE(bills.newInvoice(bill, "ADMIN").done);
    EXPECT_EQ(bill.issueSlip, 61);
    EXPECT_EQ(bill.billNo, "T/61");
}

TEST_F(OpeningTest, AFailedReadChangesNothing)
{
    // The slip and the sale can still be read, only the lines cannot, and that is enough for the
    // whole load to fail.
    exec("DROP TABLE SaleItems");
    SaleBill shown;
    shown.patient = "SHOWN";
    const Loaded<SaleBill> bill = store().load(shown, 42);
    EXPECT_FALSE(bill.ok());
    EXPECT_TRUE(bill.error().contains("SaleItems")) << bill.error().toStdString();
}

TEST_F(SaleBillTest, TheDoctorCheck)
{
    exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('DR SHARMA', 'Doctor')");
    const struct
    {
        // The cases cover a name with a trailing space, an unknown one, a blank one, which is
        // accepted without a message, and one with an apostrophe.
        const char *typed;
        bool accepted;
        const char *message;
    } cases[] = {
        {"DR SHARMA ", true, "DR SHARMA @ Account : Doctor"},
        {"DR X", false, "Please Select from List!"},
        {"  ", true, ""},
        {"O'BRIEN", false, "Please Select from List!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const Loaded<SaleBillStore::DoctorCheck> check = store().checkDoctor(c.typed);
        // A refused name is still a good read: ok() speaks of the database, accepted of the name.
        ASSERT_TRUE(check.ok());
        EXPECT_EQ(check->accepted, c.accepted);
        EXPECT_EQ(check->message, c.message);
    }
}

TEST_F(SaleBillTest, ThePatientSearch)
{
    // Slips 1 and 2 agree in name, age, mobile and address, so they are one patient owing 100 + 50
    // = 150. Slip 3 differs in age and stays apart. The NULL due of slip 5 counts as 0.
    exec("INSERT INTO Sales (IssueSlipNo, Patient, CForm, MobileNo, BillTo, PnF) VALUES"
         " (1, 'RAM', '30', '98', 'MG ROAD', 100), (2, 'RAM', '30', '98', 'MG ROAD', 50),"
         " (3, 'RAM', '31', '98', 'MG ROAD', 20), (4, 'O''BRIEN', '40', '', '', 5),"
         " (5, 'RAMESH', '50', '77', 'HILL', NULL), (6, 'SITA', '20', '', '', 1)");
    const struct
    {
        // Matched from the start of the name whatever its case: "ra" finds RAM and RAMESH, while
        // an empty text finds everyone.
        const char *typed;
        QStringList found;
    } cases[] = {
        {"ra", {"|RAM|30|98|MG ROAD|150", "|RAM|31|98|MG ROAD|20", "|RAMESH|50|77|HILL|0"}},
        {"O'B", {"|O'BRIEN|40|||5"}},
        {"RAM'", {}},
        {"", {"|O'BRIEN|40|||5", "|RAM|30|98|MG ROAD|150", "|RAM|31|98|MG ROAD|20",
              "|RAMESH|50|77|HILL|0", "|SITA|20|||1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // patients() itself is checked only for success. The rows are compared through the SQL and
        // values it offers.
        ASSERT_TRUE(store().patients(c.typed).ok());
        EXPECT_EQ(rows(SaleBillStore::patientSearchSql(),
                       SaleBillStore::patientSearchValues(c.typed)),
                  c.found);
    }
    // Read from the dues the file keeps, a row a patient, in the index's
    // order: no bill read, however many a name holds.
    const QStringList plan = rows("EXPLAIN QUERY PLAN " + SaleBillStore::patientSearchSql(),
                                  SaleBillStore::patientSearchValues("RA"));
    EXPECT_TRUE(plan.join('\n').contains("INDEX ixPatientDues")) << plan.join('\n').toStdString();
    EXPECT_FALSE(plan.join('\n').contains("Sales")) << plan.join('\n').toStdString();
    // SQLite names a temporary B-tree when it has to sort or group by itself, so its absence shows
    // that the index already gives the order.
    EXPECT_FALSE(plan.join('\n').contains("TEMP B-TREE")) << plan.join('\n').toStdString();

    // Bills changed, renamed, removed and added, counter sales without a
    // name among them, one name in two cases, a due added and taken off
    // again: the search finds what the bills grouped afresh hold.
    exec("UPDATE Sales SET PnF = 70.25 WHERE IssueSlipNo = 2");
    // Moves the due from one patient to another: the old name loses it and the new one, with no
    // mobile number, gains it.
    exec("UPDATE Sales SET Patient = 'ram', MobileNo = NULL WHERE IssueSlipNo = 3");
    exec("UPDATE Sales SET Patient = 'sita' WHERE IssueSlipNo = 4");
    exec("DELETE FROM Sales WHERE IssueSlipNo = 5");
    // Slips 7 and 8 fall into one group with a blank name, and the text 'no figure' adds 0 to a
    // total.
    exec("INSERT INTO Sales (IssueSlipNo, Patient, CForm, MobileNo, BillTo, PnF) VALUES"
         " (7, '', '0', NULL, NULL, 0.1), (8, '', '0', NULL, NULL, 0.2),"
         " (9, '', '1', '', '', 'no figure'), (10, 'Ram', '31', NULL, 'MG ROAD', 4)");
    // Adding 0.1 to 0.2 and taking it off again need not give exactly 0.2 in floating point, while
    // the fresh grouping reads just 0.2. The two must still show alike.
    exec("DELETE FROM Sales WHERE IssueSlipNo = 7");
    // The same search worked out directly from the bills, with the same condition on the name, to
    // compare the kept dues with.
    const QString grouped = "SELECT '', Patient, CForm, MobileNo, BillTo, total(PnF) FROM Sales WHERE "
        + TextPrefix::condition("Patient")
        + " GROUP BY Patient, CForm, MobileNo, BillTo ORDER BY Patient, CForm, MobileNo, BillTo";
    for (const char *typed : {"", "RA", "s"}) {
        SCOPED_TRACE(typed);
        const QStringList found =
            rows(SaleBillStore::patientSearchSql(), SaleBillStore::patientSearchValues(typed));
        // Compared in lower case, since a patient stored as both 'ram' and 'Ram' may be shown in
        // either spelling.
        EXPECT_EQ(found.join('\n').toLower(),
                  rows(grouped, SaleBillStore::patientSearchValues(typed)).join('\n').toLower());
        // Two empty lists would also be equal, so each text has to find something.
        EXPECT_FALSE(found.isEmpty());
    }
}

TEST_F(SaleBillTest, TheListsTheBillOffers)
{
    // The empty and the NULL BillTo do not appear in the expected list, while the single space
    // does. The three spellings of MG ROAD give one entry.
    exec("INSERT INTO Sales (IssueSlipNo, BillTo) VALUES (1, 'MG ROAD'), (2, 'MG ROAD'),"
         " (3, ''), (4, NULL), (5, 'HILL'), (6, 'mg road'), (7, 'D''SOUZA HOSTEL'), (8, ' ')");
    exec("INSERT INTO Tax (description, tax) VALUES ('GST 5', 5), ('GST 12', 12)");
    SaleBillStore bills = store();
    // Each name once, whatever its case, in order; a blank one is a name.
    EXPECT_EQ(*bills.billToNames(), (QStringList{" ", "D'SOUZA HOSTEL", "HILL", "MG ROAD"}));
    // Read a name at a time along the index: no pass over every bill.
    {
        // Records the statements billToNames runs, so the plans checked are those of the SQL it
        // really uses.
        StatementTrace trace(db());
        ASSERT_TRUE(bills.billToNames().ok());
        for (const QString &sql : trace.statements()) {
            // A step that searches by the index begins with another word, so only a full pass over
            // the table fails.
            for (const QString &step : StatementTrace::planOf(db(), sql))
                EXPECT_FALSE(step.startsWith("SCAN TABLE Sales")) << step.toStdString();
        }
    }
    // By rate, not as text: 5 before 12.
    EXPECT_EQ(*bills.taxTypes(), (QStringList{"GST 5", "GST 12"}));
    const auto tax = bills.billTax(" GST 5 ");
    // Two things can be missing: the read can fail, or it can succeed and find no such tax, as GST
    // 99 does below.
    ASSERT_TRUE(tax.ok() && tax->has_value());
    EXPECT_EQ((*tax)->rate, 5);
    EXPECT_FALSE(bills.billTax("GST 99")->has_value());
    EXPECT_TRUE(bills.paymentAccounts().ok());
    EXPECT_TRUE(bills.parties().ok());
}

// Another kind of bill shares the service through its own policy: its
// parties and where its numbers start are the policy's, never the retail
// bill's.
TEST_F(SaleBillTest, TheBillsPolicyGivesItsPartiesAndItsFirstNumber)
{
    retailSeries();
    // Takes the number the policy below starts from, 100 + 1000 = 1100, so the new bill has to
    // step on to 1101.
    addBill(7, "RETAIL", "R/1100");
    exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('DR SHARMA', 'Doctor'),"
         " ('GUPTA TRADERS', 'Customer')");
    // A copy of the retail policy with two parts changed, so the series and its prefix R/ are
    // still the retail ones.
    BillPolicy other = BillPolicy::retail();
    other.parties = AccountGroups::customers();
    // Leaves the slip out of the sum. The retail rule would give 100 + 42 = 142 here.
    other.firstNumber = [](const BillPolicy::NumberBase &base) { return base.start + 1000; };
    SaleBillStore bills(db(), other);
    EXPECT_EQ(*bills.parties(), QStringList{"GUPTA TRADERS"});
    // The store with the default policy still lists the doctors, so the change stayed in the copy.
    EXPECT_EQ(*store().parties(), QStringList{"DR SHARMA"});

    SaleBill bill;
    ASSERT_TRUE(bills.newInvoice(bill, "ADMIN").done);
    EXPECT_EQ(bill.issueSlip, 42);
    EXPECT_EQ(bill.billNo, "R/1101");
}

} // namespace
