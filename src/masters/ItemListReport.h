#pragma once

#include "core/print/Report.h"

#include <QList>
#include <QString>

#include <optional>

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

    // Every item, by category and then by description, in one query. nullopt
    // on a failure (see error()).
    std::optional<QList<Line>> lines();

    static Print::Report build(const QList<Line> &lines);

    const QString &error() const { return m_error; }

private:
    Database &m_db;
    QString m_error;
};
