#pragma once

#include "support/BooksCheck.h"
#include "support/DatabaseFixture.h"
#include "support/PrintedReports.h"
#include "support/ScriptedMessages.h"
#include "support/TypedFigures.h"

#include "core/Dates.h"
#include "core/Numbers.h"

#include <QDate>

#include <optional>

// The fixture database with the accounts a payment names: the supplier
// 'Zen' (Sundry Creditors), 'Cash' (Cash-in-hand) and 'Bank' (Bank
// Accounts); the messages shown; printed reports read back.
class VouchersFixture : public DatabaseFixture, public PrintedReports, public ::testing::Test
{
protected:
    VouchersFixture()
    {
        account(QStringLiteral("Zen"), QStringLiteral("Sundry Creditors"));
        account(QStringLiteral("Cash"), QStringLiteral("Cash-in-hand"));
        account(QStringLiteral("Bank"), QStringLiteral("Bank Accounts"));
    }

    void account(const QString &name, const QString &group, double opening = 0)
    {
        exec(QStringLiteral("INSERT INTO LedgerGroup (Name, GroupName, OpeningBal) VALUES (?, ?, ?)"),
             {name, group, opening});
    }

    // A purchase from `supplier` as the statement reads it.
    void purchase(const QString &supplier, const QDate &date, const QString &invoice,
                  double amount, int id)
    {
        exec(QStringLiteral("INSERT INTO Purchase (PID, PDate, SName, InvNo, NetAmount)"
                            " VALUES (?, ?, ?, ?, ?)"),
             {id, Dates::toStored(date), supplier, invoice, amount});
    }

    // Every row of the voucher table and of the postings.
    QStringList storedPayments() { return rows(QStringLiteral("SELECT ChequeNo, PayDate, Supplier, PayAmt, Description FROM Payment ORDER BY ChequeNo")); }
    QStringList postings()
    {
        return rows(QStringLiteral("SELECT * FROM AccountLedger ORDER BY BillNo, Debit DESC"));
    }

    static QDate march5() { return QDate(2026, 3, 5); }
    // The amount a voucher window copies beside the second account: the
    // typed amount's leading number.
    static std::optional<double> copied(const QString &amount)
    {
        return Numbers::leadingNumber(amount);
    }

    ScriptedMessages m_messages;
};
