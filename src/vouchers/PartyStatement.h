#pragma once

#include "core/Loaded.h"
#include "core/Postings.h"

#include <QList>
#include <QString>
#include <QVariant>

class Database;

// The figures a party's statement shows beside its lines.
struct StatementFigures
{
    QString group;         // the party's account group ("" when not in the ledger)
    QString opening;       // the opening balance as text
    double debit = 0;      // the "Pur. Amt." column's total, the opening balance included
    double credit = 0;     // the "Pay Amt." column's total
    double closing = 0;    // the running balance after the last line, without sign
    QString side;          // "Dr" when the balance is above 0, else "Cr"
    int lines = 0;         // the lines written into Ledger, the opening line included
    // Each line's document number (the view's PID: a purchase's id, a
    // voucher's number, a bill's slip) in the order written; null for the
    // opening line. Two purchases may share an invoice number, so a line
    // opens its document by this, never by its invoice text.
    QList<QVariant> documents;
};

// The statement of one party for the payment window: its opening balance
// and every movement the view VW_AccountDetails gives for it (his returns
// and the vouchers that name him only in their pair from their postings),
// by date, with
// a running balance that a purchase (Debit) raises and a payment (Credit)
// lowers. The lines go into the scratch table Ledger, which holds one
// statement at a time for every statement window, refilled in one
// transaction so a failure leaves the last statement whole.
class PartyStatement
{
public:
    // Whose statement: a supplier's balance rises with a purchase (Debit);
    // a customer's rises with a sale (Credit) and falls with a receipt, its
    // lines of one date in the order they were made (PID).
    enum class Party { Supplier, Customer };

    // The order of the lines of one date: as the party's window has always
    // shown them (a customer's as made, by PID), or by invoice number, which
    // the supplier balance sheet's statement uses.
    enum class Order { ByDate, ByDateThenInvoice };

    explicit PartyStatement(Database &db, Party party = Party::Supplier,
                            Order order = Order::ByDate)
        : m_db(db), m_party(party), m_order(order)
    {
    }

    // The line type whose invoice number opens a purchase bill.
    static QString purchaseType() { return QStringLiteral("PURCHASE"); }
    // The view's type of a sale line, which a customer's statement names.
    static QString saleType() { return QStringLiteral("SALE"); }
    // The type of a customer's line of goods returned, from its posting.
    static QString saleReturnType() { return QStringLiteral("SALE RETURN"); }

    // The vouchers a party's reports read from his postings, as his ledger
    // does: contra, journals, debit and credit notes name him only in their
    // pair. Payments and receipts stand in the view by their own rows. Each
    // voucher posts under its kind's type and one bill type.
    static const std::vector<Postings::DocumentType> &postedVouchers();
    // "?N, ?N+1, ...": a mark for each of postedVouchers, from `first` on.
    static QString postedVoucherMarks(int first);

    // What the shop owes suppliers as their statements close, read without
    // building a statement, each arm found by the name's index: the
    // supplier balance sheet's rows (SName, Debit, Credit, Balance, by
    // name), and one supplier's balance (his name bound after the values;
    // null when nothing stands behind it), the figure the purchase window
    // shows as the supplier is chosen. Both bind supplierValues first.
    static QString supplierSheetSql();
    static QString supplierBalanceSql();
    static QVariantList supplierValues();

    // Rebuilds Ledger with the statement of `party` (trimmed). A blank party
    // builds nothing and gives no figures (lines 0).
    Loaded<StatementFigures> rebuild(const QString &party);

    // The statement lines in Ledger, in the order written: the columns of the
    // list (Date, Particulars, Details, VchNo, Debit, Credit, srno).
    static QString linesQuery()
    {
        return QStringLiteral("SELECT Date, Particulars, Details, VchNo, Debit, Credit, srno"
                              " FROM Ledger ORDER BY rowid");
    }

private:
    Database &m_db;
    Party m_party;
    Order m_order;
};
