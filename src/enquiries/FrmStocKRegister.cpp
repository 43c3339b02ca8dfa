/*
 * Lists the items of a category and shows, beside them, the stock figures and the incoming and
 * outgoing lines of the current item. The base form lists the items again as the category or the
 * typed text changes. Each move of the current row calls showItem(), which reads the figures first
 * and fills the two line lists if the item was found. The item it remembers is also the one
 * printDetails() prints, so the print follows the register and not the criteria alone.
 */
#include "enquiries/FrmStocKRegister.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "print/CompanyHeader.h"
#include "print/ListingReport.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/PagedList.h"
#include "widgets/ReportForm.h"
#include "widgets/ReportPreview.h"
#include "widgets/WindowHelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kBackground = ClassFlexGrid::fromBgr(0xC0E0FF);
const QColor kDarkBlue = ClassFlexGrid::fromBgr(0x800000);

// Text on dark blue in a bold font. The fill must be switched on, since a label does not paint its
// palette's Window colour by itself.
void colour(QLabel *label, const QColor &text)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, kDarkBlue);
    palette.setColor(QPalette::WindowText, text);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setBold(true);
    label->setFont(font);
}

// The picker's captions as the register's: bold green on dark blue.
void captionLooks(QWidget *widget)
{
    // May be handed the input as well as its caption; anything that is not a label keeps its
    // looks.
    if (auto *label = qobject_cast<QLabel *>(widget))
        colour(label, ClassFlexGrid::fromBgr(0x00FF00));
}

QLabel *captionLabel(const char *name, const QString &text)
{
    QLabel *label = Controls::namedLabel(name, text);
    colour(label, ClassFlexGrid::fromBgr(0x00FF00));
    return label;
}

QLabel *figureLabel(const char *name)
{
    QLabel *label = Controls::namedLabel(name);
    colour(label, Qt::white);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Keeps room for the figure, so the row does not collapse when BlankMe() empties it.
    label->setMinimumWidth(90);
    return label;
}

// Makes one side of the register, so both sides number, total and align alike. Captions and widths
// are missing here because showItem() sets them once a query has been accepted. The list has no
// parent until a layout takes it.
PagedList *lineList(Database &db, const char *name)
{
    auto *list = new PagedList(db);
    list->setObjectName(QString::fromLatin1(name));
    list->list()->setRowNumberColumn(0);
    list->list()->setTotalsRow(PagedListModel::TotalsRow::Numbered);
    list->list()->setTotalColumns({StockRegister::kQuantityColumn});
    list->list()->setStockColumn(StockRegister::kQuantityColumn);
    list->list()->setColumnAlignment(StockRegister::kQuantityColumn, Qt::AlignRight | Qt::AlignVCenter);
    return list;
}

} // namespace

// The description is made while the base is being built, before m_register exists. It may
// therefore store `this` for the print button but must not use the window's members.
FrmStocKRegister::FrmStocKRegister(AppState &state, QWidget *parent)
    : ReportForm(state, description(state, this), nullptr, parent),
      m_state(state),
      m_register(state.db(), state.BusinessMode)
{
    setAttribute(Qt::WA_DeleteOnClose);
    Database &db = state.db();

    QGroupBox *registerFrame = Controls::frame("Frame1");
    m_item = Controls::namedLabel("lblItem", QStringLiteral("Item Name"));
    QFont itemFont = m_item->font();
    itemFont.setBold(true);
    itemFont.setPointSizeF(9.75);
    m_item->setFont(itemFont);
    m_item->setAlignment(Qt::AlignCenter);
    m_incoming = lineList(db, "ListView1");
    m_outgoing = lineList(db, "ListView2");
    auto *registerLayout = new QGridLayout(registerFrame);
    registerLayout->addWidget(captionLabel("Label2", QStringLiteral("In-Coming")), 0, 0);
    registerLayout->addWidget(captionLabel("Label3", QStringLiteral("Out-Going")), 0, 1);
    registerLayout->addWidget(m_item, 1, 0, 1, 2);
    registerLayout->addWidget(m_incoming, 2, 0);
    registerLayout->addWidget(m_outgoing, 2, 1);
    // Spare height goes to the row of the two lists; the captions and the item name keep theirs.
    registerLayout->setRowStretch(2, 1);

    m_opening = figureLabel("LblOpeningStock");
    m_incomings = figureLabel("LblIncomings");
    m_outgoings = figureLabel("LblOutgoings");
    m_closing = figureLabel("LblClosingStock");
    auto *figures = new QHBoxLayout;
    figures->addWidget(captionLabel("Label7", QStringLiteral("Opening Stock : ")));
    figures->addWidget(m_opening);
    figures->addWidget(captionLabel("Label5", QStringLiteral("Incomings : ")));
    figures->addWidget(m_incomings);
    figures->addWidget(captionLabel("Label9", QStringLiteral("Outgoings : ")));
    figures->addWidget(m_outgoings);
    figures->addWidget(captionLabel("Label4", QStringLiteral("Closing Stock : ")));
    figures->addWidget(m_closing);
    figures->addStretch(1);

    // The item list at the left, the register of the item picked beside it.
    auto *page = static_cast<QVBoxLayout *>(layout());
    // The place has to be read before the view is removed, as indexOf() would then give -1. The
    // new row of lists goes in at the same spot.
    const int at = page->indexOf(view());
    page->removeWidget(view());
    auto *lists = new QHBoxLayout;
    // The two numbers are stretch factors: the item list gets 4335 of 16860 parts, about 26 per
    // cent of the width, and the register the rest.
    lists->addWidget(view(), 4335);
    lists->addWidget(registerFrame, 12525);
    page->insertLayout(at, lists, 1);
    page->addLayout(figures);

    // The window's own connection state is read as it opens; the work table
    // of the last print goes.
    const ActionResult cleared = m_register.clearDetails();
    // A failure is shown, but the window still opens.
    if (!cleared.done)
        showResult(this, cleared);

    // The register follows the row the selection moved to, by a key or by
    // the mouse.
    connect(view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showItem(); });
}

ReportForm::Description FrmStocKRegister::description(AppState &state, FrmStocKRegister *window)
{
    Description report;
    report.name = QStringLiteral("FrmStocKRegister");
    report.title = QStringLiteral("-::- Stock Register -::-");
    // In twips, 1440 to the inch: about 1142 by 606 pixels at 96 dpi.
    report.sizeTwips = QSize(17130, 9090);
    report.background = kBackground;
    report.band = Band::Group;
    report.bandName = QStringLiteral("Frame2");
    // The same name labels the criterion and is compared with criteria.changed in the rules, so
    // both use this one string.
    const QString category = QStringLiteral("CmbCategory");
    report.criteria = {
        Criterion::party(category, QStringLiteral("Item &Category"),
                         [&state] {
                             // Makes a register of its own for the call, because m_register is not
                             // yet built when the form receives this description.
                             return StockRegister(state.db(), state.BusinessMode).categories();
                         },
                         QStringLiteral("Label1"))
            .looking(captionLooks)
            .stretching(),
        Criterion::text(QStringLiteral("txtItem"), QStringLiteral("&Item"), QString(),
                        QStringLiteral("Label6"))
            .looking(captionLooks)
            .stretching()};
    // The print is kept for its work table, never offered.
    ReportForm::Button print{Action::Own, QStringLiteral("CmdPrint"), QStringLiteral("&Print")};
    print.hidden = true;
    // The pointer is stored now and used at a click, when the window is complete.
    print.does = [window] { window->printDetails(); };
    report.buttons = {print, {Action::Exit, QStringLiteral("CmdExit"), QStringLiteral("E&xit")}};
    report.result.name = QStringLiteral("LstItemCode");
    report.result.captions = StockRegister::itemCaptions();
    report.result.widthsTwips = StockRegister::itemWidths();
    report.result.rowNumberColumn = 0;
    report.result.totalsRow = PagedListModel::TotalsRow::Captioned; // no totals row
    // A new category lists all its items; the typed beginning narrows them
    // as it changes.
    report.rules = [category](const ReportCriteria &criteria) {
        // `changed` holds the name of the criterion that caused the run. If that is the category,
        // an empty beginning is passed and the whole category is listed; otherwise the typed text
        // is used.
        const StockRegister::Query items = StockRegister::items(
            criteria.party, criteria.changed == category ? QString() : criteria.text);
        ReportRun run;
        run.sql = items.sql;
        run.values = items.values;
        return run;
    };
    // There is no run button here, so the list depends on being run as the criteria change.
    report.runsAsTyped = true;
    return report;
}

// Brings the whole register in line with the current row. The item code is read from column 1 and
// the name from column 2, after the row number in column 0.
void FrmStocKRegister::showItem()
{
    const int row = view()->currentIndex().row();
    const QVariant code = rows()->value(row, 1);
    // There may be no current row, for instance while the item list is replaced. The register then
    // keeps the item last shown.
    if (row < 0 || !code.isValid())
        return;
    const QString category = criteria().party;
    // Remembered for printDetails(), which must print this item even if the list has changed
    // since.
    m_itemCode = code.toString();
    m_item->setText(rows()->value(row, 2).toString());
    const Loaded<StockRegister::Figures> figures = m_register.figures(category, m_itemCode);
    if (!readOrShow(figures))
        return;
    m_opening->setText(figures->opening);
    m_incomings->setText(figures->incomings);
    m_outgoings->setText(figures->outgoings);
    m_closing->setText(figures->closing);
    // An item that was not found keeps the opening figure just set; the other three are blanked
    // and no lines are read.
    if (!figures->found) {
        BlankMe();
        return;
    }
    // The whole-order setting goes in before the query it is meant for. Captions and widths follow
    // only when setQuery() reports success.
    const auto fill = [](PagedList *list, const StockRegister::Query &lines) {
        list->list()->setWholeOrder(true);
        if (list->list()->setQuery(lines.sql, lines.values)) {
            list->list()->setCaptions(StockRegister::lineCaptions());
            list->setColumnWidths(StockRegister::lineWidths());
        }
    };
    // Both lists get the category and code the figures were read with, so lines and figures
    // describe the same item.
    fill(m_incoming, StockRegister::incomingLines(category, m_itemCode));
    fill(m_outgoing, StockRegister::outgoingLines(category, m_itemCode));
}

// Leaves the opening stock alone, as showItem() has already set it when it calls this.
void FrmStocKRegister::BlankMe()
{
    m_incomings->clear();
    m_outgoings->clear();
    m_closing->clear();
}

void FrmStocKRegister::printDetails()
{
    // The work table filled and read as a report only printed is.
    ReportForm::runPrinted(
        this, nullptr, m_state.db(),
        [this, category = partyText(), itemCode = m_itemCode,
         itemName = m_item->text()] {
            // Works on copies of the category, code and name taken when the print was asked for,
            // so a later move in the item list cannot change what is printed. The details are
            // drawn up as of today.
            return m_register.details(category, itemCode, itemName, QDate::currentDate());
        },
        [this, itemName = m_item->text()](const ReportForm::PrintedRows &rows) {
            // Receives the rows once they have been read and lays them out under the register's
            // detail captions, headed with the item's name as it was copied.
            Print::Listing listing;
            listing.caption = QStringLiteral("Stock Report");
            listing.heading = QStringLiteral("Stock Report of ") + itemName;
            for (const QString &caption : StockRegister::detailCaptions())
                listing.columns.append({caption});
            listing.rows = rows;
            // m_preview is handed over so that a later print can use the same preview again.
            ReportPreview::reuse(
                m_preview, Print::listingReport(Print::CompanyProfile::of(m_state), listing), this);
        });
}
