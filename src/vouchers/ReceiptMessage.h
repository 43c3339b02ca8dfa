#pragma once

#include "core/Loaded.h"

#include <QString>

class Database;

// The chat message a receipt window sends a party: the click-to-chat address
// with the country code, the party's mobile number and the message (the
// totals and closing balance the window's panel shows), percent-encoded so
// that an "&" or a Hindi name cannot break the address.
namespace ReceiptMessage {

struct Panel
{
    QString party;
    QString debit;   // the statement's last row, column 5
    QString credit;  // and column 6
    QString closing; // lblClBal
    QString side;    // lblDC
};

// The digits of the party's mobile number in the ledger; empty when it has
// none (or no account).
Loaded<QString> mobileOf(Database &db, const QString &party);

// The address to hand to the desktop; empty without a mobile number.
QString address(const QString &mobileDigits, const Panel &panel);

} // namespace ReceiptMessage
