/*
 * Declares the window as a layer of widgets over CFormReceipts: its steps read the boxes and
 * lists, call the store and show the answer.
 */
#pragma once

#include "sales/CFormReceipts.h"

#include <QWidget>

struct AppState;
class QComboBox;
class QDateEdit;
class QLineEdit;
class PrefixCompletion;
class QTableWidget;
class QTreeWidget;

// "C Form Recepts": the C forms received for a customer's C-form bills.
class FrmCform : public QWidget
{
    Q_OBJECT

public:
    explicit FrmCform(AppState &state, QWidget *parent = nullptr);

    void customerChosen();
    void formChosen();
    void addClicked();
    void removeClicked();

private:
    CFormReceipts receipts() const;

    // Held by reference, so the application state must outlive the window.
    AppState &m_state;
    QComboBox *m_customer = nullptr;
    PrefixCompletion *m_completion = nullptr;
    QDateEdit *m_date = nullptr;
    QLineEdit *m_formNo = nullptr;
    QTreeWidget *m_pending = nullptr;
    QComboBox *m_forms = nullptr;
    QTableWidget *m_received = nullptr;
};
