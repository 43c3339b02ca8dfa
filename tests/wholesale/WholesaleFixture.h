/*
 * Gives the wholesale bill tests their store, rows to start from and two ways to read the item
 * search. The add methods each write just the rows they name, so a test combines what it needs;
 * search() and row() then run the same ItemSearch statement over them. DatabaseFixture's exec is
 * named in the public section so that helpers outside the class, such as storedBills, can call it
 * too.
 */
#pragma once

#include "trade/ItemSearch.h"
#include "sales/SaleBillStore.h"

#include "support/DatabaseFixture.h"

#include <gtest/gtest.h>

// The wholesale bill on the one bill service: AMOXY 250 (CAP/AMX1, STRIP,
// item stock 55) bought as batch A1 on two bills (MRP 80, 'GST 5', Aug 2027,
// 50 in stock), held as opening batch OS1 (Feb 2027, 5 in stock) and as batch
// A0 at 0; the customer Bharat Traders.
class WholesaleBillTest : public DatabaseFixture, public ::testing::Test
{
public:
    using DatabaseFixture::exec;

    // A new store is made for each call, so whatever must last between two calls has to be in the
    // bill, the line or the database.
    SaleBillStore store() { return SaleBillStore(db(), BillPolicy::wholesale()); }

    // Writes the slip row alone, with a blank customer and sale order and no bill.
    void addSlip(qint64 slip)
    {
        exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES (?, '', ?, '')",
             {slip, "2026-12-01"});
    }
    // Writes the bill's header alone; it adds no row to IssueSlips.
    void addBill(qint64 slip, const QString &type, const QString &number)
    {
        exec("INSERT INTO Sales (IssueSlipNo, BillType, BillNo) VALUES (?, ?, ?)",
             {slip, type, number});
    }
    void addAmoxy()
    {
        // The names here are what the items and purchases refer to by text, so a tax that is not
        // in this table has no rate.
        exec("INSERT INTO Tax (description, tax) VALUES ('GST 5', 5), ('GST 12', 12),"
             " ('GST 18', 18)");
        exec("INSERT INTO ItemInfo (ItemCode, Category, Description, ItemUnit, Quantity, Rate,"
             " Discount, Tax, Rack) VALUES ('AMX1', 'CAP', 'AMOXY 250', 'STRIP', 55, 80, 0,"
             " 'GST 5', 'R1')");
        // Two purchases of 25 make the 50 in stock for A1 and give the search two rows for one
        // batch.
        for (int pid : {1, 2})
            exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Unit, MRP, ExpDate, BatchNo,"
                 " TaxVal, Quantity) VALUES (?, 'CAP', 'AMX1', 'STRIP', 80, '2027-08-20', 'A1',"
                 " 'GST 5', 25)",
                 {pid});
        // Bought as 10 but held at 0 further down, so the batch is sold out. It is written after
        // A1 although it expires first, which keeps the order of entry apart from the order of
        // expiry.
        exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Unit, MRP, ExpDate, BatchNo,"
             " TaxVal, Quantity) VALUES (3, 'CAP', 'AMX1', 'STRIP', 80, '2026-11-10', 'A0',"
             " 'GST 5', 10)");
        exec("INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity, Rate, Exp)"
             " VALUES ('OS1', 'CAP', 'AMX1', 5, 78, '2027-02-14')");
        // The stock of each batch is kept here, and Location holds the batch's expiry date, the
        // same as in its purchase or opening row. The quantities add up to the item's own stock:
        // 50 + 5 + 0 = 55.
        exec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity) VALUES"
             " ('2027-08-20', 'A1', 'AMX1', 50), ('2027-02-14', 'OS1', 'AMX1', 5),"
             " ('2026-11-10', 'A0', 'AMX1', 0)");
    }
    // Gives the batch numbers in the order found. A failed read is recorded as a test failure and
    // then gives an empty list, so it cannot pass for a search without results.
    QStringList search(const QString &typed, bool showZero)
    {
        const Loaded<Rows> rows = db().read(QStringLiteral("search"), ItemSearch::sql(showZero),
                                            ItemSearch::values(typed));
        EXPECT_TRUE(rows.ok()) << rows.error().toStdString();
        QStringList batches;
        for (int r = 0; rows.ok() && r < rows->size(); ++r)
            batches << rows->at(r).text(ItemSearch::BatchNo);
        return batches;
    }
    // Gives the first row of the batch as a list of fields, or an empty list if there is none.
    // Batches without stock are searched too.
    QVariantList row(const QString &batch)
    {
        const Loaded<Rows> rows = db().read(QStringLiteral("search"), ItemSearch::sql(true),
                                            ItemSearch::values(QString()));
        for (int r = 0; r < rows->size(); ++r)
            if (rows->at(r).text(ItemSearch::BatchNo) == batch) {
                QVariantList fields;
                // Every column up to Rack is copied in its own place, so callers can index the
                // list with the ItemSearch names.
                for (int c = 0; c <= ItemSearch::Rack; ++c)
                    fields << rows->at(r).value(c);
                return fields;
            }
        return {};
    }
};
