#pragma once

#include "core/AccountGroups.h"
#include "core/Postings.h"
#include "purchasing/PurchaseBillStore.h"
#include "support/BooksCheck.h"
#include "support/DatabaseFixture.h"

#include <QDate>

// A small shop's year for the profit and loss account: opening stock 2 at 10
// and 3 at 5; items of 4 at purchase rate 20 and of none at 15; a purchase of
// 800 net; bills of 1000 (100 off, 10%) and 200; and vouchers posting
// 'Freight' Dr 60, 'Commission' Cr 25, 'Rent' Dr 150 and Cr 20, 'Interest'
// Cr 40 against 'Cash'.
class PnlFixture : public DatabaseFixture
{
protected:
    static QDate march5() { return QDate(2026, 3, 5); }

    void addShop()
    {
        exec("INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity, Rate)"
             " VALUES ('B1', 'TAB', 'P1', 2, 10), ('B2', 'TAB', 'P2', 3, 5)");
        exec("INSERT INTO ItemInfo (Category, ItemCode, Description, Quantity, PurchaseRate, Rack)"
             " VALUES ('TAB', 'P1', 'Paracip 500', 0, 20, 'R1'),"
             " ('TAB', 'P2', 'Crocin', 0, 15, 'R2')");
        exec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity)"
             " VALUES ('Dec-2027', 'B1', 'P1', 0)");
        buyParacip();
        exec("INSERT INTO Sales (IssueSlipNo, BillType, BillNo, BillDate, FormDate, BillAmount,"
             " GrNo, DiscountValue) VALUES"
             " (42, 'RETAIL', 'R/142', '2026-03-05', '10:15:00 AM', 1000, 100, 10),"
             " (43, 'RETAIL', 'R/143', '2026-03-05', '10:40:00 AM', 200, 0, 0)");
        post("Payment", 100001, "Freight", AccountGroups::DirectExpenses, 60, true);
        post("Receipt", 100002, "Commission", AccountGroups::DirectIncome, 25, false);
        post("Payment", 100003, "Rent", AccountGroups::IndirectExpenses, 150, true);
        post("Journal", 100004, "Rent", AccountGroups::IndirectExpenses, 20, false);
        post("Receipt", 100005, "Interest", AccountGroups::IndirectIncome, 40, false);
        expectBooksBalance(db());
    }

    // Purchase 106 of Medi Distributors on 1 March 2026 (invoice INV-9): 4
    // of Paracip 500 into batch B1 at 200, added as the purchase window adds
    // a line, so it stands in the books at 800 with its pair.
    void buyParacip()
    {
        exec("INSERT INTO LedgerGroup (Name, GroupName)"
             " VALUES ('Medi Distributors', 'Sundry Creditors')");
        PurchaseHeader header;
        header.pid = QStringLiteral("106");
        header.supplier = QStringLiteral("Medi Distributors");
        header.invoiceNo = QStringLiteral("INV-9");
        header.date = QDate(2026, 3, 1);
        header.billTaxType.clear();
        PurchaseLine line;
        line.category = QStringLiteral("TAB");
        line.itemCode = QStringLiteral("P1");
        line.description = QStringLiteral("Paracip 500");
        line.batchNo = QStringLiteral("B1");
        line.expiry = QDate(2027, 12, 1);
        line.quantity = 4;
        line.rate = 200;
        line.calculate(std::nullopt);
        const ActionResult added = PurchaseBillStore(db()).addLine(header, line);
        ASSERT_TRUE(added.done) << added.message().toStdString();
    }

    // A voucher of `table` on 5 March 2026 that debits (or credits) `account`
    // with `amount` against 'Cash'.
    void post(const QString &table, qint64 number, const QString &account, const QString &group,
              double amount, bool debitsAccount)
    {
        exec(QStringLiteral("INSERT INTO %1 (ChequeNo, PayDate, PayAmt) VALUES (?, ?, ?)").arg(table),
             {number, QStringLiteral("2026-03-05"), amount});
        Save save(db(), QStringLiteral("posting"));
        const Postings::Account other{group, account};
        const Postings::Account cash{AccountGroups::CashInHand, QStringLiteral("Cash")};
        ASSERT_TRUE(Postings::replacePair(save, {table, table, QString::number(number)}, march5(),
                                          debitsAccount ? other : cash,
                                          debitsAccount ? cash : other, amount));
        ASSERT_TRUE(save.commit().done);
    }

    QStringList pnlRows()
    {
        return rows("SELECT LeftParticulars, LeftAmount, RightParticulars, RightAmount FROM Pnl"
                    " ORDER BY rowid");
    }

    static QStringList shopStatement()
    {
        return {"Opening Stock|35|Closing Stock|80",
                "Purchase Accounts|800|Sale Accounts|1100",
                "Expenses (Direct/Mfg.)|60|Income (Direct/Opr.)|25",
                "Gross Profit|310|| ",
                "|-----------------||----------------",
                "Total|1205|Total|1205",
                "|-----------------||----------------",
                "||Gross Profit b/d|310 ",
                "Expenses (Indirect/Admn.)|130|Income (Indirect)|40",
                "Nett Profit b/d|220 ||",
                "|-----------------||----------------",
                "Total|350|Total|350"};
    }
};
