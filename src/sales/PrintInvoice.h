#pragma once

#include "core/Loaded.h"
#include "print/CompanyHeader.h"
#include "print/Report.h"
#include "sales/InvoiceLines.h"
#include "sales/SaleBill.h"

#include <QString>

class Database;

// The retail invoice ("TAX Invoice" whatever the bill type) of the bill on
// screen, on A4 portrait: the bill number, date, company, doctor and patient
// above; the lines; the amount in words, the terms and the totals below.
// Writes nothing.
class PrintInvoice
{
public:
    explicit PrintInvoice(Database &db) : m_db(db) {}

    // The terms printed on bills: the first column of table TC's first row;
    // empty when TC has no row.
    Loaded<QString> terms();

    // How an invoice is laid out from a bill, the company and the terms.
    using Layout = Print::Report (*)(const SaleBill &, const Print::CompanyProfile &,
                                     const QString &);
    // How an invoice prints a bill line (serial `serial`, from 1).
    using LineLayout = InvoiceLine (*)(const SaleLine &, int);

    // The invoice of `bill` as `layout` lays it out (this retail invoice by
    // default), with the terms read now.
    Loaded<Print::Report> report(const SaleBill &bill, const Print::CompanyProfile &company,
                                 Layout layout = &PrintInvoice::build);

    static Print::Report build(const SaleBill &bill, const Print::CompanyProfile &company,
                               const QString &terms);

    // A bill line as the invoice prints it (serial `serial`, from 1).
    static InvoiceLine lineOf(const SaleLine &line, int serial);

    // An empty invoice titled `title` on A4 portrait with the margins both
    // invoices keep.
    static Print::Report page(const QString &title);
    // The bill's lines as `lineOf` prints them, numbered from 1.
    static QList<InvoiceLine> linesOf(const SaleBill &bill, LineLayout lineOf);

    // The company block both invoices print left of the divider: name,
    // address, contact numbers, drug-licence number and e-mail.
    static void addCompany(Print::Band &band, const Print::CompanyProfile &company);
    // The left of both footers: the amount in words of `netPayable`,
    // "E. &. O. E." and the terms.
    static void addWordsAndTerms(Print::Band &band, double netPayable,
                                 const QString &terms);

    // Where the headers of the two invoices differ: the width of the frame,
    // where the divider starts, the room for the number, the date's box and
    // what follows the date, and the party's two lines over the address.
    struct Header
    {
        qreal width;
        qreal dividerTop;
        qreal numberWidth;
        QRectF dateBox;
        QString time;
        QString party;
        QString partyDetail;
    };
    // The number, title and date across the top; the company on the left,
    // the party on the right of the divider, framed.
    static void addHeader(Print::Report &report, const SaleBill &bill,
                          const Print::CompanyProfile &company, const Header &header);

    // Where the footers of the two invoices differ.
    struct Footer
    {
        qreal width;
        qreal totalsLeft;
        bool subTotalTwoPlaces;
        // The retail invoice prints what was paid and what is due.
        bool paymentLine;
        qreal forTop;
    };
    // The amount in words and the terms on the left, the totals on the
    // right, "For" the company under them.
    static void addFooter(Print::Report &report, const SaleBill &bill,
                          const Print::CompanyProfile &company, const QString &terms,
                          const Footer &footer);

    // "Discount", or with a discount amount above 0 "Discount: " with the
    // percent, "%" and the amount ("Discount: 5%50").
    static QString discountLine(const BillTotals &totals);
    // A figure of the totals as its box shows it: empty for none.
    static QString shown(std::optional<double> figure);

private:
    Database &m_db;
};
