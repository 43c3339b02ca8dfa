#include "core/DocumentKinds.h"

#include "core/FileUpgrade.h"
#include "core/Schema.h"
#include "core/StatementTrace.h"
#include "support/DatabaseFixture.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

using namespace DocumentKinds;

// Where the register places each table: "kind", "master", "work" or
// "postings", once each (kinds sharing a header share its tables).
std::map<QString, QStringList> placesOfTables()
{
    std::map<QString, QStringList> places;
    const auto place = [&places](const QString &table, const QString &where) {
        QStringList &found = places[table];
        if (!found.contains(where) || where != QLatin1String("kind"))
            found << where;
    };
    for (const Kind &kind : kinds()) {
        for (const Table &table : kind.tables)
            place(table.name, QStringLiteral("kind"));
    }
    for (const Listed &table : masterTables())
        place(table.name, QStringLiteral("master"));
    for (const Listed &table : workTables())
        place(table.name, QStringLiteral("work"));
    place(postingsTable(), QStringLiteral("postings"));
    return places;
}

} // namespace

// A table the schema gains is placed in the register before anything that
// removes documents can miss it; a name the register keeps must be a table.
TEST(DocumentKinds, EveryTableOfTheFileHasOnePlaceInTheRegister)
{
    std::map<QString, QStringList> places = placesOfTables();
    for (const Schema::Table &table : Schema::tables()) {
        const QString name = QLatin1String(table.name);
        EXPECT_EQ(places[name].size(), 1)
            << name.toStdString() << " is placed as: " << places[name].join(", ").toStdString();
    }
    for (const auto &[name, where] : places)
        EXPECT_NE(Schema::findTable(name), nullptr) << name.toStdString() << " is no table";
    for (const auto *list : {&masterTables(), &workTables()}) {
        for (const Listed &table : *list)
            EXPECT_FALSE(table.reason.trimmed().isEmpty()) << table.name.toStdString();
    }
}

// Kinds sharing a table share its key: one key finds one document's rows,
// whichever kind it is.
TEST(DocumentKinds, EachKindNamesColumnsItsTablesHold)
{
    std::map<QString, QString> keys;
    std::set<Id> ids;
    for (const Kind &kind : kinds()) {
        SCOPED_TRACE(kind.name.toStdString());
        EXPECT_TRUE(ids.insert(kind.id).second);
        for (const Table &table : kind.tables) {
            EXPECT_TRUE(Schema::hasColumn(table.name, table.key)) << table.name.toStdString();
            for (const QString &column : table.part)
                EXPECT_TRUE(Schema::hasColumn(table.name, column)) << column.toStdString();
            const auto [stored, fresh] = keys.emplace(table.name, table.key);
            EXPECT_EQ(stored->second, table.key) << table.name.toStdString();
        }
        QStringList tables;
        for (const Table &table : kind.tables)
            tables << table.name;
        // Stock moved by a kind is moved by its lines.
        EXPECT_TRUE(kind.lines.isEmpty() || tables.contains(kind.lines));
        EXPECT_TRUE(kind.stock == Stock::None || !kind.lines.isEmpty());
        // A kind a merge brings in names its day, and its party where it has
        // one, on a table of its own.
        if (kind.merged()) {
            EXPECT_TRUE(tables.contains(kind.named.table));
            EXPECT_TRUE(Schema::hasColumn(kind.named.table, kind.named.date));
            EXPECT_TRUE(kind.named.party.isEmpty()
                        || Schema::hasColumn(kind.named.table, kind.named.party));
        }
        // A kind without a condition has its header to itself.
        EXPECT_TRUE(!kind.condition.isEmpty() || withHeader(kind.header().name).size() == 1);
        // A party's information goes with its master, never a posting the
        // books would then miss.
        EXPECT_TRUE(kind.parties == Parties::None || !kind.posting.posts());
        const Posting &posting = kind.posting;
        if (!posting.posts())
            continue;
        EXPECT_TRUE(Schema::hasColumn(posting.table, kind.header().key));
        EXPECT_TRUE(Schema::hasColumn(posting.table, posting.billNoColumn));
        EXPECT_FALSE(posting.billType.isEmpty() && posting.billTypeColumn.isEmpty());
        EXPECT_TRUE(posting.billTypeColumn.isEmpty()
                    || Schema::hasColumn(posting.table, posting.billTypeColumn));
    }
    EXPECT_EQ(ids.size(), size_t(Id::CForm) + 1); // every kind has its entry
}

// Each series names three columns of settings and, when it numbers something
// stored, the column its numbers stand in; every series a kind takes is one
// of the documents' series.
TEST(DocumentKinds, EachSeriesNamesColumnsOfSettingsAndOfWhatItNumbers)
{
    std::set<QString> names;
    for (const Series &series : settingsSeries()) {
        SCOPED_TRACE(series.name.toStdString());
        EXPECT_TRUE(names.insert(series.name).second);
        EXPECT_EQ(seriesNamed(series.name), &series);
        for (const QString &column : {series.mode, series.prefix, series.start})
            EXPECT_TRUE(Schema::hasColumn(QStringLiteral("settings"), column))
                << column.toStdString();
        EXPECT_TRUE(series.table.isEmpty() || Schema::hasColumn(series.table, series.numberColumn));
    }
    EXPECT_EQ(names.size(), numberingSeries().size() + 2); // the item codes and quotations
    for (const Kind &kind : kinds()) {
        for (const QString &name : kind.series) {
            const Series *series = seriesNamed(name);
            ASSERT_NE(series, nullptr) << name.toStdString();
            EXPECT_TRUE(std::any_of(numberingSeries().begin(), numberingSeries().end(),
                                    [&](const Series &s) { return s.name == series->name; }))
                << name.toStdString();
        }
    }
    EXPECT_EQ(seriesNamed(QStringLiteral("Cash")), nullptr);
}

// A document's rows are deleted, and its postings' documents found, by its
// key without reading through years of other documents.
TEST(DocumentKinds, EachTableOfAKindIsFoundByItsKeyThroughAnIndex)
{
    TestDatabase fixture;
    auto db = fixture.open();
    for (const Kind &kind : kinds()) {
        for (const Table &table : kind.tables) {
            const QStringList plan =
                StatementTrace::planOf(*db, QStringLiteral("DELETE") + table.byKey());
            ASSERT_FALSE(plan.isEmpty()) << table.name.toStdString();
            EXPECT_TRUE(plan.join('\n').contains("INDEX"))
                << kind.name.toStdString() << ", " << table.name.toStdString() << ": "
                << plan.join('\n').toStdString();
        }
    }
}

// Each document takes an identity of its own as it is first stored, keeps
// it through every change of what it says, and leaves it among the removed
// once deleted; stored again under it (a voucher saved over) it is no longer
// removed. A document is found by its identity, and a removed one too,
// through an index.
TEST(DocumentKinds, EachDocumentKeepsAnIdentityOfItsOwn)
{
    TestDatabase fixture;
    auto db = fixture.open();
    const auto identities = [&db](const QString &table) {
        QStringList found;
        const Rows rows = db->select(
            QString("SELECT DocumentIdentity FROM %1 ORDER BY rowid").arg(table));
        for (int r = 0; r < rows.size(); ++r)
            found << rows.at(r).text(0);
        return found;
    };
    const auto removed = [&db](const QString &identity) {
        return db->scalar("SELECT TableName FROM RemovedDocuments WHERE DocumentIdentity = ?",
                          {identity})
            .toString();
    };
    for (const QString &table : identityTables()) {
        SCOPED_TRACE(table.toStdString());
        const auto kind = std::find_if(kinds().begin(), kinds().end(), [&](const Kind &k) {
            return k.identityTable() == table;
        });
        ASSERT_NE(kind, kinds().end());
        const QString key = Schema::quoteName(kind->header().key);
        ASSERT_TRUE(db->exec(QString("INSERT INTO %1 (%2) VALUES (7), (8)").arg(table, key)));
        const QStringList given = identities(table);
        ASSERT_EQ(given.size(), 2);
        EXPECT_EQ(given.at(0).size(), 32);
        EXPECT_NE(given.at(0), given.at(1));

        EXPECT_FALSE(db->exec(
            QString("UPDATE %1 SET DocumentIdentity = 'another' WHERE %2 = 7").arg(table, key)));
        ASSERT_TRUE(db->exec(QString("UPDATE %1 SET %2 = 9 WHERE %2 = 7").arg(table, key)));
        EXPECT_EQ(identities(table), given);

        ASSERT_TRUE(db->exec(QString("DELETE FROM %1 WHERE %2 = 9").arg(table, key)));
        EXPECT_EQ(removed(given.at(0)), table);
        ASSERT_TRUE(db->exec(QString("INSERT INTO %1 (%2, DocumentIdentity) VALUES (9, ?)")
                                 .arg(table, key),
                             {given.at(0)}));
        EXPECT_EQ(removed(given.at(0)), QString());
        ASSERT_TRUE(db->exec(QString("DELETE FROM %1").arg(table)));

        for (const QString &look : {QString("SELECT 1 FROM %1 WHERE DocumentIdentity = ?").arg(table),
                                    QString("SELECT 1 FROM RemovedDocuments"
                                            " WHERE DocumentIdentity = ?")}) {
            const QStringList plan = StatementTrace::planOf(*db, look);
            EXPECT_TRUE(plan.join('\n').contains("INDEX")) << look.toStdString();
        }
    }
}

// Every save that changes a document gives it a new revision, one however
// many of its rows the save writes, and the file keeps each revision the
// document had before (once a save that made it was committed): a line
// added, a line changed, the header changed; a change made while revisions
// are set aside leaves it; a document removed leaves its last one recorded.
// A production (its lines and takings) and a voucher (one row) alike.
TEST(DocumentKinds, EachChangeOfADocumentGivesItANewRevisionAndKeepsItsEarlierOnes)
{
    struct Case
    {
        const char *identityTable;
        const char *key;
        std::vector<const char *> written; // in one transaction: the document made
        std::vector<std::vector<const char *>> changes; // each a transaction
        const char *aside;   // a change made with revisions set aside
        const char *removed; // the whole document taken off
    };
    const Case cases[] = {
        {"IssueSlips",
         "IssueSlipNo",
         {"INSERT INTO IssueSlips (IssueSlipNo, CName) VALUES (5, 'Ram')",
          "INSERT INTO Sales (IssueSlipNo, BillNo) VALUES (5, '1')",
          "INSERT INTO SaleItems (IssueSlipNo, ItemCode, Quantity) VALUES (5, 'P1', 1), (5, 'P2', 1)"},
         {{"INSERT INTO SaleItems (IssueSlipNo, ItemCode, Quantity) VALUES (5, 'P3', 2)"},
          {"UPDATE SaleItems SET Quantity = 4 WHERE IssueSlipNo = 5",
           "UPDATE Sales SET NetAmount = 40 WHERE IssueSlipNo = 5"},
          {"UPDATE IssueSlips SET CName = 'Shyam' WHERE IssueSlipNo = 5"},
          {"DELETE FROM SaleItems WHERE IssueSlipNo = 5 AND ItemCode = 'P3'"}},
         "UPDATE SaleItems SET Quantity = 9 WHERE IssueSlipNo = 5",
         "DELETE FROM SaleItems WHERE IssueSlipNo = 5; DELETE FROM Sales WHERE IssueSlipNo = 5;"
         " DELETE FROM IssueSlips WHERE IssueSlipNo = 5"},
        {"ProductionDetails",
         "PCode",
         {"INSERT INTO ProductionDetails (PCode, ItemCode, Quantity) VALUES (3, 'F1', 4)",
          "INSERT INTO ProductionMaterials (PCode, MaterialCode, Quantity) VALUES (3, 'M1', 8)"},
         {{"UPDATE ProductionMaterials SET Quantity = 6 WHERE PCode = 3"},
          {"UPDATE ProductionDetails SET Quantity = 3 WHERE PCode = 3"}},
         "UPDATE ProductionMaterials SET Quantity = 5 WHERE PCode = 3",
         "DELETE FROM ProductionMaterials WHERE PCode = 3; DELETE FROM ProductionDetails"
         " WHERE PCode = 3"},
        {"Journal",
         "ChequeNo",
         {"INSERT INTO Journal (ChequeNo, PayAmt) VALUES (100001, 50)"},
         {{"UPDATE Journal SET PayAmt = 60 WHERE ChequeNo = 100001"},
          {"UPDATE Journal SET Description = 'rent' WHERE ChequeNo = 100001"}},
         "UPDATE Journal SET PayAmt = 70 WHERE ChequeNo = 100001",
         "DELETE FROM Journal WHERE ChequeNo = 100001"},
    };
    TestDatabase fixture;
    auto db = fixture.open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.identityTable);
        const QString read = QString("SELECT DISTINCT DocumentIdentity, DocumentRevision FROM %1"
                                     " WHERE %2 IS NOT NULL")
                                 .arg(c.identityTable, c.key);
        const auto earlier = [&db](const QString &identity) {
            QStringList found;
            const Rows rows = db->select("SELECT DocumentRevision FROM DocumentRevisions"
                                         " WHERE DocumentIdentity = ? ORDER BY rowid",
                                         {identity});
            for (int r = 0; r < rows.size(); ++r)
                found << rows.at(r).text(0);
            return found;
        };
        const auto inOneTransaction = [&db](const std::vector<const char *> &statements) {
            Transaction transaction(*db);
            for (const char *sql : statements) {
                for (const QString &one : QString(sql).split(';', Qt::SkipEmptyParts))
                    ASSERT_TRUE(db->exec(one)) << one.toStdString() << db->lastError().toStdString();
            }
            ASSERT_TRUE(transaction.commit());
        };
        inOneTransaction(c.written);
        Rows now = db->select(read);
        ASSERT_EQ(now.size(), 1);
        const QString identity = now.at(0).text(0);
        QStringList revisions{now.at(0).text(1)};
        EXPECT_EQ(revisions.first().size(), 32);
        EXPECT_EQ(earlier(identity), QStringList());
        for (const std::vector<const char *> &change : c.changes) {
            inOneTransaction(change);
            now = db->select(read);
            ASSERT_EQ(now.size(), 1);
            EXPECT_FALSE(revisions.contains(now.at(0).text(1))) << change.front();
            EXPECT_EQ(earlier(identity), revisions) << change.front();
            revisions << now.at(0).text(1);
        }
        {
            Database::RevisionsAside aside(*db);
            inOneTransaction({c.aside});
        }
        EXPECT_EQ(db->select(read).at(0).text(1), revisions.last());
        inOneTransaction({c.removed});
        EXPECT_EQ(earlier(identity), revisions);
    }
    for (const QString &look : {QString("SELECT 1 FROM DocumentRevisions WHERE DocumentIdentity = ?"
                                        " AND DocumentRevision = ?")}) {
        EXPECT_TRUE(StatementTrace::planOf(*db, look).join('\n').contains("INDEX"))
            << look.toStdString();
    }
}

// A file of an older program gives each of its documents an identity as it
// is brought up to date: two copies of it name their shared documents alike
// (each return row of a bill its own), the identity each copy then takes of
// its own playing no part; another older shop's documents of the same
// numbers are named otherwise.
TEST(DocumentKinds, AnOlderFilesDocumentsAreNamedAlikeInEachOfItsCopies)
{
    const auto older = [](const TestDatabase &file, const char *party) {
        auto db = file.open();
        ASSERT_TRUE(db->exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate) VALUES"
                             " (1, ?1, '2026-04-01'), (2, ?1, '2026-04-02')",
                             {QString::fromLatin1(party)}));
        ASSERT_TRUE(db->exec("INSERT INTO Cust_Replacement (IssueSlipNo, ItemCode, Customer)"
                             " VALUES (1, 'A1', ?1), (1, 'A1', ?1)",
                             {QString::fromLatin1(party)}));
        ASSERT_TRUE(db->exec("UPDATE settings SET FileIdentity = NULL"));
        for (const QString &table : identityTables()) {
            ASSERT_TRUE(db->exec(QString("DROP TRIGGER tr%1IdentityKept").arg(table)));
            ASSERT_TRUE(db->exec(QString("UPDATE %1 SET DocumentIdentity = NULL").arg(table)));
        }
    };
    const auto upgraded = [](const TestDatabase &file) {
        auto db = file.open();
        EXPECT_EQ(FileUpgrade(*db).runToEnd(), QString());
        QStringList named;
        for (const char *table : {"IssueSlips", "Cust_Replacement"}) {
            const Rows rows = db->select(
                QString("SELECT DocumentIdentity FROM %1 ORDER BY rowid").arg(table));
            for (int r = 0; r < rows.size(); ++r)
                named << rows.at(r).text(0);
        }
        named << db->scalar("SELECT FileIdentity FROM settings").toString();
        return named;
    };
    TestDatabase first;
    TestDatabase copy;
    TestDatabase shop;
    older(first, "Ravi");
    older(shop, "Meena");
    ASSERT_TRUE(QFile::remove(copy.path()));
    ASSERT_TRUE(QFile::copy(first.path(), copy.path()));

    const QStringList named = upgraded(first);
    const QStringList again = upgraded(copy);
    const QStringList other = upgraded(shop);
    ASSERT_EQ(named.size(), 5);
    EXPECT_EQ(QSet<QString>(named.begin(), named.end() - 1).size(), 4) << named.join(' ').toStdString();
    EXPECT_EQ(again.mid(0, 4), named.mid(0, 4));
    EXPECT_NE(again.last(), named.last());
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(other.at(i), named.at(i));
        // Neither file had an identity of its own: each name is derived
        // from what the row says, and tells so by its form.
        EXPECT_TRUE(identityFromContent(named.at(i))) << named.at(i).toStdString();
    }
}

// An opening row and a stock correction are known by an identity of their
// own as a document is: given as the row is written, kept as a carry adds
// to it in place, refused a change, recorded once the row is deleted. Two
// copies of one older file name a row alike though one copy carried into
// it meanwhile; the row of another batch is named otherwise.
TEST(DocumentKinds, AnOpeningRowAndACorrectionKeepAnIdentityOfTheirOwn)
{
    const char *const written[] = {
        "INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity) VALUES"
        " ('B1', 'TAB', 'P1', 10), ('B2', 'TAB', 'P1', 10)",
        "INSERT INTO StockMovement (MoveDate, Category, ItemCode, BatchNo, Kind, Quantity) VALUES"
        " ('2026-04-01', 'TAB', 'P1', 'B1', 'CORRECTION', 10),"
        " ('2026-04-01', 'TAB', 'P1', 'B2', 'CORRECTION', 10)"};
    ASSERT_EQ(rowIdentityTables(), (QStringList{"OpeningStock", "StockMovement"}));
    TestDatabase first;
    TestDatabase copy;
    {
        auto db = first.open();
        for (const char *sql : written)
            ASSERT_TRUE(db->exec(sql)) << sql;
        for (const QString &table : rowIdentityTables()) {
            SCOPED_TRACE(table.toStdString());
            const QString read =
                QString("SELECT DocumentIdentity FROM %1 ORDER BY rowid").arg(table);
            const Rows given = db->select(read);
            ASSERT_EQ(given.size(), 2);
            const QString identity = given.at(0).text(0);
            EXPECT_EQ(identity.size(), 32);
            EXPECT_NE(identity, given.at(1).text(0));
            ASSERT_TRUE(db->exec(QString("UPDATE %1 SET Quantity = Quantity - 3").arg(table)));
            EXPECT_EQ(db->select(read).at(0).text(0), identity);
            EXPECT_FALSE(db->exec(QString("UPDATE %1 SET DocumentIdentity = 'x'").arg(table)));
            ASSERT_TRUE(db->exec(QString("DELETE FROM %1 WHERE BatchNo = 'B1'").arg(table)));
            EXPECT_EQ(db->scalar("SELECT TableName FROM RemovedDocuments"
                                 " WHERE DocumentIdentity = ?",
                                 {identity})
                          .toString(),
                      table);
            const QStringList plan = StatementTrace::planOf(
                *db, QString("SELECT 1 FROM %1 WHERE DocumentIdentity = ?").arg(table));
            EXPECT_TRUE(plan.join('\n').contains("INDEX")) << plan.join('\n').toStdString();
        }
        // As an older program kept it.
        ASSERT_TRUE(db->exec("DELETE FROM OpeningStock"));
        ASSERT_TRUE(db->exec("DELETE FROM StockMovement"));
        for (const char *sql : written)
            ASSERT_TRUE(db->exec(sql)) << sql;
        for (const QString &table : rowIdentityTables()) {
            ASSERT_TRUE(db->exec(QString("DROP TRIGGER tr%1IdentityKept").arg(table)));
            ASSERT_TRUE(db->exec(QString("UPDATE %1 SET DocumentIdentity = NULL").arg(table)));
        }
    }
    ASSERT_TRUE(QFile::remove(copy.path()));
    ASSERT_TRUE(QFile::copy(first.path(), copy.path()));
    const auto upgraded = [](const TestDatabase &file, bool carried) {
        auto db = file.open();
        if (carried) {
            EXPECT_TRUE(db->exec("UPDATE OpeningStock SET Quantity = 4 WHERE BatchNo = 'B1'"));
        }
        EXPECT_EQ(FileUpgrade(*db).runToEnd(), QString());
        QStringList named;
        for (const QString &table : rowIdentityTables()) {
            const Rows rows = db->select(
                QString("SELECT DocumentIdentity FROM %1 ORDER BY rowid").arg(table));
            for (int r = 0; r < rows.size(); ++r)
                named << rows.at(r).text(0);
        }
        return named;
    };
    const QStringList named = upgraded(first, false);
    ASSERT_EQ(named.size(), 4);
    EXPECT_EQ(upgraded(copy, true), named);
    EXPECT_EQ(QSet<QString>(named.begin(), named.end()).size(), 4) << named.join(' ').toStdString();
    for (const QString &identity : named)
        EXPECT_TRUE(identityDerived(identity) && !identityFromContent(identity))
            << identity.toStdString();
}

namespace {

class DocumentKindsRows : public ::testing::Test, public DatabaseFixture
{
protected:
    // The documents as text, "Type/BillType/BillNo" each.
    static QStringList named(const std::vector<Postings::Document> &documents)
    {
        QStringList names;
        for (const Postings::Document &d : documents)
            names << d.type + QLatin1Char('/') + d.billType + QLatin1Char('/') + d.billNo;
        return names;
    }
};

} // namespace

// The one read of every kind posting on the bills' header names what the
// kinds' own reads name, one kind after another: the window's bills of each
// type, a bill never numbered, a slip without a bill.
TEST_F(DocumentKindsRows, TheKindsPostingOnATableNameTheirDocumentsInOneRead)
{
    const struct
    {
        qint64 slip;
        const char *type;
        const char *number;
        const char *formDate;
    } bills[] = {{1, "RETAIL", "R/1", "10:15:00 AM"}, {2, "TAX", "7", "2026-03-01"},
                 {3, "TAX", "8", "10:20:00 AM"},      {4, "ESTIMATE", "E/4", ""},
                 {5, "RETAIL", " ", "10:30:00 AM"},   {6, "TAX", "9", ""}};
    for (const auto &b : bills)
        exec("INSERT INTO Sales (IssueSlipNo, BillType, BillNo, FormDate) VALUES (?, ?, ?, ?)",
             {b.slip, b.type, b.number, b.formDate});
    for (qint64 slip = 1; slip <= 7; ++slip) {
        SCOPED_TRACE(slip);
        Save reading(db(), "read");
        std::vector<Postings::Document> byKind;
        for (const Kind *kind : postingOn("Sales")) {
            const std::vector<Postings::Document> found = documents(reading, *kind, slip).value();
            byKind.insert(byKind.end(), found.begin(), found.end());
        }
        QStringList ran;
        std::vector<Postings::Document> together;
        {
            StatementTrace trace(db());
            together = documentsOn(reading, "Sales", slip).value();
            ran = trace.statements();
        }
        EXPECT_EQ(named(together), named(byKind));
        EXPECT_EQ(ran.size(), 1);
        EXPECT_EQ(together.empty(), slip == 5 || slip == 7) << "unnumbered, or no bill";
    }
}
