#pragma once

#include "core/widgets/LongWork.h"

class Database;

// The back-up copy of the open database as long work: a piece of the copy a
// step, the megabytes copied shown in the progress dialog, Cancel removing
// the part written. Exclusive: no window writes while the copy reads.
LongWork::Work backupWork(Database &db, const QString &targetPath);
