#pragma once

#include "core/AccountGroups.h"
#include "core/Postings.h"
#include "support/DatabaseFixture.h"

#include <QDate>

// Two suppliers and a payee: 'Medi Distributors' (Sundry Creditors, owed
// 1000 from before: a credit opening of -1000) with purchases 8 ('B-2', 500) and 9 ('A-9', 300) on 2 April 2026
// and payment 100001 of 400 from 'Cash' on 5 April; 'Zenith Pharma' with a
// purchase of 120.5 and a sale of 90; 'Rent' paid 60 from 'Bank'.
class SupplierFixture : public DatabaseFixture
{
protected:
    static QString medi() { return QStringLiteral("Medi Distributors"); }

    void addSuppliers()
    {
        exec("INSERT INTO LedgerGroup (Name, GroupName, OpeningBal) VALUES"
             " ('Medi Distributors', 'Sundry Creditors', -1000),"
             " ('Zenith Pharma', 'Sundry Creditors', 0)");
        purchase(8, medi(), "2026-04-02", "B-2", 500);
        purchase(9, medi(), "2026-04-02", "A-9", 300);
        purchase(10, QStringLiteral("Zenith Pharma"), "2026-04-03", "Z-1", 120.5);
        exec("INSERT INTO Sales (IssueSlipNo, BillType, BillNo, BillDate, Party, NetAmount)"
             " VALUES (1, 'RETAIL', 'R/1', '2026-04-03', 'Zenith Pharma', 90)");
        pay(100001, medi(), QDate(2026, 4, 5), 400,
            {AccountGroups::SundryCreditors, medi()},
            {AccountGroups::CashInHand, QStringLiteral("Cash")});
        pay(100002, QStringLiteral("Rent"), QDate(2026, 4, 6), 60,
            {AccountGroups::IndirectExpenses, QStringLiteral("Rent")},
            {AccountGroups::BankAccounts, QStringLiteral("Bank")});
    }

    void purchase(qint64 pid, const QString &supplier, const char *day, const char *invoice,
                  double net)
    {
        exec("INSERT INTO PurchaseMaster (PID, PDate, SName) VALUES (?, ?, ?)",
             {pid, QString::fromLatin1(day), supplier});
        exec("INSERT INTO Purchase (PID, SName, PDate, InvNo, NetAmount) VALUES (?, ?, ?, ?, ?)",
             {pid, supplier, QString::fromLatin1(day), QString::fromLatin1(invoice), net});
    }

    // A payment voucher to `payee` with its pair: the payee debited, the
    // account paid from credited.
    void pay(qint64 number, const QString &payee, const QDate &day, double amount,
             const Postings::Account &debit, const Postings::Account &credit)
    {
        exec("INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt) VALUES (?, ?, ?, ?)",
             {number, day.toString(Qt::ISODate), payee, amount});
        Save save(db(), QStringLiteral("posting"));
        const QString table = QStringLiteral("Payment");
        ASSERT_TRUE(Postings::replacePair(save, {table, table, QString::number(number)}, day,
                                          debit, credit, amount));
        ASSERT_TRUE(save.commit().done);
    }
};
