#pragma once

#include "core/Loaded.h"

struct AppState;

// The page size kept in the table printer: PrinterHeight and PrinterWidth
// from its first row, or 60 by 40 when it has none. A table that cannot be
// read also leaves 60 by 40, and says so.
class PrinterPage
{
public:
    static Done load(AppState &state);
};
