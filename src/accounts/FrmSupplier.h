#pragma once

#include <QPointer>
#include <QWidget>

struct AppState;
struct SupplierFields;
class EntryForm;
class PagedList;
class QGroupBox;
class QLineEdit;
class QModelIndex;
class QPlainTextEdit;
class QPushButton;
class ReportPreview;

// The older supplier list: suppliers with their contacts, purchase limit and
// opening balance, listed in a grid and changed in the fields above it.
class FrmSupplier : public QWidget
{
    Q_OBJECT
public:
    explicit FrmSupplier(AppState &state, QWidget *parent = nullptr);

    // Empties the eight fields.
    void BlankField();
    // Reads the list of every supplier again, keeping its place.
    void ShowGrid();

private:
    void pick(const QModelIndex &index);
    // Shows the stored supplier of that name; false when it cannot be read.
    bool showSupplier(const QString &name);
    void setFields(const SupplierFields &supplier);
    void add();
    void edit();
    void cancel();
    void save();
    void remove();
    void print();
    SupplierFields typed() const;

    AppState &m_state;
    QGroupBox *m_frame;
    QLineEdit *m_name;
    QLineEdit *m_contactPerson;
    QPlainTextEdit *m_address;
    QLineEdit *m_contactNo;
    QLineEdit *m_tinNo;
    QLineEdit *m_purchaseLimit;
    QLineEdit *m_openingBalance;
    QLineEdit *m_remarks;
    QPushButton *m_save;
    PagedList *m_list;
    // The key is the name of the supplier whose row a change overwrites.
    EntryForm *m_form;
    QPointer<ReportPreview> m_preview;
};
