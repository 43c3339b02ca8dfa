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

    static QList<FilterSlot> ticked(int slot, const QStringList &values)
    {
        QList<FilterSlot> held(6);
        held[slot] = FilterSlot{true, values};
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
