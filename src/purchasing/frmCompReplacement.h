#pragma once

#include "purchasing/PurchaseReturns.h"

#include <QWidget>

struct AppState;
class PagedList;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TypeAheadList;

// "Purchase Return": goods sent back to a supplier out of a purchased batch,
// gathered on numbered return slips. A batch is found by its item's
// description among the supplier's purchases, picked, and returned with
// "&Return"; the slip's lines and all the supplier's returns list below.
// The rules live in PurchaseReturns.
class frmCompReplacement : public QWidget
{
    Q_OBJECT

public:
    explicit frmCompReplacement(AppState &state, QWidget *parent = nullptr);

    // Lists slip `slip` in ListView1 and the supplier's returns in
    // ListView2.
    void ShowDisplay(qint64 slip);
    // Refills the slip list and proposes the next free slip number.
    void LoadSlipNo();
    // The line arithmetic over the boxes.
    void Calculation();
    // Empties the line.
    void Clear();

    // Takes a row of the batch search, as a double click on it does.
    void pickBatch(const QVariantList &fields);

    const PurchaseReturnEntry &entry() const { return m_entry; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void slipChosen(bool withDate = true);
    void refreshSlipList();
    void refreshRemarks();
    void newSlip();
    void makeReturn();
    void readEntry();
    void showEntry();
    void fillSuppliers();

    AppState &m_state;
    PurchaseReturnEntry m_entry;
    bool m_searchTyping = false;

    QComboBox *m_slip = nullptr;
    QComboBox *m_supplier = nullptr;
    QDateEdit *m_date = nullptr;
    QPushButton *m_new = nullptr;
    QLineEdit *m_description = nullptr;
    QComboBox *m_itemCode = nullptr;
    QComboBox *m_unit = nullptr;
    QLineEdit *m_batch = nullptr;
    QDateEdit *m_expiry = nullptr;
    QLineEdit *m_invoice = nullptr;
    QLineEdit *m_invoiceDate = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_mrp = nullptr;
    QLineEdit *m_rate = nullptr;
    QLineEdit *m_amount = nullptr;
    QLineEdit *m_discount = nullptr;
    QLineEdit *m_totalDiscount = nullptr;
    QComboBox *m_taxType = nullptr;
    QLineEdit *m_taxAmount = nullptr;
    QLineEdit *m_total = nullptr;
    QComboBox *m_remarks = nullptr;
    QPushButton *m_return = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_exit = nullptr;
    PagedList *m_slipLines = nullptr;
    PagedList *m_supplierLines = nullptr;
    TypeAheadList *m_batches = nullptr;
};
