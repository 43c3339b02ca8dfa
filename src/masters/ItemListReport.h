#pragma once

#include "core/Loaded.h"
#include "print/Report.h"

#include <QList>
#include <QString>

class Database;

// The printed item list ("Stock List"): the items grouped by category, each
// with its code, description and sale price, and the number of items at the
// end.
class ItemListReport
{
public:
    explicit ItemListReport(Database &db) : m_db(db) {}

    struct Line
    {
        QString category;
        QString itemCode;
        QString description;
        double rate = 0;
        double quantity = 0;
    };

    // Every item, by category and then by description, in one query.
    Loaded<QList<Line>> lines();

    static Print::Report build(const QList<Line> &lines);
    // The same, the items read from `db` as its pages are laid out (a
    // preview shows the first page before the rest is read), their number
    // counted over every item read.
    static Print::Report build(Database &db);

private:
    Database &m_db;
};
