#pragma once

#include "core/Loaded.h"

#include <QString>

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
};

// The statement of one party for the payment window: its opening balance
// and every movement the view VW_AccountDetails gives for it, by date, with
// a running balance that a purchase (Debit) raises and a payment (Credit)
// lowers. The lines go into the scratch table Ledger, which holds one
// statement at a time for every statement window, refilled in one
// transaction so a failure leaves the last statement whole.
class PartyStatement
{
public:
    explicit PartyStatement(Database &db) : m_db(db) {}

    // The line type whose invoice number opens a purchase bill.
    static QString purchaseType() { return QStringLiteral("PURCHASE"); }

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
};
