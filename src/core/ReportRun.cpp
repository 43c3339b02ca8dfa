/*
 * Adapts a one-call fill to a report's stepwise work, and reads its query's rows into plain lists.
 */
#include "core/ReportRun.h"

#include "core/Database.h"
#include "core/RowReads.h"

std::function<WorkStep(WorkProgress &progress)> ReportRun::inOneStep(
    std::function<ActionResult()> fill)
{
    // The closure owns the fill, since it runs after this call returns.
    return [fill = std::move(fill)](WorkProgress &progress) {
        const ActionResult filled = fill();
        if (filled.done)
            return WorkStep::Done;
        // Failed carries no reason, so the text goes through progress.
        progress.setMessage(filled.message());
        return WorkStep::Failed;
    };
}

Loaded<QList<QVariantList>> ReportRun::readRows(Database &db, const QString &what) const
{
    return readEach<QVariantList, QList>(db, what, sql, values, [](const Row &row) {
        QVariantList fields;
        for (int c = 0; c < row.columnCount(); ++c)
            fields.append(row.value(c));
        return fields;
    });
}
