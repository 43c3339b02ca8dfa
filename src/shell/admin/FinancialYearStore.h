#pragma once

#include "core/ActionResult.h"
#include "core/Loaded.h"

#include <QDate>

#include <optional>

class Database;

struct FinancialYear
{
    QDate start;
    QDate end;
};

// The one row of table financialYear: the first and the last day of the
// current financial year. The login reads it; this replaces it.
class FinancialYearStore
{
public:
    explicit FinancialYearStore(Database &db) : m_db(db) {}

    // The stored year; nothing when the table is empty or a date unreadable.
    Loaded<std::optional<FinancialYear>> load();
    // Replaces the row in one transaction. A year that ends before it starts
    // is refused.
    ActionResult save(const QDate &start, const QDate &end);

    static QString updatedMessage(const QDate &start, const QDate &end);

private:
    Database &m_db;
};
