#pragma once

#include "core/WorkProgress.h"

#include <functional>

class Database;

// An open that brings an older file up to date (fills a table the file now
// keeps itself, builds an index it lacks) reads every bill of the years once,
// which takes a minute on a large shop. That work is done a step at a time
// (FileUpgrade), and the program runs the steps itself, so that it shows how
// far the work is ("Bringing the file up to date: ...", n of m) rather than
// a window that does not answer. An open with nothing of the kind to do,
// as every open of an up-to-date file, runs no steps here.
namespace OpenNotice {

using Step = std::function<WorkStep(WorkProgress &progress)>;
// Runs `step` on `db` until it reports Done or Failed, or stops calling it
// sooner (the user stopped the work: the open then leaves the file as it
// was).
using Runner = std::function<void(Database &db, const Step &step)>;

// The program's runner (under a progress dialog); an empty one has the open
// run the steps itself, at once.
void set(Runner runner);
const Runner &runner();

} // namespace OpenNotice
