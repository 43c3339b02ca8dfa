/*
 * Opens five report and voucher windows in turn, runs each for the given parties and reads the
 * balances off their labels, lists, preview and chart into one ShownFigures a party, debit above
 * nought and credit below. A figure a window does not show stays empty, and one that disagrees
 * with the debits and credits beside it is noted in `unsound`. shownReportFaults then holds the
 * collected figures against partySums, which takes the database. The windows must be registered
 * before they are opened, since they are found by name, and each is closed before the next one
 * opens.
 */
#include "support/PartyReportWindows.h"

#include "books/frmSingLedg.h"
#include "core/AppState.h"
#include "core/Numbers.h"
#include "print/Report.h"
#include "statements/frmBalanceSheet.h"
#include "statements/frmLedger.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"
#include "vouchers/FrmReceiptS.h"
#include "vouchers/frmPayment.h"
#include "widgets/InputFilter.h"
#include "widgets/ReportPreview.h"
#include "widgets/WindowRegistry.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

const QDate kFirstDay(2000, 1, 1);
const QDate kLastDay(2099, 12, 31);

// Two empty figures are the same, an empty one and a nought are not. Present ones may differ by
// less than 0.005: 10.004 equals 10.00, while 10.01 does not.
bool same(const std::optional<double> &a, const std::optional<double> &b)
{
    return a.has_value() == b.has_value() && (!a || std::fabs(*a - *b) < 0.005);
}

// The dash keeps a figure that was not shown apart from one shown as nought.
QString shownText(const std::optional<double> &figure)
{
    return figure ? Numbers::numberText(*figure) : QStringLiteral("-");
}

// A figure as a window shows it ("1,234.50", "-60 ", "1234.5").
double figureOf(const QString &text)
{
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(','));
    return plain.toDouble();
}

// A closing shown without its sign beside its side: Dr above nought.
double signedBySide(QWidget *window, const char *closing, const char *side)
{
    const double amount = figureOf(text(window, closing));
    // Any side but "Dr" counts as credit: "500.00" beside "Cr" becomes -500. An amount of nought
    // equals 0 on either side.
    return text(window, side).trimmed() == QLatin1String("Dr") ? amount : -amount;
}

// Every field of one row of a listRows text, "|" between them.
QStringList cells(const QString &row)
{
    // Empty fields are kept by the split, so a column keeps its number even where the cells before
    // it are blank.
    return row.split(QLatin1Char('|'));
}

// A report window opened by its registered name, shown and waited for.
QWidget *opened(const QString &name, const QString &caption = QString())
{
    QWidget *window = WindowRegistry::instance().open(name);
    EXPECT_NE(window, nullptr) << name.toStdString();
    // A window that did not open has already failed the expectation; the null is handed back for
    // the caller to skip.
    if (window && !caption.isEmpty())
        window->setWindowTitle(caption); // as its menu item opens it
    settle();
    return window;
}

void close(QWidget *window)
{
    if (!window)
        return;
    // A window may delete itself once its close event is handled. The QPointer is then null and
    // the delete does nothing; otherwise the window is deleted here, so none is left over for the
    // next report.
    QPointer<QWidget> closing = window;
    closing->close();
    settle();
    delete closing.data();
}

// The party and the whole of his history typed into a report window's
// criteria, then its OK pressed and its run waited for.
void runFor(QWidget *window, const QString &party)
{
    child<QComboBox>(window, "CmbParty")->setEditText(party);
    child<QDateEdit>(window, "DTPFrom")->setDate(kFirstDay);
    child<QDateEdit>(window, "DTPTo")->setDate(kLastDay);
    click(window, "cmdOK");
    // The same window is run for one party after another, so reading before the run ends could
    // take the previous party's figures for this one's.
    EXPECT_TRUE(finishRun(window)) << party.toStdString();
}

void readLedgers(QWidget *window, const QStringList &parties,
                 std::map<QString, ShownFigures> &shown)
{
    for (const QString &party : parties) {
        runFor(window, party);
        ShownFigures &figures = shown[party];
        figures.ledger = signedBySide(window, "lblClBal", "lblDC");
        // The closing is worked out again from the other three labels: opening 100, debit 250 and
        // credit 400 reach -50, which agrees with "50.00" beside "Cr". The opening carries its
        // sign in its own text.
        const double reached = figureOf(text(window, "lblOpnBal"))
            + figureOf(text(window, "lblDr")) - figureOf(text(window, "lblCr"));
        if (!same(reached, figures.ledger))
            figures.unsound << QStringLiteral("ledger: opening %1 + debit %2 - credit %3 is no %4")
                                   .arg(text(window, "lblOpnBal"), text(window, "lblDr"),
                                        text(window, "lblCr"), shownText(figures.ledger));
    }
}

// The client ledger's closing row: what is to be received stands in its
// last column, what is to be paid in the one before.
std::optional<double> clientLedgerClosing(const Print::Report &report)
{
    // Stays empty when no table has either caption; should several rows have one, the last row
    // read decides.
    std::optional<double> closing;
    for (const Print::Block &block : report.body()) {
        const auto *table = std::get_if<Print::Table>(&block);
        if (!table)
            continue;
        // Its rows are read as the preview lays its pages out: every one,
        // waiting where the preview's own reading holds the file.
        for (qsizetype i = 0;; ++i) {
            using RowAt = Print::Table::RowAt;
            RowAt at = table->rowAt(i, true);
            // The wait writes each new answer into `at`, so the check below sees the state that
            // ended it. A row still not ready then ends the loop just as the table's end does.
            if (at == RowAt::NotYet)
                settleUntil([&] { return (at = table->rowAt(i, true)) != RowAt::NotYet; });
            if (at != RowAt::There)
                break;
            const Print::Table::Row &row = table->row(i);
            const QString caption = row.cells.value(1).toString();
            if (caption == QLatin1String("Amount To Be Received"))
                closing = figureOf(row.cells.value(5).toString());
            else if (caption == QLatin1String("Amount To Be Paid"))
                closing = -figureOf(row.cells.value(4).toString());
        }
    }
    return closing;
}

void readClientLedgers(QWidget *window, const QStringList &parties,
                       std::map<QString, ShownFigures> &shown)
{
    for (const QString &party : parties) {
        runFor(window, party);
        const QList<ReportPreview *> previews = shownPreviews();
        EXPECT_EQ(previews.size(), 1) << party.toStdString();
        if (previews.isEmpty())
            continue;
        shown[party].clientLedger = clientLedgerClosing(previews.last()->report());
        // Closed before the next party's run, as shownPreviews must then find one preview only.
        for (ReportPreview *preview : previews)
            close(preview);
    }
}

// The party picked in the voucher's first list as the user picks him,
// which lays his statement beside the voucher; false where the list does
// not offer him.
bool pickParty(QWidget *window, const QString &party)
{
    auto *list = child<QComboBox>(window, "CmbCustomer");
    // MatchFixedString compares the whole text without regard to case, so part of a name finds
    // nobody.
    const int found = list->findText(party, Qt::MatchFixedString);
    if (found < 0)
        return false;
    list->setCurrentIndex(found);
    // Setting the index from code does not emit `activated`, which Qt sends only for a user's
    // choice; it is emitted by hand so that the window's handlers for a choice run.
    emit list->activated(found);
    settle();
    return true;
}

// Serves both vouchers: `figure` points to the member of ShownFigures to be filled. A party the
// list does not offer keeps that member empty.
void readStatements(QWidget *window, const QStringList &parties,
                    std::optional<double> ShownFigures::*figure,
                    std::map<QString, ShownFigures> &shown)
{
    for (const QString &party : parties) {
        if (pickParty(window, party))
            shown[party].*figure = signedBySide(window, "lblClBal", "lblDC");
    }
}

// The bars of the chart, in the sheet's order.
QList<double> chartBars(QWidget *window)
{
    click(window, "CmdGraph");
    QList<double> bars;
    QChart *chart = child<QChartView>(window, "MSChart1")->chart();
    const QList<QAbstractSeries *> series = chart ? chart->series() : QList<QAbstractSeries *>();
    auto *barSeries = series.size() == 1 ? qobject_cast<QBarSeries *>(series.first()) : nullptr;
    // Bars are read only from a single series holding a single set. Any other chart gives an empty
    // list, which fails the caller's count unless the sheet is empty too.
    if (barSeries && barSeries->count() == 1) {
        const QBarSet *set = barSeries->barSets().first();
        for (int i = 0; i < set->count(); ++i)
            bars << set->at(i);
    }
    return bars;
}

void readSheet(QWidget *window, const QStringList &parties,
               std::map<QString, ShownFigures> &shown)
{
    EXPECT_TRUE(finishRun(window)); // worked out as it opens
    QStringList rows = listRows(window, "FlexGrid1");
    if (!rows.isEmpty())
        rows.removeLast(); // the totals row
    auto *sheet = child<QTableView>(window, "FlexGrid1");
    for (const QString &party : parties) {
        int at = -1;
        for (int r = 0; r < rows.size() && at < 0; ++r) {
            if (cells(rows.at(r)).value(1).trimmed().compare(party, Qt::CaseInsensitive) == 0)
                at = r;
        }
        // A party not on the sheet keeps his sheet figures empty; whether he belongs there is
        // judged in shownReportFaults.
        if (at < 0)
            continue;
        ShownFigures &figures = shown[party];
        const QStringList row = cells(rows.at(at));
        figures.supplierSheet = figureOf(row.value(4));
        // Debit, credit and balance stand in columns 2, 3 and 4: 900 less 1,150 must show as -250.
        if (!same(figureOf(row.value(2)) - figureOf(row.value(3)), figures.supplierSheet))
            figures.unsound << QStringLiteral("sheet: debit %1 - credit %2 is no balance %3")
                                   .arg(row.value(2), row.value(3), row.value(4));
        // Enter on his row lays his statement over the sheet; Esc takes it
        // away again.
        sheet->setFocus();
        // The row's place in the listed texts is taken as its row in the model, so both must keep
        // the same order.
        sheet->setCurrentIndex(sheet->model()->index(at, 1));
        QTest::keyClick(sheet, Qt::Key_Return);
        EXPECT_TRUE(finishRun(window));
        const QStringList statement = listRows(window, "GridDetails");
        // The last row holds the totals and the one before it the final running balance: of four
        // rows, index 2 gives the balance and index 3 the debit and credit. With fewer than two
        // rows the figure stays empty.
        if (statement.size() >= 2) {
            const QStringList last = cells(statement.at(statement.size() - 2));
            const QStringList totals = cells(statement.last());
            figures.sheetStatement = figureOf(last.value(6));
            if (!same(figureOf(totals.value(4)) - figureOf(totals.value(5)),
                      figures.sheetStatement))
                figures.unsound << QStringLiteral("statement: debit %1 - credit %2 is no %3")
                                       .arg(totals.value(4), totals.value(5), last.value(6));
        }
        QTest::keyClick(child<QTableView>(window, "GridDetails"), Qt::Key_Escape);
        settle();
    }
    // The chart's bars, a supplier each in the sheet's order.
    const QList<double> bars = chartBars(window);
    EXPECT_EQ(bars.size(), rows.size());
    // Bars have no names here and are matched to suppliers by position; the double bound keeps the
    // reading inside both lists when their counts differ.
    for (int r = 0; r < rows.size() && r < bars.size(); ++r) {
        const QString name = cells(rows.at(r)).value(1).trimmed();
        for (const QString &party : parties) {
            if (party.compare(name, Qt::CaseInsensitive) == 0)
                shown[party].chart = bars.at(r);
        }
    }
}

} // namespace

QString ShownFigures::text() const
{
    return QStringLiteral("ledger %1, client ledger %2, customer statement %3, supplier statement"
                          " %4, supplier sheet %5, its statement %6, its bar %7%8")
        .arg(shownText(ledger), shownText(clientLedger), shownText(customerStatement),
             shownText(supplierStatement), shownText(supplierSheet), shownText(sheetStatement),
             shownText(chart),
             unsound.isEmpty() ? QString() : QStringLiteral("; ") + unsound.join(QStringLiteral("; ")));
}

bool ShownFigures::operator==(const ShownFigures &other) const
{
    // Figures are compared with the tolerance of `same`, but the `unsound` texts must agree in
    // wording and order.
    return same(ledger, other.ledger) && same(clientLedger, other.clientLedger)
        && same(customerStatement, other.customerStatement)
        && same(supplierStatement, other.supplierStatement)
        && same(supplierSheet, other.supplierSheet) && same(sheetStatement, other.sheetStatement)
        && same(chart, other.chart) && unsound == other.unsound;
}

std::map<QString, ShownFigures> shownReports(AppState &state, const QStringList &parties)
{
    WindowRegistry &windows = WindowRegistry::instance();
    // The factories hold `state` by reference and stay registered after this function returns, so
    // it must outlive any later opening by these names.
    windows.add(QStringLiteral("frmSingLedg"),
                [&state] { return new frmSingLedg(state, frmSingLedg::Kind::Ledger); });
    windows.add(QStringLiteral("frmLedger"), [&state] { return new frmLedger(state); });
    windows.add(QStringLiteral("FrmReceiptS"), [&state] { return new FrmReceiptS(state); });
    windows.add(QStringLiteral("frmPayment"), [&state] { return new frmPayment(state); });
    windows.add(QStringLiteral("frmBalanceSheet"), [&state] { return new frmBalanceSheet(state); });

    InputFilter::install(); // Enter and Esc in the sheet, as the program runs
    ScriptedMessages messages; // "Want to Print Ledger?": No
    std::map<QString, ShownFigures> shown;
    // Indexing creates an empty entry, so a party no window shows is still in the result and
    // shownReportFaults reports his missing ledgers.
    for (const QString &party : parties)
        shown[party];
    const struct
    {
        const char *name;
        const char *caption;
        std::function<void(QWidget *)> read;
    } reports[] = {
        {"frmSingLedg", nullptr, [&](QWidget *w) { readLedgers(w, parties, shown); }},
        {"frmLedger", "Ledger Preview", [&](QWidget *w) { readClientLedgers(w, parties, shown); }},
        {"FrmReceiptS", nullptr,
         [&](QWidget *w) { readStatements(w, parties, &ShownFigures::customerStatement, shown); }},
        {"frmPayment", nullptr,
         [&](QWidget *w) { readStatements(w, parties, &ShownFigures::supplierStatement, shown); }},
        {"frmBalanceSheet", nullptr, [&](QWidget *w) { readSheet(w, parties, shown); }},
    };
    for (const auto &report : reports) {
        QWidget *window = opened(QLatin1String(report.name),
                                 report.caption ? QLatin1String(report.caption) : QString());
        // A window that failed to open leaves its figures empty, and the remaining reports are
        // still read.
        if (!window)
            continue;
        report.read(window);
        close(window);
    }
    EXPECT_EQ(messages.shown(), QStringList());
    return shown;
}

QStringList shownReportFaults(Database &db, const std::map<QString, ShownFigures> &shown)
{
    QStringList faults;
    for (const auto &[party, figures] : shown) {
        const PartyFigures sums = partySums(db, party);
        // Passes over a figure that was not shown, since not every window offers every party. A
        // figure shown where the file has no sum is a fault, as `same` never equates the two.
        const auto expect = [&](const char *report, const std::optional<double> &figure,
                                const std::optional<double> &sum) {
            if (figure && !same(figure, sum))
                faults << QStringLiteral("%1: the %2 shows %3, the file sums to %4")
                              .arg(party, QLatin1String(report), shownText(figure),
                                   shownText(sum));
        };
        if (!figures.ledger || !figures.clientLedger)
            faults << party + QStringLiteral(": no ledger or client ledger shown");
        expect("ledger", figures.ledger, sums.ledger);
        expect("client ledger", figures.clientLedger, sums.clientLedger);
        expect("customer statement", figures.customerStatement, sums.customerStatement);
        expect("supplier statement", figures.supplierStatement, sums.supplierStatement);
        // The sheet lists whom the file says it lists, each as his statement.
        if (figures.supplierSheet.has_value() != sums.supplierSheet.has_value()
            || !same(figures.supplierSheet, sums.supplierSheet))
            faults << QStringLiteral("%1: the supplier sheet shows %2, the file sums to %3")
                          .arg(party, shownText(figures.supplierSheet),
                               shownText(sums.supplierSheet));
        expect("sheet's statement", figures.sheetStatement, sums.supplierStatement);
        // The bar is held against the balance the sheet itself showed, so a bar without a sheet
        // row is a fault as well.
        expect("chart", figures.chart, figures.supplierSheet);
        for (const QString &unsound : figures.unsound)
            faults << party + QStringLiteral(": ") + unsound;
    }
    return faults;
}
