/*
 * Exercises renames of accounts, items, taxes and other named things across the tables that store
 * those names, and the record that a rename leaves behind. Columns of the schema carry a Ref mark,
 * References turns the marks into places, and a rename rewrites those places inside a Save that
 * counts once it is committed. Most tests therefore write rows with an old name, rename inside a
 * Save, commit, and read the columns back. Another group walks the schema for text columns that
 * are named like a reference but carry no mark, so that a forgotten mark fails here. The last test
 * reads old names through the chain of recorded renames.
 */
#include "core/FileUpgrade.h"
#include "core/References.h"
#include "core/RenameRecord.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using Schema::Ref;

// Puts one row into `place.table` that names `value` (and `code` for an
// item pair) in the marked columns; every other column is left Null.
void insertNaming(Database &db, const References::Place &place, const QString &value,
                  const QString &code = {})
{
    // The first column is the code column where the place has one, else the plain column, and the
    // first value is chosen by the same test. The two lists are bound by position, so they have to
    // grow together.
    QStringList columns{Schema::quoteName(place.codeColumn.isEmpty() ? place.column
                                                                     : place.codeColumn)};
    QVariantList values{place.codeColumn.isEmpty() ? value : code};
    // An item pair adds its category second. For ProductComposition this gives the columns
    // rowmaterialcode, rowmaterialcategory with the values CR1, TABLETS.
    if (!place.codeColumn.isEmpty() && !place.column.isEmpty()) {
        columns << Schema::quoteName(place.column);
        values << value;
    }
    // A failed ASSERT returns from this helper only and the calling test runs on, so the message
    // of the database is printed here, where the cause is known.
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(Schema::quoteName(place.table), columns.join(", "),
                                 QStringList(values.size(), "?").join(", ")),
                        values))
        << db.lastError().toStdString();
}

QStringList valuesIn(Database &db, const References::Place &place, const QString &column)
{
    // A failed read becomes an empty list, so the caller's contains() check fails and names the
    // column.
    return db.readColumn({}, QStringLiteral("SELECT %1 FROM %2")
                              .arg(Schema::quoteName(column), Schema::quoteName(place.table)))
        .valueOr({});
}

// The kinds that are renamed by a single name. Items are absent because category and code together
// name them, and they go through renameItem instead.
const Ref kNameKinds[] = {Ref::Account, Ref::Supplier, Ref::Godown, Ref::Group, Ref::Unit,
                          Ref::Tax};

} // namespace

// Every marked column of the schema follows a rename; a column marked later
// is covered by this walk without a change here.
TEST(References, EveryMarkedColumnFollowsARename)
{
    TestDatabase fixture;
    auto db = fixture.open();
    const References references;
    for (Ref kind : kNameKinds) {
        // Each place gets a row of its own, even where several places share a table. That avoids
        // having to merge the columns of one table into one insert.
        for (const References::Place &place : references.places(kind))
            insertNaming(*db, place, "Old Name");
    }
    for (const References::Place &place : references.places(Ref::ItemCategory))
        insertNaming(*db, place, "TABLETS", "CR1");

    Save save(*db, "The rename could not be saved.");
    // The rows hold "Old Name" and the rename asks for "old name", so this passes only if the
    // match ignores letter case. The same holds for the item, written as TABLETS/CR1 and renamed
    // as tablets/cr1.
    for (Ref kind : kNameKinds)
        EXPECT_TRUE(references.rename(save, kind, "old name", "New Name"));
    // The last argument decides whether codes that stand without a category follow too. With false
    // the pairs alone are rewritten, which is what the places filled above need.
    EXPECT_TRUE(references.renameItem(save, {"tablets", "cr1"}, {"SYRUPS", "CR9"}, false));
    ASSERT_TRUE(save.commit().done);

    for (Ref kind : kNameKinds) {
        for (const References::Place &place : references.places(kind)) {
            // The check is contains() and not equality because a row written for another place
            // leaves this column Null. A row for Sales.Party, for example, adds a Null to the
            // values of Sales.TaxType.
            EXPECT_TRUE(valuesIn(*db, place, place.column).contains("New Name"))
                << place.table.toStdString() << "." << place.column.toStdString();
        }
    }
    for (const References::Place &place : references.places(Ref::ItemCategory)) {
        EXPECT_TRUE(valuesIn(*db, place, place.column).contains("SYRUPS"))
            << place.table.toStdString() << "." << place.column.toStdString();
        EXPECT_TRUE(valuesIn(*db, place, place.codeColumn).contains("CR9"))
            << place.table.toStdString() << "." << place.codeColumn.toStdString();
    }
}

TEST(References, TheSchemaMarksTheKnownPlaces)
{
    const References references;
    // Writes a place as "Table.Column", followed by "/CodeColumn" if it has one. A place with a
    // code alone has an empty column name, which is why LocationItem appears below as
    // "LocationItem./ItemCode".
    auto tablesOf = [&](Ref kind) {
        QStringList names;
        for (const References::Place &place : references.places(kind))
            names << place.table + "." + place.column + (place.codeColumn.isEmpty() ? "" : "/" + place.codeColumn);
        return names;
    };
    EXPECT_TRUE(tablesOf(Ref::Account).contains("IssueSlips.CName"));
    EXPECT_TRUE(tablesOf(Ref::Account).contains("AccountLedger.AccName"));
    // The Transaction column of a bill has a kind of its own, PaidInto, and must not turn up among
    // the places of Account.
    EXPECT_FALSE(tablesOf(Ref::Account).contains("Sales.Transaction"));
    EXPECT_EQ(tablesOf(Ref::PaidInto), QStringList{"Sales.Transaction"});
    EXPECT_TRUE(tablesOf(Ref::Account).contains("Customers.cname"));
    // This list is compared whole, as is the one for PaidInto, so marking a further column with
    // either kind needs a change here. The contains() checks leave room for more places.
    EXPECT_EQ(tablesOf(Ref::Supplier),
              (QStringList{"DocumentCarries.Supplier", "PaymentMade.Supplier"}));
    EXPECT_TRUE(tablesOf(Ref::ItemCategory).contains(
        "ProductComposition.rowmaterialcategory/rowmaterialcode"));
    EXPECT_TRUE(tablesOf(Ref::ItemCode).contains("LocationItem./ItemCode"));
    EXPECT_TRUE(tablesOf(Ref::Group).contains("AccGroup.UnderGroup"));
    EXPECT_TRUE(tablesOf(Ref::Tax).contains("Sales.TaxType"));
    EXPECT_TRUE(tablesOf(Ref::Tax).contains("SaleItems.TaxType"));
}

// A table of this test's own, marked like the schema's tables, follows a
// rename and is counted with no other change.
TEST(References, AMarkedColumnAddedLaterFollowsWithNoOtherChange)
{
    TestDatabase fixture;
    auto db = fixture.open();
    // A copy of the schema's tables, so the added table exists for this test alone. The opened
    // file knows nothing of it, hence the CREATE statement below, built from the same description.
    std::vector<Schema::Table> tables = Schema::tables();
    tables.push_back({"DeliveryNotes",
                      {{"NoteNo", Schema::Type::Integer},
                       {"Customer", Schema::Type::Text, Ref::Account},
                       {"Category", Schema::Type::Text, Ref::ItemCategory},
                       {"ItemCode", Schema::Type::Text, Ref::ItemCode}}});
    ASSERT_TRUE(db->exec(Schema::createStatement(tables.back())));
    ASSERT_TRUE(db->exec("INSERT INTO DeliveryNotes VALUES (1, 'Ram Medicos', 'TABLETS', 'CR1'),"
                         " (2, 'Shyam & Sons', 'TABLETS', 'CR2')"));
    // Handing over the extended list is what makes DeliveryNotes known here; the marks in it are
    // the sole source of the places.
    const References references(tables);

    // Two rows exist and one names the account, in other letters, so the count is 1.
    EXPECT_EQ(*references.uses(*db, Ref::Account, "RAM MEDICOS"), 1);
    // Both rows have the category TABLETS, but the code CR1 is in one of them. A count by category
    // alone would give 2.
    EXPECT_EQ(*references.itemUses(*db, {"Tablets", "CR1"}), 1);
    // The last argument names tables to leave out. The one row that uses the name is in
    // DeliveryNotes, so leaving that table out brings the count to 0.
    EXPECT_EQ(*references.uses(*db, Ref::Account, "Ram Medicos", {"DeliveryNotes"}), 0);

    Save save(*db, "The rename could not be saved.");
    EXPECT_TRUE(references.rename(save, Ref::Account, "Ram Medicos", "Ram Medical Hall"));
    // The category stays and the code changes. The second row shares the category but has the code
    // CR2, so it must come through untouched, as the last two checks confirm.
    EXPECT_TRUE(references.renameItem(save, {"TABLETS", "CR1"}, {"TABLETS", "CR7"}, false));
    ASSERT_TRUE(save.commit().done);

    const Rows rows = db->select("SELECT Customer, ItemCode FROM DeliveryNotes ORDER BY NoteNo");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).text(0), "Ram Medical Hall");
    EXPECT_EQ(rows.at(0).text(1), "CR7");
    EXPECT_EQ(rows.at(1).text(0), "Shyam & Sons");
    EXPECT_EQ(rows.at(1).text(1), "CR2");
}

TEST(References, ACountThatCannotBeReadSaysSo)
{
    TestDatabase fixture;
    auto db = fixture.open();
    // IssueSlips holds CName, one of the places of Account, so without the table the count cannot
    // be completed. The result has to be an error and not 0, since 0 would tell a caller that the
    // name is free of uses.
    ASSERT_TRUE(db->exec("DROP TABLE IssueSlips"));
    const Loaded<qint64> uses = References().uses(*db, Ref::Account, "Ram Medicos");
    EXPECT_FALSE(uses.ok());
    EXPECT_FALSE(uses.error().isEmpty());
}

namespace {

// The names a text column bears when it names an item, an account, a godown,
// a group, a unit or a tax: the name of every marked column, the masters'
// own keys, and the other spellings the bill and purchase tables use.
QStringList referenceNames(const std::vector<Schema::Table> &tables)
{
    // The fixed part of the list. Marked columns add their own names below, so once one column of
    // a given name is marked, other text columns of that name have to be accounted for as well.
    // Duplicates do no harm, as the list is only searched.
    QStringList names{"Category", "ItemCode", "Party", "Customer", "Supplier", "CName",
                      "SName", "AccName", "Name", "Location", "GroupName", "MainGroup",
                      "Unit", "Tax", "TaxType", "TaxVal"};
    for (const Schema::Table &table : tables) {
        for (const Schema::Column &column : table.columns) {
            if (column.ref != Ref::None)
                names << column.name;
        }
    }
    return names;
}

bool exempt(const std::vector<Schema::Unmarked> &unmarked, const QString &table,
            const QString &column)
{
    // An entry with an empty column exempts the whole table; otherwise table and column must both
    // match, in any letter case.
    return std::any_of(unmarked.begin(), unmarked.end(), [&](const Schema::Unmarked &u) {
        return u.table.compare(table, Qt::CaseInsensitive) == 0
            && (u.column.isEmpty() || u.column.compare(column, Qt::CaseInsensitive) == 0);
    });
}

// "Table.Column" of every text column that bears a reference's name and is
// neither marked nor listed as unmarked with its reason.
QStringList unaccounted(const std::vector<Schema::Table> &tables,
                        const std::vector<Schema::Unmarked> &unmarked)
{
    const QStringList names = referenceNames(tables);
    QStringList found;
    for (const Schema::Table &table : tables) {
        for (const Schema::Column &column : table.columns) {
            // Number and date columns are passed over even if they are called Tax or Unit, since a
            // name is stored as text.
            if (column.type == Schema::Type::Text && column.ref == Ref::None
                && names.contains(column.name, Qt::CaseInsensitive)
                && !exempt(unmarked, table.name, column.name))
                found << QString("%1.%2").arg(table.name, column.name);
        }
    }
    return found;
}

} // namespace

TEST(References, EveryColumnBearingAReferenceNameIsMarkedOrExempt)
{
    // Comparing with an empty list, rather than checking isEmpty(), makes a failure print the
    // columns that still need a mark or an exemption.
    EXPECT_EQ(unaccounted(Schema::tables(), Schema::unmarkedColumns()), QStringList());

    // Each exemption gives its reason and stands for a column that exists and
    // is left unmarked.
    for (const Schema::Unmarked &u : Schema::unmarkedColumns()) {
        SCOPED_TRACE((u.table + "." + u.column).toStdString());
        EXPECT_FALSE(u.reason.isEmpty());
        // An exemption whose table was dropped or renamed stops here, before the pointer is used.
        const Schema::Table *table = Schema::findTable(u.table);
        ASSERT_NE(table, nullptr);
        // An entry for a whole table has no column to look up.
        if (!u.column.isEmpty()) {
            const int at = table->indexOf(u.column);
            ASSERT_GE(at, 0);
            // A column that is both marked and exempt would contradict itself: the mark makes it
            // follow renames while the exemption says it must not.
            EXPECT_EQ(table->columns[size_t(at)].ref, Ref::None);
        }
    }
}

TEST(References, AnAddedColumnBearingAReferenceNameMustBeMarkedOrExempt)
{
    // "taxval" shows that letter case does not hide a column, and "Remarks" that an ordinary name
    // needs neither mark nor exemption. A mark or an exemption alone is enough to clear
    // "Supplier".
    const struct
    {
        const char *column;
        Ref ref;
        bool exempted;
        bool caught;
    } cases[] = {
        {"Supplier", Ref::None, false, true},
        {"taxval", Ref::None, false, true},
        {"Unit", Ref::None, false, true},
        {"Supplier", Ref::Account, false, false},
        {"Supplier", Ref::None, true, false},
        {"Remarks", Ref::None, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        // Table list and exemptions are copied afresh for each case, so a column added by one case
        // cannot show up in the next.
        std::vector<Schema::Table> tables = Schema::tables();
        tables.push_back({"DeliveryNotes",
                          {{"NoteNo", Schema::Type::Integer},
                           {c.column, Schema::Type::Text, c.ref}}});
        std::vector<Schema::Unmarked> unmarked = Schema::unmarkedColumns();
        if (c.exempted)
            unmarked.push_back({"DeliveryNotes", c.column, "a carrier's name"});
        // The rest of the schema must add nothing to the result, so this depends on the real
        // tables being fully accounted for, as the test before this one requires.
        const QStringList expected =
            c.caught ? QStringList{QString("DeliveryNotes.") + c.column} : QStringList();
        EXPECT_EQ(unaccounted(tables, unmarked), expected);
    }
}

// A renamed item, party and tax reach the returns and the purchase as they
// reach the bill.
TEST(References, RenamesReachTheReturnsAndThePurchase)
{
    TestDatabase fixture;
    auto db = fixture.open();
    // One row a table, all around the same item, tax and name. The name stands in party, supplier
    // and customer columns, so that one account rename shows which of them follow.
    for (const char *insert :
         {"INSERT INTO Sales (IssueSlipNo, BillNo, TaxType, Party)"
          " VALUES (1, '7', 'GST 12', 'Ram Medicos')",
          "INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, TaxType, BatchNo)"
          " VALUES (1, 'TABLETS', 'CR1', 'GST 12', 'B1')",
          "INSERT INTO Cust_Replacement (IssueSlipNo, BatchNo, ItemCode, Customer)"
          " VALUES (1, 'B1', 'CR1', 'Ram Medicos')",
          "INSERT INTO Purchase (PID, SName, TaxType) VALUES (5, 'Ram Medicos', 'GST 12')",
          "INSERT INTO PurchaseItems (PID, Category, ItemCode, TaxVal, BatchNo)"
          " VALUES (5, 'TABLETS', 'CR1', 'GST 12', 'B1')",
          "INSERT INTO Comp_Replacement (SR, Supplier, Batch, ItemCode, TaxType)"
          " VALUES (3, 'Ram Medicos', 'B1', 'CR1', 'GST 12')"})
        ASSERT_TRUE(db->exec(insert)) << db->lastError().toStdString();

    const References references;
    Save save(*db, "The rename could not be saved.");
    EXPECT_TRUE(references.rename(save, Ref::Account, "Ram Medicos", "Ram Medical Hall"));
    EXPECT_TRUE(references.rename(save, Ref::Tax, "GST 12", "GST 12%"));
    // Here the last argument is true, because the two return tables hold an ItemCode without a
    // category and are expected to take the new code as well.
    EXPECT_TRUE(references.renameItem(save, {"TABLETS", "CR1"}, {"TABLETS", "CR9"}, true));
    ASSERT_TRUE(save.commit().done);

    const struct
    {
        const char *select;
        QStringList expected;
    } cases[] = {
        {"SELECT TaxType, Party FROM Sales", {"GST 12%", "Ram Medical Hall"}},
        {"SELECT ItemCode, TaxType FROM SaleItems", {"CR9", "GST 12%"}},
        // The customer of a return is the bill's patient, no account.
        {"SELECT ItemCode, Customer FROM Cust_Replacement", {"CR9", "Ram Medicos"}},
        {"SELECT SName, TaxType FROM Purchase", {"Ram Medical Hall", "GST 12%"}},
        {"SELECT ItemCode, TaxVal FROM PurchaseItems", {"CR9", "GST 12%"}},
        {"SELECT Supplier, ItemCode, TaxType FROM Comp_Replacement",
         {"Ram Medical Hall", "CR9", "GST 12%"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.select);
        const Rows rows = db->select(c.select);
        // Exactly one row was written to each table, so the first row is the one to compare,
        // column by column in the order of the SELECT.
        ASSERT_EQ(rows.size(), 1);
        QStringList values;
        for (int i = 0; i < c.expected.size(); ++i)
            values << rows.at(0).text(i);
        EXPECT_EQ(values, c.expected);
    }
}

namespace {

// Each rename made in a save of its own, as a master window makes it.
void renamed(Database &db, Ref kind, const QString &from, const QString &to)
{
    Save save(db, QStringLiteral("not renamed"));
    // The ASSERT leaves this helper before commit() if the rename fails, so a failed rename is not
    // committed.
    ASSERT_TRUE(References().rename(save, kind, from, to)) << save.error().toStdString();
    ASSERT_TRUE(save.commit().done);
}

void itemRenamed(Database &db, const References::Item &from, const References::Item &to,
                 bool codesToo)
{
    Save save(db, QStringLiteral("not renamed"));
    ASSERT_TRUE(References().renameItem(save, from, to, codesToo)) << save.error().toStdString();
    ASSERT_TRUE(save.commit().done);
}

} // namespace

// Every rename is recorded in its own save, in order, and read through to
// the last name a stored name came to: a chain ends at its end, a rename
// back where it began, a change of letter case counts, one kind's rename
// leaves another kind's name alone; an item's code named alone follows
// only where the batch rows followed it. A file copied after a rename
// (holding it) is not renamed by it again; a rename not committed is not
// recorded; an older file gains the record as it opens.
TEST(RenameRecord, ReadsEachNameThroughEveryLaterRename)
{
    TestDatabase fixture;
    auto db = fixture.open();
    renamed(*db, Ref::Account, "Ram", "Raman");
    // Taken after the first rename, this set stands for what a file copied at that moment would
    // already hold. It is used again below to read the record without that rename.
    const Loaded<QSet<QString>> copiedThen = RenameRecord::Names::identities(*db);
    ASSERT_TRUE(copiedThen.ok());
    EXPECT_EQ(copiedThen->size(), 1);
    renamed(*db, Ref::Account, "Raman", "Raman Bros");
    renamed(*db, Ref::Account, "Shah", "Shah & Co");
    // The chain Shah, Shah & Co, Shah returns to its start. Reading it must end at Shah and not go
    // round for ever.
    renamed(*db, Ref::Account, "Shah & Co", "Shah");
    renamed(*db, Ref::Account, "Meena", "MEENA");
    renamed(*db, Ref::Godown, "Works", "Factory");
    itemRenamed(*db, {"TAB", "P1"}, {"CAP", "P1"}, false);
    // The item goes from TAB/P1 to CAP/P1 to CAP/P2. This step passes true, so the bare code P1
    // later reads as P2, whereas the bare C1 of the next rename, made with false, stays C1.
    itemRenamed(*db, {"CAP", "P1"}, {"CAP", "P2"}, true);
    itemRenamed(*db, {"SYP", "C1"}, {"SYP", "C9"}, false);
    {
        // The block ends the Save without a commit before the record is read, so "Ravi" must still
        // read as "Ravi".
        Save save(*db, QStringLiteral("not renamed"));
        ASSERT_TRUE(References().rename(save, Ref::Account, "Ravi", "Ravi Kumar"));
    }

    const Loaded<RenameRecord::Names> names = RenameRecord::Names::read(*db);
    ASSERT_TRUE(names.ok()) << names.message().toStdString();
    // " ram " shows that blanks around a stored name and its letter case are ignored in the
    // lookup. "Works" and "Raman" appear under two kinds to show that the kinds are kept apart.
    const struct
    {
        Ref kind;
        const char *stored;
        const char *here;
    } cases[] = {
        {Ref::Account, "Ram", "Raman Bros"},     {Ref::Account, " ram ", "Raman Bros"},
        {Ref::Account, "Raman", "Raman Bros"},   {Ref::Account, "Shah", "Shah"},
        {Ref::Account, "Shah & Co", "Shah"},     {Ref::Account, "Meena", "MEENA"},
        {Ref::Account, "Works", "Works"},        {Ref::Godown, "Works", "Factory"},
        {Ref::Godown, "Ram", "Ram"},             {Ref::Account, "Ravi", "Ravi"},
        {Ref::Supplier, "Raman", "Raman"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(names->name(c.kind, c.stored), QString::fromLatin1(c.here));
    }
    const auto item = [&names](const char *category, const char *code) {
        const References::Item here = names->item({category, code});
        return here.category + "/" + here.code;
    };
    EXPECT_EQ(item("TAB", "P1"), "CAP/P2");
    EXPECT_EQ(item("CAP", "P1"), "CAP/P2");
    EXPECT_EQ(item("SYP", "C1"), "SYP/C9");
    // C1 was renamed under SYP, not under TAB, so this pair comes back as it was given.
    EXPECT_EQ(item("TAB", "C1"), "TAB/C1");
    EXPECT_EQ(names->code("P1"), "P2");
    EXPECT_EQ(names->code("C1"), "C1");

    // With the first rename left out, "Ram" leads nowhere and stays, while "Raman" still follows
    // the second rename to "Raman Bros".
    const Loaded<RenameRecord::Names> afterTheFirst = RenameRecord::Names::read(*db, *copiedThen);
    ASSERT_TRUE(afterTheFirst.ok());
    EXPECT_EQ(afterTheFirst->name(Ref::Account, "Ram"), "Ram");
    EXPECT_EQ(afterTheFirst->name(Ref::Account, "Raman"), "Raman Bros");

    ASSERT_TRUE(db->exec("DROP TABLE Renames"));
    // A file without the Renames table reads as one with no renames, not as an error.
    const Loaded<QSet<QString>> none = RenameRecord::Names::identities(*db);
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->isEmpty());
    // An empty result means that the upgrade had nothing to report. It has to run before the next
    // rename, which needs the table back to be recorded.
    EXPECT_EQ(FileUpgrade(*db).runToEnd(), QString());
    renamed(*db, Ref::Account, "Ram", "Raman");
    EXPECT_EQ(RenameRecord::Names::read(*db)->name(Ref::Account, "Ram"), "Raman");
}
