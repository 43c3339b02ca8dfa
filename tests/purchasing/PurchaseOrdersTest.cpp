/*
 * Tests the purchase order window's rules against a real database: numbering, supplier lists,
 * reorder suggestions, adding and deleting lines, item look-ups and the printed order. Most tests
 * follow the window's path: the suggestions fill the grid, an entry() with some fields changed
 * stands for the editor, and add or removeLine gets both. The first call for a number not yet
 * stored writes the header and the shown lines too; later calls touch the editor's item, and the
 * header only when its day differs and the caller agrees. Results are read back through orderRows
 * or PurchaseOrders itself.
 */
#include "PurchaseOrderFixture.h"

#include "core/StatementTrace.h"
#include "purchasing/PurchaseOrderReport.h"
#include "support/PrintedReports.h"

namespace {

class PurchaseOrdersTest : public PurchaseOrderFixture, public ::testing::Test
{
protected:
    // Builds a new object at each call, so what one step leaves for the next has to come from the
    // database.
    PurchaseOrders orders() { return PurchaseOrders(db()); }

    // Uses EXPECT because gtest's ASSERT macros work only in functions returning void. A failed
    // load is reported here and gives an empty list.
    QList<PurchaseOrderLine> allSuggestions()
    {
        const auto all = orders().suggestions();
        EXPECT_TRUE(all.ok()) << all.message().toStdString();
        return all.ok() ? all->lines : QList<PurchaseOrderLine>();
    }

    // The first "&Add" of PO-12: the suggestions for all items shown, R1
    // at 60 x 4.2 in the editor.
    void firstAdd()
    {
        // The grid proposes R1 at 50 x 4 while the editor holds 60 x 4.2, so the stored line shows
        // which of them won.
        const ActionResult added = orders().add(entry(), allSuggestions(), false);
        ASSERT_TRUE(added.done) << added.message().toStdString();
    }
};

// Joins a line's fields with '|' in the order category, code, description, quantity, unit, rate,
// amount, so that a whole list compares at once and a failure prints readably.
QStringList described(const QList<PurchaseOrderLine> &lines)
{
    QStringList shown;
    for (const PurchaseOrderLine &line : lines)
        shown << QStringList{line.category, line.itemCode, line.description,
                             QString::number(line.quantity), line.unit,
                             QString::number(line.rate), QString::number(line.amount)}
                     .join('|');
    return shown;
}

} // namespace

// One numbering mode with the order numbers already stored and the number New Order must propose;
// an empty proposal leaves the number to the user.
struct NumberingCase
{
    const char *mode;
    QStringList stored;
    const char *proposed;
};

class PurchaseOrderNumbering : public PurchaseOrderFixture,
                               public ::testing::TestWithParam<NumberingCase>
{
};

TEST_P(PurchaseOrderNumbering, NewOrderStepsPastTheNumbersInUse)
{
    numbering(GetParam().mode, "PO-", 10);
    for (const QString &number : GetParam().stored)
        addOrder(number);
    // A mode other than AUTO still loads without failure and gives an empty text. The mode is
    // compared with its case, so "Auto" proposes nothing either.
    const Loaded<QString> number = PurchaseOrders(db()).newOrderNumber();
    ASSERT_TRUE(number.ok()) << number.message().toStdString();
    EXPECT_EQ(*number, QString::fromLatin1(GetParam().proposed));
}

// The second case shows that a gap is filled: with PO-11 and PO-13 in use the proposal is PO-12,
// not PO-14.
INSTANTIATE_TEST_SUITE_P(
    Modes, PurchaseOrderNumbering,
    ::testing::Values(NumberingCase{"AUTO", {}, "PO-11"},
                      NumberingCase{"AUTO", {"PO-11", "PO-13"}, "PO-12"},
                      // Stored trimmed, compared trimmed.
                      NumberingCase{"AUTO", {"PO-11", "PO-12"}, "PO-13"},
                      NumberingCase{"MANUAL", {"PO-11"}, ""},
                      NumberingCase{"Auto", {}, ""}));

// The greatest number is read from the end of an index of the numbers, not
// by reading every order.
TEST_F(PurchaseOrdersTest, TheWindowProposesTheGreatestNumberReadAsANumberPlusOne)
{
    // The number is the whole part that leads the text, after any blanks: " 12" counts as 12 and
    // 12.9 as 12, so both propose 13. Texts without a leading number, and negative ones, leave the
    // proposal at 1, as an empty table does.
    const struct
    {
        QStringList stored;
        const char *proposed;
    } cases[] = {
        {{}, "1"},
        {{"9", "10"}, "11"},  // not 10: the text order would find 9
        {{"PO-11"}, "1"},     // no number leads the text
        {{"7", "PO-40", " 12"}, "13"},
        {{"0099", "100A", "98"}, "101"}, // leading zeros, letters after the number
        {{"-4", "", "X"}, "1"},
        {{"12.9", "3"}, "13"},
    };
    for (const auto &c : cases) {
        // The cases share one database, so the orders of the case before have to go first.
        exec("DELETE FROM PO");
        for (const QString &number : c.stored)
            addOrder(number);
        // Started after the orders are stored, so it records only the statements of the proposal
        // itself.
        StatementTrace trace(db());
        const Loaded<QString> proposed = orders().proposedNumber();
        ASSERT_TRUE(proposed.ok());
        EXPECT_EQ(*proposed, QString::fromLatin1(c.proposed)) << c.stored.join(',').toStdString();
        ASSERT_EQ(trace.statements().size(), 1);
        const QString plan = StatementTrace::planOf(db(), trace.statements().first()).join('\n');
        // SQLite writes "USE TEMP B-TREE" into a plan when it has to sort the rows itself; its
        // absence shows that the index already gives the order.
        EXPECT_TRUE(plan.contains("ixPONumberValue") && !plan.contains("B-TREE")) << plan.toStdString();
    }
}

TEST_F(PurchaseOrdersTest, TheSupplierListsAtLoadAndAfterNewOrder)
{
    EXPECT_EQ(*orders().suppliers(),
              QStringList({"Medi Distributors", "Purchase A/c", "Zed Supplies"}));
    // Accounts of the group 'Supplier' drop out here, while those of 'Sundry Creditors' and
    // 'Purchase Accounts' stay.
    const QStringList afterNew = *orders().newOrderSuppliers();
    EXPECT_TRUE(afterNew.contains("Medi Distributors"));
    EXPECT_TRUE(afterNew.contains("Purchase A/c"));
    EXPECT_FALSE(afterNew.contains("Zed Supplies"));
    EXPECT_FALSE(afterNew.contains("Ram Traders"));
}

TEST_F(PurchaseOrdersTest, ItemsBelowTheirReorderLevelAreSuggested)
{
    // The quantity proposed is the reorder level itself, not the shortfall: R1 has 10 of 50 and is
    // proposed at 50, for 50 x 4 = 200. R2, exactly at its level, and the discontinued R3 are left
    // out.
    EXPECT_EQ(described(allSuggestions()),
              QStringList({"TAB|R1|RANITAB 150|50|STRIP|4|200", "CAP|R4|ROXICAP|12|BOX|7.5|90"}));
    // The link is matched by item code alone, so R4 is found although its link says SYRUP. R1 is
    // linked to another supplier and drops out.
    const auto medi = orders().suggestions(QStringLiteral(" Medi Distributors "));
    ASSERT_TRUE(medi.ok());
    // R2 is linked but at its level; R4 is linked under another category.
    EXPECT_EQ(described(medi->lines), QStringList({"CAP|R4|ROXICAP|12|BOX|7.5|90"}));
    EXPECT_TRUE(orders().suggestions(QStringLiteral("Nobody"))->lines.isEmpty());
}

TEST_F(PurchaseOrdersTest, LeavingShowItemsOrTheSupplierDecidesWhatTheGridShows)
{
    addOrder("PO-9");
    // Only the exact text "ALL" fills the grid on leaving Show Items. Other texts, "all" included,
    // empty it and leave the filling to the supplier box.
    const struct
    {
        const char *showItems;
        const char *orderNo;
        bool showItemsChanges;
        QStringList afterShowItems;
        bool supplierChanges;
        QStringList afterSupplier;
    } cases[] = {
        {"ALL", "PO-12", true, {"R1", "R4"}, false, {}},
        {"all", "PO-12", true, {}, true, {"R4"}},
        {"", "PO-12", true, {}, true, {"R4"}},
        {"Supplier Wise", "PO-12", true, {}, true, {"R4"}},
        // A stored order: its grid stays, except that any other text than
        // "ALL" empties it.
        {"ALL", " PO-9 ", false, {}, false, {}},
        {"Supplier Wise", "PO-9", true, {}, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.showItems) + " " + c.orderNo);
        PurchaseOrderEntry e = entry();
        e.showItems = c.showItems;
        e.orderNo = c.orderNo;
        const auto fromShowItems = orders().showItemsLeft(e);
        ASSERT_TRUE(fromShowItems.ok());
        // No value means the grid stays as it is; a value with an empty list means it is emptied.
        // The codes alone could not tell these apart.
        ASSERT_EQ(fromShowItems->has_value(), c.showItemsChanges);
        QStringList codes;
        if (c.showItemsChanges)
            for (const PurchaseOrderLine &line : (*fromShowItems)->lines)
                codes << line.itemCode;
        EXPECT_EQ(codes, c.afterShowItems);

        const auto fromSupplier = orders().supplierLeft(e);
        ASSERT_TRUE(fromSupplier.ok());
        ASSERT_EQ(fromSupplier->has_value(), c.supplierChanges);
        codes.clear();
        if (c.supplierChanges)
            for (const PurchaseOrderLine &line : (*fromSupplier)->lines)
                codes << line.itemCode;
        EXPECT_EQ(codes, c.afterSupplier);
    }
    // An empty supplier box lists nothing.
    PurchaseOrderEntry e = entry();
    // The order is not stored and Show Items is not "ALL", so the supplier box decides: the result
    // holds a value, with no lines in it.
    e.showItems = QString();
    e.supplier = QString();
    EXPECT_TRUE((*orders().supplierLeft(e))->lines.isEmpty());
}

TEST_F(PurchaseOrdersTest, TheFirstAddStoresTheOrderWithTheShownLines)
{
    firstAdd();
    // R4 comes from the suggestions. The proposed R1 line gives way to the editor's, which is
    // written last, so R1 is stored once, at 60 x 4.2.
    EXPECT_EQ(orderRows(), QStringList({"PO-12|2026-03-02|Medi Distributors",
                                        "PO-12|CAP|R4|12|7.5|BOX",
                                        "PO-12|TAB|R1|60|4.2|STRIP"}));
    const auto lines = orders().lines(" PO-12");
    ASSERT_TRUE(lines.ok());
    // 12 + 60 = 72, and 90 + 252 = 342.
    EXPECT_EQ(lines->totalQuantity, 72);
    EXPECT_EQ(lines->grandTotal, 342);
}

TEST_F(PurchaseOrdersTest, ARefusedLineWritesNothing)
{
    firstAdd();
    const QStringList before = orderRows();
    // Each case spoils one field of a valid entry, so the message and the box to return to can
    // only come from that field.
    const struct
    {
        const char *what;
        std::function<void(PurchaseOrderEntry &)> change;
        const char *message;
        const char *focus;
        MessageKind kind;
    } cases[] = {
        {"no supplier", [](PurchaseOrderEntry &e) { e.supplier = "  "; },
         "Please Select Supplier Name...", "CmbSupplier", MessageKind::Plain},
        {"no number", [](PurchaseOrderEntry &e) { e.orderNo = " "; },
         "Please Enter Purchase Order No....", "CmbPurchaseOrder", MessageKind::Information},
        {"no item", [](PurchaseOrderEntry &e) { e.detail.clear(); },
         "Please Choose Valid Item Code...", "CmbItemCode", MessageKind::Information},
        {"quantity 0", [](PurchaseOrderEntry &e) { e.quantity = typed("0"); },
         "Please Enter Valid Quantity...", "TxtQty", MessageKind::Information},
        {"quantity empty", [](PurchaseOrderEntry &e) { e.quantity.reset(); },
         "Please Enter Valid Quantity...", "TxtQty", MessageKind::Information},
        {"quantity not a number", [](PurchaseOrderEntry &e) { e.quantity = typed("x5"); },
         "Please Enter Valid Quantity...", "TxtQty", MessageKind::Information},
        {"quantity negative", [](PurchaseOrderEntry &e) { e.quantity = typed("-3"); },
         "Please Enter Valid Quantity...", "TxtQty", MessageKind::Information},
        {"quantity stored as 0", [](PurchaseOrderEntry &e) { e.quantity = typed("0.0004"); },
         "Please Enter Valid Quantity...", "TxtQty", MessageKind::Information},
        {"quantity too large", [](PurchaseOrderEntry &e) { e.quantity = typed("1e20"); },
         "Please Enter Valid Quantity...", "TxtQty", MessageKind::Information},
        {"quantity with letters", [](PurchaseOrderEntry &e) { e.quantity = typed("5 box"); },
         "Please Enter Valid Quantity...", "TxtQty", MessageKind::Information},
        {"rate too large", [](PurchaseOrderEntry &e) { e.rate = typed("1e20"); },
         "Please enter a valid Rate.", "TxtRate", MessageKind::Information},
        {"rate negative", [](PurchaseOrderEntry &e) { e.rate = typed("-5"); },
         "Please enter a valid Rate.", "TxtRate", MessageKind::Information},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PurchaseOrderEntry e = entry();
        e.orderNo = "PO-20"; // a new order would be stored first
        c.change(e);
        // With a new number and a filled grid, a check made after storing would leave a header and
        // lines behind.
        const ActionResult result = orders().add(e, allSuggestions(), false);
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.message(), c.message);
        EXPECT_EQ(result.focus, c.focus);
        EXPECT_EQ(result.kind, c.kind);
        EXPECT_EQ(orderRows(), before);
    }
}

TEST_F(PurchaseOrdersTest, AnotherAddReplacesTheItemsLineAndAsksAboutAnotherDay)
{
    firstAdd();
    PurchaseOrderEntry e = entry();
    e.category = "CAP";
    e.itemCode = "R4";
    e.unit = "BOX";
    e.quantity = typed("20");
    e.rate = typed("7.5");
    // The supplier differs from the stored one, but only the date is compared.
    e.supplier = "Zed Supplies"; // the same day: the header stays
    EXPECT_FALSE(*orders().storedOnAnotherDay(e));
    // The last argument is the answer to the question about another day. On the same day it
    // changes nothing, so even true leaves the stored supplier.
    ASSERT_TRUE(orders().add(e, {}, true).done);
    // R4 moves behind R1 because its old line is removed and the new one is written at the end,
    // not changed in place.
    EXPECT_EQ(orderRows(), QStringList({"PO-12|2026-03-02|Medi Distributors",
                                        "PO-12|TAB|R1|60|4.2|STRIP",
                                        "PO-12|CAP|R4|20|7.5|BOX"}));

    e.date = QDate(2026, 3, 5);
    EXPECT_TRUE(*orders().storedOnAnotherDay(e));
    e.quantity = typed("25");
    ASSERT_TRUE(orders().add(e, {}, false).done); // No: the line only
    EXPECT_EQ(orderRows().first(), "PO-12|2026-03-02|Medi Distributors");
    EXPECT_EQ(orderRows().last(), "PO-12|CAP|R4|25|7.5|BOX");
    // A Yes writes the entry's supplier along with its date: Zed Supplies, refused so far, now
    // replaces Medi Distributors.
    ASSERT_TRUE(orders().add(e, {}, true).done); // Yes
    EXPECT_EQ(orderRows().first(), "PO-12|2026-03-05|Zed Supplies");
    // Three further Adds of R4 each replaced its line, so the order still has two.
    EXPECT_EQ(count("PODetails"), 2);
}

// A line keeps its quantity as typed, three decimals at most; the order's
// total quantity holds it. A fourth decimal is refused, the line kept.
TEST_F(PurchaseOrdersTest, AQuantityIsStoredAsTypedToThreeDecimals)
{
    // The cases build on one another: a refused quantity must leave the one stored by the case
    // before. 1.0625 and 2.50049 are refused, not rounded, so 1.125 stays and the total remains 12
    // + 1.125 = 13.125.
    const struct
    {
        const char *typed;
        const char *stored;
        double total; // with R4's 12
        bool refused;
    } cases[] = {
        {"1.125", "1.125", 13.125, false},
        {"1.0625", "1.125", 13.125, true},
        {"2.50049", "1.125", 13.125, true},
        {"2.5", "2.5", 14.5, false},
    };
    firstAdd();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        PurchaseOrderEntry e = entry();
        e.quantity = typed(c.typed);
        const ActionResult result = orders().add(e, {}, false);
        ASSERT_EQ(result.done, !c.refused);
        if (c.refused) {
            EXPECT_EQ(result.message(), "Please Enter Valid Quantity...");
            EXPECT_EQ(result.focus, "TxtQty");
        }
        EXPECT_EQ(rows("SELECT Quantity FROM PODetails WHERE ItemCode = 'R1'"),
                  QStringList{c.stored});
        const auto lines = orders().lines("PO-12");
        ASSERT_TRUE(lines.ok());
        EXPECT_DOUBLE_EQ(lines->totalQuantity, c.total);
    }
}

TEST_F(PurchaseOrdersTest, DeleteRemovesTheEditorsItem)
{
    firstAdd();
    ASSERT_TRUE(orders().removeLine(entry(), {}).done);
    EXPECT_EQ(described(orders().lines("PO-12")->lines),
              QStringList({"CAP|R4|ROXICAP|12|BOX|7.5|90"}));

    // A number not stored yet: the header and the shown lines first.
    PurchaseOrderEntry e = entry();
    e.orderNo = "PO-14";
    // The grid's R1 and R4 are stored with the new header and R1 is then removed, which leaves R4
    // alone.
    ASSERT_TRUE(orders().removeLine(e, allSuggestions()).done);
    EXPECT_EQ(rows("SELECT SupplierName FROM PO WHERE PONo = 'PO-14'"),
              QStringList({"Medi Distributors"}));
    EXPECT_EQ(described(orders().lines("PO-14")->lines),
              QStringList({"CAP|R4|ROXICAP|12|BOX|7.5|90"}));

    // The last line: an empty order with both totals 0.
    e.category = "CAP";
    e.itemCode = "R4";
    // Taking out the last line keeps the order's header; its lines can still be read, as an empty
    // list.
    ASSERT_TRUE(orders().removeLine(e, {}).done);
    const auto empty = orders().lines("PO-14");
    EXPECT_TRUE(empty->lines.isEmpty());
    EXPECT_EQ(empty->totalQuantity, 0);
    EXPECT_EQ(empty->grandTotal, 0);

    // The supplier is required for a delete too, even though the order is already stored.
    e.supplier.clear();
    EXPECT_EQ(orders().removeLine(e, {}).message(), "Please Select Supplier Name...");
}

TEST_F(PurchaseOrdersTest, ShownCellsAreStoredAsShownAndAFailedLineLeavesNoHeader)
{
    addItem("TAB", "D'SOUZA 5", "D'SOUZA TABS", 0, 5, 0, "STRIP");
    // The quote in the code has to reach the table unchanged. A shown line may have a rate of 0,
    // as this item has in the master.
    PurchaseOrderLine quoted{"TAB", "D'SOUZA 5", "D'SOUZA TABS", 5, "STRIP", 0, 0};
    PurchaseOrderEntry e = entry();
    e.orderNo = "PO-30";
    ASSERT_TRUE(orders().storeForPrint(e, {quoted}).done);
    EXPECT_EQ(rows("SELECT Category, ItemCode, Quantity, Rate FROM PODetails"),
              QStringList({"TAB|D'SOUZA 5|5|0"}));
    // Stored already: Print writes nothing more.
    ASSERT_TRUE(orders().storeForPrint(e, allSuggestions()).done);
    EXPECT_EQ(count("PODetails"), 1);

    // An empty rate from the editor is 0.
    e.orderNo = "PO-31";
    // Unlike the quantity, the rate may be left empty; only a negative or too large one is
    // refused.
    e.rate.reset();
    ASSERT_TRUE(orders().add(e, {}, false).done);
    EXPECT_EQ(rows("SELECT Rate FROM PODetails WHERE PONo = 'PO-31'"), QStringList({"0"}));

    // Makes the database itself refuse R4, so the failure comes in the middle of storing, after
    // the entry has passed its checks.
    exec("CREATE TRIGGER refuseR4 BEFORE INSERT ON PODetails WHEN NEW.ItemCode = 'R4'"
         " BEGIN SELECT RAISE(ABORT, 'the disk is full'); END");
    e.orderNo = "PO-32";
    const QStringList before = orderRows();
    // R4 is among the shown lines of this new order, so the trigger stops the Add before it is
    // complete.
    const ActionResult failed = orders().add(e, allSuggestions(), false);
    EXPECT_FALSE(failed.done);
    // A database error is reported as Failed and carries the database's own text, unlike a refused
    // entry with its fixed message.
    EXPECT_EQ(failed.outcome, ActionResult::Outcome::Failed);
    EXPECT_TRUE(failed.message().contains("the disk is full")) << failed.message().toStdString();
    // Neither the header nor a line of PO-32 may remain: the whole Add is stored or none of it.
    EXPECT_EQ(orderRows(), before);
}

TEST_F(PurchaseOrdersTest, TheItemLookUpAndAPickedLine)
{
    // Wrong values are put in first, so the checks below show that the look-up replaces detail,
    // rate and unit with the item's own and reckons the total again: 60 x 4 = 240.
    PurchaseOrderEntry e = entry();
    e.detail.clear();
    e.rate = typed("1");
    e.unit = "BOX";
    ASSERT_TRUE(orders().lookItem(e).ok());
    EXPECT_EQ(e.detail, "RANITAB 150 Minimum Req.:-> 50 Quantity:-> 10");
    EXPECT_EQ(e.unit, "STRIP");
    EXPECT_EQ(shown(e.rate), "4");
    EXPECT_EQ(shown(e.total), "240");
    // Stock holding a fraction of a pack shows it at two decimals.
    exec("UPDATE ItemInfo SET Quantity = ? WHERE ItemCode = 'R1'", {10 + 2.0 / 3});
    ASSERT_TRUE(orders().lookItem(e).ok());
    EXPECT_EQ(e.detail, "RANITAB 150 Minimum Req.:-> 50 Quantity:-> 10.67");

    // A discontinued item typed in is found; a code of another category is
    // not, and leaves the rest as it was.
    e.itemCode = "R3";
    ASSERT_TRUE(orders().lookItem(e).ok());
    EXPECT_TRUE(e.detail.startsWith("RETIRED TAB"));
    // The category is still TAB while R4 belongs to CAP, so nothing is found. The load still
    // succeeds but empties the detail, and with an empty detail an Add is refused.
    e.itemCode = "R4";
    e.rate = typed("9");
    ASSERT_TRUE(orders().lookItem(e).ok());
    EXPECT_EQ(e.detail, "");
    EXPECT_EQ(shown(e.rate), "9");

    // The list of codes leaves out the discontinued R3, which the look-up above found when its
    // code was typed.
    EXPECT_EQ(*orders().itemCodes(" TAB "), QStringList({"R1", "R2"}));
    EXPECT_EQ(*orders().categories(), QStringList({"CAP", "TAB"}));

    // A grid line: its quantity and rate; the unit is the item's.
    const PurchaseOrderLine line{"CAP", "R4", "ROXICAP", 20, "STRIP", 7.25, 145};
    // The line says STRIP but the entry gets the master's BOX. PurchaseOrderMove::intoEditor does
    // the opposite and keeps the unit of the order.
    ASSERT_TRUE(orders().pick(e, line).ok());
    EXPECT_EQ(QStringList({e.category, e.itemCode, e.unit}), QStringList({"CAP", "R4", "BOX"}));
    EXPECT_EQ(e.quantity, 20);
    EXPECT_EQ(e.rate, 7.25);
    // Reckoned from the picked line's own figures: 20 x 7.25 = 145.
    EXPECT_EQ(shown(e.total), "145");
}

// A field the policy alone adds to the lines is stored with a new order's
// proposed lines and with the added one, and read back with them.
TEST_F(PurchaseOrdersTest, AFieldThePolicyAddsIsStoredAndReadBack)
{
    // The column has to be there before a policy names it, since the policy's fields are written
    // to PODetails with each line.
    exec("ALTER TABLE PODetails ADD COLUMN Remark TEXT");
    OrderPolicy policy = OrderPolicy::purchase();
    policy.carried = {{"TxtRemark", "Remark"}};
    PurchaseOrders remarked(db(), policy);
    PurchaseOrderEntry e = entry();
    // The spaces around the text show that a carried field is trimmed when it is stored.
    e.carried["Remark"] = QStringLiteral(" by Friday ");
    const ActionResult added = remarked.add(e, allSuggestions(), false);
    ASSERT_TRUE(added.done) << added.message().toStdString();
    // R4 came from the suggestions, which carry no remark, so its column reads as empty; the
    // editor's remark belongs to R1 alone.
    EXPECT_EQ(rows("SELECT ItemCode, Remark FROM PODetails ORDER BY ItemCode"),
              QStringList({"R1|by Friday", "R4|"}));

    const auto stored = remarked.order("PO-12", PurchaseOrders::LineOrder::ByItemCode);
    ASSERT_TRUE(stored.ok() && stored->has_value());
    const QList<PurchaseOrderLine> &lines = (*stored)->lines.lines;
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].carried.value("Remark"), FieldValue(QStringLiteral("by Friday")));
    PurchaseOrderEntry picked = entry();
    // Emptied so that the remark found after the pick can only come from the line.
    picked.carried.clear();
    ASSERT_TRUE(remarked.pick(picked, lines[0]).ok());
    EXPECT_EQ(picked.carried, lines[0].carried);
    // Clearing the line has to drop the carried fields too, or the remark would pass to the next
    // item added.
    picked.clearLine();
    EXPECT_TRUE(picked.carried.isEmpty());
}

TEST_F(PurchaseOrdersTest, AStoredOrderReadsWithItsAmountsTotalsAndSupplier)
{
    firstAdd();
    const auto order = orders().order(" PO-12 ");
    ASSERT_TRUE(order.ok());
    ASSERT_TRUE(order->has_value());
    EXPECT_EQ((*order)->supplier, "Medi Distributors");
    EXPECT_EQ((*order)->date, QDate(2026, 3, 2));
    EXPECT_EQ(described((*order)->lines.lines),
              QStringList({"CAP|R4|ROXICAP|12|BOX|7.5|90", "TAB|R1|RANITAB 150|60|STRIP|4.2|252"}));
    EXPECT_EQ((*order)->lines.totalQuantity, 72);
    EXPECT_EQ((*order)->lines.grandTotal, 342);
    EXPECT_FALSE(orders().order("PO-99")->has_value());
    // Amounts are rounded per line, the total is their sum.
    addOrder("PO-50");
    // Both products end on half a hundredth: 3 x 0.335 = 1.005 and 1 x 0.005 = 0.005. They come
    // out as 1.00 and 0.00, the even hundredth each time.
    addLine("PO-50", "TAB", "R1", 3, 0.335, "STRIP");
    addLine("PO-50", "TAB", "R2", 1, 0.005, "STRIP");
    const auto odd = orders().lines("PO-50");
    EXPECT_DOUBLE_EQ(odd->lines[0].amount, 1.0);
    EXPECT_DOUBLE_EQ(odd->lines[1].amount, 0.0);
    // Rounding only the sum, 1.005 + 0.005, would give 1.01 and disagree with the amounts shown on
    // the lines.
    EXPECT_DOUBLE_EQ(odd->grandTotal, 1.0);
}

class PurchaseOrderPrint : public PurchaseOrderFixture,
                           public PrintedReports,
                           public ::testing::Test
{
};

TEST_F(PurchaseOrderPrint, ThePrintHoldsTheOrderItsLinesAndTotals)
{
    PurchaseOrders orders(db());
    const auto all = orders.suggestions();
    // The order is stored and read back before printing, so the report is built from what the
    // database holds and not from the editor.
    ASSERT_TRUE(orders.add(entry(), all->lines, false).done);
    const auto order = orders.order("PO-12");
    ASSERT_TRUE(order.ok() && order->has_value());
    Print::CompanyProfile company;
    company.name = "QUORRY MEDICOS";
    company.address = "12 MALL ROAD, AGRA";
    const QStringList lines = printedLines(PurchaseOrderReport::build(**order, company));
    // The whole print as one text, shown when a check fails so that the line which differs can be
    // found.
    const QString all_ = lines.join('\n');
    EXPECT_TRUE(lines.contains("QUORRY MEDICOS")) << all_.toStdString();
    EXPECT_TRUE(lines.contains("Order No. : PO-12 P.O. Date : 02-Mar-2026")) << all_.toStdString();
    EXPECT_TRUE(lines.contains("Supplier : Medi Distributors")) << all_.toStdString();
    // Lines are numbered in the order they were written, so R4 from the suggestions is 1 and the
    // editor's R1 is 2. Rates and amounts print with two decimals, whole quantities without.
    EXPECT_TRUE(lines.contains("1 ROXICAP 12 BOX 7.50 90.00")) << all_.toStdString();
    EXPECT_TRUE(lines.contains("2 RANITAB 150 60 STRIP 4.20 252.00")) << all_.toStdString();
    EXPECT_TRUE(lines.contains("Grand Total 72 342.00")) << all_.toStdString();
}
