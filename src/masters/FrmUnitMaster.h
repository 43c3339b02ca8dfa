#pragma once

#include "masters/MasterWindow.h"

struct AppState;
class EntryForm;
class QLineEdit;
class QTableWidget;

// The units of measure with their sub-unit and how many sub-units make one
// unit.
class FrmUnitMaster : public MasterWindow
{
    Q_OBJECT
public:
    explicit FrmUnitMaster(AppState &state, QWidget *parent = nullptr);

    // Refills the grid from the table.
    void ShowGrid();

private:
    void saveClicked();
    void deleteClicked();
    void gridClicked(int row);
    void clearFields();

    AppState &m_state;
    QLineEdit *m_unit;
    QLineEdit *m_subUnit;
    QLineEdit *m_factor;
    EntryForm *m_entry;
    QTableWidget *m_grid;
};
