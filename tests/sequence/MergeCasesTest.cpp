#include "CounterDesk.h"
#include "MergeThroughWindow.h"
#include "StockFigures.h"

#include "accounts/LedgerAccounts.h"
#include "core/Clock.h"
#include "core/Dates.h"
#include "core/DocumentKinds.h"
#include "core/FileIdentity.h"
#include "core/FileUpgrade.h"
#include "core/References.h"
#include "core/Schema.h"
#include "masters/BatchCategory.h"
#include "masters/ItemStore.h"
#include "masters/LocationStore.h"
#include "enquiries/StockCorrection.h"
#include "maintenance/BillsByCriteria.h"
#include "maintenance/PeriodReset.h"
#include "maintenance/StockCarry.h"
#include "purchasing/Production.h"
#include "purchasing/PurchaseBillStore.h"
#include "sales/BillPolicy.h"
#include "sales/SaleBillStore.h"
#include "sales/SaleReturnPair.h"
#include "support/BooksCheck.h"
#include "vouchers/VoucherPolicy.h"

#include <QTemporaryDir>

namespace {

const QDate kDay{2026, 4, 10};

// The return of `quantity` of a batch on the bill of `slip` made a second
// time, alike, as a file an older program kept may hold it (the return window
// refuses a second return of a line, so the first is set aside meanwhile);
// the bill's returns' pair then counts both.
void returnedAgain(Sequence &shop, qint64 slip, const QString &batch, double quantity)
{
    const QVariantList where{slip, batch};
    shop.exec("CREATE TEMP TABLE Aside AS SELECT * FROM Cust_Replacement"
              " WHERE IssueSlipNo = ? AND BatchNo = ?",
              where);
    shop.exec("DELETE FROM Cust_Replacement WHERE IssueSlipNo = ? AND BatchNo = ?", where);
    returnSold(shop, kDay, slip, batch, quantity);
    Save save(shop.db(), QStringLiteral("not written"));
    ASSERT_TRUE(save.exec("INSERT INTO Cust_Replacement SELECT * FROM temp.Aside")
                && save.exec("DROP TABLE temp.Aside") && SaleReturnPair::post(save, slip))
        << save.error().toStdString();
    ASSERT_TRUE(save.commit().done);
    // Two rows, alike in every column but their identities.
    EXPECT_EQ(shop.column("SELECT count(*) FROM (SELECT DISTINCT IssueSlipNo, BatchNo, ItemCode,"
                          " Unit, Quantity, Rate, Discount, TotalDis, Customer, Rep_Date, Total"
                          " FROM Cust_Replacement"
                          " WHERE IssueSlipNo = ?1 AND BatchNo = ?2) UNION ALL SELECT count(*)"
                          " FROM Cust_Replacement WHERE IssueSlipNo = ?1 AND BatchNo = ?2",
                          where),
              (QStringList{"1", "2"}));
}

// The two shops of a case: the documents each holds before the merge. With
// `apart`, the other shop is a copy of the open one taken after `trade`,
// and both go on apart.
struct MergeCase
{
    const char *name;
    std::function<void(Sequence &open, Sequence &other)> trade;
    std::function<void(Sequence &open, Sequence &other)> apart = {};
    // What else the merged shop shows, given the merge's report.
    std::function<void(Sequence &open, const QString &report)> merged = {};
    // What the open shop renamed that the other still names as it was: the
    // other's figures are read under the new names.
    ShopFigures::Renamed renamedHere = {};
    // What the other, a copy, renamed since it was copied: the merge renames
    // it here too, so the open shop's figures are read under the new names.
    ShopFigures::Renamed renamedThere = {};
};

// Each stored purchase saved again as the purchase window saves it, as it
// stands.
void everyPurchaseSaves(Sequence &shop)
{
    PurchaseBillStore store(shop.db());
    for (const QString &pid : shop.column("SELECT PID FROM PurchaseMaster ORDER BY PID")) {
        SCOPED_TRACE(pid.toStdString());
        const Loaded<ReopenedPurchase> stored = store.openByPurchaseId(pid.toLongLong());
        ASSERT_TRUE(stored.ok() && stored->found);
        const ActionResult saved =
            store.save(stored->header, stored->totals, QStringLiteral("clerk"));
        EXPECT_TRUE(saved.done) << saved.message().toStdString();
    }
    expectBooksBalance(shop.db());
}

// The purchase's supplier typed over and saved, as the purchase window
// saves it.
void supplierTypedOver(Sequence &shop, qint64 pid, const QString &supplier)
{
    shop.exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES (?, 'Sundry Creditors')",
              {supplier});
    purchaseHeaderSaved(shop, pid, [&](PurchaseHeader &header) { header.supplier = supplier; });
}

void PrintTo(const MergeCase &c, std::ostream *out)
{
    *out << c.name;
}

const MergeCase kCases[] = {
    // One slip, party and day in both shops, other lines and amounts: two
    // sales, both kept; the batch both bought holds both shops' stock.
    {"BillsOnOneSlipPartyAndDayWithOtherLines",
     [](Sequence &open, Sequence &other) {
         buy(open, kDay, "TAB", "P500", "B7", 20);
         buy(other, kDay, "TAB", "P500", "B7", 10);
         sell(open, kDay, {{"TAB", "B7", "2"}}, 10);
         sell(other, kDay, {{"TAB", "B7", "3"}});
     }},
    // Two returns of one batch under one invoice, beside a return of this
    // shop on the same return slip number; a return of a bill line.
    {"TwoReturnsOfOneBatch",
     [](Sequence &open, Sequence &other) {
         buy(open, kDay, "SYP", "C20", "S1", 12);
         returnBought(open, kDay, "S1", 1);
         buy(other, kDay, "SYP", "C20", "S2", 30);
         returnBought(other, kDay, "S2", 2);
         returnBought(other, kDay, "S2", 3);
         const qint64 slip = sell(other, kDay, {{"SYP", "S2", "6"}}).issueSlip;
         returnSold(other, kDay, slip, "S2", 2);
     }},
    // A batch both shops bought with one expiry, and sold from.
    {"TheSharedBatch",
     [](Sequence &open, Sequence &other) {
         buy(open, kDay, "CAP", "X1", "B7", 20);
         buy(other, kDay, "CAP", "X1", "B7", 10);
         sell(other, kDay, {{"CAP", "B7", "4"}}, 25);
     }},
    // An opening batch in both shops, with one expiry.
    {"TheOpeningBatch",
     [](Sequence &open, Sequence &other) {
         openingBatch(open, "TAB", "P500", "XP1", 50);
         openingBatch(other, "TAB", "P500", "XP1", 30);
     }},
    // The other counter's receipt, payment, contra, journal and notes, on
    // numbers this counter used for its own.
    {"TheOtherCountersVouchers",
     [](Sequence &open, Sequence &other) {
         buy(open, kDay, "TAB", "P500", "B1", 40);
         sell(open, kDay, {{"TAB", "B1", "5"}});
         buy(other, kDay, "TAB", "P500", "B1", 30);
         sell(other, kDay, {{"TAB", "B1", "4"}});
         using P = VoucherPolicy;
         const std::vector<std::tuple<Sequence *, P, QString, QString, double>> vouchers{
             {&open, P::receipt(), open.customer, Sequence::kCash, 110},
             {&other, P::receipt(), other.customer, Sequence::kCash, 123},
             {&other, P::receipt(), other.doctor, Sequence::kCash, 40},
             {&open, P::payment(), open.supplier, Sequence::kCash, 300},
             {&other, P::payment(), other.supplier, Sequence::kCash, 200},
             {&other, P::journal(), other.customer, other.supplier, 55},
             {&open, P::contra(), kBank, Sequence::kCash, 500},
             {&other, P::contra(), kBank, Sequence::kCash, 70},
             {&other, P::debitNote(), other.supplier, Sequence::kCash, 15},
             {&other, P::creditNote(), other.customer, Sequence::kCash, 12}};
         for (const auto &[shop, policy, first, second, amount] : vouchers)
             EXPECT_TRUE(voucher(*shop, kDay, policy, first, second, amount)) << amount;
     }},
    // Each shop makes the balm on voucher 1 out of batches of the same
    // numbers: the other's comes in renumbered with what it took.
    {"ProductionInBothShops",
     [](Sequence &open, Sequence &other) {
         for (const auto &[shop, tablets] : {std::pair{&open, 100}, {&other, 80}}) {
             buy(*shop, kDay, "TAB", "P500", "B1", tablets);
             buy(*shop, kDay, "SYP", "C20", "S1", tablets / 2);
         }
         produce(open, kDay, 1, 10);
         produce(other, kDay, 1, 4);
     }},
    // A copy goes on apart: each counter returns goods of a bill and of a
    // purchase both hold, on the same return slip numbers.
    {"ReturnsAddedToABillAndAPurchaseKeptOnce",
     [](Sequence &open, Sequence &) {
         buy(open, kDay, "TAB", "P500", "B1", 40);
         buy(open, kDay, "SYP", "C20", "S2", 30);
         sell(open, kDay, {{"TAB", "B1", "5"}, {"SYP", "S2", "4"}});
     },
     [](Sequence &open, Sequence &other) {
         const qint64 slip =
             open.db().scalar("SELECT max(IssueSlipNo) FROM SaleItems").toLongLong();
         returnSold(open, kDay, slip, "B1", 1);
         returnSold(other, kDay, slip, "B1", 2);
         returnSold(other, kDay, slip, "S2", 3);
         returnBought(open, kDay, "S2", 1);
         returnBought(other, kDay, "S2", 4);
     }},
    // A copy goes on apart: the other counter returns goods of a bill both
    // hold in returns whose rows are alike: the same goods, quantity and
    // day as a return both hold, and twice the same as none here. Each is
    // a return of its own.
    {"ReturnsAlikeOnABillKeptOnce",
     [](Sequence &open, Sequence &) {
         buy(open, kDay, "TAB", "P500", "B1", 40);
         buy(open, kDay, "SYP", "C20", "S2", 30);
         const qint64 slip = sell(open, kDay, {{"TAB", "B1", "5"}, {"SYP", "S2", "6"}}).issueSlip;
         returnSold(open, kDay, slip, "B1", 1);
     },
     [](Sequence &open, Sequence &other) {
         const qint64 slip =
             open.db().scalar("SELECT max(IssueSlipNo) FROM SaleItems").toLongLong();
         returnedAgain(other, slip, "B1", 1);
         returnSold(other, kDay, slip, "S2", 2);
         returnedAgain(other, slip, "S2", 2);
     }},
    // A copy goes on apart: the other counter types a batch's stock in,
    // opens a new batch and sells from the batch both hold; this one sells
    // from it too.
    {"StockTypedIntoABatchOfACopy",
     [](Sequence &open, Sequence &) {
         buy(open, kDay, "CAP", "X1", "B7", 20);
         openingBatch(open, "TAB", "P500", "XP1", 50);
     },
     [](Sequence &open, Sequence &other) {
         sell(open, kDay, {{"CAP", "B7", "3"}});
         ASSERT_TRUE(StockCorrection(other.db()).apply("X1", "B7", "25").done);
         sell(other, kDay, {{"CAP", "B7", "2"}});
         openingBatch(other, "TAB", "P500", "XP2", 12);
         ASSERT_TRUE(StockCorrection(other.db()).apply("P500", "XP1", "45").done);
     }},
    // The supplier numbered an invoice of each shop alike (or one invoice
    // was keyed in at both counters as two purchases): both stand, named in
    // the report, and each still saves. The other shop's return of its
    // purchase names the shared invoice: this shop's purchase typed over
    // to another supplier leaves it with the purchase of its goods.
    {"ASupplierInvoiceBothShopsHold",
     [](Sequence &open, Sequence &other) {
         other.invoices = open.invoices;
         buy(open, kDay, "TAB", "P500", "B1", 40);
         buy(other, kDay, "SYP", "C20", "S1", 12);
         returnBought(other, kDay, "S1", 2);
     },
     {},
     [](Sequence &open, const QString &report) {
         EXPECT_TRUE(report.contains(QStringLiteral(
             "Invoice INV1-1 of MEDI DISTRIBUTORS: the other file's purchase 1, here purchase 2,"
             " beside purchase 1")))
             << report.toStdString();
         EXPECT_EQ(open.column("SELECT PID || ' ' || InvNo FROM Purchase ORDER BY PID"),
                   (QStringList{"1 INV1-1", "2 INV1-1"}));
         everyPurchaseSaves(open);
         const QString returned =
             QStringLiteral("SELECT Supplier || ' ' || IssueSlipNo || ' ' || Batch"
                            " FROM Comp_Replacement ORDER BY rowid");
         ASSERT_EQ(open.column(returned), QStringList{"MEDI DISTRIBUTORS INV1-1 S1"});
         supplierTypedOver(open, 1, QStringLiteral("ZEN PHARMA"));
         EXPECT_EQ(open.column(returned), QStringList{"MEDI DISTRIBUTORS INV1-1 S1"});
         EXPECT_EQ(open.column("SELECT PID || ' ' || SName FROM Purchase ORDER BY PID"),
                   (QStringList{"1 ZEN PHARMA", "2 MEDI DISTRIBUTORS"}));
         expectBooksBalance(open.db());
     }},
};

// The bills of one day deleted Date Wise: what they moved is carried into
// the opening stock, each batch's opening row added to in place.
void deleteTheDay(Sequence &shop, const QDate &day)
{
    BillsByCriteria::Criteria criteria;
    criteria.option = BillsByCriteria::dateWise();
    criteria.from = criteria.to = day;
    const ActionResult deleted = BillsByCriteria::run(shop.db(), criteria);
    ASSERT_TRUE(deleted.done) << deleted.message().toStdString();
}

// An account renamed in the ledger window.
void renameAccount(Sequence &shop, const QString &from, const QString &to)
{
    LedgerAccounts accounts(shop.db());
    const Loaded<std::optional<LedgerAccount>> found = accounts.find(from);
    ASSERT_TRUE(found.ok() && found->has_value());
    LedgerAccount account = **found;
    account.city = QStringLiteral("Pune");
    account.address = QStringLiteral("Main Road");
    account.name = to;
    const ActionResult renamed = accounts.change(from, account);
    ASSERT_TRUE(renamed.done) << renamed.message().toStdString();
}

// The shop's doctor renamed in the ledger window.
void renameTheDoctor(Sequence &shop, const QString &name)
{
    renameAccount(shop, shop.doctor, name);
    shop.doctor = name;
}

// An item picked in the item window, typed over by `change`, saved.
void itemSaved(Sequence &shop, const QString &category, const QString &code,
               const std::function<void(ItemForm &)> &change)
{
    ItemStore items(shop.db());
    const Loaded<std::optional<ItemForm>> loaded = items.load(category, code);
    ASSERT_TRUE(loaded.ok() && loaded->has_value());
    ItemForm form = **loaded;
    const PickedItem picked{form.category, form.itemCode, form.priority, form.quantity};
    change(form);
    const ItemSaveResult saved = items.save(form, &picked, QDate(2027, 6, 1));
    ASSERT_TRUE(saved.done) << saved.message().toStdString();
}

// An item moved into another category in the item window.
void moveToCategory(Sequence &shop, const QString &code, const QString &from, const QString &to)
{
    itemSaved(shop, from, code, [&to](ItemForm &form) { form.category = to; });
}

// An item's code typed over in the item window.
void newCode(Sequence &shop, const QString &category, const QString &from, const QString &to)
{
    itemSaved(shop, category, from, [&to](ItemForm &form) { form.itemCode = to; });
}

// The works renamed in the godown window.
void renameTheWorks(Sequence &shop, const QString &name)
{
    LocationStore godowns(shop.db(), QStringLiteral("WHOLESALE"));
    const Loaded<std::optional<LocationStore::Entry>> found = godowns.find(Sequence::kWorks);
    ASSERT_TRUE(found.ok() && found->has_value());
    LocationStore::Entry works = **found;
    works.name = name;
    works.address = QStringLiteral("Ring Road");
    works.contactNo = QStringLiteral("2345");
    const ActionResult renamed = godowns.update(Sequence::kWorks, works);
    ASSERT_TRUE(renamed.done) << renamed.message().toStdString();
}

// How many rows of the shop still name `old`: the account's own, its
// address book entry and every column that names an account.
qint64 rowsNaming(Sequence &shop, const QString &old)
{
    QStringList counts{QStringLiteral("(SELECT count(*) FROM LedgerGroup WHERE Name = ?1)"),
                       QStringLiteral("(SELECT count(*) FROM AddressBook WHERE companyname = ?1)")};
    for (const References::Place &place : References().places(Schema::Ref::Account))
        counts << QStringLiteral("(SELECT count(*) FROM %1 WHERE %2 = ?1)")
                      .arg(Schema::quoteName(place.table), Schema::quoteName(place.column));
    return shop.db().scalar("SELECT " + counts.join(" + "), {old}).toLongLong();
}

// What the old name and category of the renaming cases stand for here.
// (Sequence::kDoctor may not be made yet as this file's constants are.)
const ShopFigures::Renamed kDoctorRenamed{{QStringLiteral("DR SHARMA"), QStringLiteral("DR RAMAN")}};
const ShopFigures::Renamed kTabletsMoved{{QStringLiteral("TAB/P500"), QStringLiteral("CAP/P500")},
                                         {QStringLiteral("P500/TAB at Works"),
                                          QStringLiteral("P500/CAP at Works")}};

const ShopFigures::Renamed kWorksRenamed{
    {QStringLiteral("P500/TAB at Works"), QStringLiteral("P500/TAB at Factory")},
    {QStringLiteral("C20/SYP at Works"), QStringLiteral("C20/SYP at Factory")},
    {QStringLiteral("F1/OWN at Works"), QStringLiteral("F1/OWN at Factory")}};

// Nothing stands under the doctor's old name.
void nothingUnderTheOldName(Sequence &open, const QString &)
{
    EXPECT_EQ(rowsNaming(open, Sequence::kDoctor), 0);
    EXPECT_EQ(open.column("SELECT count(*) FROM Customers WHERE cname = ?", {Sequence::kDoctor}),
              QStringList{"0"});
}

// Nothing stands under the tablets' old category: no item, line or
// godown row.
void nothingInTheOldCategory(Sequence &open, const QString &)
{
    EXPECT_EQ(open.column("SELECT (SELECT count(*) FROM ItemInfo WHERE Category = 'TAB'"
                          " AND ItemCode = 'P500') + (SELECT count(*) FROM PurchaseItems"
                          " WHERE Category = 'TAB' AND ItemCode = 'P500')"
                          " + (SELECT count(*) FROM SaleItems WHERE Category = 'TAB'"
                          " AND ItemCode = 'P500') + (SELECT count(*) FROM LocationItem"
                          " WHERE ItemCode = 'P500' AND BatchNo = 'TAB')"),
              QStringList{"0"});
}

// The same bill at two counters working on copies of one file, typed in
// the bill window (`window`: the retail FrmSales, the wholesale FrmSalesH)
// as the clerk types it: the party, 3 of PARACETAMOL 500 from batch B1,
// saved; the same slip, bill number, party, day and lines, a retail bill
// stored in the same second (its time of day, the clock set for both), a
// wholesale bill on its day.
void billedAlikeAtBothCounters(Sequence &open, Sequence &other, const char *window,
                               const QString &party)
{
    const Clock::SetForTests oneSecond(QDateTime(QDate::currentDate(), QTime(10, 15, 30)));
    QStringList slips;
    for (Sequence *shop : {&open, &other}) {
        SCOPED_TRACE(shop == &open ? "this counter" : "the other counter");
        addCounterParties(*shop);
        AppState &state = shop->state();
        state.StatusBarUser = QStringLiteral("CLERK");
        state.CurrentUser = QStringLiteral("clerk");
        state.BusinessMode = QStringLiteral("RETAIL");
        CounterDesk desk(*shop);
        registerCounterWindows(state);
        QWidget *bill = desk.open(QLatin1String(window));
        ASSERT_TRUE(desk.press(bill, "CmdNewS"));
        ASSERT_TRUE(desk.typeInto(bill, "CmbCustomer", party));
        desk.key(Qt::Key_Tab);
        ASSERT_TRUE(desk.pickListedRow(bill, "TxtDescription", "ItemListView", "PARA", "B1"));
        ASSERT_TRUE(desk.typeInto(bill, "TxtQuantity", "3"));
        ASSERT_TRUE(desk.press(bill, "CmdAdd"));
        ASSERT_TRUE(desk.press(bill, "CmdPrint"));
        const QStringList faults = desk.faults();
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString() << "\ntold: "
                                      << desk.told().join(" / ").toStdString();
        slips << CounterDesk::shownText(bill, "TxtIssueSlip");
    }
    ASSERT_EQ(slips.size(), 2);
    ASSERT_EQ(slips[0], slips[1]);
    const QString stored = QStringLiteral(
        "SELECT BillType || ' ' || BillNo || ' ' || FormDate || ' ' || NetAmount FROM Sales"
        " WHERE IssueSlipNo = ?");
    ASSERT_EQ(open.column(stored, {slips[0]}).size(), 1);
    ASSERT_EQ(open.column(stored, {slips[0]}), other.column(stored, {slips[1]}));
    if (QLatin1String(window) == QLatin1String("FrmSales")) {
        EXPECT_TRUE(open.column(stored, {slips[0]}).value(0).contains("10:15:30 AM"))
            << open.column(stored, {slips[0]}).join(' ').toStdString();
    }
}

// The shop's file as a program older still kept it (no identity of its own
// nor of its documents), brought up to date as the program's open brings
// it: each document then named by what its first row says.
void olderShopUpgraded(Sequence &shop)
{
    for (const QString &table : DocumentKinds::identityTables()) {
        shop.exec(QStringLiteral("DROP TRIGGER tr%1IdentityKept").arg(table));
        shop.exec(QStringLiteral("UPDATE %1 SET DocumentIdentity = NULL").arg(Schema::quoteName(table)));
    }
    shop.exec("UPDATE settings SET FileIdentity = NULL");
    ASSERT_EQ(FileUpgrade(shop.db()).runToEnd(), QString());
}

// 40 strips of the tablets bought in batch B1 and 5 sold, before the files
// part.
void tabletsBoughtAndFiveSold(Sequence &open, Sequence &)
{
    buy(open, kDay, "TAB", "P500", "B1", 40);
    sell(open, kDay, {{"TAB", "B1", "5"}});
}

const MergeCase kIdentityCases[] = {
    // Two shops of a program older still, each brought up to date, with a
    // bill on one slip, party and day and a purchase of one number,
    // supplier and day, each of other lines: the identities derived from
    // what their first rows say are alike, and tell nothing. Two sales and
    // two purchases.
    {"TwoOlderShopsWithoutFileIdentities",
     [](Sequence &open, Sequence &other) {
         buy(open, kDay, "TAB", "P500", "B7", 20);
         buy(other, kDay, "TAB", "P500", "B8", 10);
         sell(open, kDay, {{"TAB", "B7", "2"}});
         sell(other, kDay, {{"TAB", "B8", "3"}});
         for (Sequence *shop : {&open, &other})
             olderShopUpgraded(*shop);
         for (const char *table : {"IssueSlips", "PurchaseMaster"}) {
             const QString named = QStringLiteral("SELECT DocumentIdentity FROM %1").arg(table);
             ASSERT_EQ(open.column(named), other.column(named)) << table;
         }
     }},
    // A copy goes on apart: this counter resets for a new period (every bill
    // and purchase carried into the openings), the other bills once more:
    // only that bill comes in.
    {"ACopyMergedBackAfterAPeriodReset",
     [](Sequence &open, Sequence &) {
         buy(open, kDay, "TAB", "P500", "B1", 40);
         buy(open, kDay, "SYP", "C20", "S2", 30);
         sell(open, kDay, {{"TAB", "B1", "5"}, {"SYP", "S2", "2"}});
         voucher(open, kDay, VoucherPolicy::receipt(), open.doctor, Sequence::kCash, 20);
     },
     [](Sequence &open, Sequence &other) {
         resetForANewPeriod(open);
         sell(other, kDay.addDays(1), {{"TAB", "B1", "3"}});
     }},
    // A day's bills deleted here before the copy and another day's after
    // it, both carried into the one opening row of the batch, in place: the
    // copy's row is that row as it stood, so the unchanged copy brings
    // nothing in, neither its row again nor its quantity.
    {"AnUnchangedCopyMergedBackAfterACarryIntoItsOpeningRow",
     [](Sequence &open, Sequence &) {
         buy(open, kDay, "TAB", "P500", "B1", 40);
         sell(open, kDay, {{"TAB", "B1", "5"}});
         deleteTheDay(open, kDay);
     },
     [](Sequence &open, Sequence &) {
         sell(open, kDay.addDays(1), {{"TAB", "B1", "3"}});
         deleteTheDay(open, kDay.addDays(1));
     },
     [](Sequence &open, const QString &report) {
         EXPECT_EQ(open.column("SELECT Quantity FROM OpeningStock WHERE BatchNo = 'B1'"),
                   QStringList{"-0.8"})
             << report.toStdString();
         EXPECT_EQ(open.column("SELECT Quantity FROM LocationItem WHERE BatchNo = 'B1'"),
                   QStringList{"39.2"});
     }},
    // An unchanged copy merged back after the doctor (with his client
    // ledger's opening) was renamed here: nothing comes in, nothing under
    // his old name.
    {"AnUnchangedCopyMergedBackAfterARename",
     [](Sequence &open, Sequence &) {
         open.exec("INSERT INTO Customers (cname, openingBal) VALUES (?, 250)", {open.doctor});
         buy(open, kDay, "TAB", "P500", "B1", 40);
         sell(open, kDay, {{"TAB", "B1", "5"}});
     },
     [](Sequence &open, Sequence &) { renameTheDoctor(open, QStringLiteral("DR RAMAN")); },
     nothingUnderTheOldName, kDoctorRenamed},
    // The doctor renamed here, and renamed back and again (a chain that
    // comes round to a name it had); the other counter bills him under
    // the name it knows, and takes his receipt: both come in under his
    // name here.
    {"ANewBillUnderTheOldNameMergedAfterARename",
     tabletsBoughtAndFiveSold,
     [](Sequence &open, Sequence &other) {
         renameTheDoctor(open, QStringLiteral("DR R"));
         renameTheDoctor(open, Sequence::kDoctor);
         renameTheDoctor(open, QStringLiteral("DR RAMAN"));
         sell(other, kDay.addDays(1), {{"TAB", "B1", "3"}}, 20);
         voucher(other, kDay.addDays(1), VoucherPolicy::receipt(), other.doctor, Sequence::kCash,
                 25);
     },
     [](Sequence &open, const QString &report) {
         nothingUnderTheOldName(open, report);
         EXPECT_EQ(open.column("SELECT DISTINCT Party FROM Sales"), QStringList{"DR RAMAN"});
     },
     kDoctorRenamed},
    // An unchanged copy merged back after the tablets were moved from TAB
    // to CAP here (with their godown row at the works): nothing comes in.
    {"AnUnchangedCopyMergedBackAfterACategoryChange",
     tabletsBoughtAndFiveSold,
     [](Sequence &open, Sequence &) { moveToCategory(open, "P500", "TAB", "CAP"); },
     nothingInTheOldCategory, kTabletsMoved},
    // The tablets moved to CAP here; the other counter, still holding them
    // under TAB, buys more into their batch and a new one, and sells: all
    // of it comes into CAP, whose register adds up.
    {"ABatchOfTheOldCategoryMergedAfterACategoryChange",
     tabletsBoughtAndFiveSold,
     [](Sequence &open, Sequence &other) {
         moveToCategory(open, "P500", "TAB", "CAP");
         sell(open, kDay.addDays(1), {{"CAP", "B1", "2"}});
         buy(other, kDay.addDays(1), "TAB", "P500", "B1", 8);
         buy(other, kDay.addDays(1), "TAB", "P500", "B9", 6);
         sell(other, kDay.addDays(1), {{"TAB", "B9", "1"}});
     },
     nothingInTheOldCategory, kTabletsMoved},
    // The cash account renamed here; the other counter takes a retail
    // bill's payment into it under its old name, and makes a wholesale
    // bill, whose "Cash" is a word, not the account: the retail bill's
    // payment comes into the account as named here, the wholesale bill
    // keeps its word.
    {"ABillPaidIntoARenamedAccountMergedBack",
     [](Sequence &open, Sequence &) { buy(open, kDay, "TAB", "P500", "B1", 40); },
     [](Sequence &open, Sequence &other) {
         renameAccount(open, Sequence::kCash, QStringLiteral("Cash Box"));
         sell(other, kDay.addDays(1), {{"TAB", "B1", "3"}}, 20);
         sell(other, kDay.addDays(1), {{"TAB", "B1", "2"}}, 10, BillPolicy::wholesale());
     },
     [](Sequence &open, const QString &) {
         EXPECT_EQ(open.column("SELECT BillType || ' ' || \"Transaction\" FROM Sales"
                               " ORDER BY IssueSlipNo"),
                   (QStringList{"RETAIL Cash Box", "TAX Cash"}));
         EXPECT_EQ(rowsNaming(open, Sequence::kCash), 0);
     },
     {{QStringLiteral("Cash"), QStringLiteral("Cash Box")}}},
    // The works renamed here; the other counter makes the balm there under
    // its old name: the voucher and what it moved come to the works as
    // named here.
    {"AProductionAtARenamedGodownMergedBack",
     [](Sequence &open, Sequence &) {
         buy(open, kDay, "TAB", "P500", "B1", 100);
         buy(open, kDay, "SYP", "C20", "S1", 50);
         produce(open, kDay, 1, 5);
     },
     [](Sequence &open, Sequence &other) {
         renameTheWorks(open, QStringLiteral("Factory"));
         produce(other, kDay, 2, 4);
     },
     [](Sequence &open, const QString &) {
         EXPECT_EQ(open.column("SELECT (SELECT count(*) FROM Location WHERE Location = 'Works')"
                               " + (SELECT count(*) FROM LocationItem WHERE Location = 'Works')"
                               " + (SELECT count(*) FROM ProductionDetails"
                               " WHERE Location = 'Works')"),
                   QStringList{"0"});
     },
     kWorksRenamed},
    // Another shop still holds the tablets under TAB, where this one moved
    // them to CAP: its batch of the same number comes into CAP rather than
    // refusing the merge.
    {"AnotherShopHoldingTheOldCategoryMergedAfterACategoryChange",
     [](Sequence &open, Sequence &other) {
         buy(open, kDay, "TAB", "P500", "B1", 40);
         moveToCategory(open, "P500", "TAB", "CAP");
         buy(other, kDay, "TAB", "P500", "B1", 8);
         sell(other, kDay, {{"TAB", "B1", "2"}});
     },
     {},
     nothingInTheOldCategory, kTabletsMoved},
    // The doctor (with his client ledger's opening) renamed at the other
    // counter, which bills him and takes his receipt under his new name;
    // this one bills him under the old: merged, he is one party under his
    // new name, his reports holding every bill and receipt of both, and the
    // rename is recorded here as the copy's.
    {"APartyRenamedAtTheCopyWithANewBillThere",
     [](Sequence &open, Sequence &) {
         open.exec("INSERT INTO Customers (cname, openingBal) VALUES (?, 250)", {open.doctor});
         buy(open, kDay, "TAB", "P500", "B1", 40);
         sell(open, kDay, {{"TAB", "B1", "5"}});
     },
     [](Sequence &open, Sequence &other) {
         renameTheDoctor(other, QStringLiteral("DR RAMAN"));
         sell(other, kDay.addDays(1), {{"TAB", "B1", "3"}}, 20);
         voucher(other, kDay.addDays(1), VoucherPolicy::receipt(), other.doctor, Sequence::kCash,
                 25);
         sell(open, kDay.addDays(1), {{"TAB", "B1", "2"}});
     },
     [](Sequence &open, const QString &report) {
         nothingUnderTheOldName(open, report);
         EXPECT_EQ(open.column("SELECT DISTINCT Party FROM Sales"), QStringList{"DR RAMAN"});
         EXPECT_TRUE(report.contains(
             QStringLiteral("Renamed here as at the other counter: DR SHARMA to DR RAMAN.")))
             << report.toStdString();
         EXPECT_EQ(open.column("SELECT OldName || ' to ' || NewName FROM Renames"),
                   QStringList{"DR SHARMA to DR RAMAN"});
     },
     {},
     kDoctorRenamed},
    // The tablets moved from TAB to CAP at the other counter, which sells
    // them and buys a new batch there; this one sells and buys them under
    // TAB: merged, they are one item in CAP, every batch, line and register
    // of theirs with them, and nothing is refused.
    {"AnItemMovedToAnotherCategoryAtTheCopyWithASaleThere",
     tabletsBoughtAndFiveSold,
     [](Sequence &open, Sequence &other) {
         moveToCategory(other, "P500", "TAB", "CAP");
         sell(other, kDay.addDays(1), {{"CAP", "B1", "3"}});
         buy(other, kDay.addDays(1), "CAP", "P500", "B9", 6);
         sell(open, kDay.addDays(1), {{"TAB", "B1", "2"}});
         buy(open, kDay.addDays(1), "TAB", "P500", "B8", 4);
     },
     [](Sequence &open, const QString &report) {
         nothingInTheOldCategory(open, report);
         EXPECT_TRUE(report.contains(
             QStringLiteral("Renamed here as at the other counter: TAB/P500 to CAP/P500.")))
             << report.toStdString();
     },
     {},
     kTabletsMoved},
    // Both counters bill the same goods to the same party on the same slip
    // and number: two sales, the other's under new numbers.
    {"TwoRetailSalesAlikeAtTwoCounters",
     [](Sequence &open, Sequence &) { buy(open, kDay, "TAB", "P500", "B1", 40); },
     [](Sequence &open, Sequence &other) {
         billedAlikeAtBothCounters(open, other, "FrmSales", open.doctor);
     }},
    {"TwoWholesaleSalesAlikeAtTwoCounters",
     [](Sequence &open, Sequence &) { buy(open, kDay, "TAB", "P500", "B1", 40); },
     [](Sequence &open, Sequence &other) {
         billedAlikeAtBothCounters(open, other, "FrmSalesH", open.customer);
     }},
    // Another shop (a file of its own identity) buys alike in every field,
    // its supplier's invoice number too, or one invoice was keyed in at
    // both counters as two purchases: two purchases, the shared invoice
    // named in the report, and each still saves.
    {"AnotherShopsPurchaseAlikeInEveryField",
     [](Sequence &open, Sequence &other) {
         other.invoices = open.invoices;
         for (Sequence *shop : {&open, &other})
             buy(*shop, kDay, "TAB", "P500", "B1", 40);
         const QString read = QStringLiteral("SELECT %1 FROM Purchase");
         const QString columns = QStringLiteral("PID, InvNo, SName, PDate, NetAmount");
         ASSERT_EQ(open.read(read.arg(columns)), other.read(read.arg(columns)));
         ASSERT_FALSE(FileIdentity::of(open.db()).isEmpty());
         ASSERT_NE(FileIdentity::of(open.db()), FileIdentity::of(other.db()));
     },
     {},
     [](Sequence &open, const QString &report) {
         EXPECT_TRUE(report.contains(QStringLiteral(
             "Invoice INV1-1 of MEDI DISTRIBUTORS: the other file's purchase 1, here purchase 2,"
             " beside purchase 1")))
             << report.toStdString();
         EXPECT_EQ(open.column("SELECT PID || ' ' || InvNo FROM Purchase ORDER BY PID"),
                   (QStringList{"1 INV1-1", "2 INV1-1"}));
         everyPurchaseSaves(open);
     }},
};

class MergeCasesTest : public ::testing::TestWithParam<MergeCase>
{
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Merges, MergeCasesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MergeCase> &info) {
                             return std::string(info.param.name);
                         });
// The cases a merge tells apart only by each document's own identity.
INSTANTIATE_TEST_SUITE_P(Identities, MergeCasesTest, ::testing::ValuesIn(kIdentityCases),
                         [](const ::testing::TestParamInfo<MergeCase> &info) {
                             return std::string(info.param.name);
                         });

// Two shops with the same parties and items, each with its own documents
// (or a copy of one going on apart), the other merged into the open one
// through the back-up window in merge mode: every party report (ledger, client
// ledger, customer statement, supplier sheet and statement) and every
// item's stock register reads the sum of what it read in the two shops, the
// register adds up and the books hold, and each report's window shows what
// the file sums to; merged again, the file changes in nothing a report
// reads.
TEST_P(MergeCasesTest, EveryPartyReportAndStockRegisterReadsBothShops)
{
    Sequence open(1);
    Sequence other(2);
    for (Sequence *shop : {&open, &other})
        addBank(*shop);
    GetParam().trade(open, other);
    ShopFigures shared;
    if (GetParam().apart) {
        other.copyOf(open);
        shared = ShopFigures::of(other);
        GetParam().apart(open, other);
    }
    ASSERT_FALSE(::testing::Test::HasFailure());
    for (Sequence *shop : {&open, &other}) {
        SCOPED_TRACE(shop == &open ? "the open shop" : "the other shop");
        expectBooksBalance(shop->db());
        EXPECT_EQ(postingFaults(*shop), QStringList());
        EXPECT_EQ(registerFaults(*shop), QStringList());
    }
    const QString report = expectMergeAddsUp(open, other, shared, mergeAndReadTheReports,
                                             GetParam().renamedHere, GetParam().renamedThere);
    if (GetParam().merged)
        GetParam().merged(open, report);
}

// Every row of the tables a merge writes, as text.
QStringList contents(Sequence &shop)
{
    QStringList rows;
    for (const char *table : {"ItemInfo", "LocationItem", "OpeningStock", "PurchaseMaster",
                              "PurchaseItems", "Purchase", "Sales", "SaleItems", "AccountLedger",
                              "MergedDocuments", "settings"}) {
        for (const QVariantList &row :
             shop.read(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table))) {
            QStringList fields{QLatin1String(table)};
            for (const QVariant &field : row)
                fields << field.toString();
            rows << fields.join(QLatin1Char('|'));
        }
    }
    return rows;
}

// One item code in two categories: this shop bought TAB/X1 into batch B5
// and typed B6 in as an opening batch; another shop bought CAP/X1 into B5,
// B6 and B7. A batch row serves one category, so merged, B5's and B6's
// stock would count under one of the two items: the merge is refused,
// naming each such batch, and nothing changes.
TEST(MergedBatches, OfOneNumberUnderTwoCategoriesAreRefused)
{
    Sequence open(1);
    Sequence other(2);
    buy(open, kDay, "TAB", "X1", "B5", 10);
    openingBatch(open, "TAB", "X1", "B6", 3);
    for (const char *batch : {"B5", "B6", "B7"})
        buy(other, kDay, "CAP", "X1", batch, 4);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const QStringList before = contents(open);
    const QStringList figures = ShopFigures::of(open).lines();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Other.mdb"));
    ASSERT_TRUE(writeMergeFile(other, file));

    const WindowMerge merged = mergeInTheWindow(open, file);
    EXPECT_FALSE(merged.report.has_value());
    EXPECT_EQ(merged.shown,
              QStringList{QStringLiteral(
                  "The file was not merged; the open database is as it was before.\n\n"
                  "Batches of the other file belong to another category here, and a batch row"
                  " serves one category: batch B5 of item X1 (category CAP in the other file,"
                  " TAB here); batch B6 of item X1 (category CAP in the other file, TAB here)."
                  " Merged, their stock would count under another item. Give such a batch"
                  " another number in one of the files, then merge again.")});
    EXPECT_EQ(contents(open), before);
    EXPECT_EQ(ShopFigures::of(open).lines(), figures);
    EXPECT_EQ(registerFaults(open), QStringList());
    expectBooksBalance(open.db());
}

// One code in two categories (TAB/X1 and CAP/X1), each with a batch; a copy
// taken; here the tablets take the code X9, and only their batch follows.
// The copy, still knowing X1, bills the tablets' batch and the capsules',
// takes one tablet back (a strip of three: 10 - 1 + 1/3 left in the batch),
// and buys the tablets into a batch of its own.
// Merged back, each row names the code this file gives its category: the
// tablets' batches, return and lines X9, the capsules' X1; each item's stock
// is the sum of its batches. Merged again, nothing changes.
TEST(MergedRenames, ANewCodeOfOneCategoryOfASharedCodeTakesTheCopysBatchesOfIt)
{
    Sequence open(1);
    Sequence copy(2);
    buy(open, kDay, "TAB", "X1", "B5", 10);
    buy(open, kDay, "CAP", "X1", "C5", 10);
    copy.copyOf(open);
    newCode(open, "TAB", "X1", "X9");
    sell(copy, kDay.addDays(1), {{"TAB", "B5", "3"}, {"CAP", "C5", "2"}});
    returnSold(copy, kDay.addDays(1), 1, "B5", 1);
    buy(copy, kDay.addDays(1), "TAB", "X1", "B8", 4);
    ASSERT_FALSE(::testing::Test::HasFailure());
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Copy.mdb"));
    ASSERT_TRUE(writeMergeFile(copy, file));
    const std::optional<QString> merged = mergeByTheRules(open, file);
    ASSERT_TRUE(merged.has_value());
    EXPECT_EQ(open.column("SELECT ItemCode || '/' || BatchNo || ' ' || printf('%g', Quantity)"
                          " FROM LocationItem WHERE BatchNo IN ('B5', 'B8', 'C5')"
                          " ORDER BY BatchNo, ItemCode"),
              (QStringList{"X9/B5 9.33333", "X9/B8 4", "X1/C5 8"}))
        << merged->toStdString();
    EXPECT_EQ(open.column("SELECT ItemCode || '/' || BatchNo FROM Cust_Replacement"),
              QStringList{"X9/B5"});
    EXPECT_EQ(open.column("SELECT Category || '/' || ItemCode || '/' || BatchNo FROM SaleItems"
                          " WHERE BatchNo IN ('B5', 'C5') UNION ALL"
                          " SELECT Category || '/' || ItemCode || '/' || BatchNo FROM PurchaseItems"
                          " WHERE BatchNo IN ('B5', 'B8', 'C5') ORDER BY 1"),
              (QStringList{"CAP/X1/C5", "CAP/X1/C5", "TAB/X9/B5", "TAB/X9/B5", "TAB/X9/B8"}));
    const QString stock = QStringLiteral("SELECT Category || '/' || ItemCode || ' '"
                                         " || printf('%g', Quantity) || ' ' || printf('%g', %1)"
                                         " FROM ItemInfo WHERE ItemCode IN ('X1', 'X9')"
                                         " ORDER BY Category")
                              .arg(BatchCategory::stockOf(QStringLiteral("ItemInfo")));
    EXPECT_EQ(open.column(stock), (QStringList{"CAP/X1 8 8", "TAB/X9 13.3333 13.3333"}));
    EXPECT_EQ(registerFaults(open), QStringList());
    expectBooksBalance(open.db());
    const QStringList before = contents(open);
    const std::optional<QString> again = mergeByTheRules(open, file);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(contents(open), before) << again->toStdString();
}

// Renames made at the other counter that cannot be made here: the doctor's
// new name is another party's here, and the customer was renamed here too.
// Neither is made, each is named in the report, and their documents come in
// under the names the copy gives them, as the copy's own; the tablets'
// move to CAP, sound, is made all the same. Merged again, nothing changes.
TEST(MergedRenames, MadeAtTheOtherCounterButNotSoundHereAreNamedInTheReport)
{
    Sequence open(1);
    Sequence other(2);
    tabletsBoughtAndFiveSold(open, other);
    other.copyOf(open);
    open.exec("INSERT INTO LedgerGroup (Name, GroupName, City, Address)"
              " VALUES ('DR RAMAN', 'Doctor', 'Pune', 'Main Road')");
    renameAccount(open, Sequence::kCustomer, QStringLiteral("SHAH & SONS"));
    renameTheDoctor(other, QStringLiteral("DR RAMAN"));
    renameAccount(other, Sequence::kCustomer, QStringLiteral("SHAH MEDICOS"));
    moveToCategory(other, "P500", "TAB", "CAP");
    sell(other, kDay.addDays(1), {{"CAP", "B1", "3"}});
    ASSERT_FALSE(::testing::Test::HasFailure());
    const QString ledgers = QStringLiteral("SELECT Name FROM LedgerGroup WHERE Name IN"
                                           " ('DR SHARMA', 'DR RAMAN', 'SHAH MEDICALS',"
                                           " 'SHAH & SONS', 'SHAH MEDICOS') ORDER BY Name");
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Other.mdb"));
    ASSERT_TRUE(writeMergeFile(other, file));

    const std::optional<QString> report = mergeThroughTheWindow(open, file);
    ASSERT_TRUE(report.has_value());
    for (const char *line :
         {"Renamed at the other counter but not here, as DR RAMAN is another party here:"
          " DR SHARMA to DR RAMAN.",
          "Renamed at the other counter but not here, as SHAH MEDICALS was renamed here too:"
          " SHAH MEDICALS to SHAH MEDICOS.",
          "Renamed here as at the other counter: TAB/P500 to CAP/P500."})
        EXPECT_TRUE(report->split('\n').contains(QLatin1String(line)))
            << line << "\n" << report->toStdString();
    // The doctor's bill both hold stays his; the copy's new one names the
    // party holding its name here. The customer stands as two.
    EXPECT_EQ(open.column("SELECT Party FROM Sales ORDER BY IssueSlipNo"),
              (QStringList{"DR SHARMA", "DR RAMAN"}));
    EXPECT_EQ(open.column(ledgers),
              (QStringList{"DR RAMAN", "DR SHARMA", "SHAH & SONS", "SHAH MEDICOS"}));
    EXPECT_EQ(open.column("SELECT ifnull(OldCategory || '/', '') || OldName || ' to '"
                          " || ifnull(NewCategory || '/', '') || NewName FROM Renames"
                          " ORDER BY rowid"),
              (QStringList{"SHAH MEDICALS to SHAH & SONS", "TAB/P500 to CAP/P500"}));
    nothingInTheOldCategory(open, *report);
    EXPECT_EQ(registerFaults(open), QStringList());
    EXPECT_EQ(postingFaults(open), QStringList());
    expectBooksBalance(open.db());

    const QStringList figures = ShopFigures::of(open).lines();
    const std::optional<QString> again = mergeThroughTheWindow(open, file);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(addedIn(*again), 0) << again->toStdString();
    EXPECT_EQ(ShopFigures::of(open).lines(), figures);
}

// A merge that fails after a rename of the copy was made here leaves
// nothing of it: the rename is undone with the rest, and not recorded.
TEST(MergedRenames, AreUndoneWithAMergeThatFails)
{
    Sequence open(1);
    Sequence other(2);
    tabletsBoughtAndFiveSold(open, other);
    other.copyOf(open);
    renameTheDoctor(other, QStringLiteral("DR RAMAN"));
    buy(other, kDay, "CAP", "X1", "B5", 4);
    buy(open, kDay, "TAB", "X1", "B5", 10);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const QStringList before = contents(open);
    const QString renamed = QStringLiteral("SELECT (SELECT count(*) FROM Renames)"
                                           " + (SELECT count(*) FROM LedgerGroup"
                                           " WHERE Name = 'DR RAMAN')");
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Other.mdb"));
    ASSERT_TRUE(writeMergeFile(other, file));

    const WindowMerge merged = mergeInTheWindow(open, file);
    EXPECT_FALSE(merged.report.has_value());
    ASSERT_EQ(merged.shown.size(), 1);
    EXPECT_TRUE(merged.shown.first().contains(QStringLiteral("batch B5 of item X1")))
        << merged.shown.first().toStdString();
    EXPECT_EQ(contents(open), before);
    EXPECT_EQ(open.column(renamed), QStringList{"0"});
}

// A voucher of the other shop brought in under a new number comes with what
// it took from each batch and its product's batch: reversed after the bill
// of materials changed, it gives back exactly what it took and takes its
// product out of its own batch.
TEST(MergedProduction, ReversesWhatItTookAfterTheRecipeChanged)
{
    Sequence open(1);
    Sequence other(2);
    const auto &production = kCases[5];
    ASSERT_STREQ(production.name, "ProductionInBothShops");
    production.trade(open, other);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Other.mdb"));
    ASSERT_TRUE(writeMergeFile(other, file));
    ASSERT_TRUE(mergeThroughTheWindow(open, file));
    const auto batch = [&open](const char *code, const char *number) {
        return open.db()
            .scalar("SELECT Quantity FROM LocationItem WHERE ItemCode = ? AND BatchNo = ?",
                    {code, number})
            .toDouble();
    };
    // 100 + 80 tablets bought, 2 a balm taken for 10 and 4 balms.
    EXPECT_EQ(batch("P500", "B1"), 152);
    EXPECT_EQ(batch("F1", "1"), 10);
    EXPECT_EQ(batch("F1", "2"), 4);
    EXPECT_EQ(open.column("SELECT MaterialCode || ' ' || BatchNo || ' ' || Quantity"
                          " FROM ProductionMaterials WHERE PCode = 2 ORDER BY 1"),
              (QStringList{"C20 S1 2.0", "P500 B1 8.0"}));

    open.exec("UPDATE ProductComposition SET quantity = 3 WHERE rowmaterialcode = 'P500'");
    const ActionResult reversed = Production(open.db()).reverse({2, "OWN", "F1"});
    ASSERT_TRUE(reversed.done) << reversed.message().toStdString();
    EXPECT_EQ(batch("P500", "B1"), 160);
    EXPECT_EQ(batch("F1", "2"), 0);
    EXPECT_EQ(batch("F1", "1"), 10);
    EXPECT_EQ(registerFaults(open), QStringList());
    expectBooksBalance(open.db());
}

// Another shop's file merged, this shop reset for a new period, the same
// file merged again: the second merge brings nothing in, not the documents
// the reset carried into the openings, and no figure moves.
TEST(MergedAgain, AfterAPeriodResetBringsNothingBack)
{
    Sequence open(1);
    Sequence other(2);
    for (Sequence *shop : {&open, &other})
        addBank(*shop);
    buy(open, kDay, "TAB", "P500", "B1", 40);
    sell(open, kDay, {{"TAB", "B1", "5"}});
    buy(other, kDay, "TAB", "P500", "B1", 30);
    buy(other, kDay, "SYP", "C20", "S2", 20);
    sell(other, kDay, {{"TAB", "B1", "4"}, {"SYP", "S2", "2"}});
    voucher(other, kDay, VoucherPolicy::receipt(), other.doctor, Sequence::kCash, 15);
    voucher(other, kDay, VoucherPolicy::payment(), other.supplier, Sequence::kCash, 100);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Other.mdb"));
    ASSERT_TRUE(writeMergeFile(other, file));
    ASSERT_TRUE(mergeThroughTheWindow(open, file));
    resetForANewPeriod(open);
    const ShopFigures reset = ShopFigures::of(open);

    const std::optional<QString> again = mergeAndReadTheReports(open, file);
    ASSERT_TRUE(again);
    EXPECT_EQ(addedIn(*again), 0) << again->toStdString();
    EXPECT_EQ(ShopFigures::of(open).lines(), reset.lines());
    EXPECT_EQ(registerFaults(open), QStringList());
    expectBooksBalance(open.db());
}

namespace {

QString mergedReport(Sequence &shop, Sequence &copy)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Copy.mdb"));
    EXPECT_TRUE(writeMergeFile(copy, file));
    const std::optional<QString> report = mergeByTheRules(shop, file);
    EXPECT_TRUE(report);
    return report.value_or(QString());
}

QString itemsStock(Sequence &shop, const char *code)
{
    return shop
        .column("SELECT Category || ' ' || printf('%g', Quantity) FROM ItemInfo WHERE ItemCode = ?"
                " ORDER BY 1",
                {code})
        .join(QStringLiteral(", "));
}

} // namespace

// A return the copy made of a bill the shop then deleted (Date Wise) cannot
// stand without its bill: nothing of it comes in (no row, no stock, no
// posting) and the report names it, so the shopkeeper can enter it again.
TEST(MergedReturns, OfABillRemovedHereAreLeftOutAndNamed)
{
    Sequence shop(1);
    Sequence copy(2);
    buy(shop, kDay, "SYP", "C20", "S1", 40);
    const qint64 slip = sell(shop, kDay, {{"SYP", "S1", "5"}}).issueSlip;
    copy.copyOf(shop);
    returnSold(copy, kDay.addDays(1), slip, "S1", 2);
    BillsByCriteria::Criteria criteria;
    criteria.option = BillsByCriteria::dateWise();
    criteria.from = criteria.to = kDay;
    ASSERT_TRUE(BillsByCriteria::run(shop.db(), criteria).done);
    const ShopFigures before = ShopFigures::of(shop);
    const QString bill = copy.column("SELECT BillType || ' ' || BillNo || ' (slip ' || IssueSlipNo"
                                     " || ') of ' || (SELECT CName FROM IssueSlips i"
                                     " WHERE i.IssueSlipNo = s.IssueSlipNo)"
                                     " FROM Sales s WHERE IssueSlipNo = ?",
                                     {slip})
                             .value(0);

    const QString report = mergedReport(shop, copy);
    EXPECT_TRUE(report.contains(QStringLiteral("  sale return of bill %1, %2 (C20 / S1 x 2): its"
                                               " bill was removed here")
                                    .arg(bill, Dates::display(kDay.addDays(1)))))
        << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("already held every row of the other file.")));
    EXPECT_EQ(shop.column("SELECT printf('%g', Quantity) FROM LocationItem WHERE BatchNo = 'S1'"),
              QStringList{"35"});
    EXPECT_EQ(shop.column("SELECT count(*) FROM Cust_Replacement"), QStringList{"0"});
    EXPECT_EQ(ShopFigures::of(shop).lines(), before.lines());
    EXPECT_EQ(registerFaults(shop), QStringList());
    expectBooksBalance(shop.db());
}

// A return the copy made of a bill's line the shop then removed from the
// bill, which stands: its goods would count under no line's category. It is
// left out and named, as a return of a bill removed is.
TEST(MergedReturns, OfABillsLineRemovedHereAreLeftOutAndNamed)
{
    Sequence shop(1);
    Sequence copy(2);
    buy(shop, kDay, "SYP", "C20", "S1", 40);
    buy(shop, kDay, "TAB", "P500", "B1", 40);
    const qint64 slip = sell(shop, kDay, {{"SYP", "S1", "5"}, {"TAB", "B1", "4"}}).issueSlip;
    copy.copyOf(shop);
    returnSold(copy, kDay.addDays(1), slip, "S1", 2);
    {
        const QVariantList sold =
            shop.read("SELECT BillType, FormDate FROM Sales WHERE IssueSlipNo = ?", {slip}).front();
        SaleBillStore store(shop.db(),
                            BillPolicy::soldBy(sold.value(0).toString(), sold.value(1).toString()));
        SaleBill shown;
        shown.billType = sold.value(0).toString();
        const Loaded<SaleBill> loaded = store.load(shown, slip);
        ASSERT_TRUE(loaded.ok());
        SaleBill bill = *loaded;
        const auto s1 = std::find_if(bill.lines.begin(), bill.lines.end(),
                                     [](const SaleLine &line) { return line.batchNo == "S1"; });
        ASSERT_NE(s1, bill.lines.end());
        SaleLineEditor line = store.newLine();
        ASSERT_TRUE(store.pickLine(bill, int(s1 - bill.lines.begin()), line).ok());
        ASSERT_TRUE(store.deleteLine(bill, line, shop.yes).done);
    }
    const ShopFigures before = ShopFigures::of(shop);

    const QString report = mergedReport(shop, copy);
    EXPECT_TRUE(report.contains(QStringLiteral("(slip %1) of %2, %3 (C20 / S1 x 2): its bill's"
                                               " line was removed here")
                                    .arg(slip)
                                    .arg(copy.column("SELECT CName FROM IssueSlips").value(0),
                                         Dates::display(kDay.addDays(1)))))
        << report.toStdString();
    EXPECT_EQ(shop.column("SELECT count(*) FROM Cust_Replacement"), QStringList{"0"});
    EXPECT_EQ(ShopFigures::of(shop).lines(), before.lines());
    EXPECT_EQ(registerFaults(shop), QStringList());
    expectBooksBalance(shop.db());
}

// A return to the supplier the copy made of a purchase the shop then
// removed cannot stand either: it would send back goods no purchase here
// bought, its batch falling to the other category sharing the code.
TEST(MergedReturns, ToTheSupplierOfAPurchaseRemovedHereAreLeftOutAndNamed)
{
    Sequence shop(1);
    Sequence copy(2);
    const qint64 pid = buy(shop, kDay, "TAB", "X1", "T1", 20);
    copy.copyOf(shop);
    removeThePurchase(shop, pid);
    returnBought(copy, kDay, "T1", 5);
    const QString invoice = copy.column("SELECT IssueSlipNo FROM Comp_Replacement").value(0);
    const QString number = copy.column("SELECT SR FROM Comp_Replacement").value(0);
    const ShopFigures before = ShopFigures::of(shop);

    const QString report = mergedReport(shop, copy);
    EXPECT_TRUE(report.contains(QStringLiteral("  purchase return %1 of %2, %3 (invoice %4: X1 / T1"
                                               " x 5): its purchase was removed here")
                                    .arg(number, shop.supplier, Dates::display(kDay), invoice)))
        << report.toStdString();
    EXPECT_EQ(shop.column("SELECT count(*) FROM Comp_Replacement"), QStringList{"0"});
    EXPECT_EQ(itemsStock(shop, "X1"), QStringLiteral("CAP 0, TAB 0"));
    EXPECT_EQ(ShopFigures::of(shop).lines(), before.lines());
    EXPECT_EQ(registerFaults(shop), QStringList());
    expectBooksBalance(shop.db());
}

// A sale stands on its own: the copy's sale from a batch whose purchase the
// shop removed comes in, and the batch it moves keeps counting in the
// category its lines name, not the other one sharing the item code.
TEST(MergedSales, FromABatchWhosePurchaseWasRemovedHereCountInTheirCategory)
{
    Sequence shop(1);
    Sequence copy(2);
    const qint64 pid = buy(shop, kDay, "TAB", "X1", "T1", 20);
    copy.copyOf(shop);
    removeThePurchase(shop, pid);
    sell(copy, kDay, {{"TAB", "T1", "3"}});
    const QString sold = copy.column("SELECT printf('%g', 20 - Quantity) FROM LocationItem"
                                         " WHERE BatchNo = 'T1'")
                             .value(0);

    const QString report = mergedReport(shop, copy);
    EXPECT_EQ(shop.column("SELECT count(*) FROM SaleItems WHERE BatchNo = 'T1'"),
              QStringList{"1"});
    EXPECT_EQ(itemsStock(shop, "X1"), QStringLiteral("CAP 0, TAB -") + sold)
        << report.toStdString();
    EXPECT_EQ(registerFaults(shop), QStringList());
    expectBooksBalance(shop.db());
}

namespace {

// The figures the shop shows once what `reference` (a copy of it that made
// more documents) made beside it is carried into its openings: each
// balance and closing stock as the reference shows it, but the income and
// expense accounts', which close with the period and take no carry; each
// register's movements as the shop's own (`before`), their difference in
// its opening.
ShopFigures asCarriedHere(Sequence &shop, const ShopFigures &before, const ShopFigures &reference)
{
    ShopFigures carried = reference;
    for (const QString &closing :
         shop.column("SELECT trim(Name) FROM LedgerGroup WHERE GroupName IN ('Sale Accounts',"
                     " 'Purchase Accounts', 'Direct Expenses', 'Direct Income',"
                     " 'Indirect Expenses', 'Indirect Income')")) {
        const QString ledger = QStringLiteral("ledger / ") + closing;
        carried.figures[ledger] = before.figures.count(ledger) ? before.figures.at(ledger) : 0.0;
    }
    const QString opening = QStringLiteral("stock opening / ");
    for (auto &[name, figure] : carried.figures) {
        if (!name.startsWith(opening))
            continue;
        const QString item = name.mid(opening.size());
        const auto of = [&item](const ShopFigures &figures, const char *what) {
            const auto found = figures.figures.find(QLatin1String(what) + item);
            return found == figures.figures.end() ? 0.0 : found->second;
        };
        figure = of(before, "stock opening / ") + of(reference, "stock in / ")
            - of(before, "stock in / ") - of(reference, "stock out / ")
            + of(before, "stock out / ");
        carried.figures[QStringLiteral("stock in / ") + item] = of(before, "stock in / ");
        carried.figures[QStringLiteral("stock out / ") + item] = of(before, "stock out / ");
    }
    return carried;
}

// The copy merged back into the shop, then again: the second merge brings
// nothing and moves no figure.
void mergedTwice(Sequence &shop, Sequence &copy)
{
    const QString first = mergedReport(shop, copy);
    EXPECT_FALSE(first.isEmpty());
    const ShopFigures once = ShopFigures::of(shop);
    const QStringList openings =
        shop.column("SELECT ItemCode || ' ' || BatchNo || ' ' || printf('%g', Quantity)"
                    " FROM OpeningStock ORDER BY rowid");
    const QString again = mergedReport(shop, copy);
    EXPECT_EQ(addedIn(again), 0) << again.toStdString();
    EXPECT_EQ(ShopFigures::of(shop).lines(), once.lines());
    EXPECT_EQ(shop.column("SELECT ItemCode || ' ' || BatchNo || ' ' || printf('%g', Quantity)"
                          " FROM OpeningStock ORDER BY rowid"),
              openings);
    EXPECT_EQ(registerFaults(shop), QStringList());
    expectBooksBalance(shop.db());
}

} // namespace

// The copy deletes Date Wise the day's sale the shop holds: the shop keeps
// its sale, and what the copy carried of it into a new opening row of the
// batch does not come in beside it.
TEST(MergedCarries, OfADocumentTheShopHoldsStayOut)
{
    Sequence shop(1);
    Sequence copy(2);
    buy(shop, kDay, "SYP", "C20", "S1", 40);
    sell(shop, kDay, {{"SYP", "S1", "5"}});
    copy.copyOf(shop);
    deleteTheDay(copy, kDay);
    ASSERT_EQ(copy.column("SELECT printf('%g', Quantity) FROM OpeningStock"), QStringList{"-5"});
    const ShopFigures before = ShopFigures::of(shop);
    mergedTwice(shop, copy);
    EXPECT_EQ(shop.column("SELECT printf('%g', Quantity) FROM LocationItem WHERE BatchNo = 'S1'"),
              QStringList{"35"});
    EXPECT_EQ(shop.column("SELECT count(*) FROM OpeningStock"), QStringList{"0"});
    EXPECT_EQ(ShopFigures::of(shop).lines(), before.lines());
}

// The copy takes back all it sold on the shop's bill, then deletes the day
// Date Wise: the bill and the return cancel there, but the shop holds the
// bill, so the return's goods come in.
TEST(MergedCarries, OfAReturnWhoseBillTheShopHoldsComeInWhereTheyCancelAtTheCopy)
{
    Sequence shop(1);
    Sequence copy(2);
    buy(shop, kDay, "SYP", "C20", "S1", 40);
    const qint64 slip = sell(shop, kDay, {{"SYP", "S1", "5"}}).issueSlip;
    copy.copyOf(shop);
    returnSold(copy, kDay, slip, "S1", 5);
    deleteTheDay(copy, kDay);
    ASSERT_FALSE(::testing::Test::HasFailure());
    mergedTwice(shop, copy);
    EXPECT_EQ(shop.column("SELECT printf('%g', Quantity) FROM LocationItem WHERE BatchNo = 'S1'"),
              QStringList{"40"});
    EXPECT_EQ(shop.column("SELECT printf('%g', Quantity) FROM OpeningStock"), QStringList{"5"});
}

// A bill made at the copy and deleted there Date Wise, its batch's opening
// row one both files hold: it moves the shop's stock and opening row as
// the same bill deleted here would have.
TEST(MergedCarries, OfADocumentMadeAndRemovedAtTheCopyComeIn)
{
    Sequence shop(1);
    Sequence copy(2);
    Sequence here(3);
    openingBatch(shop, "SYP", "C20", "S1", 40);
    buy(shop, kDay, "TAB", "P500", "B1", 20);
    sell(shop, kDay, {{"TAB", "B1", "2"}});
    copy.copyOf(shop);
    here.copyOf(shop);
    for (Sequence *counter : {&copy, &here}) {
        sell(*counter, kDay.addDays(1), {{"SYP", "S1", "3"}, {"TAB", "B1", "1"}}, 10);
        deleteTheDay(*counter, kDay.addDays(1));
    }
    ASSERT_FALSE(::testing::Test::HasFailure());
    mergedTwice(shop, copy);
    EXPECT_EQ(shop.column("SELECT ItemCode || ' ' || BatchNo || ' ' || printf('%g', Quantity)"
                          " FROM OpeningStock ORDER BY ItemCode"),
              here.column("SELECT ItemCode || ' ' || BatchNo || ' ' || printf('%g', Quantity)"
                          " FROM OpeningStock ORDER BY ItemCode"));
    EXPECT_EQ(shop.column("SELECT printf('%g', Quantity) FROM LocationItem WHERE BatchNo = 'S1'"),
              QStringList{"37"});
    EXPECT_EQ(ShopFigures::of(shop).lines(), ShopFigures::of(here).lines());
}

// The copy's bill deleted there Date Wise went into the batch's opening row,
// which the shop has since taken out and typed again (its row removed, a
// new one written): the bill's goods come off the shop's new row.
TEST(MergedCarries, IntoAnOpeningRowTypedAgainHereComeOffTheBatchsRowHere)
{
    Sequence shop(1);
    Sequence copy(2);
    openingBatch(shop, "SYP", "C20", "S1", 40);
    copy.copyOf(shop);
    sell(copy, kDay.addDays(1), {{"SYP", "S1", "3"}}, 10);
    deleteTheDay(copy, kDay.addDays(1));
    // At 0 the batch and its opening row go, the item's stock with them.
    openingBatch(shop, "SYP", "C20", "S1", 0);
    shop.exec("UPDATE ItemInfo SET Quantity = Quantity - 40 WHERE ItemCode = 'C20'");
    openingBatch(shop, "SYP", "C20", "S1", 40);
    const QString typed = shop.column("SELECT DocumentIdentity FROM OpeningStock").value(0);
    ASSERT_NE(typed, copy.column("SELECT DocumentIdentity FROM OpeningStock").value(0));
    ASSERT_FALSE(::testing::Test::HasFailure());
    mergedTwice(shop, copy);
    EXPECT_EQ(shop.column("SELECT printf('%g', Quantity) FROM LocationItem WHERE BatchNo = 'S1'"),
              QStringList{"37"});
    EXPECT_EQ(shop.column("SELECT printf('%g', Quantity) || ' ' || DocumentIdentity"
                          " FROM OpeningStock"),
              QStringList{"37 " + typed});
}

namespace {

// The copy's record of what its documents carried into the batches, as a
// file written before the shares were packed keeps it: a row for each
// batch, and no column of packed shares.
void recordedBatchByBatch(Sequence &copy)
{
    const Rows packed = copy.db().select(
        "SELECT DocumentIdentity, TableName, Shares FROM DocumentCarries"
        " WHERE Shares IS NOT NULL");
    ASSERT_GT(packed.size(), 0);
    for (int i = 0; i < packed.size(); ++i) {
        const std::optional<std::vector<StockCarry::Share>> shares =
            StockCarry::unpacked(packed.at(i).text(2));
        ASSERT_TRUE(shares.has_value());
        for (const StockCarry::Share &share : *shares)
            copy.exec("INSERT INTO DocumentCarries (DocumentIdentity, TableName, Opening,"
                      " OpeningIdentity, Amount) VALUES (?, ?, 'OpeningStock', ?, ?)",
                      {packed.at(i).value(0), packed.at(i).value(1), share.opening,
                       share.quantity});
    }
    copy.exec("DELETE FROM DocumentCarries WHERE Shares IS NOT NULL");
    copy.exec("CREATE TABLE Kept AS SELECT DocumentIdentity, TableName, Opening, OpeningIdentity,"
              " Account, Supplier, Amount FROM DocumentCarries");
    copy.exec("DROP TABLE DocumentCarries");
    copy.exec("ALTER TABLE Kept RENAME TO DocumentCarries");
}

} // namespace

// A period reset at the copy over the documents both files hold and those
// the copy made after it was taken: the shop keeps its own, and what the
// copy's new bill and purchase did to each batch and each party's balance
// comes in as their carry into the openings; the same where the copy keeps
// its record as a file written before the shares were packed.
TEST(MergedCarries, OfAPeriodResetAtTheCopyBringTheCopysNewDocumentsAlone)
{
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "record batch by batch" : "record packed");
        Sequence shop(1);
        Sequence copy(2);
        Sequence here(3);
        for (Sequence *counter : {&shop, &copy, &here})
            addBank(*counter);
        buy(shop, kDay, "SYP", "C20", "S1", 40);
        sell(shop, kDay, {{"SYP", "S1", "5"}});
        voucher(shop, kDay, VoucherPolicy::receipt(), shop.doctor, Sequence::kCash, 20);
        copy.copyOf(shop);
        here.copyOf(shop);
        for (Sequence *counter : {&copy, &here}) {
            sell(*counter, kDay.addDays(1), {{"SYP", "S1", "3"}}, 4);
            buy(*counter, kDay.addDays(1), "TAB", "P500", "B2", 10);
        }
        resetForANewPeriod(copy);
        if (older)
            recordedBatchByBatch(copy);
        ASSERT_FALSE(::testing::Test::HasFailure());
        const ShopFigures expected =
            asCarriedHere(shop, ShopFigures::of(shop), ShopFigures::of(here));
        mergedTwice(shop, copy);
        EXPECT_EQ(
            shop.column("SELECT printf('%g', Quantity) FROM LocationItem WHERE BatchNo = 'S1'"),
            QStringList{"32"});
        EXPECT_EQ(ShopFigures::of(shop).lines(), expected.lines());
    }
}

// The shop empties a batch of typed stock through the item window (its row
// and its opening row go) after the copy was taken: the batch stays empty,
// but for what the copy sold from it since.
TEST(MergedBatches, EmptiedHereThroughTheItemWindowTakeOnlyWhatTheCopyMovedSince)
{
    for (const bool soldAtTheCopy : {false, true}) {
        SCOPED_TRACE(soldAtTheCopy ? "sold from it at the copy" : "not moved at the copy");
        Sequence shop(1);
        Sequence copy(2);
        openingBatch(shop, "SYP", "C20", "S1", 40);
        buy(shop, kDay, "TAB", "P500", "B1", 20);
        copy.copyOf(shop);
        sell(copy, kDay.addDays(1), {{"TAB", "B1", "2"}}, 10);
        if (soldAtTheCopy)
            sell(copy, kDay.addDays(1), {{"SYP", "S1", "3"}}, 10);
        openingBatch(shop, "SYP", "C20", "S1", 0);
        shop.exec("UPDATE ItemInfo SET Quantity = Quantity - 40 WHERE ItemCode = 'C20'");
        ASSERT_FALSE(::testing::Test::HasFailure());
        mergedTwice(shop, copy);
        EXPECT_EQ(
            shop.column("SELECT printf('%g', Quantity) FROM LocationItem WHERE BatchNo = 'S1'"),
            soldAtTheCopy ? QStringList{"-3"} : QStringList());
        EXPECT_EQ(
            shop.column("SELECT printf('%g', Quantity) FROM LocationItem WHERE BatchNo = 'B1'"),
            QStringList{"19.8"});
    }
}

// The doctor, owing an opening balance, is renamed at both counters, each
// its own way: the copy's rename is not made here, and the doctor stands as
// two. His opening stays with him here: under the copy's name come in only
// the copy's new bills, one of them deleted there Date Wise into his
// opening.
TEST(MergedRenames, NotMadeHereLeaveThePartysOpeningWithHimHere)
{
    Sequence shop(1);
    Sequence copy(2);
    buy(shop, kDay, "TAB", "P500", "B1", 40);
    shop.exec("UPDATE LedgerGroup SET OpeningBal = 100 WHERE Name = 'DR SHARMA'");
    shop.exec("UPDATE Customers SET openingBal = 60 WHERE cname = 'DR SHARMA'");
    sell(shop, kDay, {{"TAB", "B1", "5"}});
    copy.copyOf(shop);
    renameTheDoctor(shop, QStringLiteral("DR VERMA"));
    renameTheDoctor(copy, QStringLiteral("DR RAMAN"));
    const ShopFigures copyBefore = ShopFigures::of(copy);
    sell(copy, kDay.addDays(1), {{"TAB", "B1", "3"}});
    sell(copy, kDay.addDays(2), {{"TAB", "B1", "2"}});
    deleteTheDay(copy, kDay.addDays(2));
    ASSERT_FALSE(::testing::Test::HasFailure());
    const ShopFigures before = ShopFigures::of(shop);
    const ShopFigures copyAfter = ShopFigures::of(copy);
    mergedTwice(shop, copy);
    const ShopFigures after = ShopFigures::of(shop);
    for (const char *report : {"ledger / ", "client ledger / ", "customer statement / "}) {
        const QString verma = QLatin1String(report) + QStringLiteral("DR VERMA");
        const QString raman = QLatin1String(report) + QStringLiteral("DR RAMAN");
        EXPECT_EQ(after.figures.at(verma), before.figures.at(verma)) << report;
        EXPECT_NEAR(after.figures.at(raman),
                    copyAfter.figures.at(raman) - copyBefore.figures.at(raman), 0.005)
            << report;
    }
}
