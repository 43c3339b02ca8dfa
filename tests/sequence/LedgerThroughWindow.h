#pragma once

#include "Sequence.h"

#include <utility>
#include <vector>

class PagedList;

// The first row of a paged list whose cell in `column` reads `value` (in any
// column where `column` is -1); -1 when none does.
int listRowOf(PagedList *list, int column, const QString &value);

// The account picked from the ledger window's list, Edit, `typed` into its
// boxes by name (with the city and the address the window asks for), saved:
// "Updated".
void editInTheLedgerWindow(Sequence &shop, const QString &account,
                           const std::vector<std::pair<const char *, QString>> &typed);
