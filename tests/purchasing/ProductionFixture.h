#pragma once

#include "support/DatabaseFixture.h"

// A works that makes finished good F (category C) at godown G out of R1
// (category A, 2 a unit, 25 at G) and R2 (category B, 0.5 a unit, 4 at G).
// Beside the godown rows stand the batches the running stock is the sum of:
// R1's B7 (60, expiring first) and one numbered like its category (70), R2's
// P1 (50) and F's F1 (3); stored vouchers go up to 6.
class ProductionFixture : public DatabaseFixture
{
protected:
    ProductionFixture()
    {
        godown(QStringLiteral("G"), QStringLiteral("Yes"));
        godown(QStringLiteral("Shop"), QStringLiteral("No"));
        item(QStringLiteral("C"), QStringLiteral("F"), QStringLiteral("Fruit Jam"), 3, 1);
        item(QStringLiteral("A"), QStringLiteral("R1"), QStringLiteral("Sugar"), 130, 0);
        item(QStringLiteral("B"), QStringLiteral("R2"), QStringLiteral("Pectin"), 50, 0);
        bill(QStringLiteral("R1"), QStringLiteral("A"), QStringLiteral("KG"), 2);
        bill(QStringLiteral("R2"), QStringLiteral("B"), QStringLiteral("GM"), 0.5);
        stock(QStringLiteral("G"), QStringLiteral("A"), QStringLiteral("R1"), 25);
        stock(QStringLiteral("G"), QStringLiteral("B"), QStringLiteral("R2"), 4);
        stock(QStringLiteral("2027-03-01"), QStringLiteral("B7"), QStringLiteral("R1"), 60);
        stock(QStringLiteral("2027-05-01"), QStringLiteral("A"), QStringLiteral("R1"), 70);
        stock(QStringLiteral("2027-01-01"), QStringLiteral("P1"), QStringLiteral("R2"), 50);
        stock(QStringLiteral("2027-02-01"), QStringLiteral("F1"), QStringLiteral("F"), 3);
        exec(QStringLiteral("INSERT INTO ProductionDetails (Location, PCode, PDate, Category, ItemCode, Quantity) VALUES ('G', 6, '2026-11-30', 'C',"
                            " 'F', 1)"));
    }

    void godown(const QString &name, const QString &production)
    {
        exec(QStringLiteral("INSERT INTO Location VALUES (?, '', '', 'No', ?)"),
             {name, production});
    }
    void item(const QString &category, const QString &code, const QString &description,
              double quantity, int product, int pastItem = 0)
    {
        exec(QStringLiteral("INSERT INTO ItemInfo (Category, ItemCode, Description, Quantity,"
                            " Product, PastItem) VALUES (?, ?, ?, ?, ?, ?)"),
             {category, code, description, quantity, product, pastItem});
    }
    // A line of F's bill of materials.
    void bill(const QString &code, const QString &category, const QString &unit,
              const QVariant &quantity, const QString &product = QStringLiteral("F"))
    {
        exec(QStringLiteral("INSERT INTO ProductComposition VALUES ('C', ?, ?, ?, ?, ?, 0)"),
             {product, category, code, unit, quantity});
    }
    void stock(const QString &location, const QString &batch, const QString &code,
               double quantity)
    {
        exec(QStringLiteral("INSERT INTO LocationItem VALUES (?, ?, ?, ?)"),
             {location, batch, code, quantity});
    }

    // What production may change: the voucher lines, the stock rows and the
    // running stock.
    QStringList everything()
    {
        return rows(QStringLiteral("SELECT Location, PCode, PDate, Category, ItemCode, Quantity"
                                   " FROM ProductionDetails ORDER BY rowid"))
               + rows(QStringLiteral("SELECT * FROM LocationItem ORDER BY rowid"))
               + rows(QStringLiteral("SELECT Category, ItemCode, Quantity FROM ItemInfo"
                                     " ORDER BY rowid"));
    }
    // The stock of an item at G and its running stock, as "godown|running".
    QString stockOf(const QString &category, const QString &code)
    {
        const QStringList godownRows =
            rows(QStringLiteral("SELECT Quantity FROM LocationItem"
                                " WHERE Location = 'G' AND BatchNo = ? AND ItemCode = ?"),
                 {category, code});
        const QStringList running = rows(
            QStringLiteral("SELECT Quantity FROM ItemInfo WHERE Category = ? AND ItemCode = ?"),
            {category, code});
        return godownRows.join(QLatin1Char(',')) + QLatin1Char('|') + running.join(QLatin1Char(','));
    }
};
