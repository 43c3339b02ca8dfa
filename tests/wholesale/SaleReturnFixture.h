#pragma once

#include "support/BooksCheck.h"
#include "support/DatabaseFixture.h"
#include "wholesale/SaleReturnStore.h"

// The sale returns' fixture: bill R/142 (slip 42) of DR SHARMA, a doctor,
// for patient RAM, selling 10 of PARACETAMOL 500 (TAB/P500, batch B1, packs
// of 10) at 35.50 less 10 % and 3 STRIPs of AMOXY (CAP/AMX1, batch A1) at
// 12.50; bill R/143 (slip 43) selling a syrup by "ML10" and tablets by
// "1X15"; two bills numbered "17", RETAIL (slip 50) and ESTIMATE (slip 51,
// patient O'BRIEN). Each batch holds stock, and each item the sum of its
// batches.
class SaleReturnFixture : public DatabaseFixture
{
public:
    using DatabaseFixture::exec;

    SaleReturnFixture()
    {
        exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('DR SHARMA', 'Doctor'),"
             " ('DR MEHTA', 'Doctor')");
        item("TAB", "P500", "PARACETAMOL 500", "B1", 5);
        item("CAP", "AMX1", "AMOXY", "A1", 20);
        item("SYR", "S1", "COUGH SYRUP", "S1", 8);
        item("TAB", "T15", "TABLET 15", "T1", 30);
        bill(42, "R/142", "RETAIL", "DR SHARMA", "RAM");
        line(42, "TAB", "P500", "10", 10, 35.5, 10, "B1");
        line(42, "CAP", "AMX1", "STRIP", 3, 12.5, 0, "A1");
        bill(43, "R/143", "RETAIL", "DR SHARMA", "SITA");
        line(43, "SYR", "S1", "ML10", 5, 20, 0, "S1");
        line(43, "TAB", "T15", "1X15", 10, 3, 0, "T1");
        bill(50, "17", "RETAIL", "DR SHARMA", "GOPAL");
        line(50, "TAB", "P500", "10", 10, 35.5, 0, "B1");
        bill(51, "17", "ESTIMATE", "DR MEHTA", "O'BRIEN");
        line(51, "CAP", "AMX1", "STRIP", 2, 12.5, 0, "A1");
    }

    void item(const QString &category, const QString &code, const QString &description,
              const QString &batch, double stock)
    {
        exec("INSERT INTO ItemInfo (Category, ItemCode, Description, Quantity) VALUES (?, ?, ?, ?)",
             {category, code, description, stock});
        exec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity)"
             " VALUES ('COUNTER', ?, ?, ?)",
             {batch, code, stock});
        // The batch's opening row names its category, as the item window keeps it.
        exec("INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity) VALUES (?, ?, ?, ?)",
             {batch, category, code, stock});
    }
    void bill(qint64 slip, const QString &number, const QString &type, const QString &doctor,
              const QString &patient)
    {
        exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillType, BillDate, Party, Patient, BillTo,"
             " MobileNo, Octroi, NetAmount) VALUES (?, ?, ?, '2026-12-01', ?, ?, 'MG ROAD',"
             " '98100', 0, 100)",
             {slip, number, type, doctor, patient});
    }
    void line(qint64 slip, const QString &category, const QString &code, const QString &unit,
              double quantity, double rate, double discount, const QString &batch)
    {
        exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Unit, Quantity, Rate,"
             " Discount, TotalDis, Total, BatchNo) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?)",
             {slip, category, code, unit, quantity, rate, discount, batch});
    }

    double stock(const QString &table, const QString &code)
    {
        return db().scalar(QStringLiteral("SELECT total(Quantity) FROM ") + table
                               + QStringLiteral(" WHERE ItemCode = ?"),
                           {code})
            .toDouble();
    }

    // The bill of a slip loaded and its line of `code` picked, as the window
    // leaves them; the return dated 12 Dec 2026.
    SaleReturnEntry picked(qint64 slip, const QString &code)
    {
        SaleReturnStore store(db());
        SaleReturnEntry entry;
        entry.date = QDate(2026, 12, 12);
        const auto bill = store.bill(slip);
        EXPECT_TRUE(bill.ok() && bill->has_value());
        entry.bill = **bill;
        const auto lines = store.soldLines(slip);
        EXPECT_TRUE(lines.ok());
        for (const SoldLine &line : *lines)
            if (line.itemCode == code)
                entry.pick(line);
        return entry;
    }

    // Every row a return writes or moves, to show a refusal changed nothing.
    QStringList everything()
    {
        return rows("SELECT IssueSlipNo, BatchNo, ItemCode, Unit, Quantity, Rate, Discount, TotalDis, Customer, Rep_Date, Total FROM Cust_Replacement") + rows("SELECT * FROM AccountLedger")
               + rows("SELECT ItemCode, Category, Quantity FROM ItemInfo ORDER BY rowid")
               + rows("SELECT * FROM LocationItem ORDER BY rowid");
    }
};
