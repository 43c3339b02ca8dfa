/*
 * Drives the back-up window as a user would to merge one shop's file into another, and hands back
 * what was shown. The three functions build on each other: the innermost works the controls and
 * collects messages and report, the next expects one success message and a report, and the
 * outermost then checks the party reports of the merged shop.
 */
#include "MergeThroughWindow.h"

#include "maintenance/FrmBackUp.h"
#include "support/PartyReportWindows.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QTreeView>

WindowMerge mergeInTheWindow(Sequence &open, const QString &file)
{
    ScriptedMessages messages;
    const QFileInfo chosen(file);
    open.state().AppFolder = QFileInfo(open.path()).absolutePath();
    // A QPointer turns null if the window is destroyed by its own closing, so the deletes below
    // cannot free it twice.
    QPointer<FrmBackUp> window = new FrmBackUp(open.state());
    EXPECT_TRUE(activate(window));
    window->setWindowTitle(QStringLiteral("-::- Data Base Merge -::-"));
    click(window, "CmdMergeData");
    // The folder as a click in the tree picks it, then the file in its list.
    auto *tree = child<QTreeView>(window, "Dir1");
    // The tree shows a sorting proxy, so an index of the file system model must be mapped through
    // it before the tree can take it.
    auto *sorted = qobject_cast<QSortFilterProxyModel *>(tree->model());
    auto *files = qobject_cast<QFileSystemModel *>(sorted->sourceModel());
    tree->setCurrentIndex(sorted->mapFromSource(files->index(chosen.absolutePath())));
    auto *list = child<QListWidget>(window, "File1");
    const QList<QListWidgetItem *> found = list->findItems(chosen.fileName(), Qt::MatchExactly);
    EXPECT_EQ(found.size(), 1) << file.toStdString();
    if (found.isEmpty()) {
        delete window;
        return {};
    }
    list->setCurrentItem(found.first());
    click(window, "CmdOK");

    // Stays unset when no visible report window turns up, which differs from a report with empty
    // text.
    std::optional<QString> report;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == QLatin1String("Merge Report")) {
            if (auto *text = widget->findChild<QPlainTextEdit *>(QStringLiteral("TxtReport")))
                report = text->toPlainText();
            widget->close();
        }
    }
    // The same button started the merge, so it is pressed again only once a report proves the
    // merge got that far.
    if (report)
        click(window, "CmdOK"); // "Exit" once merged
    settle();
    delete window;
    return {messages.shown(), report};
}

std::optional<QString> mergeThroughTheWindow(Sequence &open, const QString &file)
{
    const WindowMerge merged = mergeInTheWindow(open, file);
    EXPECT_EQ(merged.shown, QStringList{QStringLiteral("MERGED SuccesfuLLy")});
    EXPECT_TRUE(merged.report.has_value());
    return merged.report;
}

std::optional<QString> mergeAndReadTheReports(Sequence &open, const QString &file)
{
    const std::optional<QString> report = mergeThroughTheWindow(open, file);
    if (report) {
        // Read after the merge, so that parties the other file brought in are covered too.
        const QStringList parties = partiesOf(open.db());
        EXPECT_EQ(shownReportFaults(open.db(), shownReports(open.state(), parties)),
                  QStringList());
    }
    return report;
}
