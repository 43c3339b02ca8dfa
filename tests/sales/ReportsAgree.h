#pragma once

#include "books/AccountStatement.h"
#include "core/Database.h"
#include "enquiries/EnquiryPolicy.h"
#include "enquiries/EnquiryQuery.h"
#include "enquiries/StockRegister.h"
#include "statements/ClientLedger.h"
#include "support/BooksCheck.h"

#include <QDate>
#include <QString>

#include <gtest/gtest.h>

// The reports that read the bills of a day, each against a sum the test
// makes from the file: the sale report's bills and net amount, the sale
// account's credits and the party's debits in the ledger, the party's bills
// in the client ledger, and the item's stock register (what came in less
// what went out is the stock its batches hold). A bill counted by one report
// and not by another fails here. The books check runs first.
inline void expectReportsAgree(Database &db, const QDate &day, const QString &party,
                               const QString &category, const QString &itemCode)
{
    expectBooksBalance(db);
    const QString stored = day.toString(Qt::ISODate);
    const auto fileSum = [&](const QString &sql, const QVariantList &values) {
        const Scalar sum = db.scalar(sql, values);
        EXPECT_TRUE(sum.ok()) << sum.error().toStdString();
        return sum.toDouble();
    };
    const double bills = fileSum(QStringLiteral("SELECT count(*) FROM Sales WHERE substr(BillDate, 1, 10) = ?"),
                                 {stored});
    const double net = fileSum(
        QStringLiteral("SELECT total(NetAmount) FROM Sales WHERE substr(BillDate, 1, 10) = ?"), {stored});
    const double partyNet = fileSum(
        QStringLiteral("SELECT total(s.NetAmount) FROM Sales s JOIN IssueSlips i"
                       " ON i.IssueSlipNo = s.IssueSlipNo WHERE i.CName = ? AND substr(s.BillDate, 1, 10) = ?"),
        {party, stored});

    // The sale report of the day: its count, then its totals with the net
    // amount fifth.
    const EnquiryQuery report = EnquiryQuery::of(
        EnquiryPolicy::sale().layout(EnquiryMode::Summary, QStringLiteral("RETAIL")),
        EnquiryCriteria{true, day, day, {}});
    const Rows totals = db.select(report.totalsSql, report.values);
    ASSERT_TRUE(totals.ok()) << totals.error().toStdString();
    EXPECT_EQ(totals.first().number(0), bills) << "the sale report's bills";
    EXPECT_DOUBLE_EQ(totals.first().number(5), net) << "the sale report's net amount";

    AccountStatement ledger(db);
    const Loaded<AccountStatement::Summary> sales =
        ledger.summarize({QStringLiteral("Sale Accounts"), day, day});
    ASSERT_TRUE(sales.ok()) << sales.message().toStdString();
    EXPECT_DOUBLE_EQ(sales->credit, net) << "the sale account's credits";
    const Loaded<AccountStatement::Summary> account = ledger.summarize({party, day, day});
    ASSERT_TRUE(account.ok()) << account.message().toStdString();
    EXPECT_DOUBLE_EQ(account->debit, partyNet) << "the party's debits in the ledger";

    const Loaded<QList<QVariantList>> client = ClientLedger(db).read(party, day, day);
    ASSERT_TRUE(client.ok()) << client.message().toStdString();
    EXPECT_EQ(ClientLedger::total(*client), QString::number(partyNet, 'f', 2))
        << "the client ledger's bills";

    const Loaded<StockRegister::Figures> register_ =
        StockRegister(db, QStringLiteral("RETAIL")).figures(category, itemCode);
    ASSERT_TRUE(register_.ok()) << register_.message().toStdString();
    const double held = fileSum(QStringLiteral("SELECT Quantity FROM ItemInfo WHERE Category = ? AND ItemCode = ?"),
                                {category, itemCode});
    EXPECT_DOUBLE_EQ(register_->closingStock, held) << "the register's closing stock";
    EXPECT_DOUBLE_EQ(register_->openingStock + register_->in - register_->out, held)
        << "the register's movements";
}
