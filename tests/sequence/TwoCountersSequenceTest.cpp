#include "ShopFigures.h"

#include "core/DocumentKinds.h"
#include "core/Schema.h"
#include "core/Startup.h"
#include "maintenance/BillsByCriteria.h"
#include "maintenance/PeriodReset.h"
#include "masters/BatchCategory.h"
#include "masters/GodownRows.h"
#include "masters/OpeningBatches.h"
#include "support/BooksCheck.h"
#include "support/PartyReports.h"

#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <optional>
#include <set>

// A shop with two counters: the second works on a plain copy of the shop's
// file, which the shop merges back now and then, handing out a fresh copy
// of the merged file after each merge. Both add bills, purchases, returns
// and vouchers, rename a party, move an item to another category, type
// batches in the item window and count stock; the shop also counts its
// typed batches again, produces and resets for a new period or deletes a
// few days' bills, and the copy resets and deletes bills too. After
// every merge a model of the documents (by their identities: each file's,
// less what the shop removed) and of every figure (the shop's as they stood,
// and what the copy's new documents added, each under the name its party or
// item has after the merge) is compared with the file.

namespace {

// The documents a file holds by their identities, each table's apart, and
// the identities it removed.
struct Identities
{
    // identity table -> identity -> the rows holding it, each as its key
    std::map<QString, std::map<QString, QStringList>> held;
    std::set<QString> removed;

    static Identities of(Sequence &shop)
    {
        Identities found;
        for (const QString &table : DocumentKinds::identityTables()) {
            const auto kind =
                std::find_if(DocumentKinds::kinds().begin(), DocumentKinds::kinds().end(),
                             [&table](const DocumentKinds::Kind &k) {
                                 return k.identityTable() == table;
                             });
            const QString key = Schema::quoteName(kind->header().key);
            auto &rows = found.held[table];
            for (const QVariantList &row :
                 shop.read(QStringLiteral("SELECT ifnull(%1, '(none)'), %2 FROM %3")
                               .arg(Schema::documentIdentity(), key, Schema::quoteName(table))))
                rows[row.value(0).toString()] << row.value(1).toString();
        }
        for (const QString &removed :
             shop.column(QStringLiteral("SELECT %1 FROM %2")
                             .arg(Schema::documentIdentity(), DocumentKinds::removedTable())))
            found.removed.insert(removed);
        return found;
    }

    bool holds(const QString &identity) const
    {
        for (const auto &[table, rows] : held) {
            if (rows.count(identity))
                return true;
        }
        return false;
    }
};

// The copy's returns that belong to a document the shop removed, which a
// merge leaves out and names: each return row of a bill whose slip the shop
// removed (but those the shop holds or removed itself), each purchase return
// all of whose purchases (by supplier, invoice, item and batch) the shop
// removed or holds without the line of its item and batch, and each return
// row of a bill the shop holds whose line of that item and batch the shop
// removed. By identity, with what the report names
// each by.
struct LeftOut
{
    std::set<QString> identities;
    QStringList named; // what the report's line of each holds
};

LeftOut leftOutOf(Sequence &copy, Sequence &shopHolds, const Identities &shop)
{
    LeftOut found;
    std::set<QString> slips;
    for (const QVariantList &row : copy.read(
             "SELECT r.DocumentIdentity, r.IssueSlipNo, i.DocumentIdentity, r.ItemCode, r.BatchNo"
             " FROM Cust_Replacement r JOIN IssueSlips i ON i.IssueSlipNo = r.IssueSlipNo")) {
        const QString identity = row.value(0).toString();
        if (shop.holds(identity) || shop.removed.count(identity))
            continue;
        const QString bill = row.value(2).toString();
        // Of a bill the shop holds, a return of a line the shop removed.
        const bool lineGone = shop.holds(bill)
            && shopHolds
                   .column("SELECT count(*) FROM IssueSlips i JOIN SaleItems s"
                           " ON s.IssueSlipNo = i.IssueSlipNo WHERE i.DocumentIdentity = ?"
                           " AND s.ItemCode = ? AND s.BatchNo = ?",
                           {bill, row.value(3), row.value(4)})
                   .value(0)
                == QLatin1String("0");
        if (shop.removed.count(bill) || lineGone) {
            found.identities.insert(identity);
            slips.insert(row.value(1).toString());
        }
    }
    for (const QString &slip : slips)
        found.named << QStringLiteral("(slip %1)").arg(slip);
    std::map<QString, std::pair<QStringList, bool>> returns; // SR -> identities, orphan
    for (const QVariantList &row : copy.read(
             "SELECT R.SR, R.DocumentIdentity, R.ItemCode, R.Batch,"
             " (SELECT group_concat(M.DocumentIdentity, ',')"
             " FROM PurchaseMaster M JOIN Purchase P ON P.PID = M.PID"
             " WHERE P.SName = R.Supplier AND ifnull(P.InvNo, '') = ifnull(R.IssueSlipNo, '')"
             " AND EXISTS (SELECT 1 FROM PurchaseItems I WHERE I.PID = P.PID"
             " AND I.ItemCode = R.ItemCode AND I.BatchNo = R.Batch))"
             " FROM Comp_Replacement R")) {
        auto &slip = returns[row.value(0).toString()];
        slip.first << row.value(1).toString();
        const QStringList purchases =
            row.value(4).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
        // Each purchase the shop removed, or holds without the line.
        const auto gone = [&](const QString &purchase) {
            return shop.removed.count(purchase) > 0
                || (shop.holds(purchase)
                    && shopHolds
                               .column("SELECT count(*) FROM PurchaseMaster M JOIN PurchaseItems I"
                                       " ON I.PID = M.PID WHERE M.DocumentIdentity = ?"
                                       " AND I.ItemCode = ? AND I.BatchNo = ?",
                                       {purchase, row.value(2), row.value(3)})
                               .value(0)
                        == QLatin1String("0"));
        };
        slip.second = slip.second
            || (!purchases.isEmpty() && std::all_of(purchases.begin(), purchases.end(), gone));
    }
    for (const auto &[number, slip] : returns) {
        const bool known = std::any_of(slip.first.begin(), slip.first.end(),
                                       [&shop](const QString &identity) {
                                           return shop.holds(identity)
                                               || shop.removed.count(identity);
                                       });
        if (!slip.second || known)
            continue;
        for (const QString &identity : slip.first)
            found.identities.insert(identity);
        found.named << QStringLiteral("purchase return %1 of").arg(number);
    }
    return found;
}

// What the merge must leave: every document either file holds, once, but
// those the shop removed and those left out with them; the shop's record of
// removed documents with the copy's added, but for those the shop holds.
Identities expectedAfterMerge(const Identities &shop, const Identities &copy,
                              const LeftOut &leftOut)
{
    Identities expected;
    for (const auto &[table, rows] : shop.held) {
        auto &wanted = expected.held[table];
        for (const auto &[identity, keys] : rows)
            wanted[identity] = {keys.value(0)};
    }
    for (const auto &[table, rows] : copy.held) {
        for (const auto &[identity, keys] : rows) {
            if (!shop.removed.count(identity) && !expected.held[table].count(identity)
                && !leftOut.identities.count(identity))
                expected.held[table][identity] = {QStringLiteral("%1 of the copy").arg(keys.value(0))};
        }
    }
    expected.removed = shop.removed;
    for (const QString &identity : copy.removed) {
        if (!shop.holds(identity))
            expected.removed.insert(identity);
    }
    return expected;
}

QStringList identityFaults(const Identities &expected, const Identities &found)
{
    QStringList faults;
    for (const auto &[table, rows] : found.held) {
        const auto &wanted = expected.held.at(table);
        for (const auto &[identity, keys] : rows) {
            if (identity == QLatin1String("(none)"))
                faults << QStringLiteral("%1: rows of keys %2 have no identity")
                              .arg(table, keys.join(QLatin1Char(',')));
            else if (!wanted.count(identity))
                faults << QStringLiteral("%1: document %2 (key %3) is neither file's, or was"
                                         " removed here")
                              .arg(table, identity, keys.join(QLatin1Char(',')));
            else if (keys.size() > 1)
                faults << QStringLiteral("%1: document %2 is there %3 times (keys %4)")
                              .arg(table, identity)
                              .arg(keys.size())
                              .arg(keys.join(QLatin1Char(',')));
        }
        for (const auto &[identity, keys] : wanted) {
            if (!rows.count(identity))
                faults << QStringLiteral("%1: document %2 (key %3) is missing")
                              .arg(table, identity, keys.value(0));
        }
    }
    for (const QString &identity : expected.removed) {
        if (!found.removed.count(identity))
            faults << QStringLiteral("Removed document %1 is no longer recorded as removed")
                          .arg(identity);
    }
    for (const QString &identity : found.removed) {
        if (!expected.removed.count(identity))
            faults << QStringLiteral("Document %1 is recorded as removed by the merge")
                          .arg(identity);
    }
    return faults;
}

// Every figure the shop's reports show (ShopFigures), each batch's stock
// and each item's stock as ItemInfo keeps it.
std::map<QString, double> figuresOf(Sequence &shop)
{
    std::map<QString, double> figures = ShopFigures::of(shop).figures;
    for (const QVariantList &row :
         shop.read("SELECT ItemCode, BatchNo, total(Quantity) FROM LocationItem l WHERE "
                   + GodownRows::isBatchRow(QStringLiteral("l")) + " GROUP BY ItemCode, BatchNo"))
        figures[QStringLiteral("batch / %1/%2").arg(row.value(0).toString(), row.value(1).toString())] =
            row.value(2).toDouble();
    for (const QVariantList &row : shop.read("SELECT Category, ItemCode, Quantity FROM ItemInfo"))
        figures[QStringLiteral("item stock / %1/%2").arg(row.value(0).toString(),
                                                         row.value(1).toString())] =
            row.value(2).toDouble();
    return figures;
}

QString folded(const QString &name)
{
    return name.trimmed().toCaseFolded();
}

// What the shop calls each party and item after a merge, by every name it
// had at either counter since the copy was handed out (trimmed and
// case-folded).
struct Names
{
    std::map<QString, QString> parties;    // a party's name
    std::map<QString, QString> items;      // "category/code"
};

QString itemKey(const Sequence::Item &item)
{
    return item.category + QLatin1Char('/') + item.code;
}

// Each name a party or an item (`handed`: the names the copy was handed out
// with, an item's as "category/code") has had on one counter since, through
// the renames it recorded after the rename `since`, in order; whether any
// renamed it, and whether one changed more than its letters' case.
struct Chain
{
    QStringList names;
    bool renamed = false;
    bool moved = false;
};

std::vector<Chain> chainsOf(Sequence &side, qint64 since, const QStringList &handed, bool items)
{
    std::vector<Chain> chains;
    for (const QString &name : handed)
        chains.push_back({{name}});
    for (const QVariantList &row :
         side.read("SELECT Kind, ifnull(OldCategory || '/', '') || OldName,"
                   " ifnull(NewCategory || '/', '') || NewName FROM Renames WHERE rowid > ?"
                   " ORDER BY rowid",
                   {since})) {
        if (row.value(0).toString() != (items ? QLatin1String("Item") : QLatin1String("Account")))
            continue;
        const QString from = row.value(1).toString();
        const QString to = row.value(2).toString();
        for (Chain &chain : chains) {
            if (folded(chain.names.last()) != folded(from))
                continue;
            chain.names << to;
            chain.renamed = true;
            chain.moved = chain.moved || folded(from) != folded(to);
        }
    }
    return chains;
}

// Every name each party or item (`handed`) had at either counter since the
// copy was handed out (`shop`, `copy`: their chains), with what the shop
// calls it after the merge: the copy's last name where only the copy renamed
// it (beyond its letters' case at the shop), as the merge makes the copy's
// renames here; else the shop's, as the copy's renames are then not made
// here and the merge reads the copy's names as the shop's.
void namedAfterMerge(const QStringList &handed, const std::vector<Chain> &shop,
                     const std::vector<Chain> &copy, std::map<QString, QString> &names)
{
    for (size_t i = 0; i < size_t(handed.size()); ++i) {
        const QString after =
            copy[i].renamed && !shop[i].moved ? copy[i].names.last() : shop[i].names.last();
        for (const QStringList *chain : {&shop[i].names, &copy[i].names}) {
            for (const QString &name : *chain)
                names[folded(name)] = after;
        }
    }
}

// A figure under the name the shop gives its subject after the merge: a
// party, an item ("category/code"), or an item's stock at a godown
// ("code/category at godown").
QString renamed(const QString &figure, const Names &names)
{
    const qsizetype cut = figure.indexOf(QLatin1String(" / "));
    const QString report = figure.left(cut);
    const QString subject = figure.mid(cut + 3);
    if (report == QLatin1String("batch"))
        return figure;
    if (report == QLatin1String("godown")) {
        const qsizetype at = subject.indexOf(QLatin1String(" at "));
        const QStringList item = subject.left(at).split(QLatin1Char('/'));
        const auto found = names.items.find(folded(item.value(1) + QLatin1Char('/') + item.value(0)));
        if (found == names.items.end())
            return figure;
        const QStringList now = found->second.split(QLatin1Char('/'));
        return report + QLatin1String(" / ") + now.value(1) + QLatin1Char('/') + now.value(0)
            + subject.mid(at);
    }
    const auto &map = report.startsWith(QLatin1String("stock ")) || report == QLatin1String("item stock")
        ? names.items
        : names.parties;
    const auto found = map.find(folded(subject));
    return found == map.end() ? figure : report + QLatin1String(" / ") + found->second;
}

// Every figure under the name its subject has after the merge.
std::map<QString, double> renamedFigures(const std::map<QString, double> &figures,
                                         const Names &names)
{
    std::map<QString, double> named;
    for (const auto &[figure, value] : figures)
        named[renamed(figure, names)] += value;
    return named;
}

// The figures with their names' letters' case put aside: a rename a merge
// makes of a party's letters' case alone leaves the model's name and the
// file's in other letters.
std::map<QString, double> caseFolded(const std::map<QString, double> &figures)
{
    std::map<QString, double> named;
    for (const auto &[figure, value] : figures)
        named[folded(figure)] += value;
    return named;
}

QStringList figureFaults(const std::map<QString, double> &expected,
                         const std::map<QString, double> &found)
{
    const auto paise = [](double figure) { return std::llround(figure * 100); };
    QStringList faults;
    for (const auto &[name, figure] : expected) {
        const auto shown = found.find(name);
        if (shown == found.end())
            faults << QStringLiteral("%1: expected %2, not shown").arg(name).arg(figure, 0, 'f', 2);
        else if (paise(shown->second) != paise(figure))
            faults << QStringLiteral("%1: expected %2, the file reads %3")
                          .arg(name)
                          .arg(figure, 0, 'f', 2)
                          .arg(shown->second, 0, 'f', 2);
    }
    for (const auto &[name, figure] : found) {
        if (!expected.count(name))
            faults << QStringLiteral("%1: %2 shown, none expected").arg(name).arg(figure, 0, 'f', 2);
    }
    return faults;
}

// Everything a shop's file must show at any time: the books, each ledger
// against its postings, each party report, each stock register (of
// `figures`, as figuresOf reads them) against its batches.
QStringList shopFaults(Sequence &shop, const std::map<QString, double> &figures)
{
    return booksFaults(shop.db()) + registerFaults(shop) + batchFaults(shop, figures)
        + postingFaults(shop) + partyReportFaults(shop.db(), partiesOf(shop.db()));
}

Steps stepsNamed(const Steps &from, const QStringList &names)
{
    Steps chosen;
    for (const Step &step : from) {
        if (names.contains(step.name))
            chosen.push_back(step);
    }
    return chosen;
}

const QStringList kNewDocuments{"purchase",     "purchase return", "retail bill",
                                "estimate",     "wholesale bill",  "sale return",
                                "payment",      "receipt",         "other voucher"};

// A purchase of the items the file holds, whatever category they stand in.
bool purchaseHeld(Sequence &s)
{
    return purchaseOf(s, s.itemsHeld());
}

// A reset or a deletion of bills the copy runs, as it was chosen, so that
// the same can be run on the file as it was handed out: what it takes of
// the documents the copy shares with the shop is the shop's to keep, while
// what it carries of the copy's own comes in with the merge.
struct CopyReset
{
    enum class Kind { DateWise, ByCriteria, Period };
    Kind kind = Kind::DateWise;
    BillsByCriteria::Criteria criteria;
    bool billSeries = false;

    ActionResult run(Sequence &s) const
    {
        if (kind != Kind::Period)
            return BillsByCriteria::run(s.db(), criteria);
        PeriodResetOptions options = PeriodResetOptions::everyOption();
        options.keepPriceHistory = true;
        options.customers = options.suppliers = false;
        options.billSeries = billSeries;
        return PeriodReset::run(s.db(), options, {});
    }
};

// The reset the copy's last step ran, taken by the two counters' run.
std::optional<CopyReset> g_copyReset;

// The copy's reset of `kind` over a few recent days, a party's slips or a
// few numbers, chosen from its own draws, run and kept in g_copyReset;
// true when it removed anything.
bool resetAtTheCopy(Sequence &s, CopyReset::Kind kind)
{
    const auto slips = [&s] {
        return s.db().scalar("SELECT count(*) FROM IssueSlips").toLongLong();
    };
    const qint64 before = slips();
    CopyReset reset;
    reset.kind = kind;
    BillsByCriteria::Criteria &criteria = reset.criteria;
    criteria.option = BillsByCriteria::dateWise();
    criteria.from = s.day.addDays(-s.below(10));
    criteria.to = criteria.from.addDays(s.below(3));
    if (kind == CopyReset::Kind::ByCriteria && before > 0) {
        const QStringList names = s.column("SELECT DISTINCT CName FROM IssueSlips ORDER BY CName");
        switch (s.below(3)) {
        case 0:
            criteria.option = BillsByCriteria::customerWise();
            criteria.customer = s.oneOf(names);
            break;
        case 1:
            criteria.option = BillsByCriteria::clientAndDateWise();
            criteria.client = s.oneOf(names);
            break;
        default: {
            criteria.option = BillsByCriteria::estimateNoWise();
            const int first = 1 + s.below(int(before));
            criteria.firstNumber = QString::number(first);
            criteria.lastNumber = QString::number(first + s.below(2));
            break;
        }
        }
    }
    reset.billSeries = s.chance(70);
    g_copyReset = reset;
    const ActionResult done = reset.run(s);
    EXPECT_TRUE(done.done) << done.message().toStdString();
    return done.done && (kind == CopyReset::Kind::Period || slips() < before);
}

void addCopyResetSteps(Steps &steps)
{
    using Kind = CopyReset::Kind;
    steps.push_back({"bills deleted date wise at the copy", 1,
                     [](Sequence &s) { return resetAtTheCopy(s, Kind::DateWise); }, true});
    steps.push_back({"bills deleted by criteria at the copy", 1,
                     [](Sequence &s) { return resetAtTheCopy(s, Kind::ByCriteria); }, true});
    steps.push_back({"period reset at the copy", 1,
                     [](Sequence &s) { return resetAtTheCopy(s, Kind::Period); }, true});
}

// A batch typed in the item window's batch grid and the item's stock set to
// its batches, as the window saves it; a refusal is no step taken.
bool batchTyped(Sequence &s, const QString &code, const QString &category, const QString &batch,
                double quantity)
{
    const ActionResult typed =
        OpeningBatches(s.db()).add({code, category, 20, batch, QDate(2027, 9, 1), quantity});
    if (!typed.done)
        return false;
    s.exec(QStringLiteral("UPDATE ItemInfo SET Quantity = %1 WHERE ItemCode = ?")
               .arg(BatchCategory::stockOf(QStringLiteral("ItemInfo"))),
           {code});
    return true;
}

// The item window at either counter: a new batch typed in, numbered after
// the counter (`prefix`) so that the two never type one number; and at the
// shop (`counting`) a typed batch counted again, now and then to nothing,
// which takes its row and its opening row away where no document moved it.
void addBatchGridSteps(Steps &steps, const QString &at, const QString &prefix, bool counting)
{
    steps.push_back({"batch typed in the item window" + at, 1, [prefix](Sequence &s) {
                         const std::vector<QVariantList> items =
                             s.read("SELECT ItemCode, Category FROM ItemInfo"
                                    " WHERE ifnull(Product, 0) = 0 AND ifnull(Service, 0) = 0"
                                    " ORDER BY rowid");
                         if (items.empty())
                             return false;
                         const QVariantList &item = s.oneOf(items);
                         const QString batch = prefix + QString::number(1000 + s.below(9000));
                         if (!s.column("SELECT 1 FROM LocationItem WHERE BatchNo = ?", {batch})
                                  .isEmpty())
                             return false;
                         return batchTyped(s, item.value(0).toString(), item.value(1).toString(),
                                           batch, 1 + s.below(30));
                     }});
    if (!counting)
        return;
    steps.push_back({"typed batch counted in the item window" + at, 1, [](Sequence &s) {
                         const std::vector<QVariantList> batches = s.read(
                             "SELECT o.ItemCode, o.Category, o.BatchNo, l.Quantity"
                             " FROM OpeningStock o JOIN LocationItem l ON l.ItemCode = o.ItemCode"
                             " AND l.BatchNo = o.BatchNo AND "
                             + GodownRows::isBatchRow("l") + " ORDER BY o.rowid");
                         if (batches.empty())
                             return false;
                         const QVariantList &batch = s.oneOf(batches);
                         const double counted =
                             s.chance(50) ? 0
                                          : std::max(0.0, std::floor(batch.value(3).toDouble())
                                                              + s.below(5) - 2);
                         return batchTyped(s, batch.value(0).toString(),
                                           batch.value(1).toString(), batch.value(2).toString(),
                                           counted);
                     }});
}

struct Counters
{
    Steps shop;
    Steps copy;
};

// The copy's renames of a party and moves of an item, as the shop's are
// made, under names of their own; drawn as often as each other, so that a
// few seeds take both.
void addCopyRenameSteps(Steps &copy)
{
    Steps renames;
    addRenameSteps(renames);
    addCategorySteps(renames);
    for (Step &step : renames) {
        step.name += QStringLiteral(" at the copy");
        step.weight = 2;
        copy.push_back(step);
    }
}

// The steps each counter takes, but those `leftOut` names. The copy adds
// documents of its own (a return of a bill or purchase both hold among
// them), renames a party, moves an item and resets or deletes bills: a
// change it made to a document the shop holds too would not come in, by
// design, as the shop's is the document a merge keeps; what it removed of
// its own comes in as carried.
Counters countersSteps(const QStringList &leftOut)
{
    Steps every;
    addTradeSteps(every);
    addMergeSteps(every);
    for (Step &step : every) {
        if (step.name == QLatin1String("purchase"))
            step.run = purchaseHeld;
    }
    Counters counters;
    counters.copy = stepsNamed(every, kNewDocuments);
    counters.shop = stepsNamed(every, kNewDocuments
                                          + QStringList{"purchase line removed",
                                                        "line added to a stored bill",
                                                        "line removed from a bill",
                                                        "bill deleted"});
    addRenameSteps(counters.shop);
    addCategorySteps(counters.shop);
    addResetSteps(counters.shop);
    addCopyRenameSteps(counters.copy);
    addCopyResetSteps(counters.copy);
    // Counts at both counters; production, its reversal and the stock
    // worked out again from the documents at the shop (the copy's
    // production adds to its last voucher, one both may hold).
    Steps stock;
    addStockSteps(stock);
    for (const Step &step : stock) {
        counters.shop.push_back(step);
        if (step.name == QLatin1String("stock correction"))
            counters.copy.push_back(step);
    }
    addBatchGridSteps(counters.shop, QString(), QStringLiteral("TS"), true);
    addBatchGridSteps(counters.copy, QStringLiteral(" at the copy"), QStringLiteral("TC"), false);
    for (Steps *steps : {&counters.shop, &counters.copy}) {
        steps->erase(std::remove_if(steps->begin(), steps->end(),
                                    [&leftOut](const Step &step) {
                                        return leftOut.contains(step.name);
                                    }),
                     steps->end());
    }
    return counters;
}

class TwoCounters
{
public:
    TwoCounters(quint32 seed, std::map<QString, int> &taken)
        : m_seed(seed), m_shop(seed), m_copy(seed + 1), m_shared(seed + 2), m_taken(taken)
    {
        addBank(m_shop);
    }

    // `count` steps drawn on either counter, the copy merged back every
    // `merging` of them and at the end: the faults found, the run stopped at
    // the first step or merge that shows any.
    QStringList run(const Counters &steps, int opening, int count, int merging)
    {
        for (int i = 0; i < opening; ++i) {
            if (!take(m_shop, steps.shop, QStringLiteral("shop, opening step %1").arg(i)))
                return m_faults;
        }
        handOut();
        for (int i = 0; i < count; ++i) {
            const bool onShop = m_shop.chance(50);
            if (!take(onShop ? m_shop : m_copy, onShop ? steps.shop : steps.copy,
                      QStringLiteral("%1, step %2").arg(onShop ? "shop" : "copy").arg(i)))
                return m_faults;
            if (i % merging == merging - 1 || i == count - 1) {
                if (!merge(i))
                    return m_faults;
                handOut();
            }
        }
        return m_faults;
    }

private:
    bool take(Sequence &side, const Steps &steps, const QString &where)
    {
        const Step &step = drawStep(side, steps);
        const QString named = QStringLiteral("seed %1, %2: %3").arg(m_seed).arg(where, step.name);
        SCOPED_TRACE(named.toStdString());
        // What a return of the copy moves, so that a merge leaving it out
        // (its bill or purchase removed at the shop meanwhile) is expected
        // to bring none of it.
        const bool aReturn = &side == &m_copy
            && (step.name == QLatin1String("sale return")
                || step.name == QLatin1String("purchase return"));
        const std::map<QString, double> before = aReturn ? figuresOf(side) : std::map<QString, double>();
        const QStringList returnsBefore = aReturn ? returnIdentities(side) : QStringList();
        g_copyReset.reset();
        const bool done = step.run(side);
        if (done)
            ++m_taken[step.name];
        if (&side == &m_copy && g_copyReset)
            resetTheShared(*g_copyReset);
        if (aReturn && done) {
            const std::map<QString, double> after = figuresOf(side);
            Moved moved;
            for (const auto &[figure, value] : after) {
                const auto was = before.find(figure);
                const double change = value - (was == before.end() ? 0 : was->second);
                if (was == before.end() || std::abs(change) > 0.0000001)
                    moved.figures[figure] = {change, was == before.end()};
            }
            for (const QString &identity : returnIdentities(side)) {
                if (!returnsBefore.contains(identity))
                    moved.identities << identity;
            }
            m_returns.push_back(moved);
        }
        m_round << QStringLiteral("%1%2").arg(where, done ? QStringLiteral(": ") + step.name
                                                          : QStringLiteral(": (%1 not taken)")
                                                                .arg(step.name));
        if (++m_steps % 6 == 0)
            m_shop.day = m_shop.day.addDays(1);
        m_copy.day = m_shop.day;
        // The registers and reports are read at each merge.
        const QStringList faults =
            booksFaults(side.db()) + (step.frees ? backUpFaults(side) : QStringList());
        for (const QString &fault : faults)
            m_faults << named + QStringLiteral(": ") + fault;
        return faults.isEmpty() && !::testing::Test::HasFailure();
    }

    // The shop's file as it stands becomes the copy, its names those the
    // copy works under.
    void handOut()
    {
        m_copy.copyOf(m_shop);
        m_copy.doctor = m_shop.doctor;
        m_copy.customer = m_shop.customer;
        m_copy.supplier = m_shop.supplier;
        m_copy.day = m_shop.day;
        // The copy shows what the shop showed as it was merged.
        m_handed = m_merged ? *m_merged : figuresOf(m_copy);
        m_parties = {m_shop.doctor, m_shop.customer, m_shop.supplier};
        m_items = m_shop.itemsHeld();
        m_renamesHanded =
            m_shop.db().scalar("SELECT ifnull(max(rowid), 0) FROM Renames").toLongLong();
        m_round.clear();
        m_returns.clear();
        m_shared.copyOf(m_shop);
        m_sharedReset.clear();
    }

    // The copy's reset run again on the file as it was handed out: what it
    // moved there is what it did to the documents the shop holds, which the
    // merge leaves as the shop holds them.
    void resetTheShared(const CopyReset &copyReset)
    {
        // A party the copy renamed since is chosen there by its new name,
        // which the file as handed out knows by the old.
        CopyReset reset = copyReset;
        for (QString *name : {&reset.criteria.customer, &reset.criteria.client})
            *name = nameWhenHanded(*name);
        const std::map<QString, double> before = figuresOf(m_shared);
        const ActionResult done = reset.run(m_shared);
        EXPECT_TRUE(done.done) << done.message().toStdString();
        for (const auto &[figure, value] : figuresOf(m_shared)) {
            const auto was = before.find(figure);
            m_sharedReset[figure] += value - (was == before.end() ? 0 : was->second);
        }
    }

    // The name the copy's party `name` had when the copy was handed out:
    // its renames since, newest first, taken back.
    QString nameWhenHanded(QString name)
    {
        if (name.isEmpty())
            return name;
        for (const QVariantList &rename :
             m_copy.read("SELECT OldName, NewName FROM Renames WHERE rowid > ? ORDER BY rowid DESC",
                         {m_renamesHanded})) {
            if (rename.value(1).toString().trimmed().compare(name.trimmed(), Qt::CaseInsensitive)
                == 0)
                name = rename.value(0).toString();
        }
        return name;
    }

    static QStringList returnIdentities(Sequence &side)
    {
        return side.column("SELECT DocumentIdentity FROM Cust_Replacement UNION ALL"
                           " SELECT DocumentIdentity FROM Comp_Replacement");
    }

    // What the shop calls each party and item after the merge, by every
    // name it had at either counter since the copy was handed out.
    Names names()
    {
        Names names;
        namedAfterMerge(m_parties, chainsOf(m_shop, m_renamesHanded, m_parties, false),
                        chainsOf(m_copy, m_renamesHanded, m_parties, false), names.parties);
        QStringList items;
        for (const Sequence::Item &item : m_items)
            items << itemKey(item);
        namedAfterMerge(items, chainsOf(m_shop, m_renamesHanded, items, true),
                        chainsOf(m_copy, m_renamesHanded, items, true), names.items);
        return names;
    }

    // The shop's parties under the names they have after the merge, in the
    // letters the file holds.
    void followNames(const Names &now)
    {
        for (QString *party : {&m_shop.doctor, &m_shop.customer, &m_shop.supplier}) {
            const auto named = now.parties.find(folded(*party));
            if (named == now.parties.end())
                continue;
            const QStringList held =
                m_shop.column("SELECT Name FROM LedgerGroup WHERE Name = ?", {named->second});
            if (!held.isEmpty())
                *party = held.first();
        }
    }

    bool merge(int step)
    {
        const QString named = QStringLiteral("seed %1, merge %2 after step %3")
                                  .arg(m_seed)
                                  .arg(++m_merges)
                                  .arg(step);
        SCOPED_TRACE(named.toStdString());
        const Names now = names();
        std::map<QString, double> expected = renamedFigures(figuresOf(m_shop), now);
        const std::map<QString, double> handedOut = renamedFigures(m_handed, now);
        // A figure the copy shows that it did not when handed out (a batch
        // it bought) is expected even where it came to nothing.
        for (const auto &[figure, value] : renamedFigures(figuresOf(m_copy), now)) {
            const auto handed = handedOut.find(figure);
            const double added = value - (handed == handedOut.end() ? 0 : handed->second);
            if (handed == handedOut.end() || std::abs(added) > 0.0000001)
                expected[figure] += added;
        }
        // What the copy's resets did to the documents both held stays out.
        for (const auto &[figure, change] : renamedFigures(m_sharedReset, now)) {
            if (std::abs(change) > 0.0000001)
                expected[figure] -= change;
        }
        const Identities shopHolds = Identities::of(m_shop);
        const LeftOut leftOut = leftOutOf(m_copy, m_shop, shopHolds);
        // A return left out brings none of what it moved; a figure only it
        // showed is not shown.
        for (const Moved &moved : m_returns) {
            const bool out = std::any_of(moved.identities.begin(), moved.identities.end(),
                                         [&leftOut](const QString &identity) {
                                             return leftOut.identities.count(identity) > 0;
                                         });
            for (const auto &[figure, change] : out ? moved.figures : decltype(moved.figures)()) {
                const QString name = renamed(figure, now);
                expected[name] -= change.first;
                if (change.second && std::abs(expected[name]) < 0.0000001
                    && !handedOut.count(name))
                    expected.erase(name);
            }
        }
        const Identities identities =
            expectedAfterMerge(shopHolds, Identities::of(m_copy), leftOut);

        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("Counter2.mdb"));
        std::optional<QString> report;
        QStringList faults;
        if (writeMergeFile(m_copy, file))
            report = mergeInto(file, faults);
        if (report) {
            const QStringList lines = report->split(QLatin1Char('\n'));
            for (const QString &named : leftOut.named) {
                const bool told = std::any_of(
                    lines.begin(), lines.end(), [&named](const QString &line) {
                        return line.startsWith(QLatin1String("  ")) && line.contains(named)
                            && line.endsWith(QLatin1String("was removed here"));
                    });
                if (!told)
                    faults << QStringLiteral("The report does not name the return left out, %1")
                                  .arg(named);
            }
        }
        if (report) {
            const std::map<QString, double> after = figuresOf(m_shop);
            faults << figureFaults(caseFolded(expected), caseFolded(after))
                   << identityFaults(identities, Identities::of(m_shop))
                   << shopFaults(m_shop, after);
            if (faults.isEmpty()) {
                // The same file merged again brings nothing in.
                const std::optional<QString> again = mergeInto(file, faults);
                if (again && addedIn(*again) != 0)
                    faults << QStringLiteral("Merged again, it adds rows:\n") + *again;
                faults << figureFaults(after, figuresOf(m_shop))
                       << identityFaults(identities, Identities::of(m_shop));
            }
            m_merged = after;
            followNames(now);
        }
        for (const QString &fault : std::as_const(faults))
            m_faults << named + QStringLiteral(": ") + fault;
        if (!faults.isEmpty()) {
            m_faults << named + QStringLiteral(": the steps since the copy was handed out:\n  ")
                    + m_round.join(QStringLiteral("\n  "));
            if (report)
                m_faults << named + QStringLiteral(": the merge's report:\n") + *report;
        }
        return faults.isEmpty() && !::testing::Test::HasFailure();
    }

    // The merge's report, or none with its message among `faults`.
    std::optional<QString> mergeInto(const QString &file, QStringList &faults)
    {
        QString error;
        auto other = Database::openReadOnly(file, kMergePassword, &error);
        if (!other) {
            faults << QStringLiteral("The copy does not open: ") + error;
            return std::nullopt;
        }
        const Loaded<MergeReport> merged = DatabaseMerge::run(m_shop.db(), *other, {});
        if (!merged.ok()) {
            faults << QStringLiteral("The merge failed: ") + merged.message();
            return std::nullopt;
        }
        return merged->text();
    }

    quint32 m_seed;
    Sequence m_shop;
    Sequence m_copy;
    // The file as it was handed out to the copy, with the copy's resets run
    // on it (resetTheShared), and what they moved of each figure there.
    Sequence m_shared;
    std::map<QString, double> m_sharedReset;
    std::map<QString, int> &m_taken;
    QStringList m_faults;
    int m_steps = 0;
    int m_merges = 0;
    std::map<QString, double> m_handed;
    std::optional<std::map<QString, double>> m_merged;
    QStringList m_parties;
    std::vector<Sequence::Item> m_items;
    // The shop's last rename as the copy was handed out.
    qint64 m_renamesHanded = 0;
    // The steps since the copy was handed out, for a fault's report.
    QStringList m_round;
    // The copy's returns since it was handed out: what each moved (the
    // change and whether the figure was new) and its rows' identities.
    struct Moved
    {
        std::map<QString, std::pair<double, bool>> figures;
        QStringList identities;
    };
    std::vector<Moved> m_returns;
};

// The steps a run leaves out: TESSELIN_TWO_COUNTERS_LEAVE_OUT names them,
// comma-separated, to find which step a fault needs; by default none.
QStringList leftOutSteps()
{
    const char *variable = "TESSELIN_TWO_COUNTERS_LEAVE_OUT";
    if (qEnvironmentVariableIsSet(variable))
        return qEnvironmentVariable(variable).split(QLatin1Char(','), Qt::SkipEmptyParts);
    return {};
}

// Seeded runs of the two counters, each merge compared with the model of
// its documents and figures; every step of both counters taken somewhere.
// TESSELIN_TWO_COUNTERS_SEEDS runs other seeds ("1-20"),
// TESSELIN_TWO_COUNTERS_STEPS more steps (a merge every 24), each seed
// stopping at the first step or merge that shows a fault.
TEST(TwoCountersSequenceTest, EachMergeOfTheCopyKeepsEveryDocumentOnceAndEveryFigure)
{
    const QStringList leftOut = leftOutSteps();
    const Counters steps = countersSteps(leftOut);
    std::map<QString, int> taken;
    QStringList faults;
    for (const quint32 seed : seedsFrom("TESSELIN_TWO_COUNTERS_SEEDS", {101, 102, 103, 104, 105})) {
        TwoCounters counters(seed, taken);
        faults << counters.run(steps, 20, stepsFrom("TESSELIN_TWO_COUNTERS_STEPS", 72), 24);
    }
    ASSERT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    for (const Steps *side : {&steps.shop, &steps.copy}) {
        for (const Step &step : *side)
            EXPECT_GT(taken[step.name], 0) << step.name.toStdString() << " was never taken";
    }
}

} // namespace
