#pragma once

#include "core/Database.h"
#include "maintenance/merge/DatabaseMerge.h"

#include <QString>

#include <vector>

// Whether a table the merge finds row by row by its key (the parties, the
// items, the batches, the prices, the accounts) stands alike in both files,
// so that its stage may count every row of the other file equal without
// reading one: each file's rows summed in one read (rowsdigest), where the
// row walk would find each row of the other file here with the values it
// writes. A copy merged back, or merged a second time, holds its masters so.
class MergeMasters
{
public:
    // True only where all of these hold, false where any read fails:
    // - every value of the other file's rows is stored as the stage writes
    //   it (a trimmed text without blanks around it, a leading number stored
    //   as a number), so the value the walk compares is the value stored;
    // - the rows of `columns` of both files are the same rows as often;
    // - no two rows here share a key (as the walk's look-up finds a row by
    //   `keys`), so the row it finds is the one alike.
    static bool alikeInBoth(Database &mine, Database &theirs, const QString &table,
                            const std::vector<DatabaseMerge::Value> &columns,
                            const std::vector<DatabaseMerge::Value> &keys);
};
