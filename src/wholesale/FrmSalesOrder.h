#pragma once

#include "wholesale/SaleOrderStore.h"

#include <QPointer>
#include <QWidget>

struct AppState;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class ReportPreview;

// "-::- Sales Order -::-": what a customer has ordered, item by item, before
// it is billed. The order worked on is the number in the order list; "&Add"
// and "&Delete" write to it at once, and "&Save" prints it. The window keeps
// the boxes in a SaleOrderEntry that the store looks up, prices and writes;
// the boxes are written back with their signals blocked.
class FrmSalesOrder : public QWidget
{
    Q_OBJECT

public:
    explicit FrmSalesOrder(AppState &state, QWidget *parent = nullptr);

    // Refills the grid and its totals from the stored lines of the order
    // whose number stands in the order list.
    void ShowGrid();
    // Puts the rate of the chosen unit into the rate box.
    void UnitChange();

    const SaleOrderEntry &entry() const { return m_entry; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void opening();
    void newOrder();
    void loadOrder();
    void categoryChanged();
    void itemCodeChanged();
    void amountsChanged();
    void addLine();
    void deleteLine();
    void pickLine(int row);
    void printOrder();
    void entered(QObject *field);

    void readEntry();
    void showEntry();

    AppState &m_state;
    SaleOrderEntry m_entry;
    SaleOrderLines m_lines; // what the grid shows
    QPointer<ReportPreview> m_preview;

    QComboBox *m_orderList = nullptr;
    QPushButton *m_newOrder = nullptr;
    QDateEdit *m_date = nullptr;
    QComboBox *m_customer = nullptr;
    QComboBox *m_subLocation = nullptr;
    QComboBox *m_category = nullptr;
    QComboBox *m_itemCode = nullptr;
    QLabel *m_detail = nullptr;
    QComboBox *m_unit = nullptr;
    QLineEdit *m_rate = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_discount = nullptr;
    QLineEdit *m_totalDiscount = nullptr;
    QLineEdit *m_total = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
    QLabel *m_message = nullptr;
    QTableWidget *m_grid = nullptr;
    QLabel *m_totalQuantity = nullptr;
    QLabel *m_totalDiscountSum = nullptr;
    QLabel *m_grandTotal = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_exit = nullptr;
};
