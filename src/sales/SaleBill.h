#pragma once

#include "sales/BillTotals.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

// One line of the bill grid, as the lines are read back: the fourteen
// columns after the serial number.
struct SaleLine
{
    QString category;
    QString itemCode;
    QString description;
    QString unit;
    QString batchNo;
    QString expiry; // "MM-YY"
    double quantity = 0;
    double freeQty = 0;
    double rate = 0;
    double discount = 0;
    QString taxType;
    double totalTax = 0;
    double total = 0;
    double totalDiscount = 0;
    double mrp = 0;
};

// The bill on screen: what the sale bill window shows and the save stores.
// Fields the window never shows (bill type, tax mode, sale order, transport,
// the discount amount as stored, the E-1 flag) live here, not in hidden
// controls.
struct SaleBill
{
    static inline const QString Retail = QStringLiteral("RETAIL");
    static inline const QString MultiTax = QStringLiteral("Multi Tax");

    // The issue slip: 0 while the box is empty.
    qint64 issueSlip = 0;
    QString billNo;
    QString billType = Retail;
    QString taxMode = MultiTax;
    QDate billDate;
    QString billTime; // "Long Time" text of the bill time
    QString user;
    QString doctor;
    QString saleOrder;
    QString patient;
    QString age;
    QString mobileNo;
    QString billTo;
    QString notes;
    QString station;
    QString transport;
    QString packages; // PmNo
    QString grNo;     // the discount amount as the save last stored it
    bool e1Sales = false;
    QString taxType = QStringLiteral("TAX"); // the bill tax type
    QString taxDescription;                  // LblTax: empty when no Tax row has it
    QString paymentAccount;                  // the account receiving the payment

    // New Invoice hands the slip and number out without holding them: until
    // the bill's first line is written another window may take them, and
    // that first Add then takes the next ones (SaleBillLookUps::renumberIfTaken).
    bool numbersHandedOut = false;

    std::vector<SaleLine> lines;
    BillTotals totals;
    // Which discount box drives the other (see BillTotals::calGrandTotal).
    bool discountPercentEdited = false;
    bool discountAmountEdited = false;

    // The totals from the lines and the boxes, with the flags as they stand
    // (see BillTotals::calGrandTotal for `dueFollowsNet`).
    void recompute(bool dueFollowsNet = true);
};
