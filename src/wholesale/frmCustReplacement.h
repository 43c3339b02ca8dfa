#pragma once

#include "wholesale/SaleReturnStore.h"

#include <QPointer>
#include <QWidget>

#include <vector>

struct AppState;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class ReportPreview;
class TypeAheadList;

// "Sale Return": a sold line of a stored bill taken back into stock. The
// bill is found by its patient or its number and loaded by its issue slip;
// a line picked from its grid is returned with "&Return", and the returns
// of the bill list under it. The window keeps the boxes in a
// SaleReturnEntry that the store prices and returns.
class frmCustReplacement : public QWidget
{
    Q_OBJECT

public:
    explicit frmCustReplacement(AppState &state, QWidget *parent = nullptr);

    // Refills the bill-lines grid and the returns grid for the loaded bill.
    void ShowGrid();
    void ShowDisplay();
    // Empties the picked-line boxes.
    void Clear();

    // Loads the bill of the issue slip, as a pick in the patient list does.
    void loadBill(qint64 slip);
    // Puts the bill's line at `row` of the grid into the boxes.
    void pickLine(int row);

    const SaleReturnEntry &entry() const { return m_entry; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void placePatientList();
    void amountsChanged();
    void makeReturn();
    void printSlip();
    void readEntry();
    void showEntry();

    AppState &m_state;
    SaleReturnEntry m_entry;
    std::vector<SoldLine> m_lines; // what the bill-lines grid shows
    std::vector<ReturnedLine> m_returns;
    bool m_patientTyping = false;
    QPointer<ReportPreview> m_preview;

    QLineEdit *m_patient = nullptr;
    TypeAheadList *m_patientList = nullptr;
    QComboBox *m_doctor = nullptr;
    QComboBox *m_billNo = nullptr;
    QLabel *m_billDate = nullptr;
    QPlainTextEdit *m_details = nullptr;
    QTableWidget *m_grid = nullptr;
    QLabel *m_description = nullptr;
    QComboBox *m_unit = nullptr;
    QComboBox *m_batch = nullptr;
    QComboBox *m_itemCode = nullptr;
    QLineEdit *m_rate = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_discount = nullptr;
    QLineEdit *m_totalDiscount = nullptr;
    QLineEdit *m_amount = nullptr;
    QDateEdit *m_date = nullptr;
    QTableWidget *m_display = nullptr;
    QPushButton *m_return = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_exit = nullptr;
};
