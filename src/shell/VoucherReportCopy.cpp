#include "shell/VoucherReportCopy.h"

#include "core/Database.h"
#include "core/Schema.h"

ActionResult VoucherReportCopy::fill(Database &db, const QString &postingType)
{
    Save save(db, QStringLiteral("The vouchers could not be made ready for the report."));
    // The copy holds the postings' own columns, named: a file whose ledger
    // has gained a column still fills it.
    const QString columns =
        Schema::findTable(QStringLiteral("tmpGroupBalance"))->columnNames().join(QStringLiteral(", "));
    if (!save.exec(QStringLiteral("DELETE FROM tmpGroupBalance"))
        || !save.exec(QStringLiteral("INSERT INTO tmpGroupBalance (%1) SELECT %1 FROM AccountLedger"
                                     " WHERE Type = ?")
                          .arg(columns),
                      {postingType}))
        return save.failed();
    return save.commit();
}
