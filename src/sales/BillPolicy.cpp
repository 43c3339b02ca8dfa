#include "sales/BillPolicy.h"

#include "core/Numbers.h"
#include "sales/SaleBill.h"

namespace {

QString cell(BillPolicy::Shows shows, const SaleLine &line, int serial)
{
    using S = BillPolicy::Shows;
    switch (shows) {
    case S::Serial:
        return QString::number(serial);
    case S::Category:
        return line.category;
    case S::ItemCode:
        return line.itemCode;
    case S::Description:
        return line.description;
    case S::Unit:
        return line.unit;
    case S::BatchNo:
        return line.batchNo;
    case S::Expiry:
        return line.expiry;
    case S::Quantity:
        return Numbers::numberText(line.quantity);
    case S::FreeQty:
        return Numbers::numberText(line.freeQty);
    case S::Rate:
        return Numbers::numberText(line.rate);
    case S::Discount:
        return Numbers::numberText(line.discount);
    case S::TaxType:
        return line.taxType;
    case S::TotalTax:
        return Numbers::numberText(line.totalTax);
    case S::Total:
        return Numbers::numberText(line.total);
    case S::TotalDiscount:
        return Numbers::numberText(line.totalDiscount);
    }
    return {};
}

BillPolicy makeRetail()
{
    using S = BillPolicy::Shows;
    BillPolicy policy;
    policy.parties = AccountGroups::doctors();
    // The number follows the slip: one counter serves every bill type, so a
    // type's numbers skip the slips of the others.
    policy.firstNumber = [](const BillPolicy::NumberBase &base) { return base.slip + base.start; };
    policy.gridColumns = {
        {QStringLiteral("Sr.No."), 500, S::Serial},
        {QStringLiteral("Category"), 0, S::Category},
        {QStringLiteral("ItemCode"), 0, S::ItemCode},
        {QStringLiteral("Description"), 5000, S::Description},
        {QStringLiteral("Pack"), 1000, S::Unit},
        {QStringLiteral("Batch No."), 1500, S::BatchNo},
        {QStringLiteral("Exp. Date"), 1000, S::Expiry},
        {QStringLiteral("Quantity"), 1000, S::Quantity, true},
        {QStringLiteral("Free Qty"), 1000, S::FreeQty, true},
        {QStringLiteral("Rate"), 1000, S::Rate, true},
        {QStringLiteral("Discount"), 1000, S::Discount, true},
        {QStringLiteral("Tax"), 1000, S::TaxType, true},
        {QStringLiteral("Total Tax"), 1000, S::TotalTax, true},
        {QStringLiteral("Toal Amount"), 1200, S::Total, true},
        {QStringLiteral("TotalDis"), 0, S::TotalDiscount, true},
    };
    policy.firstTotalColumn = 13;
    policy.lastTotalColumn = 14;
    return policy;
}

} // namespace

QStringList BillPolicy::gridCaptions() const
{
    QStringList captions;
    for (const Column &column : gridColumns)
        captions << column.caption;
    return captions;
}

QList<int> BillPolicy::gridWidths() const
{
    QList<int> widths;
    for (const Column &column : gridColumns)
        widths << column.widthTwips;
    return widths;
}

QList<QStringList> BillPolicy::gridRows(const std::vector<SaleLine> &lines) const
{
    QList<QStringList> rows;
    rows.reserve(static_cast<qsizetype>(lines.size()));
    int serial = 0;
    for (const SaleLine &line : lines) {
        ++serial;
        QStringList row;
        for (const Column &column : gridColumns)
            row << cell(column.shows, line, serial);
        rows << row;
    }
    return rows;
}

const BillPolicy &BillPolicy::retail()
{
    static const BillPolicy policy = makeRetail();
    return policy;
}
