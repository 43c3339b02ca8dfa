#pragma once

#include "core/Database.h"
#include "core/DocumentKinds.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <QByteArrayList>
#include <QElapsedTimer>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

// How a merge walks the documents of both files: each kind's tables read in
// step in the order of their keys, a slip's or a document's rows looked up
// where the walk leaves them aside, and a document's rows as one text.
namespace MergeWalk {
// A piece of a merge's work, one call of DatabaseMerge::next(): rows taken
// until about 40 ms have gone (the clock looked at every few rows, so that
// the look costs nothing), short enough that the progress moves and Cancel
// is heard; or `most` rows where that is set.
class Piece
{
public:
    explicit Piece(qint64 most) : m_most(most) { m_clock.start(); }

    // Whether another row fits in the piece.
    bool more()
    {
        ++m_rows;
        if (m_most > 0)
            return m_rows <= m_most;
        return m_rows % kRowsBetweenLooks != 0 || m_clock.elapsed() < kPieceMs;
    }

private:
    static constexpr qint64 kRowsBetweenLooks = 256;
    static constexpr qint64 kPieceMs = 40;
    QElapsedTimer m_clock;
    qint64 m_rows = 0;
    qint64 m_most = 0;
};

// A kind of document the merge brings in whole, by its own key: the
// register's kind (its tables and keys, where it names its party and day)
// and whether its key is a number. The bills are planned apart (slip and
// number); their returns follow them.
struct Family
{
    const DocumentKinds::Kind *kind;
    bool numeric;
};

// A row of a table of a document as one text (an SQL expression): every
// value trimmed but its key and the prices a merge may take from the open
// database.
QString rowText(const DocumentKinds::Table &table);

// A document's rows in one file as one text: each row of each of its
// tables as rowText() makes it, the rows of a table in order. Two documents
// of one text are the same document: the same lines and amounts. Read by a
// look-up of the key, where a walk leaves a key aside.
class DocumentText
{
public:
    // One statement for all the tables, the key bound once.
    DocumentText(Database &db, const std::vector<DocumentKinds::Table> &tables);

    QString error() const { return m_text.error(); }

    // None on a failed read (see error()).
    std::optional<QString> of(const QVariant &key)
    {
        if (!m_text.isValid())
            return std::nullopt;
        m_text.bindAll({key});
        const QString text = m_text.next() ? m_text.text(0) : QString();
        const bool read = m_text.error().isEmpty();
        m_text.reset();
        if (!read)
            return std::nullopt;
        return text;
    }

private:
    Statement m_text;
};

// What a file holds of one slip number: whether a slip, a bill, lines and
// returns stand on it, and the party and day of its first slip, the type
// and number of its first bill (each first by rowid).
struct SlipHeld
{
    bool slip = false;
    bool bill = false;
    bool lines = false;
    bool returns = false;
    QVariant party;
    QVariant day;
    QString billType;
    QString billNo;

    bool held() const { return slip || bill || lines || returns; }
};

// The rows of one table in the order of a whole-number key, read as a walk
// of the keys moves on: a key's rows are found by moving on to them, not by
// a look-up of the key.
class KeyCursor
{
public:
    bool open(Database &db, const QString &sql, const QVariantList &values = {})
    {
        m_rows = db.prepare(sql);
        if (!m_rows.isValid()) {
            m_error = m_rows.error();
            return false;
        }
        if (!values.isEmpty())
            m_rows.bindAll(values);
        advance();
        return m_error.isEmpty();
    }

    // The rows come as SQLite orders them: none first, then the numbers,
    // then texts. A key that is no whole number is `Odd`.
    enum class Head { Whole, Odd, End };
    Head head(qint64 *key) const
    {
        if (!m_has)
            return Head::End;
        if (m_rows.value(0).metaType().id() != QMetaType::LongLong)
            return Head::Odd;
        *key = m_rows.integer(0);
        return Head::Whole;
    }

    // Moves on to the first row of `key` (a walk's keys only grow) and says
    // whether it stands on one.
    bool at(qint64 key)
    {
        while (m_has) {
            const QVariant held = m_rows.value(0);
            const int type = held.metaType().id();
            if (type == QMetaType::LongLong) {
                if (held.toLongLong() >= key)
                    return held.toLongLong() == key;
            } else if (type == QMetaType::Double) {
                if (held.toDouble() > double(key))
                    return false;
            } else if (held.isValid()) {
                return false; // a text, past every number
            }
            advance();
        }
        return false;
    }

    // The text at `column` of each row of `key` (a walk's keys only grow),
    // as its UTF-8 bytes, moved past.
    QByteArrayList textsAt(qint64 key, int column)
    {
        QByteArrayList texts;
        while (at(key)) {
            texts << m_rows.utf8(column).toByteArray();
            advance();
        }
        return texts;
    }

    // Moves past the row it stands on; a failed read ends the walk with its
    // text in error().
    void advance()
    {
        m_has = m_rows.next();
        if (!m_has)
            m_error = m_rows.error();
    }

    Statement &row() { return m_rows; }
    const QString &error() const { return m_error; }

private:
    Statement m_rows;
    bool m_has = false;
    QString m_error;
};

// The whole-number keys of a file's tables walked in order, in step with
// the other file's: each table read once in the key's order through its
// index (a query a table, the key first, its rows in the key's order). A
// key stored as no whole number (none, a text) is left to a look-up.
class KeyWalk
{
public:
    // `values` are bound to every query (a walk of a range of keys).
    KeyWalk(Database &db, const QStringList &queries, const QVariantList &values = {})
        : m_cursors(size_t(queries.size()))
    {
        for (qsizetype i = 0; i < queries.size(); ++i) {
            if (!m_cursors[size_t(i)].open(db, queries.at(i), values))
                m_ok = false;
        }
    }

    bool ok() const { return m_ok; }
    QString error() const
    {
        QString text;
        for (const KeyCursor &cursor : m_cursors)
            text += cursor.error();
        return text;
    }

    // The next whole-number key of any table, past those given before; the
    // keys met on the way that are no whole number are added to `odd`.
    // None at the end, or on a failed read (see error()).
    std::optional<qint64> next(QVariantList &odd)
    {
        std::optional<qint64> least;
        for (KeyCursor &cursor : m_cursors) {
            for (;;) {
                qint64 key = 0;
                const KeyCursor::Head head = cursor.head(&key);
                if (head == KeyCursor::Head::End)
                    break;
                if (head == KeyCursor::Head::Odd) {
                    odd << cursor.row().value(0);
                    cursor.advance();
                    continue;
                }
                if (m_last && key <= *m_last) {
                    cursor.advance();
                    continue;
                }
                if (!least || key < *least)
                    least = key;
                break;
            }
        }
        m_last = least;
        return least;
    }

    // Moves table `table` on to `key`, at or above every key asked before,
    // and says whether it holds the key; its first row is row(table).
    bool at(size_t table, qint64 key) { return m_cursors[table].at(key); }
    // The rows of `key` in `count` tables from `first` on, each query's
    // text last, as one text (DocumentText's meaning, made as the walk reads
    // them), moved past.
    QByteArray textOf(qint64 key, size_t first, size_t count)
    {
        QByteArray text;
        for (size_t table = first; table < first + count; ++table) {
            QByteArrayList rows =
                m_cursors[table].textsAt(key, m_cursors[table].row().columnCount() - 1);
            std::sort(rows.begin(), rows.end());
            if (table > first)
                text += char(29);
            text += rows.join(char(30));
        }
        return text;
    }
    Statement &row(size_t table) { return m_cursors[table].row(); }
    size_t tables() const { return m_cursors.size(); }

private:
    std::vector<KeyCursor> m_cursors;
    std::optional<qint64> m_last;
    bool m_ok = true;
};

// What failed in a walk of the other file (`theirs`) and in the open file's
// beside it, where there is one; empty when both read well.
inline QString walkErrors(const KeyWalk &theirs, const std::optional<KeyWalk> &mine)
{
    return theirs.error() + (mine ? mine->error() : QString());
}

// What a file holds of one slip number, by a look-up of each of its tables
// through their indexes: for a number the walk leaves aside, and for a
// slip an earlier merge gave a new number.
class SlipLookUp
{
public:
    explicit SlipLookUp(Database &db)
        : m_query(db.prepare(QStringLiteral(
              "SELECT (SELECT CName FROM IssueSlips WHERE IssueSlipNo = ?1 LIMIT 1),"
              " (SELECT IDate FROM IssueSlips WHERE IssueSlipNo = ?1 LIMIT 1),"
              " (SELECT BillType FROM Sales WHERE IssueSlipNo = ?1 LIMIT 1),"
              " (SELECT BillNo FROM Sales WHERE IssueSlipNo = ?1 LIMIT 1),"
              " EXISTS (SELECT 1 FROM IssueSlips WHERE IssueSlipNo = ?1),"
              " EXISTS (SELECT 1 FROM Sales WHERE IssueSlipNo = ?1),"
              " EXISTS (SELECT 1 FROM SaleItems WHERE IssueSlipNo = ?1),"
              " EXISTS (SELECT 1 FROM Cust_Replacement WHERE IssueSlipNo = ?1)")))
    {
    }

    bool ok() const { return m_query.isValid(); }
    QString error() const { return m_query.error(); }

    // False on a failed read, its text in error().
    bool find(const QVariant &slip, SlipHeld *held)
    {
        m_query.bindAll({slip});
        *held = {};
        if (m_query.next()) {
            held->slip = m_query.integer(4) != 0;
            held->bill = m_query.integer(5) != 0;
            held->lines = m_query.integer(6) != 0;
            held->returns = m_query.integer(7) != 0;
            held->party = m_query.value(0);
            held->day = m_query.value(1);
            held->billType = m_query.text(2);
            held->billNo = m_query.text(3);
        }
        const bool read = m_query.error().isEmpty();
        if (read)
            m_query.reset();
        return read;
    }

private:
    Statement m_query;
};

// Every kind the merge brings in by its own key, in the register's order.
std::vector<Family> families();

// The tables of `tables` the file holds.
std::vector<DocumentKinds::Table> heldBy(Database &db, const std::vector<DocumentKinds::Table> &tables);

// Whether a document of one file is the same as one of the other's under
// the same key; nullopt, with `error` set, on a failed read.
std::optional<bool> sameRows(DocumentText &mine, DocumentText &theirs, const QVariant &key,
                             QString *error);

// Whether every column named is stored as a whole number in the file (of
// INTEGER affinity), so that its rows are in the order of the numbers a
// walk asks for; false on a failed read.
bool wholeNumberKeys(Database &db, const std::vector<std::pair<QString, QString>> &columns);

// The queries of a walk of a file's slips: its slips (with party and day),
// bills (with type and number) and lines, each row's text last; for the
// open file (`mine`) only those from ?1 to ?2, and its returns.
QStringList slipQueries(bool mine);
// The slips' texts in a walk of slipQueries(): its first three tables.
constexpr size_t kSlipTables = 3;
// The first and last whole number of the columns (table, column) in a file;
// none on a failed read, (1, 0) when they hold none.
std::optional<QVariantList> keyRange(Database &db,
                                     const std::vector<std::pair<QString, QString>> &columns);
// The slip number's columns of the bills' tables and the returns'.
std::vector<std::pair<QString, QString>> slipColumns();

// What a walk of slipQueries() holds of `slip`.
SlipHeld slipAt(KeyWalk &walk, qint64 slip);

} // namespace MergeWalk
