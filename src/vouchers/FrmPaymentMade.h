#pragma once

#include "vouchers/ChequePreview.h"
#include "vouchers/ChequeRegister.h"

#include <QWidget>

struct AppState;
class PagedList;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// "-::- Payment Made -::-": the register of cheques paid to suppliers. It
// posts nothing. Its one mode is the pair of captions on the print and exit
// buttons: a listed cheque is loaded ("&Print Cheque", "&Cancel") or not.
class FrmPaymentMade : public QWidget
{
    Q_OBJECT

public:
    explicit FrmPaymentMade(AppState &state, QWidget *parent = nullptr);

    // The next free cheque number into the number box.
    void ChequeNo();
    // Lists the cheques by the criterion: a day's, or the supplier's.
    void ShowGrid();
    // The cheque of the boxes, printed.
    void PrintCheque();

private:
    void buildWindow();
    ChequeEntry entry() const;
    void save();
    void remove();
    void print();
    void exitOrCancel();
    void loadFromGrid();
    void showLoaded(bool loaded);

    AppState &m_state;
    ChequeRegister m_register;
    ChequePreview m_cheque;

    QLineEdit *m_number = nullptr;
    QDateEdit *m_date = nullptr;
    QComboBox *m_supplier = nullptr;
    QLineEdit *m_amount = nullptr;
    QLineEdit *m_remarks = nullptr;
    QComboBox *m_criteria = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_exit = nullptr;
    PagedList *m_grid = nullptr;
};
