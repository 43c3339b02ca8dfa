#pragma once

#include "support/PartyReports.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

class AppState;
class Database;

// What the party report windows show for a party, each closing signed as
// PartyFigures means it: the ledger (frmSingLedg), the client ledger's
// "Amount To Be Received" (frmLedger's preview), the customer statement
// beside the receipt voucher (FrmReceiptS), the supplier statement beside
// the payment voucher (frmPayment), and the supplier balance sheet
// (frmBalanceSheet): his row, the statement laid over it and his bar of the
// chart. A window that does not offer the party (the receipt window lists
// customers, the payment window suppliers, the sheet its suppliers) shows
// nothing for him.
struct ShownFigures
{
    std::optional<double> ledger;
    std::optional<double> clientLedger;
    std::optional<double> customerStatement;
    std::optional<double> supplierStatement;
    std::optional<double> supplierSheet;
    std::optional<double> sheetStatement;
    std::optional<double> chart;
    // Where a window's own figures do not add up: the ledger's opening,
    // debits and credits against its closing, the sheet's row and the
    // statement's totals against their balances.
    QStringList unsound;

    QString text() const;
    bool operator==(const ShownFigures &other) const;
};

// Opens each party report window once by its name (WindowRegistry::open,
// the windows registered for `state` as the program registers them while
// it runs) and, party after party, picks or types him, asks for the whole
// of his history and reads what it shows; the windows are closed after.
// A question a window asks is answered No; a message it shows fails the
// test.
std::map<QString, ShownFigures> shownReports(AppState &state, const QStringList &parties);

// For each party, each figure a window shows that differs from the sum the
// file gives (partySums), or from another window showing the same report,
// and each window whose figures do not add up; empty when all agree.
QStringList shownReportFaults(Database &db, const std::map<QString, ShownFigures> &shown);
