#include "maintenance/Rebuilds.h"

#include "core/AmountRules.h"
#include "core/Database.h"
#include "core/Dates.h"
#include "core/KeptTables.h"
#include "core/Numbers.h"
#include "core/Schema.h"
#include "masters/BatchCategory.h"
#include "masters/GodownRows.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <optional>

#include <vector>

namespace {

// A stored number as the rebuilds read it: a figure, or the leading number
// of a text; Null and an empty text are no value at all.
bool readNumber(const QVariant &value, double *number)
{
    if (!value.isValid())
        return false;
    if (value.metaType().id() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return false;
        *number = Numbers::leadingNumber(text);
        return true;
    }
    *number = value.toDouble();
    return true;
}

// Texts as the NOCASE columns compare them: ASCII letters without regard
// to case, everything else as it is.
QString foldedAsNocase(const QString &text)
{
    QString folded = text;
    for (QChar &c : folded) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return folded;
}

} // namespace

// One rebuild's walk: its rows counted, its statements prepared, then a row
// at a time read and written inside the rebuild's `Save`.
class Rebuilds::Walk
{
public:
    enum class Row { Handled, End, Failed };

    virtual ~Walk() = default;
    // The failure's text in the user's words, and the completion message.
    virtual QString failure() const = 0;
    virtual QString completion() const = 0;
    // Prepares the walk and gives the rows it will walk.
    virtual bool start(Save &save, qint64 *total) = 0;
    // Reads the next row and writes what it gives; `text` is the row's text
    // and `rows` the rows of the count it accounts for (one, unless the walk
    // says otherwise).
    virtual Row step(Save &save, QString *text, qint64 *rows) = 0;

protected:
    static bool prepare(Save &save, Statement &statement, const QString &sql)
    {
        statement = save.db().prepare(sql);
        return statement.isValid() || save.fail(statement.error());
    }
    static bool count(Save &save, const QString &sql, qint64 *total)
    {
        const Scalar counted = save.scalar(sql);
        *total = counted.toLongLong();
        return counted.ok();
    }
    // The next row of a walk held open over several steps.
    static Row advance(Save &save, Statement &walk)
    {
        if (walk.next())
            return Row::Handled;
        return walk.error().isEmpty() ? Row::End : (save.fail(walk.error()), Row::Failed);
    }
    static Row written(Save &save, Statement &write)
    {
        return write.exec() ? Row::Handled : (save.fail(write.error()), Row::Failed);
    }
};

namespace {

// A walk of one grouped query whose rows each set a figure of `ItemInfo`:
// a row whose figure is empty is passed over.
class ItemFigureWalk final : public Rebuilds::Walk
{
public:
    struct Shape
    {
        QString failure;
        QString completion;
        QString walkSql;   // the figure first, then what the update names
        QString updateSql; // the figure bound first, then the row's other fields
        // The figure as written, from the figure as read.
        std::function<double(double)> figure;
        // The row's text, from the figure written and the row's other fields.
        std::function<QString(const QString &figure, const QStringList &fields)> text;
    };

    explicit ItemFigureWalk(Shape shape) : m_shape(std::move(shape)) {}

    QString failure() const override { return m_shape.failure; }
    QString completion() const override { return m_shape.completion; }

    bool start(Save &save, qint64 *total) override
    {
        return count(save,
                     QStringLiteral("SELECT count(*) FROM (") + m_shape.walkSql
                         + QLatin1Char(')'),
                     total)
            && prepare(save, m_update, m_shape.updateSql)
            && prepare(save, m_walk, m_shape.walkSql);
    }

    Row step(Save &save, QString *text, qint64 *) override
    {
        const Row row = advance(save, m_walk);
        if (row != Row::Handled)
            return row;
        double read = 0;
        if (!readNumber(m_walk.value(0), &read))
            return Row::Handled;
        const double figure = m_shape.figure(read);
        QVariantList values{figure};
        QStringList fields;
        for (int column = 1; column < m_walk.columnCount(); ++column) {
            values << m_walk.text(column);
            fields << m_walk.text(column);
        }
        *text = m_shape.text(Numbers::numberText(figure), fields);
        m_update.bindAll(values);
        return written(save, m_update);
    }

private:
    Shape m_shape;
    Statement m_update;
    Statement m_walk;
};

// What the file keeps itself beside its tables (the postings' totals, the
// bills' takings, the unbilled slips), worked out again from what each
// follows, each by one statement: the refresh of the data leaves no kept
// figure that drifted from its rows.
bool keptAgain(Save &save)
{
    for (const Schema::Kept &kept : Schema::kept()) {
        if (!KeptTables::refill(save, kept))
            return false;
    }
    return true;
}

// The stock refresh: every item whose code has batches gets the exact sum of
// the batches of its category, in one statement over ItemInfo (each item's
// batches reached through their index), so the rows in all are the items it
// sets and the one step accounts for all of them. A code without batches
// keeps its stock.
class StockWalk final : public Rebuilds::Walk
{
public:
    QString failure() const override
    {
        return QStringLiteral("The stock could not be refreshed; nothing was changed.");
    }
    QString completion() const override { return QStringLiteral("Stock Refresh Done"); }

    bool start(Save &save, qint64 *total) override
    {
        return count(save, QStringLiteral("SELECT count(*) FROM ItemInfo WHERE ") + hasBatches(),
                     total)
            && prepare(save, m_update,
                       QStringLiteral("UPDATE ItemInfo SET Quantity = ")
                           + BatchCategory::stockOf(QStringLiteral("ItemInfo"))
                           + QStringLiteral(" WHERE ") + hasBatches());
    }

    Row step(Save &save, QString *text, qint64 *rows) override
    {
        if (m_done)
            return Row::End;
        m_done = true;
        *text = QStringLiteral("Stock of every item set to the sum of its batches");
        const Row row = written(save, m_update);
        *rows = save.changes();
        if (row != Row::Handled)
            return row;
        return keptAgain(save) ? row : Row::Failed;
    }

private:
    static QString hasBatches()
    {
        return QStringLiteral("EXISTS (SELECT 1 FROM LocationItem hb WHERE hb.ItemCode = "
                              "ItemInfo.ItemCode AND ")
            + GodownRows::isBatchRow(QStringLiteral("hb")) + QLatin1Char(')');
    }

    Statement m_update;
    bool m_done = false;
};

ItemFigureWalk::Shape mrpShape()
{
    return {QStringLiteral("The MRP could not be reset; nothing was changed."),
            QStringLiteral("MRP Reset Done"),
            QStringLiteral("SELECT max(MRP), ItemCode, Category, Unit FROM PurchaseItems "
                           "GROUP BY Category, ItemCode, Unit"),
            QStringLiteral("UPDATE ItemInfo SET Rate = ? WHERE ItemCode = ? AND Category = ? "
                           "AND ItemUnit = ?"),
            [](double mrp) { return mrp; },
            [](const QString &mrp, const QStringList &fields) {
                return QStringLiteral("MRP of %1, %2, %3: %4").arg(fields[0], fields[1], fields[2], mrp);
            }};
}

class PriceHistoryWalk final : public Rebuilds::Walk
{
public:
    QString failure() const override
    {
        return QStringLiteral(
            "The purchase price history could not be rebuilt; the old history is kept.");
    }
    QString completion() const override
    {
        return QStringLiteral("Purchase Price History Updated!");
    }

    bool start(Save &save, qint64 *total) override
    {
        return count(save,
                     QStringLiteral("SELECT count(*) FROM Purchase P "
                                    "JOIN PurchaseItems PI ON P.PID = PI.PID"),
                     total)
            && save.exec(QStringLiteral("DELETE FROM PurPriceHistory"))
            && prepare(save, m_insert,
                       QStringLiteral("INSERT INTO PurPriceHistory (pDate, Category, ItemCode, "
                                      "Rate, RateHigh, Unit) VALUES (?, ?, ?, ?, ?, ?)"))
            // Lines of one day in the order they were bought and entered, so
            // a rebuild gives the same rows every time.
            && prepare(save, m_walk,
                       QStringLiteral("SELECT P.PDate, PI.Category, PI.ItemCode, PI.MRP, PI.Unit "
                                      "FROM Purchase P JOIN PurchaseItems PI ON P.PID = PI.PID "
                                      "ORDER BY P.PDate, P.PID, PI.rowid"));
    }

    Row step(Save &save, QString *text, qint64 *) override
    {
        const Row row = advance(save, m_walk);
        if (row != Row::Handled)
            return row;
        double mrp = 0;
        if (!readNumber(m_walk.value(3), &mrp))
            return Row::Handled;
        const QString category = m_walk.text(1);
        const QString code = m_walk.text(2);
        const QString unit = m_walk.text(4);
        // The history is written by this walk alone, so what it has
        // recorded is kept beside it rather than read back.
        Recorded &recorded = m_recorded[foldedAsNocase(category) + QChar(0x1f)
                                        + foldedAsNocase(code) + QChar(0x1f)
                                        + foldedAsNocase(unit)];
        // The highest so far reads as 0 while the item has no row.
        const double highest = recorded.highest.value_or(0);
        if (recorded.rates.contains(mrp) || mrp == highest)
            return Row::Handled;
        const double rise = AmountRules::mrpRise(mrp, highest);
        *text = QStringLiteral("Price history of %1, %2: %3")
                    .arg(code, unit, Numbers::numberText(mrp));
        m_insert.bindAll({m_walk.value(0), category, code, mrp, rise, unit});
        const Row insert = written(save, m_insert);
        if (insert == Row::Handled) {
            recorded.rates.insert(mrp);
            recorded.highest = qMax(recorded.highest.value_or(mrp), mrp);
        }
        return insert;
    }

private:
    struct Recorded
    {
        QSet<double> rates;
        std::optional<double> highest;
    };
    QHash<QString, Recorded> m_recorded;
    Statement m_insert;
    Statement m_walk;
};

class ExpiryWalk final : public Rebuilds::Walk
{
public:
    QString failure() const override
    {
        return QStringLiteral("The expiry dates could not be reset; nothing was changed.");
    }
    QString completion() const override { return QStringLiteral("Purchase ExpDate Updated!"); }

    bool start(Save &save, qint64 *total) override
    {
        return count(save,
                     QStringLiteral("SELECT count(*) FROM PurchaseItems WHERE ")
                         + notOnTheFirst(),
                     total)
            && prepare(save, m_update,
                       QStringLiteral("UPDATE PurchaseItems SET ExpDate = ? WHERE ItemCode = ? "
                                      "AND ExpDate = ? AND BatchNo IS ?"))
            // A page at a time by rowid: the walk never reads a table while
            // its own updates move rows of it.
            && prepare(save, m_page,
                       QStringLiteral("SELECT rowid, ItemCode, BatchNo, ExpDate FROM "
                                      "PurchaseItems WHERE rowid > ? AND ")
                           + notOnTheFirst() + QStringLiteral(" ORDER BY rowid LIMIT ?"));
    }

    // A line moves every line of its item, batch and expiry; those not yet
    // walked then drop out of the walk, so the rows a line accounts for are
    // the lines it moved.
    Row step(Save &save, QString *, qint64 *rows) override
    {
        if (m_next == m_rows.size() && !readPage(save))
            return save.ok() ? Row::End : Row::Failed;
        const Line &line = m_rows[m_next++];
        const QDate expiry = Dates::fromStored(line.expiry.toString());
        if (!expiry.isValid())
            return Row::Handled;
        const QString first = Dates::toStored(QDate(expiry.year(), expiry.month(), 1));
        m_update.bindAll({first, line.code, line.expiry, line.batch});
        const Row row = written(save, m_update);
        *rows = save.changes();
        return row;
    }

private:
    struct Line
    {
        QVariant code;
        QVariant batch;
        QVariant expiry;
    };

    static QString notOnTheFirst()
    {
        return QStringLiteral("CAST(strftime('%d', ExpDate) AS INTEGER) > 1");
    }

    bool readPage(Save &save)
    {
        m_rows.clear();
        m_next = 0;
        m_page.bindAll({m_lastRowid, Rebuilds::kRowsPerStep});
        while (m_page.next()) {
            m_lastRowid = m_page.integer(0);
            m_rows.push_back({m_page.value(1), m_page.value(2), m_page.value(3)});
        }
        const QString error = m_page.error();
        m_page.reset();
        if (!error.isEmpty())
            save.fail(error);
        return !m_rows.empty();
    }

    Statement m_update;
    Statement m_page;
    std::vector<Line> m_rows;
    size_t m_next = 0;
    qint64 m_lastRowid = 0;
};

std::unique_ptr<Rebuilds::Walk> walkOf(RebuildKind kind)
{
    switch (kind) {
    case RebuildKind::Stock:
        return std::make_unique<StockWalk>();
    case RebuildKind::Mrp:
        return std::make_unique<ItemFigureWalk>(mrpShape());
    case RebuildKind::PriceHistory:
        return std::make_unique<PriceHistoryWalk>();
    case RebuildKind::Expiry:
        return std::make_unique<ExpiryWalk>();
    }
    return nullptr;
}

} // namespace

Rebuilds::Rebuilds(Database &db, RebuildKind kind) : m_db(db), m_kind(kind) {}

Rebuilds::~Rebuilds()
{
    // The statements are finished before the transaction rolls back.
    m_walk.reset();
    m_save.reset();
}

QString Rebuilds::question(RebuildKind kind)
{
    switch (kind) {
    case RebuildKind::Stock:
        return {};
    case RebuildKind::Mrp:
        return QStringLiteral("Do you want to reset MRP?");
    case RebuildKind::PriceHistory:
        return QStringLiteral("Do you want to reset Purchase Price History?");
    case RebuildKind::Expiry:
        return QStringLiteral("Do you want to reset Expiry Date?");
    }
    return {};
}

QString Rebuilds::title(RebuildKind kind)
{
    switch (kind) {
    case RebuildKind::Stock:
        return QStringLiteral("Stock Refresh");
    case RebuildKind::Mrp:
        return QStringLiteral("MRP Reset");
    case RebuildKind::PriceHistory:
        return QStringLiteral("Reset Price History");
    case RebuildKind::Expiry:
        return QStringLiteral("Reset Exp Date");
    }
    return {};
}

Rebuilds::State Rebuilds::fail()
{
    m_result = m_save->failed();
    m_walk.reset();
    m_save.reset();
    return m_state = State::Failed;
}

Rebuilds::State Rebuilds::next(const Progress &progress, int rows)
{
    if (m_state != State::More)
        return m_state;
    if (!m_save) {
        m_walk = walkOf(m_kind);
        m_save = std::make_unique<Save>(m_db, m_walk->failure());
        if (!m_save->ok() || !m_walk->start(*m_save, &m_total))
            return fail();
        return m_state;
    }
    for (int i = 0; i < rows; ++i) {
        QString text;
        qint64 counted = 1;
        switch (m_walk->step(*m_save, &text, &counted)) {
        case Walk::Row::Failed:
            return fail();
        case Walk::Row::End: {
            const QString completion = m_walk->completion();
            m_walk.reset();
            m_result = m_save->commit(completion);
            m_save.reset();
            if (m_result.done)
                m_result.kind = MessageKind::Plain;
            return m_state = m_result.done ? State::Done : State::Failed;
        }
        case Walk::Row::Handled:
            m_done += counted;
            if (progress)
                progress(text, m_done, qMax(m_total, m_done));
            break;
        }
    }
    return m_state;
}

ActionResult Rebuilds::run(Database &db, RebuildKind kind, const Progress &progress)
{
    Rebuilds rebuild(db, kind);
    while (rebuild.next(progress) == State::More) {
    }
    return rebuild.result();
}

ActionResult Rebuilds::refreshStock(Database &db, const Progress &progress)
{
    return run(db, RebuildKind::Stock, progress);
}

ActionResult Rebuilds::resetMrp(Database &db, const Progress &progress)
{
    return run(db, RebuildKind::Mrp, progress);
}

ActionResult Rebuilds::rebuildPriceHistory(Database &db, const Progress &progress)
{
    return run(db, RebuildKind::PriceHistory, progress);
}

ActionResult Rebuilds::resetExpiry(Database &db, const Progress &progress)
{
    return run(db, RebuildKind::Expiry, progress);
}
