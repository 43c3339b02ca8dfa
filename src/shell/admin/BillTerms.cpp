#include "shell/admin/BillTerms.h"

#include "core/Database.h"
#include "core/SafeText.h"

QString BillTerms::load()
{
    const Rows rows = m_db.select(QStringLiteral("SELECT conditions FROM tc"));
    return rows.ok() && !rows.isEmpty() ? rows.at(rows.size() - 1).text(0) : QString();
}

ActionResult BillTerms::save(const QString &text)
{
    const QString terms = trimBlanks(text);
    const QString failure = QStringLiteral("The terms could not be saved.");
    Transaction transaction(m_db);
    const Scalar count = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM tc"));
    if (!transaction.isActive() || !count.ok())
        return ActionResult::failed(failure, m_db.lastError());
    const bool written = count.toInt() == 0
        ? m_db.exec(QStringLiteral("INSERT INTO tc VALUES (?)"), {terms})
        : m_db.exec(QStringLiteral("UPDATE tc SET conditions = ?"), {terms});
    if (!written || !transaction.commit())
        return ActionResult::failed(failure, m_db.lastError());
    return ActionResult::succeeded(QStringLiteral("Updated"));
}
