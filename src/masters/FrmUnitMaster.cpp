/*
 * Maintains the units of measure: a unit name, its sub-unit and the factor between them. Each
 * action makes a UnitStore on the shared state's database, and the result of a save or delete goes
 * to m_entry->finish(). The EntryForm holds the callbacks that empty the fields and refill the
 * grid. A click in the grid reads the unit again by name and fills the three fields, from which it
 * can be saved or deleted.
 */
#include "masters/FrmUnitMaster.h"

#include "core/AppState.h"
#include "core/Numbers.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/EntryForm.h"
#include "widgets/InputFilter.h"
#include "widgets/WindowHelpers.h"
#include "masters/UnitStore.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

FrmUnitMaster::FrmUnitMaster(AppState &state, QWidget *parent)
    : MasterWindow(parent),
      m_state(state),
      m_unit(Controls::lineEdit("TxtUnit", 20)),
      m_subUnit(Controls::lineEdit("txtSubUnit", 20)),
      m_factor(Controls::numberEdit("TxtFactor", 7)),
      m_entry(new EntryForm(this, {[this] { clearFields(); }, [this] { ShowGrid(); }, {}},
                            EntryForm::Buttons::Own)),
      m_grid(grid("Grid"))
{
    setObjectName(QStringLiteral("FrmUnitMaster"));
    setWindowTitle(QStringLiteral("-::- Unit Master -::-"));
    setFixedToolWindow(this, 5400, 5520);
    // Only the unit's name drops a typed apostrophe.
    InputFilter::keepApostrophe(m_subUnit);
    InputFilter::keepApostrophe(m_factor);

    QPushButton *save = Controls::button("CmdSave", QStringLiteral("&Save"));
    QPushButton *remove = Controls::button("cmdDelete", QStringLiteral("&Delete"));
    QPushButton *exit = Controls::button("CmdExit", QStringLiteral("E&xit"));
    QFont buttonFont(QStringLiteral("Arial"), 9);
    buttonFont.setBold(true);
    for (QPushButton *push : {save, remove, exit})
        push->setFont(buttonFont);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Unit Name"), m_unit);
    fields->addRow(QStringLiteral("Sub Unit"), m_subUnit);
    fields->addRow(QStringLiteral("Unit Factor"), m_factor);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(remove);
    buttons->addWidget(exit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // The stretch of 1 gives spare height to the grid, while the fields and buttons keep theirs.
    layout->addWidget(m_grid, 1);

    // Each call puts its second widget right after its first, so the chain has to be built from
    // front to back; a new control needs its own link here.
    setTabOrder(m_unit, m_subUnit);
    setTabOrder(m_subUnit, m_factor);
    setTabOrder(m_factor, save);
    setTabOrder(save, remove);
    setTabOrder(remove, exit);
    setTabOrder(exit, m_grid);

    setCancelButton(this, exit);
    connect(save, &QPushButton::clicked, this, &FrmUnitMaster::saveClicked);
    connect(remove, &QPushButton::clicked, this, &FrmUnitMaster::deleteClicked);
    connect(exit, &QPushButton::clicked, this, [this] { closeWindow(this); });
    connect(m_grid, &QTableWidget::cellClicked, this,
            [this](int row, int) { gridClicked(row); });

    ClassFlexGrid::AdjustFLEXColumns(m_grid, {QStringLiteral("Main Unit"),
                                              QStringLiteral("Sub Unit"),
                                              QStringLiteral("Unit Factor")});
    ClassFlexGrid::setColumnAlignment(m_grid, 1, Qt::AlignLeft | Qt::AlignVCenter);
    // The shares come to 11/12, about 0.917, so the columns do not claim the whole width.
    ClassFlexGrid::shareColumns(m_grid, {1.0 / 3, 1.0 / 3, 1.0 / 4});
    ShowGrid();
}

// If the read fails, the rows already shown stay. The unit's name has to remain the first column,
// since gridClicked() looks the unit up by it.
void FrmUnitMaster::ShowGrid()
{
    const Loaded<Rows> rows = UnitStore(m_state.db()).list();
    if (!readOrShow(rows))
        return;
    ClassFlexGrid::fillGrid(m_grid, *rows, [](const Row &row) {
        return QStringList{row.text(QStringLiteral("unit")), row.text(QStringLiteral("subunit")),
                           Numbers::numberText(row.number(QStringLiteral("Factor")))};
    });
}

// The factor is passed as the text typed, not as a number, so an empty or odd entry reaches
// UnitStore::save() as it is. The same call serves new and picked units.
void FrmUnitMaster::saveClicked()
{
    m_entry->finish(
        UnitStore(m_state.db()).save(m_unit->text(), m_subUnit->text(), m_factor->text()));
}

// The name in the Unit Name box decides what is removed, whether it was typed or came from a pick.
void FrmUnitMaster::deleteClicked()
{
    m_entry->finish(UnitStore(m_state.db()).remove(m_unit->text()));
}

void FrmUnitMaster::gridClicked(int row)
{
    if (row < 0 || row >= m_grid->rowCount())
        return;
    // The grid's first column is the unit's name, its key.
    const Loaded<std::optional<UnitStore::Unit>> unit =
        UnitStore(m_state.db()).find(ClassFlexGrid::cellText(m_grid, row, 0));
    // Nothing is changed on the form when the read fails or when the unit is no longer stored, for
    // example after being deleted while still listed.
    if (!readOrShow(unit) || !*unit)
        return;
    m_unit->setText((*unit)->unit);
    m_subUnit->setText((*unit)->subunit);
    // Formatted by the same function as in ShowGrid(), so the box shows the factor just as the
    // grid does.
    m_factor->setText(Numbers::numberText((*unit)->factor));
    // Only the key is handed over; editing is not started here, as saveClicked() does not depend
    // on the mode.
    m_entry->picked((*unit)->unit);
}

// Resets the widgets alone; the mode and the picked key belong to the entry form.
void FrmUnitMaster::clearFields()
{
    m_unit->clear();
    m_subUnit->clear();
    m_factor->clear();
}
