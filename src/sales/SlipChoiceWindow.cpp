/*
 * Builds the client, slip and date row and keeps its parts in step. A change of client gives the
 * slip list a new query and empties slip and date; a change of slip looks up its date for that
 * client. The date label is also the state that the OK step tests: FrmPendingBills goes on only
 * when it is filled, then opens FrmSales with the slip number and closes itself.
 */
#include "sales/SlipChoiceWindow.h"

#include "core/AppState.h"
#include "core/Dates.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/OpenedWithValues.h"
#include "widgets/PagedListModel.h"
#include "widgets/PrefixCompletion.h"
#include "widgets/WindowHelpers.h"
#include "widgets/WindowRegistry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

SlipChoiceWindow::SlipChoiceWindow(AppState &state, BillSlips::Kind kind, const QString &okCaption,
                                   QWidget *parent)
    : QWidget(parent), m_state(state), m_kind(kind)
{
    paintBackground(this, ClassFlexGrid::fromBgr(0xEFEADE));
    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    m_customer = Controls::typedCombo("CmbCustomer");
    m_slip = Controls::typedCombo("CmbslipNo");
    m_slips = new PagedListModel(state.db(), this);
    m_slips->setOpenEnded(true);
    m_slip->setModel(m_slips);
    // A slip is typed whole or picked: a completer would read every page.
    m_slip->setCompleter(nullptr);
    // For another kind m_names and m_completion stay null: fillClients chooses its path by
    // m_completion, and the loop that connects the failure signal skips the null list.
    if (kind == BillSlips::Kind::Billed) {
        m_names = new PagedListModel(state.db(), this);
        m_names->setOpenEnded(true);
        m_completion = new PrefixCompletion(m_customer, m_names, [](const QString &typed) {
            const BillSlips::ListQuery names = BillSlips::billedNamesQuery(typed);
            return TypeAheadList::Query{names.sql, names.values};
        });
        m_customer->setModel(m_names);
    }
    m_date = new QLabel;
    m_date->setObjectName(QStringLiteral("LblDAte"));
    m_date->setMinimumWidth(90);
    QPushButton *ok = Controls::button("CmdOK", okCaption);
    QPushButton *exit = closeButton(this, "CmdExit");
    auto *clientLabel = new QLabel(QStringLiteral("Client Name"));
    clientLabel->setObjectName(QStringLiteral("Label1"));
    auto *slipLabel = new QLabel(QStringLiteral("Slip No."));
    slipLabel->setObjectName(QStringLiteral("Label2"));

    auto *row = new QHBoxLayout(frame);
    row->addWidget(clientLabel);
    row->addWidget(m_customer, 3);
    row->addWidget(slipLabel);
    row->addWidget(m_slip, 1);
    row->addWidget(m_date);
    row->addWidget(ok);
    row->addWidget(exit);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 2);
    layout->addWidget(frame);

    // Enter in the client box moves on; in the slip box it presses CmdOK.
    handDefaultButtonByFocus(this, ok, m_customer, {m_slip});
    // Queued: a page that fails is found while the list paints, where no box
    // may open.
    for (PagedListModel *list : {m_names, m_slips}) {
        if (list)
            connect(
                list, &PagedListModel::failed, this,
                [](const QString &error) { showReadFailure(error); }, Qt::QueuedConnection);
    }
    // Both signals are connected because editTextChanged follows typing, while activated also
    // fires when the user picks the entry already shown and the text stays the same.
    connect(m_customer, &QComboBox::editTextChanged, this, &SlipChoiceWindow::clientChanged);
    connect(m_customer, &QComboBox::activated, this, &SlipChoiceWindow::clientChanged);
    connect(m_slip, &QComboBox::editTextChanged, this, &SlipChoiceWindow::slipChanged);
    connect(m_slip, &QComboBox::activated, this, &SlipChoiceWindow::slipChanged);
    // The lambda calls the virtual at click time, when the derived object is complete and its own
    // okClicked runs.
    connect(ok, &QPushButton::clicked, this, [this] { okClicked(); });
    // The zero timer waits for the event loop, so the window is centred after the derived
    // constructor has set its size.
    QTimer::singleShot(0, this, [this] { CenterInMainWindow(this); });
    fillClients();
}

QString SlipChoiceWindow::client() const { return m_customer->currentText(); }
QString SlipChoiceWindow::slipText() const { return m_slip->currentText(); }
QString SlipChoiceWindow::dateText() const { return m_date->text(); }

void SlipChoiceWindow::fillClients()
{
    if (m_completion) {
        // Every name from the first, the box empty.
        const QSignalBlocker quiet(m_customer);
        const bool listed = m_completion->list(QString());
        m_customer->setCurrentIndex(-1);
        m_customer->setEditText(QString());
        // When the names could not be listed, the slip list and the date stay as they were.
        if (listed)
            clientChanged();
        return;
    }
    const Loaded<QStringList> clients = BillSlips::clients(m_state.db(), m_kind);
    if (!readOrShow(clients))
        return;
    Controls::fillCombo(m_customer, *clients);
    clientChanged();
}

void SlipChoiceWindow::clientChanged()
{
    const BillSlips::ListQuery slips = BillSlips::slipsQuery(m_kind, client());
    {
        // With signals held, slipChanged cannot run while the list already belongs to the new
        // client and the box still shows the old slip.
        const QSignalBlocker quiet(m_slip);
        m_slips->setQuery(slips.sql, slips.values, *slips.readOn);
        m_slip->setCurrentIndex(-1);
    }
    m_slip->setEditText(QString());
    // Cleared directly, so the old client's date goes even if emptying the slip box raises no
    // signal.
    m_date->clear();
}

void SlipChoiceWindow::slipChanged()
{
    // Runs on each change of the text: typing 125 looks up 1, 12 and 125 in turn, and the label
    // follows the last.
    const Loaded<QDate> date = BillSlips::slipDate(m_state.db(), client(), slipText());
    // The label is emptied before a failure is shown, so a date from an earlier slip does not
    // remain to let CmdOK act.
    m_date->setText(date.ok() && date->isValid() ? Dates::display(*date) : QString());
    if (!date.ok())
        showReadFailure(date.message());
}

FrmPendingBills::FrmPendingBills(AppState &state, QWidget *parent)
    : SlipChoiceWindow(state, BillSlips::Kind::Pending, QStringLiteral("&Bill"), parent)
{
    setObjectName(QStringLiteral("FrmPendingBills"));
    setWindowTitle(QStringLiteral("-::- Pending Bills -::-"));
    setFixedToolWindow(this, 10545, 1035);
}

void FrmPendingBills::okClicked()
{
    if (dateText().isEmpty())
        return;
    const std::optional<qint64> slip = BillSlips::slipNumber(slipText());
    if (!slip)
        return;
    WindowRegistry::instance().open(QStringLiteral("FrmSales"), {{OpenValue::SaleSlip, *slip}});
    closeWindow(this);
}
