#pragma once

#include "enquiries/StockRegister.h"

#include <QPointer>
#include <QWidget>

struct AppState;
class PagedList;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ReportPreview;

// "-::- Stock Register -::-": one item's opening stock, purchases, sales in
// packs and stock now, with its purchase and sale lines side by side. The
// item is picked from a category's list, narrowed by the start of its
// description.
class FrmStocKRegister : public QWidget
{
    Q_OBJECT

public:
    explicit FrmStocKRegister(AppState &state, QWidget *parent = nullptr);

    // Blanks the Incomings, Outgoings and Closing Stock figures.
    void BlankMe();


private:
    void listItems(const QString &typed);
    // Loads the register of the item on the list's current row; nothing
    // where the list holds no item.
    void showItem();
    void printDetails();

    AppState &m_state;
    StockRegister m_register;
    QComboBox *m_category;
    QLineEdit *m_search;
    PagedList *m_items;
    QLabel *m_item;
    PagedList *m_purchases;
    PagedList *m_sales;
    QLabel *m_opening;
    QLabel *m_incomings;
    QLabel *m_outgoings;
    QLabel *m_closing;
    QPushButton *m_print;
    QString m_itemCode;
    QPointer<ReportPreview> m_preview;
};
