#pragma once

#include "core/Database.h"
#include "masters/ItemForm.h"
#include "core/ActionResult.h"

#include <QString>

// Deletes a stored item with the rows that name it: its batch stock, price
// history, suppliers, order lines, its own raw-material lines and those that
// use it as a raw material. Its opening-stock rows stay, and so does every
// bill header.
//
// Only an item picked from the list is deleted, by its stored category and
// item code. An item with lines in sale bills or purchases is kept, since
// those would no longer add up, and so is a raw material of a stored
// production, which could no longer be reversed; it can be marked
// discontinued instead.
class ItemDeletion
{
public:
    explicit ItemDeletion(Database &db) : m_db(db) {}

    // The question asked before anything is deleted.
    static QString question();
    // The refusal of an item a stored production took as a raw material:
    // its voucher and day.
    static QString rawMaterialMessage(const QString &voucher, const QString &day);

    // Whether the item may be deleted; a refusal carries its message. `picked`
    // is null when no item was picked.
    ActionResult check(const PickedItem *picked);

    // Deletes the item in one transaction and closes its gap in the list
    // order (when its stored priority is above 0). The batch rows of its
    // item code go only when no item of another category has that code.
    ActionResult remove(const PickedItem &picked);

private:
    Database &m_db;
};
