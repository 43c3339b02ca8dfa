#pragma once

#include "core/Database.h"
#include "print/Report.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

namespace Print {

// A table's rows read from one query as its pages are laid out: the
// statement is prepared at the first read and stepped only as far as the
// rows asked for, left open in between (the preview lays the rest out while
// the program is idle) and finished at its end or when the report goes.
// Each row read is handed to `take`, which appends the printed rows it makes
// of it (none, one or more); at the end `finish` appends the closing rows (a
// closing balance, the totals of every row read, never of the rows laid out
// so far), about `wanted` a call, and says whether more are to come (rows
// folded from every row read, as items from their lines). While another piece of work holds the connection (a long
// statement telling its progress) it reads nothing and says it is busy.
//
// The rows may come from several queries read one after another (the parts
// of a ledger, each an ordered walk of its own index), each prepared only
// once the one before has ended, so the first page reads the first part
// alone rather than every part sorted together.
class QueryRows : public RowSource
{
public:
    using Take = std::function<void(const Statement &read, QList<Table::Row> &rows)>;
    using Finish = std::function<bool(QList<Table::Row> &rows, int wanted)>;

    // One query and the values bound to its marks.
    struct Query
    {
        QString sql;
        QVariantList values;
    };

    // `what` says in the user's words what could not be read.
    QueryRows(Database &db, QString what, QString sql, QVariantList values, Take take,
              Finish finish = {});
    // The rows of `parts`, the first part's rows first.
    QueryRows(Database &db, QString what, QList<Query> parts, Take take, Finish finish = {});

    Status read(QList<Table::Row> &rows, int wanted) override;
    QString failure() const override { return m_failure; }

private:
    // Taken as a copy: it is often the statement's own text, which goes with it.
    Status failed(QString error);

    Database &m_db;
    QString m_what;
    QList<Query> m_parts;
    qsizetype m_part = 0;
    Take m_take;
    Finish m_finish;
    Statement m_statement;
    bool m_begun = false;
    bool m_finishing = false;
    QString m_failure;
};

} // namespace Print
