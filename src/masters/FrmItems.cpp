/*
 * Runs the item window: entry boxes above, and below them a stacked area that shows either the
 * paged item list or batch entry for the item just saved. Opening a list row gives only a key; the
 * item is loaded from its table into the boxes, and saving gathers the boxes into an ItemForm for
 * ItemStore. m_entry holds the mode and the picked key, which decide whether a save adds or
 * updates. When a save asks for batches, the saved form is kept as the item they belong to.
 * Picking a row, adding an item and closing the window first go through leaveBatchEntry(), which
 * can refuse.
 */
#include "masters/FrmItems.h"

#include "core/AmountRules.h"
#include "core/AppState.h"
#include "core/Dates.h"
#include "core/Messages.h"
#include "core/Numbers.h"
#include "core/RowFigures.h"
#include "core/SafeText.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/EntryForm.h"
#include "widgets/FrameLook.h"
#include "widgets/InputFilter.h"
#include "widgets/PagedList.h"
#include "widgets/ReportPreview.h"
#include "widgets/RowOpening.h"
#include "widgets/WindowHelpers.h"
#include "masters/ItemDeletion.h"
#include "masters/ItemListReport.h"
#include "masters/ItemNumbering.h"
#include "masters/ItemPricing.h"
#include "masters/ItemStore.h"
#include "masters/OpeningBatches.h"

#include <QComboBox>
#include <QDateEdit>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QColor kPanelColour(0xFF, 0xE0, 0xC0);

// A stored or saved figure in its box: empty for none.
QString shown(ItemForm::Figure figure)
{
    // None is tested before the figure is read. A NaN or an infinity gives an empty box too, so no
    // such text gets into a number box.
    return figure && std::isfinite(*figure) ? Numbers::numberText(*figure) : QString();
}

QComboBox *comboField(const char *name)
{
    QComboBox *combo = Controls::typedCombo(name);
    combo->setMaxVisibleItems(15);
    return combo;
}

} // namespace

// The order counts: the widgets come first, as the entry form's callbacks use them, and the combo
// lists are filled last, once the window is in its browsing state.
FrmItems::FrmItems(AppState &state, QWidget *parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("FrmItems"));
    setWindowTitle(QStringLiteral("Item Section"));
    buildWindow();

    // The three callbacks empty the boxes, read the list again and open or close the item frame to
    // typing. They reach widgets that buildWindow() makes, so this cannot come before it.
    m_entry = new EntryForm(this, {[this] { blankField(); }, [this] { refreshList(); },
                                   [this](bool editing) { m_itemFrame->setEnabled(editing); }});
    // Connected before browse() below, so that a change of mode made there is not missed by the
    // button's caption.
    connect(m_entry, &EntryForm::modeChanged, this, [this](EntryForm::Mode mode) {
        m_save->setText(mode == EntryForm::Mode::Edit ? QStringLiteral("&Update")
                                                      : QStringLiteral("&Save"));
    });
    m_entry->browse();
    showGrid();
    // The expiry proposed is 15 months and a day ahead: 10 March 2024 gives 11 June 2025, while 30
    // June 2025 gives 1 October 2026, a month further on. save() and leaveBatchEntry() pass this
    // box's date on even if the user never touched it.
    m_expiry->setDate(QDate::currentDate().addMonths(15).addDays(1));
    // The comparison is exact, capitals included. addNew() sets this again from what the numbering
    // answers for each new item.
    setItemCodeEditable(m_state.ItemNumbering == QLatin1String("MANUAL"));
    if (m_state.companyType() != CompanyType::Wholesale)
        m_product = 1;
    showList();
    fillLists();
}

// The frames, buttons and list area must all exist before tabOrder() and connectControls(), which
// use their pointers. The widgets are made without a parent and get one when their layouts are set
// in place.
void FrmItems::buildWindow()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kPanelColour);
    setPalette(palette);
    // Without this, a plain widget placed inside another window would not be painted in its
    // palette's Window colour.
    setAutoFillBackground(true);

    buildItemFrame();

    // The buttons.
    m_add = Controls::button("CmdAdd", QStringLiteral("&Add New"));
    m_cancel = Controls::button("CmdCancel", QStringLiteral("&Cancel"));
    m_save = Controls::button("CmdSave", QStringLiteral("&Save"));
    m_delete = Controls::button("CmdDelete", QStringLiteral("&Delete"));
    m_print = Controls::button("CmdPrint", QStringLiteral("&Print"));
    m_exit = Controls::button("CmdExit", QStringLiteral("E&xit"));
    auto *buttonFrame = new QGroupBox;
    buttonFrame->setObjectName(QStringLiteral("FramCMD"));
    m_buttonFrame = buttonFrame;
    auto *buttons = new QHBoxLayout(buttonFrame);
    for (QPushButton *push : {m_add, m_cancel, m_save, m_delete, m_print, m_exit})
        buttons->addWidget(push);

    buildListArea();

    // Everything sits on one panel, centred across the window and as tall as
    // the window, so no band is left above the item frame; the list takes
    // what height there is.
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("Picture1"));
    // A twip is 1/1440 of an inch, so at 96 dots per inch 12435 twips come to 829 pixels.
    panel->setMaximumWidth(ClassFlexGrid::twipsToPixels(this, 12435));
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(8, 8, 8, 8);
    panelLayout->addWidget(m_itemFrame);
    panelLayout->addWidget(buttonFrame);
    panelLayout->addWidget(m_listArea, 1);

    auto *outer = new QHBoxLayout(this);
    outer->addStretch(1);
    // Against side stretches of 1, the weight of 1000 gives the panel nearly all the width until
    // it reaches its maximum; what is left is then shared by the two sides, which centres it.
    outer->addWidget(panel, 1000);
    outer->addStretch(1);
    setWindowState(Qt::WindowMaximized);
    // The size for when the window is not maximised: the panel's greatest width and a height of
    // 9015 twips, with 24 pixels added each way for the margins around the panel.
    resize(QSize(panel->maximumWidth(), ClassFlexGrid::twipsToPixels(this, 9015, Qt::Vertical))
           + QSize(24, 24));

    // Enter and Tab go along the fields in this order (but Enter in the
    // batch's quantity adds the batch); the stock amount is never typed into.
    Controls::tabOrder({m_category, m_itemCode, m_unit, m_description, m_taxType,
                                 m_rate, m_minSalePrice, m_purchaseRate, m_discount, m_quantity,
                                 m_reorderLevel, m_rack, m_add, m_save, m_cancel, m_delete,
                                 m_print, m_exit, m_batchNo, m_expiry, m_batchQuantity,
                                 m_addBatch, m_batchOk});

    connectControls();
}

void FrmItems::connectControls()
{
    InputFilter::onLeave(m_category, [this] { leftCategory(); });
    // taxTypeChanged() leaves the percent standing when the text names no tax, so an emptied box
    // gets its 0 here, on leaving.
    InputFilter::onLeave(m_taxType, [this] {
        if (m_taxType->currentText().isEmpty())
            m_taxPercentShown->setText(QStringLiteral("0"));
    });
    // After the focus has settled, so a box does not interrupt it.
    InputFilter::onLeave(m_description,
                         [this] { QTimer::singleShot(0, this, &FrmItems::warnOfSameDescription); });

    connect(m_add, &QPushButton::clicked, this, &FrmItems::addNew);
    connect(m_cancel, &QPushButton::clicked, this, &FrmItems::cancel);
    connect(m_save, &QPushButton::clicked, this, &FrmItems::save);
    connect(m_delete, &QPushButton::clicked, this, &FrmItems::deleteItem);
    connect(m_print, &QPushButton::clicked, this, &FrmItems::printList);
    connect(m_exit, &QPushButton::clicked, this, [this] { closeWindow(this); });
    connect(m_addBatch, &QPushButton::clicked, this, &FrmItems::addBatch);
    // Enter in the batch's quantity adds the batch, as its Add does.
    m_batchQuantity->setProperty(InputFilter::OwnEnterKey, true);
    // Goes through the button rather than straight to addBatch(), so Enter does nothing while the
    // button is disabled.
    connect(m_batchQuantity, &QLineEdit::returnPressed, m_addBatch, &QPushButton::click);
    connect(m_batchOk, &QPushButton::clicked, this, &FrmItems::checkBatches);
    connect(RowOpening::of(m_list), &RowOpening::opened, this,
            [this](const QModelIndex &index) { pick(index); });

    // textChanged comes for text set by code as well as for typing, so blankField() and
    // formToFields() set off these slots too. That is why the order in which those two methods set
    // the boxes matters.
    connect(m_rate, &QLineEdit::textChanged, this, &FrmItems::salePriceChanged);
    connect(m_purchaseRate, &QLineEdit::textChanged, this, &FrmItems::showStockAmount);
    connect(m_quantity, &QLineEdit::textChanged, this, &FrmItems::showStockAmount);
    connect(m_taxType, &QComboBox::currentTextChanged, this, &FrmItems::taxTypeChanged);
    // Each change of the description puts its first character in the rack: "Soap" gives S, in
    // place of whatever the rack held. A rack of the user's own is therefore typed after the
    // description.
    connect(m_description, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_rack->setText(cutToLength(text, 1)); });
}

void FrmItems::buildListArea()
{
    // The item list, and the batch frame that takes its place.
    m_list = new PagedList(m_state.db());
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setAlternatingRowColors(true);
    // Narrow columns show the start of their caption.
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_list->list()->setRowNumberColumn(ItemStore::Serial);

    m_batchFrame = new QGroupBox(QStringLiteral("-::- Location -::-"));
    m_batchFrame->setObjectName(QStringLiteral("FrmLocation"));
    FrameLook::boldCaptions(m_batchFrame);
    m_batchNo = Controls::lineEdit("txtBatch", 50);
    m_expiry = Controls::monthBox("DTPExp", QDate(2000, 1, 1));
    m_batchQuantity = Controls::numberEdit("TxtLocQty", 10);
    m_addBatch = Controls::button("CmdAddL", QStringLiteral("Add"));
    m_batchOk = Controls::button("CmdOK", QStringLiteral("&OK"));
    m_batchGrid = new QTableWidget;
    m_batchGrid->setObjectName(QStringLiteral("GridLocation"));
    m_batchGrid->verticalHeader()->hide();
    m_batchGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid is for display: Tab passes it by, and a click on it leaves the focus in the batch
    // boxes. Its rows change through showLocation().
    m_batchGrid->setFocusPolicy(Qt::NoFocus);
    auto *batchFields = new QGridLayout;
    Controls::addField(batchFields, 0, 0, QStringLiteral(" &Batch :"), m_batchNo);
    Controls::addField(batchFields, 1, 0, QStringLiteral(" &Exp. Date :"), m_expiry);
    Controls::addField(batchFields, 2, 0, QStringLiteral(" Quantity :"), m_batchQuantity);
    auto *batchButtons = new QHBoxLayout;
    batchButtons->addWidget(m_addBatch);
    batchButtons->addWidget(m_batchOk);
    batchFields->addLayout(batchButtons, 3, 0, 1, 2);
    // The empty row below the buttons takes the spare height, which keeps the boxes together at
    // the top.
    batchFields->setRowStretch(4, 1);
    auto *batchLayout = new QHBoxLayout(m_batchFrame);
    batchLayout->addLayout(batchFields);
    batchLayout->addWidget(m_batchGrid, 1);
    // The batch frame takes the whole list area, so its grid shows the
    // batches and their total row on a small screen too.
    m_listArea = new QStackedWidget;
    // The order counts: openBatchEntry() shows the batch frame by its index, 1. The first widget
    // added is also the one shown at the start, so the window opens on the list.
    m_listArea->addWidget(m_list);
    m_listArea->addWidget(m_batchFrame);
}

void FrmItems::buildItemFrame()
{
    // The item frame.
    m_itemFrame = new QGroupBox(QStringLiteral("Item Information"));
    m_itemFrame->setObjectName(QStringLiteral("FramItem"));
    // The item window's captions stand out.
    FrameLook::boldCaptions(m_itemFrame);
    m_category = comboField("CmbCategory");
    m_itemCode = comboField("CmbItemcode");
    m_unit = comboField("CmbUnit");
    m_description = Controls::lineEdit("TxtDescription", 200);
    m_taxType = comboField("cmbTaxType");
    InputFilter::keepApostrophe(m_taxType);
    m_taxPercentShown = Controls::numberEdit("txtTax", 7);
    // Filled from the tax type, never typed. fieldsToForm() leaves it out: an item is saved with
    // its tax description, not with this percent.
    m_taxPercentShown->setReadOnly(true);
    m_taxPercentShown->setFocusPolicy(Qt::NoFocus);
    m_taxPercentShown->setMaximumWidth(60);
    m_rate = Controls::numberEdit("TxtRate", 7);
    m_minSalePrice = Controls::numberEdit("TxtMinSalePrice", 7);
    m_purchaseRate = Controls::numberEdit("TxtPurchasePrice", 7);
    m_discount = Controls::numberEdit("TxtDiscount", 7);
    m_quantity = Controls::numberEdit("TxtQuantity", 7);
    m_stockAmount = Controls::numberEdit("TxtCurrentStock", 7);
    // Worked out by showStockAmount() from the purchase rate and the quantity, and likewise not
    // part of the form that is saved.
    m_stockAmount->setReadOnly(true);
    m_stockAmount->setFocusPolicy(Qt::NoFocus);
    m_reorderLevel = Controls::numberEdit("TxtMinLevel", 7);
    m_rack = Controls::lineEdit("txtRack", 50);

    // The combo and its percent share one holder, so the grid can place them as a single field
    // under one caption.
    auto *tax = new QWidget;
    auto *taxLayout = new QHBoxLayout(tax);
    taxLayout->setContentsMargins(0, 0, 0, 0);
    taxLayout->setSpacing(2);
    taxLayout->addWidget(m_taxType, 1);
    taxLayout->addWidget(m_taxPercentShown);

    // Eight columns: a field starts in the column after its caption, and the last argument is the
    // number of columns it spans. In the first row the category's caption is in 0 and its box in 1
    // and 2, so the next caption goes in 3.
    auto *fields = new QGridLayout(m_itemFrame);
    fields->setHorizontalSpacing(6);
    fields->setVerticalSpacing(8);
    Controls::addField(fields, 0, 0, QStringLiteral("Item Category"), m_category, 2);
    Controls::addField(fields, 0, 3, QStringLiteral(" Item Code"), m_itemCode);
    Controls::addField(fields, 0, 5, QStringLiteral("Pack"), m_unit, 2);
    Controls::addField(fields, 1, 0, QStringLiteral("Item Name"), m_description, 4);
    Controls::addField(fields, 1, 5, QStringLiteral("Tax Type"), tax, 2);
    Controls::addField(fields, 2, 0, QStringLiteral("Sale Price"), m_rate);
    Controls::addField(fields, 2, 2, QStringLiteral("Min. Sale Price"), m_minSalePrice);
    Controls::addField(fields, 2, 4, QStringLiteral("Purchase Rate"), m_purchaseRate);
    Controls::addField(fields, 2, 6, QStringLiteral("Discount %"), m_discount);
    Controls::addField(fields, 3, 0, QStringLiteral("Quantity"), m_quantity);
    Controls::addField(fields, 3, 2, QStringLiteral("Stock Amount"), m_stockAmount);
    Controls::addField(fields, 3, 4, QStringLiteral("Reorder-Level"), m_reorderLevel);
    Controls::addField(fields, 3, 6, QStringLiteral("Location"), m_rack);
    // Spare width goes to the columns that hold the boxes in the two price and stock rows; the
    // caption columns between them stay as narrow as their text.
    for (int column : {1, 3, 5, 7})
        fields->setColumnStretch(column, 1);
}

void FrmItems::fillLists()
{
    // Every list is read before any changes, so a failure leaves them all as
    // they were.
    ItemStore store(m_state.db());
    const Loaded<QStringList> categories = store.categories(true);
    const Loaded<QStringList> units = store.units();
    const Loaded<QList<ItemStore::TaxRate>> taxes = store.taxes();
    if (!readOrShow(categories) || !readOrShow(units) || !readOrShow(taxes))
        return;
    // The lists can be filled again without losing what the boxes hold, since the text is kept.
    Controls::fillCombo(m_category, *categories, Controls::KeepText::Yes);
    Controls::fillCombo(m_unit, *units, Controls::KeepText::Yes);
    QStringList descriptions;
    // The percents are complete before the tax combo is filled below, because a change of its text
    // looks them up.
    m_taxPercent.clear();
    for (const ItemStore::TaxRate &tax : *taxes) {
        descriptions << tax.description;
        // Folded as taxTypeChanged() folds the typed text, so capitals make no difference. Two
        // descriptions that differ only in capitals share one entry, and the later one's percent
        // stands.
        m_taxPercent.insert(tax.description.toCaseFolded(), tax.percent);
    }
    Controls::fillCombo(m_taxType, descriptions, Controls::KeepText::Yes);
}

// This bars the user, not the code: addNew() and formToFields() still set the text of a box that
// is not editable.
void FrmItems::setItemCodeEditable(bool editable)
{
    m_itemCode->setEnabled(editable);
    m_itemCode->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
}

// Clearing the sale price runs salePriceChanged(), which writes the minimum, maximum and purchase
// prices, so those three are cleared after it. The rack likewise comes after the description. A
// new box or member that belongs to an item needs its line here, or one item's value stays for the
// next.
void FrmItems::blankField()
{
    m_itemCode->setEditText(QString());
    m_description->clear();
    m_unit->setEditText(QString());
    m_quantity->clear();
    m_rate->clear();
    m_discount->clear();
    m_reorderLevel->clear();
    m_purchaseRate->clear();
    m_category->setEditText(QString());
    m_priority = 0;
    m_maxSalePrice.reset();
    m_minSalePrice->clear();
    m_taxType->setEditText(QString());
    m_taxPercentShown->clear();
    m_rack->clear();
    m_pastItem = 0;
    m_product = 0;
    m_service = 0;
}

void FrmItems::showGrid()
{
    PagedListModel *items = m_list->list();
    // The captions follow the column order of ItemStore, from Serial to Tax; a column added there
    // needs its caption and its width at the same place here.
    items->setCaptions({QStringLiteral("Sr."), QStringLiteral("Category"),
                        QStringLiteral("Item Code"), QStringLiteral("Description"),
                        QStringLiteral("Pack"), QStringLiteral("Qty."), QStringLiteral("MRP"),
                        QStringLiteral("Min."), QStringLiteral("Max."), QStringLiteral("Dis%"),
                        QStringLiteral("Purchase"), QStringLiteral("Re-Order"),
                        QStringLiteral("GST %")});
    for (int column = ItemStore::Serial; column <= ItemStore::Tax; ++column) {
        // Relies on the number columns standing together in ItemStore's order. Tax lies after
        // ReorderLevel and is aligned left like the texts.
        const bool figure = column >= ItemStore::Quantity && column <= ItemStore::ReorderLevel;
        items->setColumnAlignment(column,
                                  (figure ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    // A list that cannot be read shows its failure itself. Its order ends in
    // the rowid: the last pages are read from the end.
    items->setWholeOrder(true);
    items->setQuery(ItemStore::listQuery());
    // Thirteen widths for the thirteen captions. The two zeros fall on Min. and Max., which are
    // listed but get no room.
    m_list->setColumnWidths({500, 1000, 900, 2300, 1000, 800, 800, 0, 0, 800, 900, 900, 1500});
}

void FrmItems::refreshList()
{
    // The list keeps its place; no row stays picked.
    m_list->refresh();
    m_list->clearSelection();
}

void FrmItems::showList()
{
    m_listArea->setCurrentWidget(m_list);
}

// The page on view is itself the record of batch entry; there is no separate flag. Showing the
// list therefore ends batch entry, and leaveBatchEntry() has nothing more to do after it.
bool FrmItems::takesBatches() const
{
    return m_listArea->currentWidget() != m_list;
}

// Gives the key and figures the item had when it was picked, not what the boxes hold now. The user
// may have typed another category or code since, and the save still has to know which stored item
// is meant. Outside editing, or without a key, there is none.
std::optional<PickedItem> FrmItems::pickedItem() const
{
    if (!m_entry->isEditing() || !m_entry->hasKey())
        return std::nullopt;
    const QStringList key = m_entry->key().toStringList();
    return PickedItem{key.value(0), key.value(1), m_pickedPriority, m_pickedQuantity};
}

ItemForm FrmItems::fieldsToForm() const
{
    ItemForm form;
    form.category = m_category->currentText();
    form.itemCode = m_itemCode->currentText();
    form.unit = m_unit->currentText();
    form.description = m_description->text();
    form.tax = m_taxType->currentText();
    form.rate = Controls::typedFigure(m_rate);
    form.minSalePrice = Controls::typedFigure(m_minSalePrice);
    form.purchaseRate = Controls::typedFigure(m_purchaseRate);
    form.discount = Controls::typedFigure(m_discount);
    form.quantity = Controls::typedFigure(m_quantity);
    form.reorderLevel = Controls::typedFigure(m_reorderLevel);
    form.rack = m_rack->text();
    // These have no box of their own. formToFields() put them in members, and they go back from
    // there, so an update does not lose them; of these, the maximum price also follows a change of
    // the sale price.
    form.priority = m_priority;
    form.maxSalePrice = m_maxSalePrice;
    form.pastItem = m_pastItem;
    form.product = m_product;
    form.service = m_service;
    return form;
}

void FrmItems::formToFields(const ItemForm &form)
{
    m_category->setEditText(form.category);
    m_itemCode->setEditText(form.itemCode);
    m_unit->setEditText(form.unit);
    m_description->setText(form.description);
    // Must follow the description, whose change writes the rack. With the description "Soap" and a
    // stored rack of B2, the other order would leave S.
    m_rack->setText(form.rack);
    // The sale price proposes the other prices; the stored ones follow it.
    m_rate->setText(shown(form.rate));
    m_minSalePrice->setText(shown(form.minSalePrice));
    m_maxSalePrice = form.maxSalePrice;
    m_purchaseRate->setText(shown(form.purchaseRate));
    m_discount->setText(shown(form.discount));
    m_quantity->setText(shown(form.quantity));
    m_reorderLevel->setText(shown(form.reorderLevel));
    m_taxPercentShown->clear();
    m_taxType->setEditText(form.tax);
    m_priority = form.priority;
    m_pastItem = form.pastItem;
    m_product = form.product;
    m_service = form.service;
}

void FrmItems::pick(const QModelIndex &index)
{
    // The index is tested first, so an opening without a row does not end batch entry. When
    // leaveBatchEntry() refuses, the item in hand stays and the new one is not loaded.
    if (!index.isValid() || !leaveBatchEntry())
        return;
    // Only the key is read from the list; the item comes from its table.
    const PagedListModel *items = m_list->list();
    const QVariant category = items->value(index.row(), ItemStore::Category);
    const QVariant itemCode = items->value(index.row(), ItemStore::ItemCode);
    if (!category.isValid() || !itemCode.isValid())
        return;
    const Loaded<std::optional<ItemForm>> loaded =
        ItemStore(m_state.db()).load(category.toString(), itemCode.toString());
    // Two outcomes are kept apart: a read that failed is shown and ends here, while a read that
    // worked but found no such item gives an empty optional, handled below.
    if (!readOrShow(loaded))
        return;
    const std::optional<ItemForm> &stored = *loaded;
    if (!stored) {
        Messages::info(QStringLiteral("This item is no longer stored; the list is read again."));
        refreshList();
        return;
    }

    showList();
    formToFields(*stored);
    // Kept apart from the quantity box, which the user may change, so that saving and deleting are
    // given the figures as loaded.
    m_pickedPriority = stored->priority;
    m_pickedQuantity = stored->quantity;
    // pickedItem() needs both a key and the editing mode, so these two calls belong together. It
    // reads the category first and the code second, the order given here.
    m_entry->picked(QStringList{stored->category, stored->itemCode});
    m_entry->startEdit();
    // A picked item can be deleted while it is being edited.
    m_delete->setEnabled(true);
    m_category->setFocus(Qt::OtherFocusReason);
}

// Serves the Cancel button and is also the last step of leaveBatchEntry(), once that has dealt
// with the remainder.
void FrmItems::cancel()
{
    m_entry->cancel();
    backToList();
}

void FrmItems::backToList()
{
    m_buttonFrame->setEnabled(true);
    showList();
    m_add->setFocus(Qt::OtherFocusReason);
}

void FrmItems::printList()
{
    // The first page shows at once; the items after it are read as the
    // preview lays its pages out.
    ReportPreview::open(ItemListReport::build(m_state.db()), this);
}

void FrmItems::addNew()
{
    if (!leaveBatchEntry())
        return;
    // The number and the categories are both read before startAdd(), so a failure or a refusal
    // leaves the mode and the boxes as they are.
    const Loaded<ItemNumbering::NewItem> item = ItemNumbering(m_state.db()).newItem();
    if (!readOrShow(item))
        return;
    // The read can succeed and still give no new item; the numbering's own message then says why.
    if (!item->ok) {
        Messages::info(item->message);
        return;
    }
    const Loaded<QStringList> categories = ItemStore(m_state.db()).categories(false);
    if (!readOrShow(categories))
        return;
    m_entry->startAdd();
    showList();
    Controls::fillCombo(m_category, *categories);
    // Set after startAdd(), since blankField() puts the priority back to 0 and empties the code.
    m_priority = item->priority;
    setItemCodeEditable(item->manual);
    if (!item->manual)
        m_itemCode->setEditText(item->itemCode);
    m_category->setFocus(Qt::OtherFocusReason);
}

void FrmItems::save()
{
    // Taken before finish(), after which the boxes may be blank; batch entry opens from this copy.
    const ItemForm form = fieldsToForm();
    const std::optional<PickedItem> picked = pickedItem();
    if (!m_entry->isAdding() && !picked)
        return;
    // After the test above, a null pointer can only mean a new item. The expiry goes along
    // although its box is out of view while the list shows.
    const ItemSaveResult result =
        ItemStore(m_state.db()).save(form, picked ? &*picked : nullptr, m_expiry->date());
    if (!m_entry->finish(result))
        return;
    if (result.enterBatches)
        openBatchEntry(form);
    else
        backToList();
}

void FrmItems::deleteItem()
{
    ItemDeletion deletion(m_state.db());
    const std::optional<PickedItem> picked = pickedItem();
    // Asked before the question, so the user is not made to confirm a deletion that is then
    // refused. Reading *picked further down relies on this check refusing a null pointer.
    const ActionResult allowed = deletion.check(picked ? &*picked : nullptr);
    if (!allowed.done) {
        showResult(this, allowed);
        return;
    }
    if (!Messages::askYesNo(ItemDeletion::question()))
        return;
    if (m_entry->finish(deletion.remove(*picked)))
        backToList();
}

void FrmItems::openBatchEntry(const ItemForm &saved)
{
    // The saved item stays in view while its batches are taken.
    m_batchItem = saved;
    formToFields(saved);
    m_itemFrame->setEnabled(true);
    m_batchNo->clear();
    m_batchQuantity->clear();
    m_listArea->setCurrentIndex(1);
    // With no default button, Enter in the batch boxes moves along or adds the batch instead of
    // pressing some other button.
    setDefaultButton(this, nullptr);
    showLocation();
    m_batchNo->setFocus(Qt::OtherFocusReason);
}

void FrmItems::showLocation()
{
    const Loaded<Rows> rows = OpeningBatches(m_state.db()).batches(m_batchItem.itemCode);
    if (!readOrShow(rows))
        return;
    ClassFlexGrid::AdjustFLEXColumns(m_batchGrid,
                                     {QStringLiteral("Sr."), QStringLiteral("Batch No"),
                                      QStringLiteral("Exp. Date"), QStringLiteral("Qty.")},
                                     {500, 1200, 1000, 600}, false, 8, Qt::black, false);
    // The grid puts the serial number in front, so its columns are one ahead of the fields read:
    // the quantity is field 2 of a row but column 3 of the grid, and the expiry is field 1 but
    // column 2.
    ClassFlexGrid::ShowInAFlexGrid(m_batchGrid, *rows, true);
    for (int row = 0; row < rows->size(); ++row) {
        // A stored text that is no date is left in the cell as it is. The loop runs over the
        // batches read and ends before the totals row is written.
        const QDate expiry = Dates::fromStored(ClassFlexGrid::cellText(m_batchGrid, row, 2));
        if (expiry.isValid())
            ClassFlexGrid::setCellText(m_batchGrid, row, 2, Dates::displayMonth(expiry));
    }
    ClassFlexGrid::setRightAlignFLEXColumns(m_batchGrid, 3, 3);
    // The total is added up from the rows read, not from the texts in the cells.
    ClassFlexGrid::writeTotalsRow(m_batchGrid, 3,
                                  {AmountRules::columnTotal(fieldFigures(*rows, 2))});
}

void FrmItems::addBatch()
{
    const ActionResult result = OpeningBatches(m_state.db()).add(
        {m_batchItem.itemCode, m_batchItem.category, m_batchItem.purchaseRate, m_batchNo->text(),
         m_expiry->date(), Controls::typedFigure(m_batchQuantity)});
    showResult(this, result);
    // A refused batch keeps what was typed, the focus on the box refused.
    if (!result.done)
        return;
    // Read again rather than added to the grid by hand, so the serial numbers and the total take
    // in the new batch.
    showLocation();
    // The batch number and expiry stay as a start for the next batch. The quantity has to go,
    // because leaveBatchEntry() takes a figure left there for a batch not yet added.
    m_batchQuantity->clear();
    m_batchNo->setFocus(Qt::OtherFocusReason);
}

void FrmItems::checkBatches()
{
    const Loaded<OpeningBatches::Check> check =
        OpeningBatches(m_state.db()).check(m_batchItem.itemCode);
    if (!readOrShow(check))
        return;
    switch (*check) {
    case OpeningBatches::Check::Matched:
        // The item's figure settles on its batches as batch entry ends.
        leaveBatchEntry();
        break;
    // Yes stays in batch entry. No leaves it, unless a quantity is still typed but not added;
    // leaveBatchEntry() then shows the mismatch and stays after all.
    case OpeningBatches::Check::AskForMore:
        // No: the whole stock stays in the item's unnamed batch.
        if (Messages::askYesNo(OpeningBatches::question()))
            m_batchNo->setFocus(Qt::OtherFocusReason);
        else
            leaveBatchEntry();
        break;
    case OpeningBatches::Check::Unmatched:
    case OpeningBatches::Check::Exceeded:
        showUnmatched(*check);
        break;
    }
}

// Any result but Exceeded gets the general message. That includes AskForMore, which can arrive
// here from leaveBatchEntry().
void FrmItems::showUnmatched(OpeningBatches::Check check)
{
    Messages::info(check == OpeningBatches::Check::Exceeded ? OpeningBatches::exceeded()
                                                            : OpeningBatches::unmatched());
    m_batchNo->setFocus(Qt::OtherFocusReason);
}

// True means the caller may go on: at once when the list is showing, otherwise after the remainder
// was placed or its placing failed. False means batch entry stays open, and the caller must drop
// what it was about to do.
bool FrmItems::leaveBatchEntry()
{
    if (!takesBatches())
        return true;
    OpeningBatches batches(m_state.db());
    // While the batches differ from the stock, a batch quantity typed but not
    // added keeps the user here to add it rather than lose it. A check that
    // cannot be read leaves it to the remainder's save to show the failure.
    const std::optional<double> typedBatch = Controls::typedFigure(m_batchQuantity);
    // Written as "not at or below 0" so that a NaN counts as typed: it compares false with 0,
    // where a plain "above 0" would let it pass unnoticed. 5 counts, 0 and -2 do not.
    if (typedBatch && !(*typedBatch <= 0)) {
        // With a stock of 100, batches of 60 and 40 typed but not added, the user is kept here.
        // Had the batches come to 100 already, the typed figure would be dropped and leaving would
        // go on.
        const Loaded<OpeningBatches::Check> check = batches.check(m_batchItem.itemCode);
        if (check.ok() && *check != OpeningBatches::Check::Matched) {
            showUnmatched(*check);
            return false;
        }
    }
    const ActionResult placed = batches.placeRemainder(
        m_batchItem.itemCode, m_batchItem.category, m_batchItem.purchaseRate, m_expiry->date());
    if (!placed.done) {
        showResult(this, placed);
        // A failure is shown and the window may still close; the item asks
        // for its batches again at its next update.
        if (placed.outcome == ActionResult::Outcome::Refused)
            return false;
    }
    // Brings the list back, so takesBatches() turns false and a second call returns true without
    // placing anything again.
    cancel();
    return true;
}

// Closing in the middle of batch entry still places the remainder. The window stays open when a
// typed batch is waiting or the remainder is refused.
void FrmItems::closeEvent(QCloseEvent *event)
{
    if (leaveBatchEntry())
        event->accept();
    else
        event->ignore();
}

// Runs at each keystroke in the sale price and replaces the minimum price and the purchase rate,
// so figures of the user's own for those are typed after it.
void FrmItems::salePriceChanged(const QString &text)
{
    // The typed sale price proposes the minimum price as typed; the maximum
    // is kept as its figure.
    m_minSalePrice->setText(text);
    m_maxSalePrice = Controls::typedFigure(m_rate);
    // The change of this box runs showStockAmount() in turn, so the stock amount follows the sale
    // price without a call here.
    m_purchaseRate->setText(
        Numbers::numberText(ItemPricing::purchasePrice(Controls::typedFigure(m_rate))));
}

// Runs for either box, so it can run several times while formToFields() fills them; the last run
// sees both final figures.
void FrmItems::showStockAmount()
{
    m_stockAmount->setText(Numbers::numberText(ItemPricing::stockAmount(
        Controls::typedFigure(m_purchaseRate), Controls::typedFigure(m_quantity))));
}

// Blanks around the text and capitals do not count: " gst 5% " finds "GST 5%". A name typed
// halfway finds nothing and changes nothing until it matches a whole description.
void FrmItems::taxTypeChanged(const QString &text)
{
    const auto found = m_taxPercent.constFind(trimBlanks(text).toCaseFolded());
    if (found != m_taxPercent.constEnd())
        m_taxPercentShown->setText(Numbers::numberText(found.value()));
}

void FrmItems::leftCategory()
{
    const QString category = trimBlanks(m_category->currentText());
    if (!m_entry->isAdding() || category.isEmpty())
        return;
    const Loaded<QStringList> codes = ItemStore(m_state.db()).itemCodes(category);
    // The codes of the category are only offered. The text is kept, so a code from addNew() or one
    // already typed is not replaced.
    if (readOrShow(codes))
        Controls::fillCombo(m_itemCode, *codes, Controls::KeepText::Yes);
}

void FrmItems::warnOfSameDescription()
{
    const QString description = trimBlanks(m_description->text());
    // The mode and the text are read now, not when the focus left: this runs from a timer, and
    // adding may have ended in between.
    if (!m_entry->isAdding() || description.isEmpty())
        return;
    const Loaded<ItemStore::DescriptionMatch> found =
        ItemStore(m_state.db()).sameDescription(description, m_category->currentText());
    if (!readOrShow(found))
        return;
    const ItemStore::DescriptionMatch &match = *found;
    if (match.category.isEmpty())
        return;
    // The match may have no row in the list, or one beyond the rows it holds; the list then stays
    // where it is, and the message still comes.
    if (match.listRow >= 0 && match.listRow < m_list->list()->dataRowCount()) {
        const QModelIndex row = m_list->model()->index(match.listRow, ItemStore::Description);
        m_list->setCurrentIndex(row);
        m_list->scrollTo(row);
    }
    Messages::info(QStringLiteral("Item Already Exist"));
    m_list->setFocus(Qt::OtherFocusReason);
    if (match.inCategory)
        Messages::info(QStringLiteral("Item Already Exist"));
}
