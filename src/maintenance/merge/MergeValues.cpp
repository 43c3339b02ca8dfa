/*
 * Reads the cells and rows of the files being merged as values that can be compared, looked up or
 * put into SQL. Some functions build column lists from pairs of a column and how it is written;
 * others reduce a cell to a text, number or day, or join several cells with the separator 0x1f so
 * that one string can stand for them. Nothing is kept between calls.
 */
#include "maintenance/merge/MergeValues.h"

#include "core/Database.h"

#include "core/Numbers.h"
#include "core/Schema.h"

#include <QStringList>

namespace MergeValues {

Value stored(const char *column)
{
    return {QLatin1String(column), Written::Stored};
}

std::vector<Value> everyColumnStored(const QString &table)
{
    std::vector<Value> values;
    // A table the schema does not know gives an empty list, not a failure.
    if (const Schema::Table *found = Schema::findTable(table)) {
        for (const Schema::Column &column : found->columns)
            values.push_back(stored(column.name));
    }
    return values;
}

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

QString keyText(const QVariantList &keys)
{
    QStringList parts;
    for (const QVariant &key : keys)
        parts << (key.isValid() ? key.toString() : QStringLiteral("(empty)"));
    return parts.join(QStringLiteral(" / "));
}

QVariant written(const QVariant &value, Written how)
{
    switch (how) {
    case Written::Stored:
        return value;
    case Written::Trimmed:
        // Only a text is trimmed: a number passes as it is, so its type is not lost by going
        // through toString.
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

QString batchKey(const QVariant &item, const QVariant &batch)
{
    return item.toString().trimmed().toCaseFolded() + QLatin1Char('\x1f')
        + batch.toString().trimmed().toCaseFolded();
}

// False means no row or a failure alike; the caller tells them apart by `error`, which is added to
// and not cleared here.
bool lookedUp(Statement &look, const QVariantList &values, QString &error)
{
    if (!look.isValid()) {
        error += look.error().isEmpty() ? QStringLiteral("a look-up could not be prepared")
                                        : look.error();
        return false;
    }
    look.bindAll(values);
    const bool there = look.next();
    error += look.error();
    // At most one row is read, so the reset ends a read that may still be open before the next
    // values are bound.
    look.reset();
    return there;
}

// Unlike batchKey, neither side is trimmed or folded: a pair asked of the set must be spelt
// exactly as it was read.
QString pairText(const QVariant &first, const QVariant &second)
{
    return first.toString() + QChar(0x1f) + second.toString();
}

std::optional<QSet<QString>> pairsIn(Database &db, const QString &sql, QString *error)
{
    QSet<QString> pairs;
    Statement read = db.prepare(sql);
    while (read.next())
        pairs.insert(pairText(read.value(0), read.value(1)));
    if (!read.error().isEmpty()) {
        *error = read.error();
        return std::nullopt;
    }
    return pairs;
}

QString returnText(const QVariantList &row, int slip)
{
    QStringList values;
    for (int i = 0; i < row.size(); ++i) {
        // A slip of -1, as positionOf gives for a column it does not find, matches no index and
        // leaves nothing out.
        if (i != slip)
            values << row.at(i).toString().trimmed();
    }
    return values.join(QLatin1Char('\x1f'));
}

QString sameText(const QVariant &value)
{
    return value.toString().trimmed().toCaseFolded();
}

QString sameDay(const QVariant &value)
{
    return value.toString().trimmed().left(10);
}

QString numericKey(const QVariant &value)
{
    return QString::number(qint64(Numbers::leadingNumber(value.toString())));
}

std::pair<QString, qint64> stemAndNumber(const QString &number)
{
    // Walks back over the trailing figures: "SB/24-017" gives "SB/24-" and 17, so leading zeros
    // are lost. A number without trailing figures gives itself and 0.
    const QString trimmed = number.trimmed();
    int digits = int(trimmed.size());
    while (digits > 0 && trimmed.at(digits - 1).isDigit())
        --digits;
    return {trimmed.left(digits), trimmed.mid(digits).toLongLong()};
}

} // namespace MergeValues
