#pragma once

#include "accounts/LedgerAccounts.h"

#include <QString>
#include <QWidget>

struct AppState;
class EntryForm;
class PagedList;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QModelIndex;
class QPlainTextEdit;
class QPushButton;

// The ledger accounts: every party and every other account, with its group,
// address, contacts, tax numbers, opening balance, credit limit and discount.
// Browse the list, Add a new account, Edit the one shown, Delete it.
class FrmLedgerEntry : public QWidget
{
    Q_OBJECT
public:
    explicit FrmLedgerEntry(AppState &state, QWidget *parent = nullptr);

    // Empties all eighteen entry fields (the drop-down lists stay filled).
    void BlankField();
    // Reads the account list again, keeping its place.
    void ShowGrid();
    // Refills the group list.
    void loadGroup();

    // True while a new account is entered; the account's name as it was
    // picked.
    bool addingLedger() const;
    QString oldLedgerName() const;

private:
    LedgerAccount fields() const;
    void setFields(const LedgerAccount &account);
    void pick(const QModelIndex &index);
    void add();
    void edit();
    void save();
    void remove();
    void cancel();
    void showShipTo();

    AppState &m_state;

    QGroupBox *m_frame;
    QComboBox *m_group;
    QLineEdit *m_name;
    QLineEdit *m_contactPerson;
    QLineEdit *m_openingBalance;
    QPlainTextEdit *m_address;
    QComboBox *m_city;
    QLineEdit *m_contactNo;
    QLineEdit *m_mobile;
    QLineEdit *m_email;
    QLineEdit *m_gstin;
    QLineEdit *m_itPan;
    QLineEdit *m_ward;
    QLineEdit *m_gstNo;
    QLineEdit *m_drugLicence;
    QLineEdit *m_serviceTax;
    QLineEdit *m_remarks;
    QLineEdit *m_creditLimit;
    QLineEdit *m_discount;
    QPushButton *m_addButton;
    QPushButton *m_editButton;
    QPushButton *m_saveButton;
    QPushButton *m_deleteButton;
    QPushButton *m_cancelButton;
    QPushButton *m_exitButton;
    PagedList *m_list;
    EntryForm *m_form;
};
