/*
 * Reads and stores orders, each a header row with its line rows, in the tables and columns the
 * policy names. Reads go through `m_db` and hand back a Loaded with either the value or the
 * failure. Changes go through a Save: the order is looked up where it may be new, its header and
 * lines are inserted if it is not there, the single line is replaced or deleted, and the commit
 * comes last. The refusal checks are not run by the changes, so a caller has to run them
 * beforehand.
 */
#include "trade/OrderBook.h"

#include "core/Dates.h"
#include "core/NumberSeries.h"
#include "core/Numbers.h"
#include "core/SafeText.h"
#include "masters/ItemStore.h"

namespace {

const QString kNotNumbered = QStringLiteral("The new order could not be numbered.");
const QString kNotAdded = QStringLiteral("The order line could not be saved.");
const QString kNotRemoved = QStringLiteral("The order line could not be deleted.");

// "?, ?, ..." for `count` values.
QString marks(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

} // namespace

// Every table and column name below is a fixed text of the policy; every
// value is bound.

Loaded<std::optional<QString>> OrderBook::autoNumber()
{
    using Result = std::optional<QString>;
    // `seriesColumns` has to name three columns in this order: the mode compared with "AUTO", the
    // text handed to `firstFree`, and the start figure.
    const Loaded<Rows> settings = m_db.read(
        kNotNumbered,
        QStringLiteral("SELECT %1 FROM settings LIMIT 1").arg(m_policy.seriesColumns));
    if (!settings.ok())
        return settings.failure<Result>();
    const Row row = settings->first();
    // An empty optional is a success: the numbers are not given automatically. A failed read
    // returns through `failure` instead, so a caller can tell the two apart.
    if (row.text(0) != QLatin1String("AUTO"))
        return Result();
    // No start reads 0; the first number is the one after the start.
    const Loaded<QString> number = NumberSeries::firstFree(
        row.text(1), row.value(2).toLongLong() + 1,
        [this](const QString &text) { return isStored(text); });
    if (!number.ok())
        return number.failure<Result>();
    // Nothing is reserved here. The number counts as taken once a header holding it is stored, so
    // two calls with no store between them can give the same one.
    return Result(*number);
}

Loaded<bool> OrderBook::isStored(const QString &orderNo)
{
    const Scalar held = m_db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                                        .arg(m_policy.headerTable, m_policy.numberColumn),
                                    {trimBlanks(orderNo)});
    if (!held.ok())
        return Loaded<bool>::failed(m_policy.notRead, held.error());
    // Whether a row came back is the answer; the selected 1 is only a placeholder.
    return held.hasRow();
}

// Gives the select and, for two of the orders, the condition that reads on after the last row
// shown. The list of positions beside that condition says which selected column fills each of its
// marks: 0 is the number, 1 the rowid.
PagedQuery OrderBook::numbersQuery(NumberOrder order) const
{
    // The rowid last, which every index holds after its columns: a number
    // stored twice has a place of its own, and the index gives the order
    // without a sort however many orders there are.
    const QString select = QStringLiteral("SELECT %1, rowid FROM %2 WHERE %1 IS NOT NULL")
                               .arg(m_policy.numberColumn, m_policy.headerTable);
    switch (order) {
    case NumberOrder::Written: {
        const QString by = QStringLiteral(" ORDER BY rowid");
        // A rowid is unique, so it alone marks the place to go on from.
        return {select + by, {}, KeysetOrder{select + QStringLiteral(" AND rowid > ?") + by, {1}}};
    }
    case NumberOrder::NumberDown: {
        const QString by = QStringLiteral(" ORDER BY %1 DESC, rowid DESC").arg(m_policy.numberColumn);
        // After a row with number B7 and rowid 12, the next page starts with a B7 of a lower
        // rowid, if there is one, and then goes on to the lower numbers. The outer `<=` changes
        // nothing in the result but gives the index one plain range to start from.
        return {select + by,
                {},
                KeysetOrder{select
                                + QStringLiteral(" AND %1 <= ? AND (%1 < ? OR rowid < ?)")
                                      .arg(m_policy.numberColumn)
                                + by,
                            {0, 0, 1}}};
    }
    case NumberOrder::DateDown:
        break;
    }
    // An order without a date comes last, where no condition on the date
    // reads on to it: the pages go by position.
    return {select + QStringLiteral(" ORDER BY %1 DESC, rowid DESC").arg(m_policy.dateColumn)};
}

Loaded<QStringList> OrderBook::numbers(NumberOrder order)
{
    // Taking the SQL from `numbersQuery` keeps the full list in the same order as the paged one;
    // the condition for reading on is not used here.
    const PagedQuery query = numbersQuery(order);
    return m_db.readColumn(m_policy.numbersNotRead, query.sql, query.values);
}

Loaded<std::optional<OrderHeaderRow>> OrderBook::header(const QString &orderNo)
{
    using Result = std::optional<OrderHeaderRow>;
    // The three fixed columns come first because the loop below takes everything from position 3
    // on as an extra. The extras keep the policy's order, which `insertHeader` relies on when it
    // writes them back.
    QStringList columns{m_policy.numberColumn, m_policy.dateColumn, m_policy.partyColumn};
    columns << m_policy.headerExtras;
    const Loaded<Rows> rows =
        m_db.read(m_policy.notRead,
                  QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1")
                      .arg(columns.join(QStringLiteral(", ")), m_policy.headerTable,
                           m_policy.numberColumn),
                  {trimBlanks(orderNo)});
    if (!rows.ok())
        return rows.failure<Result>();
    // An order that is not stored is a success with an empty optional, not a failure.
    if (rows->isEmpty())
        return Result();
    const Row row = rows->first();
    OrderHeaderRow header{row.text(0), Dates::fromStored(row.text(1)), row.text(2), {}};
    for (int i = 3; i < row.columnCount(); ++i)
        header.extras << row.value(i);
    return Result(std::move(header));
}

Loaded<bool> OrderBook::storedOnAnotherDay(const QString &orderNo, const QDate &date)
{
    const Loaded<std::optional<OrderHeaderRow>> stored = header(orderNo);
    if (!stored.ok())
        return stored.failure<bool>();
    // Two layers are unpacked: the read went well (tested above), and the order exists. An order
    // not yet stored gives false, whatever the date.
    return stored->has_value() && (*stored)->date != date;
}

Loaded<Rows> OrderBook::lines(const QString &orderNo, const QString &orderBy)
{
    // The row is laid out as six fixed columns, then the line extras, then the carried fields;
    // `carriedOf` counts on this.
    QString extras;
    for (const QString &column : m_policy.lineExtras)
        extras += QStringLiteral(", p.") + column;
    extras += Carried::selected(m_policy.carried, QStringLiteral("p"));
    // The description comes from a subselect, so a line whose item is no longer in ItemInfo is
    // still listed, with a NULL description; an inner join would drop it. `orderBy` goes into the
    // SQL as it stands, so it must be a fixed text of the caller and never something typed.
    return m_db.read(QStringLiteral("The order's lines could not be read."),
                     QStringLiteral("SELECT p.Category, p.ItemCode,"
                                    " (SELECT Description FROM ItemInfo"
                                    "   WHERE ItemCode = p.ItemCode AND Category = p.Category),"
                                    " p.Unit, p.Quantity, p.Rate%1"
                                    " FROM %2 p WHERE p.%3 = ? ORDER BY %4")
                         .arg(extras, m_policy.linesTable, m_policy.numberColumn, orderBy),
                     {trimBlanks(orderNo)});
}

NamedFields OrderBook::carriedOf(const Row &line) const
{
    // The 6 stands for Category, ItemCode, the description, Unit, Quantity and Rate. With two line
    // extras the first carried field is at position 8. A column added to the select in `lines` has
    // to be counted here too.
    return Carried::read(m_policy.carried, line, 6 + int(m_policy.lineExtras.size()));
}

Loaded<QStringList> OrderBook::categories()
{
    return ItemStore(m_db).namedCategories();
}

Loaded<QStringList> OrderBook::itemCodes(const QString &category)
{
    // With `currentItemsOnly` an item whose PastItem is NULL is left out as well, since NULL = 0
    // is not true in SQL.
    return m_db.readColumn(QStringLiteral("The item codes could not be read."),
                           m_policy.currentItemsOnly
                               ? QStringLiteral("SELECT ItemCode FROM ItemInfo"
                                                " WHERE Category = ? AND PastItem = 0"
                                                " ORDER BY ItemCode")
                               : QStringLiteral("SELECT ItemCode FROM ItemInfo"
                                                " WHERE Category = ? ORDER BY ItemCode"),
                           {trimBlanks(category)});
}

std::optional<ActionResult> OrderBook::orderRefusal(const OrderPolicy &policy,
                                                    const QString &party, const QString &orderNo)
{
    // The party is asked for before the number, so with both empty the user is sent to the party
    // first. A box holding only blanks counts as empty.
    if (trimBlanks(party).isEmpty())
        return ActionResult::refused(policy.partyMissing, QStringLiteral("CmbSupplier"),
                                     policy.partyMissingKind);
    if (trimBlanks(orderNo).isEmpty())
        return ActionResult::refused(policy.numberMissing, QStringLiteral("CmbPurchaseOrder"));
    return std::nullopt;
}

std::optional<ActionResult> OrderBook::lineRefusal(const OrderPolicy &policy,
                                                   const OrderLineTyped &line,
                                                   const std::optional<NumberRanges::Box> &more)
{
    // The checks run in a fixed order and the first refusal ends them: party, number, category,
    // item, quantity, rate, the caller's extra box, carried fields. Moving one changes which
    // message shows when several boxes are wrong.
    if (std::optional<ActionResult> refused = orderRefusal(policy, line.party, line.orderNo))
        return refused;
    if (policy.categoryChecked && trimBlanks(line.category).isEmpty())
        return ActionResult::refused(QStringLiteral("Please choose valid category..."),
                                     QStringLiteral("CmbCategory"));
    // The description stands for the item here, though the message and the focus belong to the
    // item code box.
    if (line.description.isEmpty())
        return ActionResult::refused(QStringLiteral("Please Choose Valid Item Code..."),
                                     QStringLiteral("CmbItemCode"));
    const QString badQuantity = QStringLiteral("Please Enter Valid Quantity...");
    // Written as not greater than 0, so that a NaN is refused along with zero and negative
    // quantities.
    if (!(Numbers::typedQuantity(NumberRanges::counted(line.quantity)) > 0))
        return ActionResult::refused(badQuantity, QStringLiteral("TxtQty"));
    using namespace NumberRanges;
    // A quantity above 0 can still be out of its range, and gets the same message. The rate may be
    // left empty.
    if (std::optional<ActionResult> refused = firstRefusal(
            {{line.quantity, Kind::LineQuantity, badQuantity, QStringLiteral("TxtQty")},
             {line.rate, Kind::Amount, validMessage(policy.rateCaption),
              QStringLiteral("TxtRate"), Presence::Optional}}))
        return refused;
    if (more)
        if (std::optional<ActionResult> refused = refusal(*more))
            return refused;
    return Carried::refusal(policy.carried, line.carried, policy.frames);
}

std::optional<QDate> OrderBook::storedDate(Save &save, const QString &orderNo)
{
    // No rows can mean that the order is not stored or that the select failed. Callers therefore
    // test `save.ok()` before they take an empty result for a new order. The number is bound as
    // given, so it must arrive trimmed.
    const Rows stored = save.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1")
                                        .arg(m_policy.dateColumn, m_policy.headerTable,
                                             m_policy.numberColumn),
                                    {orderNo});
    if (stored.isEmpty())
        return std::nullopt;
    return Dates::fromStored(stored.first().text(0));
}

bool OrderBook::insertHeader(Save &save, const OrderHeaderRow &header,
                             const QList<OrderLineRow> &lines)
{
    // Columns and values are matched by position, so `header.extras` must hold one value for each
    // of `headerExtras`, in the same order.
    QStringList columns{m_policy.numberColumn, m_policy.dateColumn, m_policy.partyColumn};
    columns << m_policy.headerExtras;
    QVariantList values{trimBlanks(header.orderNo), Dates::toStored(header.date),
                        trimBlanks(header.party)};
    values << header.extras;
    if (!save.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(m_policy.headerTable, columns.join(QStringLiteral(", ")),
                            marks(columns.size())),
                   values))
        return false;
    // The first line that fails ends the loop. The caller then returns `save.failed()` without a
    // commit.
    for (const OrderLineRow &line : lines)
        if (!insertLine(save, trimBlanks(header.orderNo), line))
            return false;
    return true;
}

bool OrderBook::insertLine(Save &save, const QString &orderNo, const OrderLineRow &line)
{
    // These names pair by position with the values below, so the two lists have to be changed
    // together. The carried columns are added last, by `Carried::insert`.
    QStringList columns{m_policy.numberColumn, QStringLiteral("Category"),
                        QStringLiteral("ItemCode"), QStringLiteral("Quantity"),
                        QStringLiteral("Rate"), QStringLiteral("Unit")};
    columns << m_policy.lineExtras;
    QVariantList values{orderNo, line.category, line.itemCode, line.quantity, line.rate,
                        line.unit};
    values << line.extras;
    const Carried::Insert insert =
        Carried::insert(m_policy.linesTable, columns, values, m_policy.carried, line.carried);
    return save.exec(insert.sql, insert.values);
}

bool OrderBook::deleteLine(Save &save, const QString &orderNo, const QString &category,
                           const QString &itemCode)
{
    // Removes every row of that item in the order. A DELETE that matches nothing is no error in
    // SQL, which `add` needs when the item is new to the order.
    return save.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND ItemCode = ? AND Category = ?")
                         .arg(m_policy.linesTable, m_policy.numberColumn),
                     {orderNo, trimBlanks(itemCode), trimBlanks(category)});
}

ActionResult OrderBook::add(const OrderHeaderRow &header, const QList<OrderLineRow> &withNew,
                            const OrderLineRow &line, bool updateHeader)
{
    const QString orderNo = trimBlanks(header.orderNo);
    Save save(m_db, kNotAdded);
    const std::optional<QDate> date = storedDate(save, orderNo);
    // Must come before `date` is looked at: a failed lookup also leaves it empty, and the order
    // would be taken for a new one.
    if (!save.ok())
        return save.failed();
    if (!date) {
        // If `withNew` already holds the new line, it is stored here, then deleted and inserted
        // again below. With lines A and B and B as the new one, the order ends up with A and B
        // once each.
        if (!insertHeader(save, header, withNew))
            return save.failed();
    } else if (updateHeader && *date != header.date) {
        // Runs only when the stored date differs from the header's. The party is written along
        // with the new date; with the date unchanged the header row is left as it is, even if the
        // party differs.
        if (!save.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?")
                           .arg(m_policy.headerTable, m_policy.dateColumn, m_policy.partyColumn,
                                m_policy.numberColumn),
                       {Dates::toStored(header.date), trimBlanks(header.party), orderNo}))
            return save.failed();
    }
    // One line per item of an order: a second one replaces the first.
    if (!deleteLine(save, orderNo, line.category, line.itemCode)
        || !insertLine(save, orderNo, line))
        return save.failed();
    // Header, replaced line and new line become permanent together here; each earlier return
    // leaves without a commit.
    return save.commit();
}

ActionResult OrderBook::removeLine(const OrderHeaderRow &header,
                                   const std::optional<QList<OrderLineRow>> &storeIfNew,
                                   const QString &category, const QString &itemCode)
{
    const QString orderNo = trimBlanks(header.orderNo);
    Save save(m_db, kNotRemoved);
    // Here `storeIfNew` is the parameter, not the method of that name. Without a value the order
    // is not looked up at all; an empty list still stores a new header, only without lines.
    if (storeIfNew) {
        const std::optional<QDate> date = storedDate(save, orderNo);
        if (!save.ok())
            return save.failed();
        // The list may still contain the line to be removed, because the delete below runs after
        // this insert and takes it out again.
        if (!date && !insertHeader(save, header, *storeIfNew))
            return save.failed();
    }
    if (!deleteLine(save, orderNo, category, itemCode))
        return save.failed();
    return save.commit();
}

ActionResult OrderBook::storeIfNew(const OrderHeaderRow &header,
                                   const QList<OrderLineRow> &lines, const QString &failure)
{
    Save save(m_db, failure);
    const std::optional<QDate> date = storedDate(save, trimBlanks(header.orderNo));
    if (!save.ok())
        return save.failed();
    // An order already stored is a success and stays untouched: neither its header nor its lines
    // are compared with the ones given. Nothing was written, so there is nothing to commit.
    if (date)
        return ActionResult::succeeded();
    if (!insertHeader(save, header, lines))
        return save.failed();
    return save.commit();
}
