/*
 * Feeds a printed table from one or more SQL queries, a batch at a time. Between calls, read()
 * keeps its place in the open statement, the part index and two flags. It steps the statement and
 * hands each row to m_take, moves to the next part when one ends, and lastly calls m_finish until
 * that has no more rows.
 */
#include "print/QueryRows.h"

#include "core/Loaded.h"

namespace Print {

QueryRows::QueryRows(Database &db, QString what, QString sql, QVariantList values, Take take,
                     Finish finish)
    : QueryRows(db, std::move(what), QList<Query>{{std::move(sql), std::move(values)}},
                std::move(take), std::move(finish))
{
}

QueryRows::QueryRows(Database &db, QString what, QList<Query> parts, Take take, Finish finish)
    : m_db(db),
      m_what(std::move(what)),
      m_parts(std::move(parts)),
      m_take(std::move(take)),
      m_finish(std::move(finish))
{
}

RowSource::Status QueryRows::read(QList<Table::Row> &rows, int wanted)
{
    // The closing rows come from m_finish and not from m_statement, so this stage comes before the
    // busy check.
    if (m_finishing)
        return m_finish(rows, std::max(1, wanted)) ? Status::More : Status::End;
    // A blank statement is refused only while another work's statement
    // tells its progress, and prepares to nothing otherwise.
    if (const QString busy = m_db.prepare(QString()).error(); !busy.isEmpty()) {
        m_failure = busy;
        return Status::Busy;
    }
    const auto begin = [this] {
        m_statement = m_db.prepare(m_parts.at(m_part).sql);
        if (!m_statement.isValid())
            return false;
        m_statement.bindAll(m_parts.at(m_part).values);
        return true;
    };
    // Set only after the busy check, so a first read that was put off still begins with the first
    // part.
    if (!m_begun) {
        m_begun = true;
        if (m_parts.isEmpty()) {
            if (!m_finish)
                return Status::End;
            m_finishing = true;
            return m_finish(rows, std::max(1, wanted)) ? Status::More : Status::End;
        }
        if (!begin())
            return failed(m_statement.error());
    }
    // Counted on top of the rows already in the list: 128 there and 64 wanted stops at 192, or a
    // little over when m_take appends several at once.
    const qsizetype enough = rows.size() + std::max(1, wanted);
    while (rows.size() < enough) {
        if (!m_statement.next()) {
            if (!m_statement.error().isEmpty())
                return failed(m_statement.error());
            // Finished, the statement no longer holds the file.
            m_statement = Statement();
            if (++m_part < m_parts.size()) {
                if (!begin())
                    return failed(m_statement.error());
                continue;
            }
            if (!m_finish)
                return Status::End;
            m_finishing = true;
            return m_finish(rows, std::max(1, wanted)) ? Status::More : Status::End;
        }
        m_take(m_statement, rows);
    }
    return Status::More;
}

RowSource::Status QueryRows::failed(QString error)
{
    m_statement = Statement();
    m_failure = Loaded<int>::failed(m_what, error).message();
    return Status::Failed;
}

} // namespace Print
