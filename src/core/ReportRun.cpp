#include "core/ReportRun.h"

#include "core/Database.h"

std::function<WorkStep(WorkProgress &progress)> ReportRun::inOneStep(
    std::function<ActionResult()> fill)
{
    return [fill = std::move(fill)](WorkProgress &progress) {
        const ActionResult filled = fill();
        if (filled.done)
            return WorkStep::Done;
        progress.setMessage(filled.message());
        return WorkStep::Failed;
    };
}

Loaded<QList<QVariantList>> ReportRun::readRows(Database &db, const QString &what) const
{
    const Loaded<Rows> rows = db.read(what, sql, values);
    if (!rows.ok())
        return rows.failure<QList<QVariantList>>();
    QList<QVariantList> read;
    read.reserve(rows->size());
    for (int r = 0; r < rows->size(); ++r) {
        const Row row = rows->at(r);
        QVariantList fields;
        for (int c = 0; c < row.columnCount(); ++c)
            fields.append(row.value(c));
        read.append(fields);
    }
    return read;
}
