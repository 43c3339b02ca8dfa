#include "shell/VoucherReportCopy.h"

#include "core/Database.h"

ActionResult VoucherReportCopy::fill(Database &db, const QString &postingType)
{
    Save save(db, QStringLiteral("The vouchers could not be made ready for the report."));
    if (!save.exec(QStringLiteral("DELETE FROM tmpGroupBalance"))
        || !save.exec(QStringLiteral("INSERT INTO tmpGroupBalance SELECT * FROM AccountLedger "
                                     "WHERE Type = ?"),
                      {postingType}))
        return save.failed();
    return save.commit();
}
