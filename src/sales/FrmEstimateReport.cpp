/*
 * Describes a report window for a period and leaves the running of it to ReportForm. The OK button
 * runs the rules callback, which has CustomerLedgerWork fill its table for the two dates; the rows
 * then go to the printed callback, which builds the report shown as a preview.
 */
#include "sales/FrmEstimateReport.h"

#include "core/AppState.h"
#include "print/CompanyHeader.h"
#include "widgets/ClassFlexGrid.h"
#include "sales/CustomerLedgerWork.h"

// The description is built before the base class exists, which works because description() is
// static and uses only the state.
FrmEstimateReport::FrmEstimateReport(AppState &state, QWidget *parent)
    : ReportForm(state, description(state), nullptr, parent)
{
}

ReportForm::Description FrmEstimateReport::description(AppState &state)
{
    Description report;
    report.name = QStringLiteral("FrmEstimateReport");
    report.title = QStringLiteral("Date Wise Estimate");
    report.sizeTwips = QSize(6945, 705);
    report.background = ClassFlexGrid::fromBgr(0xEFEADE);
    report.bandName = QStringLiteral("Frame1");
    report.band = Band::Group;
    report.captions = Captions::Beside;
    // Both days start at today: the estimate is mostly asked for the day.
    report.criteria = {Criterion::from(QStringLiteral("DTpFrom"), QStringLiteral("From"),
                                       QStringLiteral("Label1"))
                           .startingAt(QDate::currentDate())
                           .stretching(),
                       Criterion::to(QStringLiteral("DtpTo"), QStringLiteral("To"),
                                     QStringLiteral("Label2"))
                           .stretching()};
    report.buttons = {{Action::Run, QStringLiteral("CmdOK"), QStringLiteral("OK")}};
    report.result.shows = Result::Shows::Preview;
    // Both callbacks keep a reference to the state, which must outlive the form. The period
    // includes both ends, so equal dates give one day's bills.
    report.rules = [&state](const ReportCriteria &criteria) {
        return CustomerLedgerWork(state.db()).estimate(criteria.from, criteria.to);
    };
    report.printed = [&state](const ReportCriteria &criteria, const QList<QVariantList> &rows) {
        return CustomerLedgerWork::estimateReport(Print::CompanyProfile::of(state), criteria.from,
                                                  criteria.to, rows);
    };
    return report;
}
