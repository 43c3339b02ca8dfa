/*
 * Keeps the financial year as a single row of two dates, read and written by column position. The
 * save checks the order of the dates, then swaps the row inside one transaction.
 */
#include "shell/admin/FinancialYearStore.h"

#include "core/Database.h"
#include "core/Dates.h"
#include "core/Schema.h"

Loaded<std::optional<FinancialYear>> FinancialYearStore::load()
{
    const Rows rows = m_db.select(QStringLiteral("SELECT * FROM financialYear"));
    if (!rows.ok())
        return Loaded<std::optional<FinancialYear>>::failed(
            QStringLiteral("The financial year could not be read."), rows.error());
    if (rows.isEmpty())
        return std::optional<FinancialYear>();
    const FinancialYear year{Dates::fromStored(rows.first().text(0)),
                             Dates::fromStored(rows.first().text(1))};
    // An unreadable date counts as no year at all and not as a failure, so callers have a single
    // empty case to handle.
    if (!year.start.isValid() || !year.end.isValid())
        return std::optional<FinancialYear>();
    return std::optional<FinancialYear>(year);
}

ActionResult FinancialYearStore::save(const QDate &start, const QDate &end)
{
    // Equal dates pass, which allows a year of one day.
    if (end < start)
        return ActionResult::refused(
            QStringLiteral("The Ending Date can not be before the Starting Date"),
            QStringLiteral("DTPTo"));

    Save save(m_db, QStringLiteral("The financial year could not be saved."));
    if (!save.exec(QStringLiteral("DELETE FROM financialYear"))
        || !save.exec(Schema::insertStatement(QStringLiteral("financialYear")),
                      {Dates::toStored(start), Dates::toStored(end), QStringLiteral("1")}))
        return save.failed();
    return save.commit(updatedMessage(start, end));
}

QString FinancialYearStore::updatedMessage(const QDate &start, const QDate &end)
{
    // Passing both texts in one arg() call fills the two places together, so a percent sign in the
    // first text cannot be taken for a place marker.
    return QStringLiteral("Financial Year  Successfully Updated \n\n %1  To  %2  ")
        .arg(Dates::display(start), Dates::display(end));
}
