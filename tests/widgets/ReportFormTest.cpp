#include "core/AppState.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/StatementTrace.h"
#include "core/TextPrefix.h"
#include "widgets/DocumentOpening.h"
#include "widgets/InputFilter.h"
#include "widgets/LongWork.h"
#include "widgets/PagedList.h"
#include "widgets/ReportForm.h"
#include "widgets/ReportPreview.h"
#include "support/DatabaseFixture.h"
#include "support/PrintedReports.h"
#include "support/ScriptedMessages.h"
#include "support/SpreadsheetCapture.h"
#include "support/WindowProbe.h"
#include "support/XlsxReader.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class RecordingOpener : public DocumentOpening
{
public:
    void open(const LinkedDocument &document) override { opened << document; }
    QList<LinkedDocument> opened;
};

QString documentText(const LinkedDocument &document)
{
    return QStringList{document.document.type, document.document.billType,
                       document.document.billNo, document.account,
                       Dates::display(document.day)}
        .join('|');
}

// A click of the button's own, queued behind what runs now.
void queueClick(QWidget *button)
{
    const QPointF inside(5, 5);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            button, new QMouseEvent(type, inside, button->mapToGlobal(inside), Qt::LeftButton,
                                    type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                     : Qt::NoButton,
                                    Qt::NoModifier));
}

// A year's bills of a shop, and a report window over them built on the
// skeleton: the bills of a period, of one party or of all, gathered into a
// work table by its rules and listed from there.
//
// Bill i (from 1 to 2,000) is "B<i>" in four digits, retail, of "Party <i %
// 20>", dated i % 200 days after 1 April 2025, for i * 0.25 rupees (the last
// for 0.125, so the total of every bill ends in half a paisa), its tax "<i %
// 3>%".
class ReportFormTest : public ::testing::Test, public DatabaseFixture, public PrintedReports
{
protected:
    static constexpr int kBills = 2000;
    static constexpr const char *kRun = "report frmBills";

    ReportFormTest()
    {
        exec("CREATE TABLE Bills(BillNo TEXT, BillType TEXT, BillDate TEXT, Party TEXT, "
             "Amount REAL, Tax TEXT)");
        exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
             "INSERT INTO Bills SELECT printf('B%04d', i), 'RETAIL', "
             "date('2025-04-01', '+' || (i % 200) || ' days'), 'Party ' || (i % 20), "
             "CASE WHEN i = ? THEN 0.125 ELSE i * 0.25 END, (i % 3) || '%' FROM n",
             {kBills, kBills});
        exec("CREATE TABLE tmpBills(BillDate TEXT, Party TEXT, BillNo TEXT, BillType TEXT, "
             "Amount REAL, Tax TEXT)");
        m_state.FinYearStart = QDate(2025, 4, 1);
        InputFilter::install(); // as the program runs
    }

    ~ReportFormTest() override
    {
        m_window.reset();
        settle();
    }

    ReportForm::Description bills()
    {
        using Criterion = ReportForm::Criterion;
        using Action = ReportForm::Action;
        ReportForm::Description report;
        report.name = "frmBills";
        report.title = "Bills";
        report.criteria = {
            Criterion::party(
                "CmbParty", "Party :",
                [this] {
                    return db().readColumn("The parties could not be read.",
                                           "SELECT DISTINCT Party FROM Bills ORDER BY Party");
                },
                "Label2"),
            Criterion::from("DTPFrom", "From:-", "Label4"),
            Criterion::to("DTPTo", "To:-").startingAt(QDate(2026, 3, 31)),
        };
        report.buttons = {{Action::Run, "cmdOK", "&OK"},
                          {Action::Print, "cmdPrint", "&Print"},
                          {Action::Export, "printbtn", "E&xport"},
                          {Action::Exit, "cmdExit", "E&xit"}};
        report.result.captions = {"Sr.", "Date", "Party", "Bill No.", "Amount", "Tax"};
        report.result.widthsTwips = {500, 1200, 1500, 1000, 1000, 800, 0, 0, 0};
        report.result.rowNumberColumn = 0;
        report.result.totalColumns = {4, 5};
        report.document = {6, 7, 3, 2, 8};
        report.rules = [this](const ReportCriteria &criteria) {
            ++m_runs;
            return billsOf(criteria);
        };
        return report;
    }

    ReportRun billsOf(const ReportCriteria &criteria)
    {
        ReportRun run;
        run.work = [this, criteria](WorkProgress &progress) {
            if (m_duringRun)
                m_duringRun();
            Save save(db(), "The bills of the period could not be gathered.");
            save.exec("DELETE FROM tmpBills");
            save.exec("INSERT INTO tmpBills SELECT BillDate, Party, BillNo, BillType, Amount, Tax "
                      "FROM Bills WHERE BillDate BETWEEN ? AND ? AND (? = '' OR Party = ?) "
                      "ORDER BY BillDate, BillNo",
                      {criteria.from, criteria.to, criteria.party, criteria.party});
            const ActionResult saved = save.commit();
            if (!saved.done) {
                progress.setMessage(saved.message());
                return WorkStep::Failed;
            }
            return WorkStep::Done;
        };
        run.sql = "SELECT NULL, " + Dates::displaySql("BillDate")
            + ", Party, BillNo, Amount, Tax, 'Sale', BillType, BillDate "
              "FROM tmpBills ORDER BY rowid";
        return run;
    }

    // The bills of one day, printed only: no rows on screen, Print the
    // default button, the captions beside their boxes.
    ReportForm::Description printedDay()
    {
        using Criterion = ReportForm::Criterion;
        ReportForm::Description report;
        report.name = "frmDayBills";
        report.title = "Day Bills";
        report.band = ReportForm::Band::Group;
        report.bandName = "Frame1";
        report.captions = ReportForm::Captions::Beside;
        report.criteria = {
            Criterion::day("DTPDay", "Day", "Label1").startingAt(QDate(2025, 4, 4)).stretching()};
        report.buttons = {{ReportForm::Action::Run, "cmdPrint", "Print", {}, true},
                          {ReportForm::Action::Exit, "CmdExit", "E&xit"}};
        report.result.shows = ReportForm::Result::Shows::Preview;
        report.rules = [this](const ReportCriteria &criteria) {
            ++m_runs;
            ReportRun run = billsOf(criteria);
            run.sql = "SELECT BillNo, Party, Amount, BillDate FROM tmpBills ORDER BY rowid";
            return run;
        };
        report.printed = [](const ReportCriteria &criteria, const QList<QVariantList> &rows) {
            Print::Report printed("Day Bills");
            printed.addBand().appendText("Bills of " + Dates::display(criteria.from)
                                             + (criteria.to == criteria.from ? "" : " and more"),
                                         QFont("Arial", 12));
            Print::Table &table = printed.addTable({{"Bill", 1500}, {"Party", 2000},
                                                    {"Amount", 1500, Qt::AlignRight, 2},
                                                    {"Date", 1500}});
            for (const QVariantList &row : rows)
                table.addRow(row);
            return printed;
        };
        return report;
    }

    ReportForm &open(ReportForm::Description description)
    {
        m_window = std::make_unique<ReportForm>(m_state, std::move(description), &m_opener);
        m_window->resize(900, 600);
        m_window->show();
        return *m_window;
    }
    ReportForm &open() { return open(bills()); }

    // "&OK", and the run to its end.
    void runReport(const QString &party)
    {
        type(m_window.get(), "CmbParty", party);
        click(m_window.get(), "cmdOK");
        ASSERT_TRUE(settleUntil([] { return !LongWork::isRunning(kRun); }));
    }

    PagedList *list() { return child<PagedList>(m_window.get(), "ListView1"); }

    // The totals of the bills of one party, or of all, as the list adds
    // them: the leading numbers of the column, rounded half to even.
    static QString totalOf(const QString &party, const char *column)
    {
        double total = 0;
        for (int i = 1; i <= kBills; ++i) {
            if (!party.isEmpty() && party != QString("Party %1").arg(i % 20))
                continue;
            total += QByteArray(column) == "Amount" ? (i == kBills ? 0.125 : i * 0.25) : i % 3;
        }
        return Numbers::numberText(Numbers::roundHalfEven(total, 2));
    }

    ScriptedMessages m_messages;
    RecordingOpener m_opener;
    SpreadsheetCapture m_spreadsheets;
    int m_runs = 0;
    std::function<void()> m_duringRun;
    std::unique_ptr<ReportForm> m_window;
};

} // namespace

// A party box over thousands of names lists a page of them as the window
// opens and completes a typed beginning from the names that start with it,
// never reading them all; the report runs for the name typed.
TEST_F(ReportFormTest, APartyBoxOfManyNamesListsAPageAndCompletesWhatIsTyped)
{
    ReportForm::Description report = bills();
    report.criteria[0] = ReportForm::Criterion::partyBeginning(
        "CmbParty", "Party :",
        [](const QString &typed) {
            const TextPrefix prefix = TextPrefix::of(typed);
            return TypeAheadList::Query{"SELECT BillNo FROM Bills WHERE BillNo >= ?"
                                        " AND BillNo < ? ORDER BY BillNo",
                                        {prefix.from, prefix.below}};
        },
        "Label2");
    ReportForm &window = open(std::move(report));
    auto *box = child<QComboBox>(&window, "CmbParty");
    auto *names = qobject_cast<PagedListModel *>(box->model());
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->rowsRead(), 100) << "one page of 2,000 names";
    EXPECT_EQ(box->currentText(), "");
    EXPECT_EQ(box->completer(), nullptr);

    box->setFocus();
    QTest::keyClicks(box, "B19");
    EXPECT_EQ(box->currentText(), "B1900") << "completed from the first name after it";
    EXPECT_EQ(box->lineEdit()->selectedText(), "00");
    EXPECT_EQ(names->dataRowCount(), 100);
    QTest::keyClicks(box, "57");
    EXPECT_EQ(box->currentText(), "B1957");
    EXPECT_EQ(names->dataRowCount(), 1);
}

TEST_F(ReportFormTest, OKWorksTheRowsOfTheCriteriaOutOnceWithTheirTotals)
{
    ReportForm &window = open();
    EXPECT_EQ(window.windowTitle(), "Bills");
    EXPECT_EQ(text(&window, "Label2"), "P&arty :");
    EXPECT_EQ(text(&window, "Label4"), "&From:-");
    EXPECT_EQ(child<QDateEdit>(&window, "DTPFrom")->date(), QDate(2025, 4, 1))
        << "the financial year's start";
    EXPECT_EQ(child<QDateEdit>(&window, "DTPFrom")->displayFormat(), "dd-MMM-yyyy");
    EXPECT_EQ(child<QComboBox>(&window, "CmbParty")->count(), 20);
    EXPECT_EQ(m_runs, 0) << "nothing is worked out as the window opens";

    // An impatient second click, queued while the run holds the program.
    m_duringRun = [this] { queueClick(child(m_window.get(), "cmdOK")); };
    runReport("Party 3");
    EXPECT_EQ(m_runs, 1);
    EXPECT_TRUE(enabled(&window, "cmdOK"));

    const QStringList rows = listRows(&window, "ListView1");
    ASSERT_EQ(rows.size(), 101) << "100 bills and the totals row";
    // Bills 3, 203, ... 1803 fall on the same day, 3 days after the start.
    EXPECT_EQ(rows.first(), "1|04-Apr-2025|Party 3|B0003|0.75|0%");
    EXPECT_EQ(rows.at(1), "2|04-Apr-2025|Party 3|B0203|50.75|2%");
    EXPECT_EQ(rows.last(), "101||||" + totalOf("Party 3", "Amount") + "|"
                               + totalOf("Party 3", "Tax"));
    EXPECT_EQ(list()->model()->headerData(3, Qt::Horizontal).toString(), "Bill No.");
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();

    // Each click runs the rules once more, with the criteria of its moment.
    m_duringRun = nullptr;
    child<QDateEdit>(&window, "DTPTo")->setDate(QDate(2025, 4, 4));
    runReport("");
    EXPECT_EQ(m_runs, 2);
    EXPECT_EQ(listRows(&window, "ListView1").size(), 4 * 10 + 1) << "four days of every party";
}

// A list of every bill reads its first page, then its count and totals, and
// the next pages only as the list is scrolled to them.
TEST_F(ReportFormTest, TheListReadsItsFirstPageOnlyUntilItIsScrolled)
{
    ReportForm &window = open();
    QStringList ran;
    {
        StatementTrace trace(db());
        runReport("");
        list()->grab(); // painted as the screen shows it
        ran = trace.statements();
    }
    const auto pagesRead = [](const QStringList &statements) {
        return statements.filter(" LIMIT :pageRows").size();
    };
    EXPECT_EQ(pagesRead(ran), 1) << ran.join("\n").toStdString();
    EXPECT_EQ(ran.filter("paged_list_rows").size(), 1) << "the count and the totals in one pass";
    EXPECT_EQ(window.rows()->rowsRead(), 100);
    EXPECT_EQ(window.rows()->dataRowCount(), kBills);

    // The totals row: every bill's amount ends in half a paisa, rounded to
    // the even paisa.
    const QModelIndex totals = list()->model()->index(kBills, 4);
    EXPECT_EQ(totals.data().toString(), totalOf("", "Amount"));
    EXPECT_EQ(totals.data().toString(), "499750.12");
    EXPECT_EQ(list()->model()->index(kBills, 5).data().toString(), totalOf("", "Tax"));
    EXPECT_EQ(list()->model()->index(kBills, 0).data().toString(), "2001");

    StatementTrace scrolled(db());
    list()->scrollTo(list()->model()->index(1500, 0), QAbstractItemView::PositionAtTop);
    list()->grab();
    EXPECT_EQ(pagesRead(scrolled.statements()), 1) << "the page in view";
    EXPECT_EQ(list()->model()->index(1500, 0).data().toString(), "1501");
}

// The rules' statement refused (a trigger of the test): the failure is shown
// with what failed and the database's text; the criteria, the rows shown and
// the work table stay as they were.
TEST_F(ReportFormTest, AFailingRunKeepsTheCriteriaAndTheRowsAndSaysWhy)
{
    ReportForm &window = open();
    runReport("Party 3");
    const QStringList shown = listRows(&window, "ListView1");
    exec("CREATE TRIGGER RefuseParty7 BEFORE INSERT ON tmpBills WHEN NEW.Party = 'Party 7' "
         "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");

    child<QDateEdit>(&window, "DTPFrom")->setDate(QDate(2025, 5, 1));
    runReport("Party 7");
    ASSERT_EQ(m_messages.shown().size(), 1);
    EXPECT_EQ(m_messages.lastShown(),
              "The bills of the period could not be gathered.\n\nrefused by the test");
    EXPECT_EQ(m_messages.kinds().last(), MessageKind::Critical);
    EXPECT_EQ(listRows(&window, "ListView1"), shown);
    EXPECT_EQ(text(&window, "CmbParty"), "Party 7");
    EXPECT_EQ(child<QDateEdit>(&window, "DTPFrom")->date(), QDate(2025, 5, 1));
    EXPECT_EQ(rows("SELECT DISTINCT Party FROM tmpBills"), QStringList{"Party 3"});
    EXPECT_EQ(count("tmpBills"), 100);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_TRUE(enabled(&window, "cmdOK"));

    runReport("Party 5");
    EXPECT_EQ(m_messages.shown().size(), 1);
    // The first bill of Party 5 from 1 May on: bill 45, of 16 May.
    EXPECT_EQ(listRows(&window, "ListView1").first().section('|', 1, 3),
              "16-May-2025|Party 5|B0045");
}

TEST_F(ReportFormTest, PrintPutsTheRowsAndTheTotalsOnPaper)
{
    ReportForm &window = open();
    runReport("Party 3");
    click(&window, "cmdPrint");
    ReportPreview *preview = nullptr;
    ASSERT_TRUE(settleUntil([&] { return (preview = window.findChild<ReportPreview *>()); }));
    EXPECT_EQ(preview->windowTitle(), "Bills");

    const QStringList lines = printedLines(preview->report());
    EXPECT_TRUE(lines.contains("Bills From 01-Apr-2025 to 31-Mar-2026")) << lines.join("\n").toStdString();
    EXPECT_EQ(lines.count("Sr. Date Party Bill No. Amount Tax"), 2)
        << "the shown columns over each page, no key the rows carry";
    EXPECT_EQ(lines.filter(QRegularExpression("^\\d+ \\d\\d-\\w{3}-2025 Party 3 B\\d{4} ")).size(), 100);
    EXPECT_TRUE(lines.contains("1 04-Apr-2025 Party 3 B0003 0.75 0%"));
    EXPECT_TRUE(lines.contains("100 01-Oct-2025 Party 3 B1983 495.75 0%"));
    EXPECT_TRUE(lines.contains("101 " + totalOf("Party 3", "Amount") + " "
                               + totalOf("Party 3", "Tax")));
    EXPECT_EQ(lines.filter("Page").join(", "), "Page 1 Of 2, Page 2 Of 2");
    preview->close();
}

// Every bill printed: the preview shows its first page having read one
// chunk of the rows, reads the rest as it lays its pages out, and prints
// every row with the totals read from the rows stored.
TEST_F(ReportFormTest, PrintShowsThePreviewBeforeEveryRowIsRead)
{
    ReportForm &window = open();
    runReport("");
    click(&window, "cmdPrint");
    auto *preview = window.findChild<ReportPreview *>();
    ASSERT_NE(preview, nullptr) << "shown at once";
    const auto &table = std::get<Print::Table>(preview->report().body().back());
    EXPECT_FALSE(preview->laidOut());
    EXPECT_LT(table.rowsRead(), kBills / 2);

    // (The narrow "Sr." column cuts numbers of four digits short.)
    const QStringList lines = printedLines(preview->report());
    EXPECT_EQ(lines.filter(QRegularExpression("^\\S+ \\d\\d-\\w{3}-2025 Party \\d+ B\\d{4} ")).size(),
              kBills);
    ASSERT_EQ(table.rowsRead(), kBills + 1);
    EXPECT_EQ(table.row(kBills).kind, Print::Table::RowKind::Total);
    EXPECT_EQ(table.row(kBills).cells.mid(4),
              QVariantList({totalOf("", "Amount"), totalOf("", "Tax")}));
    preview->close();
}

TEST_F(ReportFormTest, TheExportWritesEveryRowAsTheListShowsIt)
{
    ReportForm &window = open();
    runReport("");
    click(&window, "printbtn");
    ASSERT_TRUE(settleUntil([this] { return !m_spreadsheets.written.isEmpty(); }));

    XlsxReader sheet(m_spreadsheets.written.first());
    ASSERT_TRUE(sheet.ok());
    EXPECT_EQ(sheet.row(1), QStringList{"Bills From 01-Apr-2025 to 31-Mar-2026"});
    EXPECT_EQ(sheet.row(2), QStringList({"Sr.", "Date", "Party", "Bill No.", "Amount", "Tax"}));
    // In the order of the days: bill 200 on the first, 1999 on the last.
    EXPECT_EQ(sheet.row(3), QStringList({"1", "01-Apr-2025", "Party 0", "B0200", "50", "2%"}));
    EXPECT_EQ(sheet.row(2 + kBills),
              QStringList({"2000", "17-Oct-2025", "Party 19", "B1999", "499.75", "1%"}));
    EXPECT_EQ(sheet.row(3 + kBills),
              QStringList({"2001", "", "", "", "499750.12", totalOf("", "Tax")}));
    EXPECT_TRUE(sheet.bold("E" + QString::number(3 + kBills)));
    EXPECT_EQ(sheet.lastRow(), 3 + kBills);
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
}

TEST_F(ReportFormTest, EnterOrADoubleClickOnARowHandsItsDocumentToTheOpener)
{
    ReportForm &window = open();
    runReport("Party 3");
    PagedList *rows = list();
    ASSERT_TRUE(activate(&window));
    rows->setFocus();

    rows->setCurrentIndex(rows->model()->index(1, 1));
    QTest::keyClick(rows, Qt::Key_Return);
    const QPoint first = rows->visualRect(rows->model()->index(0, 2)).center();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, first);
    // The totals row carries no document.
    rows->setCurrentIndex(rows->model()->index(100, 1));
    QTest::keyClick(rows, Qt::Key_Return);

    QStringList opened;
    for (const LinkedDocument &document : std::as_const(m_opener.opened))
        opened << documentText(document);
    EXPECT_EQ(opened, QStringList({"Sale|RETAIL|B0203|Party 3|04-Apr-2025",
                                   "Sale|RETAIL|B0003|Party 3|04-Apr-2025"}));
    EXPECT_TRUE(window.isVisible()) << "the report stays open behind the document";
}

// Enter moves through the criteria and runs from the last; the rows then
// have the focus, where Enter opens a row and never runs or exits. Every
// criterion answers Alt and a letter of its caption; Esc closes.
TEST_F(ReportFormTest, EnterRunsFromTheLastCriterionAndThenOpensARow)
{
    ReportForm &window = open();
    ASSERT_TRUE(activate(&window));
    EXPECT_EQ(text(&window, "Label2"), "P&arty :") << "P is Print's";
    EXPECT_EQ(text(&window, "Label4"), "&From:-");
    child(&window, "CmbParty")->setFocus();
    const char *order[] = {"DTPFrom", "DTPTo"};
    for (const char *next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), child(&window, next)) << next;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(settleUntil([] { return !LongWork::isRunning(kRun); }));
    // The window system gives the window back its activation.
    ASSERT_TRUE(activate(&window));
    settle();
    EXPECT_EQ(m_runs, 1);
    EXPECT_EQ(window.rows()->dataRowCount(), kBills);
    ASSERT_EQ(QApplication::focusWidget(), list());

    list()->setCurrentIndex(list()->model()->index(0, 1));
    QTest::keyClick(list(), Qt::Key_Return);
    settle();
    EXPECT_EQ(m_runs, 1);
    EXPECT_EQ(m_opener.opened.size(), 1);
    EXPECT_TRUE(window.isVisible());

    const struct
    {
        Qt::Key key;
        const char *reaches;
    } accessKeys[] = {{Qt::Key_A, "CmbParty"}, {Qt::Key_F, "DTPFrom"}, {Qt::Key_T, "DTPTo"}};
    for (const auto &access : accessKeys) {
        QTest::keyClick(QApplication::focusWidget(), access.key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), child(&window, access.reaches)) << access.reaches;
    }

    QTest::keyClick(list(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(window.isVisible());
}

// A report whose few rows stand in a fixed grid: the same run, its rows and
// its captioned totals row in the grid.
TEST_F(ReportFormTest, ASmallGridShowsItsRowsAndItsCaptionedTotal)
{
    ReportForm::Description report;
    report.name = "frmPartyTotals";
    report.title = "Party Totals";
    report.criteria = {ReportForm::Criterion::from("DTPFrom", "From:-"),
                       ReportForm::Criterion::to("DTPTo", "To:-")};
    report.result.shows = ReportForm::Result::Shows::Grid;
    report.result.name = "MSGrid";
    report.result.captions = {"Sr.", "Party", "Amount", ""};
    report.result.widthsTwips = {1000, 4000, 2000, 0};
    report.result.rowNumberColumn = 0;
    report.result.totalColumns = {2};
    report.result.totalsRow = PagedListModel::TotalsRow::Captioned;
    report.result.totalsCaption = "Total GST";
    report.rules = [](const ReportCriteria &criteria) {
        ReportRun run;
        run.sql = "SELECT NULL, Party, SUM(Amount), Party FROM Bills "
                  "WHERE BillDate BETWEEN ? AND ? AND Party IN ('Party 1', 'Party 2') "
                  "GROUP BY Party ORDER BY Party";
        run.values = {criteria.from, criteria.to};
        return run;
    };
    ReportForm &window = open(report);
    click(&window, "cmdOK");
    ASSERT_TRUE(settleUntil([] { return !LongWork::isRunning("report frmPartyTotals"); }));

    const QString one = totalOf("Party 1", "Amount");
    const QString two = totalOf("Party 2", "Amount");
    EXPECT_EQ(gridRows(&window, "MSGrid"),
              QStringList({"1|Party 1|" + one, "2|Party 2|" + two,
                           "|Total GST|" + Numbers::numberText(one.toDouble() + two.toDouble())}));
    auto *grid = child<QTableWidget>(&window, "MSGrid");
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "Amount");
    EXPECT_TRUE(grid->item(2, 2)->font().bold());
    EXPECT_TRUE(m_opener.opened.isEmpty());
}

// A report only ever printed: its day reaches the rules as a period of that
// one day, and every row its query reads reaches the report the window
// prints them as, in one preview that the next run reuses. A failed run
// leaves the preview as it was.
TEST_F(ReportFormTest, AReportOnlyPrintedShowsADaysRowsInOnePreview)
{
    ReportForm &window = open(printedDay());
    EXPECT_EQ(window.view(), nullptr);
    EXPECT_EQ(window.rows(), nullptr);
    EXPECT_EQ(text(&window, "Label1"), "&Day");
    EXPECT_TRUE(child(&window, "Frame1")->inherits("QGroupBox"));
    // The caption stands on the left of its box, on its row.
    const QRect caption = child(&window, "Label1")->geometry();
    const QRect day = child(&window, "DTPDay")->geometry();
    EXPECT_LT(caption.right(), day.left());
    EXPECT_TRUE(caption.top() < day.bottom() && day.top() < caption.bottom());

    // Enter in the day box presses Print, the default button.
    ASSERT_TRUE(activate(&window));
    child(&window, "DTPDay")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(finishRun(&window));
    EXPECT_EQ(m_runs, 1);
    ASSERT_EQ(shownPreviews().size(), 1);
    ReportPreview *preview = shownPreviews().first();
    EXPECT_EQ(preview->parent(), &window);
    QStringList lines = printedLines(preview->report());
    EXPECT_TRUE(lines.contains("Bills of 04-Apr-2025")) << lines.join("\n").toStdString();
    // Bills 3, 203, ... 1803 of the day, their amounts with the report's
    // two decimals: the fields as read, not as a list shows them.
    EXPECT_EQ(lines.filter(QRegularExpression("^B\\d{4} Party 3 ")).size(), 10)
        << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains("B0003 Party 3 0.75 2025-04-04"));

    child<QDateEdit>(&window, "DTPDay")->setDate(QDate(2025, 4, 5));
    click(&window, "cmdPrint");
    ASSERT_TRUE(finishRun(&window));
    ASSERT_EQ(shownPreviews(), QList<ReportPreview *>{preview}) << "the preview is reused";
    lines = printedLines(preview->report());
    EXPECT_TRUE(lines.contains("Bills of 05-Apr-2025"));
    EXPECT_TRUE(lines.contains("B0004 Party 4 1.00 2025-04-05"));

    exec("CREATE TRIGGER RefuseDay BEFORE INSERT ON tmpBills "
         "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
    child<QDateEdit>(&window, "DTPDay")->setDate(QDate(2025, 4, 6));
    click(&window, "cmdPrint");
    ASSERT_TRUE(finishRun(&window));
    EXPECT_EQ(m_messages.lastShown(),
              "The bills of the period could not be gathered.\n\nrefused by the test");
    EXPECT_TRUE(printedLines(preview->report()).contains("Bills of 05-Apr-2025"));
    EXPECT_EQ(count("tmpBills"), 10);
}

// A window that closes once it has shown its preview leaves the preview
// standing on its own.
TEST_F(ReportFormTest, AWindowThatClosesAfterItsRunLeavesItsPreviewOpen)
{
    ReportForm::Description report = printedDay();
    report.closesAfterRun = true;
    ReportForm &window = open(report);
    click(&window, "cmdPrint");
    ASSERT_TRUE(finishRun(&window));
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(shownPreviews().size(), 1);
    std::unique_ptr<ReportPreview> preview(shownPreviews().first());
    EXPECT_EQ(preview->parent(), nullptr);
    m_window.reset();
    EXPECT_TRUE(printedLines(preview->report()).contains("Bills of 04-Apr-2025"));
}

// Criteria the rules refuse: the work still done and committed (the work
// table emptied, as the refused report leaves it), then the refusal shown
// with its focus, and the rows shown before kept.
TEST_F(ReportFormTest, ARefusalIsShownWithItsFocusOnceTheWorkIsCommitted)
{
    ReportForm::Description report = bills();
    report.rules = [this](const ReportCriteria &criteria) {
        ++m_runs;
        ReportRun run = billsOf(criteria);
        if (criteria.party.isEmpty()) {
            run.refusal = ActionResult::refused("Please choose a party.", "CmbParty");
            run.work = ReportRun::inOneStep([this] {
                Save save(db(), "The bills could not be emptied.");
                save.exec("DELETE FROM tmpBills");
                return save.commit();
            });
        }
        return run;
    };
    ReportForm &window = open(report);
    runReport("Party 3");
    const QStringList shown = listRows(&window, "ListView1");
    ASSERT_TRUE(activate(&window));
    child(&window, "cmdOK")->setFocus();

    runReport("");
    EXPECT_EQ(m_runs, 2);
    EXPECT_EQ(m_messages.shown(), QStringList{"Please choose a party."});
    EXPECT_EQ(m_messages.kinds().last(), MessageKind::Information);
    EXPECT_EQ(window.focusWidget(), child(&window, "CmbParty"));
    EXPECT_EQ(count("tmpBills"), 0);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(listRows(&window, "ListView1"), shown);
}

// A drill-down level: Enter on a row lists what stands behind it (the
// party's other bills) in a second list laid in place of the rows, worked
// out by its own run; a row that lists nothing leaves the rows; the buttons
// of the rows hide under the level; Enter on the level's row opens its
// document; Esc takes the level away, then closes the window.
TEST_F(ReportFormTest, ADrillDownLevelListsARowAndEscTakesItAway)
{
    ReportForm::Description report = bills();
    report.buttons[2].hiddenOverLevel = true; // the export
    ReportForm::DrillDown drill;
    drill.name = "ListView2";
    drill.listing = [this](int row, int) -> std::optional<ReportForm::Listing> {
        const QString party = m_window->rows()->value(row, 2).toString();
        if (party == "Party 5")
            return std::nullopt;
        ReportForm::Listing listing;
        listing.run.sql = "SELECT BillNo, Amount, 'Sale', BillType, Party, BillDate FROM Bills "
                          "WHERE Party = ? ORDER BY BillNo";
        listing.run.values = {party};
        listing.captions = {"Bill No.", "Amount"};
        listing.widthsTwips = {1000, 1000, 0, 0, 0, 0};
        listing.totalColumns = {1};
        listing.document = {2, 3, 0, 4, 5};
        return listing;
    };
    report.drillDown = drill;
    ReportForm &window = open(std::move(report));
    ASSERT_TRUE(activate(&window));
    runReport("");
    PagedList *rows = list();
    const int fifth = [&] {
        for (int r = 0; r < rows->list()->dataRowCount(); ++r)
            if (rows->list()->value(r, 2).toString() == "Party 5")
                return r;
        return -1;
    }();
    ASSERT_GE(fifth, 0);
    rows->setFocus();
    rows->setCurrentIndex(rows->model()->index(fifth, 1));
    QTest::keyClick(rows, Qt::Key_Return);
    settle();
    EXPECT_FALSE(window.showsLevel()) << "a row behind which nothing stands";

    rows->setCurrentIndex(rows->model()->index(0, 1)); // B0200, Party 0
    QTest::keyClick(rows, Qt::Key_Return);
    ASSERT_TRUE(settleUntil([] { return !LongWork::isRunning(kRun); }));
    ASSERT_TRUE(activate(&window));
    settle();
    ASSERT_TRUE(window.showsLevel());
    EXPECT_FALSE(shown(&window, "ListView1"));
    EXPECT_FALSE(shown(&window, "printbtn"));
    EXPECT_EQ(QApplication::focusWidget(), window.level());
    const QStringList level = listRows(&window, "ListView2");
    ASSERT_EQ(level.size(), kBills / 20 + 1);
    EXPECT_EQ(level.first(), "B0020|5");
    EXPECT_EQ(level.last(), "Total|" + totalOf("Party 0", "Amount"));
    QTest::keyClick(window.level(), Qt::Key_Return);
    ASSERT_EQ(m_opener.opened.size(), 1);
    EXPECT_EQ(documentText(m_opener.opened.first()), "Sale|RETAIL|B0020|Party 0|21-Apr-2025");

    QTest::keyClick(window.level(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(window.showsLevel());
    EXPECT_TRUE(shown(&window, "ListView1"));
    EXPECT_TRUE(shown(&window, "printbtn"));
    EXPECT_EQ(QApplication::focusWidget(), rows);
    QTest::keyClick(rows, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(window.isVisible());
}
