#pragma once

#include "masters/MasterWindow.h"

#include <optional>

struct AppState;
class EntryForm;
class QLineEdit;
class QTableWidget;

// The GST tax descriptions with the effective percentage of each, worked out
// from a tax rate and the share of the amount it is charged on.
class FrmTaxes : public MasterWindow
{
    Q_OBJECT
public:
    explicit FrmTaxes(AppState &state, QWidget *parent = nullptr);

    // Refills the grid from the table.
    void ShowGrid();
    // Shows in the value field the percentage the rate and share give.
    void calculate();

private:
    void addClicked();
    void deleteClicked();
    void gridClicked(int row);
    void clearFields();
    void showValue(std::optional<double> value);

    AppState &m_state;
    QLineEdit *m_description;
    QLineEdit *m_rate;
    QLineEdit *m_share;
    QLineEdit *m_value;
    // What m_value shows: the percentage worked out or picked, none when
    // empty. Add stores it; the box is never read back.
    std::optional<double> m_valueFigure;
    EntryForm *m_entry;
    QTableWidget *m_grid;
};
