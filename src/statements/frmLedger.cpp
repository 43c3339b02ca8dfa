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


frmLedger::frmLedger(AppState &state, QWidget *parent)
    : ReportForm(state, description(state, this), nullptr, parent), m_state(state)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void frmLedger::ok()
{
    switch (GoodsReport::modeOf(windowTitle())) {
    case GoodsReport::Mode::Goods:
        run();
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
    const ReportCriteria period = criteria();
    const QString party = partyText();
    ReportForm::runPrinted(
        this, runButton(), m_state.db(),
        [db = &m_state.db(), party, period] {
            return ClientLedger(*db).run(party, period.from, period.to);
        },
        [this, party, period](const PrintedRows &rows) {
            const Print::Listing listing = ClientLedger::listing(
                party, period.from, period.to, ClientLedger::rows(rows, period.from, period.to));
            ReportPreview::reuse(
                m_ledgerPreview,
                Print::listingReport(Print::CompanyProfile::of(m_state), listing), this);
        });
}

ReportForm::Description frmLedger::description(AppState &state, frmLedger *window)
{
    Description report;
    report.name = QStringLiteral("frmLedger");
    report.title = QStringLiteral("Ledger");
    report.sizeTwips = QSize(9480, 1170);
    report.criteria = {
        Criterion::partyBeginning(QStringLiteral("CmbParty"), QStringLiteral("Select Party :-"),
                                  [](const QString &typed) {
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
    // OK runs the report only in the goods report's mode.
    report.buttons = {{Action::Run, QStringLiteral("cmdOK"), QStringLiteral("&OK"), {}, false, true,
                       false, [window] { window->ok(); }},
                      {Action::Exit, QStringLiteral("Command1"), QStringLiteral("E&xit"), {}, false,
                       true}};
    report.result.shows = Result::Shows::Preview;
    report.rules = [&state](const ReportCriteria &criteria) {
        return GoodsReport(state.db()).run(criteria.party, criteria.from, criteria.to);
    };
    report.heading = [window](const ReportCriteria &criteria) {
        return GoodsReport::heading(window->partyText(), criteria.from, criteria.to);
    };
    report.printed = [&state, window](const ReportCriteria &criteria,
                                      const QList<QVariantList> &rows) {
        return Print::listingReport(
            Print::CompanyProfile::of(state),
            GoodsReport::listing(
                GoodsReport::heading(window->partyText(), criteria.from, criteria.to), rows));
    };
    return report;
}
