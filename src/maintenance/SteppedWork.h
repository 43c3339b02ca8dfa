#pragma once

#include "widgets/LongWork.h"

#include <functional>
#include <memory>

class Database;
class SteppedChange;
struct AppState;

// A SteppedChange as long work on its connection: a step a call, the step's
// name and the steps done of those chosen shown in the progress dialog, the
// dialog's Cancel rolling everything back. Exclusive: nothing else writes
// while its transaction is open. `tell` is given a step's own texts (what it
// says as it begins and once it has run); the message at the end is the
// change's result.
LongWork::Work steppedWork(Database &db, std::shared_ptr<SteppedChange> change,
                           const QString &kind, const QString &title,
                           std::function<void(const QString &)> tell = {});

// Takes the safety copy of the open database before a maintenance change
// (SafetyCopy); false, with why shown, when no good copy was taken.
bool safetyCopyTaken(AppState &state);

// Places `widget` in its parent at a place given in twips.
void placeInTwips(QWidget *widget, int left, int top, int width, int height);
