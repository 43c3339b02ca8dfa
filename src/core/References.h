#pragma once

#include "core/Database.h"
#include "core/Loaded.h"
#include "core/Schema.h"

#include <QString>

#include <vector>

// The rows that name an item, an account, a supplier, a godown, a group, a unit or a tax,
// found through the columns the schema marks (Schema::Ref). A rename reaches
// every marked column, so a table marked later is renamed with no other
// change; a delete check counts the uses in every marked column.
//
// Renames run inside the caller's save: the master's own row and its
// references change together or not at all, and each is recorded in the
// same save (RenameRecord), so a merge of a copy taken before it reads the
// copy's old names as the new.
class References
{
public:
    // An item is named by its category and code together.
    struct Item
    {
        QString category;
        QString code;
    };
    // One marked place: a table and its column (for an item, the category
    // column and the code column of one pair; a code-only place has no
    // category column).
    struct Place
    {
        QString table;
        QString column;
        QString codeColumn;
    };

    explicit References(const std::vector<Schema::Table> &tables = Schema::tables())
        : m_tables(tables) {}

    // The marked places of a kind of name (Account, PaidInto, Supplier,
    // Godown, Group, Unit, Tax), or of items (ItemCategory: the pairs; ItemCode: the code-only
    // places).
    std::vector<Place> places(Schema::Ref kind) const;

    // Renames `from` to `to` in every column marked `kind` (a change of
    // letter case too); an account also where a retail bill's payment went
    // (PaidInto). False when a statement failed; the save then holds the
    // failure. The record of it takes a new identity, or `recordedAs` where
    // given (another counter's rename a merge applies here).
    bool rename(Save &save, Schema::Ref kind, const QString &from, const QString &to,
                const QString &recordedAs = QString()) const;
    // Renames an item in every category-and-code pair; with `codeOnlyToo`
    // also in the places that name the code alone (the batches), which the
    // caller allows only when no other category uses the old code.
    bool renameItem(Save &save, const Item &from, const Item &to, bool codeOnlyToo,
                    const QString &recordedAs = QString()) const;
    // Moves the account `account` from the account group `from` to `to`: its
    // ledger row and every posting of it (AccountLedger.AccType; the kept
    // totals follow each posting), recorded as renames are, under
    // `recordedAs` where given.
    static bool moveAccount(Save &save, const QString &account, const QString &from,
                            const QString &to, const QString &recordedAs = QString());

    // How many rows name `value` in the columns marked `kind`, in one query.
    // `leaving` names tables whose rows do not count (rows that go with the
    // master when it is deleted).
    Loaded<qint64> uses(Database &db, Schema::Ref kind, const QString &value,
                        const QStringList &leaving = {}) const;
    Loaded<qint64> itemUses(Database &db, const Item &item, const QStringList &leaving = {}) const;

    // Who names `value` in the columns marked `kind`, in one query: the rows
    // of the masters (the register's master tables), and the documents, each
    // counted once however many of its rows name it (a bill by its header and
    // its lines). A work table's rows are refilled and keep nothing.
    struct Users
    {
        qint64 masterRows = 0;
        qint64 documents = 0;

        bool any() const { return masterRows > 0 || documents > 0; }
    };
    Loaded<Users> users(Database &db, Schema::Ref kind, const QString &value) const;

private:
    Loaded<qint64> count(Database &db, const std::vector<Place> &places,
                         const QVariantList &values, bool pairs) const;

    const std::vector<Schema::Table> &m_tables;
};
