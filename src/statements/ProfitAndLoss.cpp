#include "statements/ProfitAndLoss.h"

#include "core/AccountGroups.h"
#include "core/AmountRules.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/WorkTable.h"

#include <QHash>

#include <cmath>
#include <vector>

namespace {

const QString kLeftRuler = QStringLiteral("-----------------");
const QString kRightRuler = QStringLiteral("----------------");

QString amount(double value)
{
    return Numbers::numberText(value);
}

// What a group's postings come to, debits and credits apart.
// A group's debits and credits: the kept sums of each spelling of its name,
// each column added up as the amount rules add a column.
struct GroupSums
{
    std::vector<double> debits;
    std::vector<double> credits;

    double debit() const { return AmountRules::columnTotal(debits); }
    double credit() const { return AmountRules::columnTotal(credits); }
};

} // namespace

const QString &ProfitAndLoss::statementSql()
{
    // Pnl has no key: its rows are the statement's lines in the order written.
    static const QString sql = QStringLiteral(
        "SELECT LeftParticulars, LeftAmount, RightParticulars, RightAmount FROM Pnl ORDER BY rowid");
    return sql;
}

QStringList ProfitAndLoss::statementCaptions()
{
    return {QStringLiteral("Particulars "), QStringLiteral("Amount"),
            QStringLiteral(" Particulars "), QStringLiteral("Amount")};
}

ActionResult ProfitAndLoss::calculate()
{
    Save save(m_db, QStringLiteral("The profit and loss account could not be worked out."));
    WorkTable pnl(save, QStringLiteral("Pnl"),
                  {QStringLiteral("LeftParticulars"), QStringLiteral("LeftAmount"),
                   QStringLiteral("RightParticulars"), QStringLiteral("RightAmount")});
    // Every figure is over every row, whatever its date: the account has no
    // period. A sum of no rows is 0.
    const double openingStock =
        save.scalar(QStringLiteral("SELECT total(%1) FROM OpeningStock")
                        .arg(AmountRules::stockValueSql(QStringLiteral("Rate"),
                                                        QStringLiteral("Quantity"))))
            .toDouble();
    const double closingStock =
        save.scalar(QStringLiteral("SELECT total(%1) FROM ItemInfo")
                        .arg(AmountRules::stockValueSql(QStringLiteral("PurchaseRate"),
                                                        QStringLiteral("Quantity"))))
            .toDouble();
    const double purchases =
        save.scalar(QStringLiteral("SELECT ifnull(sum(NetAmount), 0) FROM Purchase")).toDouble();
    // GrNo holds a bill's discount amount; DiscountValue is its percentage,
    // which no sum of rupees can take away. Both are kept summed by month.
    const double sales =
        save.scalar(QStringLiteral("SELECT %1 FROM SaleMonths").arg(AmountRules::salesHeadSql()))
            .toDouble();

    const QStringList groups = AccountGroups::profitAndLossGroups();
    QString marks = QStringLiteral("?");
    for (int g = 1; g < groups.size(); ++g)
        marks += QStringLiteral(", ?");
    // The groups' sums from the postings' kept totals, a few rows a month.
    const Rows sums = save.select(QStringLiteral("SELECT AccType, ifnull(sum(Debit), 0),"
                                                 " ifnull(sum(Credit), 0) FROM PostingTotals"
                                                 " WHERE AccType IN (%1) GROUP BY AccType")
                                      .arg(marks),
                                  QVariantList(groups.cbegin(), groups.cend()));
    if (!save.ok())
        return save.failed();
    // Group names compare without regard to case, as the database groups them.
    QHash<QString, GroupSums> byGroup;
    for (int r = 0; r < sums.size(); ++r) {
        const Row row = sums.at(r);
        GroupSums &group = byGroup[row.text(0).toLower()];
        group.debits.push_back(row.value(1).toDouble());
        group.credits.push_back(row.value(2).toDouble());
    }
    const auto of = [&byGroup](const QString &group) {
        return byGroup.value(group.toLower());
    };
    const GroupSums directExpenseSums = of(AccountGroups::DirectExpenses);
    const GroupSums directIncomeSums = of(AccountGroups::DirectIncome);
    const GroupSums indirectExpenseSums = of(AccountGroups::IndirectExpenses);
    const GroupSums indirectIncomeSums = of(AccountGroups::IndirectIncome);

    const double directExpenses = directExpenseSums.debit() - directExpenseSums.credit();
    const double directIncome = directIncomeSums.credit() - directIncomeSums.debit();
    using AmountRules::profitAndLossHead;
    const double tradingDebit = profitAndLossHead({purchases, openingStock, directExpenses});
    // Direct income is earned by trading, so it stands with the sales.
    const double tradingCredit = profitAndLossHead({sales, closingStock, directIncome});
    const double grossProfit = profitAndLossHead({tradingCredit, -tradingDebit});
    const double indirectExpenses =
        profitAndLossHead({indirectExpenseSums.debit(), -indirectExpenseSums.credit()});
    const double indirectIncome =
        profitAndLossHead({indirectIncomeSums.credit(), -indirectIncomeSums.debit()});
    const double netProfit = profitAndLossHead({grossProfit, -indirectExpenses, indirectIncome});

    const QString none;
    const QString blank = QStringLiteral(" ");
    const QList<QStringList> lines = {
        {QStringLiteral("Opening Stock"), amount(openingStock), QStringLiteral("Closing Stock"),
         amount(closingStock)},
        {AccountGroups::PurchaseAccounts, amount(purchases), AccountGroups::SaleAccounts,
         amount(sales)},
        {AccountGroups::DirectExpenses, amount(directExpenses), AccountGroups::DirectIncome,
         amount(directIncome)},
        {QStringLiteral("Gross Profit"), amount(grossProfit), none, blank},
        {none, kLeftRuler, none, kRightRuler},
        // Both sides of a balanced account add up to the same figure.
        {QStringLiteral("Total"), amount(tradingCredit), QStringLiteral("Total"),
         amount(tradingCredit)},
        {none, kLeftRuler, none, kRightRuler},
        {none, none, QStringLiteral("Gross Profit b/d"), amount(grossProfit) + blank},
        {AccountGroups::IndirectExpenses, amount(indirectExpenses), AccountGroups::IndirectIncome,
         amount(indirectIncome)},
        {QStringLiteral("Nett Profit b/d"), amount(netProfit) + blank, none, none},
        {none, kLeftRuler, none, kRightRuler},
        {QStringLiteral("Total"), amount(profitAndLossHead({indirectExpenses, netProfit})),
         QStringLiteral("Total"), amount(profitAndLossHead({grossProfit, indirectIncome}))},
    };
    for (const QStringList &line : lines)
        if (!pnl.add({line.at(0), line.at(1), line.at(2), line.at(3)}))
            return save.failed();
    return save.commit();
}

ReportRun ProfitAndLoss::run()
{
    ReportRun run;
    run.sql = statementSql();
    run.work = ReportRun::inOneStep([db = &m_db] { return ProfitAndLoss(*db).calculate(); });
    return run;
}

ProfitAndLoss::Listing ProfitAndLoss::listingAt(int column, const QString &text)
{
    using Kind = Listing::Kind;
    const QString head = text.trimmed();
    if (column == 0 && head == QLatin1String("Opening Stock"))
        return {Kind::OpeningStock, {}};
    if (column == 2 && head == QLatin1String("Closing Stock"))
        return {Kind::ClosingStock, {}};
    // Each group stands on the side the statement writes it on.
    const QList<std::pair<int, QString>> groups = {
        {2, AccountGroups::SaleAccounts},     {0, AccountGroups::PurchaseAccounts},
        {0, AccountGroups::DirectExpenses},   {0, AccountGroups::IndirectExpenses},
        {2, AccountGroups::DirectIncome},     {2, AccountGroups::IndirectIncome},
    };
    for (const auto &[side, group] : groups)
        if (column == side && head == group)
            return {Kind::Postings, group};
    return {};
}

ActionResult ProfitAndLoss::emptyGroupTable()
{
    // An empty table is left alone: emptying it again would still write the
    // file and wait for the disk at every Enter.
    Save save(m_db, QStringLiteral("The postings of the group could not be listed."));
    const Scalar held = save.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM tmpGroupBalance)"));
    if (!save.ok())
        return save.failed();
    if (held.toInt() == 0)
        return ActionResult::succeeded();
    save.exec(QStringLiteral("DELETE FROM tmpGroupBalance"));
    if (!save.ok())
        return save.failed();
    return save.commit();
}

ReportRun ProfitAndLoss::list(const Listing &listing)
{
    using Kind = Listing::Kind;
    ReportRun run;
    run.work =
        ReportRun::inOneStep([db = &m_db] { return ProfitAndLoss(*db).emptyGroupTable(); });
    switch (listing.kind) {
    case Kind::OpeningStock:
        // OpeningStock keeps no godown: the item's rack is where it stands.
        run.sql = QStringLiteral(
            "SELECT i.Rack, o.Category, o.ItemCode, i.Description, stockfigure(o.Quantity), o.Rate"
            " FROM OpeningStock o LEFT JOIN ItemInfo i"
            " ON i.ItemCode = o.ItemCode AND i.Category = o.Category ORDER BY o.rowid");
        break;
    case Kind::ClosingStock:
        // The running stock at the purchase rate, the figure the statement
        // totals; a batch row's Location holds its expiry, not a place.
        run.sql = QStringLiteral("SELECT Rack, Category, ItemCode, Description,"
                                 " stockfigure(Quantity), PurchaseRate FROM ItemInfo ORDER BY rowid");
        break;
    case Kind::Postings:
        // Straight from the postings, by kind of document, then as posted:
        // the order the group's index holds them in, so the first page of
        // years of sales shows without a sort or a copy. A group the
        // statement does not detail lists nothing.
        run.sql = QStringLiteral("SELECT %1, AccName, Type, BillType, BillNo, Debit, Credit,"
                                 " BillDate FROM AccountLedger INDEXED BY ixAccountLedgerGroupType"
                                 " WHERE AccType = ? ORDER BY BillType, rowid")
                      .arg(Dates::displaySql(QStringLiteral("BillDate")));
        run.values = {AccountGroups::profitAndLossDetailGroups().contains(listing.group)
                          ? QVariant(listing.group)
                          : QVariant()};
        // A posting's rowid ends the order: the last pages of years of
        // postings are read from the index's end.
        run.wholeOrder = true;
        break;
    case Kind::None:
        break;
    }
    return run;
}

QStringList ProfitAndLoss::captions(const Listing &listing)
{
    if (listing.kind == Listing::Kind::Postings)
        return {QStringLiteral("Date"),      QStringLiteral("Account"),
                QStringLiteral("Type"),      QStringLiteral("Bill Type"),
                QStringLiteral("Vch./Bill No"), QStringLiteral("Debit"),
                QStringLiteral("Credit"),    QStringLiteral("BillDate")};
    return {QStringLiteral("Loaction"),   QStringLiteral("Category"),
            QStringLiteral("Item Code"),  QStringLiteral("Description"),
            QStringLiteral("Quantity"),   QStringLiteral("Rate")};
}

QList<int> ProfitAndLoss::widths(const Listing &listing, int width)
{
    const auto share = [width](double part) { return int(std::lround(width / part)); };
    if (listing.kind == Listing::Kind::Postings)
        return {share(9), share(3.4), share(9.2), share(9.2), share(9), share(8.2), share(8.2), 0};
    return {share(5), share(6), share(6), share(5), share(9), share(9)};
}

DocumentLinks::Options ProfitAndLoss::documentLinks()
{
    DocumentLinks::Options options;
    options.readOnly = true;
    return options;
}
