#pragma once

#include "support/DatabaseFixture.h"

#include <QDate>

// The GST report's fixture: three taxes and bills around May 2025, with
// tax on the bills' headers and on their lines.
class GstFixture : public DatabaseFixture
{
protected:
    static QDate mayFirst() { return QDate(2025, 5, 1); }
    static QDate mayLast() { return QDate(2025, 5, 31); }

    void addTaxes()
    {
        exec("INSERT INTO Tax (description, tax) VALUES ('GST 12', 12), ('GST 5', 5),"
             " ('GST 18', 18)");
    }
    void addBill(qint64 slip, const QString &date, const QString &taxType, double tax)
    {
        exec("INSERT INTO Sales (IssueSlipNo, BillType, BillNo, BillDate, TaxType, TotalTax)"
             " VALUES (?, 'RETAIL', ?, ?, ?, ?)",
             {slip, QStringLiteral("R/%1").arg(slip), date, taxType, tax});
    }
    void addLine(qint64 slip, const QString &code, const QString &taxType, double tax)
    {
        exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, BatchNo, TaxType, TotalTax)"
             " VALUES (?, 'TAB', ?, 'B1', ?, ?)",
             {slip, code, taxType, tax});
    }

    // The month's bills: 'GST 12' 40.25 + 8.25, 'GST 5' 6 + 4.5 (the last
    // at a time of day on the To day), 'GST 18' none; bills the day before
    // and the day after, and one of a tax type the master does not hold.
    void addMay()
    {
        addTaxes();
        addBill(1, "2025-05-01", "GST 12", 40.25);
        addLine(1, "A1", "GST 12", 8.25);
        addLine(1, "A2", "GST 5", 6);
        addBill(2, "2025-05-31 19:05:00", "GST 5", 4.5);
        addBill(3, "2025-04-30", "GST 12", 100);
        addLine(3, "A1", "GST 12", 100);
        addBill(4, "2025-06-01", "GST 12", 100);
        addLine(4, "A1", "GST 12", 100);
        addBill(5, "2025-05-10", "IGST 28", 50);
    }

    QStringList reportRows()
    {
        return rows("SELECT FromDate, ToDate, TaxName, Reserved, TaxAmount FROM tmpTaxReport"
                    " ORDER BY rowid");
    }
    static QStringList mayRows()
    {
        return {"2025-05-01|2025-05-31|GST 12|0|48", "2025-05-01|2025-05-31|GST 5|0|10",
                "2025-05-01|2025-05-31|GST 18|0|0", "|||0|0"};
    }
};
