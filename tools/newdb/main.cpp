// tesselin-newdb: writes a new Database.mdb for Quorry Tesselin.
//
//   tesselin-newdb [--merge] PATH
//
// A shop's file holds the seed rows, the account "Cash" and the GST rates.
// --merge writes an empty file for merging, with the merge password and no
// seed rows. An existing file is never overwritten.

#include "newdb/NewDatabase.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include "core/Startup.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);

    NewDatabase::Options options;
    options.readyToTrade = true;
    if (args.removeAll(QStringLiteral("--merge")) > 0) {
        options.password = kMergePassword;
        options.withSeedRows = false;
    }
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        err << "usage: tesselin-newdb [--merge] PATH\n";
        return 2;
    }
    QString error;
    if (!NewDatabase::write(args.first(), options, &error)) {
        err << "tesselin-newdb: " << error << "\n";
        return 1;
    }
    return 0;
}
