#include "sales/FrmEstimateReport.h"

#include "core/AppState.h"
#include "core/print/CompanyHeader.h"
#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/Controls.h"
#include "core/widgets/ReportPreview.h"
#include "core/widgets/WindowHelpers.h"
#include "sales/CustomerLedgerWork.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

FrmEstimateReport::FrmEstimateReport(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("FrmEstimateReport"));
    setWindowTitle(QStringLiteral("Date Wise Estimate"));
    setFixedToolWindow(this, 6945, 705);
    paintBackground(this, ClassFlexGrid::fromBgr(0xEFEADE));

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    const auto picker = [](const char *name) {
        auto *date = new QDateEdit(QDate::currentDate());
        date->setObjectName(QString::fromLatin1(name));
        date->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
        date->setCalendarPopup(true);
        return date;
    };
    m_from = picker("DTpFrom");
    m_to = picker("DtpTo");
    QPushButton *ok = Controls::button("CmdOK", QStringLiteral("OK"));
    auto *fromLabel = new QLabel(QStringLiteral("From"));
    fromLabel->setObjectName(QStringLiteral("Label1"));
    auto *toLabel = new QLabel(QStringLiteral("To"));
    toLabel->setObjectName(QStringLiteral("Label2"));
    auto *row = new QHBoxLayout(frame);
    row->addWidget(fromLabel);
    row->addWidget(m_from, 1);
    row->addWidget(toLabel);
    row->addWidget(m_to, 1);
    row->addWidget(ok);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 2);
    layout->addWidget(frame);

    connect(ok, &QPushButton::clicked, this, &FrmEstimateReport::okClicked);
    QTimer::singleShot(0, this, [this] { CenterInMainWindow(this); });
}

void FrmEstimateReport::okClicked()
{
    CustomerLedgerWork work(m_state.db());
    const ActionResult filled = work.fillEstimate(m_from->date(), m_to->date());
    if (!filled.done) {
        showResult(this, filled);
        return;
    }
    const Loaded<QList<QVariantList>> rows = work.rows();
    if (!readOrShow(rows))
        return;
    ReportPreview::reuse(m_preview,
                         CustomerLedgerWork::estimateReport(Print::CompanyProfile::of(m_state),
                                                            m_from->date(), m_to->date(), *rows),
                         this);
}
