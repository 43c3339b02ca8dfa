#pragma once

#include "purchasing/PurchaseBillService.h"
#include "purchasing/PurchaseOrders.h"

#include <QDate>
#include <QWidget>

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

// "-::- Purchase Section -::-": a supplier's invoice entered line by line as
// a purchase bill. The window maps its boxes to the plain header, line and
// totals of PurchaseBillService and back; the boxes' values that the user
// never sees (godown, order number, bill tax type, old purchase id, category,
// item code) live only in those structs.
class FrmPurchase : public QWidget
{
    Q_OBJECT

public:
    explicit FrmPurchase(AppState &state, QWidget *parent = nullptr);

    // Refills the window's lists; the header, grid and totals stay.
    void showData();
    // The bill grid and its totals of the purchase id in TxtPID.
    void ShowGrid();
    // The totals boxes from the grand total, the discount box being edited,
    // the bill tax type and the charges.
    void GrCalculation();
    // The line's amount, discount, tax and total.
    void Calculation();
    // Empties the line editor.
    void BlankMe();

    // The order frame from the stored order whose number CmbPONo holds: the
    // order's supplier into the supplier box, its lines by item code into
    // GridPO and their totals.
    void ShowPO();
    // The purchase's order number into CmbPONo; its look-up follows.
    void setOrderNumber(const QString &orderNo);

    const PurchaseHeader &header() const { return m_header; }
    const PurchaseLine &line() const { return m_line; }
    // Today as the window reckons expiry from; tests set their own.
    void setToday(const QDate &today) { m_today = today; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    PurchaseBillService service() const;
    void buildWindow();
    void buildLineEditor();
    void fieldEntered(QObject *field);
    void fieldLeft(QObject *field);
    void placeItemList();

    void newPurchase();
    void supplierPicked();
    void exitClicked();
    bool hideShownList();
    void showAllClicked();
    void itemPicked(const QVariantList &fields);

    // Seams the purchase store answers: the line's Add or Update, its
    // Delete, and Save. The window hands them m_header, m_line and m_totals.
    void addClicked();
    void deleteClicked();
    void saveClicked();

    // The order frame: CmbPONo's look-up, and "^ " and "^^" taking order
    // lines into the editor and through the Add.
    QGroupBox *buildOrderFrame(QWidget *headerFrame);
    void showOrder(const PurchaseOrder &order);
    void orderNumberChanged();
    void moveSelected();
    void moveAll();
    bool takeOrderLine(const PurchaseOrderLine &ordered);

    void readHeader();
    void readLine();
    void showLine();
    void readTotals();
    void showTotals();

    AppState &m_state;
    PurchaseHeader m_header;
    PurchaseLine m_line;
    PurchaseTotals m_totals;
    QDate m_today;
    // The window's type-ahead flag: set while the item name has the focus
    // and by "Sho&w All"; a pick fills the name without a search.
    bool m_searchTyping = false;
    bool m_discPercentActive = false; // DiscPercentActive
    bool m_discAmountActive = false;  // DiscAmountActive

    QPushButton *m_newPurchase = nullptr;
    QComboBox *m_supplier = nullptr;
    QLineEdit *m_invoiceNo = nullptr;
    QDateEdit *m_date = nullptr;
    QLineEdit *m_pid = nullptr;

    QGroupBox *m_editor = nullptr;
    QLineEdit *m_description = nullptr;
    QCheckBox *m_showAll = nullptr;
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
    QLabel *m_lineTaxCaption = nullptr;       // LblmTax
    QLabel *m_lineTaxAmountCaption = nullptr; // lblMTtax
    TypeAheadList *m_itemList = nullptr;

    QLabel *m_balance = nullptr; // lblMSG
    QPushButton *m_add = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_delete = nullptr;

    QTableWidget *m_grid = nullptr;
    QLabel *m_totalQty = nullptr;
    QLabel *m_grandTotal = nullptr;

    QGroupBox *m_totalsFrame = nullptr;
    QLineEdit *m_discount = nullptr;
    QLineEdit *m_discountAmount = nullptr;
    QLineEdit *m_carrying = nullptr;
    QLineEdit *m_transport = nullptr;
    QLineEdit *m_netPayable = nullptr;

    QComboBox *m_orderNo = nullptr; // CmbPONo: hidden, written by the window only
    QLabel *m_message = nullptr;    // LblMessage: hidden hint line
    QGroupBox *m_orderFrame = nullptr;
    QTableWidget *m_orderGrid = nullptr;
    QPushButton *m_moveSelected = nullptr;
    QPushButton *m_moveAll = nullptr;
    QLabel *m_orderQty = nullptr;    // LblTotalQO
    QLabel *m_orderAmount = nullptr; // LblTotalAmtO
    QList<PurchaseOrderLine> m_orderLines; // the lines GridPO shows, in its order

    QPushButton *m_save = nullptr;
    QPushButton *m_exit = nullptr;
};
