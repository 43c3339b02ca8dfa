#include "PagedRowsFixture.h"

#include "core/Numbers.h"
#include "core/StatementTrace.h"
#include "widgets/PagedList.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

class PagedListTest : public PagedRowsFixture
{
protected:
    // A list of every row (Qty >= 0) with totals of Qty and Amount, its
    // view big enough for a few dozen rows.
    std::unique_ptr<PagedList> showList(int minimumQty = 0)
    {
        auto view = std::make_unique<PagedList>(db());
        view->list()->setPageSize(kPage);
        view->list()->setTotalColumns({2, 3});
        view->list()->setKeyColumn(0);
        view->list()->setCaptions({"Code", "Item", "Qty", "Amount"});
        EXPECT_TRUE(view->list()->setQuery(query(), {minimumQty}))
            << view->list()->error().toStdString();
        view->resize(600, 500);
        paint(*view);
        idleUntilCounted(*view->list());
        paint(*view);
        return view;
    }

    // The program waits for the user until the list is counted and its
    // view has taken the rows in.
    static void idleUntilCounted(const PagedListModel &list)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !list.counting(); }, 20000));
        QApplication::processEvents();
    }

    // Paints the view as the screen would, asking the model for what shows.
    static void paint(PagedList &view) { view.grab(); }

    static QString cell(const PagedList &view, int row, int column)
    {
        return view.model()->index(row, column).data().toString();
    }

    static int topRow(const PagedList &view) { return view.rowAt(0); }
};

} // namespace

TEST_F(PagedListTest, ShowingTheListReadsOnlyTheFirstPage)
{
    auto view = showList();
    PagedListModel *list = view->list();
    EXPECT_EQ(list->dataRowCount(), kRows);
    EXPECT_EQ(list->rowCount(), kRows + 1) << "the totals row follows the rows";
    EXPECT_EQ(list->rowsRead(), kPage);
    EXPECT_EQ(cell(*view, 0, 1), "Item 00001");
    EXPECT_EQ(cell(*view, 0, 0), QString::number(codeAt(0)));
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), "Item");
}

TEST_F(PagedListTest, ScrollingReadsThePagesShownAndHoldsOnlyAFew)
{
    auto view = showList();
    PagedListModel *list = view->list();

    view->scrollTo(view->model()->index(1500, 0), QAbstractItemView::PositionAtTop);
    paint(*view);
    EXPECT_EQ(topRow(*view), 1500);
    EXPECT_EQ(cell(*view, 1500, 0), QString::number(codeAt(1500)));
    EXPECT_EQ(list->rowsRead(), 2 * kPage) << "the first page and the one in view";

    // Down the whole list a screen at a time: every row shown is right and
    // only a few pages are ever held.
    const int screen = view->rowAt(view->viewport()->height() - 1) - topRow(*view);
    ASSERT_GT(screen, 10);
    int maxHeld = 0;
    for (int row = 0; row < kRows; row += screen) {
        view->scrollTo(view->model()->index(row, 0), QAbstractItemView::PositionAtTop);
        paint(*view);
        const int top = topRow(*view);
        ASSERT_EQ(cell(*view, top, 1), QString("Item %1").arg(top + 1, 5, 10, QChar('0')));
        maxHeld = qMax(maxHeld, list->rowsHeld());
    }
    EXPECT_LE(maxHeld, 6 * kPage);
    EXPECT_GE(list->rowsRead(), kRows);
}

TEST_F(PagedListTest, AlignmentIsOneForEveryCellOfAColumn)
{
    auto view = showList();
    // A column set by the window keeps its alignment even over numbers; the
    // others follow the first row read: numbers right, texts left. Qty is 0
    // on some rows and a text never appears in a number column: the
    // alignment belongs to the column, not the cell.
    view->list()->setColumnAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    struct Case
    {
        int column;
        Qt::Alignment alignment;
    };
    const Case cases[] = {
        {0, Qt::AlignLeft | Qt::AlignVCenter},
        {1, Qt::AlignLeft | Qt::AlignVCenter},
        {2, Qt::AlignRight | Qt::AlignVCenter},
        {3, Qt::AlignRight | Qt::AlignVCenter},
    };
    for (const Case &c : cases) {
        for (int row : {0, 6, 1234, kRows - 1, kRows}) {
            const QVariant alignment =
                view->model()->index(row, c.column).data(Qt::TextAlignmentRole);
            EXPECT_EQ(Qt::Alignment(alignment.toInt()), c.alignment)
                << "column " << c.column << " row " << row;
        }
    }

    // The alignment is known before the first cell of a list is painted.
    PagedListModel fresh(db());
    ASSERT_TRUE(fresh.setQuery(query(), {0}));
    EXPECT_EQ(Qt::Alignment(fresh.index(5, 2).data(Qt::TextAlignmentRole).toInt()),
              Qt::AlignRight | Qt::AlignVCenter);
}

TEST_F(PagedListTest, TotalsRowAddsUpTheFilteredRows)
{
    auto view = showList(3);
    qint64 rows = 0, qty = 0;
    double amount = 0;
    for (int code = 1; code <= kRows; ++code) {
        if (code % 7 >= 3) {
            ++rows;
            qty += code % 7;
            amount += code * 0.25;
        }
    }
    PagedListModel *list = view->list();
    ASSERT_EQ(list->dataRowCount(), rows);
    const int last = int(rows);
    EXPECT_TRUE(list->isTotalsRow(last));
    EXPECT_EQ(cell(*view, last, 0), "");
    EXPECT_EQ(cell(*view, last, 1), "Total");
    EXPECT_EQ(cell(*view, last, 2), QString::number(qty));
    EXPECT_EQ(cell(*view, last, 3), Numbers::numberText(amount));
    EXPECT_EQ(list->total(3).toDouble(), amount);
    for (int column : {1, 2, 3}) {
        const QModelIndex at = view->model()->index(last, column);
        EXPECT_TRUE(at.data(Qt::FontRole).value<QFont>().bold()) << column;
        EXPECT_EQ(at.data(Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 255)) << column;
    }
    EXPECT_FALSE(view->model()->index(last, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(view->model()->index(0, 2).data(Qt::FontRole).isValid()) << "only the totals row";

    // No rows: the totals row reads nought.
    ASSERT_TRUE(list->setQuery(query(), {7}));
    EXPECT_EQ(list->dataRowCount(), 0);
    EXPECT_EQ(cell(*view, 0, 2), "0");
}

// The first page is read before anything is counted: a list that ends
// within it is counted and totalled from its rows, alike to the aggregate
// over the query, and a longer list's count leaves out the list's own order
// (no count sorts the rows) unless the order binds a value.
TEST_F(PagedListTest, TheFirstPageIsReadFirstAndALongListCountedWithoutItsOrder)
{
    exec("CREATE TABLE Mixed(Code INTEGER, Amount)");
    // Numbers, texts read by their leading number, empty fields.
    exec("INSERT INTO Mixed VALUES (1, 2.5), (2, '12 tabs'), (3, NULL), (4, 7), (5, '-1.25'),"
         " (6, 'abc'), (7, 0.1), (8, 0.2)");
    const struct
    {
        const char *sql;
        QVariantList values;
        int rows;
        bool aggregated;
        bool orderKept;
    } cases[] = {
        {"SELECT Code, Amount FROM Mixed ORDER BY Code DESC", {}, 8, false, false},
        {"SELECT Code, Amount FROM Mixed WHERE Code > ? ORDER BY Code", {7}, 1, false, false},
        {"SELECT Code, Name, Qty, Amount FROM PagedRows WHERE Qty >= ? ORDER BY Name", {3},
         -1, true, false},
        {"SELECT Code, Name, Qty, Amount FROM PagedRows WHERE Qty >= 3 ORDER BY Qty = ?, Name",
         {6}, -1, true, true},
        // The inner order stays: it picks the rows.
        {"SELECT * FROM (SELECT Code, Name, Qty, Amount FROM PagedRows ORDER BY Name LIMIT 500)"
         " WHERE Qty >= ? ORDER BY Code",
         {3}, -1, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        const QString sql = QString::fromLatin1(c.sql);
        const int totalled = sql.contains("PagedRows") ? 3 : 1;
        PagedListModel list(db());
        list.setPageSize(kPage);
        list.setTotalColumns({totalled});
        QStringList ran;
        {
            StatementTrace trace(db());
            ASSERT_TRUE(list.setQuery(sql, c.values)) << list.error().toStdString();
            idleUntilCounted(list);
            ran = trace.statements();
        }
        ASSERT_FALSE(ran.isEmpty());
        EXPECT_TRUE(ran.first().contains("LIMIT :pageRows OFFSET :pageOffset"))
            << "the first page first";
        QStringList counts;
        for (const QString &statement : ran)
            if (statement.contains("paged_list_rows"))
                counts << statement;
        ASSERT_EQ(counts.size(), c.aggregated ? 1 : 0);
        if (c.aggregated) {
            EXPECT_EQ(counts.first().contains("ORDER BY"), c.orderKept) << counts.first().toStdString();
        }

        // What the aggregate over the whole query says.
        const Rows whole = db().select(
            QStringLiteral("SELECT count(*), SUM(val(Amount)) FROM (%1)").arg(sql), c.values);
        ASSERT_TRUE(whole.ok()) << whole.error().toStdString();
        if (c.rows >= 0) {
            EXPECT_EQ(list.dataRowCount(), c.rows);
        }
        EXPECT_EQ(list.dataRowCount(), whole.first().value(0).toInt());
        EXPECT_EQ(list.total(totalled).toDouble(),
                  Numbers::roundHalfEven(whole.first().number(1), 2));
        EXPECT_EQ(list.rowsRead(), qMin(list.dataRowCount(), kPage)) << "no row read twice";
    }
}

// A list longer than its first page shows that page having counted nothing
// and counts while the program is idle: the rows grow as they are counted,
// the totals row comes last, and the count and totals are those of the
// aggregate over the whole query; a refresh counts again the same way.
TEST_F(PagedListTest, ALongListIsCountedAfterItShowsAndGrowsAsItIsCounted)
{
    constexpr int kLong = 70000;
    exec("CREATE TABLE LongRows(Code INTEGER PRIMARY KEY, Amount)");
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
         " INSERT INTO LongRows SELECT i, CASE WHEN i % 5 = 0 THEN (i % 13) || ' tabs'"
         " ELSE i * 0.01 END FROM n",
         {kLong});
    const QString sql = "SELECT Code, Amount FROM LongRows WHERE Code > ? ORDER BY Code";
    const Rows whole = db().select(
        QStringLiteral("SELECT count(*), SUM(val(Amount)) FROM (%1)").arg(sql), {3});
    ASSERT_TRUE(whole.ok());
    const int rows = whole.first().value(0).toInt();
    const double total = Numbers::roundHalfEven(whole.first().number(1), 2);

    PagedList view(db());
    PagedListModel *list = view.list();
    list->setPageSize(kPage);
    list->setTotalColumns({1});
    QSignalSpy counted(list, &PagedListModel::counted);
    QSignalSpy grown(list, &QAbstractItemModel::rowsInserted);
    ASSERT_TRUE(list->setQuery(sql, {3}));
    EXPECT_TRUE(list->counting());
    EXPECT_EQ(list->dataRowCount(), kPage) << "nothing counted before the page shows";
    EXPECT_EQ(list->rowCount(), list->dataRowCount()) << "no totals row before the count";
    EXPECT_EQ(list->value(0, 0).toInt(), 4) << "the first page is shown";
    EXPECT_EQ(list->rowsRead(), kPage);

    // The rows counted so far can be read while the rest is counted.
    const int shown = list->dataRowCount();
    EXPECT_EQ(list->value(shown - 1, 0).toInt(), shown + 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return counted.count() == 1; }, 20000));
    EXPECT_FALSE(list->counting());
    EXPECT_GT(grown.count(), 1) << "the rows grow as they are counted";
    EXPECT_EQ(list->dataRowCount(), rows);
    EXPECT_EQ(list->rowCount(), rows + 1);
    EXPECT_TRUE(list->isTotalsRow(rows));
    EXPECT_EQ(list->total(1).toDouble(), total);
    EXPECT_EQ(list->value(rows - 1, 0).toInt(), kLong);

    // A refresh after rows went counts again and takes them off the end.
    exec("DELETE FROM LongRows WHERE Code > ?", {kLong - 10});
    ASSERT_TRUE(list->refresh());
    ASSERT_TRUE(list->finishCounting());
    EXPECT_EQ(counted.count(), 2);
    EXPECT_EQ(list->dataRowCount(), rows - 10);
    EXPECT_TRUE(list->isTotalsRow(rows - 10));
    const Rows left = db().select(
        QStringLiteral("SELECT SUM(val(Amount)) FROM (%1)").arg(sql), {3});
    EXPECT_EQ(list->total(1).toDouble(), Numbers::roundHalfEven(left.first().number(0), 2));

    // A new query drops a count under way.
    ASSERT_TRUE(list->setQuery(sql, {3}));
    EXPECT_TRUE(list->counting());
    ASSERT_TRUE(list->setQuery(sql, {kLong - 50}));
    EXPECT_FALSE(list->counting());
    EXPECT_EQ(list->dataRowCount(), 40);
    QApplication::processEvents();
    EXPECT_EQ(list->dataRowCount(), 40);
}

TEST_F(PagedListTest, RefreshKeepsThePlaceAndReadsAgainOnlyWhatIsShown)
{
    auto view = showList();
    PagedListModel *list = view->list();
    const QModelIndex picked = view->model()->index(2000, 1);
    view->scrollTo(picked, QAbstractItemView::PositionAtTop);
    view->setCurrentIndex(picked);
    paint(*view);
    const int scrolled = view->verticalScrollBar()->value();
    const int code = codeAt(2000);
    ASSERT_EQ(view->currentKey().toInt(), code);
    const double before = list->total(3).toDouble();

    // A save changes the picked row and adds one that sorts last.
    exec("UPDATE PagedRows SET Amount = 99999.5 WHERE Code = ?", {code});
    exec("INSERT INTO PagedRows VALUES (?, 'Item 99999', 1, 1)", {kRows + 1});
    const qint64 readBefore = list->rowsRead();
    ASSERT_TRUE(view->refresh());
    paint(*view);
    idleUntilCounted(*list);

    EXPECT_EQ(view->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(topRow(*view), 2000);
    EXPECT_EQ(view->currentIndex().row(), 2000);
    EXPECT_EQ(view->currentKey().toInt(), code);
    EXPECT_EQ(cell(*view, 2000, 3), "99999.5");
    EXPECT_EQ(list->dataRowCount(), kRows + 1);
    EXPECT_EQ(cell(*view, kRows, 1), "Item 99999");
    EXPECT_EQ(list->total(3).toDouble(), before - code * 0.25 + 99999.5 + 1);
    const qint64 reread = list->rowsRead() - readBefore;
    EXPECT_GT(reread, 0);
    EXPECT_LE(reread, 3 * kPage)
        << "only the pages in view are read again, and the first, which tells whether the"
           " list now ends within it";
}

TEST_F(PagedListTest, KeyOfARowComesFromItsKeyColumnEvenWhenHidden)
{
    auto view = showList();
    view->setColumnWidths({0, 2000, 800, 1200});
    EXPECT_TRUE(view->isColumnHidden(0));
    for (int row : {0, kPage - 1, kPage, 1777, kRows - 1})
        EXPECT_EQ(view->keyAt(view->model()->index(row, 1)).toInt(), codeAt(row)) << row;
    EXPECT_FALSE(view->keyAt(view->model()->index(kRows, 1)).isValid()) << "the totals row";
    EXPECT_FALSE(view->list()->keyAt(kRows + 5).isValid());
    EXPECT_FALSE(view->list()->keyAt(-1).isValid());
    EXPECT_FALSE(view->currentKey().isValid()) << "no row picked";
    view->setCurrentIndex(view->model()->index(42, 2));
    EXPECT_EQ(view->currentKey().toInt(), codeAt(42));
}

TEST_F(PagedListTest, AFailedQueryIsReportedAndShownNeverAnEmptyList)
{
    ScriptedMessages messages;

    // A query that cannot run.
    PagedList missing(db());
    QSignalSpy missingFailed(missing.list(), &PagedListModel::failed);
    EXPECT_FALSE(missing.list()->setQuery("SELECT Code FROM NoSuchRows WHERE Qty > ?", {1}));
    EXPECT_FALSE(missing.list()->ok());
    EXPECT_TRUE(missing.list()->error().contains("no such table: NoSuchRows"));
    EXPECT_EQ(missingFailed.count(), 1);
    QApplication::processEvents();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.kinds().last(), MessageKind::Warning);
    EXPECT_EQ(messages.lastShown(), missing.list()->error());

    // The table goes while the list is shown: an unread page fails when it
    // comes into view, and a refresh fails and leaves no rows.
    auto view = showList();
    QSignalSpy failed(view->list(), &PagedListModel::failed);
    exec("DROP TABLE PagedRows");
    view->scrollTo(view->model()->index(2500, 0), QAbstractItemView::PositionAtTop);
    paint(*view);
    EXPECT_FALSE(view->list()->ok());
    EXPECT_EQ(failed.count(), 1) << "told once, not once a cell";
    EXPECT_FALSE(view->list()->keyAt(2500).isValid());

    EXPECT_FALSE(view->refresh());
    EXPECT_TRUE(view->list()->error().contains("no such table: PagedRows"));
    EXPECT_EQ(view->model()->rowCount(), 0);
    EXPECT_EQ(view->model()->columnCount(), 4) << "the captions stay over the failure";
    QApplication::processEvents();
    EXPECT_EQ(messages.shown().size(), 3);
    EXPECT_EQ(messages.lastShown(), view->list()->error());
}

TEST_F(PagedListTest, AnOpenEndedListReadsAPageAtATimeAndCountsNothingAhead)
{
    // Rows of a quantity and more, as many as a page would not divide and
    // as many as it would (the last page read then comes back empty).
    const struct
    {
        int minimumQty;
        int rows;
        int lastCode; // the last row in name order has the lowest code
    } cases[] = {{6, kRows / 7, 6}, {0, kRows, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.minimumQty);
        PagedListModel list(db());
        list.setPageSize(kPage);
        list.setTotalColumns({2, 3});
        list.setOpenEnded(true);
        QStringList ran;
        {
            StatementTrace trace(db());
            ASSERT_TRUE(list.setQuery(query(), {c.minimumQty})) << list.error().toStdString();
            ran = trace.statements();
        }
        for (const QString &sql : ran)
            EXPECT_FALSE(sql.contains("count(", Qt::CaseInsensitive)) << sql.toStdString();
        EXPECT_EQ(list.dataRowCount(), kPage);
        EXPECT_EQ(list.rowsRead(), kPage);
        EXPECT_TRUE(list.canFetchMore({}));

        list.fetchMore({});
        EXPECT_EQ(list.dataRowCount(), 2 * kPage);
        while (list.canFetchMore({}))
            list.fetchMore({});
        EXPECT_EQ(list.dataRowCount(), c.rows);
        EXPECT_EQ(list.rowCount(), c.rows) << "no totals row";
        EXPECT_EQ(list.rowsRead(), c.rows) << "each row read once";
        EXPECT_EQ(list.value(c.rows - 1, 0).toInt(), c.lastCode);
    }

    // The table goes between two pages: the failure is told, the rows read
    // stay, and nothing more is fetched.
    ScriptedMessages messages;
    PagedListModel list(db());
    list.setPageSize(kPage);
    list.setOpenEnded(true);
    ASSERT_TRUE(list.setQuery(query(), {0}));
    QSignalSpy failed(&list, &PagedListModel::failed);
    exec("DROP TABLE PagedRows");
    list.fetchMore({});
    EXPECT_FALSE(list.ok());
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(list.dataRowCount(), kPage);
    EXPECT_FALSE(list.canFetchMore({}));
}

// An open-ended list given how its order reads on after a row reads each
// page after the first from the last row of the page before, not past every
// row before it; the rows are those of the query, each once, in its order,
// and a refresh reads on the same way.
TEST_F(PagedListTest, AnOpenEndedListReadsOnFromTheLastRowOfThePageBefore)
{
    const KeysetOrder readOn{
        "SELECT Code, Name, Qty, Amount FROM PagedRows WHERE Qty >= ? AND Name > ? ORDER BY Name",
        {1}};
    PagedListModel list(db());
    list.setPageSize(kPage);
    list.setOpenEnded(true);
    for (const bool refreshed : {false, true}) {
        SCOPED_TRACE(refreshed);
        StatementTrace trace(db());
        ASSERT_TRUE(refreshed ? list.refresh() : list.setQuery(query(), {6}, readOn))
            << list.error().toStdString();
        while (list.canFetchMore({}))
            list.fetchMore({});
        // The rows of Qty 6: every seventh code, from the highest down.
        const int highest = kRows - (kRows % 7 + 1) % 7;
        ASSERT_EQ(list.dataRowCount(), kRows / 7);
        for (int row = 0; row < list.dataRowCount(); ++row)
            ASSERT_EQ(list.value(row, 0).toInt(), highest - 7 * row) << row;
        const QStringList ran = trace.statements();
        EXPECT_EQ(std::count_if(ran.begin(), ran.end(),
                                [](const QString &sql) { return sql.contains("OFFSET"); }),
                  1)
            << "the first page alone";
    }
}

// A query numbering its own values (the date of the item search stands
// before its text) reads its pages as one of bare marks does, counted or
// open-ended, and the statement traced with its values written in shows the
// page's limit and offset at their places: what a bench runs again is what
// the list ran.
TEST_F(PagedListTest, AQueryNumberingItsOwnValuesPagesAndIsTracedAsItRan)
{
    const QString numbered = "SELECT Code, Name, Qty, Amount FROM PagedRows"
                             " WHERE Qty >= ?2 AND Code <= ?1 AND Qty >= ?2 ORDER BY Name";
    for (const bool openEnded : {false, true}) {
        SCOPED_TRACE(openEnded);
        PagedListModel list(db());
        list.setPageSize(kPage);
        list.setOpenEnded(openEnded);
        StatementTrace trace(db());
        ASSERT_TRUE(list.setQuery(numbered, {kRows - 7, 6})) << list.error().toStdString();
        const QStringList ran = trace.expanded();
        ASSERT_FALSE(ran.isEmpty());
        EXPECT_TRUE(ran.first().endsWith(QString("LIMIT %1 OFFSET 0").arg(kPage)))
            << ran.first().toStdString();
        EXPECT_TRUE(ran.first().contains(QString("Code <= %1").arg(kRows - 7)))
            << ran.first().toStdString();
        if (!openEnded) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !list.counting(); }, 20000));
        }
        while (list.canFetchMore({}))
            list.fetchMore({});
        // The codes of Qty 6 up to the bound, from the highest down (names
        // run backwards), each once.
        const int highest = kRows - 7 - ((kRows - 7) % 7 + 1) % 7;
        ASSERT_EQ(list.dataRowCount(), (highest - 6) / 7 + 1);
        for (int row = 0; row < list.dataRowCount(); row += 37)
            ASSERT_EQ(list.value(row, 0).toInt(), highest - 7 * row) << row;
    }
}

// A list view's totals row: there whatever the rows, numbered next after
// them, its totals in red bold; the other cells plain.
TEST_F(PagedListTest, ANumberedTotalsRowFollowsEveryListEvenAnEmptyOne)
{
    // The rows of Qty 6: codes 6, 13, ... up to the last below kRows.
    int sixes = 0;
    double amount = 0;
    for (int code = 6; code <= kRows; code += 7) {
        ++sixes;
        amount += code * 0.25;
    }
    const struct
    {
        int minimumQty;
        QList<int> totalColumns;
        QStringList totalsRow;
    } cases[] = {
        {6, {2, 3}, {QString::number(sixes + 1), "", QString::number(6 * sixes),
                     Numbers::numberText(amount)}},
        {7, {2, 3}, {"1", "", "0", "0"}},
        {6, {}, {QString::number(sixes + 1), "", "", ""}},
        {7, {}, {"1", "", "", ""}},
        // The names' leading numbers: none.
        {6, {1}, {QString::number(sixes + 1), "0", "", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.minimumQty);
        SCOPED_TRACE(c.totalColumns.size());
        PagedListModel list(db());
        list.setRowNumberColumn(0);
        list.setTotalColumns(c.totalColumns);
        list.setTotalsRow(PagedListModel::TotalsRow::Numbered);
        ASSERT_TRUE(list.setQuery(query(), {c.minimumQty}));
        idleUntilCounted(list);
        const int last = list.rowCount() - 1;
        ASSERT_EQ(last, list.dataRowCount());
        ASSERT_TRUE(list.isTotalsRow(last));
        QStringList cells;
        for (int column = 0; column < 4; ++column) {
            const QModelIndex at = list.index(last, column);
            cells << at.data().toString();
            const bool total = c.totalColumns.contains(column);
            EXPECT_EQ(at.data(Qt::FontRole).value<QFont>().bold(), total) << column;
            EXPECT_EQ(at.data(Qt::ForegroundRole).value<QColor>(),
                      total ? QColor(Qt::red) : QColor())
                << column;
            EXPECT_FALSE(at.data(Qt::BackgroundRole).isValid()) << column;
            if (total) { // right, whatever the first row read reads as
                EXPECT_EQ(Qt::Alignment(at.data(Qt::TextAlignmentRole).toInt()),
                          Qt::AlignRight | Qt::AlignVCenter)
                    << column;
            }
        }
        EXPECT_EQ(cells, c.totalsRow);
        if (last > 0) {
            EXPECT_EQ(list.index(last - 1, 0).data().toString(), QString::number(last));
        }
    }
}

TEST_F(PagedListTest, ARowCarriesEveryKeyItsColumnsHold)
{
    auto view = showList();
    view->list()->setKeyColumns({0, 2, 1});
    view->setColumnWidths({0, 2000, 0, 1200});
    for (int row : {0, kPage, 2999}) {
        const int code = codeAt(row);
        EXPECT_EQ(view->keysAt(view->model()->index(row, 3)),
                  QVariantList({code, code % 7, QString("Item %1").arg(row + 1, 5, 10, QChar('0'))}))
            << row;
        EXPECT_EQ(view->keyAt(view->model()->index(row, 3)).toInt(), code) << "the first key";
    }
    EXPECT_TRUE(view->list()->keysAt(kRows).isEmpty()) << "the totals row";
    EXPECT_TRUE(view->list()->keysAt(-1).isEmpty());
    EXPECT_EQ(view->shownColumns(), QList<int>({1, 3}));
}

// A cell rewritten after a change the list was not read again for (a
// batch's stock counted): it shows the new text wherever the list scrolls,
// the totals row's cells too, until the list is read again.
TEST_F(PagedListTest, ARewrittenCellShowsItsTextUntilTheListIsReadAgain)
{
    auto view = showList();
    PagedListModel *list = view->list();
    list->rewriteCell(5, 2, "12.5");
    list->rewriteCell(kRows, 2, "40");
    EXPECT_EQ(cell(*view, 5, 2), "12.5");
    EXPECT_EQ(cell(*view, 5, 3), Numbers::numberText(codeAt(5) * 0.25)) << "one cell only";
    EXPECT_EQ(cell(*view, 6, 2), QString::number(codeAt(6) % 7));
    EXPECT_EQ(cell(*view, kRows, 2), "40");
    EXPECT_EQ(list->value(5, 2).toInt(), codeAt(5) % 7) << "the field as read stays";

    // Its page dropped and read again as the view scrolls back.
    for (int row : {1000, 1700, 2400, 2999, 300, 0}) {
        view->scrollTo(view->model()->index(row, 0), QAbstractItemView::PositionAtTop);
        paint(*view);
    }
    EXPECT_EQ(cell(*view, 5, 2), "12.5");

    ASSERT_TRUE(view->refresh());
    EXPECT_EQ(cell(*view, 5, 2), QString::number(codeAt(5) % 7));
    EXPECT_EQ(cell(*view, kRows, 2), Numbers::numberText(list->total(2).toDouble()));
    list->rewriteCell(5, 2, "12.5");
    ASSERT_TRUE(list->setQuery(query(), {0}));
    EXPECT_EQ(cell(*view, 5, 2), QString::number(codeAt(5) % 7));
}

// A balance carried down the rows (a ledger's): the first page shows it from
// the balance before its first row, a page read after the one before carries
// on from it, and a page read out of order (a jump to the end) asks only for
// the balance before its own first row. Every row reads as the balance
// carried through every row above, and an export carries it alike.
TEST_F(PagedListTest, ARunningBalanceIsCarriedPageToPageAndFoundForAPageReadOutOfOrder)
{
    // Amount is the debit, Qty the credit, from an opening of 1000.
    const QString sql = "SELECT Code, Name, Qty, Amount, NULL FROM PagedRows WHERE Qty >= ?"
                        " ORDER BY Name";
    int asked = 0;
    RunningBalance running;
    running.column = 4;
    running.debit = 3;
    running.credit = 2;
    running.before = [&](const QVariantList &row, QString *error) -> std::optional<double> {
        ++asked;
        const Scalar sum = db().scalar("SELECT 1000 + total(Amount) - total(Qty) FROM PagedRows"
                                       " WHERE Name < ?",
                                       {row.value(1)});
        if (!sum.ok()) {
            *error = sum.error();
            return std::nullopt;
        }
        return sum.value().toDouble();
    };
    QStringList expected;
    double balance = 1000;
    for (int row = 0; row < kRows; ++row) {
        const int code = codeAt(row);
        balance += code * 0.25 - code % 7;
        expected << Numbers::numberText(balance);
    }

    PagedList view(db());
    view.list()->setPageSize(kPage);
    Loaded<PagedListModel::Prepared> prepared = view.list()->prepare(sql, {0}, "rows");
    ASSERT_TRUE(prepared.ok()) << prepared.message().toStdString();
    prepared->running = running;
    view.list()->show(std::move(*prepared));
    view.resize(600, 500);
    paint(view);
    idleUntilCounted(*view.list());
    paint(view);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(cell(view, 0, 4), expected.at(0));

    // To the end at once: one question for the last page, none for the
    // pages between.
    view.scrollTo(view.model()->index(kRows - 1, 0), QAbstractItemView::PositionAtBottom);
    paint(view);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(cell(view, kRows - 1, 4), expected.at(kRows - 1));
    EXPECT_EQ(cell(view, kRows - kPage, 4), expected.at(kRows - kPage));

    // Back to the top and down a page at a time: carried, nothing asked
    // but for the pages no longer held.
    asked = 0;
    for (int row = 0; row < kRows; row += kPage / 2) {
        view.scrollTo(view.model()->index(row, 0), QAbstractItemView::PositionAtTop);
        paint(view);
        ASSERT_EQ(cell(view, row, 4), expected.at(row)) << row;
        ASSERT_EQ(cell(view, row + 1, 4), expected.at(row + 1)) << row;
    }
    EXPECT_LE(asked, 1) << "the first page, if it had gone";

    // The rows as an export reads them.
    QStringList exported;
    LongWork::Work work = view.list()->shownRowsWork(
        {4}, [&](const PagedListModel::ShownRows &shown, LongWork::Progress &) {
            for (const QStringList &row : shown.rows)
                exported << row.value(0);
            return LongWork::Step::Done;
        });
    WorkProgress progress;
    while (work.step(progress) == LongWork::Step::More) {
    }
    EXPECT_EQ(exported, expected);

    // A list read anew without a balance shows the query's own field.
    ASSERT_TRUE(view.list()->setQuery(sql, {0}));
    EXPECT_EQ(view.list()->value(0, 4), QVariant());
}

// A list whose order is an index reads a page just after one it holds on
// from that page's last row, and so does each chunk of an export after the
// first; a page read out of order skips the rows before it. The rows read
// either way are the list's rows in order.
TEST_F(PagedListTest, APageAfterOneHeldReadsOnFromItsLastRowWhereTheOrderAllows)
{
    PagedList view(db());
    view.list()->setPageSize(kPage);
    Loaded<PagedListModel::Prepared> prepared = view.list()->prepare(query(), {0}, "rows");
    ASSERT_TRUE(prepared.ok()) << prepared.message().toStdString();
    prepared->keyset = KeysetOrder{
        "SELECT Code, Name, Qty, Amount FROM PagedRows WHERE Qty >= ? AND Name > ? ORDER BY Name",
        {1}};
    view.list()->show(std::move(*prepared));
    view.resize(600, 500);
    paint(view);
    idleUntilCounted(*view.list());

    const auto readsBy = [](const QStringList &statements, const char *marker) {
        return std::count_if(statements.begin(), statements.end(),
                             [&](const QString &sql) { return sql.contains(marker); });
    };
    StatementTrace down(db());
    for (int row = 0; row < kRows; row += kPage / 2) {
        view.scrollTo(view.model()->index(row, 0), QAbstractItemView::PositionAtTop);
        paint(view);
        ASSERT_EQ(cell(view, row, 0), QString::number(codeAt(row))) << row;
        ASSERT_EQ(cell(view, row + 1, 0), QString::number(codeAt(row + 1))) << row;
    }
    EXPECT_EQ(readsBy(down.statements(), "OFFSET"), 0);
    EXPECT_EQ(readsBy(down.statements(), "Name > ?"), kRows / kPage - 1);

    // Back to the middle at once: read by its place.
    StatementTrace jump(db());
    view.scrollTo(view.model()->index(1550, 0), QAbstractItemView::PositionAtTop);
    paint(view);
    EXPECT_EQ(cell(view, 1550, 0), QString::number(codeAt(1550)));
    EXPECT_GE(readsBy(jump.statements(), "OFFSET"), 1);

    StatementTrace exporting(db());
    QStringList exported;
    LongWork::Work work = view.list()->shownRowsWork(
        {0}, [&](const PagedListModel::ShownRows &shown, LongWork::Progress &) {
            for (const QStringList &row : shown.rows)
                exported << row.value(0);
            return LongWork::Step::Done;
        });
    WorkProgress progress;
    while (work.step(progress) == LongWork::Step::More) {
    }
    ASSERT_EQ(exported.size(), kRows);
    for (int row = 0; row < kRows; ++row)
        ASSERT_EQ(exported.at(row), QString::number(codeAt(row))) << row;
    EXPECT_EQ(readsBy(exporting.statements(), "OFFSET"), 1) << "the first chunk only";
}

// A jump to the end of a list still being counted reaches its last row at
// once: the rows are counted by one aggregate, the totals go on being added
// up while the program waits. Where the order reads on from a row (an
// index's), or gives each row a place of its own, the pages of the second
// half are read from the end with the order turned round, not past every
// row before them; elsewhere by place.
TEST_F(PagedListTest, AJumpToTheEndReachesTheLastRowBeforeTheTotalsAreCounted)
{
    constexpr int kLong = 70000;
    exec("CREATE TABLE LongRows(Code INTEGER PRIMARY KEY, Amount)");
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
         " INSERT INTO LongRows SELECT i, i * 0.25 FROM n",
         {kLong});
    const QString sql = "SELECT Code, Amount FROM LongRows WHERE Code > ? ORDER BY Code";
    const int rows = kLong - 3;
    const struct
    {
        const char *how;
        bool keyset;
        bool scrollBar; // the thumb taken to the bottom, else Ctrl+End
        bool whole = false; // the run says its order is whole
        bool wholeList = false; // the list is told so before setQuery()
    } cases[] = {{"keyset, Ctrl+End", true, false},
                 {"keyset, scroll bar", true, true},
                 {"a whole order, Ctrl+End", false, false, true},
                 {"a list of whole orders, Ctrl+End", false, false, false, true},
                 {"by place, Ctrl+End", false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        PagedList view(db());
        PagedListModel *list = view.list();
        list->setPageSize(kPage);
        list->setTotalColumns({1});
        if (c.wholeList) {
            list->setWholeOrder(true);
            ASSERT_TRUE(list->setQuery(sql, {3}));
        } else {
            Loaded<PagedListModel::Prepared> prepared = list->prepare(sql, {3}, "rows");
            ASSERT_TRUE(prepared.ok()) << prepared.message().toStdString();
            if (c.keyset)
                prepared->keyset = KeysetOrder{
                    "SELECT Code, Amount FROM LongRows WHERE Code > ? AND Code > ? ORDER BY Code",
                    {0}};
            prepared->wholeOrder = c.whole;
            list->show(std::move(*prepared));
        }
        view.resize(600, 500);
        view.show();
        paint(view);
        ASSERT_TRUE(list->counting());
        ASSERT_LT(list->dataRowCount(), rows);

        StatementTrace jump(db());
        if (c.scrollBar) {
            view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
            EXPECT_EQ(list->dataRowCount(), rows) << "counted as the thumb reached the bottom";
            QApplication::processEvents(); // the view goes to the new bottom
        } else {
            view.setCurrentIndex(list->index(0, 0));
            QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
        }
        paint(view);
        EXPECT_EQ(list->dataRowCount(), rows);
        if (!c.scrollBar) {
            // Nothing was left to the event loop: the totals are still to come.
            EXPECT_TRUE(list->counting());
            EXPECT_EQ(list->rowCount(), rows) << "no totals row before them";
            EXPECT_EQ(view.currentIndex().row(), rows - 1);
        }
        EXPECT_GE(view.rowAt(view.viewport()->height() - 1), rows - 1) << "the end is in view";
        EXPECT_EQ(cell(view, rows - 1, 0), QString::number(kLong));
        // A page of the second half read out of order, across a page's edge.
        for (int row : {rows - kPage - 1, rows - kPage, kLong / 2 + 7})
            EXPECT_EQ(list->value(row, 0).toInt(), row + 4) << row;
        const QStringList read = jump.expanded();
        const bool turned = std::any_of(read.begin(), read.end(), [](const QString &statement) {
            return statement.contains("ORDER BY Code DESC");
        });
        EXPECT_EQ(turned, c.keyset || c.whole || c.wholeList);

        ASSERT_TRUE(list->finishCounting());
        EXPECT_EQ(list->rowCount(), rows + 1);
        EXPECT_EQ(list->total(1).toDouble(), (double(kLong) * (kLong + 1) / 2 - 6) * 0.25);
    }
}

// A list that walks its order's index for its first page is counted, totalled
// and exported by the statement its run names for the count (the same rows
// found another way): every count, the one a jump to the end makes among
// them, reads it and never the listing's walk.
TEST_F(PagedListTest, AListIsCountedByTheStatementItsRunNamesForTheCount)
{
    constexpr int kLong = 70000;
    exec("CREATE TABLE LongRows(Code INTEGER PRIMARY KEY, Amount)");
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
         " INSERT INTO LongRows SELECT i, i * 0.25 FROM n",
         {kLong});
    PagedList view(db());
    PagedListModel *list = view.list();
    list->setPageSize(kPage);
    list->setTotalColumns({1});
    Loaded<PagedListModel::Prepared> prepared = list->prepare(
        "SELECT Code, Amount FROM LongRows WHERE +Code > ? ORDER BY Code", {3}, "rows");
    ASSERT_TRUE(prepared.ok()) << prepared.message().toStdString();
    prepared->countSql = "SELECT Code, Amount FROM LongRows WHERE Code > ? ORDER BY Code";
    const auto counts = [](const QStringList &statements) {
        QStringList aggregates;
        for (const QString &statement : statements)
            if (statement.contains("paged_list_rows"))
                aggregates << statement;
        return aggregates;
    };
    const auto readTheCount = [](const QStringList &aggregates) {
        return std::all_of(aggregates.begin(), aggregates.end(), [](const QString &statement) {
            return statement.contains("WHERE Code > ?") && !statement.contains("+Code");
        });
    };
    StatementTrace counting(db());
    list->show(std::move(*prepared));
    view.resize(600, 500);
    view.show();
    paint(view);
    ASSERT_TRUE(list->counting());
    view.setCurrentIndex(list->index(0, 0));
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(list->finishCounting());
    const QStringList counted = counts(counting.statements());
    EXPECT_EQ(counted.size(), 2) << "the rows stepped through, and the jump's aggregate";
    EXPECT_TRUE(readTheCount(counted)) << counted.join('\n').toStdString();
    EXPECT_EQ(list->dataRowCount(), kLong - 3);
    EXPECT_EQ(list->total(1).toDouble(), (double(kLong) * (kLong + 1) / 2 - 6) * 0.25);

    StatementTrace exporting(db());
    int exported = 0;
    LongWork::Work work = list->shownRowsWork(
        {0}, [&](const PagedListModel::ShownRows &shown, LongWork::Progress &) {
            exported = int(shown.rows.size());
            return LongWork::Step::Done;
        });
    WorkProgress progress;
    while (work.step(progress) == LongWork::Step::More) {
    }
    EXPECT_EQ(exported, kLong - 3);
    const QStringList exportCounts = counts(exporting.statements());
    EXPECT_EQ(exportCounts.size(), 1);
    EXPECT_TRUE(readTheCount(exportCounts)) << exportCounts.join('\n').toStdString();
}
