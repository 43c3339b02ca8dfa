#include "sales/FrmEstimateReport.h"

#include "core/AppState.h"
#include "print/CompanyHeader.h"
#include "widgets/ClassFlexGrid.h"
#include "sales/CustomerLedgerWork.h"

namespace {

ReportForm::Description description(AppState &state)
{
    auto report = ReportForm::Description::named(
        QStringLiteral("FrmEstimateReport"), QStringLiteral("Date Wise Estimate"), QSize(6945, 705));
    report.background = ClassFlexGrid::fromBgr(0xEFEADE);
    report.bandName = QStringLiteral("Frame1");
    report.band = ReportForm::Band::Group;
    report.captions = ReportForm::Captions::Beside;
    // Both days start at today: the estimate is mostly asked for the day.
    report.criteria = {ReportForm::Criterion::from(QStringLiteral("DTpFrom"),
                                                   QStringLiteral("From"), QStringLiteral("Label1"))
                           .startingAt(QDate::currentDate())
                           .stretching(),
                       ReportForm::Criterion::to(QStringLiteral("DtpTo"), QStringLiteral("To"),
                                                 QStringLiteral("Label2"))
                           .stretching()};
    report.buttons = {{ReportForm::Action::Run, QStringLiteral("CmdOK"), QStringLiteral("OK")}};
    report.result.shows = ReportForm::Result::Shows::Preview;
    report.rules = [&state](const ReportCriteria &criteria) {
        return CustomerLedgerWork(state.db()).estimate(criteria.from, criteria.to);
    };
    report.printed = [&state](const ReportCriteria &criteria, const QList<QVariantList> &rows) {
        return CustomerLedgerWork::estimateReport(Print::CompanyProfile::of(state), criteria.from,
                                                  criteria.to, rows);
    };
    return report;
}

} // namespace

FrmEstimateReport::FrmEstimateReport(AppState &state, QWidget *parent)
    : ReportForm(state, description(state), nullptr, parent)
{
}
