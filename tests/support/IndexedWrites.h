#pragma once

#include "core/Database.h"
#include "core/StatementTrace.h"

#include <QRegularExpression>
#include <QStringList>

// The updates and deletes among `statements` that pass over every row of the
// table they change, each with the step of its query plan that shows it:
// over years of bills such a statement reads the whole table.
inline QStringList writesWithoutIndex(Database &db, const QStringList &statements)
{
    static const QRegularExpression write(
        QStringLiteral(R"(^\s*(?:UPDATE|DELETE\s+FROM)\s+"?(\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (const QString &sql : statements) {
        const QRegularExpressionMatch match = write.match(sql);
        if (!match.hasMatch())
            continue;
        const QRegularExpression scan(
            QStringLiteral("^SCAN TABLE %1\\b").arg(match.captured(1)),
            QRegularExpression::CaseInsensitiveOption);
        const QStringList plan = StatementTrace::planOf(db, sql);
        if (plan.isEmpty())
            found << sql + QStringLiteral(" -> no plan: ") + db.lastError();
        for (const QString &step : plan) {
            if (scan.match(step).hasMatch())
                found << sql + QStringLiteral(" -> ") + step;
        }
    }
    return found;
}
