#pragma once

#include "core/Loaded.h"
#include "print/CompanyHeader.h"
#include "print/Report.h"
#include "wholesale/SaleOrderStore.h"

#include <QString>

#include <optional>

class Database;

// The two prints of a sale order, on A4 portrait under the company's header,
// each with the order's number, date, customer and sub-location: the full
// order (rates, discounts, amounts and the grand total) and the packing list
// (what to pack: category, code, description, unit and quantity, no price).
class SaleOrderReport
{
public:
    explicit SaleOrderReport(Database &db) : m_db(db) {}

    struct Order
    {
        SaleOrderHeader header;
        SaleOrderLines lines;
    };
    // The order of that number (trimmed) with its lines; none when no order
    // has that number. An order whose lines were all deleted is an order.
    Loaded<std::optional<Order>> read(const QString &orderNo);

    static Print::Report full(const Order &order, const Print::CompanyProfile &company);
    static Print::Report packingList(const Order &order, const Print::CompanyProfile &company);

private:
    Database &m_db;
};
