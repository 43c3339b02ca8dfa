#pragma once

#include "purchasing/PurchaseOrders.h"

#include <QGroupBox>
#include <QList>

#include <functional>

class Database;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The purchase bill's order frame "FramePO": the lines of the order whose
// number the hidden box CmbPONo holds, in GridPO with their totals, and the
// moves "^ " and "^^" that take them into the bill. The frame shows in place
// of the bill's totals while that number names a stored order, and puts the
// order's supplier into the bill's supplier box; what a move does is the
// bill window's.
class PurchaseOrderFrame : public QGroupBox
{
    Q_OBJECT

public:
    explicit PurchaseOrderFrame(Database &db);
    // The order number box and the hidden hint line go into the bill's
    // `header`, under its visible area: the window alone writes the number.
    // The frame stands in for `totals`, and an order shown hands its
    // supplier to `supplierShown`.
    void joinBill(QWidget *header, QWidget *totals,
                  std::function<void(const QString &)> supplierShown);

    // The order numbers, newest order first; the number shown stays.
    void fillNumbers();
    void setOrderNumber(const QString &orderNo);
    QString orderNumber() const;
    // The order of the number shown read again into the grid.
    void ShowPO();
    void clearTotals();

    // What a move does in the bill: the editor made ready for a new line,
    // an order line taken into it (false when it could not be), and the
    // line added as "&Add" adds it.
    struct Moves
    {
        std::function<void()> startNew;
        std::function<bool(const PurchaseOrderLine &)> take;
        std::function<void()> add;
    };
    void movesInto(Moves moves) { m_moves = std::move(moves); }

private:
    // "^ ": the current row's line (the first when none is current) through
    // the Add; without lines the Add runs on what the editor holds.
    void moveSelected();
    // "^^": each row through the Add by itself: one refused shows its
    // message and the next follows.
    void moveAll();
    void numberChanged();
    void showOrder(const PurchaseOrder &order);
    Loaded<std::optional<PurchaseOrder>> readOrder() const;

    Database &m_db;
    QComboBox *m_number = nullptr; // CmbPONo
    QLabel *m_message = nullptr;   // LblMessage: hidden hint line
    QTableWidget *m_grid = nullptr;
    QLabel *m_quantity = nullptr; // LblTotalQO
    QLabel *m_amount = nullptr;   // LblTotalAmtO
    QWidget *m_totals = nullptr;  // the bill's FrameTax
    std::function<void(const QString &)> m_supplierShown;
    QList<PurchaseOrderLine> m_lines; // the lines the grid shows, in its order
    Moves m_moves;
};
