#pragma once

#include "core/Database.h"
#include "maintenance/merge/MergeStage.h"

#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

// Whether a row of the other file's opening stock or stock corrections is
// here already, as the merge's plan and its stage both decide it. Each such
// row has an identity of its own (DocumentKinds::rowIdentityTables), which
// a carry into the opening stock keeps as it adds to the row in place: a
// row this file holds under that identity is here, whatever quantity either
// file's row has come to since, and so is one this file removed (a reset, a
// deletion of the item's openings), which never comes back. A row of a file
// of an older program is named by the identity its upgrade would derive
// (`derived`), alike in each of its copies, so a carry here that changed its
// quantity leaves it known. A row without any, with one derived from what it
// says, or with one derived and unknown here is told by its values, as
// before identities: held alike only when the other file is this one's copy
// or was merged before (`sameFile`); another shop's row alike is its own
// stock.
class MergeCountedRows
{
public:
    // The columns of `table` the other file's rows are read by: every one,
    // the identity only where the other file keeps it (`identified`).
    static std::vector<MergeStage::Value> columnsOf(const QString &table, bool identified);

    // Over rows read by `columns`; isValid() false, with error(), when a
    // look-up cannot be prepared.
    MergeCountedRows(Database &db, const QString &table,
                     const std::vector<MergeStage::Value> &columns, bool sameFile);

    // Whether every row of `table` (read by `columns`) stands alike in both
    // files, told by one sum of each file's rows (rowsdigest): a copy's rows
    // that neither file changed since. False where either cannot be read.
    static bool alikeInBoth(Database &mine, Database &theirs, const QString &table,
                            const std::vector<MergeStage::Value> &columns);
    // Every row is held here (alikeInBoth, the other file being this one):
    // held() looks none up.
    void allHeld() { m_allHeld = true; }

    bool isValid() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    // Whether the row of `values` (in the columns' order) is here already;
    // none on a failed read, error() saying why. `derived`: the identity
    // its upgrade gives a row that holds none (Plan::theirIdentity).
    std::optional<bool> held(const QVariantList &values, const QVariant &derived = {});

private:
    bool m_sameFile = true;
    bool m_allHeld = false;
    int m_identity = -1;
    std::vector<int> m_said; // the places of the values compared
    Statement m_byIdentity;
    Statement m_alike;
    QString m_error;
};
