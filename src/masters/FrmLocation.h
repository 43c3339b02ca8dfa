#pragma once

#include "masters/MasterWindow.h"

struct AppState;
class EntryForm;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// The godowns with their address and contact number, the one sale point and
// (in a company that is not RETAIL) the production godowns. A godown picked
// in the grid is updated, and a new name is carried into its stock and
// purchase rows.
class FrmLocation : public MasterWindow
{
    Q_OBJECT
public:
    explicit FrmLocation(AppState &state, QWidget *parent = nullptr);

    // Refills the grid from the table.
    void ShowLoc();
    // Empties the fields and returns to adding a new godown.
    void ShowBlank();

    // Whether the next Add stores a new godown (else it updates the picked one).
    bool isAdding() const;

private:
    void addClicked();
    void deleteClicked();
    void gridClicked(int row);
    void clearFields();

    AppState &m_state;
    bool m_production;
    QLineEdit *m_location;
    QLineEdit *m_contactNo;
    QPlainTextEdit *m_address;
    QCheckBox *m_productionBox;
    QCheckBox *m_salePoint;
    // Browsing adds a new godown; editing updates the picked one, whose
    // stored name is the key.
    EntryForm *m_entry;
    QPushButton *m_add;
    QTableWidget *m_grid;
};
