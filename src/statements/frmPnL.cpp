/*
 * Shows the profit and loss statement in a grid and, over it, the list behind the cell the user
 * enters. A run asks ProfitAndLoss for the statement. Entering a cell turns its column and text
 * into a listing, whose kind then settles captions, widths, alignment and whether rows lead to a
 * document. A new ProfitAndLoss is made for each run and each listing, so no figures are kept here
 * between them.
 */
#include "statements/frmPnL.h"

#include "core/AppState.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/PagedListModel.h"
#include "statements/ProfitAndLoss.h"

#include <QTableWidget>

namespace {

constexpr int kGridWidth = 9615; // twips
constexpr int kListWidth = 9585;

// Used both as the window's title and for the spreadsheet export, so the two stay the same.
const QString kCaption = QStringLiteral("Profit & Loss A/c");

} // namespace

frmPnL::frmPnL(AppState &state, QWidget *parent)
    : frmPnL(state, std::make_unique<DocumentOpener>(state.db(), ProfitAndLoss::documentLinks()),
             parent)
{
}

// The base is initialised ahead of m_opener, so it takes the raw pointer before the move; the
// opener keeps its address when ownership passes on.
frmPnL::frmPnL(AppState &state, std::unique_ptr<DocumentOpener> opener, QWidget *parent)
    : ReportForm(state, description(state, this), opener.get(), parent), m_opener(std::move(opener))
{
    setAttribute(Qt::WA_DeleteOnClose);
}

ReportForm::Description frmPnL::description(AppState &state, frmPnL *window)
{
    Description report;
    report.name = QStringLiteral("frmPnL");
    report.title = kCaption;
    report.sizeTwips = QSize(9900, 5820);
    report.background = ClassFlexGrid::fromBgr(0xC0E0FF);
    report.bandName = QStringLiteral("Frame2");
    report.buttons = {{Action::Run, QStringLiteral("Okbtn"), QStringLiteral("&Details"),
                       QStringLiteral("Click Here to View the Report"), false, true},
                      {Action::Own, QStringLiteral("CmdPrint"), QStringLiteral("&Print "), {},
                       false, false, true, [window] { window->exportStatement(); }}};
    report.result.shows = Result::Shows::Grid;
    report.result.name = QStringLiteral("Grid");
    report.result.captions = ProfitAndLoss::statementCaptions();
    // A part of the grid's width, rounded to the nearest twip: share(3) is 3205 and share(6.3) is
    // 1526, from 1526.19. The four columns add up to 9462, which stays inside the 9615 of the
    // grid.
    const auto share = [](double part) { return int(kGridWidth / part + 0.5); };
    report.result.widthsTwips = {share(3), share(6.3), share(3), share(6.3)};
    report.result.totalsRow = PagedListModel::TotalsRow::Captioned; // none: nothing totalled
    // Any cell may be current: the head and the column it stands in decide
    // what Enter lists.
    report.result.picksCells = true;
    report.result.headedByRun = true;
    report.rules = [&state](const ReportCriteria &) { return ProfitAndLoss(state.db()).run(); };

    DrillDown drill;
    drill.name = QStringLiteral("Grid1");
    drill.listing = [&state, window](int row, int column) {
        // A negative column means there is no cell to read, so an empty head is passed and the
        // grid is not asked for one.
        const ProfitAndLoss::Listing listing = ProfitAndLoss::listingAt(
            column, column < 0 ? QString() : window->rows()->value(row, column).toString());
        // The postings of the last group go at every Enter, whatever it lists.
        Listing listed;
        listed.run = ProfitAndLoss(state.db()).list(listing);
        listed.lists = listing.lists();
        listed.captions = ProfitAndLoss::captions(listing);
        listed.widthsTwips = ProfitAndLoss::widths(listing, kListWidth);
        const bool postings = listing.kind == ProfitAndLoss::Listing::Kind::Postings;
        // The first of two neighbouring figure columns: postings have theirs in 5 and 6, other
        // listings in 4 and 5. These two are aligned right and the rest left.
        const int figures = postings ? 5 : 4;
        for (int c = 0; c < listed.captions.size(); ++c)
            listed.alignments.insert(c, c >= figures && c < figures + 2 ? Qt::AlignRight
                                                                        : Qt::AlignLeft);
        // A stock row has no document.
        if (postings)
            listed.document = {2, 3, 4, 1, ProfitAndLoss::kPostingDayColumn};
        // A listing is returned even when there is nothing to list; its lists flag tells the form
        // so.
        return std::optional<Listing>(listed);
    };
    report.drillDown = drill;
    return report;
}

bool frmPnL::exportStatement()
{
    QString name = QStringLiteral("Report1");
    // The cast gives null for a view of another type, so the result has to stay a table grid for
    // the export to have its source.
    return ClassFlexGrid::printFLEXinExcel(name, qobject_cast<QTableWidget *>(view()), kCaption,
                                           4, 0);
}
