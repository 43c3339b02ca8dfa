#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class Database;

// What each report a party is shown in closes at for him, signed: the
// ledger's balance (debit above nought), the client ledger's "Amount To Be
// Received" (what he is to pay is below nought), the customer statement's
// closing (what he owes, Dr above nought), and the supplier sheet's balance
// (none when he is not listed) and supplier statement's closing (what the
// shop owes him).
struct PartyFigures
{
    double ledger = 0;
    double clientLedger = 0;
    double customerStatement = 0;
    std::optional<double> supplierSheet;
    double supplierStatement = 0;

    bool operator==(const PartyFigures &other) const;
    QString text() const;
};

// The figures as each report's own rules work them out.
PartyFigures partyReports(Database &db, const QString &party);

// The figures summed by the test from the file's rows: the masters'
// openings, the postings and the documents, each as the report means it.
PartyFigures partySums(Database &db, const QString &party);

// Every party of the file: the ledger's accounts of the party groups and
// every name the documents give a party.
QStringList partiesOf(Database &db);

// For each party, each report whose figure differs from the sum the file
// gives, as one text; empty when every report adds up.
QStringList partyReportFaults(Database &db, const QStringList &parties);
