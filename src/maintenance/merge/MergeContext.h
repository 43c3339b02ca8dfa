#pragma once

#include "core/Database.h"
#include "maintenance/merge/MergeReport.h"

#include <QString>

#include <functional>

// What the parts of a merge work with, each handed it by reference: the
// open file, the other file (only read), the one save every write and read
// of the merge runs in, the report, and the way to end the merge.
struct MergeContext
{
    Database &db;
    Database &other;
    Save &save;
    MergeReport &report;
    // At most this many rows (or documents planned) a piece; 0: as many as
    // about 40 ms take.
    qint64 rowsAPiece = 0;
    // Ends the merge with `failure`, everything rolled back; false.
    std::function<bool(const QString &)> stop;
};
