#pragma once

#include "core/Loaded.h"
#include "sales/BillPolicy.h"
#include "sales/SaleBill.h"
#include "sales/SaleBillStore.h"
#include "sales/SaleLineEditor.h"

#include <QString>
#include <QWidget>

struct AppState;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimeEdit;
class TypeAheadList;

// "-::- Retail Sales Section -::-": the retail sale bill, one bill at a time.
// The bill itself (its header, lines, totals and the fields the window never
// shows) is the SaleBill the service fills; the window writes it into its
// boxes with their signals blocked, so nothing shown depends on one box's
// change handling running another's.
//
// Other windows open a stored bill by WindowRegistry::instance().open("FrmSales")
// and then OldBillByIssueSlip or shoOldBill, never by writing a box alone.
class FrmSales : public QWidget
{
    Q_OBJECT

public:
    explicit FrmSales(AppState &state, QWidget *parent = nullptr);

    // Opens the stored bill of an issue slip: the slip goes into its box,
    // then the bill loads as leaving the box loads it.
    void OldBillByIssueSlip(qint64 slip);
    // Opens the stored bill of a bill number (the first in slip order when
    // bills of several types carry it).
    void shoOldBill(const QString &billNo);
    // Recomputes the discount, tax, net payable and due from the boxes.
    void CalGrandTotal();
    // Clears the line editor.
    void BlankMe();
    // The line's discount, total and tax from its boxes.
    void calculate();
    // The stock left in the editor's batch, under the editor.
    void RemQty();
    // Shows the sale-order frame for the bill's sale order, when SO has it.
    void LoadSO();

    const SaleBill &bill() const { return m_bill; }
    const SaleLineEditor &line() const { return m_line; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    SaleBillStore store() const;
    void fieldEntered(QObject *field);
    void fieldLeft(QObject *field);
    void buildWindow();
    void fillLists();
    void newInvoice();
    void saveBill();
    void loadShownSlip();
    void showLoaded(const Loaded<SaleBill> &loaded);
    void fillTaxLists();
    void enterDoctor();
    void leaveDoctor();
    void billTaxChanged();
    void paymentChanged();
    void fullPaid();
    void enterPatient();
    void patientPicked(const QVariantList &fields);
    void placePatientList();
    // Hides a shown pick list; false when none was shown.
    bool hideShownList();
    void exitClicked();

    // The line editor.
    void buildLineEditor();
    void readLine();
    void showLine();
    void lineChanged();
    void unitChanged();
    void lineTaxChanged();
    void itemPicked(const QVariantList &fields);
    void showZeroClicked();
    void gridPicked();
    void addLine();
    void cancelLine();
    void deleteLine();
    void takeOrderLine();
    void afterLineChange(const ActionResult &result);
    static bool ask(const QString &question);

    // The boxes into the bill, and the bill into the boxes.
    void readFields();
    void showBill();
    void readTotals();
    void showTotals();
    void ShowGrid();

    AppState &m_state;
    const BillPolicy &m_policy = BillPolicy::retail();
    SaleBill m_bill;
    SaleLineEditor m_line;
    // The window's type-ahead flag: set while the item name has the focus.
    bool m_searchTyping = false;
    std::optional<SaleBillStore::SaleOrder> m_order;
    // The window's own type-ahead flag: set while the patient box has the
    // focus, so a name written by a pick or a load lists nothing.
    bool m_patientTyping = false;

    QLineEdit *m_issueSlip = nullptr;
    QLineEdit *m_billNo = nullptr;
    QDateEdit *m_date = nullptr;
    QTimeEdit *m_time = nullptr;
    QLabel *m_user = nullptr;
    QPushButton *m_newInvoice = nullptr;

    QComboBox *m_doctor = nullptr;
    QLineEdit *m_patient = nullptr;
    QLineEdit *m_age = nullptr;
    QComboBox *m_billTo = nullptr;
    QLineEdit *m_mobile = nullptr;
    TypeAheadList *m_patientList = nullptr;

    QLineEdit *m_description = nullptr;
    QComboBox *m_unit = nullptr;
    QLineEdit *m_batchNo = nullptr;
    QDateEdit *m_expiry = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_freeQty = nullptr;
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
    QLabel *m_message = nullptr;
    QGroupBox *m_editor = nullptr;
    TypeAheadList *m_itemList = nullptr;

    QGroupBox *m_saleOrderFrame = nullptr;
    QTableWidget *m_saleOrderGrid = nullptr;
    QPushButton *m_moveUp = nullptr;
    QPushButton *m_orderOk = nullptr;
    QLabel *m_hint = nullptr; // LblMessage: what F5 does in the field with the focus

    QTableWidget *m_grid = nullptr;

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
    QLineEdit *m_payment = nullptr;
    QLineEdit *m_due = nullptr;
    QComboBox *m_paymentAccount = nullptr;
    QPushButton *m_fullPaid = nullptr;

    QPlainTextEdit *m_notes = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_exit = nullptr;
};
