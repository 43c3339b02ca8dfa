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

MasterResult TaxStore::save(const Entry &entry)
{
    if (entry.value.isEmpty())
        return MasterResult::refused(kInvalidTax);
    const QString description = trimBlanks(entry.description);
    if (description.isEmpty())
        return MasterResult::refused(kInvalidTax, QStringLiteral("TxtDescription"));
    if (!isAmount(entry.rate))
        return MasterResult::refused(kInvalidTax, QStringLiteral("txtTaxRate"));
    if (Numbers::leadingNumber(entry.share) / 10 > 10 || entry.share.isEmpty())
        return MasterResult::refused(kInvalidShare);
    if (!isAmount(entry.share))
        return MasterResult::refused(kInvalidShare, QStringLiteral("txtOfAmount"));

    Transaction transaction(m_db);
    if (!m_db.exec(QStringLiteral("DELETE FROM Tax WHERE description = ?"), {description})
        || !m_db.exec(QStringLiteral("INSERT INTO Tax (description, tax) VALUES (?, ?)"),
                      {description, Numbers::leadingNumber(entry.value)})
        || !transaction.commit())
        return MasterResult::failed(m_db.lastError());
    return MasterResult::succeeded({}, QStringLiteral("TxtDescription"));
}

MasterResult TaxStore::remove(const QString &description)
{
    if (!m_db.exec(QStringLiteral("DELETE FROM Tax WHERE description = ?"),
                   {trimBlanks(description)}))
        return MasterResult::failed(m_db.lastError());
    return MasterResult::succeeded();
}
