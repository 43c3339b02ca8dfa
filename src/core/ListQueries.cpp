/*
 * Works on the text of one SELECT without parsing it in full: a scan for the query's own ORDER BY,
 * stepping over quotes and brackets, is what the other rewrites rest on. The count and totals
 * statements drop that order and wrap the query as a common table expression, while the reversed
 * one turns each term round. Where the scan is in doubt it reports no order, and the callers then
 * keep the query whole or give back an empty text. The functions share no state.
 */
#include "core/ListQueries.h"

#include <QRegularExpression>
#include <QStringList>
#include <QStringView>

namespace ListQueries {

namespace {

// Letters, digits and underscores on either side make the match part of a longer name, so neither
// "REORDER" nor "order_no" counts as ORDER.
bool startsWord(const QString &sql, int at, QLatin1String word)
{
    if (at > 0 && (sql.at(at - 1).isLetterOrNumber() || sql.at(at - 1) == QLatin1Char('_')))
        return false;
    const int end = at + int(word.size());
    if (end > sql.size() || QStringView(sql).mid(at, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    return end == sql.size() || !(sql.at(end).isLetterOrNumber() || sql.at(end) == QLatin1Char('_'));
}

} // namespace

QString bare(const QString &sql)
{
    QString text = sql.trimmed();
    // Trimming again after each semicolon also clears endings such as "; ;", where blanks stand
    // between them.
    while (text.endsWith(QLatin1Char(';')))
        text = text.chopped(1).trimmed();
    return text;
}

// The text is only appended to, so a trailing semicolon must be gone before (see bare).
QString page(const QString &sql)
{
    return sql + QStringLiteral(" LIMIT ") + kPageRows + QStringLiteral(" OFFSET ") + kPageOffset;
}

int topLevelOrderAt(const QString &sql)
{
    int depth = 0;
    int orderAt = -1;
    // Each ORDER found at depth 0 replaces the one before, so the last one is examined. One inside
    // brackets, as in a window function or subquery, is passed over.
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')
            || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const int end = sql.indexOf(close, i + 1);
            if (end < 0)
                return -1;
            // The loop's own step moves past the closing mark. A doubled quote, as in 'it''s',
            // closes and at once opens again, so the text stays skipped.
            i = end;
        } else if (c == QLatin1Char('-') && i + 1 < sql.size() && sql.at(i + 1) == c) {
            return -1; // a comment: left as it is
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (depth == 0 && startsWord(sql, i, QLatin1String("ORDER"))) {
            orderAt = i;
        }
    }
    if (orderAt < 0)
        return -1;
    const QString tail = sql.mid(orderAt);
    static const QRegularExpression orderBy(QStringLiteral("^ORDER\\s+BY\\s"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression limit(QStringLiteral("\\bLIMIT\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    // LIMIT is looked for in the whole tail, even within brackets or quotes; finding one gives up
    // the order rather than risk changing which rows the query gives.
    if (!orderBy.match(tail).hasMatch() || limit.match(tail).hasMatch())
        return -1;
    return orderAt;
}

QString withoutOrder(const QString &sql)
{
    const int orderAt = topLevelOrderAt(sql);
    if (orderAt < 0)
        return sql;
    // Dropping a mark would leave the statement with fewer values than the caller binds. Quoted
    // text is searched too, so a colon in a literal merely keeps the order.
    for (const QChar c : QStringView(sql).mid(orderAt)) {
        if (c == QLatin1Char('?') || c == QLatin1Char(':') || c == QLatin1Char('@')
            || c == QLatin1Char('$'))
            return sql;
    }
    return sql.left(orderAt).trimmed();
}

QString reversedOrder(const QString &sql)
{
    const int orderAt = topLevelOrderAt(sql);
    if (orderAt < 0)
        return {};
    static const QRegularExpression orderBy(QStringLiteral("^ORDER\\s+BY\\s+"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString tail = sql.mid(orderAt);
    const QString terms = tail.mid(orderBy.match(tail).capturedLength());
    QStringList turned;
    int depth = 0;
    int start = 0;
    // The pass beyond the end reads as a comma, which closes the last term like the others. Commas
    // inside brackets do not split, so "ifnull(a, b), c" is two terms.
    for (int i = 0; i <= terms.size(); ++i) {
        const QChar c = i < terms.size() ? terms.at(i) : QLatin1Char(',');
        if (c == QLatin1Char('?') || c == QLatin1Char(':') || c == QLatin1Char('@')
            || c == QLatin1Char('$'))
            return {};
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')
            || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const int end = terms.indexOf(close, i + 1);
            if (end < 0)
                return {};
            i = end;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            QString term = terms.mid(start, i - start).trimmed();
            if (term.isEmpty())
                return {};
            static const QRegularExpression direction(
                QStringLiteral("\\s+(ASC|DESC)$"), QRegularExpression::CaseInsensitiveOption);
            // A term without a direction is ascending, so "name, qty DESC" becomes "name DESC, qty
            // ASC".
            const QRegularExpressionMatch given = direction.match(term);
            const bool descending =
                given.hasMatch() && given.captured(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
            if (given.hasMatch())
                term.chop(given.capturedLength());
            turned << term + (descending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
            start = i + 1;
        }
    }
    return sql.left(orderAt) + QStringLiteral("ORDER BY ") + turned.join(QStringLiteral(", "));
}

// `columns` must match the number of fields the query gives, or the database refuses the column
// list. With 3 columns and totals of column 2 the fields are count(*) and SUM(val(f2)), so the
// totals start at field 1.
QString aggregate(const QString &sql, int columns, const QList<int> &totalColumns)
{
    QStringList names;
    for (int c = 0; c < columns; ++c)
        names << QStringLiteral("f%1").arg(c);
    QStringList fields{QStringLiteral("count(*)")};
    for (int c : totalColumns)
        fields << QStringLiteral("SUM(val(f%1))").arg(c);
    // One call of arg with all three texts fills them in a single pass, so a "%1" inside the
    // query, as in a LIKE pattern, is left alone.
    return QStringLiteral("WITH paged_list_rows(%1) AS (%2) SELECT %3 FROM paged_list_rows")
        .arg(names.join(QStringLiteral(", ")), withoutOrder(sql), fields.join(QStringLiteral(", ")));
}

QString counting(const QString &sql, int columns, const QList<int> &totalColumns)
{
    QStringList names;
    for (int c = 0; c < columns; ++c)
        names << QStringLiteral("f%1").arg(c);
    QStringList fields;
    for (int c : totalColumns)
        fields << QStringLiteral("val(f%1)").arg(c);
    // With nothing to total, a constant still gives one row for each row of the query, so they can
    // be counted.
    if (fields.isEmpty())
        fields << QStringLiteral("1");
    return QStringLiteral("WITH paged_list_rows(%1) AS (%2) SELECT %3 FROM paged_list_rows")
        .arg(names.join(QStringLiteral(", ")), withoutOrder(sql), fields.join(QStringLiteral(", ")));
}

} // namespace ListQueries
