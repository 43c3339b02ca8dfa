// The item window at a shop's scale: the same work on a month's and on five
// years' trade, side by side in one run, on the offscreen platform.
//
//   item_window_bench
//
// first page: the window made and shown until the first page of its item
//             list is read and painted (the first opening on a fresh
//             connection, and the median of the openings after it).
//             Aim: under 50 ms.
// refresh:    the list read again after a Save: an item picked in the middle
//             of the list and updated, then the list's refresh where it
//             stands and its repaint (the median of the rounds; the save's
//             own write is not timed). Aim: under 20 ms.
// memory:     what the process holds (RSS, /proc/self/statm) once the
//             window shows its first page, above the same window over an
//             empty item list. Aim: under 15 MB.
//
// It prints; it never asserts. The shops are written on the first run and
// kept in the build folder; each run works on fresh copies of them.

#include "BenchTiming.h"
#include "GeneratedShop.h"

#include "core/AppState.h"
#include "core/Startup.h"
#include "widgets/PagedList.h"
#include "masters/FrmItems.h"
#include "newdb/NewDatabase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kRounds = 9;

using BenchTiming::median;
using BenchTiming::timed;

// What the process holds, after what was freed is handed back, so that a
// window does not seem to cost less for the memory an earlier one left.
double residentMb()
{
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const qint64 pages = statm.readAll().split(' ').value(1).toLongLong();
    return double(pages) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Opened
{
    std::unique_ptr<FrmItems> window;
    PagedList *list = nullptr;
};

// The window shown until its first page is read and painted; an empty
// list is only shown.
Opened openWindow(AppState &state, bool hasItems = true)
{
    Opened opened;
    opened.window = std::make_unique<FrmItems>(state);
    opened.window->resize(1366, 768);
    opened.window->show();
    opened.list = opened.window->findChild<PagedList *>(QStringLiteral("ListView1"));
    // The list reads its first page once the window is up.
    QElapsedTimer waited;
    waited.start();
    while (hasItems && opened.list && opened.list->list()->rowsRead() == 0 &&
           waited.elapsed() < 5000)
        QCoreApplication::processEvents();
    opened.window->grab();
    if (hasItems && (!opened.list || opened.list->list()->rowsRead() == 0))
        std::fprintf(stderr, "the item list shows no row\n");
    return opened;
}

struct Figures
{
    int items = 0;
    double firstOpening = 0;
    double opening = 0;
    double refresh = 0;
    double memory = 0;
};

// The memory the window holds over the list of `state`'s database once it
// shows its first page, and the time that took.
std::pair<double, double> firstOpening(AppState &state, bool hasItems = true)
{
    const double before = residentMb();
    Opened opened;
    const double ms = timed([&] { opened = openWindow(state, hasItems); });
    return {residentMb() - before, ms};
}

Figures measure(AppState &state, double emptyListMemory)
{
    Figures figures;
    const auto [memory, ms] = firstOpening(state);
    figures.memory = memory - emptyListMemory;
    figures.firstOpening = ms;

    std::vector<double> openings;
    for (int round = 0; round < kRounds; ++round) {
        Opened opened;
        openings.push_back(timed([&] { opened = openWindow(state); }));
    }
    figures.opening = median(openings);

    Opened opened = openWindow(state);
    PagedList *list = opened.list;
    if (!list)
        return figures;
    figures.items = list->list()->dataRowCount();
    const QModelIndex middle = list->model()->index(figures.items / 2, 3);
    list->scrollTo(middle, QAbstractItemView::PositionAtCenter);
    opened.window->grab();
    auto *rate = opened.window->findChild<QLineEdit *>(QStringLiteral("TxtRate"));
    auto *save = opened.window->findChild<QPushButton *>(QStringLiteral("CmdSave"));
    std::vector<double> refreshes;
    for (int round = 0; round < kRounds; ++round) {
        emit list->doubleClicked(middle);
        rate->setText(QString::number(100 + round));
        save->click();
        refreshes.push_back(timed([&] {
            list->refresh();
            opened.window->grab();
        }));
    }
    figures.refresh = median(refreshes);
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QDir work(GeneratedShop::defaultFolder() + QStringLiteral("/item-window"));
    work.removeRecursively();
    work.mkpath(QStringLiteral("."));

    // The window over an empty item list, once to settle what the first
    // window of the program costs, and again for the baseline.
    const QString emptyFile = work.filePath(QStringLiteral("empty.mdb"));
    QString error;
    if (!NewDatabase::write(emptyFile, {}, &error)) {
        std::fprintf(stderr, "The empty database could not be written: %s\n", qPrintable(error));
        return 1;
    }
    double emptyListMemory = 0;
    {
        std::unique_ptr<AppState> empty =
            GeneratedShop::openCopy(work.filePath(QStringLiteral("empty")), emptyFile);
        if (!empty)
            return 1;
        openWindow(*empty, false);
        emptyListMemory = firstOpening(*empty, false).first;
    }

    struct Row
    {
        GeneratedShop::Span span;
        double megabytes = 0;
        Figures figures;
    };
    std::vector<Row> rows;
    for (const GeneratedShop::Span span :
         {GeneratedShop::Span::Month, GeneratedShop::Span::FiveYears}) {
        const QString kept = GeneratedShop::ensure(span, GeneratedShop::defaultFolder(), &error);
        if (kept.isEmpty()) {
            std::fprintf(stderr, "The %s shop could not be written: %s\n",
                         qPrintable(GeneratedShop::spanName(span)), qPrintable(error));
            return 1;
        }
        std::unique_ptr<AppState> state =
            GeneratedShop::openCopy(work.filePath(GeneratedShop::spanName(span)), kept);
        if (!state)
            return 1;
        rows.push_back({span, QFileInfo(kept).size() / 1e6, measure(*state, emptyListMemory)});
    }

    std::printf("\n== The item window (FrmItems) over the generated shops\n");
    std::printf("  %-12s %8s %8s %14s %14s %12s %12s\n", "shop", "MB", "items",
                "first page ms", "(first open)", "refresh ms", "memory MB");
    for (const Row &row : rows)
        std::printf("  %-12s %8.0f %8d %14.1f %14.1f %12.1f %12.1f\n",
                    qPrintable(GeneratedShop::spanName(row.span)), row.megabytes,
                    row.figures.items, row.figures.opening, row.figures.firstOpening,
                    row.figures.refresh, row.figures.memory);
    std::printf("  (aims: first page under 50 ms, refresh under 20 ms, memory under 15 MB;\n"
                "   memory is above the same window over an empty list, %.1f MB)\n",
                emptyListMemory);
    QDir::setCurrent(QDir::tempPath());
    work.removeRecursively();
    return 0;
}
