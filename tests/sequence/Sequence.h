#pragma once

#include "support/DatabaseFixture.h"

#include <QDate>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <map>
#include <vector>

struct ItemForm;

// A shop driven through its services by a generated sequence of steps: each
// step makes, changes or removes a document, or changes stock, the way its
// window would, with values drawn from one seeded generator. The books check
// runs after every step.
//
// A step is a name, a weight (how often it is drawn against the others) and
// what it does. It may be refused by the service (short stock, a line with
// returns, nothing to change yet): a refusal writes nothing and is no fault.
// It reports whether it changed something (`done`), so the test can tell that
// every step was taken at least once.
//
// Steps live in files by what they touch (TradeSteps.cpp, StockSteps.cpp);
// another kind of change adds its own file with an add...Steps function and
// one line in the test's list.
class Sequence : public DatabaseFixture
{
public:
    // `parties` follows the names of the doctor, the customer and the
    // supplier, so that two shops trade with parties of their own.
    explicit Sequence(quint32 seed, const QString &parties = QString());

    using DatabaseFixture::db;
    using DatabaseFixture::exec;

    QRandomGenerator random;
    // The day documents are dated: a step may move it on.
    QDate day{2026, 4, 1};

    int below(int bound) { return bound <= 0 ? 0 : int(random.bounded(bound)); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T>
    const T &oneOf(const std::vector<T> &values)
    {
        return values[size_t(below(int(values.size())))];
    }
    QString oneOf(const QStringList &values) { return values.at(below(int(values.size()))); }

    // Every field of every row of a query, each row as its values.
    std::vector<QVariantList> read(const QString &sql, const QVariantList &values = {});
    // The first column of every row of a query, as text.
    QStringList column(const QString &sql, const QVariantList &values = {});

    // The answer to any question a step's service asks: Yes unless a step
    // says otherwise.
    std::function<bool(const QString &)> yes = [](const QString &) { return true; };

    // The file the shop is kept in, and the run's state as a window takes it.
    QString path() const { return m_database.path(); }
    AppState &state() { return m_state; }
    // Makes this shop a copy of `shop`'s file as it stands, as a second
    // counter would take one and go on apart.
    void copyOf(Sequence &shop);
    // The file closed and opened again, as the program opens it.
    void reopen();

    // The parties this shop bills and buys from.
    QString doctor;
    QString customer;
    QString supplier;
    // The stem of the invoice numbers the suppliers give this shop: each
    // shop its own, as a supplier numbers an invoice once, whoever it bills.
    QString invoices;

    // The shop's standing data (see Sequence.cpp).
    static const QString kDoctor;
    static const QString kCustomer;
    static const QString kSupplier;
    static const QString kCash;
    static const QString kStore;
    static const QString kWorks;
    struct Item
    {
        QString category;
        QString code;
        QString description;
        QString unit;
        double mrp = 0;
    };
    static const std::vector<Item> &items();
    // The items the file holds now (a category moved, say), bought and sold
    // as they are: every item but the finished products.
    std::vector<Item> itemsHeld();
};

struct Step
{
    QString name;
    int weight = 1;
    // True when the step changed the shop; false when there was nothing to
    // do or the service refused.
    std::function<bool(Sequence &)> run;
    // A reset or a deletion of many documents, which frees much of the file:
    // the sequences take a back-up after it (backUpFaults).
    bool frees = false;
};
using Steps = std::vector<Step>;

// One step drawn by the weights.
const Step &drawStep(Sequence &shop, const Steps &steps);

// The seeds a generated test draws from: `variable` in the environment as
// "1-20" or "3,7,9" (a longer run, looking for the next fault), else
// `fixed`, the ones every build runs.
QList<quint32> seedsFrom(const char *variable, const QList<quint32> &fixed);
// How many steps a seed runs: `variable` in the environment where it names
// more than none, else `fixed`.
int stepsFrom(const char *variable, int fixed);

// A purchase of one to three lines of `items` from the shop's supplier, each
// into an earlier batch of its item or a new one, saved.
bool purchaseOf(Sequence &shop, const std::vector<Sequence::Item> &items);

void addTradeSteps(Steps &steps);
void addStockSteps(Steps &steps);
void addMaintenanceSteps(Steps &steps);
// A period reset and a Date Wise deletion of bills.
void addResetSteps(Steps &steps);
void addBooksSteps(Steps &steps);
void addMergeSteps(Steps &steps);
void addRenameSteps(Steps &steps);
// An item moved to another category in the item window.
void addCategorySteps(Steps &steps);
// One of the items held changed in the item window by `change` (false: the
// change does not fit it), saved with what it held loaded as the window
// loads it. A refusal (a code or category another item holds) is no step
// taken.
bool itemChanged(Sequence &shop, const std::function<bool(ItemForm &)> &change);
// The masters changed between documents: a tax's rate, a tax deleted (in use
// and unused), an account moved between groups, an opening, a raw material
// of a production deleted, an item's pack, unit or code.
void addMasterChangeSteps(Steps &steps);
