#pragma once

#include "support/DatabaseFixture.h"

#include "enquiries/EnquiryQuery.h"

#include <QDate>

// Three purchases (one from a supplier without an account) with their lines,
// an item code held by two categories, and retail and wholesale bills.
class EnquiryFixture : public DatabaseFixture
{
protected:
    void addPurchases()
    {
        exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('Zen', 'Sundry Creditors'), "
             "('Medi', 'Sundry Creditors'), ('DR RAO', 'Doctors'), ('Ravi', 'Sundry Debtors')");
        exec("INSERT INTO Purchase (PID, PDate, SName, InvNo, TotalAmt, TaxAmount, NetAmount) "
             "VALUES (101, '2026-04-01', 'Zen', 'INV-1', 1000, 120, 1120), "
             "(102, '2026-04-03', 'Medi', 'INV-2', 500, 25, 525), "
             "(103, '2026-04-03', 'Ghost', 'INV-3', 200, 0, 200)");
        exec("INSERT INTO PurchaseMaster (PID, PDate, SName) VALUES (101, '2026-04-01', 'Zen'), "
             "(102, '2026-04-03', 'Medi'), (103, '2026-04-03', 'Ghost')");
        exec("INSERT INTO ItemInfo (Category, ItemCode, Description) VALUES "
             "('TAB', 'P1', 'PARACIP 500'), ('CAP', 'P1', 'PARACAP'), ('TAB', 'C9', 'CROCIN')");
        exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Quantity, FreeQty, Rate, TotDisc, "
             "TotTax, Total, BatchNo, Unit, MRP, ExpDate) VALUES "
             "(101, 'TAB', 'P1', 10, 2, 100, 5, 120, 1115, 'B1', 'STRIP', 120, '2027-03-01'), "
             "(102, 'TAB', 'C9', 5, 0, 100, 0, 25, 525, 'B2', 'STRIP', 110, '2027-05-01')");
    }

    // Retail bills on 5 April 2026: slip 41 for DR RAO, slip 42 a 'TAX'
    // bill, slip 43 for a party without an account; a wholesale bill on the
    // 6th.
    void addBills()
    {
        exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillDate, BillType, Party, Patient, MobileNo, "
             "BillTo, BillAmount, GrNo, TotalTax, NetAmount, Payment, PnF) VALUES "
             "(41, '11', '2026-04-05', 'RETAIL', 'DR RAO', 'D''SOUZA', '98450', 'MG Road', 100, 0, 5, 105, 105, 0), "
             "(42, '12', '2026-04-05 18:30:00', 'TAX', 'DR RAO', 'DAVID', '98451', 'Park St', 200, 10, 10, 200, 50, 150), "
             "(43, '13', '2026-04-05', 'RETAIL', 'Walk-in', 'DEVI', '98452', 'Hill Rd', 300, 0, 15, 315, 15, 300), "
             "(44, 'T-1', '2026-04-06', 'TAX', 'Ravi', '', '98453', 'Fort', 400, 0, 20, 420, 0, 420)");
        exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Quantity, Rate, TotalDis, "
             "TotalTax, Total, BatchNo, Unit) VALUES "
             "(41, 'TAB', 'P1', 1, 100, 0, 5, 105, 'B1', '10'), "
             "(42, 'TAB', 'C9', 2, 100, 10, 10, 200, 'B2', '10'), "
             "(43, 'CAP', 'P1', 3, 100, 0, 15, 315, 'B3', '10')");
    }

    // PARACIP 500 (TAB/P1, reorder 5) in batches B1 10 (bought in 101 at MRP
    // 40 and in 104 at 42), B2 5 and B3 -2 (MRP 30); CROCIN (TAB/C9) at 0 and
    // XYLO (CAP/X1) at 3, both below their reorder level.
    void addStock()
    {
        exec("INSERT INTO ItemInfo (Category, ItemCode, Description, ItemUnit, Rate, Quantity, "
             "ReorderLevel) VALUES ('TAB', 'P1', 'PARACIP 500', 'STRIP', 40, 15, 5), "
             "('TAB', 'C9', 'CROCIN', 'STRIP', 10, 0, 2), ('CAP', 'X1', 'XYLO', 'BOX', 7, 3, 5)");
        exec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity) VALUES "
             "('Main', 'B1', 'P1', 10), ('Main', 'B2', 'P1', 5), ('Main', 'B3', 'P1', -2)");
        if (count("Purchase") > 0)
            return;
        exec("INSERT INTO Purchase (PID, PDate, SName, InvNo) VALUES (101, '2026-04-01', 'Zen', "
             "'INV-1'), (102, '2026-04-03', 'Medi', 'INV-2'), (103, '2026-04-03', 'Medi', 'INV-3'), "
             "(104, '2026-04-10', 'Zen', 'INV-4')");
        exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, BatchNo, MRP, Unit, ExpDate, "
             "Quantity) VALUES (101, 'TAB', 'P1', 'B1', 40, 'STRIP', '2027-01-01', 6), "
             "(104, 'TAB', 'P1', 'B1', 42, 'STRIP', '2027-06-01', 4), "
             "(102, 'TAB', 'P1', 'B2', 30, 'STRIP', '2026-12-01', 5), "
             "(103, 'TAB', 'P1', 'B3', 30, 'STRIP', '2026-11-01', 1)");
    }

    static QList<FilterSlot> ticked(int slot, const QStringList &values)
    {
        QList<FilterSlot> held(6);
        held[slot].ticked = true;
        held[slot].values = values;
        return held;
    }

    // The rows of an enquiry as shown: each row's fields from column 1 on,
    // joined by '|'.
    QStringList listed(const EnquiryLayout &layout, const EnquiryCriteria &criteria)
    {
        const EnquiryQuery query = EnquiryQuery::of(layout, criteria);
        QStringList result;
        for (const QString &row : rows(query.sql, query.values))
            result << row.section(QLatin1Char('|'), 1);
        return result;
    }

    QStringList totals(const EnquiryLayout &layout, const EnquiryCriteria &criteria)
    {
        const EnquiryQuery query = EnquiryQuery::of(layout, criteria);
        return rows(query.totalsSql, query.values);
    }
};
