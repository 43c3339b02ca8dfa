#include "shell/admin/FinancialYearStore.h"

#include "core/Database.h"
#include "core/Dates.h"

std::optional<FinancialYear> FinancialYearStore::load()
{
    const Rows rows = m_db.select(QStringLiteral("SELECT * FROM financialYear"));
    if (!rows.ok() || rows.isEmpty())
        return std::nullopt;
    const FinancialYear year{Dates::fromStored(rows.first().text(0)),
                             Dates::fromStored(rows.first().text(1))};
    if (!year.start.isValid() || !year.end.isValid())
        return std::nullopt;
    return year;
}

ActionResult FinancialYearStore::save(const QDate &start, const QDate &end)
{
    if (end < start)
        return ActionResult::refused(
            QStringLiteral("The Ending Date can not be before the Starting Date"),
            QStringLiteral("DTPTo"));

    const QString failure = QStringLiteral("The financial year could not be saved.");
    Transaction transaction(m_db);
    if (!transaction.isActive() || !m_db.exec(QStringLiteral("DELETE FROM financialYear"))
        || !m_db.exec(QStringLiteral("INSERT INTO financialYear VALUES (?, ?, ?)"),
                      {Dates::toStored(start), Dates::toStored(end), QStringLiteral("1")})
        || !transaction.commit())
        return ActionResult::failed(failure, m_db.lastError());
    return ActionResult::succeeded(updatedMessage(start, end));
}

QString FinancialYearStore::updatedMessage(const QDate &start, const QDate &end)
{
    return QStringLiteral("Financial Year  Successfully Updated \n\n %1  To  %2  ")
        .arg(Dates::display(start), Dates::display(end));
}
