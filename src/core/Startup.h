#pragma once

#include "core/Loaded.h"

#include <QByteArray>
#include <QString>

#include <functional>

struct AppState;

// The password every Database.mdb carries, and the one of the files that are
// merged into it.
inline const QByteArray kDatabasePassword = QByteArrayLiteral("Ambertrove@402815");
inline const QByteArray kMergePassword = QByteArrayLiteral("merge.keeper@qt.shop");
inline const QString kDatabaseFileName = QStringLiteral("Database.mdb");

// Opens Database.mdb of the working folder (kept open when it already is, so
// results other windows hold stay valid) and reloads the company profile, the
// business mode, the item numbering mode and the sale menu choice. A failure
// carries the reason; a failed first open leaves no connection.
Done OpenDatabase(AppState &state);

// Opens another database file for a merge, only to read it (it is never
// written; one on a write-protected medium merges), and checks that it holds
// the tables the merge reads, reporting progress through `progress`. Fails with the
// reason, and leaves no merge connection, when the file cannot be opened or
// read, the password is wrong or a table is missing.
Done OpenMergeDatabase(AppState &state, const QString &path,
                       const std::function<void(const QString &)> &progress);

// Loads the company profile and numbering mode from an open connection; a
// failure leaves the shared state as it was.
Done LoadCompanyProfile(AppState &state);
