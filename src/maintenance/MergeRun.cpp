/*
 * Takes a chosen path through to a committed merge or a shown message, stopping at the first check
 * that fails. The merge object is shared between this code and the step that the progress dialog
 * calls again and again. It outlives the run only when the status is Done, because the report is
 * read from it afterwards. On any other outcome it is dropped first, and the text shown comes from
 * the run's result or from fixed wording.
 */
#include "maintenance/MergeRun.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "widgets/LongWork.h"
#include "maintenance/merge/DatabaseMerge.h"
#include "maintenance/SafetyCopy.h"

#include <QDateTime>
#include <QDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <memory>

namespace {

// The step holds its own share of the merge, so the merge lives at least as long as the work that
// calls it.
LongWork::Work mergeWork(const std::shared_ptr<DatabaseMerge> &merge, QWidget *starter)
{
    LongWork::Work work;
    work.kind = QStringLiteral("merge");
    work.title = QStringLiteral("Data Base Merge");
    work.form = LongWork::Form::Exclusive;
    work.starter = starter;
    work.step = [merge](LongWork::Progress &progress) {
        // The failure's text goes to the progress here, while the merge still exists: runMerge
        // drops its own pointer before it shows a failure.
        const WorkStep step = merge->next(progress);
        if (step == WorkStep::Failed)
            progress.setMessage(DatabaseMerge::notMerged() + QStringLiteral("\n\n")
                                + merge->failure());
        return step;
    };
    return work;
}

void say(QLabel *message, const QString &text)
{
    message->setText(text);
    // setText only schedules a paint, which would wait for the event loop while the opening keeps
    // this thread busy; repaint draws the text at once.
    message->repaint();
}

} // namespace

bool runMerge(QWidget *window, AppState &state, const QString &path, bool changeRateDiscount,
              QLabel *message)
{
    // A path ending in a slash has no file name and counts as nothing chosen.
    const QString file = QFileInfo(path).fileName();
    if (file.isEmpty()) {
        Messages::info(QStringLiteral("Please select the file to be merged."));
        return false;
    }
    // Only the name is searched for a dot: "shop.old/data" is refused although its folder has one.
    if (!file.contains(QLatin1Char('.'))) {
        Messages::info(QStringLiteral("Invalid file"));
        return false;
    }
    say(message, QStringLiteral("Opening the desired Data Base..."));
    const Done opened = OpenMergeDatabase(state, path,
                                          [message](const QString &text) { say(message, text); });
    if (!opened.ok()) {
        Messages::plain(opened.message());
        return false;
    }
    // The copy is taken once the other file has opened and before the first merge step; if it
    // can't be written, no merge begins.
    const Loaded<QString> copy =
        SafetyCopy::write(state.db(), state.AppFolder, QDateTime::currentDateTime());
    if (!copy.ok()) {
        Messages::plain(copy.message());
        return false;
    }

    auto merge = std::make_shared<DatabaseMerge>(
        state.db(), *state.MergeConnection, DatabaseMerge::Options{changeRateDiscount});
    const LongWork::Result result = LongWork::run(window, mergeWork(merge, window));
    if (result.status != LongWork::Status::Done)
        merge.reset(); // a stopped merge rolls back before anything is shown
    // A run that never started ends without a message from here.
    if (!result.started)
        return false;
    switch (result.status) {
    case LongWork::Status::Done:
        Messages::plain(QStringLiteral("MERGED SuccesfuLLy"));
        showMergeReport(window, merge->report());
        return true;
    case LongWork::Status::Failed:
        Messages::plain(result.message);
        return false;
    case LongWork::Status::Cancelled:
        Messages::plain(DatabaseMerge::notMerged() + QStringLiteral("\n\nThe merge was stopped."));
        return false;
    }
    return false;
}

void showMergeReport(QWidget *parent, const MergeReport &report)
{
    // The window is not modal: show returns at once and the dialog deletes itself when closed. The
    // report's text is copied into it, so the report need not outlive this call.
    auto *dialog = new QDialog(parent ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("FrmMergeReport"));
    dialog->setWindowTitle(QStringLiteral("Merge Report"));
    auto *text = new QPlainTextEdit(dialog);
    text->setObjectName(QStringLiteral("TxtReport"));
    text->setReadOnly(true);
    // The table of counts is narrower than the window; the lines naming
    // documents are read whole without a scroll sideways.
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setPlainText(report.text());
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(text);
    dialog->resize(760, 600);
    dialog->show();
}
