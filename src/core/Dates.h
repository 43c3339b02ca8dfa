#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>

// Dates are stored as ISO text ("yyyy-MM-dd", or "yyyy-MM-dd hh:mm:ss" where a
// time is kept) so that they compare and sort correctly as stored. The screen
// and the printed reports show them with English month names whatever the
// desktop's language.
namespace Dates {

// The zero date that an unset date holds.
QDate zeroDate();

QString toStored(const QDate &date);
QString toStored(const QDateTime &dateTime);
// Reads either stored form; an empty or malformed text gives an invalid date.
QDate fromStored(const QString &text);
QDateTime dateTimeFromStored(const QString &text);

// "05-Apr-2026"
QString display(const QDate &date);
// "Apr-2026", the form of expiry dates.
QString displayMonth(const QDate &date);
// An SQL expression that shows a stored date column as display() does
// ("05-Apr-2026"), for lists that show their query's fields as read.
QString displaySql(const QString &column);
// The same for displayMonth() ("Apr-2026"): an expiry in a list.
QString displayMonthSql(const QString &column);

// The days From to To as stored dates compare: from the stored From up to,
// not including, the day after To. A date stored with a time of day on the
// To day counts, and a date column's index serves the test. To before From
// selects nothing.
struct DayRange
{
    QString from;
    QString after; // the stored day after To

    // "column >= ? AND column < ?", for `values()` bound in that order.
    static QString where(const QString &column);
    QVariantList values() const { return {from, after}; }
};
DayRange dayRange(const QDate &from, const QDate &to);
// One day's range.
inline DayRange dayRange(const QDate &day)
{
    return dayRange(day, day);
}

} // namespace Dates
