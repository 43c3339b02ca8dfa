#pragma once

#include "core/AppState.h"
#include "core/Messages.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/FieldBindings.h"
#include "widgets/InputFilter.h"
#include "widgets/MasterLookup.h"
#include "widgets/WindowHelpers.h"
#include "trade/BoundEntry.h"
#include "trade/OrderPolicy.h"
#include "trade/TradeEntryWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

// The one order window: an order's number, date and party over a line
// editor (category, item code, unit, rate, quantity and the amounts worked
// out from them), "&Add" and "&Delete" writing a line to the order at once,
// and the grid of the order's lines with their totals, a click on a line
// putting it back into the editor. What one kind of order does apart from
// the other comes from its store's policy (`Store::policy()`, or another
// policy of that store), from the FieldBindings table that binds the boxes
// to the store's `Entry` (a field the policy's lines carry is bound by the
// policy's own row), and from the store itself: its look-up, its checks,
// its writes and the cells of its `Lines`.
template<typename OrderStore>
class OrderWindow : public TradeEntryWindow, protected BoundEntry<typename OrderStore::Entry>
{
public:
    using Store = OrderStore;
    using Entry = typename Store::Entry;
    using Lines = typename Store::Lines;
    using Bound = BoundEntry<Entry>;

    // Refills the grid and its totals from the stored lines of the order
    // whose number stands in the order box.
    void ShowGrid()
    {
        const auto lines = store().lines(box<QComboBox>(QStringLiteral("CmbPurchaseOrder"))
                                             ->currentText());
        if (readOrShow(lines))
            showLines(*lines);
    }

    const Entry &entry() const { return m_entry; }

protected:
    OrderWindow(AppState &state, FieldBindings<Entry> bindings, QWidget *parent,
                OrderPolicy policy = Store::policy())
        : TradeEntryWindow(state, policy.look, parent),
          Bound(std::move(bindings), policy.carried), m_policy(std::move(policy))
    {
        build();
    }

    Store store() const { return Store(state().db(), m_policy); }
    using Bound::m_entry;
    using Bound::readEntry;
    using Bound::showEntry;

    // The lines into the grid; the totals under it only `withTotals`.
    void showLines(const Lines &lines, bool withTotals = true)
    {
        m_shown = lines;
        // The fields the policy adds follow the store's own cells.
        QList<QStringList> rows = Store::gridCells(lines);
        for (qsizetype row = 0; row < rows.size(); ++row)
            rows[row] << Carried::cells(m_policy.carried, lines.lines[row].carried);
        ClassFlexGrid::setGridRows(m_grid, rows);
        if (!withTotals)
            return;
        const QStringList figures = Store::totalCells(lines);
        for (int i = 0; i < m_policy.totals.size(); ++i)
            box<QLabel>(m_policy.totals[i])->setText(figures.value(i));
    }
    void clearTotals()
    {
        for (const QString &name : m_policy.totals)
            box<QLabel>(name)->clear();
    }
    // The item codes of a category into the item code list.
    bool listItemCodes(const QString &category)
    {
        const Loaded<QStringList> codes = store().itemCodes(category);
        if (!readOrShow(codes))
            return false;
        Controls::fillCombo(box<QComboBox>(QStringLiteral("CmbItemCode")), *codes);
        return true;
    }

    const OrderPolicy m_policy;
    Lines m_shown; // what the grid shows
    QTableWidget *m_grid = nullptr;

private:
    void build()
    {
        for (const TradeFrame &frame : m_policy.frames)
            addFrame(frame);
        const TradeList grid = Carried::listed(
            {"Grid1", m_policy.gridCaptions, {}, 0, -1, m_policy.gridShares}, m_policy.carried,
            m_policy.frames);
        // A figure the policy adds stands right, as the line's own figures.
        QList<int> rightAligned = m_policy.rightAligned;
        for (qsizetype i = 0; i < m_policy.carried.size(); ++i)
            if (m_policy.carried[i].figure) {
                const int column = int(m_policy.gridCaptions.size() + i);
                rightAligned << column << column;
            }
        m_grid = addGrid(grid.captions, grid.shares, rightAligned);
        addFooter(m_policy.totals, m_policy.totalWidth, m_policy.sunkenTotals,
                  m_policy.totalsBesideButtons, m_policy.buttons);
        styleLines(m_policy.hintStyle, m_policy.detailStyle);
        chainTabs(m_policy.tabOrder);
        watchFields(m_policy.watched, m_policy.hints);
        for (const auto &[field, window] : m_policy.lookups)
            markLookup(box(field), window);
        for (const QString &name : m_policy.keepApostrophe)
            InputFilter::keepApostrophe(box(name));
        Bound::bindBoxes(this);

        auto *add = box<QPushButton>(QStringLiteral("CmdAdd"));
        for (const QString &name : m_policy.movesOn)
            handDefaultButtonByFocus(this, add, box(name), {box(m_policy.givesBack)});
        closeOn(QStringLiteral("CmdExit"));
        onChange({QStringLiteral("CmbCategory")}, [this] { categoryChanged(); });
        onChange({QStringLiteral("CmbItemCode")}, [this] { itemCodeChanged(); });
        onChange(m_policy.amountBoxes, [this] { amountsChanged(); });
        onClick(QStringLiteral("CmdAdd"), [this] { addLine(); });
        onClick(QStringLiteral("CmdDelete"), [this] { deleteLine(); });
        QObject::connect(m_grid, &QTableWidget::cellClicked, this,
                         [this](int row) { pickLine(row); });
    }

    void categoryChanged()
    {
        // A new category offers its own codes; the code typed before goes.
        if (listItemCodes(box<QComboBox>(QStringLiteral("CmbCategory"))->currentText()))
            itemCodeChanged();
    }

    void itemCodeChanged()
    {
        readEntry();
        Store found = store();
        if (readOrShow(found.lookItem(m_entry)))
            showEntry();
    }

    void amountsChanged()
    {
        readEntry();
        Store::computeAmounts(m_entry);
        showEntry();
    }

    void addLine()
    {
        readEntry();
        Store orders = store();
        if (const std::optional<ActionResult> refused = orders.lineRefusal(m_entry)) {
            showResult(this, *refused);
            return;
        }
        const Loaded<bool> anotherDay = orders.storedOnAnotherDay(m_entry);
        if (!readOrShow(anotherDay))
            return;
        // Asked before anything is written: the header and the line go
        // together.
        const bool updateHeader = *anotherDay && Messages::askYesNo(m_policy.updateQuestion);
        // A kind that stores a new order with the lines the grid proposed is
        // handed them.
        ActionResult result;
        if constexpr (requires { orders.add(m_entry, m_shown.lines, updateHeader); })
            result = orders.add(m_entry, m_shown.lines, updateHeader);
        else
            result = orders.add(m_entry, updateHeader);
        if (!result.done) {
            showResult(this, result);
            return;
        }
        ShowGrid();
        m_entry.clearLine();
        showEntry();
        setDefaultButton(this, nullptr);
        box(QStringLiteral("CmbCategory"))->setFocus();
    }

    void deleteLine()
    {
        readEntry();
        Store orders = store();
        ActionResult result;
        if constexpr (requires { orders.removeLine(m_entry, m_shown.lines); })
            result = orders.removeLine(m_entry, m_shown.lines);
        else
            result = orders.removeLine(m_entry);
        if (!result.done) {
            showResult(this, result);
            return;
        }
        ShowGrid();
    }

    void pickLine(int row)
    {
        if (row < 0 || row >= qsizetype(m_shown.lines.size()))
            return;
        const auto line = m_shown.lines[row];
        readEntry();
        // The item code list follows the picked category.
        if (!listItemCodes(line.category))
            return;
        Store orders = store();
        if (readOrShow(orders.pick(m_entry, line)))
            showEntry();
    }
};
