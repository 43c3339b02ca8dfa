/*
 * Shows the start and end of the financial year in two date boxes and saves them through
 * FinancialYearStore. The constructor builds the controls, opens the database afresh and then
 * loads the stored year; updateClicked() saves both dates together and closes the window on
 * success.
 */
#include "shell/admin/frmFinancialYear.h"

#include "core/AppState.h"
#include "core/Startup.h"
#include "widgets/Controls.h"
#include "widgets/FrameLook.h"
#include "widgets/WindowHelpers.h"
#include "shell/admin/FinancialYearStore.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *boldLabel(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    // Only the weight is changed, so the label still takes its size from the frame.
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    // The buddy makes the letter after "&" in the text a shortcut: Alt+S goes to the starting
    // date, Alt+E to the ending date.
    label->setBuddy(buddy);
    return label;
}

} // namespace

frmFinancialYear::frmFinancialYear(AppState &state, QWidget *parent)
    : QWidget(parent),
      m_state(state),
      m_from(Controls::dateBox("DTPFrom")),
      m_to(Controls::dateBox("DTPTo"))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmFinancialYear"));
    setWindowTitle(QStringLiteral("Financial Year"));
    paintBackground(this);

    QPushButton *update = Controls::button("cmdUpdate", QStringLiteral("&Update"));

    auto *frame = new QGroupBox(QStringLiteral("Financial Year"));
    // The title is blue; the controls keep the window's colours.
    FrameLook::colouredTitle(frame, Qt::blue);
    QFont frameFont = frame->font();
    frameFont.setPointSizeF(9.75);
    frame->setFont(frameFont);
    auto *row = new QHBoxLayout(frame);
    row->addWidget(boldLabel(QStringLiteral("&Starting Date"), m_from));
    row->addWidget(m_from);
    row->addWidget(boldLabel(QStringLiteral("&Ending Date"), m_to));
    row->addWidget(m_to);
    row->addWidget(update);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);

    setTabOrder(m_from, m_to);
    setTabOrder(m_to, update);
    connect(update, &QPushButton::clicked, this, &frmFinancialYear::updateClicked);

    // The connection and the profile are opened afresh, as at every opening.
    OpenDatabase(m_state);
    const auto year = FinancialYearStore(m_state.db()).load();
    // Two things can be absent: the read may fail, which is shown, or it may succeed with no year
    // stored. Either way the boxes keep the dates they were created with.
    if (readOrShow(year) && year->has_value()) {
        m_from->setDate((*year)->start);
        m_to->setDate((*year)->end);
    }
}

void frmFinancialYear::updateClicked()
{
    // The dates are passed on unchecked; whatever save() answers is what the user sees.
    const ActionResult result = FinancialYearStore(m_state.db()).save(m_from->date(), m_to->date());
    showResult(this, result);
    // After a refusal or failure the window stays open with the dates as entered, ready for
    // another try.
    if (result.done)
        closeWindow(this);
}
