#include "core/BackupCopy.h"
#include "core/Database.h"
#include "core/FileUpgrade.h"
#include "core/OpenNotice.h"
#include "core/Schema.h"
#include "core/Startup.h"
#include "core/StatementTrace.h"
#include "support/DatabaseInternals.h"
#include "support/ScriptedMessages.h"
#include "support/KeptTotalsCheck.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <chrono>
#include <thread>

namespace {

// A raw connection of the C API, keyed for a file of the given page size.
struct RawConnection
{
    RawConnection(const QString &path, int pageSize)
    {
        // Creating, so that a file attached to it may be new.
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
        sqlite3_key(db, kDatabasePassword.constData(), int(kDatabasePassword.size()));
        run("PRAGMA cipher_page_size = " + QByteArray::number(pageSize));
        // What it writes is a fixture: no waiting for the disk.
        run("PRAGMA synchronous = OFF");
    }
    ~RawConnection() { sqlite3_close(db); }
    void run(const QByteArray &sql)
    {
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sql.constData() << ": " << sqlite3_errmsg(db);
    }
    sqlite3 *db = nullptr;
};

// A shop's older file: the fixture's tables and rows in pages of 1 KiB,
// written before the indexes of the renames were added.
QString writeOlderFile(const TestDatabase &fixture)
{
    const QString older = fixture.folder() + "/Older.mdb";
    {
        RawConnection current(fixture.path(), 4096);
        sqlite3_stmt *attach = nullptr;
        sqlite3_prepare_v2(current.db, "ATTACH DATABASE ? AS older KEY ?", -1, &attach, nullptr);
        const QByteArray path = QFile::encodeName(older);
        sqlite3_bind_text(attach, 1, path.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(attach, 2, kDatabasePassword.constData(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(attach), SQLITE_DONE) << sqlite3_errmsg(current.db);
        sqlite3_finalize(attach);
        current.run("PRAGMA older.cipher_page_size = 1024; PRAGMA older.synchronous = OFF");
        current.run("SELECT sqlcipher_export('older')");
        current.run("DETACH DATABASE older");
    }
    RawConnection raw(older, 1024);
    // An older file lacks some indexes and still holds ones the program
    // retired (the patient search's, before it covered the due amounts, the
    // slips' by name alone, before it took their date, and the carries' by
    // account, before it left out the records of batches, which name none).
    raw.run("BEGIN; DROP INDEX ixIssueSlipsNameDate; DROP INDEX ixSalesParty; "
            "DROP INDEX ixPriceHistoryParty; DROP INDEX ixDocumentCarriesAccountNamed; "
            "CREATE INDEX ixSalesPatient ON Sales(Patient, CForm, MobileNo, BillTo); "
            "CREATE INDEX ixIssueSlipsName ON IssueSlips(CName); "
            "CREATE INDEX ixDocumentCarriesAccount ON DocumentCarries(Account); COMMIT");
    // Nor did it keep the postings' totals, the bills' takings or the
    // unbilled slips, and it has postings, bills and slips.
    QString sheet = QStringLiteral("BEGIN; DROP TABLE SupplierSheet;");
    for (const char *on : {"Purchase", "Payment", "Receipt", "Sales", "AccountLedger"})
        for (const char *change : {"", "Gone", "Changed"})
            sheet += QStringLiteral(" DROP TRIGGER trSupplierSheet%1%2;").arg(on, change);
    raw.run(sheet.toUtf8()
            + " DROP TRIGGER trSupplierSheetCreditor; DROP TRIGGER trSupplierSheetCreditorChanged;"
              " COMMIT");
    raw.run("BEGIN; DROP TRIGGER trPostingTotalsInsert; DROP TRIGGER trPostingTotalsDelete; "
            "DROP TRIGGER trPostingTotalsUpdate; DROP TABLE PostingTotals; "
            "DROP TRIGGER trSaleTakingsInsert; DROP TRIGGER trSaleTakingsDelete; "
            "DROP TRIGGER trSaleTakingsUpdate; DROP TABLE SaleTakings; "
            "DROP TRIGGER trUnbilledSlipsNew; DROP TRIGGER trUnbilledSlipsRenumbered; "
            "DROP TRIGGER trUnbilledSlipsGone; DROP TRIGGER trUnbilledSlipsBilled; "
            "DROP TRIGGER trUnbilledSlipsUnbilled; DROP TRIGGER trUnbilledSlipsRebilled; "
            "DROP TABLE UnbilledSlips; "
            "DROP TRIGGER trSaleMonthsInsert; DROP TRIGGER trSaleMonthsDelete; "
            "DROP TRIGGER trSaleMonthsUpdate; DROP TABLE SaleMonths; "
            "DROP TRIGGER trSaleItemMonthsInsert; DROP TRIGGER trSaleItemMonthsDelete; "
            "DROP TRIGGER trSaleItemMonthsUpdate; DROP TRIGGER trSaleItemMonthsLineInsert; "
            "DROP TRIGGER trSaleItemMonthsLineDelete; DROP TRIGGER trSaleItemMonthsLineUpdate; "
            "DROP TABLE SaleItemMonths; "
            "DROP TRIGGER trSaleDaysInsert; DROP TRIGGER trSaleDaysDelete; "
            "DROP TRIGGER trSaleDaysUpdate; DROP TABLE SaleDays; "
            "DROP TRIGGER trPartySaleMonthsInsert; DROP TRIGGER trPartySaleMonthsDelete; "
            "DROP TRIGGER trPartySaleMonthsUpdate; DROP TRIGGER trPartySaleMonthsSlipInsert; "
            "DROP TRIGGER trPartySaleMonthsSlipDelete; DROP TRIGGER trPartySaleMonthsSlipUpdate; "
            "DROP TABLE PartySaleMonths; "
            "DROP TRIGGER trPartyBillDaysInsert; DROP TRIGGER trPartyBillDaysDelete; "
            "DROP TRIGGER trPartyBillDaysUpdate; DROP TRIGGER trPartyBillDaysSlipInsert; "
            "DROP TRIGGER trPartyBillDaysSlipDelete; DROP TRIGGER trPartyBillDaysSlipUpdate; "
            "DROP TABLE PartyBillDays; "
            "INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Unit, Quantity) VALUES"
            " (1, 'TAB', 'A1', '10', 4), (1, 'tab', 'a1', '10', 2), (2, 'TAB', 'A1', '10', 3),"
            " (3, 'TAB', 'B1', NULL, 7); "
            "DROP TRIGGER trSupplierTotalsPurchase; DROP TRIGGER trSupplierTotalsPurchaseGone; "
            "DROP TRIGGER trSupplierTotalsPurchaseChanged; DROP TRIGGER trSupplierTotalsPayment; "
            "DROP TRIGGER trSupplierTotalsPaymentGone; "
            "DROP TRIGGER trSupplierTotalsPaymentChanged; DROP TABLE SupplierTotals; "
            "INSERT INTO Purchase (PID, SName, NetAmount) VALUES (1, 'Medi', 30), (2, 'MEDI', 12),"
            " (3, NULL, 4); "
            "INSERT INTO Payment (ChequeNo, Supplier, PayAmt) VALUES (1, 'medi', 25), (2, 'Rent', 6); "
            "INSERT INTO IssueSlips (IssueSlipNo, CName) VALUES (1, 'A'), (2, 'B'), (3, 'C'); "
            "INSERT INTO Sales (IssueSlipNo, \"Transaction\", Payment, BillDate, BillAmount,"
            " GrNo, NetAmount) VALUES (1, 'Cash', 52, '2026-04-05', 55, 3, 52),"
            " (2, 'cash', 8, '2026-05-01', 8, NULL, 8), (2, 'Bank', 5, '2026-05-01 10:20', 5, 0, 5); "
            "INSERT INTO AccountLedger VALUES ('2026-04-05', 'Sale', 'RETAIL', 'R/1', 'Cash',"
            " 'Cash', 52, 0), ('2026-04-05', 'Sale', 'RETAIL', 'R/1', 'Sale Accounts',"
            " 'Sale Accounts', 0, 52), ('2026-05-01', 'Sale', 'RETAIL', 'R/2', 'Cash', 'cash',"
            " 8, 0), ('2026-05-01', 'Sale', 'RETAIL', 'R/2', 'Sale Accounts', 'Sale Accounts',"
            " 0, 8); COMMIT");
    return older;
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

int indexCount(Database &db)
{
    return db.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index'").toInt();
}

} // namespace

TEST(DatabaseOpen, KeyedDatabaseOpensAndReads)
{
    TestDatabase fixture;
    auto db = fixture.open();
    EXPECT_EQ(db->scalar("SELECT CompanyType FROM companyinfo").toString(), "RETAIL");
    // The file is encrypted, so freed pages are not zeroed as well.
    EXPECT_EQ(db->scalar("PRAGMA secure_delete").toInt(), 0);
}

TEST(DatabaseOpen, RefusalsGiveAClearTextAndChangeNothing)
{
    TestDatabase fixture;
    const QByteArray before = fileBytes(fixture.path());

    QString error;
    EXPECT_EQ(Database::open(fixture.path(), "not the password", &error), nullptr);
    EXPECT_TRUE(error.contains("password is wrong")) << error.toStdString();
    EXPECT_EQ(fileBytes(fixture.path()), before);

    const QString text = fixture.folder() + "/notes.mdb";
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Rice 25kg, Dal 10kg\n");
    }
    const QByteArray textBefore = fileBytes(text);
    error.clear();
    EXPECT_EQ(Database::open(text, kDatabasePassword, &error), nullptr);
    EXPECT_TRUE(error.contains("not a database")) << error.toStdString();
    EXPECT_EQ(fileBytes(text), textBefore);

    const QString empty = fixture.folder() + "/empty.mdb";
    QFile(empty).open(QIODevice::WriteOnly);
    error.clear();
    EXPECT_EQ(Database::open(empty, kDatabasePassword, &error), nullptr);
    EXPECT_TRUE(error.contains("not a database")) << error.toStdString();
    EXPECT_EQ(QFileInfo(empty).size(), 0);
}

TEST(DatabaseOpen, OlderFileOfSmallPagesOpensGainsTheIndexesAndWorks)
{
    TestDatabase fixture;
    const QString older = writeOlderFile(fixture);
    const int tables = fixture.open()->scalar("SELECT count(*) FROM sqlite_master "
                                              "WHERE type = 'table'").toInt();
    {
        QString error;
        auto db = Database::open(older, kDatabasePassword, &error);
        ASSERT_NE(db, nullptr) << error.toStdString();
        EXPECT_EQ(db->scalar("PRAGMA page_size").toInt(), 1024);
        EXPECT_EQ(indexCount(*db), Schema::indexStatements().size());
        EXPECT_EQ(db->scalar("SELECT count(*) FROM sqlite_master WHERE name IN"
                             " ('ixSalesPatient', 'ixDocumentCarriesAccount')")
                      .toInt(),
                  0);
        EXPECT_EQ(db->scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table'").toInt(),
                  tables);
        EXPECT_TRUE(db->exec("INSERT INTO users VALUES (?, ?, ?)", {"clerk", "x", "0"}));
        // The kept totals are made from the postings and kept from then on.
        EXPECT_EQ(db->scalar("SELECT total(Debit) FROM PostingTotals WHERE AccName = 'CASH'")
                      .toDouble(),
                  60);
        EXPECT_EQ(db->scalar("SELECT Payment FROM SaleTakings WHERE Account = 'CASH'").toDouble(),
                  60);
        // The slip without a bill, and the table's marker.
        EXPECT_EQ(db->scalar("SELECT group_concat(IssueSlipNo) FROM (SELECT IssueSlipNo"
                             " FROM UnbilledSlips ORDER BY IssueSlipNo)")
                      .toString(),
                  "-1,3");
        EXPECT_EQ(db->scalar("SELECT group_concat(Month || ':' || BillAmount || ':' || GrNo"
                             " || ':' || NetAmount) FROM (SELECT * FROM SaleMonths ORDER BY Month)")
                      .toString(),
                  "2026-04:55.0:3.0:52.0,2026-05:13.0:0.0:13.0");
        EXPECT_EQ(db->scalar("SELECT group_concat(Day || ':' || Bills || ':' || NetAmount) FROM"
                             " (SELECT * FROM SaleDays ORDER BY Day)")
                      .toString(),
                  "2026-04-05:1:52.0,2026-05-01:2:13.0");
        // Slip 2 has two bills, and its line counts for each.
        EXPECT_EQ(db->scalar("SELECT group_concat(Month || ':' || upper(ItemCode) || ':' || Unit"
                             " || ':' || Lines || ':' || Quantity) FROM (SELECT * FROM"
                             " SaleItemMonths ORDER BY Month, ItemCode)")
                      .toString(),
                  "2026-04:A1:10:2:6.0,2026-05:A1:10:2:6.0");
        // Each party's bills by month, as their slips name him.
        EXPECT_EQ(db->scalar("SELECT group_concat(CName || ':' || Month || ':' || Bills || ':'"
                             " || NetAmount || ':' || Payment) FROM (SELECT * FROM"
                             " PartySaleMonths ORDER BY CName, Month)")
                      .toString(),
                  "A:2026-04:1:52.0:52.0,B:2026-05:2:13.0:13.0");
        // And by day and slip.
        EXPECT_EQ(db->scalar("SELECT group_concat(CName || ':' || Day || ':' || IssueSlipNo"
                             " || ':' || Bills) FROM (SELECT * FROM PartyBillDays"
                             " ORDER BY CName, Day)")
                      .toString(),
                  "A:2026-04-05:1:1,B:2026-05-01:2:2");
        EXPECT_EQ(db->scalar("SELECT group_concat(lower(Supplier) || ':' || Purchases || ':' || Payments"
                             " || ':' || Documents) FROM (SELECT * FROM SupplierTotals"
                             " ORDER BY Supplier)")
                      .toString(),
                  ":4.0:0.0:1,medi:42.0:25.0:3,rent:0.0:6.0:1");
        // The sheet's figures by name; a purchase naming no one is no name's.
        EXPECT_EQ(db->scalar("SELECT group_concat(lower(Supplier) || ':' || Documents || ':'"
                             " || Debit || ':' || Credit) FROM (SELECT * FROM SupplierSheet"
                             " ORDER BY Supplier)")
                      .toString(),
                  "medi:3:42.0:25.0,rent:1:0.0:6.0");
        EXPECT_TRUE(db->exec("DELETE FROM AccountLedger WHERE BillNo = 'R/2'"));
        EXPECT_TRUE(db->exec("UPDATE Sales SET Payment = 9 WHERE Payment = 8"));
        EXPECT_TRUE(db->exec("UPDATE Sales SET BillDate = '2026-06-02', NetAmount = 7"
                             " WHERE Payment = 9"));
        EXPECT_TRUE(db->exec("INSERT INTO Sales (IssueSlipNo, BillAmount, GrNo, NetAmount)"
                             " VALUES (3, 4, '1.5', 2.5)"));
        EXPECT_TRUE(db->exec("DELETE FROM Sales WHERE \"Transaction\" = 'Bank'"));
        EXPECT_TRUE(db->exec("UPDATE Purchase SET SName = 'Rent' WHERE PID = 2"));
        EXPECT_TRUE(db->exec("DELETE FROM Payment WHERE ChequeNo = 1"));
        QStringList faults;
        keptTotalsFaults(*db, faults);
        EXPECT_EQ(faults, QStringList());
    }
    QString error;
    auto again = Database::open(older, kDatabasePassword, &error);
    ASSERT_NE(again, nullptr) << error.toStdString();
    EXPECT_EQ(again->scalar("SELECT count(*) FROM users WHERE userids = 'clerk'").toInt(), 1);
    EXPECT_EQ(again->scalar("SELECT CompanyType FROM companyinfo").toString(), "RETAIL");

    // The password is still told apart from the page size.
    const QByteArray before = fileBytes(older);
    EXPECT_EQ(Database::open(older, "not the password", &error), nullptr);
    EXPECT_TRUE(error.contains("password is wrong")) << error.toStdString();
    EXPECT_EQ(fileBytes(older), before);
}

// A file written before columns were added at the end of a table gains
// them at its open, its rows kept; one that lacks a column before others it
// has is left as it is.
TEST(DatabaseOpen, AnOlderFileGainsTheColumnsAddedAtTheEndOfATable)
{
    TestDatabase fixture;
    const QString older = writeOlderFile(fixture);
    {
        RawConnection raw(older, 1024);
        raw.run("BEGIN; DROP TABLE SODetails; CREATE TABLE SODetails (SONo TEXT, Category TEXT,"
                " ItemCode TEXT, Quantity REAL, Rate REAL, Unit TEXT);"
                " INSERT INTO SODetails VALUES ('S1', 'TAB', 'A1', 2, 10, 'STRIP');"
                " DROP TABLE PODetails; CREATE TABLE PODetails (PONo TEXT, Category TEXT,"
                " ItemCode TEXT, Quantity REAL, Unit TEXT); COMMIT");
    }
    QString error;
    auto db = Database::open(older, kDatabasePassword, &error);
    ASSERT_NE(db, nullptr) << error.toStdString();
    const auto columnsOf = [&db](const QString &table) {
        QStringList names;
        const Rows rows = db->select("PRAGMA table_info(" + table + ")");
        for (int r = 0; r < rows.size(); ++r)
            names << rows.at(r).text(1);
        return names;
    };
    EXPECT_EQ(columnsOf("SODetails"), Schema::findTable("SODetails")->columnNames());
    EXPECT_TRUE(db->exec(Schema::insertStatement(*Schema::findTable("SODetails")),
                         {"S1", "TAB", "B1", 1, 5, "STRIP", 0, 0}));
    // The row written before keeps its figures, the new columns empty.
    const Rows kept = db->select("SELECT Rate, Discount, TotalDis FROM SODetails"
                                 " WHERE ItemCode = 'A1'");
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.at(0).number(0), 10);
    EXPECT_TRUE(kept.at(0).isNull(1) && kept.at(0).isNull(2));
    EXPECT_EQ(columnsOf("PODetails"),
              QStringList({"PONo", "Category", "ItemCode", "Quantity", "Unit"}));
}

namespace {

// The statements an open's upgrade runs on `db` as it stands.
QStringList upgradeOf(Database &db)
{
    StatementTrace trace(db);
    FileUpgrade upgrade(db);
    EXPECT_EQ(upgrade.runToEnd(), QString());
    EXPECT_TRUE(upgrade.finished());
    return trace.statements();
}

// Those that look at or make the schema: none where the stamp is believed.
QStringList schemaLooks(const QStringList &statements)
{
    static const QRegularExpression look(
        "sqlite_master|table_info|^\\s*(CREATE|DROP|BEGIN)", QRegularExpression::CaseInsensitiveOption);
    return statements.filter(look);
}

qint64 stampOf(Database &db)
{
    return db.scalar("PRAGMA user_version").toLongLong();
}

qint64 stampDue(Database &db)
{
    return FileUpgrade::stampFor(db.scalar("PRAGMA schema_version").toLongLong());
}

} // namespace

// A file brought up to date is stamped so, for its schema as it stands, and
// its next open looks at no table, trigger or index: a fresh file from its
// first open, an older file from the open that upgrades it.
TEST(DatabaseOpen, AFileUpToDateIsStampedAndItsNextOpenBelievesTheStamp)
{
    TestDatabase fixture;
    const QString older = writeOlderFile(fixture);
    for (const QString &path : {fixture.path(), older}) {
        SCOPED_TRACE(path.toStdString());
        {
            RawConnection raw(path, path == older ? 1024 : 4096);
            sqlite3_stmt *read = nullptr;
            sqlite3_prepare_v2(raw.db, "PRAGMA user_version", -1, &read, nullptr);
            ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
            EXPECT_EQ(sqlite3_column_int(read, 0), 0) << "written with no stamp";
            sqlite3_finalize(read);
        }
        QString error;
        auto db = Database::open(path, kDatabasePassword, &error);
        ASSERT_NE(db, nullptr) << error.toStdString();
        EXPECT_EQ(stampOf(*db), stampDue(*db));
        EXPECT_NE(stampOf(*db), 0);
        const QStringList again = upgradeOf(*db);
        EXPECT_EQ(schemaLooks(again), QStringList()) << again.join('\n').toStdString();
        EXPECT_EQ(indexCount(*db), Schema::indexStatements().size());
        db.reset();
        const QByteArray stamped = fileBytes(path);
        db = Database::open(path, kDatabasePassword, &error);
        ASSERT_NE(db, nullptr) << error.toStdString();
        db.reset();
        EXPECT_EQ(fileBytes(path), stamped) << "an open that believes the stamp writes nothing";
    }
}

// A stamp that no longer tells the truth: the schema changed behind the
// program's back (SQLite counts the change, so the stamp no longer holds),
// a kept table emptied (its rows are looked at whatever the stamp says),
// another version's stamp, and a stamp written over a dropped kept table.
// Each open finds it and mends the file as an unstamped one is mended.
TEST(DatabaseOpen, AFileWhoseStampLiesIsStillFoundAndMended)
{
    const auto patientsFollowed = [](Database &db) {
        return db.scalar("SELECT group_concat(Patient || ':' || Bills, ',') FROM"
                         " (SELECT Patient, Bills FROM PatientDues ORDER BY Patient)")
            .toString();
    };
    const auto named = [](Database &db, const char *name) {
        return db.scalar("SELECT count(*) FROM sqlite_master WHERE name = ?", {name}).toInt();
    };
    TestDatabase fixture;
    {
        auto db = fixture.open();
        ASSERT_TRUE(db->exec("INSERT INTO Sales (IssueSlipNo, Patient, PnF) VALUES"
                             " (1, 'RAM', 5), (2, 'RAM', 0), (3, 'SITA', 1)"));
        ASSERT_EQ(patientsFollowed(*db), "RAM:2,SITA:1");
        ASSERT_EQ(stampOf(*db), stampDue(*db));
    }
    const struct
    {
        const char *what;
        const char *change;
        bool forged;
    } cases[] = {
        {"an index dropped", "DROP INDEX ixSalesParty", false},
        {"a kept table dropped", "DROP TABLE PatientDues", false},
        {"a kept table's trigger dropped", "DROP TRIGGER trPatientDuesInsert", false},
        {"a kept table emptied", "DELETE FROM PatientDues", false},
        {"another version's stamp", "PRAGMA user_version = 7", false},
        {"a stamp forged over a dropped kept table", "DROP TABLE PatientDues", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        {
            RawConnection raw(fixture.path(), 4096);
            raw.run(c.change);
            if (c.forged) {
                sqlite3_stmt *read = nullptr;
                sqlite3_prepare_v2(raw.db, "PRAGMA schema_version", -1, &read, nullptr);
                ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
                const qint64 forged = FileUpgrade::stampFor(sqlite3_column_int64(read, 0));
                sqlite3_finalize(read);
                raw.run("PRAGMA user_version = " + QByteArray::number(forged));
            }
        }
        QString error;
        auto db = Database::open(fixture.path(), kDatabasePassword, &error);
        ASSERT_NE(db, nullptr) << error.toStdString();
        EXPECT_EQ(named(*db, "ixSalesParty"), 1);
        EXPECT_EQ(named(*db, "trPatientDuesInsert"), 1);
        EXPECT_EQ(patientsFollowed(*db), "RAM:2,SITA:1");
        ASSERT_TRUE(db->exec("INSERT INTO Sales (IssueSlipNo, Patient, PnF) VALUES (9, 'SITA', 2)"));
        EXPECT_EQ(patientsFollowed(*db), "RAM:2,SITA:2");
        ASSERT_TRUE(db->exec("DELETE FROM Sales WHERE IssueSlipNo = 9"));
        EXPECT_EQ(stampOf(*db), stampDue(*db));
        EXPECT_EQ(schemaLooks(upgradeOf(*db)), QStringList());
    }
}

// The first open of an older file runs its filling of the kept tables and
// building of indexes through the program's runner, a step at a time, each
// telling what is in hand and how far the work is; stopped before its end,
// it leaves the file as it was and the open says so; an open with nothing of
// the kind to do runs no steps.
TEST(DatabaseOpen, AnOlderFileBroughtUpToDateShowsHowFarItIs)
{
    TestDatabase fixture;
    const QString older = writeOlderFile(fixture);
    struct Told
    {
        int runs = 0;
        QStringList steps;
        qint64 done = 0;
        qint64 total = 0;
        bool doneOnlyGrew = true;
    } told;
    // Runs at most `steps` steps (all of them when below 0).
    const auto runner = [&told](int steps) {
        return [&told, steps](Database &, const OpenNotice::Step &step) {
            ++told.runs;
            WorkProgress progress;
            for (int i = 0; steps < 0 || i < steps; ++i) {
                const WorkStep result = step(progress);
                if (!told.steps.contains(progress.step()))
                    told.steps << progress.step();
                told.doneOnlyGrew = told.doneOnlyGrew && progress.done() >= told.done;
                told.done = progress.done();
                told.total = progress.total();
                if (result != WorkStep::More)
                    break;
            }
        };
    };

    const QByteArray before = fileBytes(older);
    OpenNotice::set(runner(3));
    QString error;
    EXPECT_EQ(Database::open(older, kDatabasePassword, &error), nullptr);
    EXPECT_TRUE(error.contains("could not be brought up to date")) << error.toStdString();
    EXPECT_TRUE(error.contains("stopped before its end")) << error.toStdString();
    EXPECT_EQ(fileBytes(older), before);

    told = {};
    OpenNotice::set(runner(-1));
    auto db = Database::open(older, kDatabasePassword, &error);
    ASSERT_NE(db, nullptr) << error.toStdString();
    EXPECT_EQ(told.runs, 1);
    for (const char *table : {"PostingTotals", "AccountTotals", "SaleTakings", "UnbilledSlips",
                              "SupplierTotals", "PartyBillDays", "the indexes"})
        EXPECT_TRUE(told.steps.contains(QStringLiteral("Bringing the file up to date: ")
                                        + QLatin1String(table)))
            << table << " in " << told.steps.join(" | ").toStdString();
    EXPECT_TRUE(told.doneOnlyGrew);
    EXPECT_GT(told.total, 10);
    EXPECT_EQ(told.done, told.total);
    // The slip without a bill, and the table's marker.
    EXPECT_EQ(db->scalar("SELECT group_concat(IssueSlipNo) FROM (SELECT IssueSlipNo"
                         " FROM UnbilledSlips ORDER BY IssueSlipNo)")
                  .toString(),
              "-1,3");
    EXPECT_EQ(indexCount(*db), Schema::indexStatements().size());
    db.reset();

    told = {};
    ASSERT_NE(Database::open(older, kDatabasePassword, &error), nullptr) << error.toStdString();
    EXPECT_EQ(told.runs, 0);
    OpenNotice::set({});
}

// What the file keeps itself is compared with what the program makes, not
// only by name: a kept table left empty, or a trigger of the right name
// that does another thing, is made again and the table filled afresh; a
// file made by this program is not written at all; and an upgrade that
// fails says so and leaves the file as it was.
TEST(DatabaseOpen, KeptTablesAndTriggersOfAnotherMakeAreMadeAgain)
{
    const auto patientsFollowed = [](Database &db) {
        return db.scalar("SELECT group_concat(Patient || ':' || Bills, ',') FROM"
                         " (SELECT Patient, Bills FROM PatientDues ORDER BY Patient)")
            .toString();
    };
    TestDatabase fixture;
    {
        auto db = fixture.open();
        ASSERT_TRUE(db->exec("INSERT INTO Sales (IssueSlipNo, Patient, PnF) VALUES"
                             " (1, 'RAM', 5), (2, 'RAM', 0), (3, 'SITA', 1)"));
        ASSERT_EQ(patientsFollowed(*db), "RAM:2,SITA:1");
    }
    const QByteArray made = fileBytes(fixture.path());
    ASSERT_NE(Database::open(fixture.path(), kDatabasePassword, nullptr), nullptr);
    EXPECT_EQ(fileBytes(fixture.path()), made) << "a file of this program is not written";

    const QString trigger = "trPatientDuesInsert";
    QString ours;
    {
        auto db = fixture.open();
        ours = db->scalar("SELECT sql FROM sqlite_master WHERE name = ?", {trigger}).toString();
        ASSERT_FALSE(ours.isEmpty()) << "the kept table's trigger is named " << trigger.toStdString();
    }
    const struct
    {
        const char *what;
        const char *change;
    } cases[] = {
        {"the kept table emptied", "DELETE FROM PatientDues"},
        {"a trigger of the name doing nothing",
         "DROP TRIGGER trPatientDuesInsert; CREATE TRIGGER trPatientDuesInsert AFTER INSERT ON Sales"
         " BEGIN SELECT 1; END"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        {
            RawConnection raw(fixture.path(), 4096);
            raw.run(c.change);
        }
        QString error;
        auto db = Database::open(fixture.path(), kDatabasePassword, &error);
        ASSERT_NE(db, nullptr) << error.toStdString();
        EXPECT_EQ(db->scalar("SELECT sql FROM sqlite_master WHERE name = ?", {trigger}).toString(), ours);
        EXPECT_EQ(patientsFollowed(*db), "RAM:2,SITA:1");
        // And it follows the bills again.
        ASSERT_TRUE(db->exec("INSERT INTO Sales (IssueSlipNo, Patient, PnF) VALUES (9, 'SITA', 2)"));
        EXPECT_EQ(patientsFollowed(*db), "RAM:2,SITA:2");
        ASSERT_TRUE(db->exec("DELETE FROM Sales WHERE IssueSlipNo = 9"));
    }

    // The refill refused: the open says so and writes nothing.
    {
        RawConnection raw(fixture.path(), 4096);
        raw.run("DELETE FROM PatientDues; CREATE TRIGGER trRefuse BEFORE INSERT ON PatientDues"
                " BEGIN SELECT RAISE(ABORT, 'no rows here'); END");
    }
    const QByteArray before = fileBytes(fixture.path());
    QString error;
    EXPECT_EQ(Database::open(fixture.path(), kDatabasePassword, &error), nullptr);
    EXPECT_TRUE(error.contains("could not be brought up to date")) << error.toStdString();
    EXPECT_TRUE(error.contains("no rows here")) << error.toStdString();
    EXPECT_EQ(fileBytes(fixture.path()), before);
}

// A full disk at the first open of an older file, while its kept tables are
// filled or while its indexes are built: the open says the disk is full and
// to free space, not what the rollback after it met, and leaves the file as
// it was.
TEST(DatabaseOpen, AFullDiskAtAnOlderFilesFirstOpenSaysSoAndChangesNothing)
{
    TestDatabase fixture;
    const QString older = writeOlderFile(fixture);
    // No free page left in it: the first page the work takes grows the file.
    RawConnection(older, 1024).run("VACUUM");
    const QByteArray before = fileBytes(older);
    // The file may grow no more from the step that tells `from` (the first
    // step where empty): the kept tables' fills fail, or the indexes.
    for (const char *from : {"", "the indexes"}) {
        SCOPED_TRACE(from);
        QStringList steps;
        OpenNotice::set([&](Database &db, const OpenNotice::Step &step) {
            WorkProgress progress;
            bool full = false;
            WorkStep result = WorkStep::More;
            while (result == WorkStep::More) {
                if (!full && progress.step().endsWith(QLatin1String(from))) {
                    full = true;
                    db.scalar("PRAGMA max_page_count = " + db.scalar("PRAGMA page_count").toString());
                }
                result = step(progress);
                steps << progress.step();
            }
        });
        QString error;
        EXPECT_EQ(Database::open(older, kDatabasePassword, &error), nullptr);
        EXPECT_TRUE(error.contains("could not be brought up to date")) << error.toStdString();
        EXPECT_TRUE(error.contains("The disk is full")) << error.toStdString();
        EXPECT_TRUE(error.contains("Free some space on the disk")) << error.toStdString();
        EXPECT_FALSE(error.contains("no transaction is active")) << error.toStdString();
        EXPECT_EQ(fileBytes(older), before);
        EXPECT_TRUE(steps.contains("Bringing the file up to date: the indexes") == (*from != 0))
            << steps.join(" | ").toStdString();
    }
    OpenNotice::set({});
    // With room again the open brings it up to date.
    QString error;
    EXPECT_NE(Database::open(older, kDatabasePassword, &error), nullptr) << error.toStdString();
}

// A disk that fills while it is armed: a file opened for a main database
// may not grow past the size it had when armed, its write refused as a full
// disk refuses it. Made the default for the test's opens and taken away
// after, so no root and no small file system is needed to reach a commit
// that meets a full disk.
class FillingDisk
{
public:
    FillingDisk()
    {
        s_root = sqlite3_vfs_find(nullptr);
        s_vfs = *s_root;
        s_vfs.zName = "fillingdisk";
        s_vfs.szOsFile = int(sizeof(File)) + s_root->szOsFile;
        s_vfs.xOpen = open;
        s_methods.iVersion = 1;
        s_methods.xClose = [](sqlite3_file *f) {
            sqlite3_file *real = realOf(f);
            return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
        };
        s_methods.xRead = [](sqlite3_file *f, void *data, int amount, sqlite3_int64 offset) {
            return realOf(f)->pMethods->xRead(realOf(f), data, amount, offset);
        };
        s_methods.xWrite = write;
        s_methods.xTruncate = [](sqlite3_file *f, sqlite3_int64 size) {
            return realOf(f)->pMethods->xTruncate(realOf(f), size);
        };
        s_methods.xSync = [](sqlite3_file *f, int flags) {
            return realOf(f)->pMethods->xSync(realOf(f), flags);
        };
        s_methods.xFileSize = [](sqlite3_file *f, sqlite3_int64 *size) {
            return realOf(f)->pMethods->xFileSize(realOf(f), size);
        };
        s_methods.xLock = [](sqlite3_file *f, int lock) {
            return realOf(f)->pMethods->xLock(realOf(f), lock);
        };
        s_methods.xUnlock = [](sqlite3_file *f, int lock) {
            return realOf(f)->pMethods->xUnlock(realOf(f), lock);
        };
        s_methods.xCheckReservedLock = [](sqlite3_file *f, int *out) {
            return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
        };
        s_methods.xFileControl = [](sqlite3_file *f, int op, void *arg) {
            return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
        };
        s_methods.xSectorSize = [](sqlite3_file *f) {
            return realOf(f)->pMethods->xSectorSize(realOf(f));
        };
        s_methods.xDeviceCharacteristics = [](sqlite3_file *f) {
            return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
        };
        s_armed = false;
        s_refused = 0;
        EXPECT_EQ(sqlite3_vfs_register(&s_vfs, 1), SQLITE_OK);
    }
    ~FillingDisk()
    {
        sqlite3_vfs_unregister(&s_vfs);
        sqlite3_vfs_register(s_root, 1);
    }
    // From now on no main database file grows.
    static void arm() { s_armed = true; }
    static int refused() { return s_refused; }

private:
    struct File
    {
        sqlite3_file base;
        bool mainDb;
        sqlite3_int64 room; // the size it may grow to once armed; -1 before
    };
    static File *fileOf(sqlite3_file *f) { return reinterpret_cast<File *>(f); }
    static sqlite3_file *realOf(sqlite3_file *f)
    {
        return reinterpret_cast<sqlite3_file *>(fileOf(f) + 1);
    }
    static int open(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *outFlags)
    {
        File *file = fileOf(f);
        file->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        file->room = -1;
        const int rc = s_root->xOpen(s_root, name, realOf(f), flags, outFlags);
        file->base.pMethods = rc == SQLITE_OK ? &s_methods : nullptr;
        return rc;
    }
    static int write(sqlite3_file *f, const void *data, int amount, sqlite3_int64 offset)
    {
        File *file = fileOf(f);
        sqlite3_file *real = realOf(f);
        if (s_armed && file->mainDb) {
            if (file->room < 0 && real->pMethods->xFileSize(real, &file->room) != SQLITE_OK)
                return SQLITE_IOERR_FSTAT;
            if (offset + amount > file->room) {
                ++s_refused;
                return SQLITE_FULL;
            }
        }
        return real->pMethods->xWrite(real, data, amount, offset);
    }

    static inline sqlite3_vfs *s_root = nullptr;
    static inline sqlite3_vfs s_vfs{};
    static inline sqlite3_io_methods s_methods{};
    static inline bool s_armed = false;
    static inline int s_refused = 0;
};

// A full disk met by the commit that ends the first open of an older file,
// every table filled and every index built: the open says the disk is full
// and to free space, and the file is left byte for byte as it was.
TEST(DatabaseOpen, AFullDiskAtTheCommitOfAnOlderFilesFirstOpenSaysSoAndChangesNothing)
{
    TestDatabase fixture;
    const QString older = writeOlderFile(fixture);
    RawConnection(older, 1024).run("VACUUM");
    // The rollback writes each page back as it was, under a new IV of the
    // cipher: the file is compared by what it holds, page count and all.
    const auto contents = [&older] {
        RawConnection raw(older, 1024);
        QStringList rows;
        const auto each = [](void *into, int columns, char **values, char **) {
            QString row;
            for (int c = 0; c < columns; ++c)
                row += QString::fromUtf8(values[c] ? values[c] : "NULL") + QLatin1Char('|');
            static_cast<QStringList *>(into)->append(row);
            return 0;
        };
        QStringList tables;
        sqlite3_exec(raw.db, "PRAGMA page_count; SELECT type, name, sql FROM sqlite_master"
                             " ORDER BY name", each, &rows, nullptr);
        sqlite3_exec(raw.db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
                     each, &tables, nullptr);
        for (QString table : tables) {
            table.chop(1);
            const QByteArray sql = "SELECT * FROM \"" + table.toUtf8() + "\" ORDER BY rowid";
            rows << table;
            sqlite3_exec(raw.db, sql.constData(), each, &rows, nullptr);
        }
        return rows;
    };
    const QStringList before = contents();
    const qint64 size = QFileInfo(older).size();
    FillingDisk disk;
    bool armedAtCommit = false;
    OpenNotice::set([&](Database &, const OpenNotice::Step &step) {
        WorkProgress progress;
        WorkStep result = WorkStep::More;
        while (result == WorkStep::More) {
            // Every fill and index done: what is left is the commit.
            if (!armedAtCommit && progress.total() > 0 && progress.done() == progress.total()) {
                armedAtCommit = true;
                FillingDisk::arm();
            }
            result = step(progress);
        }
    });
    QString error;
    EXPECT_EQ(Database::open(older, kDatabasePassword, &error), nullptr);
    OpenNotice::set({});
    EXPECT_TRUE(armedAtCommit);
    EXPECT_GT(FillingDisk::refused(), 0);
    EXPECT_TRUE(error.contains("could not be brought up to date")) << error.toStdString();
    EXPECT_TRUE(error.contains("The disk is full")) << error.toStdString();
    EXPECT_TRUE(error.contains("Free some space on the disk")) << error.toStdString();
    EXPECT_FALSE(error.contains("no transaction is active")) << error.toStdString();
    EXPECT_EQ(QFileInfo(older).size(), size);
    EXPECT_EQ(contents(), before);
    EXPECT_FALSE(QFile::exists(older + "-journal"));
}

TEST(DatabaseOpen, OlderFileCutOffInASaveIsRolledBack)
{
    TestDatabase fixture;
    const QString older = writeOlderFile(fixture);
    const QString cut = fixture.folder() + "/Cut.mdb";
    {
        RawConnection raw(older, 1024);
        raw.run("BEGIN; CREATE TABLE Filler (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                "SELECT i + 1 FROM n WHERE i < 3000) INSERT INTO Filler SELECT randomblob(100) "
                "FROM n; COMMIT");
        // A save that has written into the file when the power goes: its
        // bytes, journal and all, copied while it is still open.
        raw.run("PRAGMA cache_size = 10; BEGIN; UPDATE Filler SET x = randomblob(100); "
                "DELETE FROM users");
        ASSERT_TRUE(QFile::copy(older + "-journal", cut + "-journal"));
        QByteArray bytes = fileBytes(older);
        // A size that gives no hint of the page size.
        bytes.append(QByteArray((4096 - bytes.size() % 4096) % 4096, '\0'));
        QFile file(cut);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString error;
    auto db = Database::open(cut, kDatabasePassword, &error);
    ASSERT_NE(db, nullptr) << error.toStdString();
    EXPECT_EQ(db->scalar("SELECT count(*) FROM users").toInt(), 1);
    EXPECT_EQ(db->scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_FALSE(QFileInfo::exists(cut + "-journal"));
}

TEST(DatabaseOpen, MissingFileIsNeverCreated)
{
    TestDatabase fixture;
    const QString missing = fixture.folder() + "/Other.mdb";
    QString error;
    EXPECT_EQ(Database::open(missing, kDatabasePassword, &error), nullptr);
    EXPECT_TRUE(error.contains("does not exist")) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST(DatabaseOpen, ReadOnlyFileIsRefused)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind root";
    TestDatabase fixture;
    QFile::setPermissions(fixture.path(), QFile::ReadOwner);
    QString error;
    EXPECT_EQ(Database::open(fixture.path(), kDatabasePassword, &error), nullptr);
    EXPECT_TRUE(error.contains("read-only")) << error.toStdString();
    QFile::setPermissions(fixture.path(), QFile::ReadOwner | QFile::WriteOwner);
}

TEST(DatabaseQuery, BoundValuesNullAndFieldsByName)
{
    TestDatabase fixture;
    auto db = fixture.open();
    ASSERT_TRUE(db->exec("CREATE TABLE t (Name TEXT COLLATE NOCASE, Amount REAL, Note TEXT)"));
    // A value with quotes and SQL in it stays a value.
    ASSERT_TRUE(db->exec("INSERT INTO t VALUES (?, ?, ?)", {"O'Brien'); DROP TABLE t; --", 12.5, ""}));
    ASSERT_TRUE(db->exec("INSERT INTO t VALUES (?, ?, ?)", {"ravi", 3, QVariant()}));

    const Rows rows = db->select("SELECT * FROM t WHERE name = ? ORDER BY Amount", {"RAVI"});
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().text("NAME"), "ravi");
    EXPECT_EQ(rows.first().number("amount"), 3.0);
    EXPECT_TRUE(rows.first().isNull("note"));
    EXPECT_EQ(rows.first().text("note"), "");

    const Rows quoted = db->select("SELECT Name, Note FROM t WHERE Amount = 12.5");
    ASSERT_EQ(quoted.size(), 1);
    EXPECT_EQ(quoted.first().text(0), "O'Brien'); DROP TABLE t; --");
    EXPECT_FALSE(quoted.first().isNull(1)); // an empty text is not Null
    EXPECT_TRUE(quoted.first().value(1).isValid());
    EXPECT_FALSE(quoted.first().value("NoSuchColumn").isValid());
}

TEST(DatabaseQuery, FailureTextIsKept)
{
    TestDatabase fixture;
    auto db = fixture.open();
    EXPECT_FALSE(db->exec("INSERT INTO users VALUES (?, ?)", {"a", "b"}));
    EXPECT_TRUE(db->lastError().contains("3 columns")) << db->lastError().toStdString();
    const Rows rows = db->select("SELECT * FROM nosuchtable");
    EXPECT_FALSE(rows.ok());
    EXPECT_TRUE(rows.error().contains("no such table"));
}

TEST(DatabaseQuery, ValReadsLeadingNumbersOfTextColumns)
{
    TestDatabase fixture;
    auto db = fixture.open();
    ASSERT_TRUE(db->exec("CREATE TABLE q (Qty TEXT)"));
    for (const char *v : {"12.5", "7abc", "abc", ""})
        ASSERT_TRUE(db->exec("INSERT INTO q VALUES (?)", {v}));
    ASSERT_TRUE(db->exec("INSERT INTO q VALUES (NULL)"));
    EXPECT_DOUBLE_EQ(db->scalar("SELECT sum(val(Qty)) FROM q").toDouble(), 19.5);
}

TEST(DatabaseQuery, StockFigureRoundsHalvesToEvenOnTheDecimalValue)
{
    TestDatabase fixture;
    auto db = fixture.open();
    // What a list shows, as the figure read back: the binary 0.125 and 0.135
    // are halves as written, and 2.675 is no 2.67499...
    const struct
    {
        QVariant stored;
        QVariant shown;
    } cases[] = {
        {0.125, 0.12},       {0.135, 0.14},   {2.675, 2.68},  {-0.125, -0.12},
        {2.0 / 3, 0.67},     {10, 10},        {"1.005", 1.0}, {"no stock", "no stock"},
        {QVariant(), QVariant()},
    };
    for (const auto &c : cases) {
        const Scalar shown = db->scalar("SELECT stockfigure(?)", {c.stored});
        ASSERT_TRUE(shown.ok()) << shown.error().toStdString();
        EXPECT_EQ(shown.value(), c.shown) << c.stored.toString().toStdString();
    }
}

// Two sets of rows are told alike by one figure each, whatever their order;
// a value of another type, a row left out or standing twice tells them apart.
TEST(DatabaseQuery, RowsDigestTellsSetsOfRowsAlikeWhateverTheirOrder)
{
    TestDatabase fixture;
    auto db = fixture.open();
    ASSERT_TRUE(db->exec("CREATE TABLE a (x, y)"));
    ASSERT_TRUE(db->exec("CREATE TABLE b (x, y)"));
    const auto digest = [&db](const char *table) {
        const Scalar sum = db->scalar(QStringLiteral("SELECT rowsdigest(x, y) FROM ") + table);
        EXPECT_TRUE(sum.ok()) << sum.error().toStdString();
        return sum.value();
    };
    EXPECT_EQ(digest("a"), QVariant(qint64(0)));
    ASSERT_TRUE(db->exec("INSERT INTO a VALUES (1, 'P1'), (2.5, NULL), ('B1', x'00ff')"));
    ASSERT_TRUE(db->exec("INSERT INTO b VALUES ('B1', x'00ff'), (1, 'P1'), (2.5, NULL)"));
    EXPECT_EQ(digest("a"), digest("b"));
    const struct
    {
        const char *name;
        const char *change; // made to b, then taken back
        const char *back;
    } cases[] = {
        {"a number as text", "UPDATE b SET x = '1' WHERE x = 1", "UPDATE b SET x = 1 WHERE x = '1'"},
        {"an empty text for a null", "UPDATE b SET y = '' WHERE y IS NULL",
         "UPDATE b SET y = NULL WHERE y = ''"},
        {"values swapped between columns", "INSERT INTO b VALUES ('P1', 1)",
         "DELETE FROM b WHERE x = 'P1'"},
        {"a row twice", "INSERT INTO b VALUES (1, 'P1')",
         "DELETE FROM b WHERE rowid = (SELECT max(rowid) FROM b)"},
        {"a row left out", "DELETE FROM b WHERE x = 2.5", "INSERT INTO b VALUES (2.5, NULL)"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(db->exec(QLatin1String(c.change)));
        EXPECT_NE(digest("a"), digest("b")) << c.name;
        ASSERT_TRUE(db->exec(QLatin1String(c.back)));
        EXPECT_EQ(digest("a"), digest("b")) << c.name;
    }
}

TEST(DatabaseTransaction, RollsBackUnlessCommitted)
{
    TestDatabase fixture;
    auto db = fixture.open();
    auto userCount = [&] { return db->scalar("SELECT count(*) FROM users").toInt(); };
    const int before = userCount();
    {
        Transaction t(*db);
        ASSERT_TRUE(t.isActive());
        ASSERT_TRUE(db->exec("INSERT INTO users VALUES (?, ?, ?)", {"clerk", "x", "0"}));
        // A failing second write: the scope ends without commit.
        EXPECT_FALSE(db->exec("INSERT INTO users VALUES (?)", {"half"}));
    }
    EXPECT_EQ(userCount(), before);
    EXPECT_TRUE(db->lastError().contains("columns")) << db->lastError().toStdString();

    {
        Transaction outer(*db);
        ASSERT_TRUE(db->exec("INSERT INTO users VALUES (?, ?, ?)", {"clerk", "x", "0"}));
        {
            Transaction inner(*db);
            ASSERT_TRUE(db->exec("INSERT INTO users VALUES (?, ?, ?)", {"temp", "x", "0"}));
        } // inner rolled back alone
        ASSERT_TRUE(outer.commit());
    }
    EXPECT_EQ(userCount(), before + 1);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM users WHERE userids = 'TEMP'").toInt(), 0);
    EXPECT_FALSE(db->inTransaction());
}

namespace {

// A statement that runs long enough to be told of many times: a million rows
// counted up and written.
const QString kLongInsert = QStringLiteral(
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
    "INSERT INTO Counted SELECT i FROM n");

} // namespace

TEST(DatabaseProgress, ALongStatementIsToldOfAndStopsWhenTheFunctionSaysSo)
{
    TestDatabase fixture;
    auto db = fixture.open();
    ASSERT_TRUE(db->exec("CREATE TABLE Counted(n INTEGER)"));

    // Told while it runs, it runs to its end.
    int told = 0;
    db->setStatementProgress([&] {
        ++told;
        return true;
    });
    ASSERT_TRUE(db->exec(kLongInsert)) << db->lastError().toStdString();
    EXPECT_GT(told, 100);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Counted").toInt(), 1000000);

    // Stopped part way inside a transaction: the statement fails saying so,
    // and nothing of it is kept.
    ASSERT_TRUE(db->exec("DELETE FROM Counted"));
    told = 0;
    db->setStatementProgress([&] { return ++told < 50; });
    {
        Transaction transaction(*db);
        EXPECT_FALSE(db->exec(kLongInsert));
        EXPECT_TRUE(db->lastError().contains("stopped before it ended"))
            << db->lastError().toStdString();
    }
    EXPECT_EQ(told, 50);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Counted").toInt(), 0);

    // Removed, it is told nothing more.
    db->setStatementProgress({});
    told = 0;
    ASSERT_TRUE(db->exec(kLongInsert));
    EXPECT_EQ(told, 0);
}

TEST(DatabaseProgress, AStatementBegunWhileTheFunctionTellsIsRefusedAndDisturbsNothing)
{
    TestDatabase fixture;
    auto db = fixture.open();
    ASSERT_TRUE(db->exec("CREATE TABLE Counted(n INTEGER)"));
    struct Meanwhile
    {
        QString what;
        std::function<bool(Database &)> tried;
    };
    const Meanwhile attempts[] = {
        {"a select", [](Database &d) { return d.select("SELECT count(*) FROM users").ok(); }},
        {"a write", [](Database &d) { return d.exec("DELETE FROM Counted"); }},
        {"a scalar", [](Database &d) { return d.scalar("SELECT 1").ok(); }},
    };
    for (const Meanwhile &attempt : attempts) {
        SCOPED_TRACE(attempt.what.toStdString());
        ASSERT_TRUE(db->exec("DELETE FROM Counted"));
        bool triedOnce = false;
        bool refused = false;
        QString reason;
        db->setStatementProgress([&] {
            if (!triedOnce) {
                triedOnce = true;
                refused = !attempt.tried(*db);
                reason = db->lastError();
            }
            return true;
        });
        ASSERT_TRUE(db->exec(kLongInsert)) << db->lastError().toStdString();
        db->setStatementProgress({});
        EXPECT_TRUE(refused);
        EXPECT_TRUE(reason.contains("busy with a long piece of work")) << reason.toStdString();
        EXPECT_EQ(db->scalar("SELECT count(*) FROM Counted").toInt(), 1000000);
    }
    EXPECT_TRUE(db->select("SELECT count(*) FROM users").ok()) << "once told, free again";
}

TEST(DatabaseTransaction, WaitsWhileAnotherProgramFinishesItsSave)
{
    TestDatabase fixture;
    auto db = fixture.open();
    auto other = fixture.open();
    ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));
    ASSERT_TRUE(other->exec("INSERT INTO users VALUES (?, ?, ?)", {"clerk", "x", "0"}));
    std::thread finish([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other->exec("COMMIT");
    });
    Transaction transaction(*db);
    finish.join();
    EXPECT_TRUE(transaction.isActive()) << db->lastError().toStdString();
    EXPECT_EQ(db->scalar("SELECT count(*) FROM users WHERE userids = 'clerk'").toInt(), 1);
}

// A second start of the program while the first commits: the open's first
// read waits for the commit as a save does, rather than failing at once.
TEST(DatabaseOpen, WaitsWhileAnotherProgramCommits)
{
    TestDatabase fixture;
    auto other = fixture.open();
    ASSERT_TRUE(other->exec("BEGIN EXCLUSIVE"));
    ASSERT_TRUE(other->exec("INSERT INTO users VALUES (?, ?, ?)", {"clerk", "x", "0"}));
    std::thread finish([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other->exec("COMMIT");
    });
    QString error;
    auto db = Database::open(fixture.path(), kDatabasePassword, &error);
    finish.join();
    ASSERT_NE(db, nullptr) << error.toStdString();
    EXPECT_EQ(db->scalar("SELECT count(*) FROM users WHERE userids = 'clerk'").toInt(), 1);
}

namespace {

// A back-up through the database layer; the failure's text in `error`.
bool backup(Database &db, const QString &target, QString &error,
            const Database::CopyProgress &progress = {})
{
    const Done copied = db.backupTo(target, progress);
    error = copied.message();
    return copied.ok();
}

} // namespace

TEST(DatabaseBackup, NamesADatedCopyByDateAndTime)
{
    EXPECT_EQ(BackupCopy::datedName(QDateTime(QDate(2026, 12, 10), QTime(14, 30, 5))),
              "Database_10122026_143005.mdb");
    EXPECT_EQ(BackupCopy::datedName(QDateTime(QDate(2027, 1, 2), QTime(9, 4, 0))),
              "Database_02012027_090400.mdb");
}

TEST(DatabaseBackup, CopyIsEncryptedAndHoldsTheSameRows)
{
    TestDatabase fixture;
    auto db = fixture.open();
    ASSERT_TRUE(db->exec("INSERT INTO users VALUES (?, ?, ?)", {"clerk", "x", "0"}));
    const QString copy = fixture.folder() + "/copy.mdb";
    QString error;
    ASSERT_TRUE(backup(*db, copy, error)) << error.toStdString();
    EXPECT_NE(fileBytes(copy).left(16), QByteArray("SQLite format 3\0", 16));
    auto reopened = Database::open(copy, kDatabasePassword, &error);
    ASSERT_NE(reopened, nullptr) << error.toStdString();
    EXPECT_EQ(reopened->scalar("SELECT count(*) FROM users").toInt(),
              db->scalar("SELECT count(*) FROM users").toInt());
    // Never over an existing file.
    EXPECT_FALSE(backup(*db, copy, error));
}

TEST(DatabaseBackup, GivesUpWhileAnotherProgramKeepsTheFileLocked)
{
    TestDatabase fixture;
    auto db = fixture.open();
    auto other = fixture.open();
    ASSERT_TRUE(other->exec("BEGIN EXCLUSIVE"));
    const QString copy = fixture.folder() + "/copy.mdb";
    QString error;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(backup(*db, copy, error));
    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_TRUE(error.contains("locked")) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(other->exec("ROLLBACK"));
}

TEST(DatabaseBackup, RefusalsSayWhyAndLeaveNoFile)
{
    TestDatabase fixture;
    auto db = fixture.open();
    const QString existing = fixture.folder() + "/existing.mdb";
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("an older copy");
    }
    const struct
    {
        const char *what;
        QString target;
        bool inTransaction;
        const char *reason;
    } cases[] = {
        {"a file of that name", existing, false, "already exists"},
        {"a save under way", fixture.folder() + "/copy.mdb", true, "save is still under way"},
        {"a missing folder", fixture.folder() + "/Missing/copy.mdb", false, "does not exist"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = entriesOf(fixture.folder());
        std::unique_ptr<Transaction> save;
        if (c.inTransaction)
            save = std::make_unique<Transaction>(*db);
        QString error;
        EXPECT_FALSE(backup(*db, c.target, error));
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
        EXPECT_EQ(entriesOf(fixture.folder()), before);
    }
    EXPECT_EQ(fileBytes(existing), "an older copy");
}

TEST(DatabaseBackup, TellsItsProgressAndCanBeStopped)
{
    TestDatabase fixture;
    auto db = fixture.open();
    const qint64 size = QFileInfo(fixture.path()).size();
    QList<qint64> told;
    QString error;
    const auto tell = [&](qint64 done, qint64 total) {
        EXPECT_EQ(total, size);
        told << done;
        return true;
    };
    ASSERT_TRUE(backup(*db, fixture.folder() + "/copy.mdb", error, tell)) << error.toStdString();
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(told.last(), size);
    EXPECT_EQ(fileBytes(fixture.folder() + "/copy.mdb"), fileBytes(fixture.path()));

    const QStringList before = entriesOf(fixture.folder());
    EXPECT_FALSE(backup(*db, fixture.folder() + "/stopped.mdb", error,
                              [](qint64, qint64) { return false; }));
    EXPECT_TRUE(error.contains("stopped")) << error.toStdString();
    EXPECT_EQ(entriesOf(fixture.folder()), before);
    // The connection is left as it was: no read transaction is held.
    EXPECT_FALSE(db->inTransaction());
}

// The copy is checked once it is on the disk and before it takes its name:
// the pieces are copied, the copy is damaged as a failing disk or a full one
// would leave it, and only then is it finished.
TEST(DatabaseBackup, OnlyACopyThatOpensWithThePasswordTakesItsName)
{
    const struct
    {
        const char *what;
        bool olderFile;
        qint64 damageAt; // -1: none
        bool cutLastPage;
        const char *reason; // nullptr: the copy is taken
    } cases[] = {
        {"a whole copy", false, -1, false, nullptr},
        {"a whole copy of an older file", true, -1, false, nullptr},
        {"the last page missing", false, -1, true, "not as long"},
        {"the salt changed", false, 3, false, "first bytes"},
        {"the first page damaged", false, 100, false, "read back"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase fixture;
        auto db = Database::open(c.olderFile ? writeOlderFile(fixture) : fixture.path(),
                                 kDatabasePassword, nullptr);
        ASSERT_NE(db, nullptr);
        const QString defaultPageSize = db->scalar("PRAGMA cipher_default_page_size").toString();
        // The open of an older file fills kept tables through the
        // connection's own temp schema, which then stays listed.
        const auto schemas = [&db] {
            const Rows listed = db->select("PRAGMA database_list");
            QStringList names;
            for (int r = 0; r < listed.size(); ++r)
                names << listed.at(r).text(1);
            return names;
        };
        const QStringList schemasBefore = schemas();
        const QStringList before = entriesOf(fixture.folder());
        const QString target = fixture.folder() + "/copy.mdb";
        BackupCopy copy(*db, target);
        while (copy.step() == BackupCopy::State::More && copy.done() < copy.total()) {
        }
        ASSERT_EQ(copy.done(), copy.total()) << copy.error().toStdString();
        QStringList parts = entriesOf(fixture.folder()).filter(".part");
        ASSERT_EQ(parts.size(), 1);
        QFile part(fixture.folder() + "/" + parts[0]);
        ASSERT_TRUE(part.open(QIODevice::ReadWrite));
        if (c.cutLastPage) {
            ASSERT_TRUE(part.resize(part.size() - (c.olderFile ? 1024 : 4096)));
        }
        if (c.damageAt >= 0) {
            part.seek(c.damageAt);
            const char byte = part.peek(1).at(0);
            part.write(QByteArray(1, char(byte ^ 0x5a)));
        }
        part.close();

        const BackupCopy::State finished = copy.step();
        if (c.reason) {
            EXPECT_EQ(finished, BackupCopy::State::Failed);
            EXPECT_TRUE(copy.error().contains(c.reason)) << copy.error().toStdString();
            EXPECT_EQ(entriesOf(fixture.folder()), before);
        } else {
            EXPECT_EQ(finished, BackupCopy::State::Done) << copy.error().toStdString();
            QString error;
            auto reopened = Database::open(target, kDatabasePassword, &error);
            ASSERT_NE(reopened, nullptr) << error.toStdString();
            EXPECT_EQ(reopened->scalar("SELECT count(*) FROM users").toInt(),
                      db->scalar("SELECT count(*) FROM users").toInt());
        }
        // The connection is as it was: nothing attached, no transaction, the
        // cipher's default for other files unchanged. A copy gone wrong is
        // not the file's damage, whichever check of the copy saw it first.
        EXPECT_FALSE(db->inTransaction());
        EXPECT_FALSE(db->damaged()) << db->damage().toStdString();
        EXPECT_EQ(schemas(), schemasBefore);
        EXPECT_TRUE(schemasBefore.size() == 1 || schemasBefore == QStringList({"main", "temp"}))
            << schemasBefore.join(' ').toStdString();
        EXPECT_EQ(db->scalar("PRAGMA cipher_default_page_size").toString(), defaultPageSize);
    }
}

TEST(DatabaseBackup, AnotherProgramsUnsavedWorkIsNeitherWaitedForNorCopied)
{
    TestDatabase fixture;
    auto db = fixture.open();
    auto other = fixture.open();
    ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));
    ASSERT_TRUE(other->exec("INSERT INTO users VALUES (?, ?, ?)", {"clerk", "x", "0"}));
    const QString copy = fixture.folder() + "/copy.mdb";
    QString error;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(backup(*db, copy, error)) << error.toStdString();
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_TRUE(other->exec("COMMIT"));
    auto reopened = Database::open(copy, kDatabasePassword, &error);
    ASSERT_NE(reopened, nullptr) << error.toStdString();
    EXPECT_EQ(reopened->scalar("SELECT count(*) FROM users WHERE userids = 'clerk'").toInt(), 0);
}

TEST(Messages, GoThroughTheInstalledSinkWithTheProgramTitle)
{
    ScriptedMessages messages;
    messages.answer(Answer::Yes);
    messages.answer(Answer::Yes);
    Messages::info("Saved!");
    Messages::warning("Careful", "Item Section");
    Messages::plain("Done.");
    EXPECT_TRUE(Messages::askYesNo("Do you want Backup?"));
    EXPECT_TRUE(Messages::askYesNoPlain("Delete?"));
    EXPECT_FALSE(Messages::askYesNo("Again?")); // no answer queued: No
    EXPECT_EQ(messages.shown(), QStringList({"Saved!", "Careful", "Done."}));
    EXPECT_EQ(messages.kinds().last(), MessageKind::Plain);
    EXPECT_EQ(messages.asked(), QStringList({"Do you want Backup?", "Delete?", "Again?"}));
    EXPECT_EQ(messages.plainAsked(), QStringList({"Delete?"}));
    EXPECT_EQ(messages.titles().first(), "Quorry Tesselin");
    EXPECT_EQ(messages.titles().at(1), "Item Section");
}

TEST(DatabaseReads, ScalarTellsFailureNoRowNullAndValueApart)
{
    TestDatabase fixture;
    auto db = fixture.open();
    ASSERT_TRUE(db->exec("CREATE TABLE t (a TEXT)"));
    ASSERT_TRUE(db->exec("INSERT INTO t VALUES (NULL), ('x')"));

    const Scalar failed = db->scalar("SELECT a FROM no_such_table");
    EXPECT_FALSE(failed.ok());
    EXPECT_FALSE(failed.error().isEmpty());

    const Scalar none = db->scalar("SELECT a FROM t WHERE a = 'y'");
    EXPECT_TRUE(none.ok());
    EXPECT_FALSE(none.hasRow());

    const Scalar null = db->scalar("SELECT a FROM t WHERE a IS NULL");
    EXPECT_TRUE(null.ok());
    EXPECT_TRUE(null.hasRow());
    EXPECT_TRUE(null.isNull());

    const Scalar value = db->scalar("SELECT a FROM t WHERE a = ?", {"x"});
    EXPECT_TRUE(value.ok() && value.hasRow() && !value.isNull());
    EXPECT_EQ(value.toString(), "x");

    const Loaded<QStringList> column = db->readColumn("The column could not be read.", "SELECT a FROM t");
    ASSERT_TRUE(column.ok());
    EXPECT_EQ(*column, QStringList{"x"});
    const Loaded<QStringList> missing = db->readColumn("The column could not be read.", "SELECT a FROM no_such_table");
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.message().startsWith("The column could not be read.\n\nno such table"))
        << missing.message().toStdString();
}

TEST(DatabaseReads, RowOutlivesItsResult)
{
    TestDatabase fixture;
    auto db = fixture.open();
    const Row row = db->select("SELECT 'Crocin' AS Description, 12.5 AS Rate").first();
    EXPECT_EQ(row.text("description"), "Crocin");
    EXPECT_DOUBLE_EQ(row.number("Rate"), 12.5);
    EXPECT_TRUE(db->select("SELECT 1 WHERE 0").first().isNull(0));
}

namespace {

int rowsOf(Database &db)
{
    return db.scalar("SELECT count(*) FROM t").toInt();
}

} // namespace

TEST(DatabaseSave, CommitsEverythingOrNothing)
{
    TestDatabase fixture;
    auto db = fixture.open();
    ASSERT_TRUE(db->exec("CREATE TABLE t (a TEXT NOT NULL)"));

    {
        Save save(*db, "The rows could not be saved.");
        EXPECT_TRUE(save.exec("INSERT INTO t VALUES (?)", {"one"}));
        EXPECT_TRUE(save.exec("INSERT INTO t VALUES (?)", {"two"}));
        const ActionResult result = save.commit("Saved!");
        EXPECT_TRUE(result.done);
        EXPECT_EQ(result.message(), "Saved!");
    }
    EXPECT_EQ(rowsOf(*db), 2);

    // The last statement fails: the first is taken back and later ones are
    // not run.
    {
        Save save(*db, "The rows could not be saved.");
        EXPECT_TRUE(save.exec("INSERT INTO t VALUES (?)", {"three"}));
        EXPECT_FALSE(save.exec("INSERT INTO t VALUES (?)", {QVariant()}));
        EXPECT_FALSE(save.exec("INSERT INTO t VALUES (?)", {"four"}));
        const ActionResult result = save.commit("Saved!");
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.outcome, ActionResult::Outcome::Failed);
        EXPECT_TRUE(result.message().startsWith("The rows could not be saved.\n\n"));
        EXPECT_TRUE(result.message().contains("NOT NULL")) << result.message().toStdString();
    }
    EXPECT_EQ(rowsOf(*db), 2);

    // A refusal after a write: leaving without commit takes the write back.
    {
        Save save(*db, "The rows could not be saved.");
        EXPECT_TRUE(save.exec("INSERT INTO t VALUES (?)", {"five"}));
    }
    EXPECT_EQ(rowsOf(*db), 2);

    // A failed read inside the save fails it.
    {
        Save save(*db, "The rows could not be saved.");
        EXPECT_FALSE(save.scalar("SELECT a FROM no_such_table").ok());
        EXPECT_FALSE(save.exec("INSERT INTO t VALUES (?)", {"six"}));
        EXPECT_FALSE(save.commit().done);
    }
    EXPECT_EQ(rowsOf(*db), 2);
}

TEST(DatabaseSave, ASaveThatCannotBeginWritesNothing)
{
    TestDatabase fixture;
    auto db = fixture.open();
    ASSERT_TRUE(db->exec("CREATE TABLE t (a TEXT NOT NULL)"));
    auto other = fixture.open();
    ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));
    sqlite3_busy_timeout(DatabaseInternals::handle(*db), 0);
    {
        Save save(*db, "The rows could not be saved.");
        EXPECT_FALSE(save.ok());
        EXPECT_FALSE(save.exec("INSERT INTO t VALUES (?)", {"one"}));
        const ActionResult result = save.commit("Saved!");
        EXPECT_EQ(result.outcome, ActionResult::Outcome::Failed);
        EXPECT_TRUE(result.message().contains("locked")) << result.message().toStdString();
    }
    ASSERT_TRUE(other->exec("ROLLBACK"));
    EXPECT_EQ(rowsOf(*db), 0);
}

// A file with a damaged page, as a failing disk leaves it: the first read
// that meets the damage says the file is damaged and where the last back-up
// is, and writes nothing; no back-up of it is ever said to be taken. The
// open reads no page but the first (reading all of them cost seconds at
// every start): it refuses only a file shorter than its pages.
TEST(DamagedFile, IsNamedAtTheFirstReadThatMeetsItAndNeverBackedUp)
{
    enum class Damage { FlippedByte, CutMidPage, LastPageCut };
    const struct
    {
        const char *what;
        // The page damaged, found in the file as it was written.
        const char *page;
        Damage damage;
    } cases[] = {
        {"a byte of a data page", "SELECT rootpage FROM sqlite_master WHERE name = 'Filler'",
         Damage::FlippedByte},
        {"a byte of an index page",
         "SELECT rootpage FROM sqlite_master WHERE name = 'ixFillerText'", Damage::FlippedByte},
        {"a byte of the last page", "PRAGMA page_count", Damage::FlippedByte},
        {"the file cut in the middle of its last page", "PRAGMA page_count", Damage::CutMidPage},
        {"the file cut by its whole last page", "PRAGMA page_count", Damage::LastPageCut},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase fixture;
        auto db = fixture.open();
        // Enough rows for the table and its index to take pages of their own,
        // the last of the file among them.
        ASSERT_TRUE(db->exec("CREATE TABLE Filler (Id INTEGER PRIMARY KEY, Body TEXT)"));
        ASSERT_TRUE(db->exec("INSERT INTO Filler (Body) WITH RECURSIVE n(i) AS (SELECT 1 UNION"
                             " ALL SELECT i + 1 FROM n WHERE i < 3000)"
                             " SELECT printf('row %06d of the filler table', i) FROM n"));
        ASSERT_TRUE(db->exec("CREATE INDEX ixFillerText ON Filler(Body)"));
        // Stamped again for the schema as it now stands, as an open leaves a
        // file up to date: the open below has nothing to write.
        ASSERT_EQ(FileUpgrade(*db).runToEnd(), QString());
        const qint64 page = db->scalar(c.page).toLongLong();
        const int pageSize = db->scalar("PRAGMA page_size").toInt();
        ASSERT_GT(page, 1);
        ASSERT_TRUE(QDir(fixture.folder()).mkpath("Backup"));
        const QString good = fixture.folder() + "/Backup/" + BackupCopy::datedName(QDateTime(QDate(2026, 12, 1), QTime(18, 0)));
        ASSERT_TRUE(db->backupTo(good).ok());

        const qint64 size = QFileInfo(fixture.path()).size();
        if (c.damage == Damage::CutMidPage) {
            ASSERT_TRUE(QFile::resize(fixture.path(), size - pageSize / 2));
        } else if (c.damage == Damage::LastPageCut) {
            ASSERT_TRUE(QFile::resize(fixture.path(), size - pageSize));
        } else {
            flipByteInPage(fixture.path(), page, pageSize);
        }
        const QByteArray damaged = fileBytes(fixture.path());
        // The connection's cache forgets what it read before the damage.
        sqlite3_db_release_memory(DatabaseInternals::handle(*db));

        const auto saysDamaged = [&](const QString &text) {
            EXPECT_TRUE(text.contains("is damaged")) << text.toStdString();
            EXPECT_TRUE(text.contains(QDir::toNativeSeparators(good))) << text.toStdString();
        };
        // Every row and its index entry, read through the damaged page.
        const QString throughTheDamage =
            "SELECT count(*) FROM Filler NOT INDEXED WHERE Body LIKE '%5%'"
            " AND Body IN (SELECT Body FROM Filler INDEXED BY ixFillerText WHERE Body >= '')";

        QString error;
        auto reopened = Database::open(fixture.path(), kDatabasePassword, &error);
        if (c.damage == Damage::FlippedByte) {
            ASSERT_NE(reopened, nullptr) << error.toStdString();
            const Scalar first = reopened->scalar(throughTheDamage);
            EXPECT_FALSE(first.ok());
            saysDamaged(first.error());
            reopened.reset();
        } else {
            EXPECT_EQ(reopened, nullptr);
            saysDamaged(error);
        }
        EXPECT_EQ(fileBytes(fixture.path()), damaged);

        // A connection open before the damage says so at its first read too.
        const Scalar read = db->scalar(throughTheDamage);
        EXPECT_FALSE(read.ok());
        saysDamaged(read.error());

        const QString copy = fixture.folder() + "/copy.mdb";
        const Done taken = db->backupTo(copy);
        EXPECT_FALSE(taken.ok());
        EXPECT_TRUE(taken.message().contains("damaged")) << taken.message().toStdString();
        EXPECT_FALSE(QFileInfo::exists(copy));
        EXPECT_EQ(fileBytes(fixture.path()), damaged);
    }
}

// The back-up checks each page's code as it copies it: a byte flipped in any
// page refuses the back-up and names the damage and the last good copy, and
// from then on the connection writes nothing to the file; what can be read
// is read, and the connection's own temporary tables are still written.
TEST(DamagedFile, AByteFlippedInAnyPageRefusesTheBackUpAndEveryWriteAfterIt)
{
    const struct
    {
        const char *what;
        bool olderFile;
        const char *page;
        int fillerRows; // rows of some 4 KB each besides the short ones
    } cases[] = {
        {"the first page, past its header", false, "SELECT 1", 0},
        {"a data page in the middle of the file", false,
         "SELECT rootpage + 2 FROM sqlite_master WHERE name = 'Filler'", 0},
        {"an index page", false, "SELECT rootpage FROM sqlite_master WHERE name = 'ixFillerText'",
         0},
        {"the last page", false, "PRAGMA page_count", 0},
        {"a data page of an older file of small pages", true,
         "SELECT rootpage + 2 FROM sqlite_master WHERE name = 'Filler'", 0},
        // A file of many pieces, whose pages are checked while the next
        // pieces are written: a page of a piece between others, and the
        // last page, whose piece is checked after every piece is written.
        {"a page in a piece of many", false,
         "SELECT rootpage + 3000 FROM sqlite_master WHERE name = 'Filler'",
         3000},
        {"the last page of many pieces", false, "PRAGMA page_count", 3000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase fixture;
        const QString path = c.olderFile ? writeOlderFile(fixture) : fixture.path();
        QString error;
        auto db = Database::open(path, kDatabasePassword, &error);
        ASSERT_NE(db, nullptr) << error.toStdString();
        ASSERT_TRUE(db->exec("CREATE TABLE Filler (Id INTEGER PRIMARY KEY, Body TEXT)"));
        ASSERT_TRUE(db->exec("INSERT INTO Filler (Body) WITH RECURSIVE n(i) AS (SELECT 1 UNION"
                             " ALL SELECT i + 1 FROM n WHERE i < 3000)"
                             " SELECT printf('row %06d of the filler table', i) FROM n"));
        ASSERT_TRUE(db->exec("INSERT INTO Filler (Body) WITH RECURSIVE n(i) AS (SELECT 1 UNION"
                             " ALL SELECT i + 1 FROM n WHERE i < ?) SELECT hex(randomblob(2000))"
                             " FROM n WHERE i <= ?",
                             {c.fillerRows, c.fillerRows}));
        ASSERT_TRUE(db->exec("CREATE INDEX ixFillerText ON Filler(Body)"));
        ASSERT_TRUE(QDir(fixture.folder()).mkpath("Backup"));
        const QString good = fixture.folder() + "/Backup/"
            + BackupCopy::datedName(QDateTime(QDate(2026, 12, 1), QTime(18, 0)));
        ASSERT_TRUE(db->backupTo(good).ok());
        EXPECT_FALSE(db->damaged());

        const qint64 page = db->scalar(c.page).toLongLong();
        const int pageSize = db->scalar("PRAGMA page_size").toInt();
        ASSERT_GT(page, 0);
        ASSERT_EQ(pageSize, c.olderFile ? 1024 : 4096);
        flipByteInPage(path, page, pageSize);
        sqlite3_db_release_memory(DatabaseInternals::handle(*db));
        const QByteArray damaged = fileBytes(path);
        const QStringList entries = entriesOf(fixture.folder());

        const Done taken = db->backupTo(fixture.folder() + "/copy.mdb");
        EXPECT_FALSE(taken.ok());
        EXPECT_TRUE(taken.message().contains(QStringLiteral("page %1 of its").arg(page)))
            << taken.message().toStdString();
        EXPECT_TRUE(taken.message().contains(QDir::toNativeSeparators(good)))
            << taken.message().toStdString();
        EXPECT_EQ(entriesOf(fixture.folder()), entries);
        EXPECT_TRUE(db->damaged());

        EXPECT_FALSE(db->exec("INSERT INTO users VALUES (?, ?, ?)", {"clerk", "x", "0"}));
        EXPECT_TRUE(db->lastError().contains("is damaged")) << db->lastError().toStdString();
        {
            Save save(*db, "The user could not be saved.");
            save.exec("DELETE FROM users WHERE userids = ?", {"clerk"});
            const ActionResult result = save.commit("Saved!");
            EXPECT_FALSE(result.done);
            EXPECT_TRUE(result.message().contains(QDir::toNativeSeparators(good)))
                << result.message().toStdString();
        }
        EXPECT_FALSE(db->exec("CREATE INDEX ixUsersType ON users(usertype)"));
        EXPECT_FALSE(db->exec("PRAGMA user_version = 7"));
        // With its first page damaged nothing of the file reads.
        EXPECT_EQ(db->scalar("SELECT count(*) FROM users").ok(), page > 1);
        EXPECT_TRUE(db->exec("CREATE TEMP TABLE Picked (Id INTEGER PRIMARY KEY)"));
        EXPECT_TRUE(db->exec("INSERT INTO Picked (Id) VALUES (1)"));
        EXPECT_EQ(fileBytes(path), damaged);
    }
}

namespace {

// The pages at the end of `path` (of `pageSize`-byte pages) whose bytes are
// all zero, counted back from the last.
qint64 zeroPagesAtTheEnd(const QString &path, int pageSize)
{
    const QByteArray bytes = fileBytes(path);
    qint64 zero = 0;
    for (qint64 at = bytes.size() - pageSize; at >= 0; at -= pageSize) {
        if (bytes.mid(at, pageSize).count('\0') != pageSize)
            break;
        ++zero;
    }
    return zero;
}

void zeroPage(const QString &path, qint64 page, int pageSize)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek((page - 1) * pageSize));
    ASSERT_EQ(file.write(QByteArray(pageSize, '\0')), pageSize);
}

} // namespace

// SQLite does not write a page it freed in the change that made it: where
// the file grew over such pages they read as zeros, and no code of the
// cipher matches them. They are free, so the file is sound: its back-up is
// taken, the open's check finds nothing, and saves go on. A page the
// database uses whose bytes are zero is damage, named as any other.
TEST(DamagedFile, FreePagesTheFileNeverWroteAreNoDamage)
{
    TestDatabase fixture;
    auto db = fixture.open();
    ASSERT_TRUE(db->exec("CREATE TABLE Filler (Id INTEGER PRIMARY KEY, Body TEXT)"));
    ASSERT_TRUE(db->exec("INSERT INTO Filler (Body) WITH RECURSIVE n(i) AS (SELECT 1 UNION"
                         " ALL SELECT i + 1 FROM n WHERE i < 2000)"
                         " SELECT printf('row %06d of the filler table', i) FROM n"));
    {
        // Rows written and deleted in one change: the pages they took are
        // freed before the file ever holds them.
        Transaction change(*db);
        ASSERT_TRUE(db->exec("CREATE TABLE Scratch (Id INTEGER PRIMARY KEY, Body BLOB)"));
        ASSERT_TRUE(db->exec("INSERT INTO Scratch (Body) WITH RECURSIVE n(i) AS (SELECT 1"
                             " UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                             " SELECT randomblob(1500) FROM n"));
        ASSERT_TRUE(db->exec("DELETE FROM Scratch"));
        ASSERT_TRUE(change.commit());
    }
    const int pageSize = db->scalar("PRAGMA page_size").toInt();
    // The fixture is what it is meant to be: free pages of zeros at the end.
    ASSERT_GT(db->scalar("PRAGMA freelist_count").toLongLong(), 100);
    ASSERT_GT(zeroPagesAtTheEnd(fixture.path(), pageSize), 0);
    ASSERT_EQ(db->scalar("PRAGMA quick_check").toString(), "ok");

    ASSERT_TRUE(QDir(fixture.folder()).mkpath("Backup"));
    const QString good = fixture.folder() + "/Backup/"
        + BackupCopy::datedName(QDateTime(QDate(2026, 12, 1), QTime(18, 0)));
    const Done taken = db->backupTo(good);
    ASSERT_TRUE(taken.ok()) << taken.message().toStdString();
    EXPECT_FALSE(db->damaged());
    EXPECT_EQ(fileBytes(good), fileBytes(fixture.path()));
    EXPECT_EQ(db->damage(), QString());
    {
        QString error;
        auto copy = Database::open(good, kDatabasePassword, &error);
        ASSERT_NE(copy, nullptr) << error.toStdString();
        EXPECT_EQ(copy->scalar("SELECT count(*) FROM Filler").toLongLong(), 2000);
    }
    // Saves go on, and a second back-up is taken after them.
    ASSERT_TRUE(db->exec("INSERT INTO Filler (Body) VALUES ('after the back-up')"));
    const Done again = db->backupTo(fixture.folder() + "/again.mdb");
    EXPECT_TRUE(again.ok()) << again.message().toStdString();

    // A page the database uses, its bytes zero: damage, as a flipped byte.
    const qint64 used = db->scalar("SELECT rootpage FROM sqlite_master WHERE name = 'Filler'")
                            .toLongLong();
    ASSERT_GT(used, 1);
    zeroPage(fixture.path(), used, pageSize);
    sqlite3_db_release_memory(DatabaseInternals::handle(*db));
    const QString named = QStringLiteral("page %1 of its").arg(used);
    EXPECT_TRUE(db->damage().contains(named)) << db->damage().toStdString();
    const Done refused = db->backupTo(fixture.folder() + "/copy.mdb");
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.message().contains(named)) << refused.message().toStdString();
    EXPECT_TRUE(refused.message().contains(QDir::toNativeSeparators(good)))
        << refused.message().toStdString();
    EXPECT_FALSE(QFileInfo::exists(fixture.folder() + "/copy.mdb"));
    EXPECT_TRUE(db->damaged());
}
