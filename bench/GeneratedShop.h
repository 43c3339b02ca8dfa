#pragma once

#include <QDate>
#include <QString>

#include <memory>

struct AppState;

// A database file of a busy chemist's shop, for benchmarks: a fresh file of
// the project's own tool filled with generated trade. The masters are the
// same at both spans: 20,000 items (400 codes in two categories) with 60,000
// batches of opening stock, 300 doctors, 5,000 patients, 150 suppliers,
// 2,000 creditors and 2,000 debtors, and a works at the godown "Works" that
// bottles four items under the shop's own label.
//
// Every day brings, each document written as its window writes it (its
// figures by AmountRules under the rule of the window, its postings through
// Postings under the key DocumentKinds gives its kind, its stock moved so
// that an item's stock stays the sum of its batches):
// - 250 sale bills of 1 to 10 lines with their issue slips. Of every 112, 16
//   are the wholesale window's tax invoices to a patient's own account (the
//   day in FormDate, the trade rate, the tax inside the line; one in 10 a
//   C-form bill, its C form received the same day), 7 the retail window's
//   estimates and the rest its retail bills (the time of day in FormDate, the
//   MRP, the tax beside the line). A third are for 400 regulars, the rest
//   spread over all the patients, a few name none (counter sales); a
//   patient's age grows a year every April and is not always asked, his
//   mobile is not always given, some bills go to a nursing home, a hostel or
//   a society (120 bill-to names). Most retail bills are paid in full, some
//   leave a part due. They are numbered as "&New Invoice" numbers them under
//   the shop's settings: "R/" before the slip number, the wholesale bills
//   "T/" before their own count, the estimates the bare slip number.
// - One bill in 80 has a line brought back (one in four of those a second),
//   with the bill's returns' pair.
// - 8 purchases of 4 to 12 lines (the first against the day before's
//   purchase order), each paid from the bank with a payment voucher, the
//   first also written in the cheque register; a rise of an MRP logged in
//   the purchases' price history; a line of the last purchase sent back.
// - A purchase order and a sale order.
// - 82 payments out of the till to the creditors (one in 40 to the busiest),
//   20 receipts from patients and 62 from the debtors into it (one in 40
//   from the busiest), a contra banking the till, a journal, a debit note
//   and a credit note.
// - A production voucher at the works, and the evening's cash sheet.
// Five years hold about 2.5 million bill lines and 1.6 million postings.
//
// Each day's trade is drawn from a seed of its own, so a day draws the same
// parties, items and quantities at both spans (what follows from the days
// before differs: the numbers, the stock a batch is picked by, a raised
// MRP), and the same span gives the same file, row for row.
//
// Files are kept between runs in a folder of the build and written anew when
// the generator, the tables or the indexes change: all are part of the
// file's name.
namespace GeneratedShop {

enum class Span {
    Month,     // March 2026
    FiveYears, // April 2021 to March 2026
};

QString spanName(Span span);

// The shops folder of this build.
QString defaultFolder();

// The file of that span in `folder`, written first when missing (printing its
// progress on stderr). Empty, with the reason in *error, when it cannot be.
QString ensure(Span span, const QString &folder, QString *error);

// A data folder `folder` (emptied first) holding a copy of the shop `file`
// as its Database.mdb, opened as the program opens it (the indexes ensured),
// with `user` logged in. Null, with the reason on stderr, when it cannot be.
std::unique_ptr<AppState> openCopy(const QString &folder, const QString &file,
                                   const QString &user = {});

// A copy of the shop of `span` (written first when missing) in its own
// folder under `folders`, for a bench that rewrites work tables: the shop
// itself is only ever read. Null, with the reason on stderr, when it cannot
// be. The shop is looked for in `shops`, the build's shops folder unless given.
std::unique_ptr<AppState> openSpanCopy(Span span, const QString &folders,
                                       const QString &shops = defaultFolder());

// The name of doctor `index` (0 to 299). Doctors 0 to 29 write half of all
// bills between them: a busy doctor is one of them, an ordinary one is not.
QString doctorName(int index);
inline constexpr int kBusyDoctor = 0;
inline constexpr int kOrdinaryDoctor = 100;

// The name of creditor `index` (0 to 1999), paid in cash by the payment
// vouchers; kBusyCreditor takes one payment in 40.
QString voucherAccountName(int index);
inline constexpr int kBusyCreditor = 0;

// The name of debtor `index` (0 to 1999), whose receipts into cash the
// receipt windows list; kBusyDebtor gives one receipt in 40.
QString receiptAccountName(int index);
inline constexpr int kBusyDebtor = 0;

// The documents both spans hold alike: on one day of the last month, the
// only documents of one party, one supplier, one item, one cash account and
// one account of 'Income (Indirect)', so that a report over any of them
// reads the same rows at both spans.
// - The supplier (a creditor): a purchase order, the purchase against it of
//   the item, a line of it sent back, its payment out of the cash account,
//   the cheque, and a debit note crediting the income account.
// - The party (a debtor): a sale order, a C-form wholesale bill of the item
//   from two batches with a return, its C form, a receipt into the cash
//   account and a credit note.
// - The cash account: also a contra from 'Cash' and a journal crediting the
//   income account.
struct Fixed
{
    QString party;
    QString supplier;
    QString itemCategory;
    QString itemCode;
    QString cashAccount;
    QString incomeAccount;
    QDate day;
};
const Fixed &fixed();

} // namespace GeneratedShop
