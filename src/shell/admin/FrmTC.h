#pragma once

#include <QWidget>

struct AppState;
class QPlainTextEdit;

// The terms and conditions printed at the foot of the invoices.
class FrmTC : public QWidget
{
    Q_OBJECT
public:
    explicit FrmTC(AppState &state, QWidget *parent = nullptr);

private:
    AppState &m_state;
    QPlainTextEdit *m_terms;
};
