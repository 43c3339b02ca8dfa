#include "core/References.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using Schema::Ref;

// Puts one row into `place.table` that names `value` (and `code` for an
// item pair) in the marked columns; every other column is left Null.
void insertNaming(Database &db, const References::Place &place, const QString &value,
                  const QString &code = {})
{
    QStringList columns{Schema::quoteName(place.codeColumn.isEmpty() ? place.column
                                                                     : place.codeColumn)};
    QVariantList values{place.codeColumn.isEmpty() ? value : code};
    if (!place.codeColumn.isEmpty() && !place.column.isEmpty()) {
        columns << Schema::quoteName(place.column);
        values << value;
    }
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(Schema::quoteName(place.table), columns.join(", "),
                                 QStringList(values.size(), "?").join(", ")),
                        values))
        << db.lastError().toStdString();
}

QStringList valuesIn(Database &db, const References::Place &place, const QString &column)
{
    return db.readColumn({}, QStringLiteral("SELECT %1 FROM %2")
                              .arg(Schema::quoteName(column), Schema::quoteName(place.table)))
        .valueOr({});
}

const Ref kNameKinds[] = {Ref::Account, Ref::Godown, Ref::Group, Ref::Unit, Ref::Tax};

} // namespace

// Every marked column of the schema follows a rename; a column marked later
// is covered by this walk without a change here.
TEST(References, EveryMarkedColumnFollowsARename)
{
    TestDatabase fixture;
    auto db = fixture.open();
    const References references;
    for (Ref kind : kNameKinds) {
        for (const References::Place &place : references.places(kind))
            insertNaming(*db, place, "Old Name");
    }
    for (const References::Place &place : references.places(Ref::ItemCategory))
        insertNaming(*db, place, "TABLETS", "CR1");

    Save save(*db, "The rename could not be saved.");
    for (Ref kind : kNameKinds)
        EXPECT_TRUE(references.rename(save, kind, "old name", "New Name"));
    EXPECT_TRUE(references.renameItem(save, {"tablets", "cr1"}, {"SYRUPS", "CR9"}, false));
    ASSERT_TRUE(save.commit().done);

    for (Ref kind : kNameKinds) {
        for (const References::Place &place : references.places(kind)) {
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
    auto tablesOf = [&](Ref kind) {
        QStringList names;
        for (const References::Place &place : references.places(kind))
            names << place.table + "." + place.column + (place.codeColumn.isEmpty() ? "" : "/" + place.codeColumn);
        return names;
    };
    EXPECT_TRUE(tablesOf(Ref::Account).contains("IssueSlips.CName"));
    EXPECT_TRUE(tablesOf(Ref::Account).contains("AccountLedger.AccName"));
    EXPECT_FALSE(tablesOf(Ref::Account).contains("Sales.Transaction"));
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
    std::vector<Schema::Table> tables = Schema::tables();
    tables.push_back({"DeliveryNotes",
                      {{"NoteNo", Schema::Type::Integer},
                       {"Customer", Schema::Type::Text, Ref::Account},
                       {"Category", Schema::Type::Text, Ref::ItemCategory},
                       {"ItemCode", Schema::Type::Text, Ref::ItemCode}}});
    ASSERT_TRUE(db->exec(Schema::createStatement(tables.back())));
    ASSERT_TRUE(db->exec("INSERT INTO DeliveryNotes VALUES (1, 'Ram Medicos', 'TABLETS', 'CR1'),"
                         " (2, 'Shyam & Sons', 'TABLETS', 'CR2')"));
    const References references(tables);

    EXPECT_EQ(*references.uses(*db, Ref::Account, "RAM MEDICOS"), 1);
    EXPECT_EQ(*references.itemUses(*db, {"Tablets", "CR1"}), 1);
    EXPECT_EQ(*references.uses(*db, Ref::Account, "Ram Medicos", {"DeliveryNotes"}), 0);

    Save save(*db, "The rename could not be saved.");
    EXPECT_TRUE(references.rename(save, Ref::Account, "Ram Medicos", "Ram Medical Hall"));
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
    ASSERT_TRUE(db->exec("DROP TABLE IssueSlips"));
    const Loaded<qint64> uses = References().uses(*db, Ref::Account, "Ram Medicos");
    EXPECT_FALSE(uses.ok());
    EXPECT_FALSE(uses.error().isEmpty());
}
