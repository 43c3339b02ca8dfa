#pragma once

#include "core/AppState.h"
#include "core/Startup.h"
#include "newdb/NewDatabase.h"

#include <QDir>

#include <cstdio>

// A bench that writes its own shop starts from a new, empty database in a
// folder of its own, opened as the program opens one. False (with the reason
// printed) when it could not be written or opened.
inline bool openEmptyShop(const QString &folder, AppState &state)
{
    const QString file = QDir(folder).filePath(kDatabaseFileName);
    QString error;
    NewDatabase::Options options;
    options.password = kDatabasePassword;
    if (!NewDatabase::write(file, options, &error)) {
        std::fprintf(stderr, "The database could not be written: %s\n", qPrintable(error));
        return false;
    }
    QDir::setCurrent(folder);
    state.AppFolder = folder;
    if (const Done opened = OpenDatabase(state); !opened.ok()) {
        std::fprintf(stderr, "The database could not be opened: %s\n", qPrintable(opened.message()));
        return false;
    }
    return true;
}
