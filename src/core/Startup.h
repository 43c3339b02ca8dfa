#pragma once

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
// business mode, the item numbering mode and the sale menu choice. Returns
// false with the reason in *error; a failed first open leaves no connection.
bool OpenDatabase(AppState &state, QString *error = nullptr);

// Opens another database file for a merge and checks that it holds every table
// the merge reads, reporting progress through `progress`. Returns false with
// the reason in *error and no merge connection when the file cannot be opened,
// the password is wrong or a table is missing.
bool OpenMergeDatabase(AppState &state, const QString &path,
                       const std::function<void(const QString &)> &progress, QString *error);

// Loads the company profile and numbering mode from an open connection.
bool LoadCompanyProfile(AppState &state, QString *error);
