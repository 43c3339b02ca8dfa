#include "masters/ItemNumbering.h"

#include "core/Database.h"
#include "core/Numbers.h"
#include "core/SafeText.h"

#include <QSet>

namespace {

const QString kNoSettings =
    QStringLiteral("The item numbering is not set. Please save the company information first.");
const QString kNoStart = QStringLiteral(
    "The item numbering has no start number. Please set it in the company information.");
const QString kReadFailure = QStringLiteral("The item numbering could not be read.");

QString failure(const QString &error)
{
    return kReadFailure + QStringLiteral("\n\n") + error;
}

} // namespace

bool ItemNumbering::nextPriority(qint64 *priority, QString *error)
{
    const Rows found = m_db.select(QStringLiteral("SELECT max(Priority) FROM ItemInfo"));
    if (!found.ok()) {
        if (error)
            *error = found.error();
        return false;
    }
    const QVariant highest = found.first().value(0);
    *priority = highest.isValid()
        ? qint64(Numbers::leadingNumber(highest.toString())) + 1
        : 1;
    return true;
}

ItemNumbering::NewItem ItemNumbering::newItem()
{
    NewItem item;
    QString error;
    if (!nextPriority(&item.priority, &error)) {
        item.message = failure(error);
        return item;
    }

    const Rows settings = m_db.select(
        QStringLiteral("SELECT itemnomode, ItemNoPrefix, ItemNoStart FROM settings LIMIT 1"));
    if (!settings.ok()) {
        item.message = failure(settings.error());
        return item;
    }
    if (settings.isEmpty()) {
        item.message = kNoSettings;
        return item;
    }
    const Row row = settings.first();
    if (row.text(0) == QLatin1String("MANUAL")) {
        item.ok = true;
        item.manual = true;
        return item;
    }
    if (row.isNull(2) || row.text(2).trimmed().isEmpty()) {
        item.message = kNoStart;
        return item;
    }

    const QString prefix = row.text(1);
    const Scalar count = m_db.scalar(QStringLiteral("SELECT count(ItemCode) FROM ItemInfo"));
    if (!count.ok()) {
        item.message = failure(m_db.lastError());
        return item;
    }
    // Every stored code that may clash, read at once; the first free number
    // is then found without going back to the database.
    const Rows codes = m_db.select(QStringLiteral("SELECT ItemCode FROM ItemInfo WHERE ItemCode LIKE ?"),
                                   {trimBlanks(prefix) + QLatin1Char('%')});
    if (!codes.ok()) {
        item.message = failure(codes.error());
        return item;
    }
    QSet<QString> taken;
    for (int i = 0; i < codes.size(); ++i)
        taken.insert(trimBlanks(codes.at(i).text(0)).toCaseFolded());

    qint64 n = qint64(Numbers::leadingNumber(row.text(2))) + count.toLongLong();
    QString code = prefix + QString::number(n);
    while (taken.contains(trimBlanks(code).toCaseFolded()))
        code = prefix + QString::number(++n);

    item.ok = true;
    item.itemCode = code;
    return item;
}
