#pragma once

#include "core/ActionResult.h"

#include <QString>

#include <optional>

class Database;
class Save;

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

    // Inside the caller's Save: whether the bill on `slip` has returns, which
    // name its lines and keep it; none on a failed read.
    static std::optional<bool> hasReturns(Save &save, qint64 slip);
    // Inside the caller's Save, the bill on `slip` taken off whole as
    // deleteBill takes it (each line giving back its stock, the pairs of
    // every bill the slip holds, its rows), its returns not looked at; false
    // on a failure, which the Save holds.
    static bool remove(Save &save, qint64 slip);

private:
    Database &m_db;
};
