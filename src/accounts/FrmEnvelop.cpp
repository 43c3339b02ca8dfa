/*
 * Opens a preview of an envelope report for an account chosen by name. The constructor fills the
 * combo box once from the database; pressing Print takes the text in the box, reads the addresses
 * stored under that name and passes them to the preview. The database is reached through the
 * application state held by reference, so that state must outlive the window.
 */
#include "accounts/FrmEnvelop.h"

#include "accounts/EnvelopePrint.h"
#include "core/AppState.h"
#include "core/Messages.h"
#include "widgets/Controls.h"
#include "widgets/ReportPreview.h"
#include "widgets/WindowHelpers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

FrmEnvelop::FrmEnvelop(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_customer(Controls::typedCombo("CmbCustomer"))
{
    setObjectName(QStringLiteral("FrmEnvelop"));
    setWindowTitle(QStringLiteral("-::- Envelop Printing -::-"));
    setFixedToolWindow(this, 7635, 930);
    paintBackground(this);

    auto *label = new QLabel(QStringLiteral("Customer Name"));
    label->setBuddy(m_customer);
    m_customer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QPushButton *printButton = Controls::button("CmdPrint", QStringLiteral("Print"));
    QPushButton *exitButton = Controls::button("CmdExit", QStringLiteral("E&xit"));

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_customer, 1);
    layout->addWidget(printButton);
    layout->addWidget(exitButton);
    setTabOrder(m_customer, printButton);
    setTabOrder(printButton, exitButton);

    setDefaultButton(this, printButton);
    setCancelButton(this, exitButton);
    connect(printButton, &QPushButton::clicked, this, &FrmEnvelop::print);
    connect(exitButton, &QPushButton::clicked, this, [this] { closeWindow(this); });

    // The names are read once, when the window opens.
    const Loaded<QStringList> names = EnvelopePrint(m_state.db()).accountNames();
    if (readOrShow(names))
        Controls::fillCombo(m_customer, *names);
}

void FrmEnvelop::print()
{
    // Trimming serves the blank test only: three spaces are refused, but " Cash" is looked up with
    // its leading space.
    const QString name = m_customer->currentText();
    if (name.trimmed().isEmpty()) {
        Messages::info(QStringLiteral("Please Select A Customer Name First..."));
        m_customer->setFocus();
        return;
    }
    const Loaded<QList<EnvelopeAddress>> addresses = EnvelopePrint(m_state.db()).addresses(name);
    // A failed read ends here; a good read that finds nothing goes on to the message below, which
    // repeats the name.
    if (!readOrShow(addresses))
        return;
    if (addresses->isEmpty()) {
        Messages::info(QStringLiteral("There is no ledger account named \"%1\".").arg(name));
        m_customer->setFocus();
        return;
    }
    // The QPointer turns null when the preview is destroyed, so a closed one is not mistaken for a
    // live one.
    ReportPreview::reuse(m_preview, EnvelopePrint::report(*addresses), this);
}
