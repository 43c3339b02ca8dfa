#pragma once

#include "core/Loaded.h"
#include "core/References.h"
#include "core/Schema.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

class Database;
class Save;

// The file's record of its renames (the table Renames): each rename of an
// account or party, a supplier, a godown, a group, a unit or a tax, each
// change of an item's code or category and each move of an account to
// another group, written by References in the save that makes it, in the
// order made, each with an identity of its own.
// A copy of the file taken before a rename still names the old; a merge of
// that copy reads its names as this file calls them now (Names).
namespace RenameRecord {

QString table();
// What gives an older file the record: its table, where it lacks it.
QStringList statements();

// The name a kind of rename is recorded under ("Account", "Item", ...).
QString kindName(Schema::Ref kind);

// The kind a rename is recorded under: Account for an account's, ItemCode
// for an item's; None for a kind this program does not know.
Schema::Ref kindOf(const QString &kindName);

// Records a rename of `kind` inside the save that makes it, under a new
// identity, or under `identity` where given (a rename another counter made,
// applied here by a merge: a copy holding it knows it as this file's).
bool add(Save &save, Schema::Ref kind, const QString &from, const QString &to,
         const QString &identity = QString());
// Records an item's new code or category; `codesToo` where the places that
// name the code alone (the batch rows) followed the new code.
bool addItem(Save &save, const References::Item &from, const References::Item &to,
             bool codesToo, const QString &identity = QString());

// Records a move of `account` from the account group `from` to `to`; the
// record holds it as an item's move of category: the group as the
// category, the account's name as the code. No rename reads it.
bool addGroupMove(Save &save, const QString &account, const QString &from, const QString &to,
                  const QString &identity = QString());

// One rename as the record holds it, its names as stored (an item's
// category in `category`, an account's group where `groupMove`; empty for
// other kinds). A group move's kind is None: it renames nothing.
struct Made
{
    QString identity;
    Schema::Ref kind = Schema::Ref::None;
    References::Item from;
    References::Item to;
    bool codesToo = false;
    bool groupMove = false;
};
// The renames `db` records, in the order made, less those whose identity
// `known` holds; none where it keeps no record (a file of an older
// program).
Loaded<std::vector<Made>> made(Database &db, const QSet<QString> &known = {});

// What the record makes of the names stored before its renames: each name
// taken through every rename after it in order, so a chain (A to B, then B
// to C) ends at its last name and a rename back (A to B, then B to A) ends
// where it began. Names compare trimmed and without regard to case.
class Names
{
public:
    // The record of `db` (which keeps it: statements() made it), less the
    // renames whose identity `known` holds (those a file copied after them
    // already shows).
    static Loaded<Names> read(Database &db, const QSet<QString> &known = {});
    // The identities of the renames `db` records; none where it keeps no
    // record (a file of an older program).
    static Loaded<QSet<QString>> identities(Database &db);

    bool empty() const { return m_empty; }
    // The name `name` of `kind` stands for here; `name` itself where no
    // rename reaches it.
    QString name(Schema::Ref kind, const QString &name) const;
    bool renames(Schema::Ref kind, const QString &name) const;
    // The item (category and code) stands for here.
    References::Item item(const References::Item &item) const;
    // A code named alone (a batch row's) stands for here.
    QString code(const QString &code) const;
    // The same beside its batch (a batch row's, a return's): where an item's
    // code changed while another category kept the old one, the batches
    // given to followBatch follow it.
    QString code(const QString &code, const QString &batch) const;
    // The batch `batch` of `code` (another file's) belongs to an item whose
    // code is `to` here: its rows name `to`.
    void followBatch(const QString &code, const QString &batch, const QString &to);
    // The codes batches follow so.
    QStringList followedCodes() const { return QStringList(m_batchCodes.values()); }

private:
    bool m_empty = true;
    // Per kind, the final name of each name a rename started from, by its
    // trimmed, case-folded text.
    QHash<QString, QHash<QString, QString>> m_names;
    QHash<QString, References::Item> m_items;
    QHash<QString, QString> m_codes;
    QHash<QString, QString> m_batchCodes; // by code and batch (itemKey)
};

} // namespace RenameRecord
