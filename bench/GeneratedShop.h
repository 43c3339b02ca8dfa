#pragma once

#include <QDate>
#include <QString>

#include <memory>

struct AppState;

// A database file of a busy chemist's shop, for benchmarks: a fresh file of
// the project's own tool filled with generated trade. The masters are the
// same at both spans: 20,000 items (400 codes in two categories) with 60,000
// batches of opening stock, 300 doctors, 5,000 patients, 150 suppliers. Every
// day brings 250 bills of 1 to 10 lines each with their issue slip and two
// postings (the pair written through Postings, as the bill's save writes
// it), 8 purchases of 4 to 12 lines and a payment for each, and 20 receipts
// from patients; one bill in 80 has its first line brought back, with the
// return pair; 2,000 creditors are paid 82 times a day out of the till, one
// payment in 40 to the busiest of them (about 150,000 payments and their
// postings over five years). Five years hold about 2.5 million bill lines and a
// million postings. The same span gives the same file, row for row (a fixed
// seed).
//
// The bills are as the sale bill window leaves them. A third are for 400
// regulars, the rest spread over all the patients, a few name none (counter
// sales); a patient's age grows a year every April and is not always asked,
// his mobile is not always given, and some patients' bills go to a nursing
// home, a hostel or a society (120 bill-to names). Most bills are paid in
// full, some leave a part due. Of every 112 bills 16 are tax invoices to the
// patient's own account, 7 estimates and the rest retail bills, numbered as
// "&New Invoice" numbers them under the shop's settings: "R/" and "T/"
// before the slip number in "AUTO", the bare slip number for the estimates
// in "MANUAL".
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

} // namespace GeneratedShop
