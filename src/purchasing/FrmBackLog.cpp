/*
 * Sets up the form that asks for one day and previews the purchase back-log of that day. It only
 * describes itself to ReportForm and supplies two callbacks: one has PurchaseBackLog work the rows
 * out, the other turns rows into a printable report.
 */
#include "purchasing/FrmBackLog.h"

#include "core/AppState.h"
#include "print/CompanyHeader.h"
#include "widgets/WindowHelpers.h"
#include "purchasing/PurchaseBackLog.h"

// The description is built before the base class exists, which is why the function making it is
// static and gets the state passed in.
FrmBackLog::FrmBackLog(AppState &state, QWidget *parent)
    : ReportForm(state, description(state), nullptr, parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The work table holds one run: none is left from an earlier one.
    showResult(this, PurchaseBackLog(state.db()).empty());
}

ReportForm::Description FrmBackLog::description(AppState &state)
{
    Description report;
    report.name = QStringLiteral("FrmBackLog");
    report.title = QStringLiteral("-::- Back Log -::-");
    report.sizeTwips = QSize(6495, 840);
    report.bandName = QStringLiteral("Shape1");
    report.band = Band::Group;
    report.bandMargins = QMargins(6, 2, 6, 2);
    report.captions = Captions::Beside;
    report.criteria = {Criterion::day(QStringLiteral("DtpDate"), QStringLiteral("Date"),
                                      QStringLiteral("Label1"))
                           .stretching()};
    // Print works the back-log out and shows it; there is no list to print.
    report.buttons = {{Action::Run, QStringLiteral("cmdPrint"), QStringLiteral("Print"), {}, true},
                      {Action::Exit, QStringLiteral("CmdExit"), QStringLiteral("E&xit")}};
    report.result.shows = Result::Shows::Preview;
    report.closesAfterRun = true;
    // Both callbacks run after this function has returned and hold the state by reference, so the
    // AppState must outlive the form.
    report.rules = [&state](const ReportCriteria &criteria) {
        return PurchaseBackLog(state.db()).run(criteria.from);
    };
    // The same day goes to the run and to the report, so the heading and the rows agree.
    report.printed = [&state](const ReportCriteria &criteria, const QList<QVariantList> &rows) {
        return PurchaseBackLog::report(Print::CompanyProfile::of(state), criteria.from, rows);
    };
    return report;
}
