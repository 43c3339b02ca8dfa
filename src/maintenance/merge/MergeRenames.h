#pragma once

#include "core/Database.h"
#include "core/RenameRecord.h"
#include "maintenance/merge/MergeStage.h"

#include <QSet>
#include <QString>
#include <QVariantList>

#include <utility>
#include <vector>

// A merged table's row as this file names what it names: where this file
// renamed a party, an account, a supplier, a godown, a group, a unit or a
// tax, or changed an item's code or category, after the other file was
// copied from it (RenameRecord), the row's old names are read as the new
// ones before it is matched or written, so nothing comes in under an old
// name. The columns are those the schema marks (Schema::Ref), with the
// masters' own keys, as References renames them here; a batch row's item
// code follows only a rename that took the batch rows along, and a godown
// row (its batch the item's category) follows its item.
class MergeRenames
{
public:
    // The columns of `table` among `columns` (a stage's, in its order) that
    // a rename reaches.
    MergeRenames(const QString &table, const std::vector<MergeStage::Value> &columns);

    // The master's own key of a kind of name, which no mark names (its
    // window writes it): each table and column, the master's own first (for
    // an account, the ledger's, then its address book entry's).
    static std::vector<std::pair<QString, QString>> ownKeys(Schema::Ref kind);

    // Whether any column of the row names what a rename reaches.
    bool reaches() const;
    // The row's values renamed in place. `godowns`: the other file's
    // godowns (trimmed, case-folded), which tell a godown row from a batch.
    // False on a failed read (in `error`).
    bool rename(const RenameRecord::Names &names, const QSet<QString> &godowns, Database &db,
                QVariantList &row, QString &error);

private:
    // A column naming one kind of record.
    std::vector<std::pair<int, Schema::Ref>> m_names;
    // An item's category and code columns.
    std::vector<std::pair<int, int>> m_items;
    // A code named alone.
    std::vector<int> m_codes;
    // Where a sale bill's payment went, an account's name on the retail
    // window's bills only: the bill's type and form date tell which.
    int m_paidInto = -1;
    int m_billType = -1;
    int m_formDate = -1;
    Statement m_retail;
    // A stock row's godown (a godown row's) and batch.
    int m_place = -1;
    int m_batch = -1;
};
