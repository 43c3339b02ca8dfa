#pragma once

#include "purchasing/PurchaseOrders.h"

#include <QWidget>

struct AppState;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "-::- Purchase Order -::-": what is to be bought from a supplier, item by
// item. A new order starts with the items below their reorder level as its
// proposed lines; "&Add" and "&Delete" write to the order at once, the first
// of them storing the order with the lines the grid shows. The window keeps
// its boxes in a PurchaseOrderEntry that PurchaseOrders looks up and writes;
// the boxes are written back with their signals blocked.
class FrmPurchaseOrder : public QWidget
{
    Q_OBJECT

public:
    explicit FrmPurchaseOrder(AppState &state, QWidget *parent = nullptr);

    // Refills the grid and the two totals from the stored lines of the order
    // whose number stands in the order-number box.
    void ShowGrid();

    const PurchaseOrderEntry &entry() const { return m_entry; }
    // What the grid shows: a stored order's lines or the suggestions.
    const QList<PurchaseOrderLine> &shownLines() const { return m_lines; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void loading();
    void newOrder();
    void pickOrder();
    void showItemsLeft();
    void supplierLeft();
    void categoryChanged();
    void itemCodeChanged();
    void amountChanged();
    void addLine();
    void deleteLine();
    void pickLine(int row);
    void printOrder();
    void entered(QObject *field);
    void left(QObject *field);
    void showLines(const PurchaseOrderLines &lines);

    void readEntry();
    void showEntry();

    AppState &m_state;
    PurchaseOrderEntry m_entry;
    QList<PurchaseOrderLine> m_lines;

    QComboBox *m_showItems = nullptr;
    QPushButton *m_newOrder = nullptr;
    QComboBox *m_supplier = nullptr;
    QComboBox *m_orderNo = nullptr;
    QDateEdit *m_date = nullptr;
    QComboBox *m_category = nullptr;
    QComboBox *m_itemCode = nullptr;
    QComboBox *m_unit = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_rate = nullptr;
    QLineEdit *m_total = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
    QLabel *m_detail = nullptr;
    QTableWidget *m_grid = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_totalQuantity = nullptr;
    QLabel *m_grandTotal = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_exit = nullptr;
};
