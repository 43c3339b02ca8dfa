#pragma once

#include "widgets/LongWork.h"

class Database;
struct ResetOptions;

// The reset after a back-up as long work: a step of the reset a call, the
// step's name and the steps done of the steps ticked shown in the progress
// dialog. Exclusive: nothing else can write while its transaction is open;
// Cancel rolls the reset back. The message at the end is the text to show.
LongWork::Work resetWork(Database &db, const ResetOptions &options);
