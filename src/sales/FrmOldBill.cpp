#include "sales/FrmOldBill.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "core/print/CompanyHeader.h"
#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/Controls.h"
#include "core/widgets/OpenedWithValues.h"
#include "core/widgets/PagedListModel.h"
#include "core/widgets/ReportPreview.h"
#include "core/widgets/WindowHelpers.h"
#include "core/widgets/WindowRegistry.h"
#include "sales/BillSlips.h"
#include "sales/CustomerLedgerWork.h"

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringListModel>

FrmOldBill::FrmOldBill(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("FrmOldBill"));
    setWindowTitle(oldBillCaption());
    setFixedToolWindow(this, 9105, 975);
    paintBackground(this, ClassFlexGrid::fromBgr(0xC0E0FF));

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    m_typeLabel = new QLabel(QStringLiteral("Bill Type"));
    m_typeLabel->setObjectName(QStringLiteral("LblMain(0)"));
    m_billType = new QComboBox;
    m_billType->setObjectName(QStringLiteral("CmbBillType"));
    m_billType->addItems({QStringLiteral("ESTIMATE"), QStringLiteral("TAX"), QStringLiteral("RETAIL")});
    m_billType->setCurrentIndex(-1);
    m_numberLabel = new QLabel(QStringLiteral("Bill No."));
    m_numberLabel->setObjectName(QStringLiteral("LblMain(1)"));
    m_billNo = Controls::typedCombo("CmbBillNo");
    m_numbers = new PagedListModel(state.db(), this);
    m_numbers->setOpenEnded(true);
    // Queued: a page that fails is found while the list paints, where no
    // box may open.
    connect(
        m_numbers, &PagedListModel::failed, this,
        [](const QString &error) { showReadFailure(error); }, Qt::QueuedConnection);
    m_names = new QStringListModel(this);
    m_nameCompleter = new QCompleter(m_names, this);
    m_nameCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    m_nameCompleter->setCompletionMode(QCompleter::InlineCompletion);
    useList(m_numbers);
    QPushButton *show = Controls::button("CmdShow", QStringLiteral("&Show"));
    QPushButton *exit = closeButton(this, "CmdExit");

    auto *row = new QHBoxLayout(frame);
    row->addWidget(m_typeLabel);
    row->addWidget(m_billType);
    row->addWidget(m_numberLabel);
    row->addWidget(m_billNo, 1);
    row->addWidget(show);
    row->addWidget(exit);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 2);
    layout->addWidget(frame);

    connect(m_billType, &QComboBox::activated, this, [this] { refresh(); });
    connect(show, &QPushButton::clicked, this, &FrmOldBill::showClicked);
}

bool FrmOldBill::oldBillMode() const
{
    return windowTitle() == oldBillCaption();
}

bool FrmOldBill::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate) {
        CenterInMainWindow(this);
        refresh();
    }
    return handled;
}

void FrmOldBill::showCustomerLedger(const QString &customer)
{
    setWindowTitle(customerLedgerCaption());
    m_billNo->setEditText(customer);
    refresh();
}

void FrmOldBill::refresh()
{
    const bool oldBill = oldBillMode();
    const QString kept = m_billNo->currentText();
    m_typeLabel->setText(oldBill ? QStringLiteral("Bill Type") : QStringLiteral("Client Name"));
    m_numberLabel->setVisible(oldBill);
    m_billType->setVisible(oldBill);
    if (oldBill) {
        const BillSlips::ListQuery numbers = BillSlips::billNumbersQuery(m_billType->currentText());
        if (!m_numbers->setQuery(numbers.sql, numbers.values))
            return; // the list's failure is shown
        useList(m_numbers);
    } else {
        const Loaded<QStringList> names = BillSlips::billedNames(m_state.db());
        if (!readOrShow(names))
            return;
        m_names->setStringList(*names);
        useList(m_names);
    }
    // The number is picked anew for the type; a customer's name an opener
    // put in the box stays.
    m_billNo->setCurrentIndex(-1);
    m_billNo->setEditText(oldBill ? QString() : kept);
}

void FrmOldBill::useList(QAbstractItemModel *list)
{
    if (m_billNo->model() == list)
        return;
    // A completer asks its list for more rows each time rows come, so on the
    // paged numbers it would read every number of the type: the numbers are
    // typed whole or picked, and only the names complete as typed.
    if (list == m_numbers) {
        m_billNo->setCompleter(nullptr);
        m_billNo->setModel(list);
    } else {
        m_billNo->setModel(list);
        m_billNo->setCompleter(m_nameCompleter);
    }
}

void FrmOldBill::showClicked()
{
    if (oldBillMode())
        showOldBill();
    else
        showLedger();
}

void FrmOldBill::showOldBill()
{
    if (m_billNo->currentText().trimmed().isEmpty()) {
        Messages::info(QStringLiteral("Please Choose valid bill no."));
        m_billNo->setFocus();
        return;
    }
    const Loaded<std::optional<qint64>> slip =
        BillSlips::slipOfBill(m_state.db(), m_billType->currentText(), m_billNo->currentText());
    if (!readOrShow(slip) || !slip->has_value())
        return;
    // The bill is loaded by its slip, never by a box that waits for a
    // focus loss, so what the window shows is what "&Add" writes into.
    WindowRegistry::instance().open(QStringLiteral("FrmSales"), {{OpenValue::SaleSlip, **slip}});
}

void FrmOldBill::showLedger()
{
    CustomerLedgerWork work(m_state.db());
    const CustomerLedgerWork::Filled filled = work.fillCustomerLedger(m_billNo->currentText());
    if (!filled.result.done) {
        showResult(this, filled.result);
        return;
    }
    const Loaded<QList<QVariantList>> rows = work.rows();
    if (!readOrShow(rows))
        return;
    ReportPreview::reuse(m_preview,
                         CustomerLedgerWork::customerLedgerReport(
                             Print::CompanyProfile::of(m_state), filled.summary, *rows),
                         this);
}
