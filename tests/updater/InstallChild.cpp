// Installs one download, as the updater's button does, in a process of its
// own: the tests kill it in the middle of the transfer.
#include "Installer.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: %s URL MAIN-PROGRAM VERSION\n", argv[0]);
        return 2;
    }
    const Installer::Result result = Installer::install(Downloader(), arguments[1], arguments[2], arguments[3]);
    if (!result.ok)
        std::fprintf(stderr, "%s\n", qPrintable(result.error));
    return result.ok ? 0 : 1;
}
