#pragma once

#include "core/Database.h"
#include "core/Loaded.h"

#include <QString>
#include <QStringList>

#include <optional>

// The picker that leads to the purchase window: the purchase orders still
// pending, or every stored purchase, with the date and the supplier of the
// one chosen.
class PurchasePicker
{
public:
    enum class Mode { PurchaseOrders, OldPurchases };

    explicit PurchasePicker(Database &db) : m_db(db) {}

    // The numbers the list offers, in the order they were written: the
    // orders that no purchase names as its order, or every purchase number.
    // The query, one column and no value bound, is what the window reads a
    // page at a time: years of purchases are never read whole to open it.
    static QString numbersSql(Mode mode);
    Loaded<QStringList> numbers(Mode mode);

    // The date and the supplier of a chosen number (trimmed); none when no
    // row has it, or, for a purchase, when the text is no whole number.
    struct Choice
    {
        QString number; // as handed to the purchase window
        QString date;   // as the label shows it
        QString supplier;
    };
    Loaded<std::optional<Choice>> lookUp(Mode mode, const QString &typed);

private:
    Database &m_db;
};
