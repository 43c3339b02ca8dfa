/*
 * Shows the reset's check boxes and carries a click on its button through to the finished reset.
 * The click reads the boxes into options, has them checked for forbidden combinations, asks the
 * questions, takes a safety copy and only then hands the steps to LongWork. Any of these stages
 * can end the attempt before the steps begin. Success and Cancel both leave through finish(),
 * which hides the frame and tells the window that holds it.
 */
#include "maintenance/PeriodResetFrame.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "widgets/Controls.h"
#include "maintenance/PeriodReset.h"
#include "maintenance/SteppedChange.h"
#include "maintenance/SteppedWork.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

// The options frame's caption takes more room than the tops allow for: the
// options stand this much lower in a frame this much higher.
constexpr int kCaptionRoom = 120;

// Makes one option box, with `top` given as if the caption took no extra room. The tops run from
// 240 to 3240 in rows of 375; the last lands at 3360 and ends at 3615, inside the frame's height
// of 3735.
QCheckBox *option(QWidget *parent, const char *name, const QString &caption, int top)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    placeInTwips(box, 360, top + kCaptionRoom, 3855, 255);
    return box;
}

} // namespace

// The boxes are created in the order of the options' fields, not from top to bottom; each one's
// `top` decides where it appears. The frame starts hidden, and its owner shows it.
PeriodResetFrame::PeriodResetFrame(AppState &state, QLabel *message, QWidget *parent)
    : QGroupBox(QStringLiteral("-::- Back Up Options -::-"), parent),
      m_state(state),
      m_message(message)
{
    setObjectName(QStringLiteral("FramBackUp"));
    setAutoFillBackground(true);
    m_reset = new QCheckBox(QStringLiteral("-::- Reset The Data Base -::-"), this);
    m_reset->setObjectName(QStringLiteral("ChkReset"));
    placeInTwips(m_reset, 240, 600, 2775, 255);
    m_options = new QGroupBox(QStringLiteral("-::- Resetting Options -::-"), this);
    m_options->setObjectName(QStringLiteral("FramResetOptions"));
    placeInTwips(m_options, 240, 960, 4695, 3615 + kCaptionRoom);
    m_partyBalance = option(m_options, "ChkUpdatePartyOpeningBalance",
                            QStringLiteral("Update Party Opening Balance"), 1740);
    m_keepPriceHistory =
        option(m_options, "ChkKeepPriceHistory", QStringLiteral("Keep Price History"), 2115);
    m_billSeries =
        option(m_options, "ChkUpdateBillSeries", QStringLiteral("Update Bill Series"), 990);
    m_estimates =
        option(m_options, "ChkDeleteAllEstimates", QStringLiteral("Delete All Estimates"), 615);
    m_allBills = option(m_options, "ChkdeleteAllTypeOfBills",
                        QStringLiteral("Delete All Type of Bills"), 240);
    m_customers = option(m_options, "ChkDeleteCustomerInformations",
                         QStringLiteral("Delete customer informations"), 1365);
    m_supplierBalance = option(m_options, "ChkUpdateSupplierOpeningBalance",
                               QStringLiteral("Update Supplier Opening Balance"), 2865);
    m_purchases = option(m_options, "ChkDeletePurchaseRecords",
                         QStringLiteral("Delete Purchase Records"), 3240);
    m_suppliers = option(m_options, "ChkDeleteSupplierInformations",
                         QStringLiteral("Delete Supplier Informations"), 2490);
    m_resetButton = Controls::button("CmdReset", QStringLiteral("Reset Data Base"));
    // Parenting the button to the frame places it there and makes the frame delete it.
    m_resetButton->setParent(this);
    placeInTwips(m_resetButton, 5040, 1320, 1575, 375);
    QPushButton *cancel = Controls::button("CmdCan", QStringLiteral("Cancel"));
    cancel->setParent(this);
    placeInTwips(cancel, 5040, 1920, 1575, 375);
    placeInTwips(this, 0, 0, 6975, 4935);

    // Chains the widgets pair by pair, starting from the reset box. Tab therefore follows this
    // list rather than the rows on screen: the party balance comes first although four options
    // stand above it.
    QWidget *previous = m_reset;
    for (QWidget *next : std::initializer_list<QWidget *>{
             m_partyBalance, m_keepPriceHistory, m_billSeries, m_estimates, m_allBills,
             m_customers, m_supplierBalance, m_purchases, m_suppliers, m_resetButton, cancel}) {
        setTabOrder(previous, next);
        previous = next;
    }

    // clicked comes from the user's own action and not from setChecked, so code that ticks the box
    // must enable the options itself.
    connect(m_reset, &QCheckBox::clicked, this, &PeriodResetFrame::resetTicked);
    connect(m_resetButton, &QPushButton::clicked, this, &PeriodResetFrame::resetClicked);
    connect(cancel, &QPushButton::clicked, this, &PeriodResetFrame::finish);
    hide();
}

// Copies the nine boxes as they stand. The reset box is not among them; resetClicked() tests it
// separately.
PeriodResetOptions PeriodResetFrame::options() const
{
    PeriodResetOptions options;
    options.partyOpeningBalance = m_partyBalance->isChecked();
    options.keepPriceHistory = m_keepPriceHistory->isChecked();
    options.billSeries = m_billSeries->isChecked();
    options.estimates = m_estimates->isChecked();
    options.allBills = m_allBills->isChecked();
    options.customers = m_customers->isChecked();
    options.supplierOpeningBalance = m_supplierBalance->isChecked();
    options.purchases = m_purchases->isChecked();
    options.suppliers = m_suppliers->isChecked();
    return options;
}

void PeriodResetFrame::resetTicked(bool ticked)
{
    // Enabling comes before the focus, since a disabled box cannot take it.
    m_options->setEnabled(ticked);
    if (ticked)
        m_partyBalance->setFocus(Qt::OtherFocusReason);
}

// Hides first, so whoever handles closed() finds the frame already gone from view. The ticks are
// left as they were.
void PeriodResetFrame::finish()
{
    hide();
    emit closed();
}

void PeriodResetFrame::resetClicked()
{
    if (!m_reset->isChecked())
        return;
    const PeriodResetOptions chosen = options();
    // A combination that would count a document twice, or drop balances,
    // is refused before any question.
    if (const QString refused = PeriodReset::refusal(chosen); !refused.isEmpty()) {
        Messages::warning(refused);
        return;
    }
    // Every question is asked before anything is copied or written.
    PeriodReset::Answers answers;
    // A No does not end the reset; it only leaves that answer false, so the step is not added. The
    // else stands for the customers' question, so a third kind of question would need a branch of
    // its own.
    for (const PeriodReset::Asked &asked : PeriodReset::questions(chosen)) {
        const bool yes = Messages::askYesNo(asked.text);
        if (asked.question == PeriodReset::Question::PriceHistory)
            answers.deletePriceHistory = yes;
        else
            answers.deleteCustomers = yes;
    }
    // Without the copy the reset ends here, before any step has been built.
    if (!safetyCopyTaken(m_state))
        return;
    Database &db = m_state.db();
    // Held by a shared pointer because the work built from it keeps using the change. The steps
    // carry their own copy of the options.
    auto change = std::make_shared<SteppedChange>(db, PeriodReset::stepsFor(chosen, answers),
                                                  PeriodReset::failure(), PeriodReset::done());
    LongWork::Work work = steppedWork(db, change, QStringLiteral("period reset"),
                                      QStringLiteral("Reset Data Base"),
                                      [label = m_message](const QString &text) {
                                          if (label)
                                              label->setText(text);
                                      });
    // Has to be set before the work is moved into run().
    work.starter = m_resetButton;
    const LongWork::Result reset = LongWork::run(window(), std::move(work));
    if (!reset.started)
        return;
    // Only success closes the frame. After a failure or a stop it stays open with its ticks, so
    // the user can try again or cancel.
    switch (reset.status) {
    case LongWork::Status::Done:
        Messages::info(reset.message);
        finish();
        break;
    case LongWork::Status::Failed:
        Messages::critical(reset.message);
        break;
    case LongWork::Status::Cancelled:
        // True because the steps share one transaction, which a stop leaves uncommitted.
        Messages::info(QStringLiteral("The reset was stopped; nothing was changed."));
        break;
    }
}
