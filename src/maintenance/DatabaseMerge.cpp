#include "maintenance/DatabaseMerge.h"

#include "core/AmountRules.h"
#include "core/Database.h"
#include "core/Numbers.h"
#include "core/Schema.h"

#include <QElapsedTimer>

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
std::vector<Value> everyColumnStored(const char *table)
{
    std::vector<Value> values;
    if (const Schema::Table *found = Schema::findTable(QLatin1String(table))) {
        for (const Schema::Column &column : found->columns)
            values.push_back(stored(column.name));
    }
    return values;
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
        saleReturns.columns = {stored("IssueSlipNo"), trimmed("BatchNo"), trimmed("ItemCode"),
                               trimmed("Unit"),       stored("Quantity"), stored("Rate"),
                               trimmed("Discount"),   stored("TotalDis"), trimmed("Customer"),
                               trimmed("Rep_Date"),   stored("Total")};
        saleReturns.keys = {number("IssueSlipNo"), trimmed("ItemCode"), trimmed("BatchNo")};
        stages.push_back(saleReturns);

        Stage purchaseReturns = stageOf(5, "Comp_Replacement", "IssueSlipNo");
        purchaseReturns.columns = {
            stored("SR"),        trimmed("Rep_Date"), trimmed("Supplier"), trimmed("IssueSlipNo"),
            trimmed("Batch"),    trimmed("ItemCode"), trimmed("Unit"),     stored("Quantity"),
            stored("MRP"),       stored("Rate"),      stored("Discount"),  stored("TotalDis"),
            trimmed("TaxType"),  stored("TaxAmt"),    stored("Total"),     trimmed("Remarks"),
            trimmed("Exp")};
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

        // A batch of both files takes the other file's quantity, not the sum;
        // the items' stock is left to the stock refresh.
        Stage batches = stageOf(10, "LocationItem", "Location");
        batches.columns = {stored("Location"), stored("BatchNo"), stored("ItemCode"),
                           number("Quantity")};
        batches.keys = {trimmed("ItemCode"), trimmed("BatchNo"), trimmed("Location")};
        batches.update = {stored("Quantity")};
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
        orderLines.columns = allStored({"PONo", "Category", "ItemCode", "Quantity", "Rate", "Unit"});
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
        purchaseLines.columns = everyColumnStored("PurchaseItems");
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
        saleOrderLines.columns = everyColumnStored("SODetails");
        saleOrderLines.keys = {trimmed("SONo"), stored("Category"), stored("ItemCode")};
        saleOrderLines.update = {stored("Quantity"), stored("Rate"), stored("Unit"),
                                 stored("Discount"), stored("TotalDis")};
        saleOrderLines.pricing = Pricing::PartyPrice;
        saleOrderLines.partyQuery = QStringLiteral("SELECT CName FROM SO WHERE SONo = ?");
        stages.push_back(saleOrderLines);

        // A bill present in both stays as the open database holds it; the
        // lines it lacks are added, one item in two batches as two lines.
        Stage bills = stageOf(22, "Sales", "IssueSlipNo");
        bills.columns = everyColumnStored("Sales");
        bills.keys = {number("IssueSlipNo")};
        bills.passesOverKeptSlips = true;
        stages.push_back(bills);

        Stage billLines = stageOf(23, "SaleItems", "IssueSlipNo");
        billLines.columns = everyColumnStored("SaleItems");
        billLines.keys = {number("IssueSlipNo"), stored("ItemCode"), stored("Category"),
                          stored("BatchNo")};
        billLines.pricing = Pricing::PartyPrice;
        billLines.partyQuery =
            QStringLiteral("SELECT CName FROM IssueSlips WHERE IssueSlipNo = ?");
        billLines.passesOverKeptSlips = true;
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

int positionOf(const std::vector<Value> &columns, const QString &column)
{
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].column.compare(column, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

} // namespace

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
                .arg(table, columnList(stage.update, QStringLiteral("%1 = ?"),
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

// A value of the other file read as a number: its leading number, Null and
// a text without one 0.
double numberOf(const QVariant &value)
{
    return written(value, Written::Number).toDouble();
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
    for (int row = 0;; ++row) {
        if (row % kRowsBetweenLooks == kRowsBetweenLooks - 1 && clock.elapsed() >= kPieceMs)
            return true;
        if (!run.source.next()) {
            if (!run.source.error().isEmpty())
                return fail({}, QStringLiteral("the other file's rows could not be read: ")
                                    + run.source.error());
            return closeStage();
        }
        values.clear();
        for (size_t i = 0; i < stage.columns.size(); ++i)
            values << written(run.source.value(int(i)), stage.columns[i].written);
        keys.clear();
        for (size_t k = 0; k < stage.keys.size(); ++k)
            keys << written(run.source.value(run.keyColumns[k]), stage.keys[k].written);
        if (stage.passesOverKeptSlips && m_keptSlips.contains(keyText({keys.first()}))) {
            if (!m_passedOver.contains(keyText({keys.first()})))
                m_passedOver << keyText({keys.first()});
            ++counts.kept;
            counts.keptKeys << keyText(keys);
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

        if (!present) {
            run.insert.bindAll(values);
            const bool inserted = run.insert.exec();
            const QString insertError = run.insert.error();
            run.insert.reset();
            if (!inserted)
                return fail(keyText(keys), insertError);
            ++counts.added;
        } else if (equal) {
            ++counts.equal;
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
        m_keptSlips = m_report.table(stage.table).keptKeys;
    }
    if (!m_passedOver.isEmpty()) {
        m_report.addNote(QStringLiteral("%1 of the slips the open database holds for another "
                                        "sale, not merged: %2.")
                             .arg(stage.table, m_passedOver.join(QStringLiteral(", "))));
        m_passedOver.clear();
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
    } else if (m_stage < stages().size()) {
        if (!m_running) {
            if (!startStage())
                return m_state;
        } else if (!mergeRows(progress)) {
            return m_state;
        }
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
