/*
 * Turns dates into the stored ISO text and back, and into the forms people read, once in C++ for a
 * date in hand and once as SQL for a stored column. An invalid date goes out as empty text, and
 * malformed text comes in as an invalid date.
 */
#include "core/Dates.h"


namespace Dates {

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// Fixed English month names: the locale's own short names differ between
// versions ("Sep" or "Sept") and the printed forms must not.
const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QString monthName(const QDate &date)
{
    // Needs a valid date: month() is 0 for an invalid one and would index before the array, so
    // both callers test validity first.
    return QString::fromLatin1(kMonths[date.month() - 1]);
}
} // namespace

QDate zeroDate()
{
    return QDate(1899, 12, 30);
}

QString toStored(const QDate &date)
{
    return date.isValid() ? date.toString(kDateFormat) : QString();
}

QString toStored(const QDateTime &dateTime)
{
    return dateTime.isValid() ? dateTime.toString(kDateTimeFormat) : QString();
}

QDate fromStored(const QString &text)
{
    // Cutting to ten characters drops a stored time of day.
    return QDate::fromString(text.left(10), kDateFormat);
}

QDateTime dateTimeFromStored(const QString &text)
{
    if (text.size() <= 10)
        return QDateTime(fromStored(text), QTime(0, 0));
    return QDateTime::fromString(text.left(19), kDateTimeFormat);
}

QString display(const QDate &date)
{
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1-%2-%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(monthName(date))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString displayMonth(const QDate &date)
{
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1-%2").arg(monthName(date)).arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString displaySql(const QString &column)
{
    // Month 04 gives 3 * 4 - 2 = 10, where "Apr" starts in the packed names, since substr() counts
    // from 1.
    return QStringLiteral("(substr(%1, 9, 2) || '-' || substr('JanFebMarAprMayJunJulAugSepOctNovDec',"
                          " 3 * CAST(substr(%1, 6, 2) AS INTEGER) - 2, 3) || '-' || substr(%1, 1, 4))")
        .arg(column);
}

QString displayMonthSql(const QString &column)
{
    return QStringLiteral("(substr('JanFebMarAprMayJunJulAugSepOctNovDec',"
                          " 3 * CAST(substr(%1, 6, 2) AS INTEGER) - 2, 3) || '-' || substr(%1, 1, 4))")
        .arg(column);
}

QString DayRange::where(const QString &column)
{
    return QStringLiteral("%1 >= ? AND %1 < ?").arg(column);
}

DayRange dayRange(const QDate &from, const QDate &to)
{
    // April's range is "2026-04-01" to "2026-05-01", and "2026-04-30 18:00:00" sorts between them.
    return {toStored(from), toStored(to.addDays(1))};
}

} // namespace Dates
