/*
 * Proposes the code and list place of a new item without storing or reserving either. newItem()
 * takes the place from nextPriority(), reads the settings row, and in automatic mode counts upward
 * past the codes already stored. A failed read comes back as a failed Loaded, but missing settings
 * come back as a loaded NewItem whose ok is false, so a caller has to check both.
 */
#include "masters/ItemNumbering.h"

#include "core/Database.h"
#include "core/Numbers.h"
#include "core/SafeText.h"
#include "core/TextPrefix.h"

#include <QSet>

namespace {

const QString kNoSettings =
    QStringLiteral("The item numbering is not set. Please save the company information first.");
const QString kNoStart = QStringLiteral(
    "The item numbering has no start number. Please set it in the company information.");
const QString kReadFailure = QStringLiteral("The item numbering could not be read.");

// ok keeps its default of false, and the priority already worked out is not carried over.
ItemNumbering::NewItem notSet(const QString &message)
{
    ItemNumbering::NewItem item;
    item.message = message;
    return item;
}

} // namespace

Loaded<qint64> ItemNumbering::nextPriority()
{
    const Scalar highest = m_db.scalar(QStringLiteral("SELECT max(Priority) FROM ItemInfo"));
    if (!highest.ok())
        return Loaded<qint64>::failed(kReadFailure, highest.error());
    return highest.isNull() ? qint64(1)
                            : qint64(Numbers::leadingNumber(highest.toString())) + 1;
}

Loaded<ItemNumbering::NewItem> ItemNumbering::newItem()
{
    const Loaded<qint64> priority = nextPriority();
    if (!priority.ok())
        return priority.failure<NewItem>();
    NewItem item;
    item.priority = *priority;

    const Rows settings = m_db.select(
        QStringLiteral("SELECT itemnomode, ItemNoPrefix, ItemNoStart FROM settings LIMIT 1"));
    if (!settings.ok())
        return Loaded<NewItem>::failed(kReadFailure, settings.error());
    if (settings.isEmpty())
        return notSet(kNoSettings);
    const Row row = settings.first();
    // Manual mode returns before the start number is checked, so it works without one.
    if (row.text(0) == QLatin1String("MANUAL")) {
        item.ok = true;
        item.manual = true;
        return item;
    }
    if (row.isNull(2) || row.text(2).trimmed().isEmpty())
        return notSet(kNoStart);

    const QString prefix = row.text(1);
    const Scalar count = m_db.scalar(QStringLiteral("SELECT count(ItemCode) FROM ItemInfo"));
    if (!count.ok())
        return Loaded<NewItem>::failed(kReadFailure, count.error());
    // Every stored code that may clash, read at once; the first free number
    // is then found without going back to the database.
    const Rows codes = m_db.select(QStringLiteral("SELECT ItemCode FROM ItemInfo WHERE ")
                                       + TextPrefix::condition(QStringLiteral("ItemCode")),
                                   TextPrefix::of(trimBlanks(prefix)).values());
    if (!codes.ok())
        return Loaded<NewItem>::failed(kReadFailure, codes.error());
    // Codes are trimmed and case-folded here and in the loop below, so a stored "ab7 " blocks
    // "AB7".
    QSet<QString> taken;
    for (int i = 0; i < codes.size(); ++i)
        taken.insert(trimBlanks(codes.at(i).text(0)).toCaseFolded());

    // With start number 100 and 5 stored items the first try is 105; if 105 and 106 are taken, the
    // result is 107.
    qint64 n = qint64(Numbers::leadingNumber(row.text(2))) + count.toLongLong();
    QString code = prefix + QString::number(n);
    while (taken.contains(trimBlanks(code).toCaseFolded()))
        code = prefix + QString::number(++n);

    item.ok = true;
    item.itemCode = code;
    return item;
}
