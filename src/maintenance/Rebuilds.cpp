#include "maintenance/Rebuilds.h"

#include "core/AmountRules.h"
#include "core/Database.h"
#include "core/Dates.h"
#include "core/KeptTables.h"
#include "core/Numbers.h"
#include "core/Schema.h"
#include "masters/BatchCategory.h"
#include "masters/GodownRows.h"


#include <QElapsedTimer>

#include <functional>

#include <vector>

namespace {

// How long a call of next() goes on handling rows.
constexpr qint64 kPieceMs = 100;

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

    // What the file keeps itself beside its tables (the postings' totals,
    // the bills' sums, the unbilled slips) is worked out again from what
    // each follows, a table or a part of one a step, so the refresh of the
    // data leaves no kept figure that drifted from its rows and tells how
    // far it is at least once a second on years of bills; then the stock,
    // in one step, the last one told.
    Row step(Save &save, QString *text, qint64 *rows) override
    {
        if (!m_refills.done()) {
            const KeptTables::Refills::Step done = m_refills.next(save);
            if (done == KeptTables::Refills::Step::Failed)
                return Row::Failed;
            const bool part = done == KeptTables::Refills::Step::Part;
            *text = QStringLiteral("Totals kept for the reports worked out again: %1 of %2")
                        .arg(m_refills.tablesDone() + (part ? 1 : 0))
                        .arg(m_refills.tables());
            if (part)
                *text += QStringLiteral(", %1 of %2 parts")
                             .arg(m_refills.partsDone())
                             .arg(m_refills.parts());
            *rows = 0;
            return Row::Handled;
        }
        if (m_stockSet)
            return Row::End;
        m_stockSet = true;
        *text = QStringLiteral("Stock of every item set to the sum of its batches");
        const Row row = written(save, m_update);
        *rows = save.changes();
        return row;
    }

private:
    static QString hasBatches()
    {
        return QStringLiteral("EXISTS (SELECT 1 FROM LocationItem hb WHERE hb.ItemCode = "
                              "ItemInfo.ItemCode AND ")
            + GodownRows::isBatchRow(QStringLiteral("hb")) + QLatin1Char(')');
    }

    static std::vector<const Schema::Kept *> everyKeptTable()
    {
        std::vector<const Schema::Kept *> tables;
        for (const Schema::Kept &kept : Schema::kept())
            tables.push_back(&kept);
        return tables;
    }

    Statement m_update;
    bool m_stockSet = false;
    KeptTables::Refills m_refills{everyKeptTable()};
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

// The price-history rebuild, worked out by a few statements over every line
// rather than a line at a time: the lines put in the walk's order (the
// purchase's day, the purchase, the line as entered), each MRP's first line
// in its category, code and unit found, and those lines written with their
// rise over the highest MRP bought before them, in the walk's order. A first
// MRP of 0 adds no row (nothing is recorded yet to rise over); a 0 bought
// after another MRP does. Each statement is a step of its own, shown as it
// ends.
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
        const bool counted = count(save,
                                   QStringLiteral("SELECT count(*) FROM Purchase P "
                                                  "JOIN PurchaseItems PI ON P.PID = PI.PID"),
                                   total);
        m_lines = *total;
        return counted && save.exec(QStringLiteral("DELETE FROM PurPriceHistory"));
    }

    Row step(Save &save, QString *text, qint64 *rows) override
    {
        *rows = 0;
        switch (m_stage++) {
        case 0:
            *text = QStringLiteral("Price history: the purchase lines put in date order");
            return ordered(save) ? Row::Handled : Row::Failed;
        case 1:
            *text = QStringLiteral("Price history: the first purchase of each MRP found");
            return firsts(save) ? Row::Handled : Row::Failed;
        case 2:
            *rows = m_lines;
            return written(save, text) ? Row::Handled : Row::Failed;
        default:
            return Row::End;
        }
    }

private:
    // Every line with its purchase and an MRP, numbered in the walk's order;
    // its category, code and unit as the history stores them (none as
    // empty) and compared without regard to case. The MRP as the rebuild
    // reads a number: a figure, or a text's leading number; Null and an
    // empty text are none.
    static bool ordered(Save &save)
    {
        const QString mrp = QStringLiteral(
            "CASE WHEN typeof(PI.MRP) IN ('integer', 'real') THEN PI.MRP"
            " WHEN PI.MRP IS NULL OR trim(PI.MRP) = '' THEN NULL ELSE val(PI.MRP) END");
        return save.exec(QStringLiteral("DROP TABLE IF EXISTS temp.PriceWalk"))
            && save.exec(QStringLiteral("DROP TABLE IF EXISTS temp.PriceFirst"))
            && save.exec(QStringLiteral(
                "CREATE TEMP TABLE PriceWalk (N INTEGER PRIMARY KEY, PDate,"
                " Category TEXT COLLATE NOCASE, ItemCode TEXT COLLATE NOCASE,"
                " Unit TEXT COLLATE NOCASE, MRP)"))
            && save.exec(QStringLiteral(
                             "INSERT INTO temp.PriceWalk (PDate, Category, ItemCode, Unit, MRP)"
                             " SELECT P.PDate, ifnull(PI.Category, ''), ifnull(PI.ItemCode, ''),"
                             " ifnull(PI.Unit, ''), %1 FROM Purchase P"
                             " JOIN PurchaseItems PI ON P.PID = PI.PID WHERE (%1) IS NOT NULL"
                             " ORDER BY P.PDate, P.PID, PI.rowid")
                             .arg(mrp))
            && save.exec(QStringLiteral("CREATE INDEX temp.PriceWalkGroup ON PriceWalk"
                                        " (Category, ItemCode, Unit, N, MRP)"));
    }

    static bool firsts(Save &save)
    {
        const QString sameGroup = QStringLiteral(
            "%1.Category = %2.Category AND %1.ItemCode = %2.ItemCode AND %1.Unit = %2.Unit");
        return save.exec(QStringLiteral("CREATE TEMP TABLE PriceFirst (N INTEGER PRIMARY KEY)"))
            && save.exec(QStringLiteral("INSERT INTO temp.PriceFirst SELECT min(N) FROM"
                                        " temp.PriceWalk WHERE MRP <> 0"
                                        " GROUP BY Category, ItemCode, Unit, MRP"))
            && save.exec(QStringLiteral(
                             "INSERT INTO temp.PriceFirst SELECT min(Z.N) FROM temp.PriceWalk Z"
                             " WHERE Z.MRP = 0 AND Z.N > (SELECT min(Y.N) FROM temp.PriceWalk Y"
                             " WHERE %1 AND Y.MRP <> 0)"
                             " GROUP BY Z.Category, Z.ItemCode, Z.Unit")
                             .arg(sameGroup.arg(QStringLiteral("Y"), QStringLiteral("Z"))));
    }

    // The history written; the text is that of the last row written.
    static bool written(Save &save, QString *text)
    {
        const QString highest =
            QStringLiteral("(SELECT max(B.MRP) FROM temp.PriceWalk B WHERE %1 AND B.N < W.N)")
                .arg(QStringLiteral("B.Category = W.Category AND B.ItemCode = W.ItemCode"
                                    " AND B.Unit = W.Unit"));
        if (!save.exec(QStringLiteral("INSERT INTO PurPriceHistory (pDate, Category, ItemCode,"
                                      " Rate, RateHigh, Unit) SELECT W.PDate, W.Category,"
                                      " W.ItemCode, W.MRP, %1, W.Unit FROM temp.PriceFirst F"
                                      " JOIN temp.PriceWalk W ON W.N = F.N ORDER BY W.N")
                           .arg(AmountRules::mrpRiseSql(QStringLiteral("W.MRP"), highest))))
            return false;
        const Rows last = save.select(QStringLiteral(
            "SELECT W.ItemCode, W.Unit, W.MRP FROM temp.PriceWalk W"
            " WHERE W.N = (SELECT max(N) FROM temp.PriceFirst)"));
        if (!save.ok())
            return false;
        if (!last.isEmpty())
            *text = QStringLiteral("Price history of %1, %2: %3")
                        .arg(last.at(0).text(0), last.at(0).text(1),
                             Numbers::numberText(last.at(0).number(2)));
        return save.exec(QStringLiteral("DROP TABLE temp.PriceFirst"))
            && save.exec(QStringLiteral("DROP TABLE temp.PriceWalk"));
    }

    qint64 m_lines = 0;
    int m_stage = 0;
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
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < rows && (i == 0 || clock.elapsed() < kPieceMs); ++i) {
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
