#include "maintenance/merge/MergePlanner.h"

#include "core/Database.h"
#include "core/Dates.h"
#include "core/DocumentKinds.h"
#include "core/Numbers.h"

#include <algorithm>
#include <map>

// A return names the document it belongs to: a sale return its bill's slip
// (and the bill's line by its item and batch), a return to the supplier the
// purchase by the supplier, his invoice, the item and the batch. Where this
// file removed that document (a deletion, a Date Wise deletion, a reset, a
// line removed from a bill) and the other file made the return after its
// copy was taken, the return cannot stand here: brought in, it would give
// back goods no bill here sold, or send back goods no purchase here bought,
// the batch's stock and category following nothing. It is left out whole,
// nothing of it written (no row, no stock move, no posting), and the report
// names it, so that the shopkeeper can enter it again where it should
// stand. A bill, or a sale from such a batch, stands on its own and comes
// in.

namespace {

using namespace MergeValues;

QString shownDay(const QVariant &stored)
{
    const QDate day = Dates::fromStored(sameDay(stored));
    return day.isValid() ? Dates::display(day) : stored.toString();
}

} // namespace

struct MergePlanner::LeftOut
{
    Statement bill;      // the other file's bill of a slip: type, number, party
    Statement line;      // whether a bill here holds a line of an item and batch
    Statement purchase;  // the other file's purchase return's rows, with their purchases
    Statement purchaseLine; // whether a purchase here holds a line of an item and batch
    Statement derived;   // an older file's returns of a slip, with their identities
};

MergePlanner::LeftOut &MergePlanner::leftOutLooksOf()
{
    if (!leftOutLooks)
        leftOutLooks = std::make_shared<LeftOut>();
    return *leftOutLooks;
}

bool MergePlanner::returnsOfRemovedBill(const QVariant &slip)
{
    KeptReturns &walk = *keptReturns;
    const int columns = int(walk.stage.columns.size());
    // Told by their identities: each one given at a counter, or derived
    // from the file's identity when an older file was brought up to date
    // (this file, brought up alike, derived and recorded its own alike).
    // Named by none, or by one derived from what it says, a return cannot
    // be told from one removed here with its bill.
    // An older file's returns are read with the identities its upgrade
    // gives them, after their columns.
    Statement *theirs = &walk.theirs;
    int identity = walk.identity;
    if (identity < 0) {
        LeftOut &looks = leftOutLooksOf();
        if (!looks.derived.isValid()) {
            const QString &table = walk.stage.table;
            looks.derived = context.other.prepare(
                QStringLiteral("SELECT %1, %2 FROM %3 WHERE IssueSlipNo = ?")
                    .arg(columnList(walk.stage.columns, QStringLiteral("%1"), QStringLiteral(", ")),
                         plan.theirIdentity(table), quoted(table)));
            if (!looks.derived.isValid())
                return failed(QStringLiteral("the returns"), looks.derived.error());
        }
        theirs = &looks.derived;
        identity = columns;
    }
    std::vector<QVariantList> rows;
    std::vector<QVariantList> untold;
    theirs->bindAll({slip});
    while (theirs->next()) {
        QVariantList row;
        for (int c = 0; c < columns; ++c)
            row << theirs->value(c);
        row << theirs->value(identity);
        const QString named = theirs->text(identity);
        if (named.isEmpty() || DocumentKinds::identityFromContent(named))
            untold.push_back(row);
        else
            rows.push_back(row);
    }
    const QString error = theirs->error();
    theirs->reset();
    if (!error.isEmpty())
        return failed(QStringLiteral("the returns"), error);
    if (!untold.empty()
        && !nameReturns(slip, untold,
                        QStringLiteral("its bill was removed here, and the other file names the"
                                       " return by no identity of its own, so it may be one"
                                       " removed with it")))
        return false;
    if (rows.empty())
        return true;
    std::optional<QHash<QString, int>> unknown = returnsByIdentity(rows, columns, walk.slip);
    if (!unknown)
        return false;
    if (unknown->isEmpty())
        return true;
    std::vector<QVariantList> coming;
    for (const QVariantList &row : rows) {
        int &left = (*unknown)[returnText(row, walk.slip)];
        if (left <= 0)
            continue;
        --left;
        coming.push_back(row);
    }
    return nameReturns(slip, coming, QStringLiteral("its bill was removed here"));
}

bool MergePlanner::returnsOfRemovedLines(const QVariant &slip, const QVariant &here,
                                                   const std::vector<QVariantList> &rows,
                                                   QHash<QString, int> &toBring)
{
    KeptReturns &walk = *keptReturns;
    LeftOut &looks = leftOutLooksOf();
    if (!looks.line.isValid()) {
        looks.line = context.db.prepare(QStringLiteral(
            "SELECT 1 FROM SaleItems WHERE IssueSlipNo = ? AND ItemCode = ? AND BatchNo = ?"
            " LIMIT 1"));
        if (!looks.line.isValid())
            return failed(QStringLiteral("the returns"), looks.line.error());
    }
    std::vector<QVariantList> lineless;
    QHash<QString, int> left = toBring;
    for (const QVariantList &row : rows) {
        const QString text = returnText(row, walk.slip);
        int &count = left[text];
        if (count <= 0)
            continue;
        --count;
        looks.line.bindAll({here, row.value(walk.item), row.value(walk.batch)});
        const bool held = looks.line.next();
        const QString error = looks.line.error();
        looks.line.reset();
        if (!error.isEmpty())
            return failed(QStringLiteral("the returns"), error);
        if (held)
            continue;
        lineless.push_back(row);
        toBring.remove(text);
    }
    if (lineless.empty())
        return true;
    return nameReturns(slip, lineless, QStringLiteral("its bill's line was removed here"));
}

bool MergePlanner::nameReturns(const QVariant &slip,
                                         const std::vector<QVariantList> &rows,
                                         const QString &why)
{
    KeptReturns &walk = *keptReturns;
    // The returns made on one day are one return of the bill.
    std::map<QString, QStringList> byDay;
    for (const QVariantList &row : rows)
        byDay[sameDay(row.value(walk.day))]
            << QStringLiteral("%1 / %2 x %3")
                   .arg(row.value(walk.item).toString().trimmed(),
                        row.value(walk.batch).toString().trimmed(),
                        Numbers::stockText(numberOf(row.value(walk.quantity))));
    LeftOut &looks = leftOutLooksOf();
    if (!looks.bill.isValid()) {
        looks.bill = context.other.prepare(QStringLiteral(
            "SELECT (SELECT BillType FROM Sales WHERE IssueSlipNo = ?1 LIMIT 1),"
            " (SELECT BillNo FROM Sales WHERE IssueSlipNo = ?1 LIMIT 1),"
            " (SELECT CName FROM IssueSlips WHERE IssueSlipNo = ?1 LIMIT 1)"));
        if (!looks.bill.isValid())
            return failed(QStringLiteral("the returns"), looks.bill.error());
    }
    looks.bill.bindAll({slip});
    QString bill = QStringLiteral("slip %1").arg(numericKey(slip));
    QString party;
    if (looks.bill.next()) {
        const QString number = (looks.bill.text(0).trimmed() + QLatin1Char(' ')
                                + looks.bill.text(1).trimmed())
                                   .trimmed();
        if (!number.isEmpty())
            bill = QStringLiteral("bill %1 (%2)").arg(number, bill);
        party = looks.bill.text(2).trimmed();
    }
    const QString error = looks.bill.error();
    looks.bill.reset();
    if (!error.isEmpty())
        return failed(QStringLiteral("the returns"), error);
    for (const auto &[day, goods] : byDay)
        leftOut << QStringLiteral("sale return of %1%2, %3 (%4): %5")
                       .arg(bill,
                            party.isEmpty() ? QString() : QStringLiteral(" of ") + party,
                            shownDay(day), goods.join(QStringLiteral(", ")), why);
    return true;
}

std::optional<bool> MergePlanner::returnOfRemovedPurchase(const QVariant &key)
{
    const QString purchases = DocumentKinds::of(DocumentKinds::Id::Purchase).header().name;
    const QSet<QString> removed = plan.removed.value(purchases);
    const QHash<QString, Plan::Planned> planned = plan.documents.value(purchases);
    LeftOut &looks = leftOutLooksOf();
    if (!looks.purchaseLine.isValid()) {
        looks.purchaseLine = context.db.prepare(QStringLiteral(
            "SELECT 1 FROM PurchaseItems WHERE PID = ? AND ItemCode = ? AND BatchNo = ? LIMIT 1"));
        if (!looks.purchaseLine.isValid()) {
            failed(QStringLiteral("the purchase returns"), looks.purchaseLine.error());
            return std::nullopt;
        }
    }
    if (!looks.purchase.isValid()) {
        looks.purchase = context.other.prepare(QStringLiteral(
            "SELECT R.Supplier, R.IssueSlipNo, R.Rep_Date, R.ItemCode, R.Batch, R.Quantity,"
            " (SELECT group_concat(DISTINCT P.PID) FROM Purchase P"
            " JOIN PurchaseItems I ON I.PID = P.PID WHERE P.SName = R.Supplier"
            " AND ifnull(P.InvNo, '') = ifnull(R.IssueSlipNo, '') AND I.ItemCode = R.ItemCode"
            " AND I.BatchNo = R.Batch)"
            " FROM Comp_Replacement R WHERE R.SR = ? ORDER BY R.rowid"));
        // An older file lacking a column fails at the returns' stage.
        if (!looks.purchase.isValid())
            return false;
    }
    Statement &rows = looks.purchase;
    rows.bindAll({key});
    bool orphan = false;
    bool lineGone = false;
    QString lookError;
    QString supplier;
    QString invoice;
    QString day;
    QStringList goods;
    while (rows.next()) {
        supplier = rows.text(0).trimmed();
        invoice = rows.text(1).trimmed();
        day = shownDay(rows.value(2));
        goods << QStringLiteral("%1 / %2 x %3")
                     .arg(rows.text(3).trimmed(), rows.text(4).trimmed(),
                          Numbers::stockText(numberOf(rows.value(5))));
        // Goods of no purchase the other file holds name nothing removed.
        // A purchase stands for the row where it comes in, or stands here
        // with its line of the item and batch.
        const QStringList named = rows.text(6).split(QLatin1Char(','), Qt::SkipEmptyParts);
        bool stands = named.isEmpty();
        for (const QString &pid : named) {
            const QString old = numericKey(pid.trimmed());
            if (removed.contains(old))
                continue;
            const auto here = planned.constFind(old);
            if (here == planned.constEnd() || here->fate != Plan::Fate::Kept) {
                stands = true;
                break;
            }
            looks.purchaseLine.bindAll({here->key, rows.value(3), rows.value(4)});
            const bool held = looks.purchaseLine.next();
            lookError += looks.purchaseLine.error();
            looks.purchaseLine.reset();
            if (held) {
                stands = true;
                break;
            }
            lineGone = true;
        }
        orphan = orphan || !stands;
    }
    const QString error = rows.error() + lookError;
    rows.reset();
    if (!error.isEmpty()) {
        failed(QStringLiteral("purchase return ") + numericKey(key), error);
        return std::nullopt;
    }
    if (orphan)
        leftOut << QStringLiteral("purchase return %1 of %2, %3 (invoice %4: %5): %6")
                       .arg(numericKey(key), supplier, day, invoice,
                            goods.join(QStringLiteral(", ")),
                            lineGone ? QStringLiteral("its purchase's line was removed here")
                                     : QStringLiteral("its purchase was removed here"));
    return orphan;
}
