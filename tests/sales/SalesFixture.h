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
};
