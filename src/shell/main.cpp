// Quorry Tesselin: the program's start. The data folder is the working folder:
// Database.mdb, Backup, "Excel Files" and back.jpg live there.

#include "core/AppState.h"
#include "core/Messages.h"
#include "core/OpenNotice.h"
#include "core/Startup.h"
#include "print/Fonts.h"
#include "widgets/FigureColumns.h"
#include "widgets/InputFilter.h"
#include "widgets/LongWork.h"
#include "widgets/MessageBoxSink.h"
#include "shell/FrmMain.h"
#include "shell/FrmSplash.h"
#include "shell/PrinterPage.h"
#include "shell/ProgramWindows.h"
#include "shell/admin/BackgroundPicture.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstring>

// The updater finds the program's file version among its bytes: this text
// followed by four numbers. Kept even though nothing here reads it.
[[gnu::used]] static const char fileVersionMarker[] = "TESSELIN_FILE_VERSION=" TESSELIN_FILE_VERSION;

int main(int argc, char *argv[])
{
    // Asked by the updater, before it puts a downloaded program in place,
    // whether the file runs and which version it is: answered before any
    // window, display or database is touched.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Quorry Tesselin %s\n", fileVersionMarker);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorry Tesselin"));
    QApplication::setOrganizationName(QStringLiteral("Quorry Tesselin"));
    QApplication::setApplicationVersion(QStringLiteral("1.1.2"));
    // Hindi names show in every window, in the font the reports print them in.
    QApplication::setFont(Print::withDevanagari(QApplication::font()));

    AppState &state = appState();
    state.AppFolder = QDir::currentPath();

    MessageBoxSink messageBoxes;
    Messages::setSink(&messageBoxes);
    InputFilter::install();
    FigureColumns::install();

    registerProgramWindows();
    // The program ends only when the main window says so (endProgram), not
    // when the splash closes before the main window is shown.
    QApplication::setQuitOnLastWindowClosed(false);

    // Created hidden, its menus in the logged-off state; the splash shows it.
    FrmMain mainWindow(state);
    QObject::connect(&mainWindow, &FrmMain::endProgram, &app,
                     [](int exitCode) { QCoreApplication::exit(exitCode); });
    mainWindow.applyLoggedOffMenus();
    QObject::connect(&BackgroundPicture::instance(), &BackgroundPicture::changed, &mainWindow,
                     [&mainWindow](const QString &path) {
                         mainWindow.setBackgroundPicture(QImage(path));
                     });

    // An older file brought up to date as it opens shows how far it is,
    // and can be left to finish, instead of standing as a window that does
    // not answer.
    OpenNotice::set([](Database &db, const OpenNotice::Step &step) {
        LongWork::Work work;
        work.kind = QStringLiteral("FileUpgrade");
        work.title = QStringLiteral("Quorry Tesselin");
        work.form = LongWork::Form::Exclusive;
        work.step = step;
        work.database = &db;
        LongWork::run(nullptr, std::move(work));
    });

    FrmSplash splash([&] {
        // A database that cannot be opened here is reported by the login,
        // which opens it again.
        OpenDatabase(state);
        if (const Done page = PrinterPage::load(state); !page.ok())
            Messages::critical(page.message());
        mainWindow.showMaximized();
    });
    splash.show();
    return app.exec();
}
