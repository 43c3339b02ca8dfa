#pragma once

#include <QWidget>

struct AppState;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// "-::- Refresh Data -::-": deletes the sale bills one criterion chooses
// (BillsByCriteria), after a safety copy of the database and a question.
class FrmRefreshData : public QWidget
{
    Q_OBJECT
public:
    explicit FrmRefreshData(AppState &state, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fitCriteria(QWidget *frame);
    void showCriteria();
    void refreshClicked();

    AppState &m_state;
    QComboBox *m_option;   // CmbOption
    QLabel *m_label1;      // Lbl1
    QComboBox *m_customer; // CmbCustomer
    QLineEdit *m_first;    // Txt1
    QDateEdit *m_from;     // DTP1
    QLabel *m_label2;      // Lbl2
    QDateEdit *m_to;       // DTP2
    QLineEdit *m_last;     // Txt2
    QLabel *m_clientLabel; // LblClient
    QComboBox *m_client;   // CmbClient
    QPushButton *m_refresh; // CmdRefresh
};
