#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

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

} // namespace Dates
