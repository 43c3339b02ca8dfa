#include "enquiries/FrmStocKRegister.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "core/print/CompanyHeader.h"
#include "core/print/ListingReport.h"
#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/Controls.h"
#include "core/widgets/PagedList.h"
#include "core/widgets/ReportForm.h"
#include "core/widgets/ReportPreview.h"
#include "core/widgets/WindowHelpers.h"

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
    label->setMinimumWidth(90);
    return label;
}

PagedList *lineList(Database &db, const char *name)
{
    auto *list = new PagedList(db);
    list->setObjectName(QString::fromLatin1(name));
    list->list()->setRowNumberColumn(0);
    list->list()->setTotalsRow(PagedListModel::TotalsRow::Numbered);
    list->list()->setTotalColumns({StockRegister::kQuantityColumn});
    list->list()->setColumnAlignment(StockRegister::kQuantityColumn, Qt::AlignRight | Qt::AlignVCenter);
    return list;
}

} // namespace

FrmStocKRegister::FrmStocKRegister(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_register(state.db(), state.BusinessMode)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FrmStocKRegister"));
    setWindowTitle(QStringLiteral("-::- Stock Register -::-"));
    paintBackground(this, kBackground);

    Database &db = state.db();
    QGroupBox *picker = Controls::frame("Frame2");
    m_category = Controls::typedCombo("CmbCategory");
    m_search = Controls::lineEdit("txtItem");
    m_items = new PagedList(db);
    m_items->setObjectName(QStringLiteral("LstItemCode"));
    m_items->list()->setRowNumberColumn(0);
    m_items->list()->setKeyColumns({1, 2});
    auto *pickerLayout = new QVBoxLayout(picker);
    QLabel *categoryCaption = captionLabel("Label1", QStringLiteral("Item &Category"));
    categoryCaption->setBuddy(m_category);
    QLabel *itemCaption = captionLabel("Label6", QStringLiteral("&Item"));
    itemCaption->setBuddy(m_search);
    pickerLayout->addWidget(categoryCaption);
    pickerLayout->addWidget(m_category);
    pickerLayout->addWidget(itemCaption);
    pickerLayout->addWidget(m_search);
    pickerLayout->addWidget(m_items, 1);

    QGroupBox *registerFrame = Controls::frame("Frame1");
    m_item = Controls::namedLabel("lblItem", QStringLiteral("Item Name"));
    QFont itemFont = m_item->font();
    itemFont.setBold(true);
    itemFont.setPointSizeF(9.75);
    m_item->setFont(itemFont);
    m_item->setAlignment(Qt::AlignCenter);
    m_purchases = lineList(db, "ListView1");
    m_sales = lineList(db, "ListView2");
    auto *registerLayout = new QGridLayout(registerFrame);
    registerLayout->addWidget(captionLabel("Label2", QStringLiteral("In-Coming")), 0, 0);
    registerLayout->addWidget(captionLabel("Label3", QStringLiteral("Out-Going")), 0, 1);
    registerLayout->addWidget(m_item, 1, 0, 1, 2);
    registerLayout->addWidget(m_purchases, 2, 0);
    registerLayout->addWidget(m_sales, 2, 1);
    registerLayout->setRowStretch(2, 1);

    m_opening = figureLabel("LblOpeningStock");
    m_incomings = figureLabel("LblIncomings");
    m_outgoings = figureLabel("LblOutgoings");
    m_closing = figureLabel("LblClosingStock");
    m_print = Controls::button("CmdPrint", QStringLiteral("&Print"));
    m_print->hide();
    QPushButton *exit = closeButton(this, "CmdExit", QStringLiteral("E&xit"));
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
    figures->addWidget(m_print);
    figures->addWidget(exit);

    auto *lists = new QHBoxLayout;
    lists->addWidget(picker, 4335);
    lists->addWidget(registerFrame, 12525);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(figures);
    setFixedToolWindow(this, 17130, 9090);

    // The window's own connection state is read as it opens; the work table
    // of the last print goes.
    Controls::fillComboOrShow(m_category, m_register.categories());
    const ActionResult cleared = m_register.clearDetails();
    if (!cleared.done)
        showResult(this, cleared);

    // A new category lists all its items; the typed beginning narrows them
    // as it changes.
    connect(m_category, &QComboBox::currentTextChanged, this, [this] { listItems({}); });
    connect(m_search, &QLineEdit::textChanged, this, &FrmStocKRegister::listItems);
    // The register follows the row the selection moved to, by a key or by
    // the mouse.
    connect(m_items->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showItem(); });
    connect(m_print, &QPushButton::clicked, this, &FrmStocKRegister::printDetails);
}

void FrmStocKRegister::listItems(const QString &typed)
{
    const StockRegister::Query items = StockRegister::items(m_category->currentText(), typed);
    if (m_items->list()->setQuery(items.sql, items.values)) {
        m_items->list()->setCaptions(StockRegister::itemCaptions());
        m_items->setColumnWidths(StockRegister::itemWidths());
    }
}

void FrmStocKRegister::showItem()
{
    const QVariantList keys = m_items->keysAt(m_items->currentIndex());
    if (keys.size() < 2 || !keys.at(0).isValid())
        return;
    const QString category = m_category->currentText().trimmed();
    m_itemCode = keys.at(0).toString();
    m_item->setText(keys.at(1).toString());
    const Loaded<StockRegister::Figures> figures = m_register.figures(category, m_itemCode);
    if (!readOrShow(figures))
        return;
    m_opening->setText(figures->opening);
    m_incomings->setText(figures->incomings);
    m_outgoings->setText(figures->outgoings);
    m_closing->setText(figures->closing);
    if (!figures->found) {
        BlankMe();
        return;
    }
    const auto fill = [](PagedList *list, const StockRegister::Query &lines) {
        if (list->list()->setQuery(lines.sql, lines.values)) {
            list->list()->setCaptions(StockRegister::lineCaptions());
            list->setColumnWidths(StockRegister::lineWidths());
        }
    };
    fill(m_purchases, StockRegister::purchaseLines(category, m_itemCode));
    fill(m_sales, StockRegister::saleLines(category, m_itemCode));
}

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
        this, m_print, m_state.db(),
        [this, category = m_category->currentText(), itemCode = m_itemCode,
         itemName = m_item->text()] {
            return m_register.details(category, itemCode, itemName, QDate::currentDate());
        },
        [this, itemName = m_item->text()](const ReportForm::PrintedRows &rows) {
            Print::Listing listing;
            listing.caption = QStringLiteral("Stock Report");
            listing.heading = QStringLiteral("Stock Report of ") + itemName;
            for (const QString &caption : StockRegister::detailCaptions())
                listing.columns.append({caption});
            listing.rows = rows;
            ReportPreview::reuse(
                m_preview, Print::listingReport(Print::CompanyProfile::of(m_state), listing), this);
        });
}
