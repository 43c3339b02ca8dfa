#include "masters/FrmItems.h"

#include "core/AppState.h"
#include "core/Dates.h"
#include "core/Messages.h"
#include "core/Numbers.h"
#include "core/SafeText.h"
#include "core/widgets/ClassDBWidgets.h"
#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/Controls.h"
#include "core/widgets/InputFilter.h"
#include "core/widgets/ReportPreview.h"
#include "core/widgets/WindowHelpers.h"
#include "masters/ItemDeletion.h"
#include "masters/ItemListReport.h"
#include "masters/ItemNumbering.h"
#include "masters/ItemPricing.h"
#include "masters/ItemStore.h"
#include "masters/OpeningBatches.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QColor kPanelColour(0xFF, 0xE0, 0xC0);

QLabel *fieldLabel(const QString &caption)
{
    QLabel *label = Controls::caption(caption);
    label->setMargin(3);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QComboBox *comboField(const char *name)
{
    QComboBox *combo = Controls::typedCombo(name);
    combo->setMaxVisibleItems(15);
    return combo;
}

QPushButton *button(const char *name, const QString &caption)
{
    auto *push = new QPushButton(caption);
    push->setObjectName(QLatin1String(name));
    push->setAutoDefault(false);
    push->setMinimumHeight(30);
    return push;
}

// The edit text of a combo box survives a refill of its list, which changes
// nothing else on the way.
void setComboItems(QComboBox *combo, const QStringList &items)
{
    const QSignalBlocker quiet(combo);
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

} // namespace

FrmItems::FrmItems(AppState &state, QWidget *parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("FrmItems"));
    setWindowTitle(QStringLiteral("Item Section"));
    buildWindow();

    SetBrowseButtons(this);
    showGrid();
    m_expiry->setDate(QDate::currentDate().addMonths(15).addDays(1));
    m_itemFrame->setEnabled(false);
    setItemCodeEditable(m_state.ItemNumbering == QLatin1String("MANUAL"));
    if (m_state.BusinessMode != QLatin1String("WHOLESALE"))
        m_product = 1;
    m_listArea->setCurrentWidget(m_list);
    fillLists();
}

void FrmItems::buildWindow()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kPanelColour);
    setPalette(palette);
    setAutoFillBackground(true);

    // The item frame.
    m_itemFrame = new QGroupBox(QStringLiteral("Item Information"));
    m_itemFrame->setObjectName(QStringLiteral("FramItem"));
    m_category = comboField("CmbCategory");
    m_itemCode = comboField("CmbItemcode");
    m_unit = comboField("CmbUnit");
    m_description = Controls::lineEdit("TxtDescription", 200);
    m_taxType = comboField("cmbTaxType");
    InputFilter::keepApostrophe(m_taxType);
    m_taxPercentShown = Controls::numberEdit("txtTax", 7);
    m_taxPercentShown->setReadOnly(true);
    m_taxPercentShown->setFocusPolicy(Qt::NoFocus);
    m_taxPercentShown->setMaximumWidth(60);
    m_rate = Controls::lineEdit("TxtRate", 7);
    m_minSalePrice = Controls::lineEdit("TxtMinSalePrice", 7);
    m_purchaseRate = Controls::lineEdit("TxtPurchasePrice", 7);
    m_discount = Controls::lineEdit("TxtDiscount", 7);
    m_quantity = Controls::numberEdit("TxtQuantity", 7);
    m_stockAmount = Controls::numberEdit("TxtCurrentStock", 7);
    m_stockAmount->setReadOnly(true);
    m_stockAmount->setFocusPolicy(Qt::NoFocus);
    m_reorderLevel = Controls::numberEdit("TxtMinLevel", 7);
    m_rack = Controls::lineEdit("txtRack", 50);

    auto *fields = new QGridLayout(m_itemFrame);
    fields->setHorizontalSpacing(6);
    fields->setVerticalSpacing(8);
    fields->addWidget(fieldLabel(QStringLiteral("Item Category")), 0, 0);
    fields->addWidget(m_category, 0, 1, 1, 2);
    fields->addWidget(fieldLabel(QStringLiteral(" Item Code")), 0, 3);
    fields->addWidget(m_itemCode, 0, 4);
    fields->addWidget(fieldLabel(QStringLiteral("Pack")), 0, 5);
    fields->addWidget(m_unit, 0, 6, 1, 2);
    fields->addWidget(fieldLabel(QStringLiteral("Item Name")), 1, 0);
    fields->addWidget(m_description, 1, 1, 1, 4);
    fields->addWidget(fieldLabel(QStringLiteral("Tax Type")), 1, 5);
    auto *tax = new QHBoxLayout;
    tax->setSpacing(2);
    tax->addWidget(m_taxType, 1);
    tax->addWidget(m_taxPercentShown);
    fields->addLayout(tax, 1, 6, 1, 2);
    fields->addWidget(fieldLabel(QStringLiteral("Sale Price")), 2, 0);
    fields->addWidget(m_rate, 2, 1);
    fields->addWidget(fieldLabel(QStringLiteral("Min. Sale Price")), 2, 2);
    fields->addWidget(m_minSalePrice, 2, 3);
    fields->addWidget(fieldLabel(QStringLiteral("Purchase Rate")), 2, 4);
    fields->addWidget(m_purchaseRate, 2, 5);
    fields->addWidget(fieldLabel(QStringLiteral("Discount %")), 2, 6);
    fields->addWidget(m_discount, 2, 7);
    fields->addWidget(fieldLabel(QStringLiteral("Quantity")), 3, 0);
    fields->addWidget(m_quantity, 3, 1);
    fields->addWidget(fieldLabel(QStringLiteral("Stock Amount")), 3, 2);
    fields->addWidget(m_stockAmount, 3, 3);
    fields->addWidget(fieldLabel(QStringLiteral("Reorder-Level")), 3, 4);
    fields->addWidget(m_reorderLevel, 3, 5);
    fields->addWidget(fieldLabel(QStringLiteral("Location")), 3, 6);
    fields->addWidget(m_rack, 3, 7);
    for (int column : {1, 3, 5, 7})
        fields->setColumnStretch(column, 1);

    // The buttons.
    m_add = button("CmdAdd", QStringLiteral("&Add New"));
    m_cancel = button("CmdCancel", QStringLiteral("&Cancel"));
    m_save = button("CmdSave", QStringLiteral("&Save"));
    m_delete = button("CmdDelete", QStringLiteral("&Delete"));
    m_print = button("CmdPrint", QStringLiteral("&Print"));
    m_exit = button("CmdExit", QStringLiteral("E&xit"));
    auto *buttonFrame = new QGroupBox;
    buttonFrame->setObjectName(QStringLiteral("FramCMD"));
    m_buttonFrame = buttonFrame;
    auto *buttons = new QHBoxLayout(buttonFrame);
    for (QPushButton *push : {m_add, m_cancel, m_save, m_delete, m_print, m_exit})
        buttons->addWidget(push);

    // The item list, and the batch frame that takes its place.
    m_list = new QTreeWidget;
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setRootIsDecorated(false);
    m_list->setAlternatingRowColors(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setUniformRowHeights(true);

    m_batchFrame = new QGroupBox(QStringLiteral("-::- Location -::-"));
    m_batchFrame->setObjectName(QStringLiteral("FrmLocation"));
    m_batchNo = Controls::lineEdit("txtBatch", 50);
    m_expiry = new QDateEdit;
    m_expiry->setObjectName(QStringLiteral("DTPExp"));
    m_expiry->setLocale(QLocale::c());
    m_expiry->setDisplayFormat(QStringLiteral("MMM-yyyy"));
    m_expiry->setCalendarPopup(true);
    m_batchQuantity = Controls::numberEdit("TxtLocQty", 10);
    m_addBatch = button("CmdAddL", QStringLiteral("Add"));
    m_batchOk = button("CmdOK", QStringLiteral("&OK"));
    m_batchGrid = new QTableWidget;
    m_batchGrid->setObjectName(QStringLiteral("GridLocation"));
    m_batchGrid->verticalHeader()->hide();
    m_batchGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_batchGrid->setFocusPolicy(Qt::NoFocus);
    auto *batchFields = new QGridLayout;
    batchFields->addWidget(fieldLabel(QStringLiteral(" &Batch :")), 0, 0);
    batchFields->addWidget(m_batchNo, 0, 1);
    batchFields->addWidget(fieldLabel(QStringLiteral(" &Exp. Date :")), 1, 0);
    batchFields->addWidget(m_expiry, 1, 1);
    batchFields->addWidget(fieldLabel(QStringLiteral(" Quantity :")), 2, 0);
    batchFields->addWidget(m_batchQuantity, 2, 1);
    auto *batchButtons = new QHBoxLayout;
    batchButtons->addWidget(m_addBatch);
    batchButtons->addWidget(m_batchOk);
    batchFields->addLayout(batchButtons, 3, 0, 1, 2);
    batchFields->setRowStretch(4, 1);
    auto *batchLayout = new QHBoxLayout(m_batchFrame);
    batchLayout->addLayout(batchFields);
    batchLayout->addWidget(m_batchGrid, 1);
    // The labels' shortcuts lead to their fields.
    for (QLabel *label : m_batchFrame->findChildren<QLabel *>()) {
        if (label->text().contains(QLatin1String("&Batch")))
            label->setBuddy(m_batchNo);
        else if (label->text().contains(QLatin1String("&Exp")))
            label->setBuddy(m_expiry);
    }
    auto *batchPage = new QWidget;
    auto *batchPageLayout = new QVBoxLayout(batchPage);
    batchPageLayout->addStretch(1);
    batchPageLayout->addWidget(m_batchFrame, 3);
    batchPageLayout->addStretch(1);

    m_listArea = new QStackedWidget;
    m_listArea->addWidget(m_list);
    m_listArea->addWidget(batchPage);

    // Everything sits on one panel, centred in the window.
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("Picture1"));
    // At its full size where there is room; on a small screen the list gets
    // shorter.
    panel->setMaximumSize(ClassFlexGrid::twipsToPixels(this, 12435),
                          ClassFlexGrid::twipsToPixels(this, 9015, Qt::Vertical));
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(8, 8, 8, 8);
    panelLayout->addWidget(m_itemFrame);
    panelLayout->addWidget(buttonFrame);
    panelLayout->addWidget(m_listArea, 1);

    auto *outer = new QGridLayout(this);
    outer->addWidget(panel, 1, 1);
    outer->setRowStretch(0, 1);
    outer->setRowStretch(2, 1);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(2, 1);
    setWindowState(Qt::WindowMaximized);
    resize(panel->maximumSize() + QSize(24, 24));

    // Enter and Tab go along the fields in this order; the stock amount is
    // never typed into.
    const QList<QWidget *> order{m_category, m_itemCode, m_unit, m_description, m_taxType,
                                 m_rate, m_minSalePrice, m_purchaseRate, m_discount, m_quantity,
                                 m_reorderLevel, m_rack, m_add, m_save, m_cancel, m_delete,
                                 m_print, m_exit, m_batchNo, m_expiry, m_batchQuantity,
                                 m_addBatch, m_batchOk};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    for (QWidget *field : {static_cast<QWidget *>(m_category), static_cast<QWidget *>(m_taxType),
                           static_cast<QWidget *>(m_description)})
        field->installEventFilter(this);

    connect(m_add, &QPushButton::clicked, this, &FrmItems::addNew);
    connect(m_cancel, &QPushButton::clicked, this, &FrmItems::cancel);
    connect(m_save, &QPushButton::clicked, this, &FrmItems::save);
    connect(m_delete, &QPushButton::clicked, this, &FrmItems::deleteItem);
    connect(m_print, &QPushButton::clicked, this, &FrmItems::printList);
    connect(m_exit, &QPushButton::clicked, this, &FrmItems::exitWindow);
    connect(m_addBatch, &QPushButton::clicked, this, &FrmItems::addBatch);
    connect(m_batchOk, &QPushButton::clicked, this, &FrmItems::checkBatches);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *row) { pick(row); });

    connect(m_rate, &QLineEdit::textChanged, this, &FrmItems::salePriceChanged);
    connect(m_purchaseRate, &QLineEdit::textChanged, this, &FrmItems::showStockAmount);
    connect(m_quantity, &QLineEdit::textChanged, this, &FrmItems::showStockAmount);
    connect(m_taxType, &QComboBox::currentTextChanged, this, &FrmItems::taxTypeChanged);
    connect(m_description, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_rack->setText(cutToLength(text, 1)); });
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
    setComboItems(m_category, *categories);
    setComboItems(m_unit, *units);
    QStringList descriptions;
    m_taxPercent.clear();
    for (const ItemStore::TaxRate &tax : *taxes) {
        descriptions << tax.description;
        m_taxPercent.insert(tax.description.toCaseFolded(), tax.percent);
    }
    setComboItems(m_taxType, descriptions);
}

void FrmItems::setItemCodeEditable(bool editable)
{
    m_itemCode->setEnabled(editable);
    m_itemCode->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
}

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
    m_priority.clear();
    m_maxSalePrice.clear();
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
    ClassFlexGrid::ListView_Header(
        m_list,
        {QStringLiteral("Sr."), QStringLiteral("Category"), QStringLiteral("Item Code"),
         QStringLiteral("Description"), QStringLiteral("Pack"), QStringLiteral("Qty."),
         QStringLiteral("MRP"), QStringLiteral("Min."), QStringLiteral("Max."),
         QStringLiteral("Dis%"), QStringLiteral("Purchase"), QStringLiteral("Re-Order"),
         QStringLiteral("GST %")},
        {500, 1000, 900, 2500, 800, 800, 800, 0, 0, 800, 900, 900, 1500});
    const Loaded<Rows> rows = ItemStore(m_state.db()).list();
    if (!readOrShow(rows))
        return;
    ClassDBWidgets::ShowInAListView(*rows, m_list);
    m_list->clearSelection();
    m_list->setCurrentItem(nullptr);
}

ItemForm FrmItems::fieldsToForm() const
{
    ItemForm form;
    form.category = m_category->currentText();
    form.itemCode = m_itemCode->currentText();
    form.unit = m_unit->currentText();
    form.description = m_description->text();
    form.tax = m_taxType->currentText();
    form.rate = m_rate->text();
    form.minSalePrice = m_minSalePrice->text();
    form.purchaseRate = m_purchaseRate->text();
    form.discount = m_discount->text();
    form.quantity = m_quantity->text();
    form.reorderLevel = m_reorderLevel->text();
    form.rack = m_rack->text();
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
    m_rack->setText(form.rack);
    // The sale price proposes the other prices; the stored ones follow it.
    m_rate->setText(form.rate);
    m_minSalePrice->setText(form.minSalePrice);
    m_maxSalePrice = form.maxSalePrice;
    m_purchaseRate->setText(form.purchaseRate);
    m_discount->setText(form.discount);
    m_quantity->setText(form.quantity);
    m_reorderLevel->setText(form.reorderLevel);
    m_taxPercentShown->clear();
    m_taxType->setEditText(form.tax);
    m_priority = form.priority;
    m_pastItem = form.pastItem;
    m_product = form.product;
    m_service = form.service;
}

void FrmItems::pick(QTreeWidgetItem *row)
{
    if (!row)
        return;
    const Loaded<std::optional<ItemForm>> loaded =
        ItemStore(m_state.db()).load(row->text(1), row->text(2));
    if (!readOrShow(loaded))
        return;
    const std::optional<ItemForm> &stored = *loaded;
    if (!stored) {
        Messages::info(QStringLiteral("This item is no longer stored; the list is read again."));
        showGrid();
        return;
    }

    m_listArea->setCurrentWidget(m_list);
    formToFields(*stored);
    m_picked = PickedItem{stored->category, stored->itemCode,
                          Numbers::leadingNumber(stored->priority), stored->quantity};
    m_mode = Mode::Editing;
    m_save->setText(QStringLiteral("&Update"));
    SetEditButtons(this);
    m_delete->setEnabled(true);
    setCancelButton(this, m_cancel);
    m_itemFrame->setEnabled(true);
    m_category->setFocus(Qt::OtherFocusReason);
}

void FrmItems::cancel()
{
    blankField();
    SetBrowseButtons(this);
    m_itemFrame->setEnabled(false);
    m_buttonFrame->setEnabled(true);
    m_save->setText(QStringLiteral("&Save"));
    m_listArea->setCurrentWidget(m_list);
    m_mode = Mode::Browse;
    m_picked.reset();
    m_add->setFocus(Qt::OtherFocusReason);
}

void FrmItems::exitWindow()
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else
        close();
}

void FrmItems::printList()
{
    const Loaded<QList<ItemListReport::Line>> lines = ItemListReport(m_state.db()).lines();
    if (!readOrShow(lines))
        return;
    ReportPreview::open(ItemListReport::build(*lines), this);
}

void FrmItems::addNew()
{
    const Loaded<ItemNumbering::NewItem> item = ItemNumbering(m_state.db()).newItem();
    if (!readOrShow(item))
        return;
    if (!item->ok) {
        Messages::info(item->message);
        return;
    }
    const Loaded<QStringList> categories = ItemStore(m_state.db()).categories(false);
    if (!readOrShow(categories))
        return;
    m_mode = Mode::Adding;
    m_picked.reset();
    m_listArea->setCurrentWidget(m_list);
    blankField();
    SetEditButtons(this);
    m_itemFrame->setEnabled(true);
    setComboItems(m_category, *categories);
    m_priority = QString::number(item->priority);
    setItemCodeEditable(item->manual);
    if (!item->manual)
        m_itemCode->setEditText(item->itemCode);
    m_category->setFocus(Qt::OtherFocusReason);
}

void FrmItems::save()
{
    const ItemForm form = fieldsToForm();
    const PickedItem *picked = m_mode == Mode::Editing && m_picked ? &*m_picked : nullptr;
    if (m_mode != Mode::Adding && !picked)
        return;
    const ItemSaveResult result = ItemStore(m_state.db()).save(form, picked, m_expiry->date());
    showResult(this, result);
    if (!result.done)
        return;

    showGrid();
    m_save->setText(QStringLiteral("&Save"));
    if (result.enterBatches)
        openBatchEntry(form);
    else
        cancel();
}

void FrmItems::deleteItem()
{
    ItemDeletion deletion(m_state.db());
    const PickedItem *picked = m_mode == Mode::Editing && m_picked ? &*m_picked : nullptr;
    const ActionResult allowed = deletion.check(picked);
    if (!allowed.done) {
        showResult(this, allowed);
        return;
    }
    if (!Messages::askYesNo(ItemDeletion::question()))
        return;
    const ActionResult result = deletion.remove(*picked);
    showResult(this, result);
    if (!result.done)
        return;
    showGrid();
    cancel();
}

void FrmItems::openBatchEntry(const ItemForm &saved)
{
    m_mode = Mode::BatchEntry;
    m_batchItem = saved;
    m_listArea->setCurrentIndex(1);
    SetBrowseButtons(this);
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
    ClassFlexGrid::ShowInAFlexGrid(m_batchGrid, *rows, true);
    for (int row = 0; row < rows->size(); ++row) {
        const QDate expiry = Dates::fromStored(ClassFlexGrid::cellText(m_batchGrid, row, 2));
        if (expiry.isValid())
            ClassFlexGrid::setCellText(m_batchGrid, row, 2, Dates::displayMonth(expiry));
    }
    ClassFlexGrid::setRightAlignFLEXColumns(m_batchGrid, 3, 3);
    ClassFlexGrid::CalTotalOfFlexGrid(m_batchGrid, 3, 3, true, 0);
}

void FrmItems::addBatch()
{
    const ActionResult result = OpeningBatches(m_state.db()).add(
        {m_batchItem.itemCode, m_batchItem.category, m_batchItem.purchaseRate, m_batchNo->text(),
         m_expiry->date(), m_batchQuantity->text()});
    showResult(this, result);
    showLocation();
    m_batchQuantity->clear();
    m_batchNo->setFocus(Qt::OtherFocusReason);
}

void FrmItems::checkBatches()
{
    const Loaded<OpeningBatches::Check> check =
        OpeningBatches(m_state.db()).check(m_batchItem.itemCode, m_batchItem.quantity);
    if (!readOrShow(check))
        return;
    switch (*check) {
    case OpeningBatches::Check::Matched:
        cancel();
        break;
    case OpeningBatches::Check::AskForMore:
        if (!Messages::askYesNo(OpeningBatches::question()))
            cancel();
        else
            m_batchNo->setFocus(Qt::OtherFocusReason);
        break;
    case OpeningBatches::Check::Unmatched:
        Messages::info(OpeningBatches::unmatched());
        m_batchNo->setFocus(Qt::OtherFocusReason);
        break;
    }
}

void FrmItems::salePriceChanged(const QString &text)
{
    m_minSalePrice->setText(text);
    m_maxSalePrice = text;
    m_purchaseRate->setText(Numbers::numberText(ItemPricing::purchasePrice(text)));
}

void FrmItems::showStockAmount()
{
    m_stockAmount->setText(ItemPricing::stockAmount(m_purchaseRate->text(), m_quantity->text()));
}

void FrmItems::taxTypeChanged(const QString &text)
{
    const auto found = m_taxPercent.constFind(trimBlanks(text).toCaseFolded());
    if (found != m_taxPercent.constEnd())
        m_taxPercentShown->setText(found.value());
}

void FrmItems::leftCategory()
{
    const QString category = trimBlanks(m_category->currentText());
    if (m_mode != Mode::Adding || category.isEmpty())
        return;
    const Loaded<QStringList> codes = ItemStore(m_state.db()).itemCodes(category);
    if (readOrShow(codes))
        setComboItems(m_itemCode, *codes);
}

void FrmItems::warnOfSameDescription()
{
    const QString description = trimBlanks(m_description->text());
    if (m_mode != Mode::Adding || description.isEmpty())
        return;
    const Loaded<ItemStore::DescriptionMatch> found =
        ItemStore(m_state.db()).sameDescription(description, m_category->currentText());
    if (!readOrShow(found))
        return;
    const ItemStore::DescriptionMatch &match = *found;
    if (match.category.isEmpty())
        return;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = m_list->topLevelItem(i);
        if (row->text(1) == match.category && row->text(2) == match.itemCode) {
            m_list->setCurrentItem(row);
            m_list->scrollToItem(row);
            break;
        }
    }
    Messages::info(QStringLiteral("Item Already Exist"));
    m_list->setFocus(Qt::OtherFocusReason);
    if (match.inCategory)
        Messages::info(QStringLiteral("Item Already Exist"));
}

bool FrmItems::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (watched == m_category) {
                leftCategory();
            } else if (watched == m_taxType) {
                if (m_taxType->currentText().isEmpty())
                    m_taxPercentShown->setText(QStringLiteral("0"));
            } else if (watched == m_description) {
                // After the focus has settled, so a box does not interrupt it.
                QTimer::singleShot(0, this, &FrmItems::warnOfSameDescription);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
