#include "StockFixture.h"

#include "core/Numbers.h"
#include "enquiries/StockRegister.h"

namespace {

class StockRegisterTest : public StockFixture, public ::testing::Test
{
protected:
    StockRegister::Figures figures(const QString &mode, const QString &category,
                                   const QString &code)
    {
        const Loaded<StockRegister::Figures> read =
            StockRegister(db(), mode).figures(category, code);
        EXPECT_TRUE(read.ok()) << read.message().toStdString();
        return read.ok() ? *read : StockRegister::Figures{};
    }
    QStringList listed(const StockRegister::Query &query) { return rows(query.sql, query.values); }
    QString quantityTotal(const StockRegister::Query &query)
    {
        return db().scalar("SELECT total(Quantity) FROM (" + query.sql + ")", query.values)
            .toString();
    }

    // TAB/P1 sold 30 under "10", 4 under "1X15" and 6 under "STRIP15";
    // bought 20 (and 4 free) and 10, into batch B1 (7 left); batch B2 (5),
    // which no line names, belongs to CAP/P1, the first category of P1.
    void addParacip()
    {
        addItem("TAB", "P1", "PARACIP 500", 12);
        addItem("CAP", "P1", "PARACIP CAP", 0);
        buy(1, "2026-04-01", "TAB", "P1", 20, "10", 4);
        buy(2, "2026-04-03", "TAB", "P1", 10);
        sell(1, "2026-04-02 10:15:00", "TAB", "P1", 30, "10");
        sell(2, "2026-04-04", "TAB", "P1", 4, "1X15");
        sell(3, "2026-04-05", "TAB", "P1", 6, "STRIP15");
        batch("P1", "B1", 7);
        batch("P1", "B2", 5);
    }
};

} // namespace

// The outgoings count what each bill line took from stock, by the rule of
// the window that sold it: packs of a pack unit at the retail counter (a
// unit that starts with no number counts 1), plain quantities on a
// wholesale bill, whatever the company's type; the incomings count free
// goods. Each list shows what its figure counts and totals to it.
TEST_F(StockRegisterTest, CountsWhatEachBillTookFromStock)
{
    addParacip();
    sell(4, "2026-04-06", "TAB", "P1", 2.5, "10");
    exec("UPDATE Sales SET BillType = 'TAX', FormDate = '2026-04-06' WHERE IssueSlipNo = 4");
    for (const char *mode : {"RETAIL", "WHOLESALE"}) {
        SCOPED_TRACE(mode);
        const StockRegister::Figures shown = figures(mode, "TAB", "P1");
        EXPECT_EQ(shown.outgoings, "15.5");
        EXPECT_EQ(shown.incomings, "34");
        EXPECT_EQ(shown.opening, "0");
        EXPECT_EQ(shown.closing, "7");
        EXPECT_TRUE(shown.found);
    }
    EXPECT_EQ(quantityTotal(StockRegister::outgoingLines("TAB", "P1")), "15.5");
    EXPECT_EQ(listed(StockRegister::outgoingLines(" TAB ", "P1")),
              QStringList({"|02-Apr-2026|R1|9|3|10|B1", "|04-Apr-2026|R2|9|4|1X15|B1",
                           "|05-Apr-2026|R3|9|6|STRIP15|B1", "|06-Apr-2026|R4|9|2.5|10|B1"}));
    EXPECT_EQ(quantityTotal(StockRegister::incomingLines("TAB", "P1")), "34");
    EXPECT_EQ(listed(StockRegister::incomingLines("TAB", "P1")),
              QStringList({"|01-Apr-2026|1|9|24|10|B1", "|03-Apr-2026|2|9|10|10|B1"}));
}

// The Out-Going list holds every movement the Outgoings count, each in its
// own row by date: the bill lines, the goods sent back to the supplier,
// what production took (recorded, or by the bill of materials for a line
// saved before the record) and the counts that lowered a batch; a return of
// another category's batch, a count up and another category's count are
// not among them.
TEST_F(StockRegisterTest, TheOutgoingListShowsEveryMovementTheOutgoingsCount)
{
    addParacip();
    exec("INSERT INTO Comp_Replacement (SR, Rep_Date, Batch, ItemCode, Unit, Quantity, MRP)"
         " VALUES (3, '2026-04-03', 'B1', 'P1', '10', 2, 9), (4, '2026-04-03', 'B2', 'P1', '10', 1, 9)");
    exec("INSERT INTO StockMovement (MoveDate, Category, ItemCode, BatchNo, Kind, RefNo, Quantity)"
         " VALUES ('2026-04-07', 'TAB', 'P1', 'B1', 'CORRECTION', '', -1.5),"
         " ('2026-04-07', 'TAB', 'P1', 'B1', 'CORRECTION', '', 4),"
         " ('2026-04-07', 'CAP', 'P1', 'B2', 'CORRECTION', '', -1)");
    exec("INSERT INTO ProductionDetails (Location, PCode, PDate, Category, ItemCode, Quantity)"
         " VALUES ('Works', 7, '2026-04-04', 'OWN', 'F1', 2), ('Works', 8, '2026-04-05', 'OWN', 'F2', 1)");
    exec("INSERT INTO ProductionMaterials (PCode, Category, ItemCode, Location, MaterialCategory,"
         " MaterialCode, BatchNo, Quantity) VALUES (7, 'OWN', 'F1', 'Works', 'TAB', 'P1', 'B1', 3)");
    exec("INSERT INTO ProductComposition (category, itemcode, rowmaterialcategory, rowmaterialcode,"
         " unit, quantity) VALUES ('OWN', 'F2', 'TAB', 'P1', '10', 0.5)");
    EXPECT_EQ(listed(StockRegister::outgoingLines("TAB", "P1")),
              QStringList({"|02-Apr-2026|R1|9|3|10|B1", "|03-Apr-2026|Return 3|9|2|10|B1",
                           "|04-Apr-2026|R2|9|4|1X15|B1", "|04-Apr-2026|Production 7||3||B1",
                           "|05-Apr-2026|R3|9|6|STRIP15|B1", "|05-Apr-2026|Production 8||0.5|10|",
                           "|07-Apr-2026|Count||1.5||B1"}));
    // Each in what it took: 3 packs of the bills, and the rest as listed.
    EXPECT_EQ(figures("RETAIL", "TAB", "P1").outgoings, "20");
    EXPECT_EQ(quantityTotal(StockRegister::outgoingLines("TAB", "P1")), "20");
}

// Every kind of movement of an item sold loose from strips: opening 50, a
// purchase of 24 + 2 free, tablets sold and one returned, one strip sent
// back, counts up and down, production that makes the item and production
// that takes it. Each list holds every movement its figure counts, at the
// quantity it counts (tablets in strips), and totals to the figure as shown;
// the four figures add up as shown, where fractions of strips round apart
// too.
TEST_F(StockRegisterTest, EachListAddsUpToItsFigureAndTheFiguresAddUp)
{
    const struct
    {
        const char *strip;
        double tabletsSold;
        double closing; // what the batch holds
        QStringList shown;
        const char *firstSold;
    } cases[] = {
        {"20", 3, 50 + 26 + 4 + 2 + 1.0 / 20 - 3.0 / 20 - 1 - 4 - 3, {"50", "32.05", "8.15", "73.9"}, "0.15"},
        {"15", 3, 50 + 26 + 4 + 2 + 1.0 / 15 - 3.0 / 15 - 1 - 4 - 3, {"50", "32.07", "8.2", "73.87"}, "0.2"},
        // 73.9333 in the batch: 50 + 32.07 - 8.13 reads 73.94.
        {"15", 2, 50 + 26 + 4 + 2 + 1.0 / 15 - 2.0 / 15 - 1 - 4 - 3, {"50", "32.07", "8.13", "73.94"}, "0.13"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.strip + std::to_string(c.tabletsSold));
        for (const char *table : {"ItemInfo", "OpeningStock", "Purchase", "PurchaseMaster",
                                  "PurchaseItems", "Sales", "SaleItems", "Cust_Replacement",
                                  "Comp_Replacement", "StockMovement", "ProductionDetails",
                                  "ProductionMaterials", "LocationItem"})
            exec(QStringLiteral("DELETE FROM %1").arg(table));
        addItem("TAB", "P1", "PARACIP 500");
        exec("INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity)"
             " VALUES ('B1', 'TAB', 'P1', 50)");
        buy(1, "2026-04-01", "TAB", "P1", 24, c.strip, 2);
        sell(1, "2026-04-02", "TAB", "P1", c.tabletsSold, c.strip);
        exec("INSERT INTO Cust_Replacement (IssueSlipNo, BatchNo, ItemCode, Unit, Quantity, Rep_Date)"
             " VALUES (1, 'B1', 'P1', ?, 1, '2026-04-03')",
             {QString::fromLatin1(c.strip)});
        exec("INSERT INTO Comp_Replacement (SR, Rep_Date, Batch, ItemCode, Unit, Quantity, MRP)"
             " VALUES (1, '2026-04-04', 'B1', 'P1', ?, 1, 9)",
             {QString::fromLatin1(c.strip)});
        exec("INSERT INTO StockMovement (MoveDate, Category, ItemCode, BatchNo, Kind, RefNo, Quantity)"
             " VALUES ('2026-04-05', 'TAB', 'P1', 'B1', 'CORRECTION', '', 4),"
             " ('2026-04-06', 'TAB', 'P1', 'B1', 'CORRECTION', '', -4)");
        exec("INSERT INTO ProductionDetails (Location, PCode, PDate, Category, ItemCode, Quantity)"
             " VALUES ('Works', 7, '2026-04-07', 'TAB', 'P1', 2),"
             " ('Works', 8, '2026-04-08', 'OWN', 'F1', 1)");
        exec("INSERT INTO ProductionMaterials (PCode, Category, ItemCode, Location,"
             " MaterialCategory, MaterialCode, BatchNo, Quantity)"
             " VALUES (8, 'OWN', 'F1', 'Works', 'TAB', 'P1', 'B1', 3)");
        batch("P1", "B1", c.closing);

        const StockRegister::Figures shown = figures("RETAIL", "TAB", "P1");
        EXPECT_EQ(QStringList({shown.opening, shown.incomings, shown.outgoings, shown.closing}),
                  c.shown);
        const StockRegister::Query in = StockRegister::incomingLines("TAB", "P1");
        const StockRegister::Query out = StockRegister::outgoingLines("TAB", "P1");
        EXPECT_EQ(Numbers::stockText(quantityTotal(in).toDouble()), shown.incomings);
        EXPECT_EQ(Numbers::stockText(quantityTotal(out).toDouble()), shown.outgoings);
        const QStringList incoming = listed(in);
        ASSERT_EQ(incoming.size(), 4) << incoming.join('\n').toStdString();
        EXPECT_EQ(incoming.at(0), QStringLiteral("|01-Apr-2026|1|9|26|%1|B1").arg(c.strip));
        EXPECT_TRUE(incoming.at(1).startsWith("|03-Apr-2026|Return R1|9|0.")) << incoming.at(1).toStdString();
        EXPECT_EQ(incoming.at(2), "|05-Apr-2026|Count||4||B1");
        EXPECT_EQ(incoming.at(3), "|07-Apr-2026|Production 7||2||");
        const QStringList outgoing = listed(out);
        ASSERT_EQ(outgoing.size(), 4) << outgoing.join('\n').toStdString();
        EXPECT_EQ(Numbers::stockText(outgoing.at(0).section('|', 4, 4).toDouble()), c.firstSold);
        EXPECT_EQ(outgoing.at(1), QStringLiteral("|04-Apr-2026|Return 1|9|1|%1|B1").arg(c.strip));
        EXPECT_EQ(outgoing.at(2), "|06-Apr-2026|Count||4||B1");
        EXPECT_EQ(outgoing.at(3), "|08-Apr-2026|Production 8||3||B1");
    }
}

TEST_F(StockRegisterTest, PackNumberFollowsTheLinePricingRule)
{
    const struct
    {
        const char *mode;
        const char *unit;
        double pack;
    } cases[] = {{"RETAIL", "10", 10},      {"RETAIL", "15", 15},     {"RETAIL", "5", 5},
                 {"RETAIL", "1X10", 1},     {"RETAIL", "STRIP", 1},   {"RETAIL", "10's", 1},
                 {"RETAIL", "STRIP15", 1},  {"RETAIL", "TAB10", 1},   {"WHOLESALE", "10", 1},
                 {"Retail", "10", 1}};
    for (const auto &c : cases)
        EXPECT_EQ(StockRegister::packNumber(c.mode, c.unit), c.pack) << c.mode << " " << c.unit;
}

// An item never bought or sold, without opening stock or batches: Opening
// 0, Incomings and Closing empty, Outgoings 0; the code in another category
// closes with the batches that belong to it; an item without its ItemInfo
// row has no figures but the opening.
TEST_F(StockRegisterTest, FiguresOfItemsWithoutMovements)
{
    addParacip();
    addItem("TAB", "Q1", "QUIET");
    const StockRegister::Figures quiet = figures("RETAIL", "TAB", "Q1");
    EXPECT_EQ(quiet.opening, "0");
    EXPECT_EQ(quiet.incomings, "");
    EXPECT_EQ(quiet.outgoings, "0");
    EXPECT_EQ(quiet.closing, "");
    EXPECT_TRUE(listed(StockRegister::incomingLines("TAB", "Q1")).isEmpty());

    exec("INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity) VALUES"
         " ('B0', 'CAP', 'P1', 2.5), ('B1', 'CAP', 'P1', 1)");
    const StockRegister::Figures capsule = figures("RETAIL", "CAP", "P1");
    EXPECT_EQ(capsule.closing, "12"); // B2, and B1, which its opening batch names too
    EXPECT_EQ(capsule.opening, "3.5");
    EXPECT_EQ(capsule.incomings, "");

    exec("INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity) VALUES"
         " ('B0', 'SYR', 'P1', 4)");
    const StockRegister::Figures unknown = figures("RETAIL", "SYR", "P1");
    EXPECT_FALSE(unknown.found);
    EXPECT_EQ(unknown.opening, "4");
    EXPECT_EQ(unknown.incomings + unknown.outgoings + unknown.closing, "");
}

// The item list: a category's items not discontinued, by description,
// narrowed by a typed beginning that is bound, never joined in.
TEST_F(StockRegisterTest, ListsACategorysItemsByATypedBeginning)
{
    addParacip();
    addItem("TAB", "A1", "ASPIRIN");
    addItem("TAB", "X9", "PARACIP OLD", 0, 1);
    addItem("TAB", "D1", "D'COLD");
    const struct
    {
        const char *category;
        const char *typed;
        QStringList items;
    } cases[] = {
        {"TAB", "", {"|A1|ASPIRIN", "|D1|D'COLD", "|P1|PARACIP 500"}},
        {"TAB", "PA", {"|P1|PARACIP 500"}},
        {" TAB ", "pa", {"|P1|PARACIP 500"}},
        {"TAB", "D'", {"|D1|D'COLD"}},
        {"TAB", "D'X", {}},
        {"TAB", "%", {}},
        {"CAP", "", {"|P1|PARACIP CAP"}},
        {"NONE", "", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(listed(StockRegister::items(c.category, c.typed)), c.items)
            << c.category << " " << c.typed;
}

// The print's work table: a row per purchase line with its number, date and
// supplier, a row per sale line with the patient (retail) or the party,
// then the closing row and the blank closing row; without an item nothing
// is written.
TEST_F(StockRegisterTest, FillsTheStockReportsLines)
{
    addParacip();
    const QString details = StockRegister::detailsSql();
    StockRegister retail(db(), "RETAIL");
    EXPECT_EQ(retail.fillDetails("TAB", "P1", "", QDate(2026, 5, 1)).message(), "No Item Seleted");
    EXPECT_TRUE(rows(details).isEmpty());

    ASSERT_TRUE(retail.fillDetails("TAB", "P1", "PARACIP 500", QDate(2026, 5, 1)).done);
    EXPECT_EQ(rows(details),
              QStringList({"INCOMING|1|01-Apr-2026|ACME|20|5|10",
                           "INCOMING|2|03-Apr-2026|ACME|10|5|10",
                           "OUTGOING|1|02-Apr-2026|RAM|30|4|10",
                           "OUTGOING|2|04-Apr-2026|RAM|4|4|1X15",
                           "OUTGOING|3|05-Apr-2026|RAM|6|4|STRIP15",
                           "CLOSING STOCK| |01-May-2026| |12|7.5|10",
                           "CLOSING STOCK| | | |0|0| "}));

    ASSERT_TRUE(StockRegister(db(), "WHOLESALE").fillDetails("TAB", "P1", "X", QDate(2026, 5, 1)).done);
    EXPECT_EQ(rows(details).at(2), "OUTGOING|1|02-Apr-2026|CASH|30|4|10");
    EXPECT_EQ(rows(details).size(), 7);

    ASSERT_TRUE(retail.clearDetails().done);
    EXPECT_EQ(count("StockDetails"), 0);
}
