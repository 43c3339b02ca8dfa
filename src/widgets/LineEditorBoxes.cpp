/*
 * Builds and drives the bill line editor: its input boxes, the pick list under the item name and
 * the grid for entered lines. createLineBoxes has to run first, since the list is tied to the item
 * name box and placed by the editor's geometry. Typing reaches the list through that box and the
 * shared type-ahead flag; a picked row comes back as a list of fields handed to the window's
 * callback.
 */
#include "widgets/LineEditorBoxes.h"

#include "core/Messages.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/WindowHelpers.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

void LineEditorBoxes::createLineBoxes(const QDate &expiry, int numberLength)
{
    using namespace Controls;
    m_description = lineEdit("TxtDescription");
    m_unit = typedCombo("CmbUnit");
    m_batchNo = lineEdit("txtBatchNo", 20);
    m_expiry = monthBox("DTPExp", expiry);
    m_quantity = numberEdit("TxtQuantity", numberLength);
    m_freeQty = numberEdit("txtFreeQty", numberLength);
    m_rate = numberEdit("TxtRate", numberLength);
    m_lineDiscount = numberEdit("txtDisVal", numberLength);
    m_lineDiscountAmount = numberEdit("txtTotDisc", numberLength);
    m_lineTaxType = typedCombo("CmbmTaxType");
    m_lineTaxAmount = numberEdit("txtMTaxAmount", numberLength);
    m_lineTotal = numberEdit("TxtTotalCost", numberLength);
    m_lineTotal->setEnabled(false);
    m_editor = new QGroupBox;
    m_editor->setObjectName(QStringLiteral("FramItems"));
}

void LineEditorBoxes::createItemList(Database &db, TypeAheadList::QueryBuilder query,
                                     QWidget *parent, const QStringList &captions,
                                     int serialColumn, const QList<int> &widths,
                                     const std::function<void(const QVariantList &)> &picked)
{
    // The flag is read through this object at each call, not copied, so the list must not call it
    // after the editor is gone.
    m_itemList = new TypeAheadList(db, m_description, std::move(query),
                                   [this] { return m_searchTyping; }, parent);
    m_itemList->setObjectName(QStringLiteral("ItemListView"));
    m_itemList->list()->setCaptions(captions);
    m_itemList->list()->setRowNumberColumn(serialColumn);
    // Each fill of the list sets its columns afresh.
    TypeAheadList *list = m_itemList;
    QObject::connect(list->list(), &QAbstractItemModel::modelReset, list,
                     [list, widths] { list->setColumnWidths(widths); });
    QObject::connect(list, &TypeAheadList::picked, list,
                     [picked](const QVariant &, const QVariantList &fields) { picked(fields); });
}

void LineEditorBoxes::placeItemList(int tallest)
{
    // The box's geometry is relative to the group box, so the editor's own y is added to get a
    // position in the parent.
    const int top = m_editor->y() + m_description->geometry().bottom() + 4;
    // With top 400 in a parent 600 high, a `tallest` of 300 gives 200; at top 550 the minimum of
    // 120 wins and the list runs past the parent's bottom edge.
    m_itemList->setGeometry(m_editor->x(), top, m_editor->width(),
                            qMax(120, qMin(tallest, m_itemList->parentWidget()->height() - top)));
}

bool LineEditorBoxes::hideList(QWidget *list, QWidget *typedIn)
{
    if (!list->isVisible())
        return false;
    // Asked before hiding, because Qt takes the focus from a widget as it hides.
    const bool hadFocus = list->hasFocus();
    list->hide();
    if (hadFocus)
        typedIn->setFocus();
    return true;
}

void LineEditorBoxes::searchAgain()
{
    m_searchTyping = true;
    m_description->setFocus(Qt::OtherFocusReason);
    // The text has not changed, so the signal is sent by hand; every slot connected to it runs,
    // not just the search.
    emit m_description->textChanged(m_description->text());
}

bool isPlainSpace(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // The cast is valid only after the type check above.
    const auto *key = static_cast<const QKeyEvent *>(event);
    return key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier;
}

QTableWidget *billGrid(const char *name)
{
    // Made without a parent: the caller owns the grid until it is placed in a window.
    auto *grid = new QTableWidget;
    grid->setObjectName(QLatin1String(name));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    ClassFlexGrid::setOneLineRows(grid);
    return grid;
}
