#include "sales/FrmOldBill.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "print/CompanyHeader.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/OpenedWithValues.h"
#include "widgets/PagedListModel.h"
#include "widgets/PrefixCompletion.h"
#include "widgets/ReportForm.h"
#include "widgets/ReportPreview.h"
#include "widgets/WindowHelpers.h"
#include "widgets/WindowRegistry.h"
#include "sales/BillSlips.h"
#include "sales/CustomerLedgerWork.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <memory>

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
    m_names = new PagedListModel(state.db(), this);
    for (PagedListModel *list : {m_numbers, m_names}) {
        list->setOpenEnded(true);
        // Queued: a page that fails is found while the list paints, where no
        // box may open.
        connect(
            list, &PagedListModel::failed, this,
            [](const QString &error) { showReadFailure(error); }, Qt::QueuedConnection);
    }
    // Numbers are typed whole or picked; names complete as typed.
    m_nameCompletion = new PrefixCompletion(m_billNo, m_names, [](const QString &typed) {
        const BillSlips::ListQuery names = BillSlips::billedNamesQuery(typed);
        return TypeAheadList::Query{names.sql, names.values};
    });
    useList(m_numbers);
    m_show = Controls::button("CmdShow", QStringLiteral("&Show"));
    QPushButton *exit = closeButton(this, "CmdExit");

    auto *row = new QHBoxLayout(frame);
    row->addWidget(m_typeLabel);
    row->addWidget(m_billType);
    row->addWidget(m_numberLabel);
    row->addWidget(m_billNo, 1);
    row->addWidget(m_show);
    row->addWidget(exit);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 2);
    layout->addWidget(frame);

    connect(m_billType, &QComboBox::activated, this, [this] { refresh(); });
    connect(m_show, &QPushButton::clicked, this, &FrmOldBill::showClicked);
}

bool FrmOldBill::oldBillMode() const
{
    return windowTitle() == oldBillCaption();
}

bool FrmOldBill::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // Back from a message box the window stays where the user has it.
    const bool anew = activatedAnew(this, event);
    if (event->type() == QEvent::WindowActivate) {
        if (anew)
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
        if (!m_numbers->setQuery(numbers.sql, numbers.values, *numbers.readOn))
            return; // the list's failure is shown
        useList(m_numbers);
    } else {
        // Every name from the first, whatever name an opener put in the box.
        if (!m_nameCompletion->list(QString()))
            return; // the list's failure is shown
        useList(m_names);
    }
    // The number is picked anew for the type; a customer's name an opener
    // put in the box stays.
    m_billNo->setCurrentIndex(-1);
    m_billNo->setEditText(oldBill ? QString() : kept);
}

void FrmOldBill::useList(PagedListModel *list)
{
    if (m_billNo->model() != list)
        m_billNo->setModel(list);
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
    // The window keeps its two modes' controls; the ledger runs as a
    // report window's run does.
    auto summary = std::make_shared<CustomerLedgerWork::Summary>();
    ReportForm::runPrinted(
        this, m_show, m_state.db(),
        [this, customer = m_billNo->currentText(), summary] {
            return CustomerLedgerWork(m_state.db()).customerLedger(customer, summary);
        },
        [this, summary](const ReportForm::PrintedRows &rows) {
            ReportPreview::reuse(m_preview,
                                 CustomerLedgerWork::customerLedgerReport(
                                     Print::CompanyProfile::of(m_state), *summary, rows),
                                 this);
        });
}
