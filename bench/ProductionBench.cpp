// The production window's bill of materials at a works' scale: a finished
// good made of 20 raw materials, among 20,000 items, 60,000 batch rows and
// 2,000 godown rows in LocationItem, on the offscreen platform.
//
//   production_bench
//
// read: the bill with each raw material's stock at the godown (the one
//       query behind the grid). Aim: under 10 ms.
// grid: the product named in the window until GridMaterial and the
//       description show it (the read, the description and the grid's
//       fill). Aim: under 10 ms.
//
// Both are the median of several rounds, after one that warms the cache.
// It prints; it never asserts. The database is built here, in a folder of
// its own under the build folder, and removed at the end.

#include "BenchTiming.h"
#include "GeneratedShop.h"

#include "core/AppState.h"
#include "core/Database.h"
#include "core/Startup.h"
#include "newdb/NewDatabase.h"
#include "purchasing/FrmAddProducts.h"
#include "purchasing/Production.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTableWidget>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kItems = 20000;
constexpr int kBatchesPerItem = 3; // 60,000 batch rows
constexpr int kGodowns = 10;
constexpr int kStockedAtEachGodown = 200; // 2,000 godown rows
constexpr int kMaterials = 20;
constexpr int kRounds = 25;

using BenchTiming::median;
using BenchTiming::timed;

QString itemCode(int i)
{
    return QStringLiteral("IT%1").arg(i, 5, 10, QLatin1Char('0'));
}

QString category(int i)
{
    return i < kMaterials ? QStringLiteral("RAW") : QStringLiteral("CAT%1").arg(i % 40);
}

bool run(Statement &statement, const QVariantList &values)
{
    statement.reset();
    statement.bindAll(values);
    if (statement.exec())
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(statement.error()));
    return false;
}

// The works: the items (the first 20 the raw materials), three batches of
// each, and at every godown a row of each of the first 200 items; godown
// "Works 1" makes JAM of them.
bool fill(Database &db)
{
    Transaction transaction(db);
    Statement item = db.prepare(QStringLiteral(
        "INSERT INTO ItemInfo (ItemCode, Description, Quantity, Category, Product, PastItem)"
        " VALUES (?, ?, ?, ?, 0, 0)"));
    Statement stock = db.prepare(QStringLiteral("INSERT INTO LocationItem VALUES (?, ?, ?, ?)"));
    Statement godown =
        db.prepare(QStringLiteral("INSERT INTO Location VALUES (?, '', '', 'No', 'Yes')"));
    Statement line = db.prepare(QStringLiteral(
        "INSERT INTO ProductComposition VALUES ('FOOD', 'JAM', ?, ?, 'KG', ?, 10)"));
    for (int i = 0; i < kItems; ++i) {
        if (!run(item, {itemCode(i), QStringLiteral("Item number %1").arg(i), 500, category(i)}))
            return false;
        for (int b = 0; b < kBatchesPerItem; ++b) {
            const QString expiry = QDate(2027, 1 + (i + b) % 12, 1).toString(Qt::ISODate);
            if (!run(stock, {expiry, QStringLiteral("B%1-%2").arg(i).arg(b), itemCode(i), 40}))
                return false;
        }
    }
    for (int g = 1; g <= kGodowns; ++g) {
        const QString name = QStringLiteral("Works %1").arg(g);
        if (!run(godown, {name}))
            return false;
        for (int i = 0; i < kStockedAtEachGodown; ++i)
            if (!run(stock, {name, category(i), itemCode(i), 75}))
                return false;
    }
    for (int i = 0; i < kMaterials; ++i)
        if (!run(line, {category(i), itemCode(i), 0.5 + i % 3}))
            return false;
    return db.exec(QStringLiteral("INSERT INTO ItemInfo (ItemCode, Description, Quantity,"
                                  " Category, Product, PastItem)"
                                  " VALUES ('JAM', 'Mixed Fruit Jam', 0, 'FOOD', 1, 0)"))
           && transaction.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QDir work(GeneratedShop::defaultFolder() + QStringLiteral("/production"));
    work.removeRecursively();
    work.mkpath(QStringLiteral("."));
    QDir::setCurrent(work.path());
    QString error;
    if (!NewDatabase::write(work.filePath(kDatabaseFileName), {}, &error)) {
        std::fprintf(stderr, "The database could not be written: %s\n", qPrintable(error));
        return 1;
    }
    AppState state;
    state.AppFolder = work.path();
    const Done opened = OpenDatabase(state);
    if (!opened.ok()) {
        std::fprintf(stderr, "The database could not be opened: %s\n",
                     qPrintable(opened.message()));
        return 1;
    }
    if (!fill(state.db()))
        return 1;

    Production production(state.db());
    const QString godown = QStringLiteral("Works 1");
    std::vector<double> reads;
    int lines = 0;
    for (int round = 0; round <= kRounds; ++round) {
        const double ms = timed([&] {
            lines = int(production.materials(QStringLiteral("FOOD"), QStringLiteral("JAM"), godown)
                            .valueOr({})
                            .size());
        });
        if (round > 0)
            reads.push_back(ms);
    }

    std::vector<double> grids;
    int rows = 0;
    {
        auto window = std::make_unique<FrmAddProducts>(state);
        window->show();
        auto *godowns = window->findChild<QComboBox *>(QStringLiteral("CmbLocation"));
        auto *categories = window->findChild<QComboBox *>(QStringLiteral("CmbCategory"));
        auto *products = window->findChild<QComboBox *>(QStringLiteral("CmbProduct"));
        auto *grid = window->findChild<QTableWidget *>(QStringLiteral("GridMaterial"));
        godowns->setEditText(godown);
        categories->setEditText(QStringLiteral("FOOD"));
        for (int round = 0; round <= kRounds; ++round) {
            products->setEditText(QString());
            const double ms = timed([&] { products->setEditText(QStringLiteral("JAM")); });
            if (round > 0)
                grids.push_back(ms);
        }
        rows = grid->rowCount();
    }

    std::printf("\n== The bill of materials of the production window\n");
    std::printf("  %d items, %d batch rows, %d godown rows; a product of %d raw materials\n",
                kItems + 1, kItems * kBatchesPerItem, kGodowns * kStockedAtEachGodown, kMaterials);
    std::printf("  %-28s %8s %10s\n", "step", "lines", "median ms");
    std::printf("  %-28s %8d %10.2f\n", "read (one query)", lines, median(reads));
    std::printf("  %-28s %8d %10.2f\n", "grid (product named)", rows, median(grids));
    std::printf("  (aim: under 10 ms)\n");
    state.DbConnection.reset();
    QDir::setCurrent(QDir::tempPath());
    work.removeRecursively();
    return 0;
}
