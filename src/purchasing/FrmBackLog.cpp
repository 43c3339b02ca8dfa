#include "purchasing/FrmBackLog.h"

#include "core/AppState.h"
#include "core/print/CompanyHeader.h"
#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/Controls.h"
#include "core/widgets/ReportPreview.h"
#include "core/widgets/WindowHelpers.h"
#include "purchasing/PurchaseBackLog.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

FrmBackLog::FrmBackLog(AppState &state, QWidget *parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("FrmBackLog"));
    setWindowTitle(QStringLiteral("-::- Back Log -::-"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedToolWindow(this, 6495, 840);
    paintBackground(this, ClassFlexGrid::fromBgr(0xC0E0FF));

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Shape1"));
    auto *label = new QLabel(QStringLiteral("Date"));
    label->setObjectName(QStringLiteral("Label1"));
    m_date = new QDateEdit(QDate::currentDate());
    m_date->setObjectName(QStringLiteral("DtpDate"));
    m_date->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    m_date->setCalendarPopup(true);
    QPushButton *print = Controls::button("cmdPrint", QStringLiteral("Print"));
    QPushButton *exit = Controls::button("CmdExit", QStringLiteral("E&xit"));
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(label);
    row->addWidget(m_date, 1);
    row->addWidget(print);
    row->addWidget(exit);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 2);
    layout->addWidget(frame);

    setDefaultButton(this, print);
    setCancelButton(this, exit);
    connect(print, &QPushButton::clicked, this, &FrmBackLog::printClicked);
    connect(exit, &QPushButton::clicked, this, [this] { closeWindow(this); });
    // The work table holds one run: none is left from an earlier one.
    showResult(this, PurchaseBackLog(m_state.db()).empty());
    QTimer::singleShot(0, this, [this] { CenterInMainWindow(this); });
}

void FrmBackLog::printClicked()
{
    PurchaseBackLog backLog(m_state.db());
    const QDate day = m_date->date();
    const ActionResult filled = backLog.fill(day);
    if (!filled.done) {
        showResult(this, filled);
        return;
    }
    const Loaded<QList<QStringList>> rows = backLog.rows();
    if (!readOrShow(rows))
        return;
    ReportPreview::open(PurchaseBackLog::report(Print::CompanyProfile::of(m_state), day, *rows));
    closeWindow(this);
}
