#pragma once

#include "support/DatabaseFixture.h"

#include <QDate>

#include <optional>

// The goods report's fixture: slips of a few parties around May 2025, their
// lines, and the item master's descriptions.
class GoodsFixture : public DatabaseFixture
{
protected:
    static QDate mayFirst() { return QDate(2025, 5, 1); }
    static QDate mayLast() { return QDate(2025, 5, 31); }

    void addSlip(qint64 slip, const QString &party, const QString &date)
    {
        exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate) VALUES (?, ?, ?)",
             {slip, party, date});
    }
    // A line whose unit is no pack, billed at quantity x rate less its
    // discount, or at `total` as its bill stored it; sold from the item's
    // batch B1.
    void addLine(qint64 slip, const QString &category, const QString &code, double quantity,
                 double rate, double totalDis, std::optional<double> total = std::nullopt)
    {
        exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, BatchNo, Quantity, Rate,"
             " TotalDis, Total) VALUES (?, ?, ?, 'B1', ?, ?, ?, ?)",
             {slip, category, code, quantity, rate, totalDis,
              total.value_or(quantity * rate - totalDis)});
    }
    // An item and its batch B1, which holds nothing now.
    void addItem(const QString &category, const QString &code, const QString &description)
    {
        exec("INSERT INTO ItemInfo (Category, ItemCode, Description, Quantity) VALUES (?, ?, ?, 0)",
             {category, code, description});
        exec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity)"
             " VALUES ('2027-01-01', 'B1', ?, 0)",
             {code});
    }

    // Ravi's May: paracetamol on three lines over two slips (2 at 10, 5 and
    // 1 at 12: billed 92, the first rate shown), a cough syrup between them, the same code under a second
    // category, a slip on each edge of the month (the last at a time of
    // day, without a bill) and one the day before and after; Mohan's slip
    // in the middle.
    void addMay()
    {
        addItem("TAB", "P500", "Paracetamol 500");
        addItem("SYP", "C100", "Cough syrup");
        addSlip(1, "Ravi", "2025-05-01");
        addLine(1, "TAB", "P500", 2, 10, 1);
        addLine(1, "SYP", "C100", 1, 55, 0);
        addSlip(2, "Ravi", "2025-05-31 19:05:00");
        addLine(2, "TAB", "P500", 5, 12, 0);
        addLine(2, "CAP", "P500", 3, 7, 0.5);
        addLine(2, "tab", "p500", 1, 12, 2);
        addSlip(3, "Ravi", "2025-04-30");
        addLine(3, "TAB", "P500", 100, 10, 0);
        addSlip(4, "Ravi", "2025-06-01");
        addLine(4, "TAB", "P500", 100, 10, 0);
        addSlip(5, "Mohan", "2025-05-10");
        addLine(5, "TAB", "P500", 9, 10, 0);
        // A counter sale's slip names nobody.
        addSlip(6, "", "2025-05-12");
        addLine(6, "TAB", "P500", 4, 10, 0);
    }
    static QStringList mayRows()
    {
        return {"1|TAB|P500|Paracetamol 500|2+5+1|8|10|92|3",
                "2|SYP|C100|Cough syrup|1|1|55|55|0", "3|CAP|P500||3|3|7|21|0.5"};
    }

    // The report's rows, each as its fields joined by "|".
    static QStringList texts(const QList<QVariantList> &rows)
    {
        QStringList texts;
        for (const QVariantList &row : rows) {
            QStringList fields;
            for (const QVariant &field : row)
                fields << field.toString();
            texts << fields.join(QLatin1Char('|'));
        }
        return texts;
    }
};
