#include "EnquiryFixture.h"

#include "core/StatementTrace.h"
#include "enquiries/PickList.h"

namespace {

class EnquiryQueryTest : public EnquiryFixture, public ::testing::Test
{
protected:
    static EnquiryLayout purchases(EnquiryMode mode = EnquiryMode::Summary)
    {
        return EnquiryPolicy::purchase().layout(mode, QStringLiteral("RETAIL"));
    }
    static EnquiryLayout sales(EnquiryMode mode, const QString &business = QStringLiteral("RETAIL"))
    {
        return EnquiryPolicy::sale().layout(mode, business);
    }
    static EnquiryCriteria period(const QDate &from, const QDate &to, QList<FilterSlot> held = {})
    {
        return {true, from, to, held};
    }
    // Slot `slot` ticked with every value beginning with `typed`, but `but`.
    static QList<FilterSlot> all(int slot, const QString &typed, const QStringList &but = {})
    {
        QList<FilterSlot> held(6);
        held[slot].ticked = true;
        held[slot].allBeginning = typed;
        held[slot].allBut = but;
        return held;
    }
    // What the pick list offers for `typed`, every value.
    QStringList offered(const EnquiryFilter &filter, const QString &typed)
    {
        QVariantList values;
        const QString sql = PickList::sql(filter, typed, &values);
        QStringList result;
        for (const QString &row : rows(sql, values))
            result << row.section(QLatin1Char('|'), 1);
        return result;
    }
    // The same read as the enquiry window's list reads it, `page` values a
    // page, each page on from the last value of the page before.
    QStringList offeredByPages(const EnquiryFilter &filter, const QString &typed, int page)
    {
        QVariantList values;
        const QString first = PickList::sql(filter, typed, &values);
        const KeysetOrder readOn = PickList::readOn(filter, typed);
        QStringList result;
        Rows read = db().select(first + " LIMIT ?", QVariantList(values) << page);
        while (read.ok() && !read.isEmpty()) {
            for (int r = 0; r < read.size(); ++r)
                result << read.at(r).text(1);
            const QVariant last = read.at(read.size() - 1).value(readOn.columns.value(0));
            read = db().select(readOn.sql + " LIMIT ?", QVariantList(values) << last << page);
        }
        if (!read.ok())
            result << "failed: " + read.error();
        return result;
    }
    static QStringList firstFields(const QStringList &rows, int fields)
    {
        QStringList result;
        for (const QString &row : rows)
            result << row.section(QLatin1Char('|'), 0, fields - 1);
        return result;
    }
};

} // namespace

// Every purchase is listed, a supplier without an account too; the totals
// follow the order Net, Tax, Bill; the period counts both days; a filter
// on the purchase id binds numbers.
TEST_F(EnquiryQueryTest, PurchaseSummaryListsAndTotalsThePurchases)
{
    addPurchases();
    const EnquiryCriteria everyDate;
    EXPECT_EQ(listed(purchases(), everyDate),
              QStringList({"01-Apr-2026|101|Zen|INV-1|1000|120|1120",
                           "03-Apr-2026|102|Medi|INV-2|500|25|525",
                           "03-Apr-2026|103|Ghost|INV-3|200|0|200"}));
    EXPECT_EQ(totals(purchases(), everyDate), QStringList({"3|1845|145|1700"}));

    const struct
    {
        const char *what;
        EnquiryCriteria criteria;
        QStringList ids;
    } cases[] = {
        {"Purchase ID 101 and 103", {false, {}, {}, ticked(2, {"101", "103"})}, {"101", "103"}},
        {"3 to 3 April", period(QDate(2026, 4, 3), QDate(2026, 4, 3)), {"102", "103"}},
        {"no purchase in the range", period(QDate(2026, 5, 1), QDate(2026, 5, 31)), {}},
        {"From after To", period(QDate(2026, 4, 3), QDate(2026, 4, 1)), {}},
        {"Supplier ticked without values", {false, {}, {}, ticked(0, {})}, {}},
        {"Purchase ID ticked without values", {false, {}, {}, ticked(2, {})}, {}},
        {"a supplier without an account", {false, {}, {}, ticked(0, {"Ghost"})}, {"103"}},
        {"an apostrophe in a chosen value", {false, {}, {}, ticked(1, {"O'NEIL", "INV-2"})}, {"102"}},
        {"a details filter ignored in the summary", {false, {}, {}, ticked(4, {"Z"})},
         {"101", "102", "103"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList ids;
        for (const QString &row : listed(purchases(), c.criteria))
            ids << row.section(QLatin1Char('|'), 1, 1);
        EXPECT_EQ(ids, c.ids);
    }
    EXPECT_EQ(totals(purchases(), period(QDate(2026, 5, 1), QDate(2026, 5, 31))),
              QStringList({"0|0|0|0"}));
}

// A line of an item code held by two categories is listed once, with its
// own category's description; the totals go Total, Quantity, Free Qty,
// Discount, Tax.
TEST_F(EnquiryQueryTest, PurchaseDetailsListEachLineOnce)
{
    addPurchases();
    const EnquiryLayout details = purchases(EnquiryMode::Details);
    EXPECT_EQ(firstFields(listed(details, {}), 10),
              QStringList({"01-Apr-2026|101|Zen|INV-1|1000|120|1120|P1|PARACIP 500|120",
                           "03-Apr-2026|102|Medi|INV-2|500|25|525|C9|CROCIN|110"}));
    EXPECT_EQ(totals(details, {}), QStringList({"2|1640|15|2|5|145"}));
    EXPECT_EQ(listed(details, {false, {}, {}, ticked(5, {"CROCIN"})}).size(), 1);
    EXPECT_EQ(listed(details, {false, {}, {}, ticked(4, {"P1"})}).size(), 1);
}

// The four sale layouts by mode and exact company type.
TEST_F(EnquiryQueryTest, SaleLayoutsFollowModeAndCompanyType)
{
    const EnquiryLayout retail = sales(EnquiryMode::Summary);
    EXPECT_EQ(retail.captions.size(), 15);
    EXPECT_EQ(retail.captions.mid(13), QStringList({"Paid", "Due"}));
    EXPECT_EQ(retail.totalColumns, QList<int>({14, 9, 10, 11, 12, 13}));
    EXPECT_EQ(sales(EnquiryMode::Details).captions.size(), 22);

    const EnquiryLayout wholesale = sales(EnquiryMode::Summary, "WHOLESALE");
    EXPECT_EQ(wholesale.captions.size(), 12);
    EXPECT_EQ(wholesale.captions.at(2), "Customer");
    EXPECT_EQ(wholesale.captions.at(4), "Bill No");
    EXPECT_EQ(wholesale.fields.at(3), "S.IssueSlipNo");
    EXPECT_EQ(wholesale.captions.at(5), "Inv. No");
    EXPECT_EQ(wholesale.fields.at(4), "S.BillNo");
    const EnquiryLayout wholesaleLines = sales(EnquiryMode::Details, "WHOLESALE");
    EXPECT_EQ(wholesaleLines.captions.size(), 17);
    EXPECT_EQ(wholesaleLines.captions.at(13), "Unit");
    EXPECT_EQ(wholesaleLines.widthsTwips.at(13), 2000);
    EXPECT_EQ(sales(EnquiryMode::Details).widthsTwips.at(18), 800);
    EXPECT_EQ(sales(EnquiryMode::Summary, "Wholesale").captions.size(), 15);
    EXPECT_EQ(EnquiryPolicy::sale().datedAtOpening, true);
    EXPECT_EQ(EnquiryPolicy::purchase().datedAtOpening, false);
}

// Bills of the day, a time of day on the To day counted; a party without an
// account listed; "Payment Due" compares numbers.
TEST_F(EnquiryQueryTest, SaleSummaryListsTheDaysBills)
{
    addPurchases();
    addBills();
    const EnquiryLayout retail = sales(EnquiryMode::Summary);
    const QDate day(2026, 4, 5);
    const struct
    {
        const char *what;
        QList<FilterSlot> held;
        QStringList slips;
    } cases[] = {
        {"the day, the bill with a time last", {}, {"41", "43", "42"}},
        {"Payment Due 0 and 150", ticked(5, {"0", "150"}), {"41", "42"}},
        {"Payment Due ticked without values", ticked(5, {}), {}},
        {"Doctor DR RAO", ticked(0, {"DR RAO"}), {"41", "42"}},
        {"a patient with an apostrophe", ticked(1, {"D'SOUZA"}), {"41"}},
        {"every patient beginning with d", all(1, " d"), {"41", "43", "42"}},
        {"every patient beginning with DA", all(1, "DA"), {"42"}},
        {"every patient beginning with D but DEVI", all(1, "D", {"DEVI"}), {"41", "42"}},
        {"every patient beginning with D'", all(1, "D'"), {"41"}},
        {"every patient beginning with %", all(1, "%"), {}},
        {"every patient", all(1, ""), {"41", "43", "42"}},
        {"every doctor beginning with dr", all(0, "dr"), {"41", "42"}},
        {"every Payment Due beginning with 15", all(5, "15"), {"42"}},
        {"every Payment Due but 0 and 300", all(5, "", {"0", "300"}), {"42"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList slips;
        for (const QString &row : listed(retail, period(day, day, c.held)))
            slips << row.section(QLatin1Char('|'), 3, 3);
        EXPECT_EQ(slips, c.slips);
    }
    EXPECT_EQ(totals(retail, period(day, day)), QStringList({"3|450|600|10|30|620|170"}));
    // The details: the line of code P1 under CAP reads CAP's description.
    const QStringList lines = listed(sales(EnquiryMode::Details), period(day, day));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(1).section(QLatin1Char('|'), 11, 13), "CAP|P1|PARACAP");
}

namespace {

FilterSlot tickedSlot(const QStringList &values)
{
    FilterSlot slot;
    slot.ticked = true;
    slot.values = values;
    return slot;
}

} // namespace

// A mode change keeps a slot whose condition column stays and empties one
// whose column changes or that the new layout has not.
TEST_F(EnquiryQueryTest, ModeChangeCarriesOnlySlotsOfTheSameColumn)
{
    QList<FilterSlot> held(6);
    held[0] = tickedSlot({"DR RAO"});
    held[3] = tickedSlot({"TAB"});
    const QList<FilterSlot> carried = carriedSlots(
        sales(EnquiryMode::Details).filterColumns(), sales(EnquiryMode::Summary).filterColumns(), held);
    EXPECT_EQ(carried.at(0), tickedSlot({"DR RAO"}));
    EXPECT_EQ(carried.at(3), FilterSlot{});

    QList<FilterSlot> wholesale(6);
    wholesale[4] = tickedSlot({"CROCIN"});
    EXPECT_EQ(carriedSlots(sales(EnquiryMode::Details, "WHOLESALE").filterColumns(),
                           sales(EnquiryMode::Summary, "WHOLESALE").filterColumns(), wholesale)
                  .at(4),
              FilterSlot{});
}

// A pick list's case: the filter, the text typed and the values offered.
struct PickCase
{
    const char *what;
    EnquiryFilter filter;
    QString typed;
    QStringList values;
};

// The pick list offers the distinct values that begin with the typed text,
// taken literally, and every account for the party; however many there are.
// Read a page at a time, on from the last value read, it offers the same
// values, a value stored in two cases once.
TEST_F(EnquiryQueryTest, PickListOffersValuesBeginningWithTheText)
{
    addPurchases();
    addBills();
    exec("INSERT INTO Sales (IssueSlipNo, BillNo, Patient) VALUES (44, '14', 'devi')");
    const EnquiryLayout retail = sales(EnquiryMode::Summary);
    const PickCase cases[] = {
        {"an apostrophe", retail.filters.at(1), "D'S", {"D'SOUZA"}},
        {"any case", retail.filters.at(1), " d", {"D'SOUZA", "DAVID", "DEVI"}},
        {"% taken literally", retail.filters.at(1), "%", {}},
        {"_ taken literally", retail.filters.at(1), "D_", {}},
        {"every account", retail.filters.at(0), "", {"DR RAO", "Medi", "Ravi", "Zen"}},
        {"numbers by their text", retail.filters.at(5), "15", {"150"}},
        {"purchase ids", purchases().filters.at(2), "10", {"101", "102", "103"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(offered(c.filter, c.typed), c.values);
        EXPECT_EQ(offeredByPages(c.filter, c.typed, 1), c.values);
    }

    exec("INSERT INTO Sales (IssueSlipNo, BillNo, Patient)"
         " WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 619)"
         " SELECT 90000 + i, 'X' || i, printf('PATIENT %04d', i) FROM n");
    const QStringList patients = offered(retail.filters.at(1), "pat");
    ASSERT_EQ(patients.size(), 620);
    EXPECT_EQ(patients.first(), "PATIENT 0000");
    EXPECT_EQ(patients.last(), "PATIENT 0619");
    EXPECT_EQ(offeredByPages(retail.filters.at(1), "pat", 7), patients);
}

// A pick list of names that years of bills share (the patients, their
// mobile numbers, the bill-to addresses, the amounts left due) seeks each
// name in the column's index rather than walk
// every bill: the plan scans no bills, and the names are those the bills
// group into, in their order, each once in the spelling the group shows,
// the empty name and a name in two cases among them, whole or a page at a
// time.
TEST_F(EnquiryQueryTest, PickListOfSharedNamesSeeksEachName)
{
    addBills();
    exec("INSERT INTO Sales (IssueSlipNo, BillNo, Patient, BillTo)"
         " WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299)"
         " SELECT 100 + i, 'C' || i, CASE WHEN i % 3 = 0 THEN 'devi' ELSE '' END,"
         " CASE WHEN i % 2 = 0 THEN 'park st' ELSE NULL END FROM n");
    exec("UPDATE Sales SET MobileNo = '98453' WHERE IssueSlipNo >= 100 AND IssueSlipNo % 5 = 0"
         " AND Patient = ''");
    const EnquiryLayout retail = sales(EnquiryMode::Summary);
    const EnquiryLayout sideBar =
        EnquiryPolicy::sideBarSales().layout(EnquiryMode::Summary, QStringLiteral("RETAIL"));
    const PickCase cases[] = {
        {"every patient", retail.filters.at(1), "", {"", "D'SOUZA", "DAVID", "DEVI"}},
        {"patients from d", sideBar.filters.at(1), "de", {"DEVI"}},
        {"no patient", retail.filters.at(1), "x", {}},
        {"mobile numbers", retail.filters.at(3), "9845", {"98450", "98451", "98452", "98453"}},
        {"a mobile number", sideBar.filters.at(3), "98453", {"98453"}},
        {"amounts due", sideBar.filters.at(5), "", {"0", "150", "300", "420"}},
        {"amounts due from 1", retail.filters.at(5), "1", {"150"}},
        {"every address", retail.filters.at(4), "", {"Fort", "Hill Rd", "MG Road", "park st"}},
        {"addresses from p", sideBar.filters.at(4), "P", {"park st"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.filter.seeksEachValue);
        QVariantList values;
        const QString sql = PickList::sql(c.filter, c.typed, &values);
        const QString plan = rows("EXPLAIN QUERY PLAN " + sql, values).join('\n');
        EXPECT_FALSE(plan.contains("SCAN TABLE Sales")) << plan.toStdString();
        EXPECT_EQ(offered(c.filter, c.typed), c.values);
        for (const int page : {1, 2})
            EXPECT_EQ(offeredByPages(c.filter, c.typed, page), c.values);
    }
    // The same names as the bills grouped by name.
    QStringList grouped;
    for (const QString &row : rows("SELECT Patient FROM Sales WHERE Patient IS NOT NULL"
                                   " GROUP BY Patient ORDER BY Patient"))
        grouped << row;
    EXPECT_EQ(offered(retail.filters.at(1), ""), grouped);
}

// The pick lists of the purchases' invoice numbers, of the batches bought
// (one bought twice offered once) and of the batches in stock read their
// values in order from an index of them, so a page is read without every
// row sorted first.
TEST_F(EnquiryQueryTest, PickListsOfInvoicesAndBatchesReadAnIndexInOrder)
{
    addStock();
    const EnquiryLayout lines = purchases(EnquiryMode::Details);
    const struct
    {
        EnquiryFilter filter;
        const char *index;
        QStringList values;
    } cases[] = {
        {lines.filters.at(1), "ixPurchaseInvoice", {"INV-1", "INV-2", "INV-3", "INV-4"}},
        {lines.filters.at(3), "ixPurchaseItemsBatchNo", {"B1", "B2", "B3"}},
        {EnquiryPolicy::item().layout(0, QStringLiteral("RETAIL")).filters.at(3),
         "ixLocationItemBatchNo", {"B1", "B2", "B3"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        QVariantList values;
        const QString sql = PickList::sql(c.filter, "", &values);
        const QString plan = rows("EXPLAIN QUERY PLAN " + sql, values).join('\n');
        EXPECT_TRUE(plan.contains(c.index) && !plan.contains("TEMP B-TREE")) << plan.toStdString();
        EXPECT_EQ(offered(c.filter, ""), c.values);
        EXPECT_EQ(offeredByPages(c.filter, "", 2), c.values);
    }
}

// A ranged summary searches the date index.
TEST_F(EnquiryQueryTest, RangedSummariesSearchTheDateIndex)
{
    const QDate day(2026, 4, 5);
    const struct
    {
        EnquiryLayout layout;
        const char *index;
    } cases[] = {
        {purchases(), "ixPurchaseDate"},
        {purchases(EnquiryMode::Details), "ixPurchaseDate"},
        {sales(EnquiryMode::Summary), "ixSalesDatePaid"},
        {sales(EnquiryMode::Details, "WHOLESALE"), "ixSalesDatePaid"},
    };
    for (const auto &c : cases) {
        const EnquiryQuery query = EnquiryQuery::of(c.layout, period(day, day));
        for (const QString &sql : {query.sql, query.totalsSql}) {
            SCOPED_TRACE(sql.toStdString());
            const QString plan = rows("EXPLAIN QUERY PLAN " + sql, query.values).join('\n');
            EXPECT_TRUE(plan.contains(QStringLiteral("USING INDEX ") + c.index)
                        || plan.contains(QStringLiteral("USING COVERING INDEX ") + c.index))
                << plan.toStdString();
        }
    }
}

// The side bar's sale summary over a period that nothing else narrows walks
// the index in its order of bills, testing each bill's date, so no period's
// bills are sorted before the first page; its count finds the period by the
// date's index. A filter, or no period, leaves the planner its own way. The
// rows, their order and the count are the same either way; the order, a
// bill's rowid last, is whole and walks the index backwards as well.
TEST_F(EnquiryQueryTest, SideBarSummaryWalksItsOrderWhereOnlyThePeriodNarrowsIt)
{
    addBills();
    // Numbers that sort among the period's, dated either side of it.
    exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillDate, BillType, Party, NetAmount)"
         " VALUES (45, '115', '2026-04-04', 'RETAIL', 'DR RAO', 7),"
         " (46, '12', '2026-04-07', 'RETAIL', 'Walk-in', 9)");
    const EnquiryLayout sideBar =
        EnquiryPolicy::sideBarSales().layout(EnquiryMode::Summary, QStringLiteral("RETAIL"));
    const auto plan = [this](const QString &sql, const QVariantList &values) {
        return rows("EXPLAIN QUERY PLAN " + sql, values).join('\n');
    };
    const struct
    {
        const char *what;
        EnquiryCriteria criteria;
        bool walked;
        QStringList numbers;
    } cases[] = {
        {"the period alone", period(QDate(2026, 4, 5), QDate(2026, 4, 6)), true,
         {"11", "12", "13", "T-1"}},
        {"a doctor", period(QDate(2026, 4, 5), QDate(2026, 4, 6), ticked(0, {"DR RAO"})), false,
         {"11", "12"}},
        {"every date", {}, false, {"11", "115", "12", "12", "13", "T-1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const EnquiryQuery query = EnquiryQuery::of(sideBar, c.criteria);
        const QString listing = plan(query.sql, query.values);
        EXPECT_EQ(listing.contains("ixSalesBillOrder") && !listing.contains("TEMP B-TREE"),
                  c.walked || !c.criteria.dated)
            << listing.toStdString();
        EXPECT_EQ(!query.countSql.isEmpty(), c.walked);
        if (c.walked) {
            const QString counted = plan(query.countSql, query.values);
            EXPECT_TRUE(counted.contains("ixSalesDatePaid")) << counted.toStdString();
            EXPECT_EQ(rows(query.sql, query.values), rows(query.countSql, query.values));
            // Each bill has its own place, and the last pages walk the
            // index from its end.
            EXPECT_TRUE(query.wholeOrder);
            QString turned = query.sql;
            turned.replace("S.BillNo, S.BillDate, S.IssueSlipNo, S.rowid",
                           "S.BillNo DESC, S.BillDate DESC, S.IssueSlipNo DESC, S.rowid DESC");
            const QString fromTheEnd = plan(turned, query.values);
            EXPECT_TRUE(fromTheEnd.contains("ixSalesBillOrder") && !fromTheEnd.contains("TEMP B-TREE"))
                << fromTheEnd.toStdString();
        }
        QStringList numbers;
        for (const QString &row : listed(sideBar, c.criteria))
            numbers << row.section(QLatin1Char('|'), 2, 2);
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(totals(sideBar, c.criteria).value(0).section('|', 0, 0),
                  QString::number(c.numbers.size()));
    }
}

// The side bar's lists walk their order's index only between the lowest and
// highest number (or id) of the period's months, read a seek a month, where
// they walked it from its start: the rows, their order both ways, the
// count and the totals are those of the walk from the start, over periods
// of a day, a month, months whose numbers sort among each other's (texts),
// a month without a row, and months holding bills without a number (they
// sort first, by date), in the period or only in its months: those are
// read apart by the period's dates, then the walk, and such a list has no
// order to turn round.
TEST_F(EnquiryQueryTest, SideBarWalksOnlyBetweenItsMonthsLowestAndHighestNumber)
{
    addPurchases();
    addBills();
    exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillDate, BillType, Party, NetAmount) VALUES"
         " (51, '9', '2026-03-31', 'RETAIL', 'DR RAO', 1), (52, '110', '2026-03-15', 'RETAIL', 'Ravi', 2),"
         " (53, '1', '2026-05-01', 'RETAIL', 'DR RAO', 3), (54, '120', '2026-05-02 10:00:00', 'TAX', 'Ravi', 4),"
         " (55, 'T-0', '2026-05-31', 'TAX', 'Ravi', 5), (56, NULL, '2026-06-03', 'RETAIL', 'DR RAO', 6),"
         " (57, '125', '2026-06-03', 'RETAIL', 'DR RAO', 7), (54, '1200', '2026-05-02', 'RETAIL', 'Ravi', 8),"
         " (58, NULL, '2026-06-01', 'TAX', 'Ravi', 9)");
    exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Quantity, Total, BatchNo, Unit) VALUES"
         " (51, 'TAB', 'P1', 1, 10, 'B1', '10'), (52, 'TAB', 'C9', 2, 20, 'B2', '10'),"
         " (53, 'TAB', 'P1', 3, 30, 'B1', '10'), (54, 'TAB', 'P1', 4, 40, 'B1', '10'),"
         " (54, 'TAB', 'C9', 5, 50, 'B2', '10'), (56, 'TAB', 'P1', 6, 60, 'B1', '10'),"
         " (57, 'TAB', 'P1', 7, 70, 'B1', '10'), (58, 'TAB', 'C9', 8, 80, 'B2', '10')");
    exec("INSERT INTO Purchase (PID, PDate, SName, InvNo, NetAmount) VALUES"
         " (99, '2026-03-30', 'Zen', 'INV-9', 9), (150, '2026-05-02', 'Medi', 'INV-15', 15),"
         " (95, '2026-05-03', 'Zen', 'INV-8', 8)");
    exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Quantity, Total, BatchNo, Unit) VALUES"
         " (99, 'TAB', 'P1', 1, 9, 'B9', 'STRIP'), (150, 'TAB', 'C9', 2, 15, 'B8', 'STRIP'),"
         " (95, 'TAB', 'P1', 3, 8, 'B7', 'STRIP')");
    const struct
    {
        const char *what;
        QDate from, to;
        bool bounded;
    } periods[] = {
        {"a day", QDate(2026, 4, 5), QDate(2026, 4, 5), true},
        {"a month", QDate(2026, 5, 1), QDate(2026, 5, 31), true},
        {"across months", QDate(2026, 3, 31), QDate(2026, 5, 2), true},
        {"a month without a row", QDate(2026, 8, 1), QDate(2026, 8, 31), true},
        {"bills without a number", QDate(2026, 4, 1), QDate(2026, 6, 30), false},
        {"a bill without a number the day before", QDate(2026, 6, 4), QDate(2026, 6, 30), false},
    };
    const EnquiryLayout layouts[] = {
        EnquiryPolicy::sideBarSales().layout(EnquiryMode::Summary, QStringLiteral("RETAIL")),
        EnquiryPolicy::sideBarSales().layout(EnquiryMode::Details, QStringLiteral("WHOLESALE")),
        EnquiryPolicy::sideBarPurchases().layout(EnquiryMode::Summary, QStringLiteral("RETAIL")),
        EnquiryPolicy::sideBarPurchases().layout(EnquiryMode::Details, QStringLiteral("RETAIL")),
    };
    const auto turned = [](const EnquiryLayout &layout, QString sql) {
        QStringList terms = layout.orderBy.split(", ");
        for (QString &term : terms)
            term += " DESC";
        return sql.replace(" ORDER BY " + layout.orderBy, " ORDER BY " + terms.join(", "));
    };
    int listedRows = 0;
    for (const EnquiryLayout &layout : layouts) {
        for (const auto &p : periods) {
            SCOPED_TRACE(std::string(p.what) + ", " + layout.orderBy.toStdString());
            const EnquiryCriteria criteria = period(p.from, p.to);
            const EnquiryQuery fromStart = EnquiryQuery::of(layout, criteria);
            const EnquiryQuery bounded = EnquiryQuery::of(db(), layout, criteria);
            const QString plan = rows("EXPLAIN QUERY PLAN " + bounded.sql, bounded.values).join('\n');
            // Every purchase has an id.
            const bool purchases = layout.walkColumn == "P.PID";
            const QString column = layout.walkColumn.mid(2);
            EXPECT_TRUE(plan.contains(column + ">? AND " + column + "<?")) << plan.toStdString();
            // Bills without a number are sought in the index's start by date.
            EXPECT_EQ(plan.contains(column + "=? AND "), !p.bounded && !purchases) << plan.toStdString();
            EXPECT_FALSE(plan.contains("B-TREE FOR ORDER BY")) << plan.toStdString();
            const QStringList expected = rows(fromStart.sql, fromStart.values);
            EXPECT_EQ(rows(bounded.sql, bounded.values), expected);
            if (p.bounded || purchases) {
                QStringList backwards = rows(turned(layout, bounded.sql), bounded.values);
                std::reverse(backwards.begin(), backwards.end());
                EXPECT_EQ(backwards, expected);
            }
            // A page at a time, as the list reads it.
            QStringList paged;
            for (int offset = 0; offset < expected.size() + 2; offset += 2)
                paged << rows(bounded.sql + " LIMIT ? OFFSET ?",
                              QVariantList(bounded.values) << 2 << offset);
            EXPECT_EQ(paged, expected);
            EXPECT_EQ(rows(bounded.countSql, bounded.values), expected);
            EXPECT_EQ(rows(bounded.totalsSql, bounded.values),
                      rows(fromStart.totalsSql, fromStart.values));
            listedRows += int(expected.size());
        }
    }
    EXPECT_GT(listedRows, 40); // the periods hold rows to compare
}

// The side bar's purchases, in the order of their ids, walk the index in
// that order over a period that nothing else narrows, testing each
// purchase's date from the index, so a year's purchase lines are not sorted
// before the first page (only the lines of one purchase among themselves).
// The rows are those the period holds, by id whatever their dates, the same
// as the count's, which finds them by the date's index. The lines' items
// are found by the items' index, never by an automatic index of every item
// (which SQLite chose for a page read with a limit written in).
TEST_F(EnquiryQueryTest, SideBarPurchasesWalkTheirOrderWhereOnlyThePeriodNarrowsThem)
{
    addPurchases();
    // An older id dated after the others, and one outside the period.
    exec("INSERT INTO Purchase (PID, PDate, SName, InvNo) VALUES (99, '2026-04-04', 'Zen', 'INV-0'),"
         " (98, '2026-05-04', 'Zen', 'INV-9')");
    exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Quantity, BatchNo, Unit) VALUES"
         " (99, 'TAB', 'C9', 1, 'B9', 'STRIP'), (99, 'TAB', 'P1', 1, 'B8', 'STRIP'),"
         " (98, 'TAB', 'P1', 1, 'B7', 'STRIP')");
    const EnquiryCriteria april = period(QDate(2026, 4, 1), QDate(2026, 4, 30));
    for (const EnquiryMode mode : {EnquiryMode::Summary, EnquiryMode::Details}) {
        const EnquiryLayout sideBar =
            EnquiryPolicy::sideBarPurchases().layout(mode, QStringLiteral("RETAIL"));
        SCOPED_TRACE(sideBar.exportName.toStdString() + " " + sideBar.orderBy.toStdString());
        const EnquiryQuery query = EnquiryQuery::of(sideBar, april);
        for (const QString &limit : {QString(), QStringLiteral(" LIMIT ? OFFSET ?"),
                                     QStringLiteral(" LIMIT 100")}) {
            const QVariantList values =
                limit.contains('?') ? QVariantList(query.values) << 100 << 0 : query.values;
            const QString listing =
                rows("EXPLAIN QUERY PLAN " + query.sql + limit, values).join('\n');
            EXPECT_TRUE(listing.contains("ixPurchaseOrder") && !listing.contains("B-TREE FOR ORDER BY")
                        && !listing.contains("AUTOMATIC"))
                << listing.toStdString();
        }
        EXPECT_EQ(rows(query.sql, query.values), rows(query.countSql, query.values));
        QStringList ids;
        for (const QString &row : listed(sideBar, april))
            ids << row.section(QLatin1Char('|'), 1, 1);
        ids.removeDuplicates();
        // 103 has no line to list in the details.
        EXPECT_EQ(ids, mode == EnquiryMode::Summary ? QStringList({"99", "101", "102", "103"})
                                                    : QStringList({"99", "101", "102"}));
    }
}
