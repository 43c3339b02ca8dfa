// Quorry Tesselin: the program's start. The data folder is the working folder:
// Database.mdb, Backup, "Excel Files" and back.jpg live there.

#include "core/AppState.h"
#include "core/Startup.h"
#include "core/widgets/InputFilter.h"
#include "core/widgets/MessageBoxSink.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorry Tesselin"));
    QApplication::setOrganizationName(QStringLiteral("Quorry Tesselin"));

    AppState &state = appState();
    state.AppFolder = QDir::currentPath();

    MessageBoxSink messageBoxes;
    Messages::setSink(&messageBoxes);
    InputFilter::install();

    QString error;
    if (!OpenDatabase(state, &error)) {
        Messages::critical(error);
        return 1;
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quorry Tesselin"));
    auto *label = new QLabel(QStringLiteral("%1\n%2").arg(state.CompName, state.BusinessMode));
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.showMaximized();
    return app.exec();
}
