#pragma once

#include <QWidget>

struct AppState;
class QDateEdit;

// The first and the last day of the current financial year.
class frmFinancialYear : public QWidget
{
    Q_OBJECT
public:
    explicit frmFinancialYear(AppState &state, QWidget *parent = nullptr);

private:
    void updateClicked();

    AppState &m_state;
    QDateEdit *m_from;
    QDateEdit *m_to;
};
