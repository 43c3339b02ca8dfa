#pragma once

#include <QPointer>
#include <QWidget>

struct AppState;
class QComboBox;
class ReportPreview;

// Prints the name, address and city of a ledger account on an envelope.
class FrmEnvelop : public QWidget
{
    Q_OBJECT
public:
    explicit FrmEnvelop(AppState &state, QWidget *parent = nullptr);

private:
    void print();

    AppState &m_state;
    QComboBox *m_customer;
    QPointer<ReportPreview> m_preview;
};
