#pragma once

#include "core/ActionResult.h"

#include <QString>

class Database;

// Deletes one stored bill, chosen by its client and issue slip, as one
// transaction: its lines (each giving back the stock it took), its slip, its
// header and its posting pair. A bill that goods were returned against keeps
// every row: its returns name its lines.
class BillDeletion
{
public:
    explicit BillDeletion(Database &db) : m_db(db) {}

    // `slipText` as it stands in the slip box: read as a number for the
    // deletion, shown unchanged in the message.
    ActionResult deleteBill(const QString &client, const QString &slipText);

private:
    Database &m_db;
};
