/*
 * Sets up a window that lists stock items ranked by a chosen criterion. Its whole content is one
 * Description, built by description() and handed to the ReportForm base. The chosen criterion
 * decides which other entries are shown, and the rules function turns the entries into a
 * StockAnalysis run.
 */
#include "enquiries/FrmStockAnalysis.h"

#include "core/AppState.h"
#include "widgets/ClassFlexGrid.h"
#include "enquiries/StockAnalysis.h"

FrmStockAnalysis::FrmStockAnalysis(AppState &state, QWidget *parent)
    : ReportForm(state, description(state), nullptr, parent)
{
    // Qt deletes the window once it has closed, so it must be made with new, and a plain pointer
    // kept to it dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
}

// Static because it runs before the base is constructed, when the window has no state to read.
ReportForm::Description FrmStockAnalysis::description(AppState &state)
{
    Description report;
    report.name = QStringLiteral("FrmStockAnalysis");
    report.title = QStringLiteral("-::- Stock Analysis -::-");
    report.sizeTwips = QSize(14190, 8955);
    report.background = ClassFlexGrid::fromBgr(0xC0E0FF);
    report.band = Band::Group;
    report.bandName = QStringLiteral("Frame1");
    report.captions = Captions::Beside;
    // "Negative Stock" has neither a period nor a Top to show.
    QList<int> withoutPeriod;
    // A place in criteria() is cast straight to the enum here, as the chosen option is in the
    // rules, so the list and the enum must keep the same order.
    for (int c = 0; c < StockAnalysis::criteria().size(); ++c) {
        if (!StockAnalysis::usesPeriod(StockAnalysis::Criterion(c)))
            withoutPeriod << c;
    }
    report.criteria = {
        // Enter runs the search from the To date on, and moves on again once
        // the criterion has the focus.
        Criterion::modes(QStringLiteral("CmbCriteria"), QString(), StockAnalysis::criteria())
            .stoppingDefault(),
        Criterion::text(QStringLiteral("TxtTop"), QStringLiteral("Top"), QStringLiteral("100"),
                        QStringLiteral("LblTop"))
            .width(900)
            .hiddenWhenChosen(withoutPeriod),
        Criterion::from(QStringLiteral("DtpFrom"), QStringLiteral("From"), QStringLiteral("LblFrom"))
            .startingAt(QDate::currentDate())
            .hiddenWhenChosen(withoutPeriod),
        Criterion::to(QStringLiteral("DtpTo"), QStringLiteral("To"), QStringLiteral("LblTo"))
            .hiddenWhenChosen(withoutPeriod)};
    QFont buttonFont(QStringLiteral("Arial"));
    buttonFont.setPointSize(9);
    buttonFont.setBold(true);
    report.buttons = {{Action::Run, QStringLiteral("CmdOK"), QStringLiteral("&Search"), {}, false,
                       false, false, {}, buttonFont},
                      {Action::Exit, QStringLiteral("CmdExit"), QStringLiteral("E&xit"), {}, false,
                       false, false, {}, buttonFont}};
    report.result.name = QStringLiteral("ItemListView");
    report.result.captions = StockAnalysis::captions();
    report.result.widthsTwips = StockAnalysis::widths();
    report.result.rowNumberColumn = 0;
    report.result.totalsRow = PagedListModel::TotalsRow::Captioned; // no totals row
    // Refers to the AppState, which must outlive the window. BusinessMode is read when the
    // function is called, not when the window opens.
    report.rules = [&state](const ReportCriteria &criteria) {
        return StockAnalysis(state.db(), state.BusinessMode)
            .run(StockAnalysis::Criterion(criteria.option), criteria.text, criteria.from,
                 criteria.to);
    };
    return report;
}
