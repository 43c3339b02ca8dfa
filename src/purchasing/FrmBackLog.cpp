#include "purchasing/FrmBackLog.h"

#include "core/AppState.h"
#include "print/CompanyHeader.h"
#include "widgets/WindowHelpers.h"
#include "purchasing/PurchaseBackLog.h"

namespace {

ReportForm::Description description(AppState &state)
{
    auto report = ReportForm::Description::named(
        QStringLiteral("FrmBackLog"), QStringLiteral("-::- Back Log -::-"), QSize(6495, 840));
    report.bandName = QStringLiteral("Shape1");
    report.band = ReportForm::Band::Group;
    report.bandMargins = QMargins(6, 2, 6, 2);
    report.captions = ReportForm::Captions::Beside;
    report.criteria = {ReportForm::Criterion::day(QStringLiteral("DtpDate"),
                                                  QStringLiteral("Date"), QStringLiteral("Label1"))
                           .stretching()};
    // Print works the back-log out and shows it; there is no list to print.
    report.buttons = {
        {ReportForm::Action::Run, QStringLiteral("cmdPrint"), QStringLiteral("Print"), {}, true},
        {ReportForm::Action::Exit, QStringLiteral("CmdExit"), QStringLiteral("E&xit")}};
    report.result.shows = ReportForm::Result::Shows::Preview;
    report.closesAfterRun = true;
    report.rules = [&state](const ReportCriteria &criteria) {
        return PurchaseBackLog(state.db()).run(criteria.from);
    };
    report.printed = [&state](const ReportCriteria &criteria, const QList<QVariantList> &rows) {
        return PurchaseBackLog::report(Print::CompanyProfile::of(state), criteria.from, rows);
    };
    return report;
}

} // namespace

FrmBackLog::FrmBackLog(AppState &state, QWidget *parent)
    : ReportForm(state, description(state), nullptr, parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The work table holds one run: none is left from an earlier one.
    showResult(this, PurchaseBackLog(state.db()).empty());
}
