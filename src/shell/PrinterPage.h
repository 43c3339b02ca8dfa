#pragma once

struct AppState;

// The page size kept in the table printer: PrinterHeight and PrinterWidth
// from its first row, or 60 by 40 when it has none (or cannot be read).
class PrinterPage
{
public:
    static void load(AppState &state);
};
