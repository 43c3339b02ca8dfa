#include "core/Schema.h"

#include "core/SchemaGroups.h"

namespace Schema {

namespace {

using T = Type;

std::vector<Table> allTables()
{
    std::vector<Table> result;
    for (auto group : {Groups::administrationTables(), Groups::stockTables(),
                       Groups::partyTables(), Groups::tradeTables(), Groups::accountTables(),
                       Groups::workTables()}) {
        result.insert(result.end(), std::make_move_iterator(group.begin()),
                      std::make_move_iterator(group.end()));
    }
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
    static const std::vector<View> all = Groups::savedQueries();
    return all;
}

const std::vector<Unmarked> &unmarkedColumns()
{
    static const std::vector<Unmarked> all = [] {
        std::vector<Unmarked> result;
        for (auto group : {Groups::unmarkedStockColumns(), Groups::unmarkedPartyColumns(),
                           Groups::unmarkedTradeColumns(), Groups::unmarkedAccountColumns(),
                           Groups::unmarkedWorkTables()})
            result.insert(result.end(), group.begin(), group.end());
        return result;
    }();
    return all;
}

QStringList indexStatements()
{
    return Groups::indexStatements();
}

QStringList retiredIndexes()
{
    return Groups::retiredIndexes();
}

std::vector<SeedRow> seedRows(const QDate &today)
{
    std::vector<SeedRow> rows;
    for (auto group : {Groups::administrationSeedRows(today), Groups::partySeedRows(),
                       Groups::workSeedRows(today)}) {
        rows.insert(rows.end(), group.begin(), group.end());
    }
    return rows;
}

std::vector<SeedRow> startingRows()
{
    // The account as the ledger window would save it, its address and city
    // "NA" as the company profile's empty fields are.
    const QString na = QStringLiteral("NA");
    std::vector<SeedRow> rows{
        {QStringLiteral("LedgerGroup"),
         {QStringLiteral("Cash"), QString(), QStringLiteral("Cash-in-hand"), 0, na, na, QString(),
          QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
          QString(), 0, 0}}};
    for (const int rate : {0, 5, 12, 18, 28})
        rows.push_back({QStringLiteral("Tax"), {QStringLiteral("GST %1").arg(rate), rate}});
    return rows;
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
    // Names that clash with SQLite's keywords. `Transaction` of `Sales` does
    // not parse bare; the others are quoted for safety. Every column of the
    // schema either parses bare or is listed here.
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
