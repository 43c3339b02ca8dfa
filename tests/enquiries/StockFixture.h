/*
 * Writes stock rows straight into the tables, so a test sets exactly what the reports read.
 * Calling buy or sell again with the same number adds another line to that document. Neither
 * writes to ItemInfo or LocationItem, so a test states the stock on hand itself through addItem
 * and batch.
 */
#pragma once

#include "support/DatabaseFixture.h"

#include <QDate>

// Items, purchases and sale bills written as rows, for the stock reports.
class StockFixture : public DatabaseFixture
{
protected:
    // A pastItem of 1 marks the item discontinued, which keeps it out of the item list.
    void addItem(const QString &category, const QString &code, const QString &description,
                 double stock = 0, int pastItem = 0)
    {
        exec("INSERT INTO ItemInfo (Category, ItemCode, Description, Quantity, PastItem,"
             " PurchaseRate, ItemUnit) VALUES (?, ?, ?, ?, ?, 7.5, '10')",
             {category, code, description, stock, pastItem});
    }
    // A purchase with one line; `free` is not counted as bought.
    void buy(qint64 pid, const QString &date, const QString &category, const QString &code,
             double quantity, const QString &unit = "10", double free = 0, double amount = 0)
    {
        // Only the first call for a pid writes the headers; later calls' date and amount are
        // ignored.
        if (count(QStringLiteral("Purchase WHERE PID = %1").arg(pid)) == 0) {
            exec("INSERT INTO Purchase (PID, PDate, SName, NetAmount) VALUES (?, ?, 'ACME', ?)",
                 {pid, date, amount});
            exec("INSERT INTO PurchaseMaster (PID, PDate, SName) VALUES (?, ?, 'ACME')",
                 {pid, date});
        }
        exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Quantity, FreeQty, Rate, Unit,"
             " MRP, BatchNo) VALUES (?, ?, ?, ?, ?, 5, ?, 9, 'B1')",
             {pid, category, code, quantity, free, unit});
    }
    // A sale bill with one line.
    void sell(qint64 slip, const QString &date, const QString &category, const QString &code,
              double quantity, const QString &unit = "10", double amount = 0)
    {
        // The bill number derives from the slip, so slip 4 becomes R4.
        if (count(QStringLiteral("Sales WHERE IssueSlipNo = %1").arg(slip)) == 0)
            exec("INSERT INTO Sales (IssueSlipNo, BillType, BillNo, BillDate, Party, Patient,"
                 " NetAmount) VALUES (?, 'RETAIL', ?, ?, 'CASH', 'RAM', ?)",
                 {slip, QStringLiteral("R%1").arg(slip), date, amount});
        exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Quantity, Unit, Rate, MRP,"
             " BatchNo) VALUES (?, ?, ?, ?, ?, 4, 9, 'B1')",
             {slip, category, code, quantity, unit});
    }
    // The row carries no category; batchNo must be B1 to match the lines buy and sell write.
    void batch(const QString &code, const QString &batchNo, double quantity)
    {
        exec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity)"
             " VALUES ('MAIN', ?, ?, ?)",
             {batchNo, code, quantity});
    }
};
