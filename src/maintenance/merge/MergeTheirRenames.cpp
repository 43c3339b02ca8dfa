#include "maintenance/merge/MergePlanner.h"

#include "core/Database.h"
#include "core/FileIdentity.h"
#include "core/NameInUse.h"
#include "core/References.h"
#include "core/RenameRecord.h"
#include "maintenance/merge/MergeRenames.h"
#include "masters/ItemStore.h"

#include <optional>

// A second counter works on a plain copy of the shop's file, and a party
// renamed or an item moved to another category there is known there by its
// new name alone: its new documents name it so, and so does every document
// both files hold. Merged back, each rename the copy made after it was copied
// is made here too, in the order made and before anything of the copy comes
// in, as the window that made it there makes it (every place naming it
// follows, and a category's batches with it), and recorded under the copy's
// identity of it: a second merge of the copy, or a copy taken afterwards,
// finds it made. A rename is made only where it is sound: what it renamed
// stands here under the name the copy knew, this file has not renamed it
// since the copy, and its new name is free here and not one this file renamed
// since. Otherwise nothing of it is made, the copy's documents come in under
// their names as they would, and the report says why. Another shop's
// renames are its own: none is made here.

namespace {

using RenameRecord::Made;
using Schema::Ref;

QString folded(const QString &name)
{
    return name.trimmed().toCaseFolded();
}

bool isItem(const Made &rename)
{
    return rename.kind == Ref::ItemCode;
}

QString itemText(const References::Item &item)
{
    return item.category + QLatin1Char('/') + item.code;
}

QString fromText(const Made &rename)
{
    return isItem(rename) ? itemText(rename.from) : rename.from.code;
}

QString toText(const Made &rename)
{
    return isItem(rename) ? itemText(rename.to) : rename.to.code;
}

// What a kind's record is called in the report.
QString recordOf(Ref kind)
{
    switch (kind) {
    case Ref::Account:
        return QStringLiteral("party");
    case Ref::Supplier:
        return QStringLiteral("supplier");
    case Ref::Godown:
        return QStringLiteral("godown");
    case Ref::Group:
        return QStringLiteral("group");
    case Ref::Unit:
        return QStringLiteral("unit");
    case Ref::Tax:
        return QStringLiteral("tax");
    default:
        return QStringLiteral("item");
    }
}

// A name as the names renamed here since the copy call it, and whether it
// reads as another.
bool renamedHere(const RenameRecord::Names &here, const Made &rename, bool from)
{
    const References::Item &item = from ? rename.from : rename.to;
    if (!isItem(rename))
        return folded(here.name(rename.kind, item.code)) != folded(item.code);
    const References::Item named = here.item(item);
    return folded(named.category) != folded(item.category) || folded(named.code) != folded(item.code);
}

// The tables of opening balances a record of the kind is named in.
QStringList openingsOf(Ref kind)
{
    if (kind == Ref::Account)
        return {QStringLiteral("LedgerGroup"), QStringLiteral("Customers")};
    if (kind == Ref::Supplier)
        return {QStringLiteral("SupplierInfo")};
    return {};
}

bool sameNames(const References::Item &one, const References::Item &other)
{
    return folded(one.category) == folded(other.category) && folded(one.code) == folded(other.code);
}

// The accounts this file moved to another group since the copy, by their
// names here (folded): its record less what the copy holds.
Loaded<QSet<QString>> movedHere(Database &db, Database &other,
                                const RenameRecord::Names &renamedHere)
{
    const Loaded<QSet<QString>> theirs = RenameRecord::Names::identities(other);
    if (!theirs.ok())
        return theirs;
    const Loaded<std::vector<Made>> mine = RenameRecord::made(db, *theirs);
    if (!mine.ok())
        return mine.failure<QSet<QString>>();
    QSet<QString> moved;
    for (const Made &move : *mine) {
        if (move.groupMove)
            moved.insert(folded(renamedHere.name(Ref::Account, move.to.code)));
    }
    return moved;
}

// A move of an account to another group made at the other counter, made
// here as there (its ledger row and every posting of it) unless this file
// moved it since the copy: then its group here stays and the note says so.
// The note is empty where there is nothing to tell (no such account here,
// or it stands in that group already); none on a failed statement, which
// the save holds.
std::optional<QString> theirMove(Save &save, const Made &move, const QString &account,
                                 const QSet<QString> &moved, bool renameNotMade)
{
    const Rows stood = save.select(
        QStringLiteral("SELECT GroupName FROM LedgerGroup WHERE Name = ? LIMIT 1"), {account});
    if (!save.ok())
        return std::nullopt;
    const QString names =
        QStringLiteral("%1 from %2 to %3").arg(account, move.from.category, move.to.category);
    if (renameNotMade)
        return QStringLiteral("Moved to another group at the other counter but not here, as its"
                              " rename before was not made here: %1.")
            .arg(names);
    if (stood.isEmpty())
        return QString();
    const QString here = stood.first().text(0);
    if (folded(here) == folded(move.to.category))
        return QString();
    if (moved.contains(folded(account)) || folded(here) != folded(move.from.category))
        return QStringLiteral("Moved to another group at the other counter but not here, as it"
                              " was moved here too and stands in %1: %2.")
            .arg(here, names);
    if (!References::moveAccount(save, account, here, move.to.category, move.identity))
        return std::nullopt;
    return QStringLiteral("Moved to another group here as at the other counter: %1.").arg(names);
}

} // namespace

bool MergePlanner::theirRenames()
{
    const QString what = QStringLiteral("the renames made at the other counter");
    const QString mine = FileIdentity::of(context.db);
    const QString theirs = FileIdentity::of(context.other);
    if (theirs.isEmpty() || theirs != mine)
        return true;
    // This file keeps the record (beginRenames gave it one where it lacked
    // it), a few rows read whole.
    const Loaded<QStringList> held = context.db.readColumn(
        what, QStringLiteral("SELECT RenameIdentity FROM %1").arg(RenameRecord::table()));
    if (!held.ok())
        return failed(what, held.message());
    const QSet<QString> known(held->begin(), held->end());
    const Loaded<std::vector<Made>> made = RenameRecord::made(context.other, known);
    if (!made.ok())
        return failed(what, made.message());
    Save &save = context.save;
    // The names the copy gave in renames not made here: a later rename of
    // such a name would rename another record here, or one not there.
    QSet<QString> notMade;
    // Of those, the names of a party or supplier that stands here under
    // another name this file gave it: its opening stays with it here.
    QSet<QString> renamedOtherwise;
    const auto keyOf = [](const Made &rename, const References::Item &item) {
        return RenameRecord::kindName(rename.kind) + QLatin1Char('\x1f')
            + (isItem(rename) ? folded(item.category) : QString()) + QLatin1Char('\x1f')
            + folded(item.code);
    };
    std::optional<QSet<QString>> moved;
    for (const Made &rename : *made) {
        if (rename.groupMove) {
            if (!moved) {
                const Loaded<QSet<QString>> read = movedHere(context.db, context.other, plan.renames);
                if (!read.ok())
                    return failed(what, read.message());
                moved = *read;
            }
            const QString account = plan.renames.name(Ref::Account, rename.to.code);
            const std::optional<QString> note =
                theirMove(save, rename, account, *moved,
                          notMade.contains(keyOf({{}, Ref::Account, {}, rename.to}, rename.to)));
            if (!note)
                return failed(what, save.error());
            if (!note->isEmpty())
                context.report.addNote(*note);
            continue;
        }
        if (rename.kind == Ref::None)
            continue;
        const QString record = recordOf(rename.kind);
        std::optional<QString> why;
        std::optional<ItemStore::KeyChange> change;
        bool stands = false;
        bool taken = false;
        if (isItem(rename)) {
            const Scalar held = save.scalar(
                QStringLiteral("SELECT count(*) FROM ItemInfo WHERE Category = ? AND ItemCode = ?"),
                {rename.from.category, rename.from.code});
            if (!save.ok())
                return failed(what, save.error());
            stands = held.toLongLong() > 0;
        } else {
            const auto own = MergeRenames::ownKeys(rename.kind);
            if (own.empty())
                continue;
            const Loaded<bool> held =
                nameInUse(context.db, own.front().first, own.front().second, rename.from.code);
            const Loaded<bool> other = nameInUse(context.db, own.front().first,
                                                 own.front().second, rename.to.code,
                                                 rename.from.code);
            if (!held.ok() || !other.ok())
                return failed(what, held.ok() ? other.message() : held.message());
            stands = *held;
            taken = *other;
        }
        // Both counters gave it the same name: it is made here already.
        const References::Item named =
            isItem(rename) ? plan.renames.item(rename.from)
                           : References::Item{QString(), plan.renames.name(rename.kind,
                                                                            rename.from.code)};
        if (renamedHere(plan.renames, rename, true) && sameNames(named, rename.to))
            continue;
        if (notMade.contains(keyOf(rename, rename.from)))
            why = QStringLiteral("its rename before was not made here");
        else if (renamedHere(plan.renames, rename, true))
            why = QStringLiteral("%1 was renamed here too").arg(fromText(rename));
        else if (renamedHere(plan.renames, rename, false))
            why = QStringLiteral("%1 was renamed here").arg(toText(rename));
        else if (!stands)
            why = QStringLiteral("there is no %1 %2 here").arg(record, fromText(rename));
        else if (taken)
            why = QStringLiteral("%1 is another %2 here").arg(toText(rename), record);
        if (!why && isItem(rename)) {
            change = ItemStore::keyChange(save, rename.from, rename.to);
            if (!change)
                return failed(what, save.error());
            if (change->refused == ItemStore::KeyChange::Refused::Taken)
                why = QStringLiteral("%1 is another item here").arg(toText(rename));
            else if (change->refused == ItemStore::KeyChange::Refused::BatchesOfAnotherItem)
                why = QStringLiteral("batches of another item stand under %1 here")
                          .arg(rename.to.code);
            // The batch rows follow a new code in both files, or in neither.
            else if (rename.from.code != rename.to.code
                     && change->batchesFollow != rename.codesToo)
                why = QStringLiteral("its batches follow its new code in one file only");
        }
        const QString names = QStringLiteral("%1 to %2").arg(fromText(rename), toText(rename));
        if (why) {
            notMade.insert(keyOf(rename, rename.to));
            if (!isItem(rename)
                && (renamedOtherwise.contains(keyOf(rename, rename.from))
                    || (!notMade.contains(keyOf(rename, rename.from))
                        && renamedHere(plan.renames, rename, true)))) {
                renamedOtherwise.insert(keyOf(rename, rename.to));
                for (const QString &table : openingsOf(rename.kind))
                    plan.openingsHeldHere[table].insert(folded(rename.to.code));
            }
            context.report.addNote(
                QStringLiteral("Renamed at the other counter but not here, as %1: %2.")
                    .arg(*why, names));
            continue;
        }
        bool renamed = true;
        if (change) {
            renamed = ItemStore::changeKey(save, rename.from, rename.to, change->batchesFollow,
                                           rename.identity);
        } else {
            // The master's own rows, one a name, then every place naming it.
            for (const auto &[table, column] : MergeRenames::ownKeys(rename.kind)) {
                renamed = renamed
                    && save.exec(QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE %2 = ?2 AND NOT EXISTS"
                                                " (SELECT 1 FROM %1 WHERE %2 = ?1 AND NOT %2 = ?2)")
                                     .arg(Schema::quoteName(table), Schema::quoteName(column)),
                                 {rename.to.code, rename.from.code});
            }
            renamed = renamed
                && References().rename(save, rename.kind, rename.from.code, rename.to.code,
                                       rename.identity);
        }
        if (!renamed)
            return failed(what, save.error());
        context.report.addNote(QStringLiteral("Renamed here as at the other counter: %1.").arg(names));
    }
    return true;
}
