#pragma once

#include "core/Loaded.h"
#include "print/CompanyHeader.h"
#include "print/Report.h"
#include "sales/InvoiceLines.h"
#include "sales/SaleBill.h"

#include <QString>

class Database;

// The wholesale tax invoice ("Wholesale Invoice", titled "TAX Invoice"
// whatever the bill type) of the bill on screen, on A4 portrait: the bill
// number, date, company and customer above; the lines with the MRP as their
// rate and the quantity sold without the free one, at least ten rows; the
// amount in words of the net payable, the terms and the totals below.
// Writes nothing.
class WholesaleInvoice
{
public:
    explicit WholesaleInvoice(Database &db) : m_db(db) {}

    // The invoice of `bill`, with the terms of table TC read now (empty
    // terms when TC has no row).
    Loaded<Print::Report> report(const SaleBill &bill, const Print::CompanyProfile &company);

    static Print::Report build(const SaleBill &bill, const Print::CompanyProfile &company,
                               const QString &terms);

    // A bill line as the invoice prints it (serial `serial`, from 1).
    static InvoiceLine lineOf(const SaleLine &line, int serial);

private:
    Database &m_db;
};
