/*
 * Turns a party's ledger entry and a window's totals into one chat address. mobileOf reads the
 * number and cuts it to digits; address cuts it again, so text typed by hand works as well.
 * Neither keeps any state.
 */
#include "vouchers/ReceiptMessage.h"

#include "core/Database.h"

#include <QUrl>

namespace ReceiptMessage {

namespace {

const QString kChatAddress = QStringLiteral("https://wa.me/");
const QString kCountryCode = QStringLiteral("91");

// Keeps ASCII digits only, so "12 34-5" gives "12345" and digits of other scripts are dropped.
QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

} // namespace

Loaded<QString> mobileOf(Database &db, const QString &party)
{
    const Rows found = db.select(
        QStringLiteral("SELECT MobileNo FROM LedgerGroup WHERE Name = ? LIMIT 1"), {party.trimmed()});
    if (!found.ok())
        return Loaded<QString>::failed(
            QStringLiteral("The mobile number of %1 could not be read.").arg(party.trimmed()),
            found.error());
    if (found.isEmpty())
        return QString();
    return digitsOf(found.first().text(0));
}

QString address(const QString &mobileDigits, const Panel &panel)
{
    const QString mobile = digitsOf(mobileDigits);
    if (mobile.isEmpty())
        return {};
    // The hyphen separates the two totals and subtracts nothing: debit 500 and credit 200 read
    // "Rs.500-200".
    const QString message = QStringLiteral("Hi ") + panel.party
        + QStringLiteral(", Total Amount Rs.") + panel.debit + QLatin1Char('-') + panel.credit
        + QStringLiteral(" Your Closing Balance is Rs. ") + panel.closing + panel.side;
    // Percent-encoding yields plain ASCII, so fromLatin1 loses nothing.
    return kChatAddress + kCountryCode + mobile + QStringLiteral("?text=")
        + QString::fromLatin1(QUrl::toPercentEncoding(message));
}

} // namespace ReceiptMessage
