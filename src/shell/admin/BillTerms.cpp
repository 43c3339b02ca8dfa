/*
 * Reads and writes the terms in column conditions of table tc; the save counts the rows first to
 * choose between a first insert and an update.
 */
#include "shell/admin/BillTerms.h"

#include "core/Database.h"
#include "core/SafeText.h"
#include "core/Schema.h"

Loaded<QString> BillTerms::load()
{
    const Rows rows = m_db.select(QStringLiteral("SELECT conditions FROM tc"));
    if (!rows.ok())
        return Loaded<QString>::failed(QStringLiteral("The terms could not be read."),
                                       rows.error());
    return rows.isEmpty() ? QString() : rows.at(rows.size() - 1).text(0);
}

ActionResult BillTerms::save(const QString &text)
{
    const QString terms = trimBlanks(text);
    Save save(m_db, QStringLiteral("The terms could not be saved."));
    const Scalar count = save.scalar(QStringLiteral("SELECT COUNT(*) FROM tc"));
    if (!count.ok())
        return save.failed();
    // An UPDATE on an empty table succeeds without storing anything, so a count of 0 takes the
    // INSERT instead.
    const bool written = count.toInt() == 0
        ? save.exec(Schema::insertStatement(QStringLiteral("tc")), {terms})
        : save.exec(QStringLiteral("UPDATE tc SET conditions = ?"), {terms});
    if (!written)
        return save.failed();
    return save.commit(QStringLiteral("Updated"));
}
