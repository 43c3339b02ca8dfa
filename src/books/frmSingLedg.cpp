/*
 * Shows the statement of one account in a ReportForm, as ledger or bank book. The rules run
 * AccountStatement, which is given a Summary that the rules and the window share. When the form
 * signals ran, showSummary copies the figures into the labels, and the ledger then offers to print
 * them. The labels must exist before the first run ends, so the constructor builds them before it
 * connects to ran.
 */
#include "books/frmSingLedg.h"

#include "core/AccountGroups.h"
#include "core/AppState.h"
#include "core/Messages.h"
#include "core/Numbers.h"
#include "widgets/Controls.h"
#include "widgets/ReportPreview.h"
#include "widgets/WindowHelpers.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The grid's width in twips, which its columns share.
constexpr int kGridWidth = 9015;

QLabel *figure(const char *name, const QString &text)
{
    QLabel *label = Controls::namedLabel(name, text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(90);
    Controls::setBold(label, true);
    return label;
}

QLabel *caption(const char *name, const QString &text)
{
    QLabel *label = Controls::namedLabel(name, text);
    Controls::setBold(label, true);
    return label;
}

} // namespace

// Makes the summary and the opener before the base class is built, because ReportForm needs both
// in its own constructor: the rules capture the summary, and the form takes a plain pointer to the
// opener. The private constructor then moves them into the members.
frmSingLedg::frmSingLedg(AppState &state, Kind kind, QWidget *parent)
    : frmSingLedg(state, kind, std::make_shared<AccountStatement::Summary>(),
                  std::make_unique<DocumentOpener>(state.db(),
                                                   kind == Kind::Book
                                                       ? AccountStatement::bookLinks()
                                                       : AccountStatement::ledgerLinks()),
                  parent)
{
}

// The order matters: the base is initialised first, so description copies the shared summary and
// opener.get() is read while the parameters still hold them. Only afterwards are they moved into
// m_summary and m_opener, which owns the opener from then on.
frmSingLedg::frmSingLedg(AppState &state, Kind kind,
                         std::shared_ptr<AccountStatement::Summary> summary,
                         std::unique_ptr<DocumentOpener> opener, QWidget *parent)
    : ReportForm(state, description(state, kind, summary), opener.get(), parent),
      m_state(state),
      m_kind(kind),
      m_summary(std::move(summary)),
      m_opener(std::move(opener))
{
    setAttribute(Qt::WA_DeleteOnClose);
    placeStatement();
    // The figures are filled in first, so they already stand behind the question about printing.
    // The focus goes to the grid last, since the question box takes it while open.
    connect(this, &ReportForm::ran, this, [this] {
        showSummary();
        if (m_kind == Kind::Ledger)
            offerPrint();
        view()->setFocus();
    });
}

// Static, so it can run while the window is still being constructed; what it needs comes in as
// arguments.
ReportForm::Description frmSingLedg::description(
    AppState &state, Kind kind, std::shared_ptr<AccountStatement::Summary> summary)
{
    const bool book = kind == Kind::Book;
    Description report;
    report.name = book ? QStringLiteral("frmBankBook") : QStringLiteral("frmSingLedg");
    report.title = book ? QStringLiteral("Bank Book") : QStringLiteral("Ledger");
    report.sizeTwips = book ? QSize(9495, 6885) : QSize(9525, 6900);
    const AccountGroups::AccountList accounts =
        book ? AccountGroups::cashAndBank() : AccountGroups::everyAccount();
    report.criteria = {
        Criterion::partyBeginning(QStringLiteral("CmbParty"), QStringLiteral("Select Party :-"),
                                  [accounts](const QString &typed) {
                                      // The statement and its values come from the same captured
                                      // list, so marks and values agree: two bounds for the typed
                                      // beginning, then one value a group. The bank book's three
                                      // groups make five values, the ledger's list without groups
                                      // makes two.
                                      return TypeAheadList::Query{
                                          accounts.beginningSql(),
                                          accounts.beginningValues(typed)};
                                  },
                                  QStringLiteral("Label2"))
            .stretching(),
        Criterion::from(QStringLiteral("DTPFrom"), QStringLiteral("From:-")),
        Criterion::to(QStringLiteral("DTPTo"), QStringLiteral("To:-"))};
    report.buttons = {{Action::Run, QStringLiteral("cmdOK"), QStringLiteral("&OK"), {}, false, true},
                      {Action::Exit, QStringLiteral("Command1"), QStringLiteral("E&xit"), {}, false,
                       true}};
    report.result.name = QStringLiteral("Grid");
    report.result.captions = AccountStatement::captions();
    report.result.widthsTwips = AccountStatement::widthsTwips(kGridWidth);
    report.result.totalsRow = PagedListModel::TotalsRow::Captioned;
    // Date, Type, Vch./Bill No, Account: a sale line's account is its bill type.
    report.document = {1, 3, 2, 3, 0};
    // The bank book asks for the whole history and the ledger for the period; the dates of the
    // criteria are passed either way.
    const AccountStatement::Span span =
        book ? AccountStatement::Span::WholeHistory : AccountStatement::Span::Period;
    // The state is held by reference and must outlive the window. The summary is held as a shared
    // pointer, so a run writes to the same object that showSummary reads.
    report.rules = [&state, span, summary](const ReportCriteria &criteria) {
        return AccountStatement(state.db())
            .run({criteria.party, criteria.from, criteria.to, span}, summary);
    };
    return report;
}

// Rebuilds the form's lower part as a frame: the opening balance above the grid, the totals and
// the closing balance below it.
void frmSingLedg::placeStatement()
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::Box);
    auto *inside = new QVBoxLayout(frame);
    // The grid takes what it can of the window's width, as its columns ask.
    inside->setContentsMargins(4, 4, 4, 4);
    layout()->setContentsMargins(6, 6, 6, 6);

    auto *top = new QHBoxLayout;
    top->addWidget(caption("Label1", QStringLiteral("Account :")));
    m_group = caption("lblAcc", QString());
    top->addWidget(m_group, 1);
    top->addWidget(caption("Label8", QStringLiteral("Opening Balance  :")));
    m_opening = figure("lblOpnBal", QStringLiteral("0"));
    top->addWidget(m_opening);
    top->addWidget(caption("Label3", QStringLiteral("Dr")));
    inside->addLayout(top);

    QAbstractItemView *grid = view();
    // This only takes the grid out of the form's layout; the widget lives on and moves into the
    // frame with its model and connections.
    layout()->removeWidget(grid);
    inside->addWidget(grid, 1);

    auto *totals = new QHBoxLayout;
    totals->addStretch(1);
    m_debit = figure("lblDr", QStringLiteral("Debit"));
    m_credit = figure("lblCr", QStringLiteral("Credit"));
    totals->addWidget(m_debit);
    totals->addWidget(m_credit);
    totals->addSpacing(110);
    inside->addLayout(totals);

    auto *closing = new QHBoxLayout;
    closing->addStretch(1);
    closing->addWidget(caption("Label6", QStringLiteral("Closing Balance  :")));
    m_closing = figure("lblClBal", QStringLiteral("0"));
    closing->addWidget(m_closing);
    m_side = caption("lblDC", QStringLiteral("0"));
    m_side->setMinimumWidth(30);
    closing->addWidget(m_side);
    inside->addLayout(closing);

    // The cast is unchecked and needs ReportForm's layout to be a vertical box. The stretch of 1
    // gives the frame the spare height.
    static_cast<QVBoxLayout *>(layout())->addWidget(frame, 1);
}

void frmSingLedg::showSummary()
{
    const AccountStatement::Summary &summary = *m_summary;
    m_group->setText(summary.group);
    // The opening balance keeps its sign, because the caption beside it is a fixed "Dr". The
    // closing balance drops its sign and leaves the side to side(): a closing of -250 is passed on
    // as 250.
    m_opening->setText(Numbers::numberText(summary.opening));
    m_debit->setText(Numbers::numberText(summary.debit));
    m_credit->setText(Numbers::numberText(summary.credit));
    m_closing->setText(Numbers::numberText(std::fabs(summary.closing)));
    m_side->setText(summary.side());
}

// Prints from *m_summary, so it belongs after a finished run. Answering no leaves the statement on
// the screen as it is.
void frmSingLedg::offerPrint()
{
    if (!Messages::askYesNo(QStringLiteral("Want to Print Ledger?")))
        return;
    // The first page shows at once; the lines after it are read as the
    // preview lays its pages out.
    ReportPreview::reuse(m_preview,
                         AccountStatement::printed(Print::CompanyProfile::of(m_state), *m_summary,
                                                   m_state.db()),
                         this);
}
