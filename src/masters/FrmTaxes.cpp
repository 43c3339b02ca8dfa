/*
 * Keeps a list of tax descriptions, each with an effective percentage. A change in the rate or
 * share box runs calculate(), which sets the figure through showValue(); a pick in the grid sets
 * the same figure directly. Saves and deletes go to a TaxStore made for the action, and their
 * result to m_entry->finish(). Setting a box's text from code also fires its signal, so the order
 * of calls matters where the fields are filled or emptied.
 */
#include "masters/FrmTaxes.h"

#include "core/AppState.h"
#include "core/ClassDB.h"
#include "core/Numbers.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/EntryForm.h"
#include "widgets/WindowHelpers.h"
#include "masters/TaxStore.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The share, in percent, that the constructor and clearFields() both put in the share box.
const QString kWholeAmount = QStringLiteral("100");

} // namespace

FrmTaxes::FrmTaxes(AppState &state, QWidget *parent)
    : MasterWindow(parent),
      m_state(state),
      m_description(Controls::lineEdit("TxtDescription")),
      m_rate(Controls::numberEdit("txtTaxRate", 5)),
      m_share(Controls::numberEdit("txtOfAmount", 3)),
      m_value(Controls::lineEdit("TxtTax")),
      m_entry(new EntryForm(this, {[this] { clearFields(); }, [this] { ShowGrid(); }, {}},
                            EntryForm::Buttons::Own)),
      m_grid(grid("Grid1"))
{
    setObjectName(QStringLiteral("FrmTaxes"));
    setWindowTitle(QStringLiteral("-::- Tax Descriptions -::-"));
    setFixedToolWindow(this, 6630, 5025);

    m_rate->setToolTip(QStringLiteral("VAT Rate"));
    m_share->setToolTip(QStringLiteral("Value for % of Total Amount"));
    // The value is only shown: the user cannot type in it, and as a disabled box takes no focus it
    // is left out of the tab order below.
    m_value->setEnabled(false);
    // Most taxes are charged on the whole amount: the share starts at 100,
    // and the value stays empty until a rate is typed.
    m_share->setText(kWholeAmount);
    for (QLineEdit *box : {m_rate, m_share, m_value})
        box->setAlignment(Qt::AlignRight);

    QPushButton *add = Controls::button("CmdADd", QStringLiteral("&Add"));
    QPushButton *remove = Controls::button("CmdDelete", QStringLiteral("&Delete"));
    QPushButton *exit = Controls::button("CmdExit", QStringLiteral("&Exit"));

    auto *frame = new QGroupBox;
    auto *fields = new QGridLayout(frame);
    fields->addWidget(new QLabel(QStringLiteral("TAX Description")), 0, 0);
    fields->addWidget(m_description, 0, 1, 1, 5);
    fields->addWidget(new QLabel(QStringLiteral("Tax Rate")), 1, 0);
    fields->addWidget(m_rate, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("% of Amount")), 1, 2);
    fields->addWidget(m_share, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("Value :")), 1, 4);
    fields->addWidget(m_value, 1, 5);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addWidget(exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->addWidget(m_grid, 1);

    setTabOrder(m_description, m_rate);
    setTabOrder(m_rate, m_share);
    setTabOrder(m_share, add);
    setTabOrder(add, remove);
    setTabOrder(remove, exit);
    setTabOrder(exit, m_grid);

    setCancelButton(this, exit);
    // Connected after the share was set to 100, so that filling it in does not run calculate()
    // before the user has typed. textChanged also reports changes made from code, which
    // clearFields() has to allow for.
    connect(m_rate, &QLineEdit::textChanged, this, &FrmTaxes::calculate);
    connect(m_share, &QLineEdit::textChanged, this, &FrmTaxes::calculate);
    connect(add, &QPushButton::clicked, this, &FrmTaxes::addClicked);
    connect(remove, &QPushButton::clicked, this, &FrmTaxes::deleteClicked);
    connect(exit, &QPushButton::clicked, this, [this] { closeWindow(this); });
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) { gridClicked(row); });

    ClassFlexGrid::AdjustFLEXColumns(m_grid,
                                     {QStringLiteral("Description"), QStringLiteral("Tax Rate")});
    ClassFlexGrid::setColumnAlignment(m_grid, 0, Qt::AlignLeft | Qt::AlignVCenter);
    ClassFlexGrid::setColumnAlignment(m_grid, 1, Qt::AlignRight | Qt::AlignVCenter);
    // Each column gets 1 / 2.1, about 0.476, so the two together stay under the full width at
    // about 0.952.
    ClassFlexGrid::shareColumns(m_grid, {1 / 2.1, 1 / 2.1});
    ShowGrid();
}

// A failed read leaves the old rows in place. The description must stay in the first column,
// because gridClicked() reads it from there as the key.
void FrmTaxes::ShowGrid()
{
    const Loaded<Rows> rows = TaxStore(m_state.db()).list();
    if (!readOrShow(rows))
        return;
    ClassFlexGrid::fillGrid(m_grid, *rows, [](const Row &row) {
        return QStringList{row.text(QStringLiteral("description")),
                           ClassDB::valueText(row.value(QStringLiteral("tax")))};
    });
}

void FrmTaxes::calculate()
{
    showValue(TaxStore::taxValue(Controls::typedFigure(m_rate), Controls::typedFigure(m_share)));
}

// The figure and the box are set only here, so they cannot drift apart. The test is for presence,
// not for zero: a figure of 0 is shown, and only a missing one empties the box.
void FrmTaxes::showValue(std::optional<double> value)
{
    m_valueFigure = value;
    m_value->setText(value ? Numbers::numberText(*value) : QString());
}

// New and picked taxes take the same path: neither the mode nor the picked key is looked at, only
// what the fields and m_valueFigure hold.
void FrmTaxes::addClicked()
{
    m_entry->finish(TaxStore(m_state.db())
                        .save({m_description->text(), Controls::typedFigure(m_rate),
                               Controls::typedFigure(m_share), m_valueFigure}));
}

// The value is emptied after finish(), because resetting the rate and share boxes can set it again
// through textChanged.
void FrmTaxes::deleteClicked()
{
    // After a delete the value is left empty, not worked out again.
    if (m_entry->finish(TaxStore(m_state.db()).remove(m_description->text())))
        showValue(std::nullopt);
}

void FrmTaxes::clearFields()
{
    // Emptying a typed rate or share works the value out again: it shows 0.
    m_description->clear();
    // textChanged fires only on a real change. With the rate empty and the share at 100 the value
    // stays empty, but clearing a typed rate of 18 runs calculate() after this line and fills it
    // again.
    showValue(std::nullopt);
    m_rate->clear();
    m_share->setText(kWholeAmount);
}

void FrmTaxes::gridClicked(int row)
{
    if (row < 0 || row >= m_grid->rowCount())
        return;
    // The grid's first column is the description, the tax's key.
    const QString description = ClassFlexGrid::cellText(m_grid, row, 0);
    const Loaded<std::optional<double>> percent = TaxStore(m_state.db()).find(description);
    // The inner test asks whether the tax was found, so a stored percentage of 0 still counts as a
    // pick.
    if (!readOrShow(percent) || !*percent)
        return;
    m_description->setText(description);
    // Only the effective percentage is read back, so the rate and share boxes keep what they held.
    // Typing in either one replaces the picked figure with one worked out anew.
    showValue(**percent);
    m_entry->picked(description);
}
