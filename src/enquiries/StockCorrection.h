#pragma once

#include "core/ActionResult.h"

#include <QString>

class Database;

// The counted stock of one batch, set from the item enquiry: the batch's
// quantity becomes the answer as typed, and every ItemInfo row of the code
// the exact sum of the batches of its category (masters/BatchCategory.h),
// those at or below zero included, in one save; the change is logged in
// StockMovement for the stock register.
class StockCorrection
{
public:
    explicit StockCorrection(Database &db) : m_db(db) {}

    // "Stock Quantity is :<quantity>\r\n Enter Current Quantity:"
    static QString prompt(const QString &quantity);
    // Why an answer cannot be taken: "Type mismatch" for one that is not
    // wholly a number, "Overflow" for one whose rounded value lies outside
    // -32768 to 32767; empty for one that can.
    static QString refusal(const QString &answer);

    // Sets the batch; refused with "Data not available" where no batch row
    // of that code and batch is stored, and with refusal() for a bad answer.
    // Done, its message is " Quantity Successfully Updated!" + the answer.
    ActionResult apply(const QString &itemCode, const QString &batchNo, const QString &answer);

private:
    Database &m_db;
};
