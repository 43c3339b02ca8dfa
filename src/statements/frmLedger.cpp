/*
 * Takes a party and a period and, on OK, shows a goods report or a ledger preview or checks the
 * party, as the window's caption decides. The OK button carries its own handler, which leads to
 * ok(). The caption is read at each OK, so an opener can set it after the window is built. Both
 * reports go through m_preview, and the rows come from ClientLedger or GoodsReport under the
 * company's heading.
 */
#include "statements/frmLedger.h"

#include "core/AccountGroups.h"
#include "core/AppState.h"
#include "print/CompanyHeader.h"
#include "print/ListingReport.h"
#include "widgets/Controls.h"
#include "widgets/ReportPreview.h"
#include "widgets/WindowHelpers.h"
#include "core/Dates.h"
#include "statements/ClientLedger.h"
#include "statements/GoodsReport.h"


// The static description gets this before m_state and m_preview exist, so it stores the pointer in
// the OK handler without using it. No opener is passed, as the window lists no rows from which a
// document could be opened.
frmLedger::frmLedger(AppState &state, QWidget *parent)
    : ReportForm(state, description(this), nullptr, parent), m_state(state)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void frmLedger::ok()
{
    // The caption's text steers the window: a change to its wording where it is set can choose
    // another branch here.
    switch (GoodsReport::modeOf(windowTitle())) {
    case GoodsReport::Mode::Goods:
        previewGoods();
        return;
    case GoodsReport::Mode::ManualLedger: {
        const ActionResult checked = GoodsReport::manualLedger(partyText());
        if (!checked.done)
            showResult(this, checked);
        return;
    }
    case GoodsReport::Mode::LedgerPreview:
        previewLedger();
        return;
    }
}

void frmLedger::previewLedger()
{
    // Read once, so both ends of the period come from the same state of the fields.
    const ReportCriteria period = criteria();
    // m_preview is a QPointer, so it reads as null once the preview has been deleted and does not
    // dangle between two clicks on OK.
    ReportPreview::reuse(
        m_preview,
        Print::listingReport(Print::CompanyProfile::of(m_state),
                             ClientLedger::preview(m_state.db(), partyText(), period.from,
                                                   period.to)),
        this);
}

void frmLedger::previewGoods()
{
    const ReportCriteria period = criteria();
    // The heading is made from the party's text as it stands in the box, while the rows are chosen
    // by the criterion's party value. The same two dates go to both, so the heading names the
    // period that is listed.
    ReportPreview::reuse(
        m_preview,
        Print::listingReport(
            Print::CompanyProfile::of(m_state),
            GoodsReport::preview(m_state.db(),
                                 GoodsReport::heading(partyText(), period.from, period.to),
                                 period.party, period.from, period.to)),
        this);
}

ReportForm::Description frmLedger::description(frmLedger *window)
{
    Description report;
    report.name = QStringLiteral("frmLedger");
    report.title = QStringLiteral("Ledger");
    report.sizeTwips = QSize(9480, 1170);
    report.criteria = {
        Criterion::partyBeginning(QStringLiteral("CmbParty"), QStringLiteral("Select Party :-"),
                                  [](const QString &typed) {
                                      // The query and its bound value come from the same account
                                      // list, so the placeholders and values fit each other. It is
                                      // built anew for each typed beginning.
                                      const AccountGroups::AccountList every =
                                          AccountGroups::everyAccount();
                                      return TypeAheadList::Query{every.beginningSql(),
                                                                  every.beginningValues(typed)};
                                  },
                                  QStringLiteral("Label2"))
            .stretching(),
        Criterion::from(QStringLiteral("DTPFrom"), QStringLiteral("From:-"))
            .startingAt(QDate(2007, 4, 25)),
        Criterion::to(QStringLiteral("DTPTo"), QStringLiteral("To:-"))};
    // OK becomes the default button once To has had the focus, and stays it
    // (the window shows no rows to take it back).
    report.buttons = {{Action::Run, QStringLiteral("cmdOK"), QStringLiteral("&OK"), {}, false, true,
                       false, [window] { window->ok(); }},
                      {Action::Exit, QStringLiteral("Command1"), QStringLiteral("E&xit"), {}, false,
                       true}};
    // No rows on screen: OK shows a preview (ok()).
    report.result.shows = Result::Shows::Preview;
    return report;
}
