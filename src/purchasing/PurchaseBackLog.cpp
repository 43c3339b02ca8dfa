/*
 * Compares what one day's purchase orders asked for with what has come in against them, and prints
 * the result. fill() writes the comparison as text into the work table BackLog; rows() and the
 * query of run() read it back with the same SQL, and report() lays those rows out. A fill has to
 * come before a read, and report() needs the day that was filled, since the rows carry no date.
 */
#include "purchasing/PurchaseBackLog.h"

#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/WorkTable.h"

namespace {

// Has to stay above kRowsSql, which is built from it in order of definition. The values fill()
// adds and the columns of report() follow this order too.
const QStringList kColumns = {QStringLiteral("PONo"), QStringLiteral("Category"),
                              QStringLiteral("ItemCode"), QStringLiteral("Quantity"),
                              QStringLiteral("Received")};

// The work table's rows in the order written.
const QString kRowsSql = QStringLiteral("SELECT %1 FROM BackLog ORDER BY rowid")
                             .arg(kColumns.join(QStringLiteral(", ")));

QString quantityText(const QVariant &value)
{
    return Numbers::numberText(Numbers::leadingNumber(value.toString()));
}

} // namespace

ActionResult PurchaseBackLog::empty()
{
    Save save(m_db, QStringLiteral("The back-log could not be emptied."));
    if (!save.exec(QStringLiteral("DELETE FROM BackLog")))
        return save.failed();
    return save.commit();
}

// The left joins keep an order line that nothing was bought against. Grouping by both rowids gives
// one row per order line: 100 ordered, with purchases of 30 and 20 against it, makes a single row
// with 50 received.
ActionResult PurchaseBackLog::fill(const QDate &day)
{
    Save save(m_db, QStringLiteral("The back-log could not be filled."));
    // The day's orders by their date, each line with the sum over the lines
    // of the purchases that name its order: one grouped query.
    const Rows lines = save.select(
        QStringLiteral("SELECT D.PONo, D.Category, D.ItemCode, D.Quantity, sum(PI.Quantity)"
                       " FROM PO O JOIN PODetails D ON D.PONo = O.PONo"
                       " LEFT JOIN PurchaseMaster M ON M.PONo = D.PONo"
                       " LEFT JOIN PurchaseItems PI ON PI.PID = M.PID"
                       "  AND PI.ItemCode = D.ItemCode AND PI.Category = D.Category"
                       " WHERE ")
            + Dates::DayRange::where(QStringLiteral("O.PDate"))
            + QStringLiteral(" GROUP BY O.rowid, D.rowid ORDER BY O.rowid, D.rowid"),
        Dates::dayRange(day).values());
    WorkTable backLog(save, QStringLiteral("BackLog"), kColumns);
    for (int r = 0; r < lines.size(); ++r) {
        const Row line = lines.at(r);
        // SQL's sum() over no purchase lines is Null, not 0, so the zero is written here.
        const QString received = line.isNull(4) ? QStringLiteral("0") : quantityText(line.value(4));
        if (!backLog.add({line.text(0), line.text(1), line.text(2), quantityText(line.value(3)),
                          received}))
            return save.failed();
    }
    // Added even when the day has no orders, so BackLog then holds this row alone.
    const QString space = QStringLiteral(" ");
    if (!backLog.add({space, space, space, space, space}))
        return save.failed();
    return save.commit();
}

ReportRun PurchaseBackLog::run(const QDate &day)
{
    ReportRun run;
    run.sql = kRowsSql;
    // Captures the database's address and a copy of the day instead of this, so the run may
    // outlive the object that made it, but not the Database.
    run.work = ReportRun::inOneStep([db = &m_db, day] { return PurchaseBackLog(*db).fill(day); });
    return run;
}

Loaded<QList<QVariantList>> PurchaseBackLog::rows()
{
    // With no work set, this lists what the last fill left.
    ReportRun table;
    table.sql = kRowsSql;
    return table.readRows(m_db, QStringLiteral("The back-log could not be read."));
}

QString PurchaseBackLog::heading(const QDate &day)
{
    return QStringLiteral("Purchase Order Back Log : ") + Dates::display(day);
}

Print::Report PurchaseBackLog::report(const Print::CompanyProfile &company, const QDate &day,
                                      const QList<QVariantList> &rows)
{
    using namespace Print;
    const QString arial = QStringLiteral("Arial");
    Report report(QStringLiteral("Back Log"));
    report.setPage(QPageSize(QPageSize::A4), QPageLayout::Portrait);
    // The page header: the company, then the heading with the day, on every
    // page.
    companyHeader(report.pageHeader(), company);
    report.pageHeader().appendText(heading(day), font(arial, 12, true), Qt::AlignHCenter, 120);
    Table &table = report.addTable({{QStringLiteral("PONo"), 0},
                                    {QStringLiteral("Category"), 2000},
                                    {QStringLiteral("Item Code"), 2000},
                                    {QStringLiteral("Quantity"), 1500, Qt::AlignRight, -1},
                                    {QStringLiteral("Received"), 1500, Qt::AlignRight, -1}});
    table.setFont(font(arial, 9));
    table.setHeaderFill(QColor(0xE0, 0xE0, 0xE0));
    for (const QVariantList &row : rows)
        table.addRow(row);
    Print::addPageOfPages(report);
    return report;
}
