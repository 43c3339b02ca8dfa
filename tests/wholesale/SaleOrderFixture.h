/*
 * Seeds the test database with the items, units, parties and locations that sale orders refer to,
 * and offers helpers that write further rows straight into the tables. Because the helpers bypass
 * the order store, a test can set up a state without relying on the code it checks. entry()
 * touches no table: it returns a filled order line for a test to pass to the store.
 */
#pragma once

#include "support/DatabaseFixture.h"
#include "support/TypedFigures.h"
#include "wholesale/SaleOrderStore.h"

// The sale orders' fixture database: PARACIP 500 (TAB/P500) at 100 a STRIP
// of 12 TAB, less 1 %; customers in the groups the order offers and a doctor
// it does not; a back store and the sale point.
class SaleOrderFixture : public DatabaseFixture
{
public:
    using DatabaseFixture::exec;

    // Runs before the constructors and bodies of derived tests, so they can refer to these rows at
    // once.
    SaleOrderFixture()
    {
        addItem("TAB", "P500", "PARACIP 500", 100, "STRIP", 1);
        addItem("TAB", "A75", "ASPIRO 75", 20, "STRIP");
        addItem("SYRUP", "C100", "COUGHEX", 55, "BOTTLE");
        // A STRIP holds 12 TAB and a BOX 10 STRIP, so a BOX comes to 120 TAB.
        exec("INSERT INTO UnitMaster (unit, subunit, Factor) VALUES ('STRIP', 'TAB', 12),"
             " ('BOX', 'STRIP', 10)");
        exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('RAM TRADERS', 'Sundry Debtors'),"
             " ('SHYAM STORES', 'Sundry Debtors'), ('MEHTA AGENCIES', 'Sundry Creditors'),"
             " ('SBI OD', 'Bank O/D Account'), ('SBI', 'Bank Accounts'),"
             " ('DR SHARMA', 'Doctor')");
        // The doubled quote is SQL's way of writing one apostrophe inside a literal.
        exec("INSERT INTO Location (Location, salepoint) VALUES ('COUNTER', 'Yes'),"
             " ('BACK STORE', 'No'), ('D''SOUZA GODOWN', 'No')");
    }

    void addItem(const QString &category, const QString &code, const QString &description,
                 double rate, const QString &unit, double discount = 0)
    {
        exec("INSERT INTO ItemInfo (Category, ItemCode, Description, Rate, ItemUnit, Discount)"
             " VALUES (?, ?, ?, ?, ?, ?)",
             {category, code, description, rate, unit, discount});
    }
    // Updates the settings and inserts nothing, so it relies on a settings row being there
    // already.
    void autoNumbering(const QString &prefix = QStringLiteral("SO"), qint64 start = 0)
    {
        exec("UPDATE settings SET soNoMode = 'AUTO', soPrefix = ?, soStartno = ?",
             {prefix, start});
    }
    // Stores the header alone; without addLine() the order has no lines.
    void addOrder(const QString &number, const QString &date = QStringLiteral("2026-12-01"),
                  const QString &customer = QStringLiteral("RAM TRADERS"))
    {
        exec("INSERT INTO SO (SONo, SDate, CName, Location) VALUES (?, ?, ?, 'BACK STORE')",
             {number, date, customer});
    }
    // The category is fixed to TAB, so this suits P500 and A75 but not the syrup. The discount is
    // stored as 0 whatever the item's own may be.
    void addLine(const QString &number, const QString &code, double quantity, double rate,
                 const QString &unit = QStringLiteral("STRIP"))
    {
        exec("INSERT INTO SODetails (SONo, Category, ItemCode, Quantity, Rate, Unit, Discount,"
             " TotalDis) VALUES (?, 'TAB', ?, ?, ?, ?, 0, 0)",
             {number, code, quantity, rate, unit});
    }

    // Three STRIPs of PARACIP 500 at 10, less 5 %, for RAM TRADERS on order
    // SO1 of 12 Dec 2026, to the back store.
    static SaleOrderEntry entry()
    {
        SaleOrderEntry e;
        e.orderNo = QStringLiteral("SO1");
        e.date = QDate(2026, 12, 12);
        e.customer = QStringLiteral("RAM TRADERS");
        e.subLocation = QStringLiteral("BACK STORE");
        e.category = QStringLiteral("TAB");
        e.itemCode = QStringLiteral("P500");
        e.description = QStringLiteral("PARACIP 500");
        e.unit = QStringLiteral("STRIP");
        e.rate = 10;
        e.quantity = 3;
        e.discount = 5;
        // Comes last because it works from the rate, quantity and discount set above: 3 x 10 = 30,
        // less 5 per cent or 1.50, is 28.50.
        SaleOrderStore::computeAmounts(e);
        return e;
    }
};
