#pragma once

#include "support/DatabaseFixture.h"

// The sale bills' fixture database and the bills the tests store in it.
class SalesFixture : public DatabaseFixture
{
public:
    using DatabaseFixture::exec;

    void addSlip(qint64 slip, const QString &doctor = QStringLiteral("DR SHARMA"))
    {
        exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES (?, ?, ?, '')",
             {slip, doctor, "2026-12-01"});
    }
    void addBill(qint64 slip, const QString &type, const QString &number)
    {
        exec("INSERT INTO Sales (IssueSlipNo, BillType, BillNo) VALUES (?, ?, ?)",
             {slip, type, number});
    }
    // Highest slip 41; "RETAIL" numbered "AUTO" with prefix "R/" from 100.
    void retailSeries()
    {
        addSlip(41);
        exec("UPDATE settings SET RetailInvoiceMode = 'AUTO', RetailInvoicePrefix = 'R/',"
             " RetailNoStart = 100, issueslipno = 41");
    }
    // Slip 42, R/142 of DR SHARMA for RAM: two lines of 600 and 400, 10 % off,
    // 500 paid, a stale discount (GrNo) and due (PnF) stored, a tax type with
    // no Tax row, and a party on the bill that is not the slip's doctor.
    void addBill42()
    {
        addSlip(42, "DR SHARMA");
        for (const char *code : {"A1", "B2"})
            exec("INSERT INTO ItemInfo (ItemCode, Category, Description) VALUES (?, 'TABLETS', ?)",
                 {code, QString("ITEM ") + code});
        exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Unit, Quantity, Rate, Total,"
             " BatchNo, ExpDate) VALUES (42, 'TABLETS', 'A1', '10', 6, 100, 600, 'B1', '2027-03-01'),"
             " (42, 'TABLETS', 'B2', '10', 4, 100, 400, 'B7', '2027-05-01')");
        exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillType, BillDate, DiscountValue, Payment,"
             " GrNo, PnF, TaxType, Party, Patient, CForm, BillTo, \"Transaction\", \"user\")"
             " VALUES (42, 'R/142', 'RETAIL', '2026-12-01', 10, 500, 999, 7, 'GST 99', 'DR X',"
             " 'RAM', '30', 'MG ROAD', 'Cash', 'CLERK')");
    }

    // TAB/P500 "PARACETAMOL 500": batch B1 bought in packs of "10" at MRP 35,
    // expiring 15 Mar 2027, tax "GST 12", stock 20 in the batch and the
    // item; DR SHARMA a doctor's account.
    void addParacetamol()
    {
        exec("INSERT INTO Tax (description, tax) VALUES ('GST 12', 12)");
        exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('DR SHARMA', 'Doctor')");
        addItem("TAB", "P500", "PARACETAMOL 500", 20);
        addPurchasedBatch("TAB", "P500", "B1", "10", 35, "2027-03-15", 20);
    }
    void addItem(const QString &category, const QString &code, const QString &description,
                 double stock, const QString &unit = QStringLiteral("10"), double rate = 35)
    {
        exec("INSERT INTO ItemInfo (ItemCode, Category, Description, ItemUnit, Quantity, Rate,"
             " Discount, Tax, Rack) VALUES (?, ?, ?, ?, ?, ?, 0, 'GST 12', 'R1')",
             {code, category, description, unit, stock, rate});
    }
    void addPurchasedBatch(const QString &category, const QString &code, const QString &batch,
                           const QString &unit, double mrp, const QString &expiry, double stock)
    {
        exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Unit, MRP, ExpDate, BatchNo,"
             " TaxVal, Quantity) VALUES (1, ?, ?, ?, ?, ?, ?, 'GST 12', ?)",
             {category, code, unit, mrp, expiry, batch, stock});
        exec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity) VALUES (?, ?, ?, ?)",
             {expiry, batch, code, stock});
    }
};
