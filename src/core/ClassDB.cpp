/*
 * Runs lookups for lists, combo boxes and single fields, and turns the values they yield into
 * text. SQL cannot bind a table or column name as a parameter, so the methods that take names pass
 * them through checkNames first, while those that take a whole statement run it as given with its
 * values bound. A failed database call is shown with Messages::info and comes back as nullopt,
 * false or empty text; getMaximumNo instead hands the failure to its caller.
 */
#include "core/ClassDB.h"

#include "core/Messages.h"
#include "core/Numbers.h"
#include "core/SafeText.h"
#include "core/Schema.h"

#include <cmath>

// The names returned are the schema's own spelling, quoted, not the caller's text, so only a name
// the schema holds is put into a statement.
Loaded<ClassDB::QuotedNames> ClassDB::checkNames(const QString &column, const QString &table)
{
    const Schema::Table *t = Schema::findTable(trimBlanks(table));
    if (!t)
        return Loaded<QuotedNames>::failed(
            QStringLiteral("There is no table named \"%1\".").arg(table), {});
    const int index = t->indexOf(trimBlanks(column));
    if (index < 0)
        return Loaded<QuotedNames>::failed(
            QStringLiteral("The table %1 has no column named \"%2\".")
                .arg(QLatin1String(t->name), column),
            {});
    return QuotedNames{Schema::quoteName(QLatin1String(t->name)),
                       Schema::quoteName(QLatin1String(t->columns[size_t(index)].name))};
}

std::optional<QStringList> ClassDB::DistinctRecord(const QString &column, const QString &table)
{
    const Loaded<QuotedNames> names = checkNames(column, table);
    if (!names.ok()) {
        Messages::info(names.message());
        return std::nullopt;
    }
    // The comparison with '' drops NULLs as well as empty text, because comparing NULL is never
    // true in SQL.
    const Rows rows = m_db.select(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 <> '' "
                                                 "ORDER BY %1")
                                      .arg(names->column, names->table));
    if (!rows.ok()) {
        Messages::info(rows.error());
        return std::nullopt;
    }
    QStringList list;
    list.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        list << valueText(rows.at(i).value(0));
    return list;
}

// Takes either a bare table name, which becomes a SELECT of all its columns, or a full statement.
// Blank text gives nullopt without a message.
std::optional<QStringList> ClassDB::addAnyCategoryInCombo(int fieldIndex, const QString &sql,
                                                          const QVariantList &values)
{
    const QString statement = trimBlanks(sql);
    if (statement.isEmpty())
        return std::nullopt;
    QString select = statement;
    if (const Schema::Table *t = Schema::findTable(statement))
        select = QStringLiteral("SELECT * FROM %1").arg(Schema::quoteName(QLatin1String(t->name)));

    const Rows rows = m_db.select(select, values);
    if (!rows.ok()) {
        Messages::info(rows.error());
        return std::nullopt;
    }
    // A field index outside the result's columns gives an empty list, not nullopt.
    QStringList list;
    if (fieldIndex < 0 || fieldIndex >= rows.columns().size())
        return list;
    list.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QVariant value = rows.at(i).value(fieldIndex);
        if (value.isValid())
            list << valueText(value);
    }
    return list;
}

// True means either that a query found a row or that a statement returning no rows was run and
// committed. False covers both no row and a failure; only the failure shows a message.
bool ClassDB::DataIsExistByQuery(const QString &sql, const QVariantList &values)
{
    if (trimBlanks(sql).isEmpty())
        return false;
    Statement statement = m_db.prepare(sql);
    if (!statement.isValid()) {
        Messages::info(statement.error());
        return false;
    }
    // No result columns means a statement such as INSERT or UPDATE, which goes through Save so
    // that it is committed.
    if (statement.columnCount() == 0) {
        statement = Statement();
        Save save(m_db, QStringLiteral("The statement could not be run."));
        const ActionResult result = save.exec(sql, values) ? save.commit() : save.failed();
        if (!result.done)
            Messages::info(result.message());
        return result.done;
    }
    statement.bindAll(values);
    if (statement.next())
        return true;
    if (!statement.error().isEmpty()) {
        Messages::info(statement.error());
        return false;
    }
    return false;
}

Loaded<qint64> ClassDB::getMaximumNo(const QString &column, const QString &table)
{
    const Loaded<QuotedNames> names = checkNames(column, table);
    if (!names.ok())
        return names.failure<qint64>();
    const Rows rows =
        m_db.select(QStringLiteral("SELECT max(%1) FROM %2").arg(names->column, names->table));
    if (!rows.ok())
        return Loaded<qint64>::failed(QStringLiteral("The next number could not be read."),
                                      rows.error());
    // max() over an empty table still returns one row, holding NULL, so the NULL test is what
    // starts numbering at 1.
    if (rows.isEmpty() || rows.first().isNull(0))
        return qint64(1);
    // A highest value of 41 gives 42.
    const double next =
        Numbers::roundHalfEven(Numbers::leadingNumber(valueText(rows.first().value(0))) + 1.0, 0);
    // Converting a double outside qint64's range, about 9.22e18, is undefined in C++, so such
    // values, infinities and NaN never reach the cast.
    if (!std::isfinite(next) || std::fabs(next) > 9.0e18)
        return qint64(1);
    return qint64(next);
}

std::optional<Rows> ClassDB::ShowInAListView(const QString &sql, const QVariantList &values)
{
    if (trimBlanks(sql).isEmpty())
        return std::nullopt;
    Rows rows = m_db.select(sql, values);
    if (!rows.ok()) {
        Messages::info(rows.error());
        return std::nullopt;
    }
    return rows;
}

// Only the first column of the first row is read. Blank SQL gives a null QString; every other
// empty outcome gives text that is empty but not null.
QString ClassDB::getDataByQry(const QString &sql, const QVariantList &values)
{
    if (trimBlanks(sql).isEmpty())
        return QString();
    Statement statement = m_db.prepare(sql);
    if (statement.isValid()) {
        statement.bindAll(values);
        if (statement.next()) {
            const QVariant value = statement.value(0);
            if (!value.isValid())
                return QStringLiteral("");
            const QString text = valueText(value);
            return text == QLatin1String("Null") ? QStringLiteral("") : text;
        }
        if (statement.error().isEmpty())
            return QStringLiteral("");
    }
    // Reached when the statement did not prepare or failed while stepping; finding no row has
    // already returned above.
    Messages::info(statement.error() + QLatin1Char('\n') + sql);
    return QStringLiteral("");
}

QString ClassDB::valueText(const QVariant &value)
{
    if (!value.isValid())
        return QStringLiteral("");
    switch (value.typeId()) {
    case QMetaType::Double:
        return Numbers::numberText(value.toDouble());
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(value.toLongLong());
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}
