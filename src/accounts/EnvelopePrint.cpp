/*
 * Turns ledger accounts into printed envelope addresses. A name out of accountNames() goes to
 * addresses(), which reads every account stored under it, and that list goes to report(), which
 * adds one band per account. Only the two reads touch the database; report() works from its
 * argument alone.
 */
#include "accounts/EnvelopePrint.h"

#include "core/Database.h"

#include <QPageSize>

namespace {

// The address block's place and its lines, in twips.
constexpr qreal kBlockLeft = 6768;
constexpr qreal kBlockWidth = 4755;
constexpr qreal kLineHeight = 240;
constexpr qreal kLineStep = 288;
// Holds the name and two more lines: with one address line the city starts at 2 * 288 = 576 and
// ends at 576 + 240 = 816.
constexpr qreal kBandHeight = 816;

const QString kAccountsNotRead = QStringLiteral("The ledger accounts could not be read.");

// The lines of an address as typed, blank lines left out.
QStringList addressLines(const QString &address)
{
    QString text = address;
    // Text with CR LF line ends is thus split at the line feeds alone.
    text.remove(QLatin1Char('\r'));
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    return lines;
}

} // namespace

Loaded<QStringList> EnvelopePrint::accountNames()
{
    return m_db.readColumn(kAccountsNotRead, QStringLiteral("SELECT Name FROM LedgerGroup ORDER BY Name"));
}

Loaded<QList<EnvelopeAddress>> EnvelopePrint::addresses(const QString &name)
{
    const Rows rows = m_db.select(
        QStringLiteral("SELECT Name AS name, Address AS address, City AS city FROM LedgerGroup "
                       "WHERE Name = ?"),
        {name});
    // A failed read carries the database's error; a name without an account is no failure and
    // gives an empty list.
    if (!rows.ok())
        return Loaded<QList<EnvelopeAddress>>::failed(kAccountsNotRead, rows.error());
    QList<EnvelopeAddress> result;
    for (int r = 0; r < rows.size(); ++r) {
        const Row row = rows.at(r);
        result.append({row.text(QStringLiteral("name")), row.text(QStringLiteral("address")),
                       row.text(QStringLiteral("city"))});
    }
    return result;
}

Print::Report EnvelopePrint::report(const QList<EnvelopeAddress> &addresses)
{
    Print::Report report(QStringLiteral("-::- Envelop Printing -::-"));
    report.setPage(QPageSize(QPageSize::DLE), QPageLayout::Landscape);
    report.setMargins(QMarginsF(100, 1440, 0, 1440));
    const QFont nameFont = Print::font(QStringLiteral("Verdana"), 11.25, true);
    const QFont lineFont = Print::font(QStringLiteral("Verdana"), 9.75);
    for (const EnvelopeAddress &to : addresses) {
        Print::Band &band = report.addBand();
        band.setHeight(kBandHeight);
        band.addText(QRectF(kBlockLeft, 0, kBlockWidth, kLineHeight), to.name, nameFont);
        // An address of several lines takes a line each; the city follows
        // the last of them.
        qreal top = kLineStep;
        const QStringList lines = addressLines(to.address);
        // An empty address still takes one blank line, so the city stays at 576 instead of moving
        // up to 288 right under the name.
        for (const QString &line : lines.isEmpty() ? QStringList{QString()} : lines) {
            band.addText(QRectF(kBlockLeft, top, kBlockWidth, kLineHeight), line, lineFont);
            top += kLineStep;
        }
        band.addText(QRectF(kBlockLeft, top, kBlockWidth, kLineHeight), to.city, lineFont);
    }
    return report;
}
