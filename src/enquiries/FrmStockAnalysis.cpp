#include "enquiries/FrmStockAnalysis.h"

#include "core/AppState.h"
#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/Controls.h"
#include "core/widgets/WindowHelpers.h"
#include "enquiries/StockAnalysis.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FrmStockAnalysis::FrmStockAnalysis(AppState &state, QWidget *parent)
    : ReportForm(state, description(state), nullptr, parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    QFont buttonFont(QStringLiteral("Arial"));
    buttonFont.setPointSize(9);
    buttonFont.setBold(true);
    for (const char *name : {"CmdOK", "CmdExit"})
        if (auto *button = findChild<QPushButton *>(QLatin1String(name)))
            button->setFont(buttonFont);
    auto *criteria = findChild<QComboBox *>(QStringLiteral("CmbCriteria"));
    connect(criteria, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &FrmStockAnalysis::criterionChanged);
    criterionChanged(criteria->currentIndex());
    // Enter runs the search from the To date on, and moves on again once
    // the criterion has the focus.
    handDefaultButtonByFocus(this, findChild<QPushButton *>(QStringLiteral("CmdOK")), criteria,
                             {findChild<QWidget *>(QStringLiteral("DtpTo"))});
}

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
    report.criteria = {
        Criterion::modes(QStringLiteral("CmbCriteria"), QString(), StockAnalysis::criteria()),
        Criterion::text(QStringLiteral("TxtTop"), QStringLiteral("Top"), QStringLiteral("100"),
                        QStringLiteral("LblTop"))
            .width(900),
        Criterion::from(QStringLiteral("DtpFrom"), QStringLiteral("From"), QStringLiteral("LblFrom"))
            .startingAt(QDate::currentDate()),
        Criterion::to(QStringLiteral("DtpTo"), QStringLiteral("To"), QStringLiteral("LblTo"))};
    report.buttons = {{Action::Run, QStringLiteral("CmdOK"), QStringLiteral("&Search")},
                      {Action::Exit, QStringLiteral("CmdExit"), QStringLiteral("E&xit")}};
    report.result.name = QStringLiteral("ItemListView");
    report.result.captions = StockAnalysis::captions();
    report.result.widthsTwips = StockAnalysis::widths();
    report.result.rowNumberColumn = 0;
    report.result.totalsRow = PagedListModel::TotalsRow::Captioned; // no totals row
    report.rules = [&state](const ReportCriteria &criteria) {
        return StockAnalysis(state.db(), state.BusinessMode)
            .run(StockAnalysis::Criterion(criteria.option), criteria.text, criteria.from,
                 criteria.to);
    };
    return report;
}

void FrmStockAnalysis::criterionChanged(int criterion)
{
    const bool shown = StockAnalysis::usesPeriod(StockAnalysis::Criterion(criterion));
    for (const char *name : {"LblFrom", "DtpFrom", "LblTo", "DtpTo", "LblTop", "TxtTop"})
        if (auto *control = findChild<QWidget *>(QLatin1String(name))) {
            // The buttons keep their places while the controls are hidden.
            QSizePolicy policy = control->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            control->setSizePolicy(policy);
            control->setVisible(shown);
        }
}
