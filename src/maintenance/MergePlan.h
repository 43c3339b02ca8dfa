#pragma once

#include "core/Postings.h"
#include "maintenance/DatabaseMerge.h"
#include "maintenance/MergeValues.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

// What becomes of each document of the other file.
struct DatabaseMerge::Plan
{
    enum class Fate { Kept, Renumbered };
    struct Planned
    {
        Fate fate = Fate::Renumbered;
        QVariant key;   // the key it comes in under
        QString number; // a bill's number, when it changes
    };
    // Per family (the plan's name: a kind's header; the bills "Sales"), the
    // documents not brought in under their own key and number.
    QHash<QString, QHash<QString, Planned>> documents;
    // Per merged table: its family and its key column.
    struct Follow
    {
        QString family;
        QString key;
        bool numeric = true;
        bool mustBePlanned = false; // a return of no bill of the other file
    };
    QHash<QString, Follow> tables;
    // The postings to bring in: the other file's document and its new name.
    std::vector<std::pair<Postings::Document, Postings::Document>> postings;
    QStringList passedOver;
    // The documents brought in under a new key or number, recorded so that
    // a second merge of the file knows them.
    struct Record
    {
        QString family;
        QString oldKey;
        QString billType;
        QString billNo;
        QString party;
        QString day;
        QString newKey;
        QString newBillNo;
    };
    std::vector<Record> records;
    QStringList recognised; // brought in by an earlier merge: old -> here
    QSet<QString> sales; // every slip of the other file
    QStringList items;   // the item codes whose batches the other file holds
    // The batches (batchKey) the other file's stock comes in to: moved by a
    // document brought in, or by an opening row or a correction this file
    // lacks; and the items all of whose batches a production brought in
    // moved by its bill of materials (it does not say which batch it took a
    // material from).
    QSet<QString> batches;
    QSet<QString> madeItems;
    // The same of what is here already: a document kept once, a row this
    // file holds as it is.
    QSet<QString> keptBatches;
    QSet<QString> keptItems;
    // What what comes in moves each batch by, in stock units.
    QHash<QString, double> moved;
    // Returns the other file added to a bill kept once: per slip of the
    // other file, each return's row (returnText) and how many of it come in.
    QHash<QString, QHash<QString, int>> returnsToBring;
    // The slips here whose returns' pair is written again once they are in.
    QSet<qint64> returnPairs;
    // Those returns as they move stock: the other file's slip, the item,
    // the batch, the quantity and the unit.
    std::vector<QVariantList> returnsMoving;
    // A production voucher's product is kept in a batch named after the
    // voucher: one brought in under a new number brings its batch in under
    // that number (batchKey of the product and the old number -> the new).
    QHash<QString, QString> productBatches;
    bool isBroughtIn(const QString &family, const QString &key) const
    {
        const auto planned = documents.constFind(family);
        if (planned == documents.constEnd())
            return true;
        const auto document = planned->constFind(key);
        return document == planned->constEnd() || document->fate != Fate::Kept;
    }
    // What a batch both files hold takes on top of its stock here, given
    // the other file's stock of it; none when it keeps its own.
    // - Nothing of the other file's that moved it is here (another shop's
    //   batch of the same number): the other file's whole stock.
    // - Some is here and some comes in (a copy of this file that went on
    //   apart): what comes in moves it by, once for the batch.
    // - All is here (a second merge of the file, or a copy): nothing.
    // - Nothing moved it (stock typed in before any document): the other
    //   file's stock when anything of that file's stock comes in.
    std::optional<double> addedTo(const QVariant &item, const QVariant &batch, double theirs)
    {
        const QString key = MergeValues::batchKey(item, batch);
        const QString code = item.toString().trimmed().toCaseFolded();
        const bool brought = batches.contains(key) || madeItems.contains(code);
        const bool kept = keptBatches.contains(key) || keptItems.contains(code);
        if (brought && !kept)
            return theirs;
        if (brought)
            return moved.take(key);
        if (kept)
            return std::nullopt;
        if (!batches.isEmpty() || !madeItems.isEmpty())
            return theirs;
        return std::nullopt;
    }
};
