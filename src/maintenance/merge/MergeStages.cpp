#include "maintenance/merge/MergeStage.h"

#include "core/DocumentKinds.h"
#include "core/Schema.h"
#include "maintenance/merge/MergeValues.h"

#include <algorithm>
#include <set>

// The stages of a whole merge: the masters' stages below, and a stage for
// each table of each kind of document the register gives a merge stage,
// shaped where a table needs more than its rows found by their key and
// written as stored. All in the order of their numbers.

namespace {

using namespace MergeValues;
using Stage = MergeStage;
using Pricing = MergeStage::Pricing;

// Each document comes in under the identity it has in the other file, at
// the revision it has there.
constexpr char kIdentity[] = "DocumentIdentity";
constexpr char kRevision[] = "DocumentRevision";

Value trimmed(const char *column)
{
    return {QLatin1String(column), Written::Trimmed};
}

Value number(const char *column)
{
    return {QLatin1String(column), Written::Number};
}

Stage stageOf(int number, const char *table, const char *order = "")
{
    Stage stage;
    stage.number = number;
    stage.table = QLatin1String(table);
    if (order[0] != '\0')
        stage.order = QString::fromLatin1(order).split(QLatin1Char(','));
    return stage;
}

std::vector<Value> allStored(std::initializer_list<const char *> columns)
{
    std::vector<Value> values;
    for (const char *column : columns)
        values.push_back(stored(column));
    return values;
}

// The columns named, then every other column of the table as stored: a
// column a policy adds to a line's table comes along unnamed.
std::vector<Value> withTheRest(const char *table, std::vector<Value> named)
{
    for (const Value &column : everyColumnStored(QLatin1String(table))) {
        const bool listed = std::any_of(named.begin(), named.end(), [&column](const Value &n) {
            return n.column.compare(column.column, Qt::CaseInsensitive) == 0;
        });
        if (!listed)
            named.push_back(column);
    }
    return named;
}

// The parties, the items, the godowns and the batches.
void partiesAndItems(std::vector<Stage> &stages)
{
    Stage customers = stageOf(1, "Customers", "cname");
    customers.columns = {stored("cname"),   stored("contactno"), stored("contactperson"),
                         stored("address"), stored("city"),      stored("tinno"),
                         number("openingBal"), stored("remarks"), number("CreditLimit"),
                         number("Discount")};
    customers.keys = {trimmed("cname")};
    stages.push_back(customers);

    // An empty opening balance stays empty.
    Stage suppliers = stageOf(2, "SupplierInfo", "sname");
    suppliers.columns = {stored("sname"),   stored("contactno"), stored("contactperson"),
                         stored("tinno"),   stored("address"),   stored("remarks"),
                         number("purchaselimit"), stored("openingBal")};
    suppliers.keys = {trimmed("sname")};
    stages.push_back(suppliers);

    // Every value as typed: the address-book window keeps CST and the
    // contact numbers as text.
    Stage addresses = stageOf(3, "AddressBook", "companyname");
    addresses.columns = allStored(
        {"companyname", "city",        "state",          "address",     "tin",
         "ServiceTax",  "CST",         "Other",          "contactperson", "contactpno",
         "contactperson1", "contactpno1", "contactno1",  "contactno2",  "contactno3",
         "contactno4",  "contactno5",  "contactno6",     "contactno7",  "contactno8",
         "EmailID",     "websiteaddress", "FaxNo",       "Transport",   "PrivateMarka"});
    addresses.keys = {trimmed("companyname")};
    stages.push_back(addresses);

    // An item is known by its code and category: a code this file keeps in
    // another category only is another item, which comes in (its lines and
    // stock name it so).
    Stage items = stageOf(7, "ItemInfo", "ItemCode");
    items.columns = {stored("ItemCode"),     stored("Description"),  stored("ItemUnit"),
                     stored("Quantity"),     stored("Rate"),         stored("Discount"),
                     number("ReorderLevel"), stored("PastItem"),     number("PurchaseRate"),
                     number("Product"),      trimmed("Category"),    number("Priority"),
                     number("MinSalePrice"), number("MaxSalePrice"), number("Service"),
                     stored("Tax"),          stored("Rack")};
    items.keys = {trimmed("ItemCode"), trimmed("Category")};
    stages.push_back(items);

    Stage itemSuppliers = stageOf(8, "ItemSupplier", "itemcode");
    itemSuppliers.columns = allStored({"category", "itemcode", "supplier"});
    itemSuppliers.keys = {trimmed("itemcode"), trimmed("category"), trimmed("supplier")};
    stages.push_back(itemSuppliers);

    Stage godowns = stageOf(9, "Location", "Location");
    godowns.columns = allStored({"Location", "Address", "ContactNo", "salepoint", "production"});
    godowns.keys = {trimmed("Location")};
    stages.push_back(godowns);

    // A batch of both files holds both shops' stock: what the plan says it
    // takes on top of its own (MergePlan::addedTo).
    Stage batches = stageOf(10, "LocationItem", "Location");
    batches.columns = {stored("Location"), stored("BatchNo"), stored("ItemCode"),
                       number("Quantity")};
    batches.keys = {trimmed("ItemCode"), trimmed("BatchNo"), trimmed("Location")};
    batches.update = {number("Quantity")};
    batches.addsUp = true;
    stages.push_back(batches);
}

// The prices, the bills of materials, the taxes, the units, the accounts,
// the opening stock and the corrections.
void standingData(std::vector<Stage> &stages)
{
    // A party's price of both files takes the other file's rate and
    // discount, unless the open database's prices are to hold.
    Stage prices = stageOf(15, "PriceHistory", "CName,ItemCode");
    prices.columns = allStored({"CName", "Category", "ItemCode", "Rate", "Discount"});
    prices.keys = {trimmed("CName"), stored("Category"), stored("ItemCode")};
    prices.update = {stored("Rate"), stored("Discount")};
    prices.keptWithOption = true;
    stages.push_back(prices);

    // A bill of materials of both files takes the other file's unit and
    // quantity and keeps its rate.
    Stage compositions = stageOf(16, "ProductComposition", "category,itemcode");
    compositions.columns = allStored({"category", "itemcode", "rowmaterialcategory",
                                      "rowmaterialcode", "unit", "quantity", "rate"});
    compositions.keys = {trimmed("itemcode"), stored("category"), stored("rowmaterialcode"),
                         stored("rowmaterialcategory")};
    compositions.update = {stored("unit"), stored("quantity")};
    stages.push_back(compositions);

    // A tax or a unit of both files keeps the open database's rate,
    // sub-unit and factor.
    Stage taxes = stageOf(24, "Tax");
    taxes.columns = allStored({"description", "tax"});
    taxes.keys = {stored("description")};
    stages.push_back(taxes);

    Stage units = stageOf(25, "UnitMaster");
    units.columns = allStored({"unit", "subunit", "Factor"});
    units.keys = {stored("unit")};
    stages.push_back(units);

    // The accounts the other file's postings name; an account of both
    // files keeps the open database's group and balance.
    Stage accounts = stageOf(27, "LedgerGroup", "Name");
    accounts.columns = everyColumnStored(QStringLiteral("LedgerGroup"));
    accounts.keys = {trimmed("Name")};
    stages.push_back(accounts);

    // What the stock register counts beside the documents, row by row:
    // the opening stock of each batch and the corrections, each row here
    // already or not as MergeCountedRows tells (by its identity), and
    // coming in under the identity it has in the other file.
    for (const auto &[number, table] : {std::pair{28, "OpeningStock"}, {29, "StockMovement"}}) {
        Stage counted = stageOf(number, table);
        counted.columns = everyColumnStored(QLatin1String(table));
        for (const Value &column : counted.columns) {
            if (column.column != QLatin1String(kIdentity))
                counted.keys.push_back(column);
        }
        counted.heldAlikeOnlyByTheSameFile = true;
        stages.push_back(counted);
    }
}

// The shape of a stage of a sale's or a sale order's table, or of a return,
// where its rows need more than their key; false for another table.
bool shapeSaleTable(Stage &stage)
{
    const QString &table = stage.table;
    if (table == QLatin1String("Cust_Replacement")) {
        // A return line is there when its bill's slip, its item and its
        // batch are, as the return window counts a line already returned.
        stage.columns = withTheRest(
            "Cust_Replacement",
            {stored("IssueSlipNo"), trimmed("BatchNo"), trimmed("ItemCode"), trimmed("Unit"),
             stored("Quantity"), stored("Rate"), trimmed("Discount"), stored("TotalDis"),
             trimmed("Customer"), trimmed("Rep_Date"), stored("Total")});
        stage.keys = {number("IssueSlipNo"), trimmed("ItemCode"), trimmed("BatchNo")};
    } else if (table == QLatin1String("Comp_Replacement")) {
        stage.order = QStringList{QStringLiteral("IssueSlipNo")};
        stage.columns = withTheRest(
            "Comp_Replacement",
            {stored("SR"), trimmed("Rep_Date"), trimmed("Supplier"), trimmed("IssueSlipNo"),
             trimmed("Batch"), trimmed("ItemCode"), trimmed("Unit"), stored("Quantity"),
             stored("MRP"), stored("Rate"), stored("Discount"), stored("TotalDis"),
             trimmed("TaxType"), stored("TaxAmt"), stored("Total"), trimmed("Remarks"),
             trimmed("Exp")});
        stage.keys = {trimmed("IssueSlipNo"), trimmed("ItemCode"), trimmed("Batch")};
    } else if (table == QLatin1String("IssueSlips")) {
        // A slip of both files stays the open database's, customer and date.
        stage.columns =
            allStored({"IssueSlipNo", "CName", "IDate", "SaleOrder", kIdentity, kRevision});
        stage.setsIssueSlipCounter = true;
    } else if (table == QLatin1String("SO")) {
        // A sale order of both files takes the other file's date and
        // customer and keeps its godown.
        stage.columns = allStored({"SONo", "SDate", "CName", "Location", kIdentity, kRevision});
        stage.keys = {trimmed("SONo")};
        stage.update = {stored("SDate"), stored("CName")};
    } else if (table == QLatin1String("SODetails")) {
        stage.keys = {trimmed("SONo"), stored("Category"), stored("ItemCode")};
        stage.update = {stored("Quantity"), stored("Rate"), stored("Unit"), stored("Discount"),
                        stored("TotalDis")};
        stage.pricing = Pricing::PartyPrice;
        stage.partyQuery = QStringLiteral("SELECT CName FROM SO WHERE SONo = ?");
    } else if (table == QLatin1String("SaleItems")) {
        // A bill present in both stays as the open database holds it; the
        // lines it lacks are added, one item in two batches as two lines.
        stage.keys = {number("IssueSlipNo"), stored("ItemCode"), stored("Category"),
                      stored("BatchNo")};
        stage.pricing = Pricing::PartyPrice;
        stage.partyQuery = QStringLiteral("SELECT CName FROM IssueSlips WHERE IssueSlipNo = ?");
    } else {
        return false;
    }
    return true;
}

// The same of a purchase's, an order's, a payment's, a cheque's or a
// production voucher's table.
bool shapePurchaseTable(Stage &stage)
{
    const QString &table = stage.table;
    if (table == QLatin1String("Payment") || table == QLatin1String("PaymentMade")) {
        // A voucher of both files takes the other file's amount, narration,
        // account and date.
        stage.columns =
            allStored({"ChequeNo", "PayDate", "Supplier", "PayAmt", "Description", kIdentity,
                       kRevision});
        if (table == QLatin1String("Payment")) {
            stage.order = QStringList{QStringLiteral("Supplier")};
            stage.update = {stored("PayAmt"), stored("Description"), trimmed("Supplier"),
                            stored("PayDate")};
        } else {
            stage.update = {stored("PayDate"), stored("Supplier"), stored("PayAmt"),
                            stored("Description")};
        }
    } else if (table == QLatin1String("PO")) {
        // An order of both files takes the other file's date and supplier;
        // a line its quantity, unit and rate, or with the option the open
        // item's purchase rate.
        stage.columns = allStored({"PONo", "PDate", "SupplierName", kIdentity, kRevision});
        stage.keys = {trimmed("PONo")};
        stage.update = {stored("PDate"), stored("SupplierName")};
    } else if (table == QLatin1String("PODetails")) {
        stage.keys = {trimmed("PONo"), stored("Category"), stored("ItemCode")};
        stage.update = {stored("Quantity"), stored("Rate"), stored("Unit")};
        stage.pricing = Pricing::PurchaseRate;
    } else if (table == QLatin1String("ProductionDetails")) {
        stage.columns = allStored({"Location", "PCode", "PDate", "Category", "ItemCode",
                                   "Quantity", kIdentity, kRevision});
        stage.keys = {trimmed("ItemCode"), trimmed("Category"), stored("PCode")};
        stage.update = {stored("Location"), stored("Quantity"), stored("PDate")};
    } else if (table == QLatin1String("ProductionMaterials")) {
        // What each production voucher line took from which batch, which its
        // reversal gives back: it comes in with its voucher. A file written
        // before the record was kept has none.
        stage.order.clear();
        stage.keys = stage.columns;
        stage.optional = true;
    } else if (table == QLatin1String("PurchaseMaster")) {
        // A purchase of both files takes the other file's date, supplier,
        // order and godown; a line of both (the same batch) its quantity,
        // unit and rate, the rest of the line kept. Nothing else of a
        // purchase is written: no stock, totals, price history or posting.
        stage.columns =
            allStored({"PID", "PDate", "SName", "PONo", "Location", kIdentity, kRevision});
        stage.update = {stored("PDate"), stored("SName"), stored("PONo"), stored("Location")};
    } else if (table == QLatin1String("PurchaseItems")) {
        stage.keys = {number("PID"), stored("ItemCode"), stored("Category"), stored("BatchNo")};
        stage.update = {stored("Quantity"), stored("Rate"), stored("Unit")};
        stage.pricing = Pricing::PurchaseRate;
    } else {
        return false;
    }
    return true;
}

// A stage of each table of each kind of document with merge stages: its
// rows in the order of its key, found by it (a number), every column as
// stored; shaped where its table asks for more. A table kinds share (the
// sale bills') is one stage.
void documents(std::vector<Stage> &stages)
{
    std::set<QString> made;
    for (const DocumentKinds::Kind &kind : DocumentKinds::kinds()) {
        for (const DocumentKinds::Table &table : kind.tables) {
            if (table.mergeStage == 0 || !made.insert(table.name).second)
                continue;
            Stage stage;
            stage.number = table.mergeStage;
            stage.table = table.name;
            stage.order = QStringList{table.key};
            stage.columns = everyColumnStored(table.name);
            stage.keys = {{table.key, Written::Number}};
            if (!shapeSaleTable(stage))
                shapePurchaseTable(stage);
            stages.push_back(stage);
        }
    }
}

// The columns that name another document by its number: a bill's sale
// order, a purchase's order, and the batch a production voucher made (named
// after the voucher) wherever a row names a batch. A number the merge gives
// such a document anew follows into them, so a copy's sale from its own
// production takes its goods out of the batch that production came in as.
void namingOtherDocuments(std::vector<Stage> &stages)
{
    using DocumentKinds::Id;
    const QString saleOrders = DocumentKinds::of(Id::SaleOrder).header().name;
    const QString purchaseOrders = DocumentKinds::of(Id::PurchaseOrder).header().name;
    const QString production = DocumentKinds::of(Id::Production).header().name;
    const std::vector<std::pair<const char *, Stage::Naming>> named{
        {"IssueSlips", {QStringLiteral("SaleOrder"), saleOrders, {}}},
        {"PurchaseMaster", {QStringLiteral("PONo"), purchaseOrders, {}}},
        {"Purchase", {QStringLiteral("PONo"), purchaseOrders, {}}},
        {"LocationItem", {QStringLiteral("BatchNo"), production, QStringLiteral("ItemCode")}},
        {"SaleItems", {QStringLiteral("BatchNo"), production, QStringLiteral("ItemCode")}},
        {"Cust_Replacement", {QStringLiteral("BatchNo"), production, QStringLiteral("ItemCode")}},
        {"PurchaseItems", {QStringLiteral("BatchNo"), production, QStringLiteral("ItemCode")}},
        {"Comp_Replacement", {QStringLiteral("Batch"), production, QStringLiteral("ItemCode")}},
        {"ProductionMaterials",
         {QStringLiteral("BatchNo"), production, QStringLiteral("MaterialCode")}},
        {"OpeningStock", {QStringLiteral("BatchNo"), production, QStringLiteral("ItemCode")}},
        {"StockMovement", {QStringLiteral("BatchNo"), production, QStringLiteral("ItemCode")}},
    };
    for (Stage &stage : stages) {
        for (const auto &[table, naming] : named) {
            if (stage.table == QLatin1String(table))
                stage.naming.push_back(naming);
        }
    }
}

} // namespace

const std::vector<MergeStage> &MergeStage::all()
{
    static const std::vector<Stage> listed = [] {
        std::vector<Stage> stages;
        partiesAndItems(stages);
        standingData(stages);
        documents(stages);
        namingOtherDocuments(stages);
        std::sort(stages.begin(), stages.end(),
                  [](const Stage &a, const Stage &b) { return a.number < b.number; });
        return stages;
    }();
    return listed;
}

// A table of the other file that keeps no identities of its documents (a
// file of an older program) has its rows written without them: each takes
// a new one here.
MergeStage MergeStage::withTheirColumns(const QSet<QString> &identified,
                                        const QSet<QString> &revised) const
{
    MergeStage stage = *this;
    const auto without = [&stage](const QString &column) {
        const auto found = std::find_if(
            stage.columns.begin(), stage.columns.end(), [&column](const Value &value) {
                return value.column.compare(column, Qt::CaseInsensitive) == 0;
            });
        if (found != stage.columns.end())
            stage.columns.erase(found);
    };
    if (!identified.contains(stage.table))
        without(Schema::documentIdentity());
    if (!revised.contains(stage.table))
        without(Schema::documentRevision());
    return stage;
}
