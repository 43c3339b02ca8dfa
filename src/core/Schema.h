#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

// Every table of the database file, with its columns in table order, which
// is part of the file format (an older file is read by position). Rows are
// inserted by their columns' names (insertStatement). The
// program reads this to check the names it is given; only the tool that
// writes a new database file creates anything from it.
namespace Schema {

enum class Type {
    Text,       // TEXT COLLATE NOCASE: compared without regard to case
    Number,     // REAL: amounts, rates, quantities
    Integer,    // INTEGER: counters and whole numbers
    Date,       // ISO text, "yyyy-MM-dd" or "yyyy-MM-dd hh:mm:ss"
    AutoNumber, // INTEGER PRIMARY KEY: the database numbers each new row
};

// What a column names of another table's rows, so that a rename of an item,
// an account, a supplier, a godown, a group, a unit or a tax reaches every row that names
// it, and a delete can count its uses (the References service reads these
// marks). An item is named by a category and a code together: the n-th
// ItemCategory column of a table pairs with its n-th ItemCode column. An
// ItemCode column with no category beside it names the code alone (the batch
// rows). A master's own key column is not marked: its window writes it.
enum class Ref {
    None,
    ItemCategory,
    ItemCode,
    Account, // a ledger account or party, by name
    // The account a sale bill's payment was taken into, an account's name on
    // the retail window's bills only: the wholesale window keeps the words
    // "Cash" or "Credit" in the same column. A rename of an account reaches
    // it on those bills (References).
    PaidInto,
    // A supplier of the older supplier master (SupplierInfo), by name: the
    // cheque register's.
    Supplier,
    Godown,
    Group, // an account group
    Unit,
    Tax, // a GST tax description
};

struct Column
{
    const char *name;
    Type type;
    Ref ref = Ref::None;
};

struct Table
{
    const char *name;
    std::vector<Column> columns;

    QStringList columnNames() const;
    int indexOf(const QString &column) const; // ignoring case; -1 when absent
};

// A saved query of the file: `VW_AccountDetails` (SName, PDate, InvNo, PID,
// Type, Debit, Credit) and `VW_ItemDetails` (PID, Category, ItemCode,
// Description, unit, BatchNo, MRP, ExpDate, StockQty, StockValue,
// ReorderLevel).
// A column left unmarked on purpose although it bears the name of a column
// that names a record (or of a master's own key): what it holds and why a
// rename must leave it as it is. An empty `column` stands for every column of
// the table (a work table, refilled by its report).
struct Unmarked
{
    QString table;
    QString column;
    QString reason;
};

struct View
{
    const char *name;
    QString select;
};

struct SeedRow
{
    QString table;
    QVariantList values; // one for every column, in table order
};

const std::vector<Table> &tables();
const std::vector<View> &views();
const std::vector<Unmarked> &unmarkedColumns();
// CREATE INDEX statements for the paths that run over years of data.
QStringList indexStatements();
// Indexes of older files that the program drops at an open: their columns
// changed and they stand under a new name in indexStatements().
QStringList retiredIndexes();

// What the file keeps itself, as it keeps an index: a table worked out from
// other tables and kept by triggers on them, in the statement that writes
// them, whoever writes them. A file written before gains the table, filled
// once by `fill`, as it is opened; the statements pass over what a file
// already has.
// - `PostingTotals`: for each account, group, bill type and month ("yyyy-MM"
//   of BillDate), the sum of the debits and of the credits posted in
//   AccountLedger, so a balance over years reads a few rows per account
//   rather than every posting. Each posting written is added, each removed
//   taken off, each changed (a renamed account among them) moved. Keys are
//   never null (an empty text in a null's place) and compare without regard
//   to case, as the postings do.
// - `AccountTotals`: for each account (AccName, compared without regard to
//   case), the sum of the debits and of the credits of all its postings,
//   kept as PostingTotals is and filled from it: an account's balance over
//   every year is one row, and its balance before a recent day that row
//   less the few months from the day's month on.
// - `SaleTakings`: for each account a sale bill's payment was taken into
//   (Sales."Transaction"), the sum of the payments, kept as bills are
//   written, changed and removed.
// - `SupplierTotals`: for each supplier, the purchases' NetAmount and the
//   payments' PayAmt summed with the count of both (a supplier's balance in
//   the purchase window).
// - `SupplierSheet`: the supplier balance sheet's figures by name (each
//   name a purchase or payment names, and each creditor's account): his
//   purchases and payments counted, what stands in Debit and in Credit
//   (his purchases, receipts, returns' and vouchers' credits; his payments,
//   bills and vouchers' debits), so the sheet reads a page of names in
//   order, a row each (SchemaSupplierSheet.cpp says what moves it).
// - `SaleMonths`: for each month of the bills' BillDate, their BillAmount,
//   GrNo and NetAmount summed (the profit and loss's sales, the sale
//   graph's months).
// - `PartySaleMonths`: for each party (the CName of the bills' slips, as the
//   bills join their slips) and month, the bills counted and their NetAmount
//   and Payment summed, kept by triggers on both Sales and IssueSlips (the
//   client ledger's opening).
// - `PartyBillDays`: each party's bills by day and slip number, counted as
//   the bills join their slips (the client ledger finds a period's bills of
//   the party by the key's range).
// - `PartyItemSlips`: each party's lines by item, slip date and slip number
//   (the slips' CName, their whole IDate): how many, their Quantity and
//   TotalDis summed, their quantities joined by "+" as stored and what they
//   were billed before discount (Amount: AmountRules::billedBeforeDiscount), as the
//   lines join their slips, kept by triggers on both SaleItems and
//   IssueSlips; a slip that names nobody is left out (the goods report
//   reads an item's figures over a period from the key's range).
// - `SaleTaxDays`: the tax of the bills' headers and of their lines summed
//   by day (the first ten characters of BillDate) and tax name (the GST
//   report).
// - `PatientDues`: the bills counted and their amounts due (PnF) summed by
//   patient, age (the bills' CForm column), mobile number and bill-to
//   address, kept to six places, as the patient search groups them.
// - `SaleDays`: for each day of the bills' BillDate, their NetAmount
//   summed, kept as bills are written, changed and removed (the sale
//   graph's days).
// - `SaleItemMonths`: for each month of the bills' BillDate and each
//   category, item code and unit their lines name, the lines' Quantity
//   summed as the bills join their lines, kept as bills and lines are
//   written, changed and removed (the stock analysis' sales).
// - `SaleItemDays`, `PurchaseItemDays`: the same for the bills' and the
//   purchases' lines by day (the first ten characters of the date), keyed
//   by day first (the stock analysis' days at the edges of a period).
// - `SaleItemYears`, `PurchaseItemYears`: the same for the bills' and the
//   purchases' lines by the year of the shop's books (bookYear), keyed by
//   item first (the stock analysis' whole years).
// - `SaleItemTotals`, `PurchaseItemTotals`: the same over the whole history,
//   keyed by category, item code and unit alone (the stock analysis over
//   every year there has been).
// - `UnbilledSlips`: the issue slips that may have no bill: each slip as it
//   is written and each slip whose bill is removed, taken out as it is
//   billed. It holds every pending slip; a read tests each of its few rows
//   against IssueSlips and Sales, since a slip removed stays in it.
// - `CFormCustomers`: for each client name (IssueSlips.CName, without regard
//   to case) the number of C-form bills (cFormBill) of its slips, kept as
//   bills and slips are written, changed and removed, in either order (the
//   C-form window's customers).
// - `UncoveredCFormSlips`: the slip numbers with a C-form bill that no form
//   in CForms covers, exactly, kept as bills and forms are written, changed
//   and removed (the C-form window's pending bills of a client).
//
// Each kept table states once what it follows: `holdsRowsWhen`, a look at a
// row or two of the tables it follows that gives a row when the table cannot
// rightly stand empty: the first row of a table, or the first entry of an
// index whose rows meet the look (a partial index where the table's own do
// not; indexStatements), any other table probed by its index. The open reads
// a kept table's first row and, only where it finds none, this look; where
// the look gives a row the table is filled again. The look finds its row
// however far back it stands and reads the same few pages on years of rows
// as on days, so a table that may rightly stand empty (no C-form bill) is
// filled again wherever a row shows it wrong. An empty look leaves the table
// to the books check. A new kept table declares its look here and is filled
// at the open like the others.
//
// What no index can hold is an absence (a slip without a bill, a C-form bill
// without a form), or a row among nearly all (a line naming a tax where no
// bill does): a table kept of such rows is never empty instead. Its fill
// writes, beside what it follows, one row of its own that no row it follows
// makes and no reader or trigger of it matches: the marker (`marker`, the
// statement writing it where it is missing; `markedBy`, what only that row
// meets, found by the table's index). Only a table emptied whole loses it,
// so the open fills such a table again wherever its marker is missing, an
// older file's once, and needs no look. UnbilledSlips and
// UncoveredCFormSlips mark themselves by the slip number kMarkerSlip, which
// no slip has (a slip's number is a whole number from 1:
// Numbers::documentNumber), SaleTaxDays by a row of no day and no tax.
struct Kept
{
    QString table;
    QStringList statements;
    QString fill;
    QString holdsRowsWhen;
    QString marker = QString();
    QString markedBy = QString();
};
inline constexpr int kMarkerSlip = -1;
const std::vector<Kept> &kept();
// PostingTotals's statements, and its fill, which a rebuild also runs on the
// emptied table.
QStringList keptTotalsStatements();
// AccountTotals's statements: the table and its triggers on AccountLedger.
QStringList accountTotalsStatements();
// The year of the shop's books a stored date (`date`, a column or a row's
// column) falls in, as SQL: "yyyy" of the year from 1 April to 31 March it
// begins in, '' for no date.
QString bookYear(const QString &date);
// Whether the bill `alias` is a C-form bill: CForm '1' on a bill of the
// wholesale window, which alone keeps that meaning there (the retail window
// keeps the patient's age in CForm, so its '1' is a one-year-old). The
// columns stand unqualified where `alias` is empty (an index's rows).
QString cFormBill(const QString &alias);
QString keptTotalsFill();
// PartyItemSlips's rows of the slips whose numbers `slips` (a SELECT)
// gives, written again from their lines: the merge's slips brought in.
QString partyItemSlipsOf(const QString &slips);
// The rows a delivered file holds before the system first starts: the
// administration rows, the 32 built-in account groups and the graph period.
// The financial year and the graph period are the Indian financial year
// (1 April to 31 March) that holds `today`.
std::vector<SeedRow> seedRows(const QDate &today);
// What a new shop needs to pay and bill on its first day, beside the seed
// rows: the account "Cash" under 'Cash-in-hand' and the GST rates of India
// (0, 5, 12, 18 and 28 per cent, as "GST 5" and so on).
std::vector<SeedRow> startingRows();

const Table *findTable(const QString &name);
bool hasColumn(const QString &table, const QString &column);

QString createStatement(const Table &table);
// The column holding a document's own identity (on the table of each kind
// of document whose row is written once, DocumentKinds::Kind::identityTable):
// the file gives it as the row is written, never a store.
QString documentIdentity();
// The column beside it holding the document's revision: given anew by the
// file each time a save changes the document (DocumentKinds::
// identityStatements), never by a store.
QString documentRevision();
// "INSERT INTO t (c1, c2, ...) VALUES (?, ?, ...)": every column by name,
// one ? a column in table order, so an older or a newer file whose table
// holds other columns too still takes the row; the document's identity and
// revision, which the file gives, left out.
QString insertStatement(const Table &table);
QString insertStatement(const QString &table); // one of the file's tables, by name
// "UPDATE t SET c1 = ?, c2 = ?, ... WHERE key = ?": the same columns bound
// in the same order as insertStatement's, then the key. A row written over
// in place keeps its document's revision where nothing of it changes.
QString updateStatement(const QString &table, const QString &key);
// What gives an older file's table (its columns `present`, in any case) the
// columns it lacks at the end of the table, as a column is added: each
// appended in order, so rows inserted by position still fit. None when the
// file lacks none, or lacks one before a column it has (that file is left as
// it is).
QStringList addedColumnStatements(const Table &table, const QStringList &present);

// Names that clash with SQL keywords; each statement that names one quotes it.
const QStringList &reservedNames();
// The name in double quotes when it is reserved, else unchanged.
QString quoteName(const QString &name);

// The administrator that a new database file is delivered with.
inline constexpr const char *kAdminUser = "admin";
inline constexpr const char *kAdminPassword = "admin";

} // namespace Schema
