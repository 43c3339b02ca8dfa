#pragma once

#include "support/DatabaseFixture.h"

// A chemist's counter buying tablets: TAB/CET1 "CETIRIZINE 10", sold at 30
// and bought at 18 a STRIP under GST 12 (12 %), from Medi Distributors (a
// sundry creditor who gives 4 %) or Zenith Pharma (a supplier), into the
// godown Main Store. Purchases are numbered "AUTO" from 105 with a blank
// prefix. The item's stock is the test's own (`stockBatch`).
class PurchaseCounterFixture : public DatabaseFixture
{
public:
    PurchaseCounterFixture()
    {
        exec("UPDATE settings SET PurchaseNoMode = 'AUTO', PurchasePrefix = ' ',"
             " PurchaseNoStart = 105");
        exec("INSERT INTO LedgerGroup (Name, GroupName, MaximumDays)"
             " VALUES ('Medi Distributors', 'Sundry Creditors', 4)");
        exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('Zenith Pharma', 'Supplier')");
        exec("INSERT INTO Location (Location) VALUES ('Main Store')");
        exec("INSERT INTO Tax (description, tax) VALUES ('GST 12', 12)");
        exec("INSERT INTO ItemInfo (Category, ItemCode, Description, ItemUnit, Quantity, Rate,"
             " PurchaseRate, Tax) VALUES ('TAB', 'CET1', 'CETIRIZINE 10', 'STRIP', 0, 30, 18,"
             " 'GST 12')");
    }

    // The item holds `quantity` strips, all in batch `batch` expiring on
    // `expiry`.
    void stockBatch(double quantity, const QString &batch, const QString &expiry)
    {
        exec("UPDATE ItemInfo SET Quantity = ? WHERE ItemCode = 'CET1'", {quantity});
        exec("INSERT INTO LocationItem VALUES (?, ?, 'CET1', ?)", {expiry, batch, quantity});
    }
};
