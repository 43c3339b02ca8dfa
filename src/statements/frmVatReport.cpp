#include "statements/frmVatReport.h"

#include "core/AppState.h"
#include "statements/GstReport.h"


frmVatReport::frmVatReport(AppState &state, QWidget *parent)
    : ReportForm(state, description(state), nullptr, parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

ReportForm::Description frmVatReport::description(AppState &state)
{
    Description report;
    report.name = QStringLiteral("frmVatReport");
    report.title = QStringLiteral("Sale Account Report");
    report.sizeTwips = QSize(9555, 4935);
    report.criteria = {Criterion::from(QStringLiteral("DTPFrom"), QStringLiteral("From:-")),
                       Criterion::to(QStringLiteral("DTPTo"), QStringLiteral("To:-"))};
    report.buttons = {{Action::Run, QStringLiteral("cmdOK"), QStringLiteral("&OK"), {}, false, true},
                      {Action::Exit, QStringLiteral("cmdExit"), QStringLiteral("E&xit"), {}, false,
                       true}};
    report.result.shows = Result::Shows::Grid;
    report.result.name = QStringLiteral("MSGrid");
    report.result.captions = {QStringLiteral("Sr."), QStringLiteral("GST Name"),
                              QStringLiteral("GST Amount")};
    report.result.widthsTwips = {1000, 4000, 2000};
    report.result.rowNumberColumn = 0;
    // The amounts are whole rupees, so the grid's total is their plain sum.
    report.result.totalColumns = {2};
    report.result.totalsRow = PagedListModel::TotalsRow::Captioned;
    report.result.totalsCaption = QStringLiteral("Total GST");
    report.rules = [&state](const ReportCriteria &criteria) {
        return GstReport(state.db()).run(criteria.from, criteria.to);
    };
    return report;
}
