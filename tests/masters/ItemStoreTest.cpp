/*
 * Checks how an item is stored, changed, renamed, listed and matched by its description, mostly by
 * comparing table rows after the call. Most tests use two helpers: save() without a picked item
 * stores a new one, and with the PickedItem that pick() returned it updates the row that was
 * loaded. The form carries what the user wants, while the picked item keeps the key, priority and
 * quantity as they stood at loading. A test therefore edits the form and leaves the picked item
 * alone, and picks again after a rename before it changes the item further.
 */
#include "MastersFixture.h"

#include "core/Dates.h"
#include "core/Numbers.h"
#include "masters/BatchCategory.h"
#include "masters/ItemNumbering.h"
#include "masters/ItemPricing.h"
#include "masters/ItemStore.h"
#include "masters/OpeningBatches.h"
#include "support/TypedFigures.h"

#include <functional>

namespace {

// Handed to each save() below; it shows up as the expiry of the empty batch that a new item
// without stock gets.
const QDate kExpiry(2028, 3, 13);

// A new item as the window hands it over after the sale price was typed.
ItemForm newItem(const QString &category, const QString &itemCode, const QString &description,
                 const char *quantity = "0")
{
    // Given a category, a code and a description, this form passes the checks as it stands, so a
    // test changes just the fields it is about. The rate of 100 gives a purchase rate of 80, and
    // Paracip gives the rack P.
    ItemForm form;
    form.category = category;
    form.itemCode = itemCode;
    form.unit = QStringLiteral("STRIP");
    form.description = description;
    form.rate = 100;
    form.minSalePrice = form.rate;
    form.maxSalePrice = form.rate;
    form.purchaseRate = ItemPricing::purchasePrice(form.rate);
    form.quantity = typed(quantity);
    form.rack = description.left(1);
    form.priority = 1;
    return form;
}

} // namespace

// Adds the two steps of the item window to the shared fixture: loading a stored item and saving a
// form. Each call makes its own ItemStore, so nothing passes from one call to the next but the
// database rows and the picked item the test holds.
class ItemStoreTest : public MastersTest
{
protected:
    // A null `picked` means a new item. Otherwise it tells which row to update, even when the form
    // already holds another category or code.
    ItemSaveResult save(const ItemForm &form, const PickedItem *picked = nullptr)
    {
        return ItemStore(db()).save(form, picked, kExpiry);
    }

    // Loads a stored item as the pick does.
    std::pair<ItemForm, PickedItem> pick(const QString &category, const QString &itemCode)
    {
        const Loaded<std::optional<ItemForm>> loaded = ItemStore(db()).load(category, itemCode);
        // The outer result says whether the query ran, the optional whether the item exists.
        // EXPECT_TRUE does not end the test, so the next line falls back to an empty form instead
        // of reading a value that is not there.
        EXPECT_TRUE(loaded.ok() && loaded->has_value());
        const ItemForm form = loaded.valueOr(std::nullopt).value_or(ItemForm());
        // Taken before the test edits the form. These values let save() find the stored row after
        // the key was changed, and tell a typed quantity from one left alone.
        return {form, PickedItem{form.category, form.itemCode, form.priority, form.quantity}};
    }
};

TEST_F(ItemStoreTest, NewItemWithoutStockWritesItsUnitItsRowAndOneEmptyBatch)
{
    const Loaded<ItemNumbering::NewItem> number = ItemNumbering(db()).newItem();
    ASSERT_TRUE(number.ok() && number->ok);
    EXPECT_EQ(number->itemCode, QStringLiteral("IT101"));
    EXPECT_EQ(number->priority, 1);

    // The blanks around TAB are dropped on saving: the ItemInfo row below holds plain TAB.
    ItemForm form = newItem(QStringLiteral(" TAB "), number->itemCode, QStringLiteral("Paracip"));
    form.priority = number->priority;
    const ItemSaveResult result = save(form);
    EXPECT_TRUE(result.done) << result.message().toStdString();
    EXPECT_FALSE(result.enterBatches);

    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM UnitMaster")), QStringList{"STRIP|STRIP|1"});
    // The text follows the column order of ItemInfo: code, description and unit come first, then
    // quantity 0 and sale price 100; 80 is the purchase price, and the category is followed by
    // priority 1 and the lowest and highest sale price. An empty tax and the rack P end it. A
    // column added to the table changes this text.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM ItemInfo")),
              QStringList{"IT101|Paracip|STRIP|0|100|0|0|0|80|0|TAB|1|100|100|0||P"});
    // Expiry, batch number, code and quantity: the batch has no number and holds 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM LocationItem")),
              QStringList{"2028-03-13||IT101|0"});
    EXPECT_EQ(count(QStringLiteral("OpeningStock")), 0);
}

TEST_F(ItemStoreTest, NewItemWithStockAsksForItsBatchesAndTakesTheLastPlace)
{
    addItem(QStringLiteral("TAB"), QStringLiteral("IT101"), QStringLiteral("a"), 1);
    ItemForm form = newItem(QStringLiteral("TAB"), QStringLiteral("IT102"), QStringLiteral("b"),
                            "10");
    form.priority = 2;
    // With an opening quantity of 10 the save writes no batch and sets enterBatches, because the
    // batches still have to be entered. Without stock it writes the empty batch itself and leaves
    // the flag off.
    const ItemSaveResult result = save(form);
    EXPECT_TRUE(result.done);
    EXPECT_TRUE(result.enterBatches);
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemCode, Quantity, Priority FROM ItemInfo ORDER BY Priority")),
              QStringList({"IT101|0|1", "IT102|10|2"}));
    EXPECT_EQ(count(QStringLiteral("LocationItem")), 0);
}

TEST_F(ItemStoreTest, EachRefusalShowsItsTextMovesTheFocusAndWritesNothing)
{
    // Apart from the purchase price case, each one spoils a single field of a valid form, so the
    // message can be traced to it. A figure below 0 and a text that is no number are told apart: a
    // discount of "-5" cannot be below 0, while "-5%" is not a valid discount at all. Range and
    // decimals count too, so a discount of 101 and a quantity of 1.2345 are refused.
    const struct
    {
        std::function<void(ItemForm &)> change;
        const char *message;
        const char *focus;
    } cases[] = {
        {[](ItemForm &f) { f.category = QStringLiteral("  "); }, "Please enter or select category...",
         "CmbCategory"},
        {[](ItemForm &f) { f.itemCode.clear(); }, "Please Enter Item Code", "CmbItemcode"},
        {[](ItemForm &f) { f.unit.clear(); }, "Please Select Item Unit", "CmbUnit"},
        {[](ItemForm &f) { f.description = QStringLiteral(" "); },
         "Please Enter Description For The Item.", "TxtDescription"},
        {[](ItemForm &f) {
             // Both fields are needed: a purchase price of 0 is refused only together with stock.
             // The same price without stock is accepted further down.
             f.quantity = typed("5");
             f.purchaseRate = typed("0");
         },
         "Please Enter Purchase Price for Opening Stock", "TxtPurchasePrice"},
        {[](ItemForm &f) { f.quantity = typed("-2"); },
         "The opening quantity cannot be below 0.", "TxtQuantity"},
        {[](ItemForm &f) { f.rate = typed("-30"); }, "The sale price cannot be below 0.",
         "TxtRate"},
        {[](ItemForm &f) { f.minSalePrice = typed(" -0.5"); },
         "The minimum sale price cannot be below 0.", "TxtMinSalePrice"},
        {[](ItemForm &f) { f.purchaseRate = typed("-8"); },
         "The purchase rate cannot be below 0.", "TxtPurchasePrice"},
        {[](ItemForm &f) { f.discount = typed("-5"); }, "The discount cannot be below 0.",
         "TxtDiscount"},
        // No number, or past its range: never stored as some other figure.
        {[](ItemForm &f) { f.rate = typed("1e20"); }, "Please enter a valid Sale Price.",
         "TxtRate"},
        {[](ItemForm &f) { f.rate = typed("abc"); }, "Please enter a valid Sale Price.",
         "TxtRate"},
        {[](ItemForm &f) { f.minSalePrice = typed("1000000000"); },
         "Please enter a valid Min. Sale Price.", "TxtMinSalePrice"},
        {[](ItemForm &f) { f.purchaseRate = typed("80 Rs"); },
         "Please enter a valid Purchase Rate.", "TxtPurchasePrice"},
        {[](ItemForm &f) { f.discount = typed("-5%"); }, "Please enter a valid Discount %.",
         "TxtDiscount"},
        {[](ItemForm &f) { f.discount = typed("101"); }, "Please enter a valid Discount %.",
         "TxtDiscount"},
        {[](ItemForm &f) { f.quantity = typed("abc"); }, "Please enter a valid Quantity.",
         "TxtQuantity"},
        {[](ItemForm &f) { f.quantity = typed("1.2345"); },
         "Please enter a valid Quantity.", "TxtQuantity"},
        {[](ItemForm &f) { f.quantity = typed("1e20"); }, "Please enter a valid Quantity.",
         "TxtQuantity"},
        {[](ItemForm &f) { f.reorderLevel = typed("ten"); },
         "Please enter a valid Reorder-Level.", "TxtMinLevel"},
        {[](ItemForm &f) { f.rate = typed("99999999999"); },
         "Please enter a valid Sale Price.", "TxtRate"},
        // A tax the master does not hold.
        {[](ItemForm &f) { f.tax = QStringLiteral("GST 12"); }, "Please enter a valid Tax Type.",
         "cmbTaxType"},
    };
    for (const auto &c : cases) {
        // A fresh form for each case keeps one case's change out of the next.
        ItemForm form = newItem(QStringLiteral("TAB"), QStringLiteral("IT101"), QStringLiteral("Paracip"));
        c.change(form);
        const ItemSaveResult result = save(form);
        EXPECT_EQ(result.outcome, ActionResult::Outcome::Refused) << c.message;
        EXPECT_EQ(result.message(), QLatin1String(c.message));
        EXPECT_EQ(result.focus, QLatin1String(c.focus));
    }
    EXPECT_EQ(count(QStringLiteral("ItemInfo")), 0);
    // None of these refusals leaves the unit STRIP behind. The refusal of a taken key differs, as
    // the next test shows: there the new unit stays.
    EXPECT_EQ(count(QStringLiteral("UnitMaster")), 0);
    EXPECT_EQ(count(QStringLiteral("LocationItem")), 0);

    // A picked item is refused alike.
    addItem(QStringLiteral("TAB"), QStringLiteral("IT7"), QStringLiteral("Aspiro"), 1);
    auto [stored, picked] = pick(QStringLiteral("TAB"), QStringLiteral("IT7"));
    const QStringList before = rows(QStringLiteral("SELECT * FROM ItemInfo"));
    stored.rate = typed("-30");
    const ItemSaveResult update = save(stored, &picked);
    EXPECT_EQ(update.message(), QStringLiteral("The sale price cannot be below 0."));
    EXPECT_EQ(update.focus, QStringLiteral("TxtRate"));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM ItemInfo")), before);
    // A stored item's stock may be corrected below 0, but not past the range.
    stored.rate = typed("100");
    // With the rate back at a valid 100, the quantity is the one fault left. The refused save
    // changed nothing, so the same picked item still fits the stored row.
    stored.quantity = typed("-10000000");
    EXPECT_EQ(save(stored, &picked).message(), QStringLiteral("Please enter a valid Quantity."));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM ItemInfo")), before);
    // A share of a pack loaded and left as it stands is neither typed nor
    // written.
    exec(QStringLiteral("UPDATE ItemInfo SET Quantity = 1.0 / 3"));
    // One third has more decimals than 1.2345, which was refused as typed. It passes here because
    // the form's quantity still equals the picked one and so does not count as typed.
    auto [third, thirdPicked] = pick(QStringLiteral("TAB"), QStringLiteral("IT7"));
    const ItemSaveResult kept = save(third, &thirdPicked);
    EXPECT_TRUE(kept.done) << kept.message().toStdString();
    exec(QStringLiteral("DELETE FROM ItemInfo"));

    // With no stock a purchase price of 0 is fine.
    ItemForm free = newItem(QStringLiteral("TAB"), QStringLiteral("IT101"), QStringLiteral("Paracip"));
    free.purchaseRate = typed("0");
    EXPECT_TRUE(save(free).done);

    // A tax of the master's list, in any letter case, is taken.
    exec(QStringLiteral("INSERT INTO Tax VALUES ('GST 12', 12)"));
    // The form's "gst 12" matches the GST 12 just inserted. That insert must stay below the table
    // of refusals, whose last case needs the tax to be unknown.
    ItemForm taxed = newItem(QStringLiteral("TAB"), QStringLiteral("IT102"), QStringLiteral("Taxed"));
    taxed.tax = QStringLiteral("gst 12");
    EXPECT_TRUE(save(taxed).done);
}

TEST_F(ItemStoreTest, SameCodeIsRefusedInItsCategoryOnlyAndTheNewUnitStays)
{
    addItem(QStringLiteral("TAB"), QStringLiteral("IT101"), QStringLiteral("Paracip"), 1);
    exec(QStringLiteral("INSERT INTO LocationItem VALUES ('2027-01-01', '', 'IT101', 0)"));
    // "tab" and "it101" are the stored TAB and IT101 in other letters, which makes them the same
    // key.
    ItemForm form = newItem(QStringLiteral("tab"), QStringLiteral("it101"), QStringLiteral("Other"));
    form.unit = QStringLiteral("BOTTLE");
    const ItemSaveResult refused = save(form);
    EXPECT_EQ(refused.outcome, ActionResult::Outcome::Refused);
    EXPECT_EQ(refused.message(),
              QStringLiteral("An Item with this Item Code already exist in the selected category"));
    EXPECT_EQ(count(QStringLiteral("ItemInfo")), 1);
    // The refusal does not take the new unit back. A failing statement does, as
    // AFailingStatementKeepsNothingAndSaysWhy checks with BOX.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM UnitMaster")), QStringList{"BOTTLE|BOTTLE|1"});

    // A batch row carries a code but no category, so the empty batch of IT101 serves the syrup's
    // it101 as well. It keeps its own expiry, 2027-01-01, and no second row with kExpiry is added.
    form.category = QStringLiteral("SYRUP");
    EXPECT_TRUE(save(form).done);
    EXPECT_EQ(count(QStringLiteral("ItemInfo")), 2);
    // The code's empty batch is not stored twice.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM LocationItem")), QStringList{"2027-01-01||IT101|0"});
}

TEST_F(ItemStoreTest, PickLoadsEveryFieldAndAnUpdateKeepsFlagsAndStockSoldSince)
{
    exec(QStringLiteral("INSERT INTO ItemInfo VALUES ('IT101', 'Paracip', 'STRIP', 50, 100, 5, 10,"
                        " 1, 80, 1, 'TAB', 3, 95, 110, 1, 'GST 12', 'R4')"));
    auto [form, picked] = pick(QStringLiteral("TAB"), QStringLiteral("IT101"));
    EXPECT_EQ(form.quantity, 50);
    EXPECT_EQ(form.maxSalePrice, 110);
    EXPECT_EQ(form.rack, QStringLiteral("R4"));
    EXPECT_EQ(form.tax, QStringLiteral("GST 12"));

    // A bill sells 5 while the item is on screen; the user changes the name.
    exec(QStringLiteral("UPDATE ItemInfo SET Quantity = 45"));
    // The form and the picked item both still say 50, so the quantity counts as untouched and the
    // 45 in the table stands. Writing the form's 50 would put the 5 sold back into stock.
    form.description = QStringLiteral("Paracip 500");
    EXPECT_TRUE(save(form, &picked).done);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM ItemInfo")),
              QStringList{"IT101|Paracip 500|STRIP|45|100|5|10|1|80|1|TAB|3|95|110|1|GST 12|R4"});

    // A quantity the user typed is written.
    std::tie(form, picked) = pick(QStringLiteral("TAB"), QStringLiteral("IT101"));
    // 60 differs from the 45 that the second pick loaded, so it is written. Such a correction adds
    // no batch: LocationItem stays empty.
    form.quantity = 60;
    EXPECT_TRUE(save(form, &picked).done);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Quantity FROM ItemInfo")).toDouble(), 60);
    EXPECT_EQ(count(QStringLiteral("LocationItem")), 0);
}

TEST_F(ItemStoreTest, RenameIsCarriedIntoEveryTableThatNamesTheItem)
{
    addItem(QStringLiteral("TAB"), QStringLiteral("IT1"), QStringLiteral("Paracip"), 1);
    addItem(QStringLiteral("TAB"), QStringLiteral("IT2"), QStringLiteral("Other"), 2);
    // These tables name an item in columns called Category and ItemCode, so one loop can fill and
    // check them all. Each gets a row for IT1 and one for IT2; the row of IT2 shows that the
    // rename touches no other item.
    const char *const named[] = {"ItemSupplier", "PODetails", "PriceHistory", "ProductionDetails",
                                 "PurchaseItems", "SaleItems", "SODetails", "PurPriceHistory",
                                 "OpeningStock"};
    for (const char *table : named) {
        // A table name cannot be bound as a parameter, so it is put into the statement's text,
        // while the code is bound.
        for (const char *code : {"IT1", "IT2"})
            exec(QStringLiteral("INSERT INTO %1 (Category, ItemCode) VALUES ('TAB', ?)")
                     .arg(QLatin1String(table)),
                 {QLatin1String(code)});
    }
    // IT1 stands once as the product and once as the raw material, so the rename has to reach both
    // pairs of columns.
    exec(QStringLiteral("INSERT INTO ProductComposition VALUES ('TAB', 'IT1', 'TAB', 'IT2', 'STRIP', 1, 1)"));
    exec(QStringLiteral("INSERT INTO ProductComposition VALUES ('TAB', 'IT2', 'TAB', 'IT1', 'STRIP', 1, 1)"));
    exec(QStringLiteral("INSERT INTO LocationItem VALUES ('2028-01-01', 'B1', 'IT1', 4)"));

    auto [form, picked] = pick(QStringLiteral("TAB"), QStringLiteral("IT1"));
    form.category = QStringLiteral("CAP");
    form.itemCode = QStringLiteral("IT9");
    EXPECT_TRUE(save(form, &picked).done);

    for (const char *table : named)
        EXPECT_EQ(rows(QStringLiteral("SELECT Category, ItemCode FROM %1 ORDER BY ItemCode")
                           .arg(QLatin1String(table))),
                  QStringList({"TAB|IT2", "CAP|IT9"}))
            << table;
    EXPECT_EQ(rows(QStringLiteral("SELECT category, itemcode, rowmaterialcategory, rowmaterialcode"
                                  " FROM ProductComposition ORDER BY category")),
              QStringList({"CAP|IT9|TAB|IT2", "TAB|IT2|CAP|IT9"}));
    // The batch row names no category. It follows the rename because no other item uses the code
    // IT1; the next test has two that do.
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemCode FROM LocationItem")), QStringList{"IT9"});
    EXPECT_EQ(rows(QStringLiteral("SELECT Category, ItemCode, Priority FROM ItemInfo ORDER BY Priority")),
              QStringList({"CAP|IT9|1", "TAB|IT2|2"}));
}

TEST_F(ItemStoreTest, BatchesStayWithTheOldCodeWhileAnotherCategoryUsesIt)
{
    addItem(QStringLiteral("TAB"), QStringLiteral("IT1"), QStringLiteral("Paracip"), 1);
    addItem(QStringLiteral("SYRUP"), QStringLiteral("IT1"), QStringLiteral("Paracip syrup"), 2);
    exec(QStringLiteral("INSERT INTO LocationItem VALUES ('2028-01-01', 'B1', 'IT1', 4)"));

    // No document names B1, so it belongs to the first category by name. That is SYRUP, although
    // TAB has the lower priority, and the batch therefore keeps IT1 when the tablet becomes IT7.
    auto [form, picked] = pick(QStringLiteral("TAB"), QStringLiteral("IT1"));
    form.itemCode = QStringLiteral("IT7");
    EXPECT_TRUE(save(form, &picked).done);
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemCode FROM LocationItem")), QStringList{"IT1"});
}

// One code in three categories, each with a batch its own documents brought
// in, and a batch nothing names, which the first category holds: a new code
// for one of them takes that category's batches, and the returns of them,
// along and leaves the others', so every item's stock stays the sum of the
// batches that belong to it.
TEST_F(ItemStoreTest, ANewCodeTakesTheBatchesOfItsOwnCategoryOnly)
{
    // The last figure is the item's stock, and the batches below add up to it: C1 with 3 and U1
    // with 1 make the 4 of CAP, S1 holds the 7 of SYRUP and T1 the 5 of TAB.
    addItem(QStringLiteral("CAP"), QStringLiteral("IT1"), QStringLiteral("Paracip cap"), 1, 4);
    addItem(QStringLiteral("SYRUP"), QStringLiteral("IT1"), QStringLiteral("Paracip syrup"), 2, 7);
    addItem(QStringLiteral("TAB"), QStringLiteral("IT1"), QStringLiteral("Paracip"), 3, 5);
    exec(QStringLiteral("INSERT INTO LocationItem VALUES ('2028-01-01', 'C1', 'IT1', 3),"
                        " ('2028-01-01', 'U1', 'IT1', 1), ('2029-01-01', 'S1', 'IT1', 7),"
                        " ('2030-01-01', 'T1', 'IT1', 5)"));
    // What ties a batch to a category is a document row: the purchases give C1 to CAP and T1 to
    // TAB, the opening stock gives S1 to SYRUP. U1 is in neither and so falls to CAP.
    exec(QStringLiteral("INSERT INTO PurchaseItems (Category, ItemCode, BatchNo)"
                        " VALUES ('CAP', 'IT1', 'C1'), ('TAB', 'IT1', 'T1')"));
    exec(QStringLiteral("INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity)"
                        " VALUES ('S1', 'SYRUP', 'IT1', 7)"));
    // stockOf() returns an SQL expression that is put in as the fourth column. Each line thus ends
    // with the stored quantity and the sum of the item's batches, and the two must agree.
    const QString stock = QStringLiteral("SELECT Category, ItemCode, Quantity, %1 FROM ItemInfo"
                                         " ORDER BY Priority")
                              .arg(BatchCategory::stockOf(QStringLiteral("ItemInfo")));
    // A sale return of the syrup's batch, one to the supplier of the capsules'.
    exec(QStringLiteral("INSERT INTO Cust_Replacement (IssueSlipNo, BatchNo, ItemCode)"
                        " VALUES (1, 'S1', 'IT1')"));
    exec(QStringLiteral("INSERT INTO Comp_Replacement (SR, Batch, ItemCode) VALUES (1, 'C1', 'IT1')"));
    // The words "sold" and "bought" tell the return rows from the batch rows in one list. The
    // expected lists have "bought C1" before "C1" and "sold S1" between "S1" and "T1", so they
    // rely on a sort that ignores letter case.
    const QString batches = QStringLiteral(
        "SELECT BatchNo, ItemCode FROM LocationItem"
        " UNION ALL SELECT 'sold ' || BatchNo, ItemCode FROM Cust_Replacement"
        " UNION ALL SELECT 'bought ' || Batch, ItemCode FROM Comp_Replacement ORDER BY 1");

    // The cases build on each other, each starting from the rows the one before it left, so their
    // order matters. Moving SYRUP to IT7 puts S1 under that code, and this is why TAB is later
    // refused there. The refusal leaves TAB on IT1, where the last case picks it up.
    const struct
    {
        const char *category;
        const char *from;
        const char *to;
        bool refused;
        QStringList batches;
        QStringList stock; // each item's stock and the sum of its batches
    } changes[] = {
        {"SYRUP", "IT1", "IT7", false,
         {"bought C1|IT1", "C1|IT1", "S1|IT7", "sold S1|IT7", "T1|IT1", "U1|IT1"},
         {"CAP|IT1|4|4", "SYRUP|IT7|7|7", "TAB|IT1|5|5"}},
        // The first category, which holds the batch nothing names.
        {"CAP", "IT1", "IT8", false,
         {"bought C1|IT8", "C1|IT8", "S1|IT7", "sold S1|IT7", "T1|IT1", "U1|IT8"},
         {"CAP|IT8|4|4", "SYRUP|IT7|7|7", "TAB|IT1|5|5"}},
        // Into the batches of another item: refused, nothing changed.
        {"TAB", "IT1", "IT7", true,
         {"bought C1|IT8", "C1|IT8", "S1|IT7", "sold S1|IT7", "T1|IT1", "U1|IT8"},
         {"CAP|IT8|4|4", "SYRUP|IT7|7|7", "TAB|IT1|5|5"}},
        // The last item of the code: every batch row of it follows.
        {"TAB", "IT1", "IT9", false,
         {"bought C1|IT8", "C1|IT8", "S1|IT7", "sold S1|IT7", "T1|IT9", "U1|IT8"},
         {"CAP|IT8|4|4", "SYRUP|IT7|7|7", "TAB|IT9|5|5"}},
    };
    for (const auto &c : changes) {
        // Adds the change at hand to each failure message of this pass, those raised inside pick()
        // included.
        SCOPED_TRACE(std::string(c.category) + " " + c.from + " to " + c.to);
        auto [form, picked] = pick(QLatin1String(c.category), QLatin1String(c.from));
        form.itemCode = QLatin1String(c.to);
        const ItemSaveResult saved = save(form, &picked);
        EXPECT_EQ(saved.outcome,
                  c.refused ? ActionResult::Outcome::Refused : ActionResult::Outcome::Succeeded)
            << saved.message().toStdString();
        EXPECT_EQ(rows(batches), c.batches);
        EXPECT_EQ(rows(stock), c.stock);
    }
}

TEST_F(ItemStoreTest, ACodeIsNotRenamedOntoTheBatchesOfAnotherItem)
{
    addItem(QStringLiteral("TAB"), QStringLiteral("IT1"), QStringLiteral("Paracip"), 1);
    addItem(QStringLiteral("SYRUP"), QStringLiteral("IT2"), QStringLiteral("Cofsil"), 2);
    exec(QStringLiteral("INSERT INTO LocationItem VALUES ('2028-01-01', 'B1', 'IT1', 4)"));
    // Both items have a batch numbered B1, so under one code the number would no longer tell the 4
    // of one from the 7 of the other.
    exec(QStringLiteral("INSERT INTO LocationItem VALUES ('2029-01-01', 'B1', 'IT2', 7)"));

    auto [form, picked] = pick(QStringLiteral("TAB"), QStringLiteral("IT1"));
    // The key TAB with "it2" is free, since IT2 belongs to SYRUP. The refusal comes from the
    // batches alone, which are found whatever the letter case.
    form.itemCode = QStringLiteral("it2");
    const ItemSaveResult refused = save(form, &picked);
    EXPECT_EQ(refused.outcome, ActionResult::Outcome::Refused);
    EXPECT_EQ(refused.message(),
              QStringLiteral("Batches of another item are stored under this Item-Code.\n"
                             "Please enter another Item Code."));
    EXPECT_EQ(refused.focus, QStringLiteral("CmbItemcode"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Category, ItemCode FROM ItemInfo ORDER BY Priority")),
              QStringList({"TAB|IT1", "SYRUP|IT2"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemCode, Quantity FROM LocationItem ORDER BY ItemCode")),
              QStringList({"IT1|4", "IT2|7"}));

    // A code without batches is taken, and so is the item's own code in other letters.
    form.itemCode = QStringLiteral("IT3");
    EXPECT_TRUE(save(form, &picked).done);
    // The item is stored under IT3 now, so it is picked again before the next change. Its own
    // batch does not count as another item's, and takes over the new spelling "it3".
    std::tie(form, picked) = pick(QStringLiteral("TAB"), QStringLiteral("IT3"));
    form.itemCode = QStringLiteral("it3");
    EXPECT_TRUE(save(form, &picked).done);
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemCode, Quantity FROM LocationItem ORDER BY Quantity")),
              QStringList({"it3|4", "IT2|7"}));
}

TEST_F(ItemStoreTest, AProductsGodownRowsFollowItsNewCategoryAndCode)
{
    addItem(QStringLiteral("TAB"), QStringLiteral("IT1"), QStringLiteral("Paracip"), 1);
    addItem(QStringLiteral("SYRUP"), QStringLiteral("IT1"), QStringLiteral("Paracip syrup"), 2);
    // The godown rows below use the columns of LocationItem differently: the first holds the
    // location's name instead of an expiry, and BatchNo holds the product's category.
    exec(QStringLiteral("INSERT INTO Location VALUES ('Main', '', '', 'Yes', 'No')"));
    exec(QStringLiteral("INSERT INTO LocationItem VALUES ('Main', 'TAB', 'IT1', 60)"));
    exec(QStringLiteral("INSERT INTO LocationItem VALUES ('Main', 'SYRUP', 'IT1', 40)"));

    auto [form, picked] = pick(QStringLiteral("TAB"), QStringLiteral("IT1"));
    form.category = QStringLiteral("CAP");
    form.itemCode = QStringLiteral("IT7");
    EXPECT_TRUE(save(form, &picked).done);
    // BatchNo has to change from TAB to CAP along with the code. The syrup's row has the same code
    // and the same location, so the category is all that keeps it out of the rename.
    EXPECT_EQ(rows(QStringLiteral("SELECT BatchNo, ItemCode, Quantity FROM LocationItem"
                                  " ORDER BY BatchNo")),
              QStringList({"CAP|IT7|60", "SYRUP|IT1|40"}));
}

TEST_F(ItemStoreTest, UpdateRefusesATakenKeyButTakesALetterCaseChange)
{
    addItem(QStringLiteral("tab"), QStringLiteral("IT1"), QStringLiteral("Paracip"), 1);
    addItem(QStringLiteral("SYRUP"), QStringLiteral("IT2"), QStringLiteral("Other"), 2);
    addItem(QStringLiteral("tab"), QStringLiteral("IT3"), QStringLiteral("Third"), 3);

    // The category is stored as "tab" and asked for as "TAB", so loading ignores letter case too.
    auto [form, picked] = pick(QStringLiteral("TAB"), QStringLiteral("IT1"));
    // Taken keys, also in the picked item's own category typed in other letters.
    const struct
    {
        const char *category;
        const char *itemCode;
    } taken[] = {{"syrup", "it2"}, {"TAB", "IT3"}, {"Tab", "it3"}};
    // Each pair matches a stored key of another item once letter case is ignored. There are no
    // batches in this test, so the key alone causes the refusal. The focus goes to the category
    // here, while a refusal over batches sends it to the item code.
    for (const auto &key : taken) {
        form.category = QLatin1String(key.category);
        form.itemCode = QLatin1String(key.itemCode);
        const ItemSaveResult refused = save(form, &picked);
        EXPECT_EQ(refused.message(), QStringLiteral("Category and Item-Code Already Exist"))
            << key.category << " " << key.itemCode;
        EXPECT_EQ(refused.focus, QStringLiteral("CmbCategory"));
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Category, ItemCode FROM ItemInfo ORDER BY Priority")),
              QStringList({"tab|IT1", "SYRUP|IT2", "tab|IT3"}));

    form.category = QStringLiteral("TAB");
    form.itemCode = QStringLiteral("IT1");
    // The one row this key matches is the picked item itself, so it is no clash, and the new
    // spelling of the category is stored.
    EXPECT_TRUE(save(form, &picked).done);
    EXPECT_EQ(rows(QStringLiteral("SELECT Category FROM ItemInfo WHERE ItemCode = 'IT1'")),
              QStringList{"TAB"});
}

TEST_F(ItemStoreTest, AFailingStatementKeepsNothingAndSaysWhy)
{
    addItem(QStringLiteral("TAB"), QStringLiteral("IT1"), QStringLiteral("Paracip"), 1);
    exec(QStringLiteral("INSERT INTO SaleItems (Category, ItemCode) VALUES ('TAB', 'IT1')"));
    // The last table of the rename is gone.
    exec(QStringLiteral("DROP TABLE OpeningStock"));

    auto [form, picked] = pick(QStringLiteral("TAB"), QStringLiteral("IT1"));
    form.itemCode = QStringLiteral("IT5");
    form.unit = QStringLiteral("BOX");
    const ItemSaveResult result = save(form, &picked);
    // Failed and not Refused: the form passed its checks, and the database then reported an error.
    // Its text has to reach the user, so the message must name the table.
    EXPECT_EQ(result.outcome, ActionResult::Outcome::Failed);
    EXPECT_EQ(result.kind, MessageKind::Critical);
    EXPECT_TRUE(result.message().startsWith(QLatin1String("The item could not be saved.")));
    EXPECT_TRUE(result.message().contains(QLatin1String("OpeningStock"), Qt::CaseInsensitive))
        << result.message().toStdString();
    // The item, its sale line and the new unit BOX must all be as before. This needs the writes of
    // one save to stand or fall together, the unit's included.
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemCode FROM ItemInfo")), QStringList{"IT1"});
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemCode FROM SaleItems")), QStringList{"IT1"});
    EXPECT_EQ(count(QStringLiteral("UnitMaster")), 0);
}

// The list is ordered by description, items of one description as they were
// stored; the warning of a same description finds the first such item by
// category and code, and its row in that order.
TEST_F(ItemStoreTest, TheListOrdersByDescriptionAndTheSameDescriptionFindsItsRow)
{
    addItem(QStringLiteral("TAB"), QStringLiteral("IT4"), QStringLiteral("Paracip"), 1);
    addItem(QStringLiteral("SYRUP"), QStringLiteral("IT3"), QStringLiteral("aspiro"), 2);
    addItem(QStringLiteral("CAP"), QStringLiteral("IT2"), QStringLiteral("Paracip"), 3);
    addItem(QStringLiteral("TAB"), QStringLiteral("IT1"), QStringLiteral("Zinc"), 4);
    addItem(QStringLiteral("CAP"), QStringLiteral("IT5"), QStringLiteral("Paracip"), 5);

    // The three Paracip rows keep the order in which they were added, TAB IT4, CAP IT2 and CAP
    // IT5. "aspiro" comes first although it is in small letters, so the order ignores letter case.
    const QStringList listed = rows(ItemStore::listQuery());
    QStringList keys;
    for (const QString &row : listed) {
        const QStringList fields = row.split(QLatin1Char('|'));
        // The enumerators are column positions in listQuery(), so a change to the order of its
        // columns has to be made in both places.
        keys << fields.at(ItemStore::Category) + QLatin1Char(' ') + fields.at(ItemStore::ItemCode);
    }
    EXPECT_EQ(keys, (QStringList{"SYRUP IT3", "TAB IT4", "CAP IT2", "CAP IT5", "TAB IT1"}));
    // A NULL reads as "<null>" and an empty text as nothing, as in the last column here.
    EXPECT_EQ(listed.first(), QStringLiteral("<null>|SYRUP|IT3|aspiro|STRIP|0|10|10|10|0|8|0|"));

    // CAP IT2 is the first Paracip by category and code, but in the list it follows "aspiro" and
    // TAB IT4, which makes it row 2 counted from 0. `inCategory` is about the category asked for
    // and not the one found: TAB gives true because of its own IT4, SYRUP gives false. Without a
    // match category and code are empty, so just the blank between them remains, and the row is
    // -1.
    const struct
    {
        const char *description;
        const char *category;
        const char *found;
        int row;
        bool inCategory;
    } cases[] = {
        {" paracip ", "TAB", "CAP IT2", 2, true},
        {"Paracip", "SYRUP", "CAP IT2", 2, false},
        {"ASPIRO", "", "SYRUP IT3", 0, false},
        {"Zinc", "tab", "TAB IT1", 4, true},
        {"Crocin", "TAB", " ", -1, false},
    };
    for (const auto &c : cases) {
        const Loaded<ItemStore::DescriptionMatch> match = ItemStore(db()).sameDescription(
            QLatin1String(c.description), QLatin1String(c.category));
        ASSERT_TRUE(match.ok()) << match.message().toStdString();
        EXPECT_EQ(match->category + QLatin1Char(' ') + match->itemCode, QLatin1String(c.found))
            << c.description;
        EXPECT_EQ(match->listRow, c.row) << c.description;
        EXPECT_EQ(match->inCategory, c.inCategory) << c.description;
    }
}

// One tablet of a strip of three sold twice leaves two thirds of a strip.
TEST_F(ItemStoreTest, AFractionOfAPackShowsAtTwoDecimalsAndStaysStoredUntilTyped)
{
    const double twoThirds = 2.0 / 3;
    // The fraction is handed over as a double and not as rounded text, since the test ends by
    // comparing the stored quantity with it exactly.
    addItem(QStringLiteral("TAB"), QStringLiteral("IT101"), QStringLiteral("Paracip"), 1, twoThirds);
    exec(QStringLiteral("INSERT INTO LocationItem VALUES ('2028-03-01', 'B1', 'IT101', ?)"),
         {twoThirds});

    const Loaded<Rows> batches = OpeningBatches(db()).batches(QStringLiteral("IT101"));
    ASSERT_TRUE(batches.ok());
    // value() gives an empty text where a row or column is lacking, so a list that is too short
    // fails the comparison instead of ending the run.
    const struct
    {
        const char *where;
        QString shown;
    } shown[] = {
        {"item list", rows(ItemStore::listQuery()).value(0).split(QLatin1Char('|')).value(
                          ItemStore::Quantity)},
        {"quantity box",
         Numbers::numberText(*pick(QStringLiteral("TAB"), QStringLiteral("IT101")).first.quantity)},
        {"batch grid", batches->first().text(QStringLiteral("Quantity"))},
    };
    for (const auto &c : shown)
        EXPECT_EQ(c.shown, QStringLiteral("0.67")) << c.where;

    // Left as shown, the box keeps the stored fraction; a typed figure is written.
    const struct
    {
        const char *typed;
        double stored;
    } saves[] = {{"0.67", twoThirds}, {"0.5", 0.5}};
    for (const auto &c : saves) {
        // Each case starts from two thirds again, whatever the one before it wrote.
        exec(QStringLiteral("UPDATE ItemInfo SET Quantity = ?"), {twoThirds});
        auto [form, picked] = pick(QStringLiteral("TAB"), QStringLiteral("IT101"));
        // 0.67 differs from the picked quantity but is what the box shows for it, so it counts as
        // untouched; writing it would add about 0.0033 of a strip. 0.5 is not the shown figure and
        // replaces the fraction.
        form.quantity = typed(c.typed);
        EXPECT_TRUE(save(form, &picked).done) << c.typed;
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Quantity FROM ItemInfo")).toDouble(), c.stored)
            << c.typed;
    }
}
