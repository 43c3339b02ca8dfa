#pragma once

#include "core/DocumentKinds.h"
#include "core/Schema.h"
#include "core/Startup.h"
#include "support/DatabaseFixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>

// Starts this test program again to run the one test `test`, with the
// variables `environment` adds, waits until it prints `phrase` (the child
// stopping half-way through a change of the file), then kills it (SIGKILL)
// and gives what it printed.
inline QByteArray killChildOnceItSays(const QString &test,
                                      const QList<QPair<QString, QString>> &environment,
                                      const QByteArray &phrase)
{
    QProcess child;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const auto &variable : environment)
        variables.insert(variable.first, variable.second);
    child.setProcessEnvironment(variables);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + test});
    if (!child.waitForStarted())
        return {};
    QByteArray said;
    while (!said.contains(phrase) && child.state() == QProcess::Running) {
        child.waitForReadyRead(5000);
        said += child.readAllStandardOutput();
    }
    child.kill();
    child.waitForFinished();
    return said;
}

// In such a child: says where it stopped and waits to be killed.
inline void sayAndWaitToBeKilled(const QByteArray &said)
{
    std::printf("\n%s\n", said.constData());
    std::fflush(stdout);
    std::getchar();
}

// A small shop with a row in every table the reset empties, and beside them
// documents it must leave: two bills, a purchase, a payment, a contra, a
// receipt, a journal, a debit note and a sale return, each with its two
// postings; items with stock and price history; counters set by the user.
class MaintenanceFixture : public DatabaseFixture
{
protected:
    MaintenanceFixture() { m_state.AppFolder = m_database.folder(); }

    void post(const QString &type, const QString &billType, const QString &billNo)
    {
        for (const char *account : {"Cash", "Sales"})
            exec("INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccName, Debit, "
                 "Credit) VALUES ('2026-04-01', ?, ?, ?, ?, 100, 100)",
                 {type, billType, billNo, QLatin1String(account)});
    }

    // A document's pair on its own day (4 April 2026 unless said), each
    // account of its group in the ledger.
    void pair(const char *type, const char *billType, const QString &number, const char *debit,
              const char *credit, double amount, const char *day = "2026-04-04")
    {
        const QString insert = QStringLiteral(
            "INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccType, AccName, Debit,"
            " Credit) VALUES (?, ?, ?, ?,"
            " (SELECT GroupName FROM LedgerGroup WHERE trim(Name) = ?), ?, ?, ?)");
        exec(insert, {QLatin1String(day), QLatin1String(type), QLatin1String(billType), number,
                      QLatin1String(debit), QLatin1String(debit), amount, 0});
        exec(insert, {QLatin1String(day), QLatin1String(type), QLatin1String(billType), number,
                      QLatin1String(credit), QLatin1String(credit), 0, amount});
    }

    void fillShop()
    {
        exec("INSERT INTO ItemInfo (ItemCode, Description, Category, Quantity, Rate) VALUES "
             "('P100', 'Paracetamol 500', 'TAB', 40, 12.5), ('C7', 'Cough Syrup', 'SYP', 8, 85)");
        exec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity) VALUES "
             "('Dec-2027', 'B1', 'P100', 40)");
        exec("INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity) VALUES "
             "('B1', 'TAB', 'P100', 40)");
        exec("INSERT INTO PriceHistory (CName, Category, ItemCode, Rate, Discount) VALUES "
             "('Dr. D''Souza', 'TAB', 'P100', 12, 0), "
             "('राम स्टोर', 'SYP', 'C7', 80, 2)");

        for (int slip : {1, 2}) {
            const QString bill = QStringLiteral("R/%1").arg(slip);
            exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate) VALUES (?, 'Dr. D''Souza', "
                 "'2026-04-01')",
                 {slip});
            exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillDate, BillType, Party, NetAmount) "
                 "VALUES (?, ?, '2026-04-01', ?, 'Dr. D''Souza', 100)",
                 {slip, bill, slip == 1 ? "RETAIL" : "TAX"});
            exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Quantity, Rate, Total) "
                 "VALUES (?, 'TAB', 'P100', 8, 12.5, 100)",
                 {slip});
            post("Sale", slip == 1 ? "RETAIL" : "TAX", bill);
        }
        exec("INSERT INTO SO (SONo, CName) VALUES ('SO1', 'Dr. D''Souza')");
        exec("INSERT INTO SODetails (SONo, ItemCode) VALUES ('SO1', 'P100')");

        exec("INSERT INTO Purchase (PID, PDate, SName) VALUES (7, '2026-04-02', 'Medi Supply')");
        exec("INSERT INTO PurchaseMaster (PID, PDate, SName) VALUES (7, '2026-04-02', "
             "'Medi Supply')");
        exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Quantity) VALUES "
             "(7, 'TAB', 'P100', 50)");
        exec("INSERT INTO PurPriceHistory (pDate, Category, ItemCode, Rate) VALUES "
             "('2026-04-02', 'TAB', 'P100', 9)");
        exec("INSERT INTO PO (PONo, SupplierName) VALUES ('PO1', 'Medi Supply')");
        exec("INSERT INTO PODetails (PONo, ItemCode) VALUES ('PO1', 'P100')");
        post("Purchase", "Purchase", "7");

        const auto voucher = [this](const char *table, const char *type, const char *party) {
            // The last values are the voucher's identity and revision, which
            // the file gives.
            exec(QStringLiteral("INSERT INTO %1 VALUES (11, '2026-04-03', ?, 500, 'NA', NULL,"
                                " NULL)")
                     .arg(QLatin1String(table)),
                 {QLatin1String(party)});
            post(QLatin1String(type), QLatin1String(type), QStringLiteral("11"));
        };
        voucher("Payment", "Payment", "Medi Supply");
        voucher("Contra", "Contra", "Bank");
        voucher("Receipt", "Receipt", "Dr. D'Souza");
        voucher("Journal", "Journal", "Rent");
        voucher("DebitNote", "DebitNote", "Medi Supply");
        exec("INSERT INTO PaymentMade (ChequeNo, PayDate, Supplier, PayAmt, Description) VALUES (3, '2026-04-03', 'Medi Supply', 200, 'NA')");

        exec("INSERT INTO Cust_Replacement (IssueSlipNo, ItemCode, Quantity, Customer, Total) "
             "VALUES (1, 'P100', 2, 'Dr. D''Souza', 25)");
        post("Sale", "Sale Return", "1");
        exec("INSERT INTO Comp_Replacement (SR, Supplier, ItemCode, Quantity, Total) VALUES "
             "(1, 'Medi Supply', 'P100', 5, 45)");

        for (const char *table : {"CustomerLedger", "AddressBook", "ShipToAddresses",
                                  "ProductComposition", "ProductionDetails", "StockMovement",
                                  "StockPosition", "CashInHand", "Customers", "SupplierInfo"})
            exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QLatin1String(table)));

        exec("UPDATE settings SET itemnomode = 'MANUAL', ItemNoPrefix = 'IT', ItemNoStart = 300, "
             "SaleBillPrefix = 'T/', SaleNoStart = 57, PurchasePrefix = 'P/', "
             "PurchaseNoStart = 31, RetailInvoicePrefix = 'R/', RetailNoStart = 12, "
             "EstimateNoPrefix = 'E/', EstimateStartNo = 4, QuotationnoPrefix = 'Q/', "
             "quotationNoStart = 9, PoPrefix = 'PO/', PoStartno = 6, soPrefix = 'SO/', "
             "soStartno = 5, issueslipno = 420");
    }

    QStringList tables()
    {
        QStringList names;
        const Rows found = db().select(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
            "ORDER BY name");
        // The tables the file keeps itself follow the others (the books
        // check compares them); they are no table a change empties or keeps.
        QStringList kept;
        for (const Schema::Kept &table : Schema::kept())
            kept << table.table;
        for (int r = 0; r < found.size(); ++r) {
            if (!kept.contains(found.at(r).text(0), Qt::CaseInsensitive))
                names << found.at(r).text(0);
        }
        return names;
    }

    // Every row of a table, in the order written.
    // A table's rows, each its values but a document's identity, which the
    // file gives at random.
    QStringList rowsOf(const QString &table)
    {
        QStringList columns;
        if (const Schema::Table *known = Schema::findTable(table)) {
            for (const QString &column : known->columnNames()) {
                if (column != Schema::documentIdentity() && column != Schema::documentRevision())
                    columns << Schema::quoteName(column);
            }
        }
        return rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                        .arg(columns.isEmpty() ? QStringLiteral("*") : columns.join(", "),
                             Schema::quoteName(table)));
    }

    // The identities of the documents standing in `tables` (those of them
    // that hold identities), sorted: what removing them records.
    QStringList identitiesIn(const QStringList &tables)
    {
        QStringList identities;
        for (const QString &table : tables) {
            if (DocumentKinds::identityTables().contains(table)
                || DocumentKinds::rowIdentityTables().contains(table))
                identities << rows(QStringLiteral("SELECT DocumentIdentity FROM %1"
                                                  " WHERE DocumentIdentity IS NOT NULL")
                                       .arg(Schema::quoteName(table)));
        }
        identities.sort();
        return identities;
    }
    // The identities the file records as removed, sorted.
    QStringList removedIdentities()
    {
        QStringList removed = rows("SELECT DocumentIdentity FROM RemovedDocuments"
                                   " WHERE DocumentIdentity IS NOT NULL");
        removed.sort();
        return removed;
    }

    // After a child was killed half-way through a change of the file: the
    // file opened again as the program opens it (its journal rolled back)
    // is whole and holds every row as `before`.
    void expectReopenedAsBefore(const QString &path, const QStringList &before)
    {
        QString error;
        m_state.DbConnection = Database::open(path, kDatabasePassword, &error);
        ASSERT_TRUE(m_state.DbConnection) << error.toStdString();
        EXPECT_EQ(db().scalar("PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(everything(), before);
    }

    // Every row of every table, each table's rows after its name.
    QStringList everything()
    {
        QStringList all;
        for (const QString &table : tables())
            all << QStringLiteral("== ") + table << rowsOf(table);
        return all;
    }

    // "Type/BillType" of every posting, sorted.
    QStringList postings()
    {
        QStringList kinds = rows("SELECT Type || '/' || BillType FROM AccountLedger");
        kinds.sort();
        return kinds;
    }
};
