#pragma once

#include <QStringList>

class Database;

// The books as every test that posts or moves stock leaves them:
// - each document of AccountLedger (Type, BillType, BillNo) has exactly its
//   two rows, and their debits equal their credits;
// - each document of AccountLedger is stored: a document of a kind of the
//   register (core/DocumentKinds.h) under the number and bill type it names;
// - each sale bill with returns has its returns' pair (Postings::saleReturnOf
//   of its type and number) crediting the bill's own party with the sum of
//   that bill's returns, and no returns' pair is left without such a bill;
// - each posted sale bill's pair is its header's NetAmount, debiting the
//   bill's own Party; each posted purchase's pair is its Purchase.NetAmount;
// - for each item code, ItemInfo.Quantity summed over its categories equals
//   the stock of its batch rows in LocationItem (a finished product's godown
//   rows are not batches);
// - for each category and code, ItemInfo.Quantity equals the stock of the
//   batches that belong to that category (masters/BatchCategory.h);
// - the rows of one document agree with its pair: where a kind names its
//   party and day on a row of its own (a bill's slip, a purchase's header, a
//   voucher), the pair is dated that day and names that party, and a
//   voucher's pair carries its amount;
// - a purchase with lines has its totals row, naming its header's supplier
//   and day, and its pair; a purchase without lines posts nothing; a
//   supplier's invoice number is one purchase's; a purchase return of a
//   batch bought names a purchase of it by its supplier and invoice;
// - every sale, purchase and return line names a batch row of its item code,
//   unless the item is gone whole (no ItemInfo and no LocationItem row);
// - what production recorded taking belongs to a stored voucher line;
// - the postings' kept totals equal the postings (KeptTotalsCheck.h).

// What is off, one text per document or item code that names it; empty when
// the books balance. A read that fails is a fault too.
QStringList booksFaults(Database &db);

// One test failure listing every fault (none when the books balance). A test
// that checks at several steps wraps each call in SCOPED_TRACE.
void expectBooksBalance(Database &db);
