/*
 * Fills a database with items, supplier links and ledger accounts for the purchase order tests,
 * and gives them short calls to add more. A test class inherits it beside its gtest base, so a
 * test starts from the same rows and changes them through exec, numbering, addOrder or addLine.
 * Those calls write straight to the tables and skip the checks in PurchaseOrders, so a test can
 * hold rows that an Add would refuse, such as an order with an empty number. orderRows reads back
 * what the code under test stored.
 */
#pragma once

#include "purchasing/PurchaseOrders.h"
#include "support/DatabaseFixture.h"
#include "support/TypedFigures.h"

// The purchase orders' fixture: TAB/R1 (stock 10, reorder 50, bought at 4 a
// STRIP) and CAP/R4 (stock 2, reorder 12, at 7.5 a BOX) below their reorder
// levels; TAB/R2 at its level (stock 20, reorder 20); TAB/R3 below it but
// discontinued. R4 is linked to 'Medi Distributors' under another category.
class PurchaseOrderFixture : public DatabaseFixture
{
public:
    using DatabaseFixture::exec;

    PurchaseOrderFixture()
    {
        addItem("TAB", "R1", "RANITAB 150", 10, 50, 4, "STRIP");
        addItem("TAB", "R2", "RELAXON", 20, 20, 3, "STRIP");
        addItem("TAB", "R3", "RETIRED TAB", 0, 30, 2, "STRIP", 1);
        addItem("CAP", "R4", "ROXICAP", 2, 12, 7.5, "BOX");
        exec("INSERT INTO ItemSupplier (category, itemcode, supplier)"
             " VALUES ('SYRUP', 'R4', 'Medi Distributors'), ('TAB', 'R2', 'Medi Distributors'),"
             " ('TAB', 'R1', 'Other Pharma')");
        // The four groups tell the supplier lists apart: the debtor Ram Traders belongs in
        // neither, and the group 'Supplier' of Zed Supplies is listed at load but not after New
        // Order.
        exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES"
             " ('Medi Distributors', 'Sundry Creditors'), ('Zed Supplies', 'Supplier'),"
             " ('Purchase A/c', 'Purchase Accounts'), ('Ram Traders', 'Sundry Debtors')");
    }

    void addItem(const QString &category, const QString &code, const QString &description,
                 double stock, double reorder, double purchaseRate, const QString &unit,
                 int pastItem = 0)
    {
        exec("INSERT INTO ItemInfo (Category, ItemCode, Description, Quantity, ReorderLevel,"
             " PurchaseRate, ItemUnit, PastItem) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             {category, code, description, stock, reorder, purchaseRate, unit, pastItem});
    }
    // With AUTO, the first number proposed is one past `start`: 10 with prefix "PO-" gives PO-11.
    void numbering(const QString &mode, const QString &prefix, qint64 start)
    {
        exec("UPDATE settings SET poNoMode = ?, PoPrefix = ?, PoStartno = ?",
             {mode, prefix, start});
    }
    void addOrder(const QString &number, const QString &date = QStringLiteral("2026-03-02"),
                  const QString &supplier = QStringLiteral("Medi Distributors"))
    {
        exec("INSERT INTO PO (PONo, PDate, SupplierName) VALUES (?, ?, ?)",
             {number, date, supplier});
    }
    // The item need not be in ItemInfo, so an order can name one that the master lacks.
    void addLine(const QString &number, const QString &category, const QString &code,
                 double quantity, double rate, const QString &unit)
    {
        exec("INSERT INTO PODetails (PONo, Category, ItemCode, Quantity, Rate, Unit)"
             " VALUES (?, ?, ?, ?, ?, ?)",
             {number, category, code, quantity, rate, unit});
    }

    // The header and every line, as text.
    QStringList orderRows()
    {
        // Sorting by rowid shows the order of writing, so a line deleted and stored again turns up
        // last.
        return rows("SELECT PONo, PDate, SupplierName FROM PO ORDER BY rowid")
               + rows("SELECT PONo, Category, ItemCode, Quantity, Rate, Unit FROM PODetails"
                      " ORDER BY rowid");
    }

    // R1 at 60 x 4.2 on order PO-12 to 'Medi Distributors', 2 Mar 2026,
    // with "ALL" items shown.
    static PurchaseOrderEntry entry()
    {
        PurchaseOrderEntry e;
        e.showItems = QStringLiteral("ALL");
        e.orderNo = QStringLiteral("PO-12");
        e.date = QDate(2026, 3, 2);
        e.supplier = QStringLiteral("Medi Distributors");
        e.category = QStringLiteral("TAB");
        e.itemCode = QStringLiteral("R1");
        e.detail = QStringLiteral("RANITAB 150 Minimum Req.:-> 50 Quantity:-> 10");
        e.unit = QStringLiteral("STRIP");
        e.quantity = 60;
        e.rate = 4.2;
        // Needs the quantity and rate set above: 60 x 4.2 gives 252. The rate differs from the
        // master's 4, so a test can tell which of the two was used.
        PurchaseOrders::computeAmount(e);
        return e;
    }
};
