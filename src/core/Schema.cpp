#include "core/Schema.h"

#include "core/Dates.h"

namespace Schema {

namespace {

using T = Type;

// Administration tables.
std::vector<Table> administrationTables()
{
    return {
        {"Companyinfo",
         {{"CompanyName", T::Text},
          {"ContactNo", T::Text},
          {"ContactNo1", T::Text},
          {"MobileNo", T::Text},
          {"FaxNo", T::Text},
          {"EmailID", T::Text},
          {"WebSite", T::Text},
          {"Address", T::Text},
          {"LogoPath", T::Text},
          {"CompanyType", T::Text},
          {"Status", T::Text}}},
        {"settings",
         {{"itemnomode", T::Text},
          {"ItemNoPrefix", T::Text},
          {"ItemNoStart", T::Integer},
          {"SaleBillMode", T::Text},
          {"SaleBillPrefix", T::Text},
          {"SaleNoStart", T::Integer},
          {"PurchaseNoMode", T::Text},
          {"PurchasePrefix", T::Text},
          {"PurchaseNoStart", T::Integer},
          {"RetailInvoiceMode", T::Text},
          {"RetailInvoicePrefix", T::Text},
          {"RetailNoStart", T::Integer},
          {"estimateNoMode", T::Text},
          {"EstimateNoPrefix", T::Text},
          {"EstimateStartNo", T::Integer},
          {"QuotationNoMode", T::Text},
          {"QuotationnoPrefix", T::Text},
          {"quotationNoStart", T::Integer},
          {"poNoMode", T::Text},
          {"PoPrefix", T::Text},
          {"PoStartno", T::Integer},
          {"soNoMode", T::Text},
          {"soPrefix", T::Text},
          {"soStartno", T::Integer},
          {"issueslipno", T::Integer}}},
        {"users", {{"userids", T::Text}, {"userpasswords", T::Text}, {"usertype", T::Text}}},
        {"financialYear",
         {{"StartingYear", T::Date}, {"EndingYear", T::Date}, {"Status", T::Text}}},
        {"TC", {{"conditions", T::Text}}},
        {"printer", {{"Height", T::Number}, {"Width", T::Number}}},
    };
}

std::vector<Table> allTables()
{
    std::vector<Table> result = administrationTables();
    return result;
}

QString sqlType(Type type)
{
    switch (type) {
    case T::Text:
        return QStringLiteral("TEXT COLLATE NOCASE");
    case T::Number:
        return QStringLiteral("REAL");
    case T::Integer:
        return QStringLiteral("INTEGER");
    case T::Date:
        return QStringLiteral("TEXT");
    case T::AutoNumber:
        return QStringLiteral("INTEGER PRIMARY KEY");
    }
    return QString();
}

} // namespace

QStringList Table::columnNames() const
{
    QStringList names;
    for (const Column &c : columns)
        names << QString::fromLatin1(c.name);
    return names;
}

int Table::indexOf(const QString &column) const
{
    for (size_t i = 0; i < columns.size(); ++i) {
        if (column.compare(QLatin1String(columns[i].name), Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

const std::vector<Table> &tables()
{
    static const std::vector<Table> all = allTables();
    return all;
}

const std::vector<View> &views()
{
    static const std::vector<View> all = {};
    return all;
}

QStringList indexStatements()
{
    return {};
}

std::vector<SeedRow> seedRows(const QDate &today)
{
    const int startYear = today.month() >= 4 ? today.year() : today.year() - 1;
    const QDate yearStart(startYear, 4, 1);
    const QDate yearEnd(startYear + 1, 3, 31);

    return {
        {QStringLiteral("Companyinfo"),
         {"My Shop", "NA", "NA", "NA", "NA", "NA", "NA", "NA", "NA", "RETAIL", "1"}},
        {QStringLiteral("settings"),
         {"AUTO", "", 1, "AUTO", "", 0, "AUTO", "", 0, "AUTO", "", 0, "AUTO", "", 0,
          "AUTO", "", 0, "AUTO", "", 0, "AUTO", "", 0, 1}},
        {QStringLiteral("users"), {kAdminUser, kAdminPassword, "1"}},
        {QStringLiteral("financialYear"),
         {Dates::toStored(yearStart), Dates::toStored(yearEnd), "1"}},
        {QStringLiteral("TC"), {"Goods once sold will not be taken back."}},
    };
}

const Table *findTable(const QString &name)
{
    for (const Table &t : tables()) {
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

bool hasColumn(const QString &table, const QString &column)
{
    const Table *t = findTable(table);
    return t && t->indexOf(column) >= 0;
}

QString createStatement(const Table &table)
{
    QStringList columns;
    for (const Column &c : table.columns)
        columns << quoteName(QString::fromLatin1(c.name)) + QLatin1Char(' ') + sqlType(c.type);
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(quoteName(QString::fromLatin1(table.name)), columns.join(QStringLiteral(", ")));
}

QString insertStatement(const Table &table)
{
    QStringList marks;
    for (size_t i = 0; i < table.columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 VALUES (%2)")
        .arg(quoteName(QString::fromLatin1(table.name)), marks.join(QLatin1Char(',')));
}

const QStringList &reservedNames()
{
    // Words SQLite treats as keywords that the schema uses as names.
    static const QStringList names = {
        QStringLiteral("Transaction"), QStringLiteral("Group"),  QStringLiteral("Order"),
        QStringLiteral("Index"),       QStringLiteral("Values"), QStringLiteral("Check"),
        QStringLiteral("Default"),     QStringLiteral("Limit"),  QStringLiteral("Table"),
        QStringLiteral("Key"),         QStringLiteral("Action"), QStringLiteral("Date"),
    };
    return names;
}

QString quoteName(const QString &name)
{
    if (reservedNames().contains(name, Qt::CaseInsensitive))
        return QLatin1Char('"') + name + QLatin1Char('"');
    return name;
}

} // namespace Schema
