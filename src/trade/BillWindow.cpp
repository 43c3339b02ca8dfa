#include "trade/BillWindow.h"

#include "core/Messages.h"
#include "core/widgets/WindowHelpers.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLineEdit>

BillWindow::BillWindow(AppState &state, const TradeLook &look, const QString &closeQuestion,
                       int listHeight, QWidget *parent)
    : TradeEntryWindow(state, look, parent), m_closeQuestion(closeQuestion),
      m_listHeight(listHeight)
{
}

bool BillWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The pick list lies under the item name, over the grid.
    if (watched == m_editor && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeItemList(m_listHeight);
    followFieldFocus(
        this, watched, event,
        [this](QObject *field) {
            if (field == m_description)
                m_searchTyping = true;
            fieldEntered(field);
        },
        [this](QObject *field) {
            if (field == m_description)
                m_searchTyping = false;
            fieldLeft(field);
        });
    return QWidget::eventFilter(watched, event);
}

void BillWindow::closeEvent(QCloseEvent *event)
{
    if (Messages::askYesNo(m_closeQuestion))
        event->accept();
    else
        event->ignore();
}

void BillWindow::exitClicked()
{
    if (hideShownList())
        return;
    closeWindow(this);
}

void BillWindow::knowLineBoxes()
{
    for (QWidget *box : std::initializer_list<QWidget *>{
             m_description, m_unit, m_batchNo, m_expiry, m_quantity, m_freeQty, m_rate,
             m_lineDiscount, m_lineDiscountAmount, m_lineTaxType, m_lineTaxAmount, m_lineTotal})
        know(box);
}
