/*
 * Fills a new shop file with its masters and gives the generated tests their means of reading it,
 * drawing steps from it and swapping the file underneath. The constructor writes taxes, accounts,
 * locations, items and one product's composition, so shops differ at the start in their party
 * names, invoice stem and seed. Queries go through read, on which column and itemsHeld are built.
 * copyOf and reopen replace the connection in the run's state, so a service made from db() before
 * either call must be made again after it.
 */
#include "Sequence.h"

#include "core/Startup.h"

#include <QFile>

// The first three are stems: the constructor adds its `parties` text to them, so a test that gives
// one must use the shop's doctor, customer and supplier instead. Cash, store and works are the
// same in each shop.
const QString Sequence::kDoctor = QStringLiteral("DR SHARMA");
const QString Sequence::kCustomer = QStringLiteral("SHAH MEDICALS");
const QString Sequence::kSupplier = QStringLiteral("MEDI DISTRIBUTORS");
const QString Sequence::kCash = QStringLiteral("Cash");
const QString Sequence::kStore = QStringLiteral("Main Store");
const QString Sequence::kWorks = QStringLiteral("Works");

// Tablets sold by the strip of 10 and by the pack of 3 (a share of a pack
// stays in stock), one code held by two categories (TAB/X1 and CAP/X1), a
// syrup sold whole, and a balm made at the works out of paracetamol and
// syrup.
const std::vector<Sequence::Item> &Sequence::items()
{
    // Built on the first call and kept, so references into it stay good for the whole run.
    // Category and code together name an item; the code alone does not, as X1 stands twice.
    static const std::vector<Item> all{
        {QStringLiteral("TAB"), QStringLiteral("P500"), QStringLiteral("PARACETAMOL 500"),
         QStringLiteral("10"), 35},
        {QStringLiteral("TAB"), QStringLiteral("X1"), QStringLiteral("XYLO TAB"),
         QStringLiteral("3"), 30},
        {QStringLiteral("CAP"), QStringLiteral("X1"), QStringLiteral("XYLO CAP"),
         QStringLiteral("STRIP"), 48},
        {QStringLiteral("SYP"), QStringLiteral("C20"), QStringLiteral("COUGH SYRUP"),
         QStringLiteral("1"), 65},
    };
    return all;
}

// The seed sets both the generator and the invoice stem: seed 7 gives "INV7-", to which buy adds
// the purchase's number. Two shops with the same seed therefore share a stem.
Sequence::Sequence(quint32 seed, const QString &parties)
    : random(seed), doctor(kDoctor + parties), customer(kCustomer + parties),
      supplier(kSupplier + parties), invoices(QStringLiteral("INV%1-").arg(seed))
{
    exec("INSERT INTO Tax (description, tax) VALUES ('GST 12', 12), ('GST 5', 5)");
    // An account is written where its name is not there yet; one the file already has keeps the
    // group it has. The name is bound twice, once to insert and once to look for.
    for (const auto &[name, group] :
         std::vector<std::pair<QString, QString>>{{doctor, "Doctor"},
                                                  {customer, "Sundry Debtors"},
                                                  {supplier, "Sundry Creditors"},
                                                  {kCash, "Cash-in-hand"},
                                                  {"Sale Accounts", "Sale Accounts"},
                                                  {"Purchase Accounts", "Purchase Accounts"}})
        exec("INSERT INTO LedgerGroup (Name, GroupName) SELECT ?, ?"
             " WHERE NOT EXISTS (SELECT 1 FROM LedgerGroup WHERE Name = ?)",
             {name, group, name});
    exec("INSERT INTO Location (Location, salepoint, production) VALUES (?, 'Yes', 'No'),"
         " (?, 'No', 'Yes')",
         {kStore, kWorks});
    // Items start with no stock and a purchase rate of 70% of the MRP: 24.50 for PARACETAMOL 500
    // at 35. The tax text must match a description written to Tax above.
    for (const Item &item : items())
        exec("INSERT INTO ItemInfo (ItemCode, Category, Description, ItemUnit, Quantity, Rate,"
             " Discount, Tax, Rack, Product, PastItem, PurchaseRate)"
             " VALUES (?, ?, ?, ?, 0, ?, 0, 'GST 12', 'R1', 0, 0, ?)",
             {item.code, item.category, item.description, item.unit, item.mrp, item.mrp * 0.7});
    // Product is 1 here and 0 for the items above; itemsHeld goes by it to leave finished products
    // out.
    exec("INSERT INTO ItemInfo (ItemCode, Category, Description, ItemUnit, Quantity, Rate,"
         " Discount, Tax, Rack, Product, PastItem, PurchaseRate)"
         " VALUES ('F1', 'OWN', 'OWN BALM', '1', 0, 90, 0, 'GST 12', 'R2', 1, 0, 40)");
    // No columns are named, so the values must follow the table's own column order.
    exec("INSERT INTO ProductComposition VALUES ('OWN', 'F1', 'TAB', 'P500', '10', 2, 0),"
         " ('OWN', 'F1', 'SYP', 'C20', '1', 0.5, 0)");
    // The raw materials are kept at the works as well, as the production
    // window needs them there.
    exec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity) VALUES"
         " (?, 'TAB', 'P500', 500), (?, 'SYP', 'C20', 500)",
         {kWorks, kWorks});
}

// "1-3,7" gives 1, 2, 3 and 7. A range whose end is below its start gives nothing, and a part that
// is no number reads as 0. `fixed` is used when the variable is unset or empty.
QList<quint32> seedsFrom(const char *variable, const QList<quint32> &fixed)
{
    const QString given = qEnvironmentVariable(variable);
    if (given.isEmpty())
        return fixed;
    QList<quint32> found;
    for (const QString &part : given.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList range = part.split(QLatin1Char('-'));
        const quint32 first = range.value(0).toUInt();
        const quint32 last = range.size() > 1 ? range.value(1).toUInt() : first;
        for (quint32 seed = first; seed <= last; ++seed)
            found << seed;
    }
    return found;
}

int stepsFrom(const char *variable, int fixed)
{
    // An unset variable or one that is no whole number reads as 0, and so falls to `fixed` along
    // with negative values.
    const int given = qEnvironmentVariableIntValue(variable);
    return given > 0 ? given : fixed;
}

// A failed query is reported with its SQL but does not stop the caller, which goes on with the
// rows there are. The values are copied out, so a caller can write to the file while walking the
// result.
std::vector<QVariantList> Sequence::read(const QString &sql, const QVariantList &values)
{
    const Rows found = db().select(sql, values);
    EXPECT_TRUE(found.ok()) << sql.toStdString() << ": " << found.error().toStdString();
    std::vector<QVariantList> result;
    for (int r = 0; r < found.size(); ++r) {
        QVariantList fields;
        for (int c = 0; c < found.at(r).columnCount(); ++c)
            fields << found.at(r).value(c);
        result.push_back(fields);
    }
    return result;
}

QStringList Sequence::column(const QString &sql, const QVariantList &values)
{
    QStringList result;
    for (const QVariantList &row : read(sql, values))
        result << row.value(0).toString();
    return result;
}

// Takes one number below the sum of the weights and walks the steps, taking off each weight
// passed. With weights 3, 1 and 2, a drawn 3 passes the first step, becomes 0 and picks the
// second. The list must not be empty.
const Step &drawStep(Sequence &shop, const Steps &steps)
{
    int weights = 0;
    for (const Step &step : steps)
        weights += step.weight;
    int drawn = shop.below(weights);
    for (const Step &candidate : steps) {
        if (drawn < candidate.weight)
            return candidate;
        drawn -= candidate.weight;
    }
    // Reached when the weights are all 0: below(0) gives 0, which is under none of them.
    return steps.front();
}

// Takes the file alone: the generator, the day, the party names and the invoice stem stay this
// shop's own. The connection is closed before its file is replaced, and the old file removed
// first, as QFile::copy does not overwrite.
void Sequence::copyOf(Sequence &shop)
{
    m_state.DbConnection.reset();
    QFile::remove(path());
    ASSERT_TRUE(QFile::copy(shop.path(), path()));
    QString error;
    m_state.DbConnection = Database::open(path(), kDatabasePassword, &error);
    // A failed ASSERT leaves this function, not the test that called it, and the shop then has no
    // connection.
    ASSERT_TRUE(m_state.DbConnection) << error.toStdString();
}

void Sequence::reopen()
{
    m_state.DbConnection.reset();
    QString error;
    m_state.DbConnection = Database::open(path(), kDatabasePassword, &error);
    ASSERT_TRUE(m_state.DbConnection) << error.toStdString();
}

// The rowid order keeps the list the same for the same file, so a seed draws the same items again.
// An item whose Product is null counts as no finished product. Rate fills the mrp field.
std::vector<Sequence::Item> Sequence::itemsHeld()
{
    std::vector<Item> held;
    for (const QVariantList &row : read("SELECT Category, ItemCode, Description, ItemUnit, Rate"
                                        " FROM ItemInfo WHERE ifnull(Product, 0) = 0"
                                        " ORDER BY rowid"))
        held.push_back({row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
                        row.value(3).toString(), row.value(4).toDouble()});
    return held;
}
