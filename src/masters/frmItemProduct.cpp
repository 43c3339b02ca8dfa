/*
 * Lets the user define a finished product and its raw materials, then enter its stock per godown,
 * in two stages of one window. Changing a category, code or unit runs a handler that reads the
 * database and writes other fields, whose own handlers may run in turn, so the order of writing
 * fields matters. Raw-material lines are stored as they are added and read back into the grid;
 * they give the raw price, which with the miscellaneous figure gives the sale price. A successful
 * OK keeps the product in m_stored, and the godown stage works from that copy.
 */
#include "masters/frmItemProduct.h"

#include "core/AppState.h"
#include "core/Numbers.h"
#include "core/SafeText.h"
#include "core/Startup.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/WindowHelpers.h"
#include "masters/ProductComposition.h"
#include "masters/UnitChange.h"
#include "masters/UnitRateLookup.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A field with its caption, which has a little room round its text.
void addField(QGridLayout *grid, int row, int column, const QString &caption, QWidget *field,
              int span = 1)
{
    Controls::addField(grid, row, column, caption, field, span)->setMargin(2);
}

// A drop-down list that also takes typed text, or (`typed` false) one that
// takes picks only.
QComboBox *comboField(const char *name, bool typed = true)
{
    QComboBox *combo = Controls::typedCombo(name);
    combo->setEditable(typed);
    combo->setMaxVisibleItems(15);
    // The width is taken from the six characters set below rather than from the longest entry, so
    // a long name in a list cannot widen the fixed window.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(6);
    return combo;
}

// Writes a computed number into a field, showing its first digits.
void showNumber(QLineEdit *field, const QString &text)
{
    field->setText(text);
    // setText leaves the cursor at the end, which would scroll a long figure such as
    // 33.3333333333333 until its first digits were out of view.
    field->setCursorPosition(0);
}

void showNumber(QLineEdit *field, double figure)
{
    showNumber(field, Numbers::numberText(figure));
}

// Sets a combo box's text; setting the text it has is no change.
void setComboText(QComboBox *combo, const QString &text)
{
    // An editable combo takes a text its list does not hold, and its current index stays as it
    // was, so readers go by currentText. In a pick-only combo a text not found gives index -1,
    // which clears the choice.
    if (combo->isEditable())
        combo->setEditText(text);
    else
        combo->setCurrentIndex(combo->findText(text));
}

} // namespace

frmItemProduct::frmItemProduct(AppState &state, QWidget *parent)
    : MasterWindow(QStringLiteral("frmItemProduct"), QStringLiteral("Finished Goods"), parent),
      m_state(state)
{
    setFixedToolWindow(this, 9300, 8100);
    buildWindow();

    // The connection and the company profile are opened afresh, as at every
    // opening; a failure leaves the ones already open.
    readOrShow(OpenDatabase(m_state));
    // No handler listens to the raw price, so this start value does not reach the sale price.
    m_rawPrice->setText(QStringLiteral("0"));
    fillLists();
    m_godownFrame->hide();
}

void frmItemProduct::buildWindow()
{
    // The product's own fields.
    m_category = comboField("CmbCategory");
    m_itemCode = comboField("CmbItemcode");
    m_description = Controls::lineEdit("TxtDescription", 200);
    m_unit = comboField("CmbUnit");
    m_quantity = Controls::numberEdit("TxtQuantity");
    m_miscellaneous = Controls::numberEdit("txtMisc", 7);
    m_taxType = comboField("cmbTaxType");
    // The window writes computed figures with all their digits into these.
    m_rawPrice = Controls::numberEdit("txtRawPrice");
    m_rate = Controls::numberEdit("TxtRate");
    m_taxRate = Controls::lineEdit("txtTax");
    // Hidden explicitly, the field stays out of sight when the window is shown, though it sits in
    // the layout below. It holds the percentage of the chosen tax; product() passes on the tax
    // type instead.
    m_taxRate->hide();
    m_ok = Controls::button("CmdOk", QStringLiteral("&OK"));
    m_exit = Controls::button("Command3", QStringLiteral("E&xit"));

    m_productFrame = new QGroupBox(QStringLiteral(" Product Description"));
    auto *productFields = new QGridLayout(m_productFrame);
    addField(productFields, 0, 0, QStringLiteral("Item &Category"), m_category);
    addField(productFields, 0, 2, QStringLiteral(" &Item Code"), m_itemCode);
    addField(productFields, 1, 0, QStringLiteral("&Description"), m_description, 3);
    productFields->setColumnStretch(1, 1);
    productFields->setColumnStretch(3, 1);

    auto *finishedFrame = new QGroupBox(QStringLiteral("Finished Product"));
    auto *finishedFields = new QGridLayout(finishedFrame);
    addField(finishedFields, 0, 0, QStringLiteral("Item &Unit"), m_unit);
    addField(finishedFields, 0, 2, QStringLiteral("&Opening Stock"), m_quantity);
    addField(finishedFields, 0, 4, QStringLiteral("&Miscellaneous "), m_miscellaneous);
    addField(finishedFields, 1, 0, QStringLiteral("Tax Type"), m_taxType);
    addField(finishedFields, 1, 2, QStringLiteral("Raw Price"), m_rawPrice);
    addField(finishedFields, 1, 4, QStringLiteral("&Sale Price"), m_rate);
    for (int column : {1, 3, 5})
        finishedFields->setColumnStretch(column, 1);

    // The raw-material lines.
    m_rawCategory = comboField("CmbDCategory");
    m_rawItemCode = comboField("CmbDItemCode");
    m_rawDescription = new QLabel;
    m_rawDescription->setObjectName(QStringLiteral("LblDDescription"));
    m_rawDescription->setFrameShape(QFrame::Panel);
    m_rawDescription->setFrameShadow(QFrame::Sunken);
    m_rawUnit = comboField("CmbSubUnit");
    m_rawRate = Controls::numberEdit("TxtSubRate");
    m_rawQuantity = Controls::numberEdit("TxtSubQty");
    m_rawTotal = Controls::numberEdit("txtRawTotal");
    m_rawTotal->setReadOnly(true);
    m_rawTotal->setFocusPolicy(Qt::NoFocus);

    m_rawFrame = new QGroupBox(QStringLiteral("Raw Material"));
    auto *rawFields = new QGridLayout(m_rawFrame);
    addField(rawFields, 0, 0, QStringLiteral(" Category"), m_rawCategory);
    addField(rawFields, 0, 2, QStringLiteral(" Item Code"), m_rawItemCode);
    addField(rawFields, 0, 4, QStringLiteral(" Item Unit"), m_rawUnit);
    rawFields->addWidget(m_rawDescription, 1, 0, 1, 6);
    addField(rawFields, 2, 0, QStringLiteral(" Sale Price"), m_rawRate);
    addField(rawFields, 2, 2, QStringLiteral(" &Quantity"), m_rawQuantity);
    addField(rawFields, 2, 4, QStringLiteral("Total Amount"), m_rawTotal);
    for (int column : {1, 3, 5})
        rawFields->setColumnStretch(column, 1);
    m_rawDescription->setMinimumHeight(m_rawRate->sizeHint().height());

    m_lines = grid("GridDetails");
    m_lines->setFocusPolicy(Qt::NoFocus);
    ClassFlexGrid::AdjustFLEXColumns(m_lines,
                                     {QStringLiteral("Category"), QStringLiteral("Code"),
                                      QStringLiteral(" DESCRIPTION "), QStringLiteral(" Rate"),
                                      QStringLiteral("Quantity")},
                                     {}, false, 8, Qt::black, true);
    ClassFlexGrid::setRightAlignFLEXColumns(m_lines, 3, 4);
    ClassFlexGrid::shareColumns(m_lines, QList<double>(5, 1 / 5.1));
    m_addLine = Controls::button("CmdAddD", QStringLiteral("&Add Sub"));
    m_deleteLine = Controls::button("CmdDeleteD", QStringLiteral("&Delete"));

    buildGodownFrame();

    // Everything in the one frame.
    m_details = new QGroupBox(QStringLiteral("Product"));
    m_details->setObjectName(QStringLiteral("FramDetails"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_addLine);
    buttons->addWidget(m_deleteLine);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_exit);
    auto *details = new QVBoxLayout(m_details);
    details->setSpacing(4);
    details->setContentsMargins(6, 4, 6, 6);
    details->addWidget(m_productFrame);
    details->addWidget(finishedFrame);
    details->addWidget(m_rawFrame);
    details->addWidget(m_lines, 1);
    // The grid above and this frame have the same stretch and are shown in turn, so the frame
    // takes over the room the grid leaves.
    details->addWidget(m_godownFrame, 1);
    details->addLayout(buttons);
    for (QGridLayout *fields : {productFields, finishedFields, rawFields}) {
        fields->setContentsMargins(6, 4, 6, 6);
        fields->setVerticalSpacing(4);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_details);
    layout->addWidget(m_taxRate);

    // Both stages share one tab order: Qt passes over hidden widgets, so in the godown stage Tab
    // skips the parts of the product that are hidden.
    Controls::tabOrder({m_category, m_itemCode, m_description, m_unit, m_quantity,
                                 m_miscellaneous, m_taxType, m_rawPrice, m_rate, m_rawCategory,
                                 m_rawItemCode, m_rawUnit, m_rawRate, m_rawQuantity, m_addLine,
                                 m_deleteLine, m_godown, m_godownQuantity, m_addGodown,
                                 m_godownsOk, m_ok, m_exit});

    // Handlers are connected last, once every control they read or write exists.
    connectControls();
}

void frmItemProduct::connectControls()
{
    // Enter in the godown quantity adds it; the godown list takes Enter back.
    handDefaultButtonByFocus(this, m_addGodown, m_godown, {m_godownQuantity});

    // currentTextChanged fires for typed letters, for picks and for texts set from code, so each
    // of these handlers must cope with half-typed values. Setting the text a combo already shows
    // fires nothing, which is why some handlers are also called directly.
    connect(m_category, &QComboBox::currentTextChanged, this, &frmItemProduct::categoryChanged);
    connect(m_itemCode, &QComboBox::currentTextChanged, this, &frmItemProduct::itemCodeChanged);
    connect(m_taxType, &QComboBox::currentTextChanged, this, &frmItemProduct::taxTypeChanged);
    connect(m_miscellaneous, &QLineEdit::textChanged, this,
            &frmItemProduct::miscellaneousChanged);
    connect(m_rawCategory, &QComboBox::currentTextChanged, this,
            &frmItemProduct::rawCategoryChanged);
    connect(m_rawItemCode, &QComboBox::currentTextChanged, this,
            &frmItemProduct::rawItemCodeChanged);
    connect(m_rawUnit, &QComboBox::currentTextChanged, this, &frmItemProduct::unitChanged);
    connect(m_rawQuantity, &QLineEdit::textChanged, this, &frmItemProduct::showLineTotal);
    connect(m_rawRate, &QLineEdit::textChanged, this, &frmItemProduct::showLineTotal);
    connect(m_lines, &QTableWidget::cellClicked, this,
            [this](int row, int) { lineClicked(row); });
    connect(m_addLine, &QPushButton::clicked, this, &frmItemProduct::addLine);
    connect(m_deleteLine, &QPushButton::clicked, this, &frmItemProduct::deleteLine);
    connect(m_ok, &QPushButton::clicked, this, &frmItemProduct::saveProduct);
    connect(m_exit, &QPushButton::clicked, this, &frmItemProduct::exitClicked);
    connect(m_addGodown, &QPushButton::clicked, this, &frmItemProduct::addGodownStock);
    connect(m_godownsOk, &QPushButton::clicked, this, &frmItemProduct::godownsDone);
}

void frmItemProduct::buildGodownFrame()
{
    // The godown frame of the second stage.
    m_godown = comboField("CmbLocation", false);
    m_godownQuantity = Controls::numberEdit("TxtLocQty", 7);
    m_addGodown = Controls::button("CmdAddL", QStringLiteral("Add"));
    m_godownsOk = Controls::button("Command1", QStringLiteral("&OK"));
    m_godownGrid = grid("GridLocation");
    m_godownGrid->setFocusPolicy(Qt::NoFocus);
    ClassFlexGrid::AdjustFLEXColumns(m_godownGrid,
                                     {QStringLiteral("Location"), QStringLiteral("Quantity")}, {},
                                     false, 8, Qt::black, true);
    ClassFlexGrid::setRightAlignFLEXColumns(m_godownGrid, 1, 1);
    ClassFlexGrid::shareColumns(m_godownGrid, {1 / 2.1, 1 / 2.1});
    m_godownFrame = new QGroupBox(QStringLiteral("-::- Location -::-"));
    m_godownFrame->setObjectName(QStringLiteral("FrmLocation"));
    auto *godownFields = new QGridLayout;
    addField(godownFields, 0, 0, QStringLiteral("Location Name"), m_godown);
    addField(godownFields, 1, 0, QStringLiteral("Quantity"), m_godownQuantity);
    auto *godownButtons = new QHBoxLayout;
    godownButtons->addWidget(m_addGodown);
    godownButtons->addWidget(m_godownsOk);
    godownFields->addLayout(godownButtons, 2, 0, 1, 2);
    godownFields->setRowStretch(3, 1);
    auto *godownLayout = new QHBoxLayout(m_godownFrame);
    godownLayout->addLayout(godownFields);
    godownLayout->addWidget(m_godownGrid, 1);
}

void frmItemProduct::fillLists()
{
    // Every list is read before any changes, so a failure leaves them all as
    // they were.
    FinishedGoods goods(m_state.db());
    ItemStore items(m_state.db());
    const Loaded<QStringList> categories = goods.productCategories();
    const Loaded<QStringList> godowns = goods.godowns();
    const Loaded<QStringList> rawCategories = goods.rawMaterialCategories();
    const Loaded<QStringList> units = items.units();
    const Loaded<QList<ItemStore::TaxRate>> taxes = items.taxes();
    // The conditions stop at the first failure, so one message is shown even if several reads
    // failed.
    if (!readOrShow(categories) || !readOrShow(godowns) || !readOrShow(rawCategories)
        || !readOrShow(units) || !readOrShow(taxes))
        return;
    Controls::fillCombo(m_category, *categories);
    Controls::fillCombo(m_godown, *godowns);
    Controls::fillCombo(m_rawCategory, *rawCategories);
    Controls::fillCombo(m_rawUnit, *units);
    Controls::fillCombo(m_unit, *units);
    // Kept before the combo is filled, because taxTypeChanged looks up the percentage in m_taxes.
    m_taxes = *taxes;
    QStringList descriptions;
    for (const ItemStore::TaxRate &tax : m_taxes)
        descriptions << tax.description;
    Controls::fillCombo(m_taxType, descriptions);
}

FinishedGoods::Product frmItemProduct::product() const
{
    // The values fill Product by position and must stay in the order of its fields. The raw price
    // and the miscellaneous figure are not passed on; of the price fields only the sale price goes
    // with the product.
    return {m_category->currentText(),
            m_itemCode->currentText(),
            m_description->text(),
            m_unit->currentText(),
            Controls::typedFigure(m_quantity),
            Controls::typedFigure(m_rate),
            m_taxType->currentText()};
}

void frmItemProduct::categoryChanged()
{
    const Loaded<QStringList> codes = ItemStore(m_state.db()).itemCodes(m_category->currentText());
    if (!readOrShow(codes))
        return;
    // Emptying a filled code runs itemCodeChanged, which empties the raw-material grid.
    m_itemCode->setEditText(QString());
    m_description->clear();
    m_unit->setEditText(QString());
    m_quantity->clear();
    m_rawPrice->clear();
    m_miscellaneous->clear();
    // Cleared after the miscellaneous figure: emptying that one runs miscellaneousChanged, which
    // writes a sale price here.
    m_rate->clear();
    m_taxRate->clear();
    m_taxType->setEditText(QString());
    Controls::fillCombo(m_itemCode, *codes);
}

void frmItemProduct::itemCodeChanged()
{
    if (trimBlanks(m_itemCode->currentText()).isEmpty()) {
        m_lines->setRowCount(0);
        return;
    }
    const Loaded<std::optional<ItemForm>> loaded =
        ItemStore(m_state.db()).load(trimBlanks(m_category->currentText()),
                                     trimBlanks(m_itemCode->currentText()));
    if (!readOrShow(loaded))
        return;
    // A code not stored yet leaves the typed fields as they are, so a new product can be entered
    // in them.
    if (const std::optional<ItemForm> &item = *loaded) {
        m_description->setText(item->description);
        m_unit->setEditText(item->unit);
        m_quantity->setText(Numbers::numberText(item->quantity.value_or(0)));
        // The stored sale price stands: ShowDetails below renews the raw price without working out
        // the sale price again.
        showNumber(m_rate, item->rate.value_or(0));
        if (const auto tax = FinishedGoods::taxOf(item->tax, m_taxes)) {
            m_taxType->setEditText(tax->description);
            // Written directly too, since taxTypeChanged does not run when the combo already shows
            // this description.
            m_taxRate->setText(Numbers::numberText(tax->percent));
        } else if (!trimBlanks(item->tax).isEmpty()) {
            // A description without its row is still the item's.
            m_taxType->setEditText(item->tax);
        }
    }
    // The lines are those of the product the fields name, stored or new.
    ShowDetails();
}

void frmItemProduct::taxTypeChanged()
{
    const QString wanted = trimBlanks(m_taxType->currentText());
    for (const ItemStore::TaxRate &tax : m_taxes) {
        // Case and outer blanks do not count: a typed " gst 5 " finds a stored "GST 5".
        if (tax.description.compare(wanted, Qt::CaseInsensitive) == 0) {
            m_taxRate->setText(Numbers::numberText(tax.percent));
            return;
        }
    }
}

void frmItemProduct::miscellaneousChanged()
{
    // Overwrites a sale price typed by hand. The raw price is read from its field, so a caller
    // that changes the lines runs ShowDetails first.
    showNumber(m_rate, FinishedGoods::salePrice(Controls::typedFigure(m_rawPrice),
                                                Controls::typedFigure(m_miscellaneous)));
}

void frmItemProduct::BlankAll()
{
    // Emptying the category runs categoryChanged, which clears the rest as well. The fields are
    // still cleared here, since that handler does not run for a category already empty and returns
    // early when its read fails.
    for (QComboBox *combo : {m_category, m_itemCode, m_unit})
        combo->setEditText(QString());
    m_description->clear();
    m_quantity->clear();
    m_rawPrice->clear();
    m_miscellaneous->clear();
    m_rate->clear();
    m_taxRate->clear();
    m_taxType->setEditText(QString());
}

void frmItemProduct::rawCategoryChanged()
{
    const Loaded<QStringList> codes =
        ItemStore(m_state.db()).itemCodes(m_rawCategory->currentText());
    if (!readOrShow(codes))
        return;
    // The code is kept, unlike in categoryChanged. As a kept text fires no change, the handler is
    // then called by hand to load the item of the new category.
    Controls::fillCombo(m_rawItemCode, *codes, Controls::KeepText::Yes);
    // The raw material is the item of this category and that code.
    rawItemCodeChanged();
}

void frmItemProduct::rawItemCodeChanged()
{
    const Loaded<std::optional<ItemForm>> loaded =
        ItemStore(m_state.db()).load(trimBlanks(m_rawCategory->currentText()),
                                     trimBlanks(m_rawItemCode->currentText()));
    if (!readOrShow(loaded))
        return;
    const std::optional<ItemForm> &item = *loaded;
    if (!item) {
        // An unknown code loses its description, while the rate and unit in the fields stay.
        m_rawDescription->clear();
        return;
    }
    // Stands in case the unit lookup at the end fails; otherwise unitChanged writes the rate
    // again, for the unit.
    showNumber(m_rawRate, item->rate.value_or(0));
    m_rawDescription->setText(item->description);
    {
        // Blocked so that unitChanged runs once, by the call below, whether or not the unit's text
        // differs from the last item's.
        const QSignalBlocker quiet(m_rawUnit);
        m_rawUnit->setEditText(item->unit);
    }
    unitChanged();
}

void frmItemProduct::unitChanged()
{
    const Loaded<UnitRateData> data =
        UnitRateLookup(m_state.db())
            .find(m_rawCategory->currentText(), m_rawItemCode->currentText(),
                  m_rawUnit->currentText());
    if (!readOrShow(data))
        return;
    // Of the two formats this is the unrounded one: a rate of 100 with a factor of 3 shows all its
    // digits, not 33.33. An item that is not found gives an empty text and so empties the rate.
    if (const std::optional<QString> rate = UnitChange(*data, RateText::Plain))
        showNumber(m_rawRate, *rate);
}

void frmItemProduct::showLineTotal()
{
    // Runs at each change of quantity or rate, also when code empties them, so the total can be
    // filled again after being cleared.
    showNumber(m_rawTotal, ProductComposition::lineTotal(Controls::typedFigure(m_rawQuantity),
                                                         Controls::typedFigure(m_rawRate)));
}

void frmItemProduct::ShowDetails()
{
    const Loaded<QList<ProductComposition::Line>> lines =
        ProductComposition(m_state.db()).lines(m_category->currentText(), m_itemCode->currentText());
    if (!readOrShow(lines))
        return;
    QList<QStringList> cells;
    // Category and code have to stay the first two columns, as lineClicked reads the line's key
    // from them.
    for (const ProductComposition::Line &line : *lines)
        cells << QStringList{line.category, line.itemCode, line.description,
                             Numbers::numberText(line.rate), Numbers::numberText(line.quantity)};
    ClassFlexGrid::setGridRows(m_lines, cells);
    // The raw price comes from the lines just read, not from the grid's text. The sale price is
    // left alone; addLine and deleteLine renew it by calling miscellaneousChanged next.
    showNumber(m_rawPrice, ProductComposition::rawPrice(*lines));
}

void frmItemProduct::blank()
{
    m_rawCategory->setEditText(QString());
    m_rawItemCode->setEditText(QString());
    m_rawQuantity->clear();
    m_rawUnit->setEditText(QString());
    m_rawRate->clear();
    // Cleared after the quantity and the rate, because emptying either runs showLineTotal, which
    // writes a total here.
    m_rawTotal->clear();
    m_rawDescription->clear();
}

void frmItemProduct::addLine()
{
    const ActionResult result = ProductComposition(m_state.db())
                                    .add(product(), {m_rawCategory->currentText(),
                                                     m_rawItemCode->currentText(),
                                                     m_rawUnit->currentText(),
                                                     Controls::typedFigure(m_rawRate),
                                                     Controls::typedFigure(m_rawQuantity)});
    if (result.done) {
        // The order counts: ShowDetails writes the new raw price and miscellaneousChanged works
        // out the sale price from it. After a refusal the fields stay as typed, ready to be
        // corrected.
        ShowDetails();
        miscellaneousChanged();
        blank();
    }
    showResult(this, result);
}

void frmItemProduct::deleteLine()
{
    if (!Messages::askYesNo(QStringLiteral("WANT TO DELETE...")))
        return;
    // The line removed is the one named in the raw-material fields, which a click in the grid
    // fills; the grid's own selection is not asked.
    const ActionResult result =
        ProductComposition(m_state.db())
            .remove(m_category->currentText(), m_itemCode->currentText(),
                    m_rawCategory->currentText(), m_rawItemCode->currentText());
    if (result.done) {
        // The remove above read the line's key from these fields, so they are emptied only now.
        blank();
        ShowDetails();
        miscellaneousChanged();
    }
    showResult(this, result);
}

void frmItemProduct::lineClicked(int row)
{
    if (row < 0 || row >= m_lines->rowCount())
        return;
    // The raw material's category and code, the grid's first two columns,
    // are the line's key within the product.
    const Loaded<std::optional<ProductComposition::Line>> loaded =
        ProductComposition(m_state.db())
            .line(m_category->currentText(), m_itemCode->currentText(),
                  ClassFlexGrid::cellText(m_lines, row, 0), ClassFlexGrid::cellText(m_lines, row, 1));
    if (!readOrShow(loaded) || !*loaded)
        return;
    const ProductComposition::Line &line = **loaded;
    // Setting category and code runs their handlers, which load the raw material's item and write
    // its description and its current rate. The line's own description and rate therefore follow;
    // written earlier, they would be replaced.
    setComboText(m_rawCategory, line.category);
    setComboText(m_rawItemCode, line.itemCode);
    m_rawDescription->setText(line.description);
    showNumber(m_rawRate, line.rate);
    m_rawQuantity->setText(Numbers::numberText(line.quantity));
}

void frmItemProduct::saveProduct()
{
    const FinishedGoods::Product entered = product();
    const ActionResult result = FinishedGoods(m_state.db()).save(entered);
    if (!result.done) {
        showResult(this, result);
        return;
    }
    // The godown stage works from this copy. The unit, stock and price fields stay in view and can
    // still be edited, but until OK is pressed again such edits do not change the product or the
    // opening stock that the godowns are compared with.
    m_stored = entered;
    m_stage = Stage::Godowns;
    showProductStage(false);
    showGodowns();
    showResult(this, result);
}

void frmItemProduct::showProductStage(bool shown)
{
    // The casts give the list one element type, which a braced list in a range-for needs. The
    // finished-product fields are not in the list and stay in view in both stages.
    for (QWidget *part : {static_cast<QWidget *>(m_productFrame),
                          static_cast<QWidget *>(m_rawFrame), static_cast<QWidget *>(m_lines),
                          static_cast<QWidget *>(m_addLine),
                          static_cast<QWidget *>(m_deleteLine)})
        part->setVisible(shown);
    m_godownFrame->setVisible(!shown);
}

void frmItemProduct::showGodowns()
{
    const Loaded<QList<FinishedGoods::GodownRow>> rows =
        FinishedGoods(m_state.db()).godownRows(m_stored.category, m_stored.itemCode);
    if (!readOrShow(rows))
        return;
    QList<QStringList> cells;
    for (const FinishedGoods::GodownRow &row : *rows)
        cells << QStringList{row.godown, Numbers::stockText(row.quantity)};
    ClassFlexGrid::setGridRows(m_godownGrid, cells);
}

void frmItemProduct::addGodownStock()
{
    const ActionResult result =
        FinishedGoods(m_state.db())
            .setGodownStock(m_stored.category, m_stored.itemCode, m_godown->currentText(),
                            Controls::typedFigure(m_godownQuantity));
    // The godown stays chosen; after a refusal the quantity stays too, to be corrected.
    if (result.done)
        m_godownQuantity->clear();
    // Read again even after a refusal, so the grid shows what is stored.
    showGodowns();
    showResult(this, result);
}

void frmItemProduct::godownsDone()
{
    const Loaded<FinishedGoods::Spread> spread =
        FinishedGoods(m_state.db()).spread(m_stored.category, m_stored.itemCode,
                                           m_stored.quantity);
    if (!readOrShow(spread))
        return;
    switch (*spread) {
    case FinishedGoods::Spread::Unmatched:
        // Yes leads back to the godown list to go on with the entries; No accepts the difference
        // and finishes.
        if (Messages::askYesNo(FinishedGoods::spreadQuestion())) {
            m_godown->setFocus(Qt::OtherFocusReason);
            return;
        }
        break;
    case FinishedGoods::Spread::Matched:
        break;
    }
    m_godownFrame->hide();
    if (!Messages::askYesNo(QStringLiteral("Want More??"))) {
        closeWindow(this);
        return;
    }
    BlankAll();
    m_stage = Stage::Product;
    showProductStage(true);
    m_lines->setRowCount(0);
    m_category->setFocus(Qt::OtherFocusReason);
}

void frmItemProduct::exitClicked()
{
    // Leaving saves nothing more. Lines already added stay, as addLine stored each one at once.
    if (Messages::askYesNo(QStringLiteral("Want to Exit?")))
        closeWindow(this);
    else
        m_ok->setFocus(Qt::OtherFocusReason);
}
