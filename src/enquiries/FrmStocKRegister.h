#pragma once

#include "widgets/ReportForm.h"
#include "enquiries/StockRegister.h"

#include <QPointer>

struct AppState;
class PagedList;
class QLabel;
class ReportPreview;

// "-::- Stock Register -::-": one item's opening stock, purchases, sales in
// packs and stock now, with its purchase and sale lines side by side. The
// item is picked from a category's list (the report's rows, `LstItemCode`),
// narrowed as the start of its description is typed.
class FrmStocKRegister : public ReportForm
{
    Q_OBJECT

public:
    explicit FrmStocKRegister(AppState &state, QWidget *parent = nullptr);

    // Blanks the Incomings, Outgoings and Closing Stock figures.
    void BlankMe();

private:
    static Description description(AppState &state, FrmStocKRegister *window);
    // Loads the register of the item on the list's current row; nothing
    // where the list holds no item.
    void showItem();
    void printDetails();

    AppState &m_state;
    StockRegister m_register;
    QLabel *m_item;
    PagedList *m_incoming;
    PagedList *m_outgoing;
    QLabel *m_opening;
    QLabel *m_incomings;
    QLabel *m_outgoings;
    QLabel *m_closing;
    QString m_itemCode;
    QPointer<ReportPreview> m_preview;
};
