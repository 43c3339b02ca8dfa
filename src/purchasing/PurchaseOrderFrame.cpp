/*
 * Shows a looked-up purchase order inside the bill window and hands its lines to the bill.
 * showOrder() fills the grid and m_lines together, and the two move buttons read m_lines rather
 * than the grid's cells. The window must call joinBill() before showOrder(), which uses m_totals,
 * and movesInto() before a button is clicked, since calling an empty std::function throws.
 */
#include "purchasing/PurchaseOrderFrame.h"

#include "core/Numbers.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/PagedCombo.h"
#include "widgets/WindowHelpers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The grid: "^Sr. No.|<Category|<Item Code|<Description|>Quantity|<Unit|>Rate|>Amount",
// each column its share of the grid's width.
const QStringList kCaptions{"Sr. No.",  "Category", "Item Code", "Description",
                            "Quantity", "Unit",     "Rate",      "Amount"};
const QList<double> kShares{1 / 18.0, 1 / 7.0,  1 / 6.5,  1 / 3.0,
                            1 / 14.0, 1 / 14.0, 1 / 14.0, 1 / 14.0};

QLabel *totalLabel(const char *name)
{
    QLabel *total = Controls::namedLabel(name);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->setMinimumWidth(80);
    total->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return total;
}

} // namespace

PurchaseOrderFrame::PurchaseOrderFrame(Database &db)
    : QGroupBox(QStringLiteral("Purchase Order")), m_db(db)
{
    using namespace Controls;
    setObjectName(QStringLiteral("FramePO"));
    m_number = typedCombo("CmbPONo");
    PagedCombo::attach(m_number, m_db);
    m_message = namedLabel("LblMessage");

    auto *selected = button("CmDAddToPurchase", QStringLiteral("^ "));
    auto *all = button("CmdAddAllToPurchase", QStringLiteral("^^"));
    // Keys of their own: the bill's MRP and Save hold M and S while the frame
    // shows beside them.
    auto *moves = new QHBoxLayout;
    moves->addWidget(caption(QStringLiteral("Move Se&lected :"), selected));
    moves->addWidget(selected);
    moves->addSpacing(16);
    moves->addWidget(caption(QStringLiteral("Mo&ve All:"), all));
    moves->addWidget(all);
    moves->addStretch();

    m_grid = new QTableWidget;
    m_grid->setObjectName(QStringLiteral("GridPO"));
    ClassFlexGrid::setPickList(m_grid);
    ClassFlexGrid::setOneLineRows(m_grid);
    ClassFlexGrid::AdjustFLEXColumns(m_grid, kCaptions, {}, false, 8, Qt::black, true);
    ClassFlexGrid::setColumnAlignment(m_grid, 0, Qt::AlignCenter);
    // Columns count from 0, so 4 is Quantity, and 6 to 7 below are Rate and Amount; a column put
    // in before them shifts these numbers, kCaptions and kShares together.
    ClassFlexGrid::setRightAlignFLEXColumns(m_grid, 4, 4);
    ClassFlexGrid::setRightAlignFLEXColumns(m_grid, 6, 7);
    ClassFlexGrid::shareColumns(m_grid, kShares);
    m_grid->setMaximumHeight(m_grid->fontMetrics().lineSpacing() * 7);
    m_grid->hide();

    m_quantity = totalLabel("LblTotalQO");
    m_amount = totalLabel("LblTotalAmtO");
    auto *totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Total")));
    totals->addWidget(m_quantity);
    totals->addWidget(m_amount);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(moves);
    layout->addWidget(m_grid);
    layout->addLayout(totals);
    // Without the totals beside it the frame takes the width they leave.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Hidden until showOrder() is given an order.
    hide();

    connect(selected, &QPushButton::clicked, this, &PurchaseOrderFrame::moveSelected);
    connect(all, &QPushButton::clicked, this, &PurchaseOrderFrame::moveAll);
}

void PurchaseOrderFrame::joinBill(QWidget *header, QWidget *totals)
{
    // The number box, its caption and the hint line were made without a place in the frame's
    // layout. Each is hidden explicitly, because a child that is not would appear when the header
    // is next shown.
    for (QWidget *hidden : {static_cast<QWidget *>(Controls::caption(
                                QStringLiteral("Pur. Order  No.:"), m_number)),
                            static_cast<QWidget *>(m_number), static_cast<QWidget *>(m_message)}) {
        hidden->setParent(header);
        hidden->hide();
    }
    m_totals = totals;
}

void PurchaseOrderFrame::fillNumbers()
{
    PagedCombo::relist(m_number, PurchaseOrders(m_db).orderNumbersByDateQuery(),
                       Controls::KeepText::Yes);
}

void PurchaseOrderFrame::setOrderNumber(const QString &orderNo)
{
    Controls::quietly(m_number, orderNo);
}

void PurchaseOrderFrame::showOrder(const std::optional<PurchaseOrder> &order)
{
    // The order frame or the bill's totals, never both.
    const bool found = order.has_value();
    m_grid->setVisible(found);
    setVisible(found);
    m_totals->setVisible(!found);
    m_message->hide();
    // Without an order the grid, m_lines and the total labels keep their last contents, out of
    // sight with the frame and its buttons.
    if (!found)
        return;
    const PurchaseOrderLines &lines = order->lines;
    if (lines.lines.isEmpty()) {
        // An order without lines empties the grid's cells; the totals stay.
        for (int row = 0; row < m_grid->rowCount(); ++row)
            for (int col = 0; col < m_grid->columnCount(); ++col)
                ClassFlexGrid::setCellText(m_grid, row, col, QString());
        m_lines.clear();
        return;
    }
    // Row r of the grid must stay line r of m_lines, since both moves look lines up by row number.
    m_lines = lines.lines;
    ClassFlexGrid::setGridRows(m_grid, PurchaseOrders::gridCells(m_lines));
    // Makes the first line the one Move Selected takes until the user picks another.
    m_grid->setCurrentCell(0, 0);
    m_quantity->setText(Numbers::numberText(lines.totalQuantity));
    m_amount->setText(Numbers::numberText(lines.grandTotal));
}

void PurchaseOrderFrame::moveSelected()
{
    m_moves.startNew();
    if (!m_lines.isEmpty()) {
        const int row = m_grid->currentRow();
        if (!m_moves.take(m_lines.at(row >= 0 && row < m_lines.size() ? row : 0)))
            return;
    }
    m_moves.add();
}

void PurchaseOrderFrame::moveAll()
{
    m_moves.startNew();
    // The loop runs on its own copy, so a showOrder() brought about by a callback could replace
    // m_lines without disturbing it.
    const QList<PurchaseOrderLine> ordered = m_lines;
    for (int row = 0; row < ordered.size(); ++row) {
        // Marks the line being taken, so a message raised by take() or add() appears with its row
        // selected.
        if (row < m_grid->rowCount())
            m_grid->setCurrentCell(row, 0);
        if (m_moves.take(ordered.at(row)))
            m_moves.add();
    }
}
