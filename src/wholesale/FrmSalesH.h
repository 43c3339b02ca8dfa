#pragma once

#include "sales/SaleBill.h"
#include "sales/SaleBillStore.h"
#include "sales/SaleLineEditor.h"

#include <QString>
#include <QWidget>

#include <optional>

struct AppState;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TypeAheadList;

// "-::- Whole Sales Section -::-": the wholesale bill, one bill at a time, on
// the one sale bill service under the wholesale policy. The bill (its header,
// lines, totals and the fields never shown: bill type, tax mode, sale order,
// bill-to, station, mobile, payment) is the SaleBill the service fills; the
// window writes it into its boxes with their signals blocked.
class FrmSalesH : public QWidget
{
    Q_OBJECT

public:
    explicit FrmSalesH(AppState &state, QWidget *parent = nullptr);

    // The totals from the boxes; the due is left to a change of the payment.
    void CalGrandTotal();
    // Clears the line editor.
    void BlankMe();
    // The line's discount, tax and total from its boxes.
    void calculate();
    // The stock left in the editor's batch, under the editor.
    void RemQty();
    // The sale order the bill draws on: its customer and its lines, or the
    // frame hidden when SO has no such order.
    void setSaleOrder(const QString &number);

    const SaleBill &bill() const { return m_bill; }
    const SaleLineEditor &line() const { return m_line; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    SaleBillStore store() const;
    void buildWindow();
    void buildLineEditor();
    void fieldEntered(QObject *field);
    void fieldLeft(QObject *field);
    void newInvoice();
    void fillTaxLists();
    void enterCustomer();
    void customerChanged();
    void billTaxChanged();
    void exitClicked();
    bool hideShownList();

    void readLine();
    void showLine();
    void unitChanged();
    void lineTaxChanged();
    void itemPicked(const QVariantList &fields);
    void showZeroClicked();

    void readTotals();
    void showBill();
    void showTotals();
    void ShowGrid();
    void LoadSO();

    AppState &m_state;
    SaleBill m_bill;
    SaleLineEditor m_line;
    // The window's type-ahead flag: set while the item name has the focus
    // or "Show &0 Qty." lists again; a pick fills the name without a search.
    bool m_searchTyping = false;
    std::optional<SaleBillStore::SaleOrder> m_order;

    QPushButton *m_newInvoice = nullptr;
    QLineEdit *m_issueSlip = nullptr;
    QLineEdit *m_billNo = nullptr;
    QDateEdit *m_date = nullptr;
    QLabel *m_user = nullptr;

    QComboBox *m_customer = nullptr;
    QLabel *m_hint = nullptr; // LblMessage

    QGroupBox *m_editor = nullptr;
    QLineEdit *m_description = nullptr;
    QComboBox *m_unit = nullptr;
    QLineEdit *m_batchNo = nullptr;
    QDateEdit *m_expiry = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_freeQty = nullptr;
    QLineEdit *m_mrp = nullptr;
    QLineEdit *m_rate = nullptr;
    QLineEdit *m_lineDiscount = nullptr;
    QLineEdit *m_lineDiscountAmount = nullptr;
    QComboBox *m_lineTaxType = nullptr;
    QLineEdit *m_lineTaxAmount = nullptr;
    QLineEdit *m_lineTotal = nullptr;
    QCheckBox *m_zero = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_delete = nullptr;
    QLabel *m_message = nullptr; // LblMsg
    TypeAheadList *m_itemList = nullptr;

    QTableWidget *m_grid = nullptr;
    QGroupBox *m_saleOrderFrame = nullptr;
    QTableWidget *m_saleOrderGrid = nullptr;

    QLineEdit *m_billAmount = nullptr;
    QLineEdit *m_discount = nullptr;
    QLineEdit *m_discountAmount = nullptr;
    QComboBox *m_taxType = nullptr;
    QLabel *m_taxDescription = nullptr;
    QLineEdit *m_taxPercent = nullptr;
    QLineEdit *m_taxAmount = nullptr;
    QLineEdit *m_charges = nullptr;
    QLineEdit *m_netPayable = nullptr;
    QLineEdit *m_balance = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_exit = nullptr;
};
