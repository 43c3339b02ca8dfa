#pragma once

#include "widgets/LongWork.h"

class Database;

// The back-up copy of the open database as long work: pieces of the copy for
// `stepMs` a step (at least one piece), the megabytes copied shown in the
// progress dialog, Cancel removing the part written. Exclusive: no window
// writes while the copy reads.
LongWork::Work backupWork(Database &db, const QString &targetPath, int stepMs = 100);
