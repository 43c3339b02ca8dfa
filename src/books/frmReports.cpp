/*
 * Runs the report list in one kind, fixed when the window is first opened. openWith takes the
 * kind, fits the title, criteria and columns to it and, for the expiry list, starts a run at once.
 * A run calls back into rules, which hands the criteria to ReportList; showTotals reads the totals
 * when the run ends and again once the rows are counted. m_opening tells rules that the next run
 * is the opening one.
 */
#include "books/frmReports.h"

#include "core/AppState.h"
#include "core/Numbers.h"
#include "widgets/Controls.h"
#include "widgets/PagedListModel.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLabel>

#include <utility>

namespace {

// The kind the window was last opened with: the hidden voucher report items
// open it naming none, and it opens in the kind it last had.
QString &lastKind()
{
    // Empty until a window is first opened with a kind, then shared by all windows until the
    // program ends.
    static QString kind;
    return kind;
}

const QString kSupplier = QStringLiteral("CmbSupplier");

QLabel *totalLabel(const char *name, const QString &caption)
{
    QLabel *label = Controls::namedLabel(name, caption);
    label->setFont(QFont(QStringLiteral("Times New Roman"), 11, QFont::Bold));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(120);
    return label;
}

} // namespace

frmReports::frmReports(AppState &state, QWidget *parent)
    : ReportForm(state, description(state), nullptr, parent), m_state(state)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto *totals = new QHBoxLayout;
    totals->addStretch(1);
    m_dr = totalLabel("lblDr", QStringLiteral("Dr"));
    m_cr = totalLabel("lblCr", QStringLiteral("Cr"));
    totals->addWidget(m_dr);
    totals->addWidget(m_cr);
    // The cast is unchecked: it holds only while ReportForm lays itself out in a box layout. The
    // totals go in after what the form has already placed.
    static_cast<QBoxLayout *>(layout())->addLayout(totals);
    connect(this, &ReportForm::ran, this, &frmReports::showTotals);
    // A long list is counted while the program is idle: its totals follow.
    if (rows())
        connect(rows(), &PagedListModel::counted, this, &frmReports::showTotals);
    // Both stay hidden until openWith knows the kind; only the purchase returns show them.
    for (const QString &name : {ReportList::PartyTick, kSupplier})
        showCriterion(name, false);
}

ReportForm::Description frmReports::description(AppState &state)
{
    Description report;
    report.name = QStringLiteral("frmReports");
    report.title = QString();
    report.sizeTwips = QSize(13905, 8580);
    report.background = QColor(0xFF, 0xE0, 0xC0);
    report.bandName = QStringLiteral("Frame2");
    report.criteria = {
        Criterion::check(ReportList::PartyTick, QStringLiteral("&Party :")),
        Criterion::party(kSupplier, QString(),
                         [&state] { return ReportList(state.db(), {}).suppliers(); })
            .width(2500),
        Criterion::from(QStringLiteral("DTPFrom"), QStringLiteral("&From"),
                        QStringLiteral("Label4")),
        Criterion::to(QStringLiteral("DTPTo"), QStringLiteral("&To"), QStringLiteral("Label2")),
    };
    // "&Show" lists the period, whatever the window opened with.
    report.buttons = {{Action::Run, QStringLiteral("Okbtn"), QStringLiteral("&Show"),
                       QStringLiteral("Click Here to View the Report"), false, false, false,
                       [this] {
                           // With the flag still set, rules would answer with expiringBy and leave
                           // the From date out.
                           m_opening = false;
                           run();
                       }},
                      {Action::Export, QStringLiteral("printbtn"), QStringLiteral("&Print"),
                       QStringLiteral("Click Here to Print the Report")},
                      {Action::Exit, QStringLiteral("Ext"), QStringLiteral("E&xit")}};
    // Starting columns only: openWith replaces them with the mode's layout before it runs
    // anything.
    report.result.captions = {QStringLiteral("Sr."), QStringLiteral("Date")};
    report.result.widthsTwips = {800, 1200};
    report.result.rowNumberColumn = 0;
    report.result.totalsRow = PagedListModel::TotalsRow::Numbered;
    report.rules = [this](const ReportCriteria &criteria) { return rules(criteria); };
    report.exportName = QStringLiteral("Report");
    report.heading = [this](const ReportCriteria &criteria) {
        return ReportList::heading(m_mode, criteria.from, criteria.to);
    };
    return report;
}

void frmReports::openWith(const QVariantMap &values)
{
    // Brought forward while open: the mode and the list stay as they are.
    if (m_modeTaken)
        return;
    m_modeTaken = true;
    // Tested by presence, so a kind passed as an empty text still replaces the remembered one.
    // After "Payment Report", an opening that names no kind gives "Payment Report" again.
    if (values.contains(OpenValue::ReportKind))
        lastKind() = values.value(OpenValue::ReportKind).toString();
    m_mode = lastKind();
    setWindowTitle(m_mode);
    const bool purchaseReturns = m_mode == ReportList::PurchaseReturns;
    for (const QString &name : {ReportList::PartyTick, kSupplier})
        showCriterion(name, purchaseReturns);
    const ReportList::Layout columns = ReportList::layout(m_mode);
    setResultColumns(columns.captions, columns.widthsTwips, columns.totalColumns());
    if (m_mode == ReportList::Expiry) {
        // rules clears the flag when it is called. A run that returns false may not have got that
        // far, so the flag is cleared here too; otherwise a later run would be taken for the
        // opening one.
        m_opening = true;
        if (!run())
            m_opening = false;
    }
}

ReportRun frmReports::rules(const ReportCriteria &criteria)
{
    // Built anew for each run, so it takes the business mode as it is then.
    const ReportList list(m_state.db(), m_state.BusinessMode);
    // Reads and clears the flag in one step: the opening run gets expiringBy, the runs after it go
    // by mode and period.
    if (std::exchange(m_opening, false))
        return list.expiringBy(criteria.to);
    return list.run(m_mode, criteria);
}

void frmReports::showTotals()
{
    const ReportList::Layout columns = ReportList::layout(m_mode);
    // A mode without one of the totals has -1 as its column; the rows are then not asked and 0 is
    // passed, as it is when there is no row model.
    const auto totalText = [this, &columns](int column) {
        return columns.totalText(column, rows() && column >= 0
                                             ? rows()->total(column).toDouble()
                                             : 0);
    };
    m_dr->setText(totalText(columns.dr));
    m_cr->setText(totalText(columns.cr));
}
