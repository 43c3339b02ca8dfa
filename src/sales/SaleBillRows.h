#pragma once

#include "core/Database.h"
#include "core/Postings.h"
#include "sales/SaleBill.h"

#include <QString>

#include <optional>
#include <vector>

// What the sale bill's look-ups, line steps and save share of its stored
// rows: its lines as read, and its header with its posting pair as written.
// Every write runs inside the caller's Save.
namespace SaleBillRows {

// The lines stored under a slip (bound: the slip), in the order they were
// written, with their items' descriptions; linesOf makes them of its rows.
QString linesSql();
std::vector<SaleLine> linesOf(const Rows &rows);
// A bill tax type's description and rate (bound: the description).
QString billTaxSql();

// The bill header as the window shows it at this moment.
bool writeHeader(Save &save, const SaleBill &bill);
// The posting pairs of the slip's stored bill (the sale's and its returns'),
// found by the type and number it was stored under; a pair about to be
// written again under the same document (`replaced`) is left to
// Postings::replacePair, which removes it itself.
bool removeBillPostings(Save &save, qint64 slip, const Postings::Document *replaced = nullptr);
// The header with the totals of the lines stored and its pair at that
// header's net, the returns' pair following the bill.
bool writeHeaderAndPair(Save &save, const SaleBill &bill);
// The bill with the lines its slip holds inside the save.
bool withStoredLines(Save &save, SaleBill &bill);

} // namespace SaleBillRows
