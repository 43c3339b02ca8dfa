/*
 * Lets the user pick a purchase order or a stored purchase by number and opens the purchase window
 * on it. Each change of the number is looked up through PurchasePicker, and the match, if there is
 * one, is held in m_choice, the only thing Proceed hands on. The mode decides which numbers are
 * listed, how they are looked up and under which key the choice is passed.
 */
#include "purchasing/FrmPDiAlog.h"

#include "core/AppState.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/OpenedWithValues.h"
#include "widgets/PagedCombo.h"
#include "widgets/WindowHelpers.h"
#include "widgets/WindowRegistry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

const QString kPurchaseWindow = QStringLiteral("FrmPurchase");

} // namespace

FrmPDiAlog::FrmPDiAlog(AppState &state, QWidget *parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("FrmPDiAlog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedToolWindow(this, 9930, 870);
    paintBackground(this, ClassFlexGrid::fromBgr(0xEFEADE));

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *label = new QLabel(QStringLiteral("P.O. No."));
    label->setObjectName(QStringLiteral("Label1"));
    m_number = Controls::typedCombo("CmbPONo");
    // Numbers are typed whole or picked from a list read a page at a time.
    PagedCombo::attach(m_number, m_state.db());
    m_date = new QLabel;
    m_date->setObjectName(QStringLiteral("LblDate"));
    m_date->setMinimumWidth(90);
    m_supplier = new QLabel;
    m_supplier->setObjectName(QStringLiteral("LblSupplier"));
    m_proceed = Controls::button("CmdProceed", QStringLiteral("Proceed"));
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(label);
    row->addWidget(m_number, 1);
    row->addWidget(m_date);
    row->addWidget(m_supplier, 2);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 2);
    layout->addWidget(frame, 1);
    layout->addWidget(m_proceed);

    setDefaultButton(this, m_proceed);
    // Both typing and picking from the list lead to the same lookup. Running it twice for one pick
    // does no harm, as each run starts from an empty choice.
    connect(m_number, &QComboBox::editTextChanged, this, &FrmPDiAlog::numberChanged);
    connect(m_number, &QComboBox::activated, this, &FrmPDiAlog::numberChanged);
    connect(m_proceed, &QPushButton::clicked, this, &FrmPDiAlog::proceed);
    // Comes after the boxes and connections, because setting the mode fills the number list and
    // writes to both labels.
    setMode(Mode::OldPurchases);
    // Centring waits for the event loop, so it happens after the constructor has finished.
    QTimer::singleShot(0, this, [this] { CenterInMainWindow(this); });
}

void FrmPDiAlog::setMode(Mode mode)
{
    // Stored before the list is refilled, since any lookup that sets off reads m_mode.
    m_mode = mode;
    setWindowTitle(mode == Mode::PurchaseOrders ? QStringLiteral("-::- Purchase Orders -::-")
                                                : QStringLiteral("-::- View/Modify Old Purchases -::-"));
    // The list's failure is shown; the box stays empty.
    PagedCombo::relist(m_number, {PurchasePicker::numbersSql(mode)});
    // Called directly because the refill may leave the text as it was; the same number must be
    // looked up again in the new mode.
    numberChanged();
}

void FrmPDiAlog::numberChanged()
{
    const Loaded<std::optional<PurchasePicker::Choice>> choice =
        PurchasePicker(m_state.db()).lookUp(m_mode, m_number->currentText());
    // The old choice goes first, so neither a failed read nor an unknown number leaves the
    // previous one ready for Proceed.
    m_choice.reset();
    if (choice.ok())
        m_choice = *choice;
    else
        readOrShow(choice);
    m_date->setText(m_choice ? m_choice->date : QString());
    m_supplier->setText(m_choice ? m_choice->supplier : QString());
}

void FrmPDiAlog::proceed()
{
    // A number that matched nothing hands nothing over.
    if (!m_choice || m_date->text().isEmpty())
        return;
    // An order number is handed over as text, a purchase number as a 64-bit integer.
    const QString number = m_choice->number;
    if (m_mode == Mode::PurchaseOrders)
        WindowRegistry::instance().open(kPurchaseWindow, {{OpenValue::PurchaseOrder, number}});
    else
        WindowRegistry::instance().open(kPurchaseWindow,
                                        {{OpenValue::PurchaseId, number.toLongLong()}});
    closeWindow(this);
}
