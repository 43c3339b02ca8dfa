#pragma once

#include "core/ClassDB.h"
#include "core/ReportRun.h"
#include "support/DatabaseFixture.h"

#include <QDate>

// Documents of May 2026 for the report list, written as their windows store
// them, and the rows a run lists as the list shows them.
class ReportListFixture : public DatabaseFixture
{
protected:
    static QDate may(int day) { return QDate(2026, 5, day); }

    // Bills paid 120 (at a time of day) and 80 on 3 May and 40 on 2 May, a
    // receipt voucher of 700, a payment of 250 and a cash sheet with expenses
    // 60 and Dr. exp. 15 on 3 May.
    void addDayBookDocuments()
    {
        addBill(1, "2026-05-03 10:15:00", 120);
        addBill(2, "2026-05-03", 80);
        addBill(3, "2026-05-02", 40);
        addVoucher("Receipt", "Customer", 100000, "2026-05-03", "Ram", 700, "");
        addVoucher("Payment", "Supplier", 100000, "2026-05-03", "Zen", 250, "");
        exec("INSERT INTO CashInHand (sDate, Expenses, DR_Exp, OtherExp) VALUES (?, 60, 15, 0)",
             {"2026-05-03"});
    }

    void addBill(int slip, const QString &date, double paid)
    {
        exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillDate, Payment, BillType)"
             " VALUES (?, ?, ?, ?, 'RETAIL')",
             {slip, QString::number(slip), date, paid});
    }

    void addVoucher(const QString &table, const QString &party, int number, const QString &date,
                    const QString &name, double amount, const QString &remarks)
    {
        exec(QStringLiteral("INSERT INTO %1 (ChequeNo, PayDate, %2, PayAmt, Description)"
                            " VALUES (?, ?, ?, ?, ?)")
                 .arg(table, party),
             {number, date, name, amount, remarks});
    }

    void addItem(const QString &category, const QString &code, const QString &description)
    {
        exec("INSERT INTO ItemInfo (Category, ItemCode, Description, Quantity) VALUES (?, ?, ?, 0)",
             {category, code, description});
    }

    void addPurchaseLine(int pid, const QString &date, const QString &supplier,
                         const QString &category, const QString &code, const QString &batch,
                         const QString &expiry, double mrp = 10)
    {
        if (count("Purchase WHERE PID = " + QString::number(pid)) == 0)
            exec("INSERT INTO Purchase (PID, PDate, SName) VALUES (?, ?, ?)",
                 {pid, date, supplier});
        exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Unit, Quantity, MRP, ExpDate,"
             " BatchNo) VALUES (?, ?, ?, '10', 5, ?, ?, ?)",
             {pid, category, code, mrp, expiry, batch});
    }

    void addStock(const QString &code, const QString &batch, double quantity)
    {
        exec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity)"
             " VALUES ('Main', ?, ?, ?)",
             {batch, code, quantity});
    }

    // The rows of a run as the list shows them, fields joined by '|'.
    QStringList listed(const ReportRun &run)
    {
        const Loaded<QList<QVariantList>> read = run.readRows(db(), QStringLiteral("the report"));
        EXPECT_TRUE(read.ok()) << read.error().toStdString();
        QStringList shown;
        for (const QVariantList &row : read.valueOr({})) {
            QStringList fields;
            for (const QVariant &field : row)
                fields << ClassDB::valueText(field);
            shown << fields.join(QLatin1Char('|'));
        }
        return shown;
    }
};
