#pragma once

#include "core/Loaded.h"

#include <QDate>
#include <QString>

class Database;
struct AppState;

// The check every login makes of the financial year: it loads the year's
// first and last day into the shared state and, once the last day has passed,
// tells the user to set a new year and makes the year's folder in Backup.
class FinancialYear
{
public:
    struct Result
    {
        bool found = false; // financialYear has a row
        QDate start;
        QDate end;
        bool ended = false; // the row's EndingYear lies before today
    };

    static Loaded<Result> read(Database &db, const QDate &today);

    // The message shown while the year is over.
    static QString yearEndMessage();
    // "2025-2026  ": the previous and the current calendar year and two blanks.
    static QString yearFolderName(const QDate &today);

    // The whole check: sets FinYearStart and FinYearEnd (kept as they were
    // when the table is empty), and when the year is over shows the two
    // messages and makes Backup/<yearFolderName> in the data folder. A year
    // that cannot be read is told and changes nothing. Nothing here stops
    // the login.
    static void run(AppState &state, const QDate &today);
};
