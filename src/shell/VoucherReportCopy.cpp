#include "shell/VoucherReportCopy.h"

#include "core/Database.h"

bool VoucherReportCopy::fill(Database &db, const QString &postingType, QString *error)
{
    Transaction transaction(db);
    const bool done = transaction.isActive()
        && db.exec(QStringLiteral("DELETE FROM tmpGroupBalance"))
        && db.exec(QStringLiteral("INSERT INTO tmpGroupBalance SELECT * FROM AccountLedger "
                                  "WHERE Type = ?"),
                   {postingType})
        && transaction.commit();
    if (!done && error)
        *error = db.lastError();
    return done;
}
