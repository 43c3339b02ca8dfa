#pragma once

#include "core/Loaded.h"
#include "core/ReportRun.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Database;

// The report list's rules: for each report kind the window can be opened in
// (its mode), the columns it lists and the one statement that lists them over
// a period, with the two columns whose totals it shows ("Dr" and "Cr").
//
// Every statement is one indexed query on the date column of its table, its
// period a Dates::dayRange, so a date stored with a time of day counts on its
// day; column 0 is left for the row's number. A kind without a layout of its
// own lists nothing.
class ReportList
{
public:
    static inline const QString DayBook = QStringLiteral("Day Book");
    static inline const QString Payments = QStringLiteral("Payment Report");
    static inline const QString Receipts = QStringLiteral("Receipt Report");
    static inline const QString PriceHistory = QStringLiteral("Price History Report");
    static inline const QString SaleReturns = QStringLiteral("Sale Return");
    static inline const QString PurchaseReturns = QStringLiteral("Purchase Return");
    static inline const QString Expiry = QStringLiteral("Exp. Report");

    // What a mode lists: its headings and widths (twips), column 0 the row
    // number, and the columns totalled into "Dr" and "Cr" (-1: none).
    struct Layout
    {
        QStringList captions;
        QList<int> widthsTwips;
        int dr = -1;
        int cr = -1;

        QList<int> totalColumns() const;
        // What the label under the list shows for the total of `column` (dr
        // or cr): the column's heading and the figure ("Qty : 3"), since the
        // two need not be money in and out (a return's quantity and value)
        // nor stand last; "0" for a mode without that total.
        QString totalText(int column, double total) const;
    };
    // The layout of a mode; a kind without one lists an empty "Sr." column.
    static Layout layout(const QString &mode);

    // The criteria the purchase returns read: "&Party :" ticked limits them
    // to the supplier typed or picked (an empty box to none).
    static inline const QString PartyTick = QStringLiteral("chkName");

    // `businessMode` is the company type: a "RETAIL" day book counts the
    // bills' payments, any other the receipt vouchers.
    ReportList(Database &db, QString businessMode);

    // "&Show": the mode's rows over the period (the expiry list's as
    // expiringBy reads them, its range the period).
    ReportRun run(const QString &mode, const ReportCriteria &criteria) const;
    // What the list shows as it opens in the expiry mode: every batch in
    // stock whose expiry is on or before `to`, whatever the From date.
    // Where at most kFewExpiredLines purchase lines have expired by then,
    // they are read through the expiry's index and sorted; where more have,
    // the items are walked by name and each item's expired lines read, so
    // a long list shows its first page without sorting them all. Either
    // way the rows and their order are the same, each batch's stock read
    // from the kept BatchStock.
    ReportRun expiringBy(const QDate &to) const;
    static constexpr int kFewExpiredLines = 1000;

    // The supplier box's names.
    Loaded<QStringList> suppliers() const;

    // The export's heading: the mode, " From ", From and " to " To.
    static QString heading(const QString &mode, const QDate &from, const QDate &to);

private:
    ReportRun dayBook(const ReportCriteria &criteria) const;
    static ReportRun vouchers(const QString &table, const QString &party,
                              const ReportCriteria &criteria);
    static ReportRun priceHistory(const ReportCriteria &criteria);
    static ReportRun saleReturns(const ReportCriteria &criteria);
    static ReportRun purchaseReturns(const ReportCriteria &criteria);
    // The expiry list of the lines `fewRange` (a condition on L.ExpDate, its
    // values `fewValues`) finds through the expiry's index where they are at
    // most kFewExpiredLines, else of the same lines `manyRange` finds by
    // each item's expiry.
    ReportRun expiryWithin(const QString &fewRange, const QString &manyRange,
                           const QVariantList &fewValues, const QVariantList &manyValues) const;
    // The batches in stock whose purchase lines' expiry meets `range` (a
    // condition on L.ExpDate), in the items' names' order: walked by name
    // (each item's lines by their expiry's index), or, `fromExpiry`, read
    // through the expiry's own index and sorted (a range few lines meet).
    static ReportRun expiry(const QString &range, const QVariantList &values, bool fromExpiry);

    Database &m_db;
    QString m_businessMode;
};
