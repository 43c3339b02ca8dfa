/*
 * Reads the financial year from its table, copies its dates into the shared state and announces a
 * year that has run out. run() drives it: read() supplies the dates and the ended flag, and the
 * messages and the folder follow only when that flag is set.
 */
#include "shell/FinancialYear.h"

#include "core/AppState.h"
#include "core/Database.h"
#include "core/Dates.h"
#include "core/Messages.h"

#include <QDir>
#include <QStringList>

Loaded<FinancialYear::Result> FinancialYear::read(Database &db, const QDate &today)
{
    const QString failure = QStringLiteral("The financial year could not be read.");
    Result result;
    const Rows rows = db.select(QStringLiteral("SELECT * FROM financialYear"));
    if (!rows.ok())
        return Loaded<Result>::failed(failure, rows.error());
    // An empty table is not a failure: found and ended stay false, so run() leaves the state's
    // dates alone and shows nothing.
    if (rows.isEmpty())
        return result;
    result.found = true;
    result.start = Dates::fromStored(rows.first().text(0));
    result.end = Dates::fromStored(rows.first().text(1));
    // The count covers the whole table, not just the first row. The comparison is strict: a year
    // ending on 31 March has not ended on that day, but has on 1 April.
    const Scalar ended = db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM financialYear WHERE date(EndingYear) < ?"),
        {Dates::toStored(today)});
    if (!ended.ok())
        return Loaded<Result>::failed(failure, ended.error());
    result.ended = ended.toInt() > 0;
    return result;
}

QString FinancialYear::yearEndMessage()
{
    return QStringList{
        QStringLiteral("            ~::~  WELCOME  ~::~  "),
        QStringLiteral(" "),
        QStringLiteral("        New Financial Year Started! "),
        QStringLiteral(" Please Set New Financial Year to Continue..  "),
    }.join(QLatin1Char('\n'));
}

QString FinancialYear::yearFolderName(const QDate &today)
{
    const int year = today.year();
    return QStringLiteral("%1-%2  ").arg(year - 1).arg(year);
}

void FinancialYear::run(AppState &state, const QDate &today)
{
    const Loaded<Result> year = read(state.db(), today);
    if (!year.ok()) {
        Messages::critical(year.message());
        return;
    }
    if (year->found) {
        state.FinYearStart = year->start;
        state.FinYearEnd = year->end;
    }
    if (!year->ended)
        return;
    Messages::info(yearEndMessage());
    Messages::info(QStringLiteral("Continue..."));
    // The folder only marks the year's end; one that exists already is kept.
    QDir(state.AppFolder).mkpath(QStringLiteral("Backup/") + yearFolderName(today));
}
