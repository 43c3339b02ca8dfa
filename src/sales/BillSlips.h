#pragma once

#include "core/PagedQuery.h"
#include "core/Loaded.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class Database;
struct BillPolicy;

// The client and slip lists of the pending-bills and bill-deletion windows:
// a slip is pending while no Sales row carries its number, billed once one
// does. Each list is one indexed query (IssueSlips by name and date, Sales by
// slip).
namespace BillSlips {

enum class Kind { Pending, Billed };

// A list's one SELECT and its bound values, for a list read a page at a
// time, with how it reads on from its last row where it can.
using ListQuery = PagedQuery;

// Every client name with at least one slip of the kind, in name order.
Loaded<QStringList> clients(Database &db, Kind kind);
// The client's slips of the kind, in date and number order (a slip stored
// twice by its row's order). The name is taken as it stands in the box.
Loaded<QStringList> slips(Database &db, Kind kind, const QString &client);
// The same as a list read a page at a time (a busy client's slips of years).
ListQuery slipsQuery(Kind kind, const QString &client);
// The date of the client's slip typed or picked in the slip box (either
// kind); an invalid date when the text is no number or the slip is not the
// client's.
Loaded<QDate> slipDate(Database &db, const QString &client, const QString &slipText);
// The slip number a typed text names: the whole text as a number, else none.
std::optional<qint64> slipNumber(const QString &slipText);

// The bill numbers of one bill type in text order ("W/10" before "W/2"; a
// number given twice by its bill's row order), read along the
// type-and-number index: the query, and the whole list.
ListQuery billNumbersQuery(const QString &billType);
Loaded<QStringList> billNumbers(Database &db, const QString &billType);
// The issue slip of a bill type and number; none when no such bill exists.
Loaded<std::optional<qint64>> slipOfBill(Database &db, const QString &billType,
                                         const QString &billNo);
// A stored bill of a type and number: its issue slip and the rule of the
// window that sold it (BillPolicy::soldBy); none when no such bill exists.
struct SoldBill
{
    qint64 slip = 0;
    const BillPolicy *soldBy = nullptr;
};
Loaded<std::optional<SoldBill>> soldBill(Database &db, const QString &billType,
                                         const QString &billNo);
// The bill of an issue slip, with the window that sold it.
Loaded<std::optional<SoldBill>> soldBillOfSlip(Database &db, qint64 slip);
// Every issue-slip name with at least one stored bill, in name order.
Loaded<QStringList> billedNames(Database &db);
// The same names that start with the typed text (as typed, without regard to
// case; an empty text lists them all), in name order: the query, read a page
// at a time.
ListQuery billedNamesQuery(const QString &typed);

} // namespace BillSlips
