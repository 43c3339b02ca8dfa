#pragma once

#include <QDate>

#include <optional>

class Save;

// The posting pair of a sale bill's returns: 'Sale Accounts' debited and the
// bill's own party credited with the sum of that bill's returns, under the
// bill's type and number (Postings::saleReturnOf). It belongs to the bill: a
// return writes it again, and a bill saved again (another party, type or
// number) takes it along.
namespace SaleReturnPair {

// Writes the pair of the bill of `slip` from what is stored inside the
// caller's save: the bill's type, number and party, and the sum of its
// returns; a bill without returns is left without one. Dated `date`, or the
// day of the bill's latest return when none is given. False when refused or
// failed; the save then holds why.
bool post(Save &save, qint64 slip, std::optional<QDate> date = std::nullopt);

} // namespace SaleReturnPair
