#include "Sequence.h"

#include "enquiries/StockCorrection.h"
#include "masters/GodownRows.h"
#include "maintenance/Rebuilds.h"
#include "purchasing/Production.h"

namespace {

bool stockRefresh(Sequence &s)
{
    const ActionResult refreshed = Rebuilds::refreshStock(s.db());
    EXPECT_TRUE(refreshed.done) << refreshed.message().toStdString();
    return refreshed.done;
}

// A batch counted again: a little more or less than it holds, or below
// zero now and then.
bool stockCorrection(Sequence &s)
{
    const std::vector<QVariantList> batches = s.read(
        "SELECT ItemCode, BatchNo, Quantity FROM LocationItem WHERE Location NOT IN"
        " (SELECT Location FROM Location) OR Location IS NULL ORDER BY rowid");
    if (batches.empty())
        return false;
    const QVariantList &batch = s.oneOf(batches);
    const double counted = s.chance(10) ? -1 - s.below(3)
                                        : qMax(0.0, std::floor(batch.value(2).toDouble()) + s.below(5) - 2);
    const ActionResult corrected = StockCorrection(s.db()).apply(
        batch.value(0).toString(), batch.value(1).toString(), QString::number(counted));
    EXPECT_TRUE(corrected.done) << corrected.message().toStdString();
    return corrected.done;
}

// A voucher line of the balm: a new voucher, or more of it on the last one.
bool production(Sequence &s)
{
    Production production(s.db());
    const Loaded<qint64> next = production.nextVoucher();
    EXPECT_TRUE(next.ok());
    if (!next.ok())
        return false;
    Production::Entry entry;
    entry.godown = Sequence::kWorks;
    entry.voucher = QString::number(*next > 1 && s.chance(30) ? *next - 1 : *next);
    entry.category = QStringLiteral("OWN");
    entry.product = QStringLiteral("F1");
    entry.quantity = 1 + s.below(5);
    entry.date = s.day;
    return production.save(entry, s.yes).done;
}

// The voucher lines whose product is still whole in its batch: a line whose
// batch was sold from cannot be taken back (the reversal refuses it).
std::vector<QVariantList> reversibleLines(Sequence &s)
{
    return s.read("SELECT d.PCode, d.Category, d.ItemCode FROM ProductionDetails d"
                  " WHERE (SELECT total(l.Quantity) FROM LocationItem l"
                  " WHERE l.ItemCode = d.ItemCode AND l.BatchNo = CAST(d.PCode AS TEXT) AND "
                  + GodownRows::isBatchRow("l") + ") >= d.Quantity ORDER BY d.rowid");
}

// A voucher line reversed while its product is all there; where every
// product has been sold from, the clerk reverses a voucher he has just made
// by mistake. A refusal is no step taken.
bool productionReversed(Sequence &s)
{
    std::vector<QVariantList> lines = reversibleLines(s);
    if (lines.empty() && production(s))
        lines = reversibleLines(s);
    if (lines.empty())
        return false;
    const QVariantList &line = s.oneOf(lines);
    return Production(s.db())
        .reverse({line.value(0).toLongLong(), line.value(1).toString(), line.value(2).toString()})
        .done;
}

} // namespace

void addStockSteps(Steps &steps)
{
    steps.push_back({"stock refresh", 1, stockRefresh});
    steps.push_back({"stock correction", 1, stockCorrection});
    steps.push_back({"production", 2, production});
    steps.push_back({"production reversed", 1, productionReversed});
}
