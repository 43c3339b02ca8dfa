/*
 * Lets the user add, update and delete godowns and lists them in a grid. Each action makes its own
 * LocationStore on the shared state's database and hands the result of a write to
 * m_entry->finish(). The EntryForm gets two callbacks, one that empties the fields and one that
 * reloads the grid, and its mode decides whether the Add button adds or updates. A click on a grid
 * row reads that godown again by its stored name, fills the fields and starts editing. Whether the
 * production flag is shown is settled once, in the constructor.
 */
#include "masters/FrmLocation.h"

#include "core/AppState.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/EntryForm.h"
#include "widgets/WindowHelpers.h"
#include "masters/LocationStore.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

constexpr int kAddressLength = 250;

QFont boldFont(const char *family)
{
    QFont font{QString::fromLatin1(family)};
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

// A cell shows its text on one line; the text as stored stays with it.
void setCell(QTableWidget *grid, int row, int col, const QString &text)
{
    // The pair \r\n is replaced before the lone \n: "Plot 4\r\nMain Road" becomes "Plot 4, Main
    // Road", while the other order would leave a stray \r before the comma.
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String(", "))
        .replace(QLatin1Char('\n'), QLatin1String(", "));
    // nameAt() reads this copy back, so a pick looks for the name as stored and not for the
    // shortened text on screen.
    if (QTableWidgetItem *item = ClassFlexGrid::setCellText(grid, row, col, shown))
        item->setData(Qt::UserRole, text);
}

// The stored name of the godown of a row: the key of the pick.
QString nameAt(const QTableWidget *grid, int row)
{
    // A row with no item in its first column gives a null string, so the caller needs no range
    // check of its own.
    const QTableWidgetItem *item = grid->item(row, 0);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

} // namespace

FrmLocation::FrmLocation(AppState &state, QWidget *parent)
    : MasterWindow(QStringLiteral("FrmLocation"),
                   QStringLiteral("Goudown Location Section"), parent),
      m_state(state),
      m_production(LocationStore::productionShown(state.BusinessMode)),
      m_location(new QLineEdit),
      m_contactNo(new QLineEdit),
      m_address(new QPlainTextEdit),
      m_productionBox(new QCheckBox(QStringLiteral("Production"))),
      m_salePoint(new QCheckBox(QStringLiteral("Sale Point"))),
      m_entry(new EntryForm(this, {[this] { clearFields(); }, [this] { ShowLoc(); }, {}},
                            EntryForm::Buttons::Own)),
      m_add(Controls::button("CmdAdd", QStringLiteral("&Add"))),
      m_grid(grid("Grid"))
{
    setFixedToolWindow(this, 6990, 7470);

    m_location->setObjectName(QStringLiteral("TxtLocation"));
    setMaxLength(m_location, 50);
    m_contactNo->setObjectName(QStringLiteral("TxtContactNo"));
    setMaxLength(m_contactNo, 20);
    m_address->setObjectName(QStringLiteral("TxtAddress"));
    // Tab moves to the next control; by default a QPlainTextEdit would insert a tab character into
    // the address.
    m_address->setTabChangesFocus(true);
    setMaxLength(m_address, kAddressLength);
    m_productionBox->setObjectName(QStringLiteral("ChkProduction"));
    m_salePoint->setObjectName(QStringLiteral("ChkSalePoint"));
    QPushButton *remove = Controls::button("CmdDelete", QStringLiteral("&Delete"));
    QPushButton *exit = Controls::button("CmdExit", QStringLiteral("E&xit"));

    const QFont labelFont = boldFont("Verdana");
    auto label = [&labelFont](const QString &text) {
        auto *caption = new QLabel(text);
        caption->setFont(labelFont);
        return caption;
    };
    m_productionBox->setFont(labelFont);
    m_salePoint->setFont(labelFont);
    for (QPushButton *push : {m_add, remove, exit})
        push->setFont(boldFont("MS Sans Serif"));

    auto *frame = new QGroupBox;
    auto *fields = new QGridLayout(frame);
    fields->addWidget(label(QStringLiteral("Location Name")), 0, 0);
    fields->addWidget(m_location, 0, 1);
    fields->addWidget(label(QStringLiteral("Contact No.")), 1, 0);
    fields->addWidget(m_contactNo, 1, 1);
    fields->addWidget(label(QStringLiteral("Address")), 2, 0, Qt::AlignTop);
    fields->addWidget(m_address, 2, 1);
    auto *flags = new QHBoxLayout;
    flags->addWidget(m_productionBox);
    flags->addWidget(m_salePoint);
    flags->addStretch();
    fields->addLayout(flags, 3, 1);
    m_address->setFixedHeight(m_location->sizeHint().height() * 3);

    layOut(frame, {m_location, m_contactNo, m_address, m_productionBox, m_salePoint},
           {m_add, remove, exit}, m_grid, [this](int row) { gridClicked(row); });
    // Enter in the first field moves on; from the Sale Point box on it adds.
    handDefaultButtonByFocus(this, m_add, m_location, {m_salePoint});
    connect(m_add, &QPushButton::clicked, this, &FrmLocation::addClicked);
    connect(remove, &QPushButton::clicked, this, &FrmLocation::deleteClicked);
    // The caption follows the same mode that isAdding() reads, so the button says what a click
    // will do.
    connect(m_entry, &EntryForm::modeChanged, this, [this](EntryForm::Mode mode) {
        m_add->setText(mode == EntryForm::Mode::Edit ? QStringLiteral("&Update")
                                                     : QStringLiteral("&Add"));
    });

    // The captions must stay in the order of the column names in ShowLoc(), which are matched by
    // position. Production comes last so that it can be left out without shifting the others.
    QStringList captions = {QStringLiteral("Location"), QStringLiteral("Contact No"),
                            QStringLiteral("Address"), QStringLiteral("Sale-Point")};
    if (m_production)
        captions << QStringLiteral("Production");
    ClassFlexGrid::AdjustFLEXColumns(m_grid, captions, {}, false, 8, Qt::black, true);
    // The shares add up to just under 1: four columns get 1 / 4.1 each, about 0.976 together, and
    // five get 1 / 5.1, about 0.98.
    ClassFlexGrid::shareColumns(m_grid,
                                QList<double>(captions.size(), 1 / (captions.size() + 0.1)));
    // The box exists even when hidden, because clearFields() and addClicked() use it either way.
    // This comes after the layout has given it a parent, as showing a widget without one opens it
    // as a window.
    m_productionBox->setVisible(m_production);
    ShowLoc();
}

// A failed read returns before the grid is touched, so the rows already listed stay.
void FrmLocation::ShowLoc()
{
    const Loaded<Rows> rows = LocationStore(m_state.db(), m_state.BusinessMode).list();
    if (!readOrShow(rows))
        return;
    const QStringList columns = {QStringLiteral("Location"), QStringLiteral("ContactNo"),
                                 QStringLiteral("Address"), QStringLiteral("salepoint"),
                                 QStringLiteral("production")};
    // Going through zero rows deletes the old items, so nothing set on them carries over to
    // another godown.
    m_grid->setRowCount(0);
    m_grid->setRowCount(rows->size());
    for (int r = 0; r < rows->size(); ++r) {
        const Row row = rows->at(r);
        for (int c = 0; c < m_grid->columnCount(); ++c)
            setCell(m_grid, r, c, row.text(columns.at(c)));
    }
}

// Goes through the entry form because clearFields() alone resets the widgets but not the mode.
void FrmLocation::ShowBlank()
{
    m_entry->cancel();
}

bool FrmLocation::isAdding() const
{
    return !m_entry->isEditing();
}

void FrmLocation::clearFields()
{
    m_location->clear();
    m_contactNo->clear();
    m_address->clear();
    m_salePoint->setChecked(false);
    m_productionBox->setChecked(false);
}

// The entry is filled by position, with the address before the contact number, unlike on the form;
// both are strings, so a swap would still compile. An update passes the picked name apart from the
// entry: with the key "Main" and "Main Store" typed, the row "Main" is updated with the new name.
void FrmLocation::addClicked()
{
    const LocationStore::Entry entry{m_location->text(), m_address->toPlainText(),
                                     m_contactNo->text(), m_salePoint->isChecked(),
                                     m_productionBox->isChecked()};
    LocationStore store(m_state.db(), m_state.BusinessMode);
    m_entry->finish(isAdding() ? store.add(entry)
                               : store.update(m_entry->key().toString(), entry));
}

// The godown to delete is the one named in the Location box, not the key of the pick.
void FrmLocation::deleteClicked()
{
    if (!Messages::askYesNo(QStringLiteral("Do you really want to delete this entry?")))
        return;
    m_entry->finish(LocationStore(m_state.db(), m_state.BusinessMode).remove(m_location->text()));
}

void FrmLocation::gridClicked(int row)
{
    const Loaded<std::optional<LocationStore::Entry>> godown =
        LocationStore(m_state.db(), m_state.BusinessMode).find(nameAt(m_grid, row));
    // The outer value tells whether the read worked, the inner one whether the godown was found.
    // In either failing case the fields and the mode stay as they were.
    if (!readOrShow(godown) || !*godown)
        return;
    const LocationStore::Entry &stored = **godown;
    m_location->setText(stored.name);
    m_contactNo->setText(stored.contactNo);
    m_address->setPlainText(stored.address);
    m_salePoint->setChecked(stored.salePoint);
    if (m_production)
        m_productionBox->setChecked(stored.production);
    // This name becomes the key that addClicked() passes to update(), so it must be the stored
    // name and not what the user types later.
    m_entry->picked(stored.name);
    m_entry->startEdit();
}
