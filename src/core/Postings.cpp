#include "core/Postings.h"

#include "core/AccountGroups.h"
#include "core/Dates.h"
#include "core/Schema.h"

#include <cmath>

namespace Postings {

namespace {

QVariantList key(const Document &document)
{
    return {document.type, document.billType, document.billNo};
}

// Why a pair cannot be written; empty when it can.
// An empty number would reach the postings of every document of its type
// that was stored without one.
QString unnamed(const Document &document)
{
    if (document.type.trimmed().isEmpty() || document.billNo.trimmed().isEmpty())
        return QStringLiteral("A posting needs the document's type and number.");
    return {};
}

QString refusal(const Document &document, const QDate &date, const Account &debit,
                const Account &credit, double amount)
{
    if (const QString refused = unnamed(document); !refused.isEmpty())
        return refused;
    if (!date.isValid())
        return QStringLiteral("The posting of %1 has no valid date.").arg(document.billNo);
    if (debit.name.trimmed().isEmpty() || credit.name.trimmed().isEmpty())
        return QStringLiteral("The posting of %1 names no account.").arg(document.billNo);
    // A negative or undefined amount would post the wrong side or nonsense
    // into every ledger that reads the pair.
    if (!std::isfinite(amount) || amount < 0)
        return QStringLiteral("The posting of %1 has an amount that cannot be posted.")
            .arg(document.billNo);
    return {};
}

} // namespace

Document saleReturnOf(const QString &billType, const QString &billNo)
{
    const QString number = billNo.trimmed();
    // A bill without a number posts nothing; its returns' pair would have
    // no number either.
    if (number.isEmpty())
        return {QStringLiteral("Sale"), QStringLiteral("Sale Return"), QString()};
    return {QStringLiteral("Sale"), QStringLiteral("Sale Return"),
            billType.trimmed() + QLatin1Char(' ') + number};
}

QString saleReturnNumberSql(const QString &billTypeColumn, const QString &billNoColumn)
{
    return QStringLiteral("(trim(%1) || ' ' || trim(%2))").arg(billTypeColumn, billNoColumn);
}

std::optional<Account> account(Save &save, const QString &name)
{
    if (!save.ok())
        return std::nullopt;
    const Loaded<QString> group = AccountGroups::groupOf(save.db(), name);
    if (!group.ok()) {
        save.fail(group.message());
        return std::nullopt;
    }
    return Account{*group, name};
}

bool replacePair(Save &save, const Document &document, const QDate &date, const Account &debit,
                 const Account &credit, double amount)
{
    if (const QString refused = refusal(document, date, debit, credit, amount); !refused.isEmpty())
        return save.fail(refused);
    if (!remove(save, document))
        return false;
    const QString insert = QStringLiteral(
        "INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccType, AccName, Debit,"
        " Credit) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    const QString stored = Dates::toStored(date);
    return save.exec(insert, {stored, document.type, document.billType, document.billNo,
                              debit.group, debit.name, amount, 0.0})
        && save.exec(insert, {stored, document.type, document.billType, document.billNo,
                              credit.group, credit.name, 0.0, amount});
}

bool remove(Save &save, const Document &document)
{
    if (const QString refused = unnamed(document); !refused.isEmpty())
        return save.fail(refused);
    return save.exec(QStringLiteral("DELETE FROM AccountLedger"
                                    " WHERE Type = ? AND BillType = ? AND BillNo = ?"),
                     key(document));
}

bool removeType(Save &save, const DocumentType &documents)
{
    // An empty type would reach the postings stored without one, not a kind's.
    if (documents.type.trimmed().isEmpty())
        return save.fail(QStringLiteral("Postings are removed by their document's type."));
    if (documents.billType.isEmpty())
        return save.exec(QStringLiteral("DELETE FROM AccountLedger WHERE Type = ?"),
                         {documents.type});
    return save.exec(QStringLiteral("DELETE FROM AccountLedger WHERE Type = ? AND BillType = ?"),
                     {documents.type, documents.billType});
}

bool removeAll(Save &save)
{
    // The totals go first, so each posting's trigger finds nothing to take
    // its amount from.
    return save.exec(QStringLiteral("DELETE FROM PostingTotals"))
        && save.exec(QStringLiteral("DELETE FROM AccountLedger"));
}

bool rebuildTotals(Save &save)
{
    return save.exec(QStringLiteral("DELETE FROM PostingTotals"))
        && save.exec(Schema::keptTotalsFill());
}

QString balanceBeforeSql()
{
    return QStringLiteral(
        "SELECT (SELECT total(Debit) - total(Credit) FROM PostingTotals"
        " WHERE AccName = ?1 AND Month < ?2)"
        " + (SELECT total(Debit) - total(Credit) FROM AccountLedger"
        " INDEXED BY ixAccountLedgerAccount WHERE AccName = ?1 AND BillDate >= ?2"
        " AND BillDate < ?3)");
}

QString monthOf(const QString &storedDay)
{
    return storedDay.left(7);
}

} // namespace Postings
