// TesselinUpdater: brings the main program beside it up to date. It reads
// config.ini in its own folder and starts the new program in the working
// folder it was started in, the shop's data folder.

#include "Downloader.h"
#include "Form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Updater"));

    Form1 window(QCoreApplication::applicationDirPath(), Downloader());
    QObject::connect(&window, &Form1::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    return app.exec();
}
