#include "masters/TaxStore.h"

#include "core/ClassDB.h"
#include "core/Database.h"
#include "core/Numbers.h"
#include "core/SafeText.h"

namespace {

const QString kInvalidTax = QStringLiteral("Please Enter Valid VAT!");
const QString kInvalidShare = QStringLiteral("Please Enter Valid % of Total Amount!");

// A typed figure that reads wholly as a number of 0 or more.
bool isAmount(const QString &typed)
{
    return ClassDB::readsAsNumber(typed) && Numbers::leadingNumber(typed) >= 0;
}

} // namespace

Rows TaxStore::list() const
{
    return m_db.select(QStringLiteral("SELECT description, tax FROM Tax ORDER BY description"));
}

QString TaxStore::taxValue(const QString &rate, const QString &share)
{
    return Numbers::numberText(Numbers::leadingNumber(rate) * Numbers::leadingNumber(share)
                               / 100);
}

ActionResult TaxStore::save(const Entry &entry)
{
    if (entry.value.isEmpty())
        return ActionResult::refused(kInvalidTax);
    const QString description = trimBlanks(entry.description);
    if (description.isEmpty())
        return ActionResult::refused(kInvalidTax, QStringLiteral("TxtDescription"));
    if (!isAmount(entry.rate))
        return ActionResult::refused(kInvalidTax, QStringLiteral("txtTaxRate"));
    if (Numbers::leadingNumber(entry.share) / 10 > 10 || entry.share.isEmpty())
        return ActionResult::refused(kInvalidShare);
    if (!isAmount(entry.share))
        return ActionResult::refused(kInvalidShare, QStringLiteral("txtOfAmount"));

    Transaction transaction(m_db);
    if (!transaction.isActive()
        || !m_db.exec(QStringLiteral("DELETE FROM Tax WHERE description = ?"), {description})
        || !m_db.exec(QStringLiteral("INSERT INTO Tax (description, tax) VALUES (?, ?)"),
                      {description, Numbers::leadingNumber(entry.value)})
        || !transaction.commit())
        return ActionResult::failed(m_db.lastError());
    return ActionResult::succeeded(QString(), QStringLiteral("TxtDescription"));
}

ActionResult TaxStore::remove(const QString &description)
{
    if (!m_db.exec(QStringLiteral("DELETE FROM Tax WHERE description = ?"),
                   {trimBlanks(description)}))
        return ActionResult::failed(m_db.lastError());
    return ActionResult::succeeded();
}
