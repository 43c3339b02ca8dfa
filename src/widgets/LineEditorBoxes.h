#pragma once

#include "widgets/Controls.h"
#include "widgets/TypeAheadList.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QList>
#include <QStringList>
#include <QVariantList>
#include <QWidget>

#include <functional>

class Database;
class QCheckBox;
class QCloseEvent;
class QEvent;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The line editor the sale and the purchase bill windows share: the boxes a
// bill line is typed into, under the object names both give them, the item
// name's pick list and the type-ahead flag it searches by. A bill window
// takes it as a second base beside QWidget, so its code names the boxes as
// its own members; it lays them out and adds the boxes of its own.
class LineEditorBoxes
{
protected:
    LineEditorBoxes() = default;
    ~LineEditorBoxes() = default;

    // The boxes, the expiry showing `expiry`; a number box takes at most
    // `numberLength` characters. The line's total is worked out, never typed.
    void createLineBoxes(const QDate &expiry, int numberLength = 32767);
    // The item name's pick list over `parent`: `query` lists what is typed
    // while the type-ahead flag is set, under `captions` and `widths`, its
    // `serialColumn` numbering the rows; `picked` takes the fields of the
    // row picked.
    void createItemList(Database &db, TypeAheadList::QueryBuilder query, QWidget *parent,
                        const QStringList &captions, int serialColumn, const QList<int> &widths,
                        const std::function<void(const QVariantList &)> &picked);
    // The pick list under the item name, as wide as the editor, at most
    // `tallest` high, over whatever lies beneath.
    void placeItemList(int tallest);
    // Hides a shown pick list, giving the item name back a focus the list had.
    // False when no list showed, so Esc or Exit goes on to close the window.
    bool hideItemList() { return hideList(m_itemList, m_description); }
    // The same for any pick list and the box it lists for.
    static bool hideList(QWidget *list, QWidget *typedIn);
    // The item name takes the focus and lists its text again, after the list's
    // mode (stock only, or all) changed.
    void searchAgain();

    // The line's fields of the same names from the boxes, and back; writing
    // the boxes starts no change handling, and an invalid expiry leaves the
    // date box as it is. Figures are held as numbers (Controls::typedFigure,
    // Controls::showFigure); the total is the line's own, shown and never
    // read back.
    template<typename Line>
    void readLineBoxes(Line &line) const
    {
        using Controls::typedFigure;
        line.description = m_description->text();
        line.unit = m_unit->currentText();
        line.batchNo = m_batchNo->text();
        line.expiry = m_expiry->date();
        line.quantity = typedFigure(m_quantity);
        line.freeQty = typedFigure(m_freeQty);
        line.rate = typedFigure(m_rate);
        line.discountPercent = typedFigure(m_lineDiscount);
        line.discountAmount = typedFigure(m_lineDiscountAmount);
        line.taxType = m_lineTaxType->currentText();
        line.taxAmount = typedFigure(m_lineTaxAmount);
    }
    template<typename Line>
    void showLineBoxes(const Line &line) const
    {
        using Controls::quietly;
        using Controls::showFigure;
        quietly(m_description, line.description);
        quietly(m_unit, line.unit);
        quietly(m_batchNo, line.batchNo);
        quietly(m_expiry, line.expiry);
        showFigure(m_quantity, line.quantity);
        showFigure(m_freeQty, line.freeQty);
        showFigure(m_rate, line.rate);
        showFigure(m_lineDiscount, line.discountPercent);
        showFigure(m_lineDiscountAmount, line.discountAmount);
        quietly(m_lineTaxType, line.taxType);
        showFigure(m_lineTaxAmount, line.taxAmount);
        showFigure(m_lineTotal, line.total);
    }

    QGroupBox *m_editor = nullptr; // FramItems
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
    TypeAheadList *m_itemList = nullptr;
    // The window's type-ahead flag: set while the item name has the focus; a
    // pick fills the name after it has lost the focus, and so starts no
    // search.
    bool m_searchTyping = false;
};

// A key press of Space without Ctrl, Alt or Shift: the key that picks a
// grid's row, as a double click does.
bool isPlainSpace(const QEvent *event);

// A bill grid named `name`: whole rows picked, nothing typed into the cells,
// one line to a row, no row headers. The window gives it its columns.
class QTableWidget;
QTableWidget *billGrid(const char *name);
