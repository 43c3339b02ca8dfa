#pragma once

#include <QPointer>
#include <QWidget>

struct AppState;
struct SupplierFields;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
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
    // Refills the grid of every supplier.
    void ShowGrid();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void browse();
    void pick(int row);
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
    QTableWidget *m_grid;
    QPointer<ReportPreview> m_preview;

    // Whether the fields hold a new supplier (else a picked one), and the
    // name of the row that a change overwrites.
    bool m_adding = true;
    QString m_pickedName;
};
