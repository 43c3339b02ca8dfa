#pragma once

#include "purchasing/PurchaseOrders.h"

#include <QGroupBox>
#include <QList>

#include <functional>
#include <optional>

class Database;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The purchase bill's order frame "FramePO": the lines of the order the bill
// looked up by the number in the hidden box CmbPONo, in GridPO with their
// totals, and the moves "^ " and "^^" that take them into the bill. The frame
// shows in place of the bill's totals while that number names a stored
// order; what a move does is the bill window's.
class PurchaseOrderFrame : public QGroupBox
{
    Q_OBJECT

public:
    explicit PurchaseOrderFrame(Database &db);
    // The order number box and the hidden hint line go into the bill's
    // `header`, under its visible area: the window alone writes the number.
    // The frame stands in for `totals`.
    void joinBill(QWidget *header, QWidget *totals);

    // The order numbers, newest order first; the number shown stays.
    void fillNumbers();
    // The number into its box, which looks nothing up itself.
    void setOrderNumber(const QString &orderNo);
    // The order the number names into the grid, the frame shown in place of
    // the totals; without one the totals come back.
    void showOrder(const std::optional<PurchaseOrder> &order);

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

    Database &m_db;
    QComboBox *m_number = nullptr; // CmbPONo
    QLabel *m_message = nullptr;   // LblMessage: hidden hint line
    QTableWidget *m_grid = nullptr;
    QLabel *m_quantity = nullptr; // LblTotalQO
    QLabel *m_amount = nullptr;   // LblTotalAmtO
    QWidget *m_totals = nullptr;  // the bill's FrameTax
    QList<PurchaseOrderLine> m_lines; // the lines the grid shows, in its order
    Moves m_moves;
};
