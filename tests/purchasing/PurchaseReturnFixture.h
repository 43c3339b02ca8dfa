#pragma once

#include "purchasing/PurchaseBillStore.h"
#include "purchasing/PurchaseReturns.h"
#include "support/BooksCheck.h"
#include "support/DatabaseFixture.h"

#include <QHash>

// The purchase returns' fixture: supplier Zen; purchase 14 (invoice INV7,
// 1 Dec 2026) with the line TAB/P1 "PARACIP 500" (STRIP), batch B9 expiring
// March 2026, 12 bought at 25 less 10 %, MRP 40. Batch B9 holds 12 and
// batch B0 (opening stock) 88, so the item holds 100.
class PurchaseReturnFixture : public DatabaseFixture
{
public:
    using DatabaseFixture::exec;

    PurchaseReturnFixture()
    {
        exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('Zen', 'Sundry Creditors'),"
             " ('Agra Pharma', 'Supplier'), ('RAM', 'Doctor')");
        item("TAB", "P1", "PARACIP 500", "STRIP", 100);
        batch("B0", "P1", 88);
        exec("INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity)"
             " VALUES ('B0', 'TAB', 'P1', 88)");
        batch("B9", "P1", 12);
        purchase(14, "INV7", "Zen", "2026-12-01");
        purchaseLine(14, "TAB", "P1", "B9", "2026-03-31", 12, 25, 10, 40);
    }

    void item(const QString &category, const QString &code, const QString &description,
              const QString &unit, double stock)
    {
        exec("INSERT INTO ItemInfo (Category, ItemCode, Description, ItemUnit, Quantity, Rack)"
             " VALUES (?, ?, ?, ?, ?, 'R1')",
             {category, code, description, unit, stock});
    }
    void batch(const QString &batchNo, const QString &code, double stock)
    {
        exec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity)"
             " VALUES ('2027-01-01', ?, ?, ?)",
             {batchNo, code, stock});
    }
    // A purchase's header row, as its first line writes it; its totals row
    // and pair come with its lines.
    void purchase(qint64 pid, const QString &invoice, const QString &supplier, const QString &date,
                  const QString &order = QString())
    {
        exec("INSERT INTO PurchaseMaster (PID, PDate, SName, PONo, Location)"
             " VALUES (?, ?, ?, ?, 'Main')",
             {pid, date, supplier, order});
        PurchaseHeader &header = m_purchases[pid];
        header.pid = QString::number(pid);
        header.supplier = supplier;
        header.invoiceNo = invoice;
        header.date = QDate::fromString(date, Qt::ISODate);
        header.godown = QStringLiteral("Main");
        header.orderNo = order;
        header.billTaxType.clear();
    }
    // A line of a purchase, its total the quantity at the rate less the
    // discount; the stock it brought in is the test's own (`batch`, `item`),
    // as what has gone out since is. The purchase is then saved as "&Save"
    // saves it, which states its totals row and pair from its lines.
    void purchaseLine(qint64 pid, const QString &category, const QString &code,
                      const QString &batchNo, const QString &expiry, double quantity, double rate,
                      double discount, double mrp, double free = 0)
    {
        const double discounted = quantity * rate * discount / 100;
        exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Quantity, Rate, Unit, DisVal,"
             " TotDisc, TaxVal, TotTax, Total, MRP, ExpDate, BatchNo, FreeQty)"
             " VALUES (?, ?, ?, ?, ?, 'STRIP', ?, ?, 'GST 5', 0, ?, ?, ?, ?, ?)",
             {pid, category, code, quantity, rate, discount, discounted,
              quantity * rate - discounted, mrp, expiry, batchNo, free});
        const ActionResult saved =
            PurchaseBillStore(db()).save(m_purchases.value(pid), PurchaseTotals{}, "admin");
        EXPECT_TRUE(saved.done) << saved.message().toStdString();
    }

    double stock(const QString &table, const QString &where, const QVariantList &values)
    {
        return db().scalar(QStringLiteral("SELECT total(Quantity) FROM ") + table
                               + QStringLiteral(" WHERE ") + where,
                           values)
            .toDouble();
    }
    double batchStock(const QString &batchNo)
    {
        return stock("LocationItem", "ItemCode = 'P1' AND BatchNo = ?", {batchNo});
    }
    double itemStock(const QString &category)
    {
        return stock("ItemInfo", "ItemCode = 'P1' AND Category = ?", {category});
    }

    // The rows of the return search for Zen, each as its fields.
    QList<QVariantList> found(const QString &typed, const QString &supplier = "Zen",
                              PurchaseReturns::Walk walk = PurchaseReturns::Walk::SupplierPurchases)
    {
        const PurchaseReturns::Query query = PurchaseReturns::search(supplier, typed, walk);
        const Rows rows = db().select(query.sql, query.values);
        EXPECT_TRUE(rows.ok()) << rows.error().toStdString();
        QList<QVariantList> result;
        for (int r = 0; r < rows.size(); ++r) {
            QVariantList fields;
            for (int c = 0; c < rows.at(r).columnCount(); ++c)
                fields << rows.at(r).value(c);
            result << fields;
        }
        return result;
    }

    // The first slip's line with the first batch the search lists under
    // "PARA" picked, dated 12 Dec 2026.
    PurchaseReturnEntry picked(const QString &slip = "1", int row = 0)
    {
        PurchaseReturnEntry entry;
        entry.slip = slip;
        entry.supplier = "Zen";
        entry.date = QDate(2026, 12, 12);
        const QList<QVariantList> rows = found("PARA");
        EXPECT_GT(rows.size(), row);
        if (rows.size() > row)
            entry.take(PurchaseReturns::pickOf(rows.at(row)));
        return entry;
    }

    // Every row a return writes or moves, to show a refusal changed nothing.
    QStringList everything()
    {
        return rows("SELECT SR, Rep_Date, Supplier, IssueSlipNo, Batch, ItemCode, Unit, Quantity, MRP, Rate, Discount, TotalDis, TaxType, TaxAmt, Total, Remarks, Exp FROM Comp_Replacement")
               + rows("SELECT ItemCode, Category, Quantity FROM ItemInfo ORDER BY rowid")
               + rows("SELECT * FROM LocationItem ORDER BY rowid");
    }

    // The headers of the purchases written, by id.
    QHash<qint64, PurchaseHeader> m_purchases;
};
