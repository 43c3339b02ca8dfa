#pragma once

#include "widgets/LongWork.h"

#include <functional>

class Database;
enum class RebuildKind;

// A rebuild as long work: a piece of rows a call, the rows done of the rows
// in all shown in the progress dialog. It names its connection, so it is
// exclusive: nothing else writes while its transaction is open, and Cancel,
// even inside a long statement, rolls the rebuild back. `shown` is given the
// rows' texts at most ten times a second, and the last one at the end. The
// message at the end is the text to show.
LongWork::Work rebuildWork(Database &db, RebuildKind kind,
                           std::function<void(const QString &row)> shown);
