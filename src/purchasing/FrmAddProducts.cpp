/*
 * Records the making of a finished product and lets one line of the shown voucher be reversed. The
 * category box decides which products are listed, and category, product and godown together decide
 * the bill of materials shown below. Every read and write of stock goes through a short-lived
 * Production object on the shared database, while this window holds what is on screen: the
 * voucher's lines in m_shownLines and the line picked for reversal in m_picked. After a save or a
 * reversal everything is loaded again, and the values the user was working with are then put back.
 */
#include "purchasing/FrmAddProducts.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "core/Numbers.h"
#include "core/SafeText.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/InputFilter.h"
#include "widgets/WindowHelpers.h"
#include "widgets/WindowRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Shown in the materials grid in place of an empty text or a missing figure, so that a gap is not
// mistaken for a blank or a zero.
const QString kNotAvailable = QStringLiteral("Not Available");

QFont boldArial()
{
    QFont font{QStringLiteral("Arial")};
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

// A field's caption, white on dark blue, in bold Arial.
QLabel *fieldCaption(const QString &text, QWidget *buddy)
{
    QLabel *label = Controls::caption(text, buddy);
    label->setFont(boldArial());
    label->setMargin(2);
    return label;
}

// A heading, white on dark green, centred: the description and the grids'.
QLabel *heading(const QString &text = {})
{
    auto *label = new QLabel(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(0x00, 0x40, 0x00));
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    // A label inside another widget does not fill its own background by default, so without this
    // the dark green would not show and the text would be white on the window's colour.
    label->setAutoFillBackground(true);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(boldArial());
    label->setMargin(2);
    return label;
}

// A drop-down list that also takes typed text.
QComboBox *comboField(const char *name)
{
    QComboBox *combo = Controls::typedCombo(name);
    combo->setMaxVisibleItems(15);
    // The width follows the minimum of 8 characters set next and not the longest entry, so a long
    // product or godown name in the list cannot push the layout wider.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    return combo;
}

// A grid that is read, not edited, picked a whole row at a time. Made
// without a parent, it joins the focus chain after the fields.
QTableWidget *grid(const char *name)
{
    auto *table = new QTableWidget;
    table->setObjectName(QLatin1String(name));
    ClassFlexGrid::setPickList(table);
    table->horizontalHeader()->setHighlightSections(false);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Clicks still reach the grid and are reported by cellClicked, but the keyboard focus stays in
    // the field the user was typing in.
    table->setFocusPolicy(Qt::NoFocus);
    table->setPalette(QApplication::palette(table));
    return table;
}

// A grid's header row: its captions, left-aligned but for those marked
// right-aligned.
void setCaptions(QTableWidget *table, const QStringList &captions, const QList<int> &rightAligned,
                 const QList<int> &widthsTwips = {})
{
    // Column numbers count from 0: with four captions and {3} as the right-aligned list, columns 0
    // to 2 go left and column 3, the quantity, goes right.
    ClassFlexGrid::AdjustFLEXColumns(table, captions, widthsTwips, true, 8, Qt::black, true);
    for (int column = 0; column < captions.size(); ++column)
        ClassFlexGrid::setColumnAlignment(table, column,
                                          (rightAligned.contains(column) ? Qt::AlignRight
                                                                          : Qt::AlignLeft)
                                              | Qt::AlignVCenter);
}

QString shown(const QString &text)
{
    return text.isEmpty() ? kNotAvailable : text;
}

// A raw material's stock at the godown, as every stock figure is shown.
QString shownStock(const std::optional<double> &stock)
{
    // Only a stock with no value becomes "Not Available"; a stock of 0 is a real figure and is
    // shown as one.
    return stock ? Numbers::stockText(*stock) : kNotAvailable;
}

// Blanks around the typed text and differences of case are ignored, so " abc " matches a stored
// "ABC". The stored name is not trimmed.
bool sameName(const QString &typed, const QString &stored)
{
    return trimBlanks(typed).compare(stored, Qt::CaseInsensitive) == 0;
}

} // namespace

// The boxes and their connections must exist before load() fills them. Closing deletes the window,
// and the timer is tied to it, so the call to sendToGodowns is dropped if the window has gone by
// then.
FrmAddProducts::FrmAddProducts(AppState &state, QWidget *parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("FrmAddProducts"));
    setWindowTitle(QStringLiteral("-::- Generate New Products -::-"));
    setAttribute(Qt::WA_DeleteOnClose);
    paintBackground(this);
    setFixedToolWindow(this, 16200, 9195);
    buildWindow();
    if (!load()) {
        // The window is shown before the user is sent on, as it opens.
        QTimer::singleShot(0, this, &FrmAddProducts::sendToGodowns);
    }
}

// Creates the boxes and grids first, then lays them out, and connects the signals last, so the
// slots can count on every member pointer being set.
void FrmAddProducts::buildWindow()
{
    m_voucher = Controls::numberEdit("TxtProductionCode", 12);
    // The number comes from vchNo and is not typed; taking the focus away as well keeps Tab and
    // clicks from landing in a box that cannot be changed.
    m_voucher->setReadOnly(true);
    m_voucher->setFocusPolicy(Qt::NoFocus);
    m_date = Controls::dateBox("DTPDate");
    m_godown = comboField("CmbLocation");
    m_category = comboField("CmbCategory");
    // The category box keeps what is typed and its own colours.
    InputFilter::keepApostrophe(m_category);
    m_category->setProperty(InputFilter::PlainFocus, true);
    m_product = comboField("CmbProduct");
    m_description = heading();
    m_description->setObjectName(QStringLiteral("LblDescription"));
    m_quantity = Controls::numberEdit("TxtQuantity", 15);
    m_save = Controls::button("CmdAdd", QStringLiteral("&Save"));
    m_delete = Controls::button("CmdDelete", QStringLiteral("&Delete"));
    m_exit = Controls::button("CmdExit", QStringLiteral("E&xit"));
    for (QPushButton *button : {m_save, m_delete, m_exit}) {
        button->setFont(boldArial());
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, QColor(0xDE, 0xEA, 0xEF));
        button->setPalette(palette);
    }

    m_lines = grid("GridProducts");
    setCaptions(m_lines,
                {QStringLiteral("Category"), QStringLiteral("Code"), QStringLiteral("Description"),
                 QStringLiteral("Quantity")},
                {3});
    // The shares add up to about 0.976 of the whole, just under the full width. That matters
    // because the grid has no horizontal scroll bar to bring a column cut off at the right into
    // view.
    ClassFlexGrid::shareColumns(m_lines, {1 / 4.1, 1 / 4.1, 1 / 4.0, 1 / 4.2});
    m_stock = grid("GridProductsInStock");
    setCaptions(m_stock,
                {QStringLiteral("Category"), QStringLiteral("Code"), QStringLiteral("Description"),
                 QStringLiteral("Quantity")},
                {3}, {1500, 1000, 2500, 700});
    m_materials = grid("GridMaterial");
    setCaptions(m_materials,
                {QStringLiteral("Category"), QStringLiteral("Item-Code"),
                 QStringLiteral("Description"), QStringLiteral("Unit"),
                 QStringLiteral("Quantity Needed"), QStringLiteral("Available")},
                {4, 5});
    // The description gets the largest share, 1 / 2.3 or about 43 percent, and all six together
    // come to about 0.99.
    ClassFlexGrid::shareColumns(m_materials,
                                {1 / 10.0, 1 / 6.3, 1 / 2.3, 1 / 10.0, 1 / 10.0, 1 / 10.0});

    // The top band: the voucher number and the date.
    auto *band = new QFrame;
    band->setFrameShape(QFrame::StyledPanel);
    auto *bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(8, 4, 8, 4);
    bandRow->addWidget(fieldCaption(QStringLiteral(" Prod. &Vch. No. :"), m_voucher));
    bandRow->addWidget(m_voucher);
    bandRow->addStretch(1);
    bandRow->addWidget(fieldCaption(QStringLiteral(" &Date:"), m_date));
    bandRow->addWidget(m_date);

    // The entry block.
    auto *entry = new QFrame;
    entry->setFrameShape(QFrame::StyledPanel);
    auto *fields = new QGridLayout(entry);
    fields->setContentsMargins(8, 6, 8, 6);
    fields->setVerticalSpacing(6);
    fields->addWidget(fieldCaption(QStringLiteral(" &Location :"), m_godown), 0, 0);
    fields->addWidget(m_godown, 0, 1, 1, 4);
    fields->addWidget(fieldCaption(QStringLiteral(" Product Ca&tegory :"), m_category), 1, 0);
    fields->addWidget(m_category, 1, 1, 1, 2);
    fields->addWidget(fieldCaption(QStringLiteral(" Product &Code :"), m_product), 1, 3);
    fields->addWidget(m_product, 1, 4);
    fields->addWidget(m_description, 2, 0, 1, 5);
    auto *quantityRow = new QHBoxLayout;
    quantityRow->addWidget(fieldCaption(QStringLiteral(" &Quantity:"), m_quantity));
    quantityRow->addWidget(m_quantity);
    quantityRow->addStretch(1);
    quantityRow->addWidget(m_save);
    quantityRow->addWidget(m_delete);
    quantityRow->addWidget(m_exit);
    fields->addLayout(quantityRow, 3, 0, 1, 5);
    fields->setColumnStretch(2, 1);
    fields->setColumnStretch(4, 1);
    // The label is empty until a product is named; the minimum keeps its row as tall as an entry
    // box, so the fields below do not jump when text appears.
    m_description->setMinimumHeight(m_quantity->sizeHint().height());

    auto *left = new QVBoxLayout;
    left->addWidget(entry);
    left->addWidget(heading(QStringLiteral("-::- Production Code Details-::-")));
    left->addWidget(m_lines, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(heading(QStringLiteral("-::- Products Available In Stock Till Date-::-")));
    right->addWidget(m_stock, 1);
    auto *middle = new QHBoxLayout;
    // The entry side gets 95 parts of 156, about 61 percent of the width, and the stock list the
    // rest.
    middle->addLayout(left, 95);
    middle->addLayout(right, 61);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 8);
    layout->addWidget(band);
    layout->addLayout(middle, 55);
    layout->addWidget(heading(QStringLiteral(
        "-::- Row Material Status Required For This Product At Production Point-::-")));
    layout->addWidget(m_materials, 40);

    Controls::tabOrder({m_date, m_godown, m_category, m_product, m_quantity,
                                 m_save,  m_delete, m_exit});

    setCancelButton(this, m_exit);
    // The date and the quantity are watched through eventFilter, which needs to know when they
    // gain or lose the focus.
    m_date->installEventFilter(this);
    m_quantity->installEventFilter(this);
    connect(m_category, &QComboBox::currentTextChanged, this, &FrmAddProducts::categoryChanged);
    connect(m_product, &QComboBox::currentTextChanged, this, &FrmAddProducts::productChanged);
    // The stock shown is that of the godown named.
    connect(m_godown, &QComboBox::currentTextChanged, this, &FrmAddProducts::productChanged);
    // Only the row matters, since a click in any column picks the whole line.
    connect(m_lines, &QTableWidget::cellClicked, this, [this](int row, int) { lineClicked(row); });
    connect(m_save, &QPushButton::clicked, this, &FrmAddProducts::saveClicked);
    connect(m_delete, &QPushButton::clicked, this, &FrmAddProducts::deleteClicked);
    connect(m_exit, &QPushButton::clicked, this, [this] { closeWindow(this); });
}

// Reacts to focus changes of the two watched boxes and then passes every event on, so the boxes
// still get their own focus handling. The date is bold only while it has the focus.
bool FrmAddProducts::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const bool in = event->type() == QEvent::FocusIn;
        if (watched == m_date) {
            QFont font = m_date->font();
            font.setBold(in);
            m_date->setFont(font);
        } else if (watched == m_quantity && in) {
            // Enter saves from here on, until a save is done.
            setDefaultButton(this, m_save);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Also serves as the refresh after a save or a reversal. It overwrites the godown, the date and
// the voucher number, so a caller that wants to keep any of them must store them beforehand and
// put them back.
bool FrmAddProducts::load()
{
    Production production(m_state.db());
    const Loaded<QStringList> godowns = production.godowns();
    // A failed read is not the same as having no production godown. It returns true so that the
    // user is not sent off to create a godown that may already exist.
    if (!readOrShow(godowns))
        return true;
    if (godowns->isEmpty())
        return false;
    {
        // A change of the godown's text runs productChanged, which would read the bill while the
        // window is only half loaded. The block lasts just for these two calls.
        const QSignalBlocker quiet(m_godown);
        Controls::fillCombo(m_godown, *godowns);
        // The last godown of the list is the one proposed; last() needs the check for an empty
        // list above.
        m_godown->setEditText(godowns->last());
    }
    m_date->setDate(QDate::currentDate());

    // One read feeds both the stock grid and the category list, so the two agree. If it fails,
    // both keep what they had and the voucher number is still fetched.
    const Loaded<QList<Production::Stocked>> goods = production.finishedGoods();
    if (readOrShow(goods)) {
        QList<QStringList> rows;
        for (const Production::Stocked &good : *goods)
            rows << QStringList{good.category, good.itemCode, good.description,
                                Numbers::stockText(good.quantity)};
        ClassFlexGrid::setGridRows(m_stock, rows);
        Controls::fillCombo(m_category, Production::categoryList(*goods),
                            Controls::KeepText::Yes);
    }
    vchNo();
    return true;
}

// Closing comes last because it deletes this window; the message and the godown window are dealt
// with while it still exists.
void FrmAddProducts::sendToGodowns()
{
    Messages::info(QStringLiteral(
        "Prodution Location not specified. Please create a Location as PRODUCTION POINT."));
    WindowRegistry::instance().open(QStringLiteral("FrmLocation"));
    closeWindow(this);
}

// After setting the number it asks for that voucher's lines. For a number without any, showVoucher
// leaves the grid and the date alone, so an earlier voucher can stay in view under the new number.
void FrmAddProducts::vchNo()
{
    const Loaded<qint64> next = Production(m_state.db()).nextVoucher();
    if (!readOrShow(next))
        return;
    m_voucher->setText(QString::number(*next));
    m_voucher->setReadOnly(true);
    showVoucher(*next);
}

void FrmAddProducts::categoryChanged()
{
    const Loaded<QStringList> products = Production(m_state.db()).products(m_category->currentText());
    if (!readOrShow(products))
        return;
    // productChanged is called directly below because the box signals only when its text changes.
    // The same product code under another category would otherwise keep the old bill.
    Controls::fillCombo(m_product, *products);
    productChanged();
}

// Shows the bill of materials and description for the product named, with each material's stock at
// the godown named. Typing in the category, product or godown box leads here, so it runs on
// half-typed names too.
void FrmAddProducts::productChanged()
{
    const QString category = trimBlanks(m_category->currentText());
    const QString product = trimBlanks(m_product->currentText());
    // With no product there is nothing to look up, so the previous product's bill and description
    // are cleared away.
    if (product.isEmpty()) {
        m_materials->setRowCount(0);
        m_description->clear();
        return;
    }
    Production production(m_state.db());
    const Loaded<QList<ProductComposition::Line>> bill =
        production.materials(category, product, m_godown->currentText());
    const Loaded<QString> description = production.description(category, product);
    // Both reads must succeed before anything is drawn, so the bill and the description on screen
    // belong to the same product. When one fails, the previous ones stay.
    if (!readOrShow(bill) || !readOrShow(description))
        return;
    QList<QStringList> rows;
    for (const ProductComposition::Line &line : *bill)
        rows << QStringList{shown(line.category),
                            shown(line.itemCode),
                            shown(line.description),
                            shown(line.unit),
                            line.quantityStored ? Numbers::numberText(line.quantity) : kNotAvailable,
                            shownStock(line.godownStock)};
    ClassFlexGrid::setGridRows(m_materials, rows);
    m_description->setText(*description);
}

// The grid and m_shownLines are replaced together or not at all, because lineClicked uses the
// grid's row number as an index into the list.
void FrmAddProducts::showVoucher(qint64 number, bool evenEmpty)
{
    const Loaded<QList<Production::VoucherLine>> lines = Production(m_state.db()).voucher(number);
    if (!readOrShow(lines) || (lines->isEmpty() && !evenEmpty))
        return;
    // The date is taken from the first line; an empty voucher has none, and the picker then keeps
    // its date.
    if (!lines->isEmpty())
        m_date->setDate(lines->first().date);
    QList<QStringList> rows;
    for (const Production::VoucherLine &line : *lines)
        rows << QStringList{line.category, line.itemCode, line.description,
                            Numbers::numberText(line.quantity)};
    ClassFlexGrid::setGridRows(m_lines, rows);
    m_shownLines = *lines;
}

// Puts the clicked line back into the entry fields and remembers it as the one Delete may reverse.
void FrmAddProducts::lineClicked(int row)
{
    if (row < 0 || row >= m_shownLines.size())
        return;
    const Production::VoucherLine line = m_shownLines.at(row);
    // When this changes the text, categoryChanged runs at once and refills the product list, which
    // is why the product is set only afterwards.
    m_category->setEditText(line.category);
    {
        // The product list of the category is filled first, then the product
        // named builds its bill of materials once.
        const QSignalBlocker quiet(m_product);
        m_product->setEditText(line.itemCode);
    }
    productChanged();
    // productChanged has just shown the description it looked up; the one stored with the voucher
    // line replaces it.
    m_description->setText(line.description);
    m_quantity->setText(Numbers::numberText(line.quantity));
    // Remembered last, when the fields already name the line. Clicking another line simply
    // replaces the pick.
    m_picked = line;
}

// Compares only category and product code, so changing the quantity, date or godown after the pick
// does not stop the reversal.
bool FrmAddProducts::pickedLineShown() const
{
    return m_picked && sameName(m_category->currentText(), m_picked->category)
           && sameName(m_product->currentText(), m_picked->itemCode);
}

void FrmAddProducts::saveClicked()
{
    // The number must be read before load() runs, because load() puts the next voucher number into
    // the same box.
    const qint64 saved = Numbers::documentNumber(Numbers::leadingNumber(m_voucher->text()));
    const ActionResult result = Production(m_state.db()).save(
        {m_godown->currentText(), m_voucher->text(), m_category->currentText(),
         m_product->currentText(), Controls::typedFigure(m_quantity), m_date->date()},
        [](const QString &question) { return Messages::askYesNo(question); });
    if (result.done) {
        // Everything is read again; the godown, the date and the product stay,
        // and the saved voucher stays in view under the next number.
        const QString godown = m_godown->currentText();
        const QDate date = m_date->date();
        // This resets the godown to the last in the list and the date to today; the lines below
        // undo both. The godown is restored silently so that the bill is read once, by the
        // productChanged call that follows.
        load();
        {
            const QSignalBlocker quiet(m_godown);
            m_godown->setEditText(godown);
        }
        m_date->setDate(date);
        productChanged();
        // This shows the lines just stored, while the voucher box already holds the next number.
        showVoucher(saved);
        // Enter stops saving until the quantity box gets the focus again, so pressing it once more
        // does not store the same production twice.
        setDefaultButton(this, nullptr);
    }
    // Shown after the refresh, so the message appears over a window that is already up to date. A
    // refused save skips the refresh and leaves the entries as typed.
    showResult(this, result);
}

// Reverses the picked line as it was stored, using its own voucher number and names and not the
// text in the boxes.
void FrmAddProducts::deleteClicked()
{
    // Nothing happens when no line was picked or when the category or product has been changed
    // since, which keeps Delete from reversing a line the fields no longer name.
    if (!pickedLineShown())
        return;
    // A copy is needed, since the pick is cleared below while the line's voucher number is still
    // used after that.
    const Production::VoucherLine line = *m_picked;
    const ActionResult result =
        Production(m_state.db()).reverse({line.voucher, line.category, line.itemCode});
    if (result.done) {
        // Forgetting the pick means a second click on Delete does nothing until another line is
        // chosen.
        m_picked.reset();
        const QString godown = m_godown->currentText();
        const QDate date = m_date->date();
        const QString number = m_voucher->text();
        load();
        {
            const QSignalBlocker quiet(m_godown);
            m_godown->setEditText(godown);
        }
        m_date->setDate(date);
        // load() has put the next number here, so the one shown before the reversal is restored.
        m_voucher->setText(number);
        // The voucher shows what is left of it, and the bill the stock now.
        showVoucher(line.voucher, true);
        productChanged();
    }
    showResult(this, result);
}
