#include "maintenance/DatabaseMerge.h"

#include "core/AmountRules.h"
#include "core/Database.h"
#include "core/Dates.h"
#include "core/DocumentKinds.h"
#include "core/KeptTables.h"
#include "core/Postings.h"
#include "core/Numbers.h"
#include "core/Schema.h"
#include "masters/BatchCategory.h"
#include "sales/BillPolicy.h"
#include "sales/SaleReturnPair.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

using Written = DatabaseMerge::Written;
using Value = DatabaseMerge::Value;

Value stored(const char *column)
{
    return {QLatin1String(column), Written::Stored};
}

Value trimmed(const char *column)
{
    return {QLatin1String(column), Written::Trimmed};
}

Value number(const char *column)
{
    return {QLatin1String(column), Written::Number};
}

DatabaseMerge::Stage stageOf(int number, const char *table, const char *order = "")
{
    DatabaseMerge::Stage stage;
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

// Every column of a table as stored, in the table's order.
std::vector<Value> everyColumnStored(const QString &table)
{
    std::vector<Value> values;
    if (const Schema::Table *found = Schema::findTable(table)) {
        for (const Schema::Column &column : found->columns)
            values.push_back(stored(column.name));
    }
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

// A piece of work between two looks at the clock: short enough that the
// progress dialog stays alive, long enough that the look costs nothing.
constexpr int kRowsBetweenLooks = 256;
constexpr qint64 kPieceMs = 40;

QString quoted(const QString &column)
{
    return Schema::quoteName(column);
}

QString columnList(const std::vector<Value> &values, const QString &pattern,
                   const QString &separator)
{
    QStringList parts;
    for (const Value &value : values)
        parts << pattern.arg(quoted(value.column));
    return parts.join(separator);
}

// The row's key as the report and a failure show it.
QString keyText(const QVariantList &keys)
{
    QStringList parts;
    for (const QVariant &key : keys)
        parts << (key.isValid() ? key.toString() : QStringLiteral("(empty)"));
    return parts.join(QStringLiteral(" / "));
}

} // namespace

const std::vector<DatabaseMerge::Stage> &DatabaseMerge::stages()
{
    static const std::vector<Stage> all = [] {
        std::vector<Stage> stages;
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

        // A return line is there when its bill's slip, its item and its batch
        // are, as the return window counts a line already returned.
        Stage saleReturns = stageOf(4, "Cust_Replacement", "IssueSlipNo");
        saleReturns.columns = withTheRest(
            "Cust_Replacement",
            {stored("IssueSlipNo"), trimmed("BatchNo"), trimmed("ItemCode"), trimmed("Unit"),
             stored("Quantity"), stored("Rate"), trimmed("Discount"), stored("TotalDis"),
             trimmed("Customer"), trimmed("Rep_Date"), stored("Total")});
        saleReturns.keys = {number("IssueSlipNo"), trimmed("ItemCode"), trimmed("BatchNo")};
        stages.push_back(saleReturns);

        Stage purchaseReturns = stageOf(5, "Comp_Replacement", "IssueSlipNo");
        purchaseReturns.columns = withTheRest(
            "Comp_Replacement",
            {stored("SR"), trimmed("Rep_Date"), trimmed("Supplier"), trimmed("IssueSlipNo"),
             trimmed("Batch"), trimmed("ItemCode"), trimmed("Unit"), stored("Quantity"),
             stored("MRP"), stored("Rate"), stored("Discount"), stored("TotalDis"),
             trimmed("TaxType"), stored("TaxAmt"), stored("Total"), trimmed("Remarks"),
             trimmed("Exp")});
        purchaseReturns.keys = {trimmed("IssueSlipNo"), trimmed("ItemCode"), trimmed("Batch")};
        stages.push_back(purchaseReturns);

        // A slip of both files stays the open database's, customer and date.
        Stage slips = stageOf(6, "IssueSlips", "IssueSlipNo");
        slips.columns = allStored({"IssueSlipNo", "CName", "IDate", "SaleOrder"});
        slips.keys = {number("IssueSlipNo")};
        slips.setsIssueSlipCounter = true;
        stages.push_back(slips);

        // An item is known by its code alone, in whatever category.
        Stage items = stageOf(7, "ItemInfo", "ItemCode");
        items.columns = {stored("ItemCode"),     stored("Description"),  stored("ItemUnit"),
                         stored("Quantity"),     stored("Rate"),         stored("Discount"),
                         number("ReorderLevel"), stored("PastItem"),     number("PurchaseRate"),
                         number("Product"),      trimmed("Category"),    number("Priority"),
                         number("MinSalePrice"), number("MaxSalePrice"), number("Service"),
                         stored("Tax"),          stored("Rack")};
        items.keys = {trimmed("ItemCode")};
        stages.push_back(items);

        Stage itemSuppliers = stageOf(8, "ItemSupplier", "itemcode");
        itemSuppliers.columns = allStored({"category", "itemcode", "supplier"});
        itemSuppliers.keys = {trimmed("itemcode"), trimmed("category"), trimmed("supplier")};
        stages.push_back(itemSuppliers);

        Stage godowns = stageOf(9, "Location", "Location");
        godowns.columns = allStored({"Location", "Address", "ContactNo", "salepoint",
                                     "production"});
        godowns.keys = {trimmed("Location")};
        stages.push_back(godowns);

        // A batch of both files holds both shops' stock: the other file's
        // quantity is added to it, unless all that moved it there (its
        // documents, opening rows and corrections) is here already.
        Stage batches = stageOf(10, "LocationItem", "Location");
        batches.columns = {stored("Location"), stored("BatchNo"), stored("ItemCode"),
                           number("Quantity")};
        batches.keys = {trimmed("ItemCode"), trimmed("BatchNo"), trimmed("Location")};
        batches.update = {number("Quantity")};
        batches.addsUp = true;
        stages.push_back(batches);

        // A voucher of both files takes the other file's amount, narration,
        // account and date.
        Stage payments = stageOf(11, "Payment", "Supplier");
        payments.columns = allStored({"ChequeNo", "PayDate", "Supplier", "PayAmt", "Description"});
        payments.keys = {number("ChequeNo")};
        payments.update = {stored("PayAmt"), stored("Description"), trimmed("Supplier"),
                           stored("PayDate")};
        stages.push_back(payments);

        Stage cheques = stageOf(12, "PaymentMade", "ChequeNo");
        cheques.columns = allStored({"ChequeNo", "PayDate", "Supplier", "PayAmt", "Description"});
        cheques.keys = {number("ChequeNo")};
        cheques.update = {stored("PayDate"), stored("Supplier"), stored("PayAmt"),
                          stored("Description")};
        stages.push_back(cheques);

        // An order of both files takes the other file's date and supplier;
        // a line its quantity, unit and rate, or with the option the open
        // item's purchase rate.
        Stage orders = stageOf(13, "PO", "PONo");
        orders.columns = allStored({"PONo", "PDate", "SupplierName"});
        orders.keys = {trimmed("PONo")};
        orders.update = {stored("PDate"), stored("SupplierName")};
        stages.push_back(orders);

        Stage orderLines = stageOf(14, "PODetails", "PONo");
        // Every column: a field a policy adds to an order line comes along.
        orderLines.columns = everyColumnStored(QStringLiteral("PODetails"));
        orderLines.keys = {trimmed("PONo"), stored("Category"), stored("ItemCode")};
        orderLines.update = {stored("Quantity"), stored("Rate"), stored("Unit")};
        orderLines.pricing = Pricing::PurchaseRate;
        stages.push_back(orderLines);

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

        Stage production = stageOf(17, "ProductionDetails", "PCode");
        production.columns = allStored({"Location", "PCode", "PDate", "Category", "ItemCode",
                                        "Quantity"});
        production.keys = {trimmed("ItemCode"), trimmed("Category"), stored("PCode")};
        production.update = {stored("Location"), stored("Quantity"), stored("PDate")};
        stages.push_back(production);

        // A purchase of both files takes the other file's date, supplier,
        // order and godown; a line of both (the same batch) its quantity,
        // unit and rate, the rest of the line kept. Nothing else of a
        // purchase is written: no stock, totals, price history or posting.
        Stage purchases = stageOf(18, "PurchaseMaster", "PID");
        purchases.columns = allStored({"PID", "PDate", "SName", "PONo", "Location"});
        purchases.keys = {number("PID")};
        purchases.update = {stored("PDate"), stored("SName"), stored("PONo"), stored("Location")};
        stages.push_back(purchases);

        Stage purchaseLines = stageOf(19, "PurchaseItems", "PID");
        purchaseLines.columns = everyColumnStored(QStringLiteral("PurchaseItems"));
        purchaseLines.keys = {number("PID"), stored("ItemCode"), stored("Category"),
                              stored("BatchNo")};
        purchaseLines.update = {stored("Quantity"), stored("Rate"), stored("Unit")};
        purchaseLines.pricing = Pricing::PurchaseRate;
        stages.push_back(purchaseLines);

        // A sale order of both files takes the other file's date and
        // customer and keeps its godown.
        Stage saleOrders = stageOf(20, "SO", "SONo");
        saleOrders.columns = allStored({"SONo", "SDate", "CName", "Location"});
        saleOrders.keys = {trimmed("SONo")};
        saleOrders.update = {stored("SDate"), stored("CName")};
        stages.push_back(saleOrders);

        Stage saleOrderLines = stageOf(21, "SODetails", "SONo");
        saleOrderLines.columns = everyColumnStored(QStringLiteral("SODetails"));
        saleOrderLines.keys = {trimmed("SONo"), stored("Category"), stored("ItemCode")};
        saleOrderLines.update = {stored("Quantity"), stored("Rate"), stored("Unit"),
                                 stored("Discount"), stored("TotalDis")};
        saleOrderLines.pricing = Pricing::PartyPrice;
        saleOrderLines.partyQuery = QStringLiteral("SELECT CName FROM SO WHERE SONo = ?");
        stages.push_back(saleOrderLines);

        // A bill present in both stays as the open database holds it; the
        // lines it lacks are added, one item in two batches as two lines.
        Stage bills = stageOf(22, "Sales", "IssueSlipNo");
        bills.columns = everyColumnStored(QStringLiteral("Sales"));
        bills.keys = {number("IssueSlipNo")};
        stages.push_back(bills);

        Stage billLines = stageOf(23, "SaleItems", "IssueSlipNo");
        billLines.columns = everyColumnStored(QStringLiteral("SaleItems"));
        billLines.keys = {number("IssueSlipNo"), stored("ItemCode"), stored("Category"),
                          stored("BatchNo")};
        billLines.pricing = Pricing::PartyPrice;
        billLines.partyQuery =
            QStringLiteral("SELECT CName FROM IssueSlips WHERE IssueSlipNo = ?");
        stages.push_back(billLines);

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

        // A purchase's totals, which its pair is posted from: it comes in
        // with its header and lines.
        Stage purchaseTotals = stageOf(26, "Purchase", "PID");
        purchaseTotals.columns = everyColumnStored(QStringLiteral("Purchase"));
        purchaseTotals.keys = {number("PID")};
        stages.push_back(purchaseTotals);

        // The accounts the other file's postings name; an account of both
        // files keeps the open database's group and balance.
        Stage accounts = stageOf(27, "LedgerGroup", "Name");
        accounts.columns = everyColumnStored(QStringLiteral("LedgerGroup"));
        accounts.keys = {trimmed("Name")};
        stages.push_back(accounts);

        // What the stock register counts beside the documents, row by row:
        // the opening stock of each batch and the corrections. A row both
        // files hold as it is is there already.
        for (const auto &[number, table] : {std::pair{28, "OpeningStock"}, {29, "StockMovement"}}) {
            Stage counted = stageOf(number, table);
            counted.columns = everyColumnStored(QLatin1String(table));
            counted.keys = counted.columns;
            stages.push_back(counted);
        }

        // Every other kind the register gives a stage: its header by its key,
        // every column as stored; the plan has already given each document
        // of the other file its key here.
        std::vector<const DocumentKinds::Kind *> registered;
        for (const DocumentKinds::Kind &kind : DocumentKinds::kinds()) {
            const bool handMade = std::any_of(stages.begin(), stages.end(), [&kind](const Stage &stage) {
                return stage.number == kind.mergeStage;
            });
            if (kind.mergeStage != 0 && !handMade)
                registered.push_back(&kind);
        }
        std::sort(registered.begin(), registered.end(),
                  [](const DocumentKinds::Kind *a, const DocumentKinds::Kind *b) {
                      return a->mergeStage < b->mergeStage;
                  });
        for (const DocumentKinds::Kind *kind : registered) {
            Stage stage;
            stage.number = kind->mergeStage;
            stage.table = kind->header().name;
            stage.order = QStringList{kind->header().key};
            stage.columns = everyColumnStored(stage.table);
            stage.keys = {{kind->header().key, Written::Number}};
            stages.push_back(stage);
        }

        // What each production voucher line took from which batch, which its
        // reversal gives back: it comes in with its voucher. A file written
        // before the record was kept has none.
        Stage materials = stageOf(35, "ProductionMaterials");
        materials.columns = everyColumnStored(materials.table);
        materials.keys = materials.columns;
        materials.optional = true;
        stages.push_back(materials);
        return stages;
    }();
    return all;
}

// The statements of the stage that runs, prepared once for its rows.
struct DatabaseMerge::Running
{
    explicit Running(const Stage &running) : stage(running) {}

    const Stage &stage;
    Statement source;  // the other file's rows
    Statement match;   // the open row: whether it holds the values to write
    Statement insert;
    Statement update;
    std::vector<int> keyColumns;    // positions in `columns` of the keys
    std::vector<int> updateColumns; // and of the updated values
    // A line's price from the open database.
    Statement party;      // the party of the line's document
    Statement partyPrice; // its price of the item
    Statement itemPrice;  // the item's own rate (and discount)
    int quantity = -1;
    int rate = -1;
    int discount = -1;
    int discountAmount = -1;
    int category = -1;
    int itemCode = -1;
    // The column of the document a row belongs to, where the plan follows
    // the table, and the plan's documents of its kind.
    int documentColumn = -1;
    bool numericDocument = true;
    QString family;
    // A table of a document's lines or returns: a row of a document brought
    // in is its own, written as it comes.
    bool wholeDocuments = false;
    // For a stage that adds up: the item and batch of a row.
    int item = -1;
    int batch = -1;
    qint64 rows = 0;
    qint64 done = 0;
};

namespace {

QVariant written(const QVariant &value, Written how)
{
    switch (how) {
    case Written::Stored:
        return value;
    case Written::Trimmed:
        if (value.metaType().id() == QMetaType::QString)
            return value.toString().trimmed();
        return value;
    case Written::Number:
        if (!value.isValid())
            return 0.0;
        if (value.metaType().id() == QMetaType::LongLong || value.metaType().id() == QMetaType::Double)
            return value;
        return Numbers::leadingNumber(value.toString());
    }
    return value;
}

// A value of the other file read as a number: its leading number, Null and
// a text without one 0.
double numberOf(const QVariant &value)
{
    return written(value, Written::Number).toDouble();
}

int positionOf(const std::vector<Value> &columns, const QString &column)
{
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].column.compare(column, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

} // namespace

namespace {

using DocumentKinds::Id;

// A kind of document the merge brings in whole, by its own key: the
// register's kind (its tables and keys, where it names its party and day)
// and whether its key is a number. The bills are planned apart (slip and
// number); their returns follow them.
struct Family
{
    const DocumentKinds::Kind *kind;
    bool numeric;
};

std::vector<Family> families()
{
    std::vector<Family> all;
    for (const DocumentKinds::Kind &kind : DocumentKinds::kinds()) {
        if (kind.mergeStage == 0 || kind.slips || kind.posting.returnsOfBill)
            continue;
        bool numeric = false;
        if (const Schema::Table *header = Schema::findTable(kind.header().name)) {
            for (const Schema::Column &column : header->columns) {
                if (kind.header().key.compare(QLatin1String(column.name), Qt::CaseInsensitive) == 0)
                    numeric = column.type == Schema::Type::Integer;
            }
        }
        all.push_back({&kind, numeric});
    }
    return all;
}

// The tables of `tables` the file holds.
std::vector<DocumentKinds::Table> heldBy(Database &db, const std::vector<DocumentKinds::Table> &tables)
{
    std::vector<DocumentKinds::Table> held;
    for (const DocumentKinds::Table &table : tables) {
        const Scalar found = db.scalar(
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"
                           " COLLATE NOCASE"),
            {table.name});
        if (!found.ok() || found.toLongLong() > 0)
            held.push_back(table);
    }
    return held;
}

// A document's rows in one file as one text: each row of each of its
// tables, every value trimmed but its key and the prices a merge may take
// from the open database, the rows of a table in order. Two documents of
// one text are the same document: the same lines and amounts.
class DocumentText
{
public:
    // One statement for all the tables, the key bound once.
    DocumentText(Database &db, const std::vector<DocumentKinds::Table> &tables)
    {
        const QStringList priced{QStringLiteral("Rate"), QStringLiteral("Discount"),
                                 QStringLiteral("TotalDis")};
        QStringList texts;
        for (const DocumentKinds::Table &table : tables) {
            const auto stage = std::find_if(
                DatabaseMerge::stages().begin(), DatabaseMerge::stages().end(),
                [&table](const DatabaseMerge::Stage &s) { return s.table == table.name; });
            const bool pricedByStage = stage != DatabaseMerge::stages().end()
                && stage->pricing != DatabaseMerge::Pricing::None;
            QStringList values;
            if (const Schema::Table *found = Schema::findTable(table.name)) {
                for (const Schema::Column &column : found->columns) {
                    const QString name = QLatin1String(column.name);
                    if (name.compare(table.key, Qt::CaseInsensitive) == 0
                        || (pricedByStage && priced.contains(name, Qt::CaseInsensitive)))
                        continue;
                    values << QStringLiteral("ifnull(trim(%1), '')").arg(Schema::quoteName(name));
                }
            }
            texts << QStringLiteral("ifnull((SELECT group_concat(r, char(30)) FROM (SELECT %1 AS r"
                                    " FROM %2 WHERE %3 = ?1 ORDER BY r)), '')")
                         .arg(values.join(QStringLiteral(" || char(31) || ")),
                              Schema::quoteName(table.name), Schema::quoteName(table.key));
        }
        m_text = db.prepare(QStringLiteral("SELECT ")
                            + texts.join(QStringLiteral(" || char(29) || ")));
    }

    QString error() const { return m_text.error(); }

    // None on a failed read (see error()).
    std::optional<QString> of(const QVariant &key)
    {
        if (!m_text.isValid())
            return std::nullopt;
        m_text.bindAll({key});
        const QString text = m_text.next() ? m_text.text(0) : QString();
        const bool read = m_text.error().isEmpty();
        m_text.reset();
        if (!read)
            return std::nullopt;
        return text;
    }

private:
    Statement m_text;
};

// Whether a document of one file is the same as one of the other's under
// the same key; nullopt, with `error` set, on a failed read.
std::optional<bool> sameRows(DocumentText &mine, DocumentText &theirs, const QVariant &key,
                             QString *error)
{
    const std::optional<QString> here = mine.of(key);
    const std::optional<QString> there = theirs.of(key);
    if (!here || !there) {
        *error = mine.error() + theirs.error();
        return std::nullopt;
    }
    return *here == *there;
}

// A batch as the plan names it: its item code and batch number, trimmed and
// without regard to case.
QString batchKey(const QVariant &item, const QVariant &batch)
{
    return item.toString().trimmed().toCaseFolded() + QLatin1Char('\x1f')
        + batch.toString().trimmed().toCaseFolded();
}

// A return's row as one text, its bill's slip (at `slip`) left out: two
// returns of one text on one bill are two returns of the same goods.
QString returnText(const QVariantList &row, int slip)
{
    QStringList values;
    for (int i = 0; i < row.size(); ++i) {
        if (i != slip)
            values << row.at(i).toString().trimmed();
    }
    return values.join(QLatin1Char('\x1f'));
}

QString sameText(const QVariant &value)
{
    return value.toString().trimmed().toCaseFolded();
}

// A stored day: a time of day, or its absence, does not tell two apart.
QString sameDay(const QVariant &value)
{
    return value.toString().trimmed().left(10);
}

// A numeric key as one text whatever its stored form (5, 5.0, "5").
QString numericKey(const QVariant &value)
{
    return QString::number(qint64(Numbers::leadingNumber(value.toString())));
}

// The text before a number's trailing figures, and those figures.
std::pair<QString, qint64> stemAndNumber(const QString &number)
{
    const QString trimmed = number.trimmed();
    int digits = int(trimmed.size());
    while (digits > 0 && trimmed.at(digits - 1).isDigit())
        --digits;
    return {trimmed.left(digits), trimmed.mid(digits).toLongLong()};
}

// What a file holds of one slip number: whether a slip, a bill, lines and
// returns stand on it, and the party and day of its first slip, the type
// and number of its first bill (each first by rowid).
struct SlipHeld
{
    bool slip = false;
    bool bill = false;
    bool lines = false;
    bool returns = false;
    QVariant party;
    QVariant day;
    QString billType;
    QString billNo;

    bool held() const { return slip || bill || lines || returns; }
};

// The rows of one table in the order of a whole-number key, read as a walk
// of the keys moves on: a key's rows are found by moving on to them, not by
// a look-up of the key.
class KeyCursor
{
public:
    bool open(Database &db, const QString &sql)
    {
        m_rows = db.prepare(sql);
        if (!m_rows.isValid()) {
            m_error = m_rows.error();
            return false;
        }
        advance();
        return m_error.isEmpty();
    }

    // The rows come as SQLite orders them: none first, then the numbers,
    // then texts. A key that is no whole number is `Odd`.
    enum class Head { Whole, Odd, End };
    Head head(qint64 *key) const
    {
        if (!m_has)
            return Head::End;
        if (m_rows.value(0).metaType().id() != QMetaType::LongLong)
            return Head::Odd;
        *key = m_rows.integer(0);
        return Head::Whole;
    }

    // Moves on to the first row of `key` (a walk's keys only grow) and says
    // whether it stands on one.
    bool at(qint64 key)
    {
        while (m_has) {
            const QVariant held = m_rows.value(0);
            const int type = held.metaType().id();
            if (type == QMetaType::LongLong) {
                if (held.toLongLong() >= key)
                    return held.toLongLong() == key;
            } else if (type == QMetaType::Double) {
                if (held.toDouble() > double(key))
                    return false;
            } else if (held.isValid()) {
                return false; // a text, past every number
            }
            advance();
        }
        return false;
    }

    // Moves past the row it stands on; a failed read ends the walk with its
    // text in error().
    void advance()
    {
        m_has = m_rows.next();
        if (!m_has)
            m_error = m_rows.error();
    }

    Statement &row() { return m_rows; }
    const QString &error() const { return m_error; }

private:
    Statement m_rows;
    bool m_has = false;
    QString m_error;
};

// The whole-number keys of a file's tables walked in order, in step with
// the other file's: each table read once in the key's order through its
// index (a query a table, the key first, its rows in the key's order). A
// key stored as no whole number (none, a text) is left to a look-up.
class KeyWalk
{
public:
    KeyWalk(Database &db, const QStringList &queries) : m_cursors(size_t(queries.size()))
    {
        for (qsizetype i = 0; i < queries.size(); ++i) {
            if (!m_cursors[size_t(i)].open(db, queries.at(i)))
                m_ok = false;
        }
    }

    bool ok() const { return m_ok; }
    QString error() const
    {
        QString text;
        for (const KeyCursor &cursor : m_cursors)
            text += cursor.error();
        return text;
    }

    // The next whole-number key of any table, past those given before; the
    // keys met on the way that are no whole number are added to `odd`.
    // None at the end, or on a failed read (see error()).
    std::optional<qint64> next(QVariantList &odd)
    {
        std::optional<qint64> least;
        for (KeyCursor &cursor : m_cursors) {
            for (;;) {
                qint64 key = 0;
                const KeyCursor::Head head = cursor.head(&key);
                if (head == KeyCursor::Head::End)
                    break;
                if (head == KeyCursor::Head::Odd) {
                    odd << cursor.row().value(0);
                    cursor.advance();
                    continue;
                }
                if (m_last && key <= *m_last) {
                    cursor.advance();
                    continue;
                }
                if (!least || key < *least)
                    least = key;
                break;
            }
        }
        m_last = least;
        return least;
    }

    // Moves table `table` on to `key`, at or above every key asked before,
    // and says whether it holds the key; its first row is row(table).
    bool at(size_t table, qint64 key) { return m_cursors[table].at(key); }
    Statement &row(size_t table) { return m_cursors[table].row(); }
    size_t tables() const { return m_cursors.size(); }

private:
    std::vector<KeyCursor> m_cursors;
    std::optional<qint64> m_last;
    bool m_ok = true;
};

// Whether every column named is stored as a whole number in the file (of
// INTEGER affinity), so that its rows are in the order of the numbers a
// walk asks for; false on a failed read.
bool wholeNumberKeys(Database &db, const std::vector<std::pair<QString, QString>> &columns)
{
    for (const auto &[table, column] : columns) {
        Statement info = db.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(Schema::quoteName(table)));
        bool whole = false;
        while (info.next()) {
            if (info.text(1).compare(column, Qt::CaseInsensitive) == 0)
                whole = info.text(2).contains(QLatin1String("INT"), Qt::CaseInsensitive);
        }
        if (!whole)
            return false;
    }
    return true;
}

// The queries of a walk of a file's slips: its slips (with party and day),
// bills (with type and number), lines and, with `returns`, returns.
QStringList slipQueries(bool returns)
{
    QStringList queries{
        QStringLiteral("SELECT IssueSlipNo, CName, IDate FROM IssueSlips ORDER BY IssueSlipNo, rowid"),
        QStringLiteral("SELECT IssueSlipNo, BillType, BillNo FROM Sales ORDER BY IssueSlipNo, rowid"),
        QStringLiteral("SELECT DISTINCT IssueSlipNo FROM SaleItems ORDER BY IssueSlipNo")};
    if (returns)
        queries << QStringLiteral("SELECT DISTINCT IssueSlipNo FROM Cust_Replacement ORDER BY IssueSlipNo");
    return queries;
}

// What a walk of slipQueries() holds of `slip`.
SlipHeld slipAt(KeyWalk &walk, qint64 slip)
{
    SlipHeld held;
    if (walk.at(0, slip)) {
        held.slip = true;
        held.party = walk.row(0).value(1);
        held.day = walk.row(0).value(2);
    }
    if (walk.at(1, slip)) {
        held.bill = true;
        held.billType = walk.row(1).text(1);
        held.billNo = walk.row(1).text(2);
    }
    held.lines = walk.at(2, slip);
    held.returns = walk.tables() > 3 && walk.at(3, slip);
    return held;
}

// What a file holds of one slip number, by a look-up of each of its tables
// through their indexes: for a number the walk leaves aside, and for a
// slip an earlier merge gave a new number.
class SlipLookUp
{
public:
    explicit SlipLookUp(Database &db)
        : m_query(db.prepare(QStringLiteral(
              "SELECT (SELECT CName FROM IssueSlips WHERE IssueSlipNo = ?1 LIMIT 1),"
              " (SELECT IDate FROM IssueSlips WHERE IssueSlipNo = ?1 LIMIT 1),"
              " (SELECT BillType FROM Sales WHERE IssueSlipNo = ?1 LIMIT 1),"
              " (SELECT BillNo FROM Sales WHERE IssueSlipNo = ?1 LIMIT 1),"
              " EXISTS (SELECT 1 FROM IssueSlips WHERE IssueSlipNo = ?1),"
              " EXISTS (SELECT 1 FROM Sales WHERE IssueSlipNo = ?1),"
              " EXISTS (SELECT 1 FROM SaleItems WHERE IssueSlipNo = ?1),"
              " EXISTS (SELECT 1 FROM Cust_Replacement WHERE IssueSlipNo = ?1)")))
    {
    }

    bool ok() const { return m_query.isValid(); }
    QString error() const { return m_query.error(); }

    // False on a failed read, its text in error().
    bool find(const QVariant &slip, SlipHeld *held)
    {
        m_query.bindAll({slip});
        *held = {};
        if (m_query.next()) {
            held->slip = m_query.integer(4) != 0;
            held->bill = m_query.integer(5) != 0;
            held->lines = m_query.integer(6) != 0;
            held->returns = m_query.integer(7) != 0;
            held->party = m_query.value(0);
            held->day = m_query.value(1);
            held->billType = m_query.text(2);
            held->billNo = m_query.text(3);
        }
        const bool read = m_query.error().isEmpty();
        if (read)
            m_query.reset();
        return read;
    }

private:
    Statement m_query;
};

} // namespace

// What becomes of each document of the other file.
struct DatabaseMerge::Plan
{
    enum class Fate { Kept, Renumbered };
    struct Planned
    {
        Fate fate = Fate::Renumbered;
        QVariant key;   // the key it comes in under
        QString number; // a bill's number, when it changes
    };
    // Per family (the plan's name: a kind's header; the bills "Sales"), the
    // documents not brought in under their own key and number.
    QHash<QString, QHash<QString, Planned>> documents;
    // Per merged table: its family and its key column.
    struct Follow
    {
        QString family;
        QString key;
        bool numeric = true;
        bool mustBePlanned = false; // a return of no bill of the other file
    };
    QHash<QString, Follow> tables;
    // The postings to bring in: the other file's document and its new name.
    std::vector<std::pair<Postings::Document, Postings::Document>> postings;
    QStringList passedOver;
    // The documents brought in under a new key or number, recorded so that
    // a second merge of the file knows them.
    struct Record
    {
        QString family;
        QString oldKey;
        QString billType;
        QString billNo;
        QString party;
        QString day;
        QString newKey;
        QString newBillNo;
    };
    std::vector<Record> records;
    QStringList recognised; // brought in by an earlier merge: old -> here
    QSet<QString> sales; // every slip of the other file
    QStringList items;   // the item codes whose batches the other file holds
    // The batches (batchKey) the other file's stock comes in to: moved by a
    // document brought in, or by an opening row or a correction this file
    // lacks; and the items all of whose batches a production brought in
    // moved by its bill of materials (it does not say which batch it took a
    // material from).
    QSet<QString> batches;
    QSet<QString> madeItems;
    // The same of what is here already: a document kept once, a row this
    // file holds as it is.
    QSet<QString> keptBatches;
    QSet<QString> keptItems;
    // What what comes in moves each batch by, in stock units.
    QHash<QString, double> moved;
    // Returns the other file added to a bill kept once: per slip of the
    // other file, each return's row (returnText) and how many of it come in.
    QHash<QString, QHash<QString, int>> returnsToBring;
    // The slips here whose returns' pair is written again once they are in.
    QSet<qint64> returnPairs;
    // Those returns as they move stock: the other file's slip, the item,
    // the batch, the quantity and the unit.
    std::vector<QVariantList> returnsMoving;
    // A production voucher's product is kept in a batch named after the
    // voucher: one brought in under a new number brings its batch in under
    // that number (batchKey of the product and the old number -> the new).
    QHash<QString, QString> productBatches;
    bool isBroughtIn(const QString &family, const QString &key) const
    {
        const auto planned = documents.constFind(family);
        if (planned == documents.constEnd())
            return true;
        const auto document = planned->constFind(key);
        return document == planned->constEnd() || document->fate != Fate::Kept;
    }
    // What a batch both files hold takes on top of its stock here, given
    // the other file's stock of it; none when it keeps its own.
    // - Nothing of the other file's that moved it is here (another shop's
    //   batch of the same number): the other file's whole stock.
    // - Some is here and some comes in (a copy of this file that went on
    //   apart): what comes in moves it by, once for the batch.
    // - All is here (a second merge of the file, or a copy): nothing.
    // - Nothing moved it (stock typed in before any document): the other
    //   file's stock when anything of that file's stock comes in.
    std::optional<double> addedTo(const QVariant &item, const QVariant &batch, double theirs)
    {
        const QString key = batchKey(item, batch);
        const QString code = item.toString().trimmed().toCaseFolded();
        const bool brought = batches.contains(key) || madeItems.contains(code);
        const bool kept = keptBatches.contains(key) || keptItems.contains(code);
        if (brought && !kept)
            return theirs;
        if (brought)
            return moved.take(key);
        if (kept)
            return std::nullopt;
        if (!batches.isEmpty() || !madeItems.isEmpty())
            return theirs;
        return std::nullopt;
    }
};

bool DatabaseMerge::plan()
{
    auto made = std::make_unique<Plan>();
    Plan &plan = *made;
    m_stage = 0;
    const auto failed = [this](const QString &what, const QString &error) {
        m_failure = QStringLiteral("Planning the merge, %1: %2").arg(what, error);
        m_running.reset();
        m_save.reset();
        m_state = WorkStep::Failed;
        return false;
    };
    // The next free whole number of a key, above both files'.
    const auto greatest = [&](const QString &sql) -> std::optional<qint64> {
        const Scalar mine = m_db.scalar(sql);
        const Scalar theirs = m_other.scalar(sql);
        if (!mine.ok() || !theirs.ok())
            return std::nullopt;
        return std::max(qint64(mine.value().toDouble()), qint64(theirs.value().toDouble()));
    };

    // A file written before the merge kept its records gains their table.
    if (const Schema::Table *records = Schema::findTable(QStringLiteral("MergedDocuments"))) {
        QString create = Schema::createStatement(*records);
        create.replace(QStringLiteral("CREATE TABLE "), QStringLiteral("CREATE TABLE IF NOT EXISTS "));
        QStringList statements{create};
        for (const QString &index : Schema::indexStatements()) {
            if (index.contains(QStringLiteral(" MergedDocuments ")))
                statements << index;
        }
        for (const QString &statement : statements) {
            if (!m_save->exec(statement))
                return failed(QStringLiteral("the record of merged documents"), m_save->error());
        }
    }
    // A document an earlier merge brought in under a new key: the key and
    // number it has here, found by what the other file calls it.
    Statement recorded = m_db.prepare(QStringLiteral(
        "SELECT NewKey, NewBillNo FROM MergedDocuments WHERE Family = ? AND OldKey = ?"
        " AND OldBillType IS ? AND OldBillNo IS ? AND OtherParty IS ? AND OtherDate IS ?"));
    if (!recorded.isValid())
        return failed(QStringLiteral("the record of merged documents"), recorded.error());
    const auto earlier = [&recorded](const Plan::Record &document,
                                     QString *error) -> std::vector<std::pair<QString, QString>> {
        std::vector<std::pair<QString, QString>> found;
        recorded.bindAll({document.family, document.oldKey, document.billType, document.billNo,
                          document.party, document.day});
        while (recorded.next())
            found.push_back({recorded.text(0), recorded.text(1)});
        *error = recorded.error();
        recorded.reset();
        return found;
    };

    // The bills: each slip of the other file (a slip, a bill or lines).
    {
        const DocumentKinds::Kind &bill = DocumentKinds::of(Id::RetailBill);
        for (const DocumentKinds::Table &table : bill.tables)
            plan.tables.insert(table.name, {QStringLiteral("Sales"), table.key, true, false});
        for (const DocumentKinds::Kind *follower : DocumentKinds::postingOn(QStringLiteral("Sales"))) {
            for (const DocumentKinds::Table &table : follower->tables) {
                if (!plan.tables.contains(table.name))
                    plan.tables.insert(table.name, {QStringLiteral("Sales"), table.key, true, true});
            }
        }
        const std::optional<qint64> top = greatest(QStringLiteral(
            "SELECT max(n) FROM (SELECT max(IssueSlipNo) AS n FROM IssueSlips UNION ALL"
            " SELECT max(IssueSlipNo) FROM Sales UNION ALL SELECT max(IssueSlipNo) FROM SaleItems"
            " UNION ALL SELECT max(IssueSlipNo) FROM Cust_Replacement)"));
        if (!top)
            return failed(QStringLiteral("the slips"), m_db.lastError() + m_other.lastError());
        qint64 nextSlip = *top + 1;
        // The slips of both files are walked in step, each table read once
        // in slip order; a slip an earlier merge renumbered, or a number the
        // walk leaves aside, is looked up.
        SlipLookUp lookUp(m_db);
        Statement numberTaken = m_db.prepare(QStringLiteral(
            "SELECT 1 FROM Sales WHERE BillType = ? AND BillNo = ? LIMIT 1"));
        if (!lookUp.ok() || !numberTaken.isValid())
            return failed(QStringLiteral("the slips"), lookUp.error() + numberTaken.error());
        // An other file that lacks a table of the bills fails at its stage,
        // which names it.
        SlipLookUp theirLookUp(m_other);
        // The next free number of a bill type and stem, above both files'.
        QHash<QString, qint64> nextNumbers;
        const auto nextNumber = [&](const QString &type, const QString &stem) -> std::optional<qint64> {
            const QString at = type + QLatin1Char('\x1f') + stem;
            if (!nextNumbers.contains(at)) {
                qint64 top = 0;
                for (Database *file : {&m_db, &m_other}) {
                    Statement numbers = file->prepare(QStringLiteral(
                        "SELECT BillNo FROM Sales WHERE BillType = ? AND substr(trim(BillNo), 1, ?) = ?"));
                    numbers.bindAll({type, stem.size(), stem});
                    while (numbers.next()) {
                        const auto [found, figure] = stemAndNumber(numbers.text(0));
                        if (found == stem)
                            top = std::max(top, figure);
                    }
                    if (!numbers.error().isEmpty())
                        return std::nullopt;
                }
                nextNumbers.insert(at, top + 1);
            }
            return nextNumbers[at]++;
        };
        QStringList renumbered;
        DocumentText myBill(m_db, DocumentKinds::of(Id::RetailBill).tables);
        DocumentText theirBill(m_other, DocumentKinds::of(Id::RetailBill).tables);
        // One slip of the other file (a slip, a bill or lines), with what
        // each file holds of its number.
        const auto planSlip = [&](const QString &slip, const SlipHeld &theirs,
                                  const SlipHeld &mine) {
            plan.sales.insert(slip);
            const QString type = theirs.billType.trimmed();
            const QString number = theirs.billNo.trimmed();
            const bool held = mine.held();
            bool same = held && mine.slip && sameText(mine.party) == sameText(theirs.party)
                && sameDay(mine.day) == sameDay(theirs.day) && mine.billType.trimmed() == type
                && mine.billNo.trimmed() == number;
            // Two shops' bills on one slip, party and day are one sale only
            // with the same lines and amounts.
            if (same) {
                QString error;
                const std::optional<bool> rows =
                    sameRows(myBill, theirBill, slip.toLongLong(), &error);
                if (!rows)
                    return failed(QStringLiteral("slip ") + slip, error);
                same = *rows;
            }
            if (same) {
                plan.documents[QStringLiteral("Sales")].insert(slip, {Plan::Fate::Kept, slip.toLongLong(), {}});
                return true;
            }
            const Plan::Record document{QStringLiteral("Sales"), slip, type, number,
                                        sameText(theirs.party), sameDay(theirs.day), {}, {}};
            // Brought in by an earlier merge, when that bill still stands
            // here on its day under the number it was given.
            QString recordError;
            std::optional<qint64> here;
            for (const auto &[newKey, newNumber] : earlier(document, &recordError)) {
                SlipHeld there;
                if (!lookUp.find(newKey.toLongLong(), &there)) {
                    recordError += lookUp.error();
                    break;
                }
                if (there.slip && sameDay(there.day) == document.day
                    && there.billType.trimmed() == type && there.billNo.trimmed() == newNumber) {
                    here = newKey.toLongLong();
                    break;
                }
            }
            if (!recordError.isEmpty())
                return failed(QStringLiteral("slip ") + slip, recordError);
            if (here) {
                plan.documents[QStringLiteral("Sales")].insert(slip, {Plan::Fate::Kept, *here, {}});
                plan.recognised << QStringLiteral("slip %1 (here %2)").arg(slip).arg(*here);
                return true;
            }
            Plan::Planned planned{Plan::Fate::Renumbered, slip.toLongLong(), number};
            if (held)
                planned.key = nextSlip++;
            if (!number.isEmpty()) {
                numberTaken.bindAll({type, number});
                const bool taken = numberTaken.next();
                const QString takenError = numberTaken.error();
                numberTaken.reset();
                if (!takenError.isEmpty())
                    return failed(QStringLiteral("bill ") + number, takenError);
                if (taken) {
                    const QString stem = stemAndNumber(number).first;
                    const std::optional<qint64> free = nextNumber(type, stem);
                    if (!free)
                        return failed(QStringLiteral("bill ") + number, m_db.lastError());
                    planned.number = stem + QString::number(*free);
                }
                const DocumentKinds::Posting &posting = DocumentKinds::of(Id::RetailBill).posting;
                plan.postings.push_back({posting.documentOf(type, number),
                                         posting.documentOf(type, planned.number)});
                plan.postings.push_back({Postings::saleReturnOf(type, number),
                                         Postings::saleReturnOf(type, planned.number)});
            }
            if (planned.key.toLongLong() != slip.toLongLong() || planned.number != number) {
                Plan::Record record = document;
                record.newKey = planned.key.toString();
                record.newBillNo = planned.number;
                plan.records.push_back(record);
                renumbered << QStringLiteral("slip %1 -> %2").arg(slip, planned.key.toString())
                        + (planned.number != number
                               ? QStringLiteral(" (%1 %2 -> %1 %3)").arg(type, number, planned.number)
                               : QString());
                plan.documents[QStringLiteral("Sales")].insert(slip, planned);
            }
            return true;
        };
        if (theirLookUp.ok()) {
            // The open file's slips are walked where each of its tables keeps
            // them as whole numbers, else each is looked up.
            std::vector<std::pair<QString, QString>> slipColumns;
            for (const char *table : {"IssueSlips", "Sales", "SaleItems", "Cust_Replacement"})
                slipColumns.push_back({QLatin1String(table), QStringLiteral("IssueSlipNo")});
            std::optional<KeyWalk> mine;
            if (wholeNumberKeys(m_db, slipColumns))
                mine.emplace(m_db, slipQueries(true));
            KeyWalk theirs(m_other, slipQueries(false));
            if (!theirs.ok() || (mine && !mine->ok()))
                return failed(QStringLiteral("the slips"),
                              theirs.error() + (mine ? mine->error() : QString()));
            const auto held = [&](qint64 slip, SlipHeld *found) {
                if (mine) {
                    *found = slipAt(*mine, slip);
                    return true;
                }
                return lookUp.find(slip, found);
            };
            QVariantList odd;
            while (const std::optional<qint64> slip = theirs.next(odd)) {
                SlipHeld mySlip;
                if (!held(*slip, &mySlip))
                    return failed(QStringLiteral("slip %1").arg(*slip), lookUp.error());
                if (!planSlip(QString::number(*slip), slipAt(theirs, *slip), mySlip))
                    return false;
            }
            if (!theirs.error().isEmpty() || (mine && !mine->error().isEmpty()))
                return failed(QStringLiteral("the slips"),
                              theirs.error() + (mine ? mine->error() : QString()));
            // A slip number stored as no whole number counts as its leading
            // one; the first of a number planned stands for it.
            for (const QVariant &value : std::as_const(odd)) {
                const QString slip = numericKey(value);
                if (plan.sales.contains(slip))
                    continue;
                SlipHeld theirSlip;
                SlipHeld mySlip;
                if (!theirLookUp.find(value, &theirSlip))
                    return failed(QStringLiteral("the slips"), theirLookUp.error());
                if (!lookUp.find(slip.toLongLong(), &mySlip))
                    return failed(QStringLiteral("slip ") + slip, lookUp.error());
                if (!planSlip(slip, theirSlip, mySlip))
                    return false;
            }
        }
        if (!renumbered.isEmpty())
            m_report.addNote(QStringLiteral("Bills brought in under new numbers (old -> new): ")
                             + renumbered.join(QStringLiteral(", ")) + QLatin1Char('.'));
    }

    if (!planKeptBillsReturns(plan))
        return false;

    // Every other kind with a merge stage, by its own key.
    for (const Family &family : families()) {
        const DocumentKinds::Kind &kind = *family.kind;
        const QString name = kind.header().name;
        for (const DocumentKinds::Table &table : kind.tables)
            plan.tables.insert(table.name, {name, table.key, family.numeric, false});
        const QString key = kind.header().key;
        const QString header = kind.named.table;
        const QString party = kind.named.party.isEmpty() ? QStringLiteral("NULL")
                                                         : Schema::quoteName(kind.named.party);
        const QString date = Schema::quoteName(kind.named.date);
        // A table of the kind an older other file lacks holds none of its
        // documents' rows there.
        const std::vector<DocumentKinds::Table> tables = heldBy(m_other, kind.tables);
        DocumentText myText(m_db, tables);
        DocumentText theirText(m_other, tables);
        QStringList held;
        for (const DocumentKinds::Table &table : kind.tables)
            held << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 = ?1)")
                        .arg(Schema::quoteName(table.name), Schema::quoteName(table.key));
        Statement mine = m_db.prepare(
            QStringLiteral("SELECT %1, (SELECT %2 FROM %3 WHERE %4 = ?1 LIMIT 1),"
                           " (SELECT %5 FROM %3 WHERE %4 = ?1 LIMIT 1),"
                           " EXISTS (SELECT 1 FROM %3 WHERE %4 = ?1)")
                .arg(held.join(QStringLiteral(" OR ")), party, Schema::quoteName(header),
                     Schema::quoteName(key), date));
        if (!mine.isValid())
            return failed(kind.name, mine.error());
        // What the open file holds of a key: whether a table of the kind
        // holds it, whether its header does, and the header's party and day.
        struct Held
        {
            bool taken = false;
            bool header = false;
            QVariant party;
            QVariant day;
        };
        // Its look-up by the key; gives the failure's text.
        const auto lookUp = [&mine](const QVariant &bound, Held *found) {
            mine.bindAll({bound});
            *found = {};
            if (mine.next()) {
                found->taken = mine.integer(0) != 0;
                found->header = mine.integer(3) != 0;
                found->party = mine.value(1);
                found->day = mine.value(2);
            }
            const QString error = mine.error();
            mine.reset();
            return error;
        };
        std::optional<qint64> next;
        QHash<QString, qint64> nextByStem;
        QStringList renumbered;
        QSet<QString> seen;
        // One document of the other file by its stored key, with its
        // header's party and day, and what the open file holds of its key
        // (looked up where `walked` is none).
        const auto planDocument = [&](const QVariant &stored, const QVariant &theirParty,
                                      const QVariant &theirDay, const Held *walked) {
            const QString old = family.numeric ? numericKey(stored) : stored.toString().trimmed();
            // A key stored as a number in one table and as text in another.
            if (seen.contains(old))
                return true;
            seen.insert(old);
            const QVariant bound = family.numeric ? QVariant(old.toLongLong()) : QVariant(old);
            Held mine;
            if (walked) {
                mine = *walked;
            } else if (const QString error = lookUp(bound, &mine); !error.isEmpty()) {
                return failed(kind.name + QLatin1Char(' ') + old, error);
            }
            const bool taken = mine.taken;
            bool same = taken && mine.header && sameText(mine.party) == sameText(theirParty)
                && sameDay(mine.day) == sameDay(theirDay);
            if (same) {
                QString error;
                const std::optional<bool> rows = sameRows(myText, theirText, bound, &error);
                if (!rows)
                    return failed(kind.name + QLatin1Char(' ') + old, error);
                same = *rows;
            }
            QVariant now = bound;
            if (same) {
                plan.documents[name].insert(old, {Plan::Fate::Kept, bound, {}});
                return true;
            }
            const Plan::Record document{name, old, {}, {}, sameText(theirParty),
                                        sameDay(theirDay), {}, {}};
            if (taken) {
                // Brought in by an earlier merge, when a document of the kind
                // still stands here under that key on that day.
                QString recordError;
                std::optional<QString> here;
                for (const auto &[newKey, newNumber] : earlier(document, &recordError)) {
                    Held there;
                    recordError += lookUp(family.numeric ? QVariant(newKey.toLongLong())
                                                         : QVariant(newKey),
                                          &there);
                    if (!recordError.isEmpty())
                        break;
                    if (there.header && sameDay(there.day) == document.day) {
                        here = newKey;
                        break;
                    }
                }
                if (!recordError.isEmpty())
                    return failed(kind.name + QLatin1Char(' ') + old, recordError);
                if (here) {
                    plan.documents[name].insert(
                        old, {Plan::Fate::Kept,
                              family.numeric ? QVariant(here->toLongLong()) : QVariant(*here), {}});
                    plan.recognised << QStringLiteral("%1 %2 (here %3)").arg(kind.name, old, *here);
                    return true;
                }
            }
            if (taken) {
                if (family.numeric) {
                    if (!next) {
                        QStringList tops;
                        for (const DocumentKinds::Table &table : tables)
                            tops << QStringLiteral("SELECT max(%1) AS n FROM %2")
                                        .arg(Schema::quoteName(table.key),
                                             Schema::quoteName(table.name));
                        next = greatest(QStringLiteral("SELECT max(n) FROM (%1)")
                                            .arg(tops.join(QStringLiteral(" UNION ALL "))));
                        if (!next)
                            return failed(kind.name, m_db.lastError() + m_other.lastError());
                        *next += 1;
                    }
                    now = (*next)++;
                } else {
                    const QString stem = stemAndNumber(old).first;
                    if (!nextByStem.contains(stem)) {
                        qint64 top = 0;
                        for (Database *file : {&m_db, &m_other}) {
                            Statement all = file->prepare(QStringLiteral("SELECT %1 FROM %2")
                                                              .arg(Schema::quoteName(key),
                                                                   Schema::quoteName(header)));
                            while (all.next()) {
                                const auto [found, figure] = stemAndNumber(all.text(0));
                                if (found == stem)
                                    top = std::max(top, figure);
                            }
                        }
                        nextByStem.insert(stem, top + 1);
                    }
                    now = stem + QString::number(nextByStem[stem]++);
                }
                plan.documents[name].insert(old, {Plan::Fate::Renumbered, now, {}});
                Plan::Record record = document;
                record.newKey = now.toString();
                plan.records.push_back(record);
                renumbered << old + QStringLiteral(" -> ") + now.toString();
            }
            if (kind.posting.posts())
                plan.postings.push_back({kind.posting.documentOf({}, old),
                                         kind.posting.documentOf({}, now.toString())});
            return true;
        };
        // A kind whose keys are numbers is walked in step in both files, its
        // header first (party and day), then each of its tables; a key
        // stored as no whole number in the other file is looked up there.
        // An other file that lacks a table of the kind fails at its stage.
        if (family.numeric) {
            std::vector<std::pair<QString, QString>> columns;
            QStringList queries{QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %1, rowid")
                                    .arg(Schema::quoteName(key), party, date,
                                         Schema::quoteName(header))};
            for (const DocumentKinds::Table &table : tables) {
                columns.push_back({table.name, table.key});
                queries << QStringLiteral("SELECT DISTINCT %1 FROM %2 ORDER BY %1")
                               .arg(Schema::quoteName(table.key), Schema::quoteName(table.name));
            }
            KeyWalk theirs(m_other, queries);
            Statement theirHeader = m_other.prepare(
                QStringLiteral("SELECT (SELECT %1 FROM %2 WHERE %3 = ?1 LIMIT 1),"
                               " (SELECT %4 FROM %2 WHERE %3 = ?1 LIMIT 1)")
                    .arg(party, Schema::quoteName(header), Schema::quoteName(key), date));
            if (!theirs.ok() || !theirHeader.isValid())
                continue;
            std::optional<KeyWalk> walk;
            if (wholeNumberKeys(m_db, columns)) {
                walk.emplace(m_db, queries);
                if (!walk->ok())
                    return failed(kind.name, walk->error());
            }
            QVariantList odd;
            while (const std::optional<qint64> document = theirs.next(odd)) {
                QVariant theirParty;
                QVariant theirDay;
                if (theirs.at(0, *document)) {
                    theirParty = theirs.row(0).value(1);
                    theirDay = theirs.row(0).value(2);
                }
                std::optional<Held> walked;
                if (walk) {
                    walked.emplace();
                    if (walk->at(0, *document)) {
                        walked->header = true;
                        walked->party = walk->row(0).value(1);
                        walked->day = walk->row(0).value(2);
                    }
                    for (size_t table = 1; table < walk->tables(); ++table)
                        walked->taken = walk->at(table, *document) || walked->taken;
                }
                if (!planDocument(*document, theirParty, theirDay, walked ? &*walked : nullptr))
                    return false;
            }
            if (!theirs.error().isEmpty() || (walk && !walk->error().isEmpty()))
                return failed(kind.name, theirs.error() + (walk ? walk->error() : QString()));
            for (const QVariant &stored : std::as_const(odd)) {
                if (!stored.isValid())
                    continue;
                theirHeader.bindAll({stored});
                const bool read = theirHeader.next();
                const QVariant theirParty = read ? theirHeader.value(0) : QVariant();
                const QVariant theirDay = read ? theirHeader.value(1) : QVariant();
                const QString error = theirHeader.error();
                theirHeader.reset();
                if (!error.isEmpty())
                    return failed(kind.name, error);
                if (!planDocument(stored, theirParty, theirDay, nullptr))
                    return false;
            }
        } else {
            QStringList keys;
            for (const DocumentKinds::Table &table : tables)
                keys << QStringLiteral("SELECT %1 AS k FROM %2").arg(Schema::quoteName(table.key),
                                                                     Schema::quoteName(table.name));
            Statement theirs = m_other.prepare(
                QStringLiteral("SELECT u.k, (SELECT %1 FROM %2 h WHERE h.%3 = u.k LIMIT 1),"
                               " (SELECT %4 FROM %2 h WHERE h.%3 = u.k LIMIT 1) FROM (%5) u")
                    .arg(party, Schema::quoteName(header), Schema::quoteName(key), date,
                         keys.join(QStringLiteral(" UNION "))));
            if (!theirs.isValid())
                continue;
            while (theirs.next()) {
                if (theirs.isNull(0))
                    continue;
                if (!planDocument(theirs.value(0), theirs.value(1), theirs.value(2), nullptr))
                    return false;
            }
            if (!theirs.error().isEmpty())
                return failed(kind.name, theirs.error());
        }
        if (!renumbered.isEmpty())
            m_report.addNote(QStringLiteral("%1s brought in under new numbers (old -> new): %2.")
                                 .arg(kind.name.left(1).toUpper() + kind.name.mid(1),
                                      renumbered.join(QStringLiteral(", "))));
    }
    // The kinds no stage brings in are named, with how many the other file
    // holds, so that none is left behind unseen.
    QStringList notMerged;
    for (const DocumentKinds::Kind &kind : DocumentKinds::kinds()) {
        if (kind.mergeStage != 0)
            continue;
        const Scalar held = m_other.scalar(QStringLiteral("SELECT count(DISTINCT %1) FROM %2")
                                               .arg(Schema::quoteName(kind.header().key),
                                                    Schema::quoteName(kind.header().name)));
        if (held.ok() && held.toLongLong() > 0)
            notMerged << QStringLiteral("%1 %2").arg(held.toLongLong()).arg(kind.name);
    }
    if (!notMerged.isEmpty())
        m_report.addNote(QStringLiteral("Not brought in, as the merge takes no such documents: ")
                         + notMerged.join(QStringLiteral(", ")) + QLatin1Char('.'));
    if (!plan.recognised.isEmpty())
        m_report.addNote(QStringLiteral("Brought in by an earlier merge of this file, kept once: ")
                         + plan.recognised.join(QStringLiteral(", ")) + QLatin1Char('.'));
    const Loaded<QStringList> items = m_other.readColumn(
        QStringLiteral("The other file's batches could not be read."),
        QStringLiteral("SELECT DISTINCT ItemCode FROM LocationItem WHERE ItemCode IS NOT NULL"));
    // An other file without batches fails at their stage.
    if (items.ok())
        plan.items = *items;
    // Per renumbered production voucher, its products' batch.
    const QString production = DocumentKinds::of(Id::Production).header().name;
    if (const auto renumbered = plan.documents.constFind(production);
        renumbered != plan.documents.constEnd()) {
        Statement products = m_other.prepare(QStringLiteral(
            "SELECT DISTINCT PCode, ItemCode FROM ProductionDetails"));
        while (products.next()) {
            const auto planned = renumbered->constFind(numericKey(products.value(0)));
            if (planned != renumbered->constEnd() && planned->fate == Plan::Fate::Renumbered)
                plan.productBatches.insert(
                    batchKey(products.value(1), BatchCategory::productionBatch(
                                                    qint64(numberOf(products.value(0))))),
                    BatchCategory::productionBatch(planned->key.toLongLong()));
        }
        if (!products.error().isEmpty())
            return failed(production, products.error());
    }
    if (!planBatches(plan))
        return false;
    m_plan = std::move(made);
    return true;
}

bool DatabaseMerge::planKeptBillsReturns(Plan &plan)
{
    const auto failed = [this](const QString &error) {
        m_failure = QStringLiteral("Planning the merge, the returns: ") + error;
        m_running.reset();
        m_save.reset();
        m_state = WorkStep::Failed;
        return false;
    };
    const QString table = DocumentKinds::of(DocumentKinds::Id::SaleReturn).header().name;
    const auto stage = std::find_if(stages().begin(), stages().end(),
                                    [&table](const Stage &s) { return s.table == table; });
    const QHash<QString, Plan::Planned> &bills = plan.documents[QStringLiteral("Sales")];
    if (stage == stages().end() || bills.isEmpty())
        return true;
    const int slip = positionOf(stage->columns, QStringLiteral("IssueSlipNo"));
    const QString rowsOf =
        QStringLiteral("SELECT %1 FROM %2 WHERE IssueSlipNo = ?")
            .arg(columnList(stage->columns, QStringLiteral("%1"), QStringLiteral(", ")),
                 quoted(table));
    Statement slips = m_other.prepare(
        QStringLiteral("SELECT DISTINCT IssueSlipNo FROM %1").arg(quoted(table)));
    Statement theirs = m_other.prepare(rowsOf);
    Statement mine = m_db.prepare(rowsOf);
    // An other file without returns fails at their stage, which names it.
    if (!slips.isValid() || !theirs.isValid())
        return true;
    if (!mine.isValid())
        return failed(mine.error());
    const auto read = [&](Statement &rows, const QVariant &key, QHash<QString, int> &counted,
                          std::vector<QVariantList> *all) {
        rows.bindAll({key});
        while (rows.next()) {
            QVariantList row;
            for (int c = 0; c < int(stage->columns.size()); ++c)
                row << rows.value(c);
            ++counted[returnText(row, slip)];
            if (all)
                all->push_back(row);
        }
        const QString error = rows.error();
        rows.reset();
        return error;
    };
    const int item = positionOf(stage->columns, QStringLiteral("ItemCode"));
    const int batch = positionOf(stage->columns, QStringLiteral("BatchNo"));
    const int quantity = positionOf(stage->columns, QStringLiteral("Quantity"));
    const int unit = positionOf(stage->columns, QStringLiteral("Unit"));
    while (slips.next()) {
        const QVariant stored = slips.value(0);
        const auto bill = bills.constFind(numericKey(stored));
        if (bill == bills.constEnd() || bill->fate != Plan::Fate::Kept)
            continue;
        // The returns of each text the other file holds more of than this
        // file's bill does come in.
        QHash<QString, int> there;
        QHash<QString, int> here;
        std::vector<QVariantList> rows;
        const QString error = read(theirs, stored, there, &rows) + read(mine, bill->key, here, nullptr);
        if (!error.isEmpty())
            return failed(error);
        QHash<QString, int> toBring;
        for (auto counted = there.cbegin(); counted != there.cend(); ++counted) {
            const int more = counted.value() - here.value(counted.key());
            if (more > 0)
                toBring.insert(counted.key(), more);
        }
        if (toBring.isEmpty())
            continue;
        QHash<QString, int> moving = toBring;
        for (const QVariantList &row : rows) {
            int &left = moving[returnText(row, slip)];
            if (left <= 0)
                continue;
            --left;
            plan.returnsMoving.push_back(
                {stored, row.value(item), row.value(batch), row.value(quantity), row.value(unit)});
        }
        plan.returnsToBring.insert(bill.key(), toBring);
    }
    if (!slips.error().isEmpty())
        return failed(slips.error());
    return true;
}

bool DatabaseMerge::planBatches(Plan &plan)
{
    const auto failed = [this](const QString &error) {
        m_failure = QStringLiteral("Planning the merge, the batches: ") + error;
        m_running.reset();
        m_save.reset();
        m_state = WorkStep::Failed;
        return false;
    };
    using DocumentKinds::Id;
    // A sale's lines and returns move stock by the rule of the window that
    // sold the bill, read once a slip from the other file's bill.
    Statement soldBy = m_other.prepare(QStringLiteral(
        "SELECT BillType, FormDate FROM Sales WHERE IssueSlipNo = ? LIMIT 1"));
    QHash<QString, const BillPolicy *> policies;
    const auto stockOf = [&](const QVariant &slip, double quantity,
                             const QString &unit) -> std::optional<double> {
        const QString key = numericKey(slip);
        auto policy = policies.constFind(key);
        if (policy == policies.constEnd()) {
            soldBy.bindAll({slip});
            const bool found = soldBy.next();
            const BillPolicy &bill = BillPolicy::soldBy(found ? soldBy.text(0) : QString(),
                                                        found ? soldBy.text(1) : QString());
            const bool read = soldBy.error().isEmpty();
            soldBy.reset();
            if (!read)
                return std::nullopt;
            policy = policies.insert(key, &bill);
        }
        return (*policy)->stockQuantity(quantity, unit);
    };
    // The rows of the other file's documents that moved stock: the
    // document's key, the item, the batch and the quantity, with the unit
    // of a sale's line or return; a production's materials taken by its
    // bill of materials by their code alone.
    enum class Moved { Sold, Returned, In, Out, ByRecipe };
    struct Moves
    {
        QString family;
        Moved moved;
        QString sql;
        QString older; // for a file without the record of production's takings
    };
    const QString production = DocumentKinds::of(Id::Production).header().name;
    const QString byRecipe = QStringLiteral(
        "SELECT d.PCode, c.rowmaterialcode, c.rowmaterialcategory, 0, '' FROM ProductionDetails d"
        " JOIN ProductComposition c ON c.itemcode = d.ItemCode AND c.category = d.Category");
    const Moves moves[] = {
        {QStringLiteral("Sales"), Moved::Sold,
         QStringLiteral("SELECT IssueSlipNo, ItemCode, BatchNo, Quantity, Unit FROM SaleItems"),
         {}},
        {QStringLiteral("Sales"), Moved::Returned,
         QStringLiteral("SELECT IssueSlipNo, ItemCode, BatchNo, Quantity, Unit"
                        " FROM Cust_Replacement"),
         {}},
        {DocumentKinds::of(Id::Purchase).header().name, Moved::In,
         QStringLiteral("SELECT PID, ItemCode, BatchNo, ifnull(Quantity, 0) + ifnull(FreeQty, 0),"
                        " '' FROM PurchaseItems"),
         {}},
        {DocumentKinds::of(Id::PurchaseReturn).header().name, Moved::Out,
         QStringLiteral("SELECT SR, ItemCode, Batch, Quantity, '' FROM Comp_Replacement"), {}},
        {production, Moved::In,
         QStringLiteral("SELECT PCode, ItemCode, PCode, Quantity, '' FROM ProductionDetails"), {}},
        {production, Moved::Out,
         QStringLiteral("SELECT PCode, MaterialCode, BatchNo, Quantity, '' FROM ProductionMaterials"),
         {}},
        {production, Moved::ByRecipe,
         byRecipe + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM ProductionMaterials m"
                                   " WHERE m.PCode = d.PCode AND m.ItemCode = d.ItemCode"
                                   " AND m.Category = d.Category)"),
         byRecipe},
    };
    for (const Moves &move : moves) {
        Statement rows = m_other.prepare(move.sql);
        if (!rows.isValid() && !move.older.isEmpty())
            rows = m_other.prepare(move.older);
        // An other file that lacks the table fails at its stage, which names
        // it (or, for an optional one, passes it over).
        if (!rows.isValid())
            continue;
        const bool sale = move.moved == Moved::Sold || move.moved == Moved::Returned;
        while (rows.next()) {
            const QVariant key = rows.value(0);
            if (sale && !plan.sales.contains(numericKey(key)))
                continue; // a return of no bill, passed over
            // Every kind that moves stock is keyed by a number.
            const bool brought = plan.isBroughtIn(move.family, numericKey(key));
            if (move.moved == Moved::ByRecipe) {
                (brought ? plan.madeItems : plan.keptItems)
                    .insert(rows.value(1).toString().trimmed().toCaseFolded());
                continue;
            }
            const QString batch = batchKey(rows.value(1), rows.value(2));
            if (!brought) {
                plan.keptBatches.insert(batch);
                continue;
            }
            plan.batches.insert(batch);
            double quantity = rows.number(3);
            if (sale) {
                const std::optional<double> stock = stockOf(key, quantity, rows.text(4));
                if (!stock)
                    return failed(soldBy.error());
                quantity = move.moved == Moved::Sold ? -*stock : *stock;
            } else if (move.moved == Moved::Out) {
                quantity = -quantity;
            }
            plan.moved[batch] += quantity;
        }
        if (!rows.error().isEmpty())
            return failed(rows.error());
    }
    for (const QVariantList &row : plan.returnsMoving) {
        const QString batch = batchKey(row.value(1), row.value(2));
        const std::optional<double> stock =
            stockOf(row.value(0), numberOf(row.value(3)), row.value(4).toString());
        if (!stock)
            return failed(soldBy.error());
        plan.batches.insert(batch);
        plan.moved[batch] += *stock;
    }
    // An opening row or a correction of the other file that this one does
    // not hold as it is comes in, and so does the stock it stands for (a
    // correction's row holds what it changed).
    for (const char *table : {"OpeningStock", "StockMovement"}) {
        const std::vector<Value> columns = everyColumnStored(QLatin1String(table));
        const QString list = columnList(columns, QStringLiteral("%1"), QStringLiteral(", "));
        Statement theirs = m_other.prepare(
            QStringLiteral("SELECT %1 FROM %2").arg(list, quoted(QLatin1String(table))));
        if (!theirs.isValid())
            continue;
        Statement mine = m_db.prepare(
            QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                .arg(quoted(QLatin1String(table)),
                     columnList(columns, QStringLiteral("%1 IS ?"), QStringLiteral(" AND "))));
        if (!mine.isValid())
            return failed(mine.error());
        const int item = positionOf(columns, QStringLiteral("ItemCode"));
        const int batch = positionOf(columns, QStringLiteral("BatchNo"));
        const int quantity = positionOf(columns, QStringLiteral("Quantity"));
        while (theirs.next()) {
            QVariantList values;
            for (int c = 0; c < int(columns.size()); ++c)
                values << theirs.value(c);
            mine.bindAll(values);
            const bool held = mine.next();
            const QString error = mine.error();
            mine.reset();
            if (!error.isEmpty())
                return failed(error);
            const QString key = batchKey(values.value(item), values.value(batch));
            if (held) {
                plan.keptBatches.insert(key);
            } else {
                plan.batches.insert(key);
                plan.moved[key] += numberOf(values.value(quantity));
            }
        }
        if (!theirs.error().isEmpty())
            return failed(theirs.error());
    }
    return true;
}

DatabaseMerge::Follows DatabaseMerge::follows(const Stage &stage, QVariantList &values,
                                              QVariantList &keys)
{
    const auto table = m_plan->tables.constFind(stage.table);
    if (table == m_plan->tables.constEnd())
        return Follows::Merged;
    const int column = positionOf(stage.columns, table->key);
    if (column < 0)
        return Follows::Merged;
    const QString key = table->numeric ? numericKey(values[column])
                                       : values[column].toString().trimmed();
    const QHash<QString, Plan::Planned> &documents = m_plan->documents[table->family];
    const auto planned = documents.constFind(key);
    if (planned == documents.constEnd()) {
        // A return comes in only behind its own bill.
        if (table->mustBePlanned && !m_plan->sales.contains(key)) {
            m_plan->passedOver << QStringLiteral("%1 of slip %2").arg(stage.table, key);
            return Follows::PassedOver;
        }
        return Follows::Merged;
    }
    if (planned->fate == Plan::Fate::Kept)
        return Follows::AlreadyThere;
    values[column] = planned->key;
    for (size_t k = 0; k < stage.keys.size(); ++k) {
        if (stage.keys[k].column.compare(table->key, Qt::CaseInsensitive) == 0)
            keys[k] = written(planned->key, stage.keys[k].written);
    }
    const int number = stage.table == QLatin1String("Sales")
        ? positionOf(stage.columns, QStringLiteral("BillNo"))
        : -1;
    if (number >= 0)
        values[number] = planned->number;
    return Follows::Merged;
}

bool DatabaseMerge::finish(WorkProgress &progress)
{
    progress.setTotal(qint64(m_plan->postings.size()));
    const auto failed = [this](const QString &what, const QString &error) {
        m_failure = QStringLiteral("Bringing in the postings, %1: %2").arg(what, error);
        m_save.reset();
        m_state = WorkStep::Failed;
        return false;
    };
    Statement read = m_other.prepare(QStringLiteral(
        "SELECT BillDate, AccType, AccName, Debit, Credit FROM AccountLedger"
        " WHERE Type = ? AND BillType = ? AND BillNo = ?"));
    if (!read.isValid())
        return failed(QStringLiteral("the other file's postings"), read.error());
    // Each document's pair as the other file posted it, read first, so
    // that the pairs are then written at once.
    struct Pair
    {
        Postings::Document document;
        QDate day;
        Postings::Account debit;
        Postings::Account credit;
        double amount;
    };
    std::vector<Pair> pairs;
    QStringList odd;
    qint64 done = 0;
    for (const auto &[theirs, ours] : m_plan->postings) {
        progress.setDone(++done);
        if (theirs.billNo.isEmpty())
            continue;
        read.bindAll({theirs.type, theirs.billType, theirs.billNo});
        struct Row
        {
            QString day;
            Postings::Account account;
            double debit;
            double credit;
        };
        std::vector<Row> rows;
        while (read.next())
            rows.push_back({read.text(0), {read.text(1), read.text(2)}, read.number(3),
                            read.number(4)});
        const QString error = read.error();
        read.reset();
        if (!error.isEmpty())
            return failed(theirs.billNo, error);
        if (rows.empty())
            continue;
        // One debit and one credit of one amount: the pair a document posts.
        const bool pair = rows.size() == 2 && rows[0].credit == 0 && rows[1].debit == 0
            && std::abs(rows[0].debit - rows[1].credit) < 0.005;
        const bool reversed = rows.size() == 2 && rows[1].credit == 0 && rows[0].debit == 0
            && std::abs(rows[1].debit - rows[0].credit) < 0.005;
        if (!pair && !reversed) {
            odd << QStringLiteral("%1 / %2 / %3").arg(theirs.type, theirs.billType, theirs.billNo);
            continue;
        }
        const Row &debit = pair ? rows[0] : rows[1];
        const Row &credit = pair ? rows[1] : rows[0];
        pairs.push_back({ours, Dates::fromStored(debit.day), debit.account, credit.account,
                         debit.debit});
    }
    // Whatever the documents' new names stand for here goes first, so that
    // the pairs are all the postings they have and the kept totals take
    // them at once.
    if (!pairs.empty()) {
        if (!m_save->exec(QStringLiteral("DROP TABLE IF EXISTS temp.MergedPostings"))
            || !m_save->exec(QStringLiteral("CREATE TEMP TABLE MergedPostings (Type, BillType,"
                                            " BillNo)")))
            return failed(QStringLiteral("the documents posted"), m_save->error());
        {
            Statement named = m_db.prepare(
                QStringLiteral("INSERT INTO temp.MergedPostings VALUES (?, ?, ?)"));
            for (const Pair &pair : pairs) {
                named.bindAll({pair.document.type, pair.document.billType, pair.document.billNo});
                const bool written = named.exec();
                const QString error = named.error();
                named.reset();
                if (!written)
                    return failed(pair.document.billNo, error);
            }
        }
        QString failing = QStringLiteral("the documents posted");
        const bool posted =
            Postings::removeDocuments(*m_save, QStringLiteral("SELECT Type, BillType, BillNo"
                                                              " FROM temp.MergedPostings"))
            && Postings::addMany(*m_save, [&] {
                   for (const Pair &pair : pairs) {
                       if (!Postings::replacePair(*m_save, pair.document, pair.day, pair.debit,
                                                  pair.credit, pair.amount)) {
                           failing = pair.document.billNo;
                           return false;
                       }
                   }
                   return true;
               })
            && m_save->exec(QStringLiteral("DROP TABLE temp.MergedPostings"));
        if (!posted)
            return failed(failing, m_save->error());
    }
    // A bill kept once that took returns of the other file posts the sum of
    // all its returns again.
    for (const qint64 slip : std::as_const(m_plan->returnPairs)) {
        if (!SaleReturnPair::post(*m_save, slip))
            return failed(QStringLiteral("the returns of slip %1").arg(slip), m_save->error());
    }
    if (!odd.isEmpty())
        m_report.addNote(QStringLiteral("Postings of the other file that are no pair of one"
                                        " debit and one credit, not brought in: ")
                         + odd.join(QStringLiteral(", ")) + QLatin1Char('.'));
    if (!m_plan->passedOver.isEmpty())
        m_report.addNote(QStringLiteral("Returns of no bill of the other file, not brought in: ")
                         + m_plan->passedOver.join(QStringLiteral(", ")) + QLatin1Char('.'));
    for (const Plan::Record &record : m_plan->records) {
        if (!m_save->exec(QStringLiteral("INSERT INTO MergedDocuments (Family, OldKey, OldBillType,"
                                         " OldBillNo, OtherParty, OtherDate, NewKey, NewBillNo)"
                                         " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                          {record.family, record.oldKey, record.billType, record.billNo,
                           record.party, record.day, record.newKey, record.newBillNo}))
            return failed(QStringLiteral("the record of ") + record.oldKey, m_save->error());
    }
    // Each item whose batches the other file holds takes, in each category
    // that holds its code, the exact sum of the batches that belong to that
    // category, as the stock refresh sets it: a code kept in two categories
    // is set per category, not left as it was.
    // The codes are gathered first, so that one statement sets them all.
    if (!m_save->exec(QStringLiteral("DROP TABLE IF EXISTS temp.MergedItems"))
        || !m_save->exec(QStringLiteral("CREATE TEMP TABLE MergedItems (ItemCode TEXT COLLATE NOCASE PRIMARY KEY)")))
        return failed(QStringLiteral("the stock"), m_save->error());
    {
        Statement gathered = m_db.prepare(
            QStringLiteral("INSERT OR IGNORE INTO temp.MergedItems VALUES (?)"));
        if (!gathered.isValid())
            return failed(QStringLiteral("the stock"), gathered.error());
        for (const QString &item : std::as_const(m_plan->items)) {
            gathered.bindAll({item});
            const bool added = gathered.exec();
            const QString error = gathered.error();
            gathered.reset();
            if (!added)
                return failed(QStringLiteral("the stock of ") + item, error);
        }
    }
    if (!m_save->exec(QStringLiteral("UPDATE ItemInfo SET Quantity = ")
                      + BatchCategory::stockOf(QStringLiteral("ItemInfo"))
                      + QStringLiteral(" WHERE ItemCode IN (SELECT ItemCode FROM temp.MergedItems)"))
        || !m_save->exec(QStringLiteral("DROP TABLE temp.MergedItems")))
        return failed(QStringLiteral("the stock"), m_save->error());
    m_finished = true;
    return true;
}


DatabaseMerge::DatabaseMerge(Database &db, Database &other, Options options)
    : m_db(db), m_other(other), m_options(options)
{
}

DatabaseMerge::~DatabaseMerge()
{
    // The statements go before the transaction rolls back.
    m_running.reset();
}

QString DatabaseMerge::notMerged()
{
    return QStringLiteral("The file was not merged; the open database is as it was before.");
}

bool DatabaseMerge::fail(const QString &key, const QString &error)
{
    const Stage &stage = stages()[m_stage];
    QString where = QStringLiteral("Stage %1 of %2, %3").arg(stage.number).arg(kStageCount).arg(stage.table);
    if (!key.isEmpty())
        where += QStringLiteral(", row %1").arg(key);
    m_failure = where + QStringLiteral(": ")
        + (error.isEmpty() ? QStringLiteral("the database gave no reason.") : error);
    m_running.reset();
    m_save.reset();
    m_state = WorkStep::Failed;
    return false;
}

bool DatabaseMerge::begin()
{
    m_save = std::make_unique<Save>(m_db, notMerged());
    if (!m_save->ok()) {
        m_failure = m_save->error();
        m_save.reset();
        m_state = WorkStep::Failed;
        return false;
    }
    return true;
}

bool DatabaseMerge::startStage()
{
    const Stage &stage = stages()[m_stage];
    m_report.table(stage.table);
    // Every slip the bills' and lines' stages write is one this file did not
    // hold (a slip of both files is kept as it stands here), so the kept
    // sums of the sales take its whole share once its rows are in, rather
    // than a trigger a row (a bill and its lines count in six sums).
    const DocumentKinds::Kind &bill = DocumentKinds::of(DocumentKinds::Id::RetailBill);
    if (stage.table == bill.header().name && !m_slipsFrom) {
        const Scalar bills = m_save->scalar(
            QStringLiteral("SELECT ifnull(max(rowid), 0) FROM ") + quoted(stage.table));
        const Scalar lines =
            m_save->scalar(QStringLiteral("SELECT ifnull(max(rowid), 0) FROM ") + quoted(bill.lines));
        if (!m_save->ok() || !KeptTables::setAside(*m_save, KeptTables::slipSums()))
            return fail({}, m_save->error());
        m_slipsFrom = SlipsFrom{bills.toLongLong(), lines.toLongLong()};
    }
    if (stage.optional) {
        const Scalar held = m_other.scalar(
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"
                           " COLLATE NOCASE"),
            {stage.table});
        if (!held.ok())
            return fail({}, held.error());
        if (held.toLongLong() == 0) {
            ++m_stage;
            return true;
        }
    }
    auto running = std::make_unique<Running>(stage);
    const QString table = quoted(stage.table);

    // A table or a column missing in the other file fails here, as the rows'
    // query is prepared.
    const Scalar rows = m_other.scalar(QStringLiteral("SELECT count(*) FROM ") + table);
    if (!rows.ok())
        return fail({}, QStringLiteral("the other file's rows could not be read: ") + rows.error());
    running->rows = rows.toLongLong();
    QString sourceSql = QStringLiteral("SELECT %1 FROM %2")
                            .arg(columnList(stage.columns, QStringLiteral("%1"),
                                            QStringLiteral(", ")),
                                 table);
    if (!stage.order.isEmpty()) {
        QStringList order;
        for (const QString &column : stage.order)
            order << quoted(column);
        sourceSql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    } else
        sourceSql += QStringLiteral(" ORDER BY rowid");
    running->source = m_other.prepare(sourceSql);
    if (!running->source.isValid())
        return fail({}, QStringLiteral("the other file's rows could not be read: ")
                            + running->source.error());

    for (const Value &key : stage.keys)
        running->keyColumns.push_back(positionOf(stage.columns, key.column));
    if (const auto follow = m_plan->tables.constFind(stage.table); follow != m_plan->tables.constEnd()) {
        running->documentColumn = positionOf(stage.columns, follow->key);
        running->numericDocument = follow->numeric;
        if (running->documentColumn >= 0) {
            running->family = follow->family;
            running->wholeDocuments = stage.keys.size() != 1
                || stage.keys.front().column.compare(follow->key, Qt::CaseInsensitive) != 0;
        }
    }
    if (stage.addsUp) {
        running->item = positionOf(stage.columns, QStringLiteral("ItemCode"));
        running->batch = positionOf(stage.columns, QStringLiteral("BatchNo"));
    }
    for (const Value &value : stage.update)
        running->updateColumns.push_back(positionOf(stage.columns, value.column));

    // Whether the open row already holds what the merge would write: every
    // value for a row that is kept, the taken-over values for one that is
    // replaced. Texts compare with their case.
    const std::vector<Value> &compared = stage.update.empty() ? stage.columns : stage.update;
    const QString where = columnList(stage.keys, QStringLiteral("%1 IS ?"),
                                     QStringLiteral(" AND "));
    running->match = m_db.prepare(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1")
            .arg(columnList(compared, QStringLiteral("(%1 IS ? COLLATE BINARY)"),
                            QStringLiteral(" AND ")),
                 table, where));
    if (!running->match.isValid())
        return fail({}, running->match.error());
    QStringList marks;
    for (size_t i = 0; i < stage.columns.size(); ++i)
        marks << QStringLiteral("?");
    running->insert = m_db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(table,
                                            columnList(stage.columns, QStringLiteral("%1"),
                                                       QStringLiteral(", ")),
                                            marks.join(QStringLiteral(", "))));
    if (!running->insert.isValid())
        return fail({}, running->insert.error());
    if (!stage.update.empty()) {
        running->update = m_db.prepare(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                .arg(table,
                     columnList(stage.update,
                                stage.addsUp ? QStringLiteral("%1 = ifnull(%1, 0) + ?")
                                             : QStringLiteral("%1 = ?"),
                                QStringLiteral(", ")),
                     where));
        if (!running->update.isValid())
            return fail({}, running->update.error());
    }
    // A line priced from the open database, or one whose discount amount
    // follows the rate and discount written.
    const bool openPrices = stage.pricing != Pricing::None && m_options.changeRateDiscount;
    if (openPrices || stage.pricing == Pricing::PartyPrice) {
        running->quantity = positionOf(stage.columns, QStringLiteral("Quantity"));
        running->rate = positionOf(stage.columns, QStringLiteral("Rate"));
        running->discount = positionOf(stage.columns, QStringLiteral("Discount"));
        running->discountAmount = positionOf(stage.columns, QStringLiteral("TotalDis"));
    }
    if (openPrices) {
        running->category = positionOf(stage.columns, QStringLiteral("Category"));
        running->itemCode = positionOf(stage.columns, QStringLiteral("ItemCode"));
        if (stage.pricing == Pricing::PurchaseRate) {
            running->itemPrice = m_db.prepare(QStringLiteral(
                "SELECT PurchaseRate, NULL FROM ItemInfo WHERE ItemCode = ? AND Category = ?"));
        } else {
            running->party = m_db.prepare(stage.partyQuery);
            running->partyPrice = m_db.prepare(
                QStringLiteral("SELECT Rate, Discount FROM PriceHistory WHERE CName = ? AND "
                               "Category = ? AND ItemCode = ?"));
            running->itemPrice = m_db.prepare(QStringLiteral(
                "SELECT Rate, Discount FROM ItemInfo WHERE ItemCode = ? AND Category = ?"));
            if (!running->party.isValid())
                return fail({}, running->party.error());
            if (!running->partyPrice.isValid())
                return fail({}, running->partyPrice.error());
        }
        if (!running->itemPrice.isValid())
            return fail({}, running->itemPrice.error());
    }
    m_running = std::move(running);
    return true;
}

namespace {

// The first row of a look-up whose first value is there: its two values.
// False with no such row; a failed read leaves its text in `error`.
bool priceFrom(Statement &lookUp, const QVariantList &values, QVariant &rate, QVariant &discount,
               QString &error)
{
    lookUp.bindAll(values);
    bool found = false;
    if (lookUp.next()) {
        const QVariant first = lookUp.value(0);
        // An empty purchase rate is no price.
        found = first.isValid() && !first.toString().trimmed().isEmpty();
        if (found) {
            rate = first;
            discount = lookUp.value(1);
        }
    }
    error = lookUp.error();
    lookUp.reset();
    return found && error.isEmpty();
}

} // namespace

bool DatabaseMerge::price(const QVariantList &keys, QVariantList &values)
{
    Running &run = *m_running;
    const Stage &stage = run.stage;
    if (m_options.changeRateDiscount) {
        // A line the open database has no price for keeps the other file's.
        QVariant rate;
        QVariant discount;
        QString error;
        bool found = false;
        const QVariant category = values[size_t(run.category)];
        const QVariant itemCode = values[size_t(run.itemCode)];
        if (stage.pricing == Pricing::PartyPrice) {
            run.party.bind(0, keys.first());
            QVariant party;
            if (run.party.next())
                party = run.party.value(0);
            error = run.party.error();
            run.party.reset();
            if (!error.isEmpty())
                return fail(keyText(keys), error);
            if (party.isValid())
                found = priceFrom(run.partyPrice, {party, category, itemCode}, rate, discount, error);
            if (!error.isEmpty())
                return fail(keyText(keys), error);
        }
        if (!found) {
            const QVariant trimmedCategory = written(category, Written::Trimmed);
            found = priceFrom(run.itemPrice, {itemCode, trimmedCategory}, rate, discount, error);
            if (!error.isEmpty())
                return fail(keyText(keys), error);
        }
        if (found) {
            values[run.rate] = numberOf(rate);
            if (stage.pricing == Pricing::PartyPrice)
                values[run.discount] = numberOf(discount);
        }
    }
    if (stage.pricing == Pricing::PartyPrice) {
        AmountRules::Line line;
        line.quantity = numberOf(values[run.quantity]);
        line.rate = numberOf(values[run.rate]);
        line.discountPercent = numberOf(values[run.discount]);
        values[run.discountAmount] = AmountRules::saleOrderLine(line).discount;
    }
    return true;
}

bool DatabaseMerge::mergeRows(WorkProgress &progress)
{
    Running &run = *m_running;
    const Stage &stage = run.stage;
    MergeReport::Table &counts = m_report.table(stage.table);
    QElapsedTimer clock;
    clock.start();
    QVariantList values;
    QVariantList keys;
    QVariantList updates;
    const bool updating = !stage.update.empty()
        && !(stage.keptWithOption && m_options.changeRateDiscount);
    const auto family = run.family.isEmpty() ? m_plan->documents.constEnd()
                                             : m_plan->documents.constFind(run.family);
    const QHash<QString, Plan::Planned> *documents =
        family == m_plan->documents.constEnd() ? nullptr : &*family;
    // Writes the row as it comes; false (the merge failed) when refused.
    const auto insertRow = [&] {
        run.insert.bindAll(values);
        const bool inserted = run.insert.exec();
        const QString insertError = run.insert.error();
        run.insert.reset();
        if (!inserted)
            return fail(keyText(keys), insertError);
        ++counts.added;
        return true;
    };
    for (int row = 0;; ++row) {
        if (row % kRowsBetweenLooks == kRowsBetweenLooks - 1 && clock.elapsed() >= kPieceMs)
            return true;
        if (!run.source.next()) {
            if (!run.source.error().isEmpty())
                return fail({}, QStringLiteral("the other file's rows could not be read: ")
                                    + run.source.error());
            return closeStage();
        }
        // A row of a document both files hold is there already: it is
        // counted without its values being read.
        if (documents) {
            const QVariant document = written(run.source.value(run.documentColumn),
                                              stage.columns[size_t(run.documentColumn)].written);
            const auto planned = documents->constFind(
                run.numericDocument ? numericKey(document) : document.toString().trimmed());
            if (planned != documents->constEnd() && planned->fate == Plan::Fate::Kept) {
                // A return the other file added to a bill kept once comes in
                // behind the bill as it stands here.
                const auto returns = m_plan->returnsToBring.find(planned.key());
                QVariantList row;
                if (returns != m_plan->returnsToBring.end()
                    && stage.table == DocumentKinds::of(DocumentKinds::Id::SaleReturn).header().name) {
                    for (size_t i = 0; i < stage.columns.size(); ++i)
                        row << run.source.value(int(i));
                }
                int *toBring = row.isEmpty() ? nullptr
                                             : &(*returns)[returnText(row, run.documentColumn)];
                if (toBring && *toBring > 0) {
                    --*toBring;
                    values.clear();
                    for (size_t i = 0; i < stage.columns.size(); ++i)
                        values << written(row.at(int(i)), stage.columns[i].written);
                    values[run.documentColumn] = planned->key;
                    keys = {planned->key};
                    if (!insertRow())
                        return false;
                    m_plan->returnPairs.insert(planned->key.toLongLong());
                } else {
                    ++counts.equal;
                }
                ++run.done;
                progress.setDone(run.done);
                continue;
            }
        }
        values.clear();
        for (size_t i = 0; i < stage.columns.size(); ++i)
            values << written(run.source.value(int(i)), stage.columns[i].written);
        keys.clear();
        for (size_t k = 0; k < stage.keys.size(); ++k)
            keys << written(run.source.value(run.keyColumns[k]), stage.keys[k].written);
        if (stage.addsUp) {
            // A renumbered production voucher's product batch.
            const auto renamed =
                m_plan->productBatches.constFind(batchKey(values[run.item], values[run.batch]));
            if (renamed != m_plan->productBatches.constEnd()) {
                values[run.batch] = *renamed;
                for (size_t k = 0; k < stage.keys.size(); ++k) {
                    if (run.keyColumns[k] == run.batch)
                        keys[k] = *renamed;
                }
            }
        }
        const Follows fate = follows(stage, values, keys);
        if (fate != Follows::Merged) {
            if (fate == Follows::AlreadyThere) {
                ++counts.equal;
            } else {
                ++counts.kept;
                counts.keptKeys << keyText(keys);
            }
            ++run.done;
            progress.setDone(run.done);
            continue;
        }
        if (stage.pricing != Pricing::None && !price(keys, values))
            return false;
        // What a present row takes over: a priced value as the line's price
        // came to, any other as the stage writes it.
        updates.clear();
        for (size_t u = 0; u < stage.update.size(); ++u) {
            const int column = run.updateColumns[u];
            const bool priced = column == run.rate || column == run.discount
                || column == run.discountAmount;
            updates << (priced ? values[column]
                               : written(run.source.value(column), stage.update[u].written));
        }

        // A line or return of a document brought in is written as it comes:
        // the document is not here, whatever rows of other documents match
        // its item and batch.
        if (run.wholeDocuments) {
            if (!insertRow())
                return false;
            ++run.done;
            progress.setDone(run.done);
            continue;
        }

        // The values the open row is compared with, then the key.
        int bound = 0;
        for (const QVariant &value : stage.update.empty() ? values : updates)
            run.match.bind(bound++, value);
        for (const QVariant &key : keys)
            run.match.bind(bound++, key);
        const bool present = run.match.next();
        const bool equal = present && run.match.integer(0) != 0;
        const QString error = run.match.error();
        run.match.reset();
        if (!error.isEmpty())
            return fail(keyText(keys), error);
        // A batch of both files takes what the plan says it takes on top.
        const auto addsStock = [&](QVariantList &quantity) {
            const std::optional<double> added =
                m_plan->addedTo(values[run.item], values[run.batch], numberOf(quantity.value(0)));
            if (!added || *added == 0)
                return false;
            quantity[0] = *added;
            return true;
        };

        if (!present) {
            if (!insertRow())
                return false;
        } else if (stage.addsUp ? !addsStock(updates) : equal) {
            if (equal)
                ++counts.equal;
            else {
                ++counts.kept;
                counts.keptKeys << keyText(keys);
            }
        } else if (!updating) {
            ++counts.kept;
            counts.keptKeys << keyText(keys);
        } else {
            int u = 0;
            for (; u < int(updates.size()); ++u)
                run.update.bind(u, updates[u]);
            for (const QVariant &key : keys)
                run.update.bind(u++, key);
            const bool updated = run.update.exec();
            const QString updateError = run.update.error();
            run.update.reset();
            if (!updated)
                return fail(keyText(keys), updateError);
            ++counts.replaced;
            counts.replacedKeys << keyText(keys);
        }
        ++run.done;
        progress.setDone(run.done);
    }
}

bool DatabaseMerge::closeStage()
{
    const Stage &stage = m_running->stage;
    m_running.reset();
    if (const MergeReport::Table *counts = m_report.find(stage.table);
        stage.addsUp && counts && counts->replaced > 0)
        m_report.addNote(QStringLiteral("%1 batches held by both files now hold both files' stock.")
                             .arg(counts->replaced));
    const DocumentKinds::Kind &bill = DocumentKinds::of(DocumentKinds::Id::RetailBill);
    if (m_slipsFrom && stage.table == bill.lines) {
        // A bill brought in without a slip number is no slip's: it is
        // written again once the triggers are back, which count it as they
        // count any bill.
        const QString bills = quoted(bill.header().name);
        const QVariantList after{m_slipsFrom->bills};
        if (!m_save->exec(QStringLiteral("DROP TABLE IF EXISTS temp.MergedUnslipped"))
            || !m_save->exec(QStringLiteral("CREATE TEMP TABLE MergedUnslipped AS SELECT * FROM %1"
                                            " WHERE rowid > ? AND IssueSlipNo IS NULL")
                                 .arg(bills),
                             after)
            || !m_save->exec(QStringLiteral("DELETE FROM %1 WHERE rowid > ? AND IssueSlipNo IS NULL")
                                 .arg(bills),
                             after)
            || !KeptTables::putInSlips(
                *m_save,
                QStringLiteral("SELECT IssueSlipNo FROM %1 WHERE rowid > ?"
                               " UNION ALL SELECT IssueSlipNo FROM %2 WHERE rowid > ?")
                    .arg(bills, quoted(bill.lines)),
                {m_slipsFrom->bills, m_slipsFrom->lines})
            || !m_save->exec(QStringLiteral("INSERT INTO %1 SELECT * FROM temp.MergedUnslipped")
                                 .arg(bills))
            || !m_save->exec(QStringLiteral("DROP TABLE temp.MergedUnslipped")))
            return fail(QStringLiteral("the kept sums of the sales"), m_save->error());
        m_slipsFrom.reset();
    }
    if (stage.setsIssueSlipCounter) {
        // The greatest slip of both files; with no slip at all the counter
        // stays as it is.
        const Scalar greatest = m_save->scalar(QStringLiteral("SELECT max(IssueSlipNo) FROM IssueSlips"));
        if (!greatest.ok())
            return fail(QStringLiteral("issue-slip counter"), m_save->error());
        if (!greatest.isNull()) {
            if (!m_save->exec(QStringLiteral("UPDATE settings SET issueslipno = ?"),
                              {greatest.value()}))
                return fail(QStringLiteral("issue-slip counter"), m_save->error());
            m_report.addNote(QStringLiteral("The issue-slip counter now stands at %1.")
                                 .arg(greatest.toString()));
        }
    }
    ++m_stage;
    return true;
}

WorkStep DatabaseMerge::next(WorkProgress &progress)
{
    if (m_state != WorkStep::More)
        return m_state;
    if (!m_save) {
        // The first call only begins the transaction.
        if (!begin())
            return m_state;
    } else if (!m_plan) {
        if (!plan())
            return m_state;
    } else if (m_stage < stages().size()) {
        if (!m_running) {
            if (!startStage())
                return m_state;
        } else if (!mergeRows(progress)) {
            return m_state;
        }
    } else if (!m_finished) {
        if (!finish(progress))
            return m_state;
    } else {
        const ActionResult committed = m_save->commit();
        m_save.reset();
        if (!committed.done) {
            m_failure = QStringLiteral("The merge could not be saved: ") + committed.message();
            m_state = WorkStep::Failed;
            return m_state;
        }
        m_state = WorkStep::Done;
        return m_state;
    }
    if (m_stage < stages().size()) {
        const Stage &stage = stages()[m_stage];
        progress.setStep(QStringLiteral("Stage %1 of %2: %3")
                             .arg(stage.number)
                             .arg(kStageCount)
                             .arg(stage.table));
        progress.setTotal(m_running ? m_running->rows : 0);
        progress.setDone(m_running ? m_running->done : 0);
    } else if (!m_finished) {
        progress.setStep(QStringLiteral("Bringing in the postings"));
    } else {
        progress.setStep(QStringLiteral("Saving the merge"));
    }
    return m_state;
}

Loaded<MergeReport> DatabaseMerge::run(Database &db, Database &other, Options options,
                                       const std::function<bool(const WorkProgress &)> &progress)
{
    DatabaseMerge merge(db, other, options);
    WorkProgress shown;
    for (;;) {
        const WorkStep step = merge.next(shown);
        if (step == WorkStep::Done)
            return merge.report();
        if (step == WorkStep::Failed)
            return Loaded<MergeReport>::failed(notMerged(), merge.failure());
        if (progress && !progress(shown))
            return Loaded<MergeReport>::failed(notMerged(),
                                               QStringLiteral("The merge was stopped."));
    }
}
