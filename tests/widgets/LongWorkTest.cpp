/*
 * Tests how long work is started, reported, cancelled and ended, with a spreadsheet export, a
 * merge, a database back-up and one long SQL statement as the jobs. A test hands a job to
 * LongWork::start(), attaches spies or handlers to the returned object, then lets events run
 * through settleUntil() until the work has ended. What is left behind is checked last: files on
 * disk, table rows, an open transaction, the dialog, keyboard focus. A Cancel is a real click on
 * the dialog's button, made by pressCancel(). The last test covers message boxes shown after work
 * has ended or over a window that is being deleted.
 */
#include "PagedRowsFixture.h"

#include "core/AppState.h"
#include "widgets/BackupWork.h"
#include "widgets/LongWork.h"
#include "widgets/MessageBoxSink.h"
#include "widgets/PagedList.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"
#include "support/XlsxReader.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QTest>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Clicks the first push button found among the dialog's children, so it relies on Cancel being
// that one. The assertions here return from this helper only; a calling test carries on after a
// failure.
void pressCancel(LongWork *work)
{
    ASSERT_NE(work->dialog(), nullptr);
    QPushButton *cancel = work->dialog()->findChild<QPushButton *>();
    ASSERT_NE(cancel, nullptr);
    cancel->click();
}

// Gives each test a list model of its own over the fixture's database and a temporary folder for
// output. The base class is constructed first, so db() can be used to build m_list.
class LongWorkTest : public PagedRowsFixture
{
protected:
    LongWorkTest() : m_list(db())
    {
        // Columns count from 0, so 2 and 3 are Qty and Amount in the captions below.
        m_list.setTotalColumns({2, 3});
        m_list.setCaptions({"Code", "Item", "Qty", "Amount"});
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(m_list.setQuery(query(), {0}));
    }

    QString excelFolder() const { return QDir(m_folder.path()).filePath("Excel Files"); }
    QStringList filesWritten() const
    {
        // Hidden files are listed too, so a leftover under a hidden name fails a test. A folder
        // that was never created gives an empty list.
        return QDir(excelFolder()).entryList(QDir::Files | QDir::Hidden);
    }

    PagedListModel m_list;
    QTemporaryDir m_folder;
};

} // namespace

TEST_F(LongWorkTest, AnExportStartedTwiceRunsOnceAndWritesEveryRow)
{
    ScriptedMessages messages;
    // Remembers the application folder when built and puts it back in the destructor, so the
    // global state is restored even when an ASSERT leaves the test early.
    struct Restore
    {
        QString folder = appState().AppFolder;
        ~Restore() { appState().AppFolder = folder; }
    } restore;
    // exportRows() is given no folder; the file is expected in "Excel Files" under this one.
    appState().AppFolder = m_folder.path();

    PagedList view(db());
    view.list()->setTotalColumns({2, 3});
    view.list()->setCaptions({"Code", "Item", "Qty", "Amount"});
    ASSERT_TRUE(view.list()->setQuery(query(), {0}));
    QSignalSpy exported(&view, &PagedList::exported);

    LongWork *first = view.exportRows("Items", "Item list");
    ASSERT_NE(first, nullptr);
    // The work deletes itself once it has ended.
    const QString kind = first->kind();
    // The spy is attached before events run again, so the end of the work cannot be missed. It
    // keeps its own copy of the arguments and can be read after the work has gone.
    QSignalSpy finished(first, &LongWork::finished);
    // Refused both from the same view and, on the next line, for another model, file name and
    // parent: what counts is the kind of work.
    EXPECT_EQ(view.exportRows("Items", "Item list"), nullptr);
    EXPECT_EQ(LongWork::start(nullptr, m_list.exportWork(m_folder.path(), "Other", "")), nullptr)
        << "any export is one kind of work";
    ASSERT_TRUE(settleUntil([&] { return !LongWork::isRunning(kind); }));

    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().at(0).value<LongWork::Status>(), LongWork::Status::Done);
    ASSERT_EQ(exported.count(), 1);
    const QString path = exported.first().at(0).toString();
    EXPECT_EQ(path, QDir(excelFolder()).filePath("Items.xlsx"));
    EXPECT_EQ(filesWritten(), QStringList({"Items.xlsx"}));
    EXPECT_TRUE(messages.shown().isEmpty());

    XlsxReader sheet(path);
    ASSERT_TRUE(sheet.ok());
    EXPECT_EQ(sheet.row(1), QStringList({"Item list"}));
    EXPECT_EQ(sheet.row(2), QStringList({"Code", "Item", "Qty", "Amount"}));
    // Row 1 is the title and row 2 the captions, so the data starts at row 3. With 3000 rows the
    // last one is at 2 + 3000 = 3002 and the totals row at 3003.
    EXPECT_EQ(sheet.row(3), QStringList({"3000", "Item 00001", "4", "750"}));
    EXPECT_EQ(sheet.row(2 + kRows), QStringList({"1", "Item 03000", "1", "0.25"}));
    const int totals = 3 + kRows;
    EXPECT_EQ(sheet.lastRow(), totals);
    // mid(1, 2) takes the second and third cells: the word "Total" and the Qty sum. The sum is
    // compared with the view's own totals row, which stands at index kRows, just after the last
    // data row.
    EXPECT_EQ(sheet.row(totals).mid(1, 2),
              QStringList({"Total", view.list()->index(kRows, 2).data().toString()}));
    EXPECT_TRUE(sheet.bold("C" + QString::number(totals)));
    EXPECT_EQ(sheet.fill("D" + QString::number(totals)), "00FFFF");

    // Once done, the same work may start again.
    LongWork *again = view.exportRows("Items", "Item list");
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(settleUntil([&] { return !LongWork::isRunning(kind); }));
    EXPECT_EQ(exported.count(), 2);
}

TEST_F(LongWorkTest, ACancelledExportLeavesNoFile)
{
    LongWork *work = LongWork::start(nullptr, m_list.exportWork(m_folder.path(), "Items", ""));
    ASSERT_NE(work, nullptr);
    QSignalSpy progressed(work, &LongWork::progressed);
    QSignalSpy finished(work, &LongWork::finished);
    // Waits for three reports so that the export is well under way before Cancel is pressed.
    ASSERT_TRUE(settleUntil([&] { return progressed.count() >= 3; }));
    // Guards the test itself: if all rows were already written, the cancel would prove nothing.
    ASSERT_LT(progressed.last().at(0).toLongLong(), kRows) << "cancelled half-way";
    pressCancel(work);

    ASSERT_TRUE(settleUntil([&] { return !LongWork::isRunning("spreadsheet export"); }));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().at(0).value<LongWork::Status>(), LongWork::Status::Cancelled);
    EXPECT_TRUE(filesWritten().isEmpty()) << filesWritten().join(", ").toStdString();
    // Looks through all top-level widgets instead of asking the work for its dialog, since the
    // work deletes itself at its end.
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(windows.begin(), windows.end(), [](QWidget *w) {
        return qobject_cast<QProgressDialog *>(w) != nullptr;
    })) << "the dialog is gone";
}

TEST_F(LongWorkTest, ProgressCountsUpToTheTotalInTheDialog)
{
    LongWork *work = LongWork::start(nullptr, m_list.exportWork(m_folder.path(), "Items", ""));
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->dialog()->windowModality(), Qt::NonModal) << "the program stays usable";
    EXPECT_TRUE(work->dialog()->isVisible());
    QList<qint64> done;
    QStringList labels;
    // The handler is attached after start() has returned and still has to see the count 0, so the
    // first report may not come earlier than that. The label is read inside the handler, while the
    // work and its dialog still exist.
    QObject::connect(work, &LongWork::progressed, [&](qint64 count, qint64 total, const QString &) {
        EXPECT_EQ(total, kRows);
        done << count;
        labels << work->dialog()->labelText();
    });
    ASSERT_TRUE(settleUntil([&] { return !LongWork::isRunning("spreadsheet export"); }));

    ASSERT_GE(done.size(), 3);
    // Counts may repeat but never go back; the checks below pin the two ends at 0 and kRows.
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    EXPECT_EQ(done.first(), 0);
    EXPECT_EQ(done.last(), kRows);
    EXPECT_TRUE(labels.contains("Reading the rows\n500 of 3000")) << labels.join(" / ").toStdString();
}

TEST_F(LongWorkTest, ExclusiveWorkHoldsItsTransactionAndRollsBackWhenStopped)
{
    exec("CREATE TABLE Merged(n INTEGER)");
    enum class End { Finish, CancelButton, ParentClosed };
    struct Case
    {
        End end;
        qint64 rowsLeft;
    };
    // Five steps of ten rows leave 50 when the work finishes. Either way of stopping must leave 0,
    // since the rows were never committed.
    const Case cases[] = {{End::Finish, 50}, {End::CancelButton, 0}, {End::ParentClosed, 0}};
    for (const Case &c : cases) {
        exec("DELETE FROM Merged");
        // Ten rows a step inside one transaction, committed at the fifth.
        struct State
        {
            std::unique_ptr<Transaction> transaction;
            int steps = 0;
        };
        LongWork::Work merge;
        merge.kind = "merge";
        merge.title = "Merge";
        merge.form = LongWork::Form::Exclusive;
        // Copied while merge has no step yet, so it shares the kind, title and form but gets a
        // trivial step of its own.
        LongWork::Work second = merge;
        second.step = [](LongWork::Progress &) { return LongWork::Step::Done; };
        // A Work is copied above, so its step must be copyable. State holds a unique_ptr and is
        // not, hence the shared_ptr. The transaction stays open between steps and lives as long as
        // the step's captures do.
        merge.step = [state = std::make_shared<State>(),
                      &database = db()](LongWork::Progress &progress) {
            if (!state->transaction)
                state->transaction = std::make_unique<Transaction>(database);
            // Each step writes its own range: 0 to 9 in the first, 40 to 49 in the fifth.
            for (int i = 0; i < 10; ++i)
                database.exec("INSERT INTO Merged VALUES (?)", {state->steps * 10 + i});
            progress.setTotal(5);
            // The count goes up before it is compared: the fourth step sees 4 and asks for more,
            // the fifth sees 5 and commits.
            progress.setDone(++state->steps);
            if (state->steps < 5)
                return LongWork::Step::More;
            return state->transaction->commit() ? LongWork::Step::Done : LongWork::Step::Failed;
        };

        // Held by pointer so that the ParentClosed case can destroy the window while the work
        // runs.
        auto window = std::make_unique<QWidget>();
        LongWork *work = LongWork::start(window.get(), std::move(merge));
        ASSERT_NE(work, nullptr);
        EXPECT_EQ(work->dialog()->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(LongWork::start(nullptr, second), nullptr) << "never twice";
        EXPECT_EQ(LongWork::start(nullptr, m_list.exportWork(m_folder.path(), "Items", "")),
                  nullptr)
            << "nothing beside exclusive work";

        QSignalSpy progressed(work, &LongWork::progressed);
        if (c.end == End::Finish) {
            ASSERT_TRUE(settleUntil([] { return !LongWork::isRunning("merge"); }));
        } else {
            // The stop has to land before the fifth step commits, otherwise 50 rows would stay.
            ASSERT_TRUE(settleUntil([&] { return progressed.count() >= 2; }));
            if (c.end == End::CancelButton)
                pressCancel(work);
            else
                window.reset();
            ASSERT_TRUE(settleUntil([] { return !LongWork::isRunning("merge"); }));
        }
        // The number printed on failure names the case: 0 is Finish, 1 CancelButton, 2
        // ParentClosed.
        EXPECT_FALSE(db().inTransaction()) << int(c.end);
        EXPECT_EQ(count("Merged"), c.rowsLeft) << int(c.end);
    }
}

// The back-up copy under its progress dialog: the megabytes counted up to
// the whole file, and a Cancel part way leaves no file behind.
TEST_F(LongWorkTest, ABackupShowsItsProgressAndACancelLeavesNoFile)
{
    // Twelve megabytes of pages, so the copy takes several pieces.
    ASSERT_TRUE(db().exec("CREATE TABLE ballast (b BLOB)"));
    ASSERT_TRUE(db().exec("INSERT INTO ballast VALUES (zeroblob(12 * 1024 * 1024))"));
    const QString folder = m_folder.path();
    const QString target = QDir(folder).filePath("copy.mdb");

    QWidget window;
    QList<qint64> done;
    qint64 total = 0;
    // A piece a step, so the steps can be counted.
    LongWork *work = LongWork::start(&window, backupWork(db(), target, 0));
    ASSERT_NE(work, nullptr);
    QObject::connect(work, &LongWork::progressed, [&](qint64 d, qint64 t, const QString &) {
        done << d;
        total = t;
    });
    bool finished = false;
    // Starts as Failed, so Done can only have come from the signal.
    LongWork::Status status = LongWork::Status::Failed;
    QObject::connect(work, &LongWork::finished, [&](LongWork::Status s, const QString &) {
        status = s;
        finished = true;
    });
    ASSERT_TRUE(settleUntil([&] { return finished; }));
    EXPECT_EQ(status, LongWork::Status::Done);
    EXPECT_GE(total, 12);
    EXPECT_GE(done.size(), 3);
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    EXPECT_EQ(done.last(), total);
    EXPECT_TRUE(QFileInfo::exists(target));

    const QString stopped = QDir(folder).filePath("stopped.mdb");
    // Taken after the first copy, so it holds copy.mdb. Comparing the whole listing afterwards
    // also catches a partial file left under some other name.
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    work = LongWork::start(&window, backupWork(db(), stopped, 0));
    ASSERT_NE(work, nullptr);
    int steps = 0;
    // Cancel is clicked from inside the second progress report, while the work is still emitting
    // its signal.
    QObject::connect(work, &LongWork::progressed, [&] {
        if (++steps == 2)
            pressCancel(work);
    });
    // Still true from the first copy; without the reset the wait below would return at once.
    finished = false;
    QObject::connect(work, &LongWork::finished, [&](LongWork::Status s, const QString &) {
        status = s;
        finished = true;
    });
    ASSERT_TRUE(settleUntil([&] { return finished; }));
    EXPECT_EQ(status, LongWork::Status::Cancelled);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
    // The copy's read of the database ended with it: a save goes through.
    EXPECT_FALSE(db().inTransaction());
}

// One statement that runs for long (fifty million rows counted up and
// written, far longer than the test waits): under work that names its
// connection, the dialog shows it going on and its Cancel stops the statement
// itself, and what the statement wrote goes with the work's transaction.
TEST_F(LongWorkTest, ALongStatementShowsItGoesOnAndACancelStopsItLeavingNothingWritten)
{
    exec("CREATE TABLE Counted(n INTEGER)");
    struct State
    {
        std::unique_ptr<Transaction> transaction;
    };
    LongWork::Work counting;
    counting.kind = "count";
    counting.title = "Counting";
    // Naming the connection is what sets this work apart from the others. The form is left alone,
    // yet the dialog is expected to block the whole application.
    counting.database = &db();
    counting.step = [state = std::make_shared<State>(), &database = db()](LongWork::Progress &progress) {
        // Kept in the shared state and not as a local, so it is still open when the step returns
        // without a commit.
        state->transaction = std::make_unique<Transaction>(database);
        progress.setStep("Counting the rows");
        const bool counted = database.exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000000) "
            "INSERT INTO Counted SELECT i FROM n");
        if (!counted)
            progress.setMessage(database.lastError());
        // A failed statement short-circuits the commit and the step returns Failed. After a Cancel
        // the work must nevertheless end as Cancelled, as checked below.
        return counted && state->transaction->commit() ? LongWork::Step::Done
                                                       : LongWork::Step::Failed;
    };

    QWidget window;
    LongWork *work = LongWork::start(&window, std::move(counting));
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->dialog()->windowModality(), Qt::ApplicationModal)
        << "nothing else may use the connection meanwhile";
    // Cancel is pressed in the dialog once it has shown the statement going
    // on three times.
    QStringList shown;
    QObject::connect(work, &LongWork::progressed, [&](qint64, qint64, const QString &) {
        // Counts only reports made while the transaction is open and the dialog is on screen, so
        // those from before the statement are left out.
        if (db().inTransaction() && work->dialog()->isVisible())
            shown << work->dialog()->labelText();
        if (shown.size() == 3)
            pressCancel(work);
    });
    LongWork::Status status = LongWork::Status::Done;
    bool finished = false;
    QObject::connect(work, &LongWork::finished, [&](LongWork::Status s, const QString &) {
        status = s;
        finished = true;
    });
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(settleUntil([&] { return finished; }));

    EXPECT_EQ(status, LongWork::Status::Cancelled);
    EXPECT_LT(clock.elapsed(), 10000) << "the statement stopped, not run to its end";
    // Exactly three labels: a further report of the same sort after the Cancel would fail here.
    EXPECT_EQ(shown, QStringList(3, "Counting the rows"));
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(count("Counted"), 0);
    EXPECT_TRUE(db().exec("INSERT INTO Counted VALUES (1)")) << "the connection is free again";
}

// A step that holds the program (no event is taken while it runs) while a
// click on the start button waits in the queue: the button comes back only
// after that click has come to nothing, so the work runs once.
TEST_F(LongWorkTest, AClickMadeWhileAStepHeldTheProgramStartsNothing)
{
    QWidget window;
    auto *start = new QPushButton("&OK", &window);
    start->resize(80, 30);
    window.show();
    int started = 0;
    QObject::connect(start, &QPushButton::clicked, [&] {
        LongWork::Work work;
        work.kind = "held";
        work.title = "Held";
        work.starter = start;
        work.step = [&](LongWork::Progress &) {
            // Runs while the starter is disabled. The events are posted, not sent, so they wait in
            // the queue until the step has returned. Were the button enabled before they arrive,
            // press and release would make a full click and start the work a second time.
            EXPECT_FALSE(start->isEnabled());
            const QPointF inside(10, 10);
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(start, new QMouseEvent(type, inside,
                                                                   start->mapToGlobal(inside),
                                                                   Qt::LeftButton,
                                                                   type == QEvent::MouseButtonPress
                                                                       ? Qt::LeftButton
                                                                       : Qt::NoButton,
                                                                   Qt::NoModifier));
            return LongWork::Step::Done;
        };
        if (LongWork::start(&window, std::move(work)))
            ++started;
    });

    start->click();
    ASSERT_TRUE(settleUntil([] { return !LongWork::isRunning("held"); }));
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(start->isEnabled()) << "given back once the click has gone";

    // A click once it is back starts the work again.
    start->click();
    ASSERT_TRUE(settleUntil([] { return !LongWork::isRunning("held"); }));
    // This run queued a click of its own too, so 2 also shows that this one was dropped.
    EXPECT_EQ(started, 2);
}

// The starter, disabled while the work runs, hands the focus to the next
// control; at the end the focus comes back to it (a second Enter runs
// again, never presses the button beside it), unless whoever heard of the
// end put the focus somewhere.
TEST_F(LongWorkTest, TheFocusComesBackToTheStarterUnlessTheEndPutItElsewhere)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *start = new QPushButton("&Details");
    auto *next = new QPushButton("&Print");
    auto *rows = new QLineEdit;
    for (QWidget *w : std::initializer_list<QWidget *>{start, next, rows})
        layout->addWidget(w);
    // A widget has keyboard focus only in the active window, so the focus checks depend on this.
    ASSERT_TRUE(activate(&window));

    for (bool endMovesFocus : {false, true}) {
        SCOPED_TRACE(endMovesFocus);
        start->setFocus();
        LongWork::Work work;
        work.kind = "details";
        work.title = "Details";
        work.starter = start;
        work.step = [](LongWork::Progress &) { return LongWork::Step::Done; };
        LongWork *running = LongWork::start(&window, std::move(work));
        ASSERT_NE(running, nullptr);
        EXPECT_FALSE(start->hasFocus());
        // Takes the place of whoever hears of the end. In the second round it moves the focus to
        // the line edit, and the work must not take it back to the starter.
        QObject::connect(running, &LongWork::finished, rows, [&] {
            if (endMovesFocus)
                rows->setFocus();
        });
        ASSERT_TRUE(settleUntil([] { return !LongWork::isRunning("details"); }));
        // The window is made active again and pending events are run before the focus is read,
        // since the work's dialog may have taken activation.
        ASSERT_TRUE(activate(&window));
        settle();
        EXPECT_EQ(QApplication::focusWidget(), endMovesFocus ? static_cast<QWidget *>(rows) : start);
    }
}

// The message that follows a long work ("Expiry Dates Updated!") is shown as
// the work's dialog is on its way out, and a window may go while a box over
// it waits: the box goes with it or stands over another window, never freed
// a second time (the abort seen once after a rebuild's "Yes").
TEST(MessageBoxAfterLongWork, ABoxOutlivesNoWindowItStoodOver)
{
    QWidget window;
    ASSERT_TRUE(activate(&window));
    // Answers the box that is up, as the user's Enter would.
    const auto answerSoon = [] {
        // Has to be armed before the box opens: the call that shows the box returns only once it
        // is answered, and the timer fires inside the box's own event loop. If no message box is
        // up by then, nothing is pressed.
        QTimer::singleShot(300, qApp, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->button(box->defaultButton() ? box->standardButton(box->defaultButton())
                                                 : QMessageBox::Ok)
                    ->click();
        });
    };
    MessageBoxSink boxes;

    LongWork::Work work;
    work.kind = "rebuild";
    work.title = "Rebuild";
    work.form = LongWork::Form::Exclusive;
    work.step = [](LongWork::Progress &) { return LongWork::Step::Done; };
    ASSERT_TRUE(LongWork::run(&window, std::move(work)).started);
    answerSoon();
    // Answered through the default button, so Yes must be the default here.
    EXPECT_EQ(boxes.ask("Again?", "Rebuild", false), Answer::Yes);

    // A window deleted while the box over it is up.
    auto *going = new QWidget;
    ASSERT_TRUE(activate(going));
    // The deletion is only queued here and takes place once an event loop runs, which is the one
    // of the box shown below.
    going->deleteLater();
    answerSoon();
    // No result is checked: the test passes by getting through this call and the settling after it
    // without a crash.
    boxes.show(MessageKind::Information, "Expiry Dates Updated!", "Rebuild");
    settle();
}
