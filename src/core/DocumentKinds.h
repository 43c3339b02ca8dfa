#pragma once

#include "core/Postings.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

class Save;

// What each kind of document the shop stores consists of: its tables and
// their keys, the rows that tell it from the other kinds in a shared table,
// its posting, its effect on stock and the reset choice that empties it.
// Beside the kinds stand every other table of the file, each with the reason
// it holds no document.
//
// A bill's deletion, the removal of a slip or a purchase, of a voucher, a
// cheque or a day's cash sheet, the resets and the books check of the tests
// walk this register, so a table a kind gains is removed, emptied and
// checked by them at once; the voucher policies take their tables, party
// columns and posting types from here, and a C form's store takes one bill
// off its form as the part the register names. The merge makes a
// stage of each table of a kind it brings in from here, and takes where
// each kind names its party and day. A test fails on a table of the schema
// the register leaves out.
namespace DocumentKinds {

enum class Id {
    RetailBill,
    WholesaleBill,
    Estimate,
    SaleReturn,
    Purchase,
    PurchaseReturn,
    SaleOrder,
    PurchaseOrder,
    Production,
    Payment,
    Receipt,
    Contra,
    Journal,
    DebitNote,
    CreditNote,
    CashSheet,
    Cheque,
    CForm,
};

enum class Stock {
    None,
    TakesOut, // its lines took stock out: removed, they give it back
    BringsIn, // its lines brought stock in: removed, they take it out again
    Makes,    // production: makes one item out of others
};

// The sign a removed line moves its quantity by: 1 gives back what the kind
// took out, -1 takes out what it brought in; 0 for a kind that moves no stock
// or makes, whose reversal follows the product's bill of materials.
double reversal(Stock stock);

// The step of the reset after a back-up that empties a table; Never for a
// table no step empties.
enum class Reset {
    Never,
    Sales,
    Purchases,
    Ledgers,
    Payments,
    Receipts,
    Journals,
    Contra,
    Items,
    PriceHistory,
    CashInHand,
    Returns,
};

// Whose information a table keeps beside the shop's own: the period reset's
// "Delete customer informations" and "Delete Supplier Informations" empty
// every table of theirs, the party master with what only names a party of it
// (the orders, the rates last given).
enum class Parties {
    None,
    Customers,
    Suppliers,
};

// A table that holds a document's rows, found by one key column, and the
// stage of the merge that brings its rows in from another file (0: none).
struct Table
{
    QString name;
    QString key;
    int mergeStage = 0;
    // The columns naming one part of a document that is taken off it alone
    // (a bill on a C form); empty where a document goes only whole.
    QStringList part = {};

    // " FROM <table> WHERE <key> = ?": the document's rows, by one bound key.
    QString byKey() const;
};

// How a kind's postings name it (a Postings::Document): the type, the bill
// type (fixed, or the column that holds it) and the column holding the
// number, all on one row of `table`, which shares the kind's key.
struct Posting
{
    QString type; // AccountLedger.Type; empty when the kind posts nothing
    QString billType;       // the fixed BillType; empty when `billTypeColumn` gives it
    QString billTypeColumn; // the column holding BillType (or the bill's type)
    QString billNoColumn;
    QString table; // where the columns stand: the header, or the bill a return is of
    // The returns of a sale bill post as Postings::saleReturnOf the bill's type
    // and number, since bills of two types may share a number.
    bool returnsOfBill = false;

    bool posts() const { return !type.isEmpty(); }
    // The document of a row holding these two columns' values (`billType`
    // unused for a fixed bill type).
    Postings::Document documentOf(const QString &billType, const QString &billNo) const;
    // The documents of the rows of `table` that `where` selects, as an SQL
    // SELECT of Type, BillType and BillNo for Postings::removeDocuments: for
    // each row what documentOf gives, a row never numbered passed over (it
    // posted nothing). Appends to `values` what it binds before the
    // condition's own values, which the caller appends after.
    QString documentsOf(const QString &where, QVariantList &values) const;
    // What reset removes: every posting of the type, or of the fixed bill type.
    Postings::DocumentType documentType() const;
};

// A numbering series kept in the single row of settings: its mode, prefix
// and start columns, and where the numbers it gives stand (a bill type's
// numbers share Sales with the other types: `condition` tells its rows).
struct Series
{
    QString name; // the bill type ("TAX" ...), or what it numbers
    QString mode;
    QString prefix;
    QString start;
    QString table; // empty: a series whose numbers nothing stores
    QString numberColumn;
    QString condition; // on `table`'s bare columns; empty: every row
    // Purchase ids are numbers: a candidate is the bare number, compared as one.
    bool numeric = false;
};

struct Kind
{
    Id id;
    QString name;
    // The header first (the row that names the document), then its lines and
    // any other row stored under the same key.
    std::vector<Table> tables;
    // The table of its lines, whose rows moved stock; empty when it has none.
    QString lines;
    // An SQL condition on the header telling this kind's rows from the other
    // kinds that share it, "%1" standing for the table's alias and a dot;
    // empty when the kind has the table to itself.
    QString condition;
    Posting posting;
    Stock stock = Stock::None;
    Reset reset = Reset::Never;
    // The series of settings its numbers come from (a retail-window bill
    // takes the "RETAIL" or the "TAX" one); empty when it is numbered past
    // its own greatest key.
    QStringList series;
    // Its documents take the issue-slip counter of settings as their key.
    bool slips = false;
    // Where a document names its party and its day: the table (the header,
    // or the rows that name them) and its two columns; no party column for a
    // kind that names none. A merge tells two documents of one key apart by
    // them.
    struct Named
    {
        QString table;
        QString party;
        QString date;
    };
    Named named;
    // Whose information its documents are, gone with the parties' master.
    Parties parties = Parties::None;

    const Table &header() const { return tables.front(); }
    // The table whose row names the document and is written once, as the
    // document is first stored, and changed in place after (a bill's slip,
    // a purchase's master; the header where nothing else names it): its
    // column Schema::documentIdentity() holds the document's identity, one
    // on each of its rows.
    const QString &identityTable() const
    {
        return named.table.isEmpty() ? header().name : named.table;
    }
    // Whether a merge brings its documents in from another file: each of its
    // tables then has its stage.
    bool merged() const { return header().mergeStage != 0; }
    // The condition over `alias` ("S", or empty for the bare column names),
    // in parentheses; "1" when the kind needs none.
    QString where(const QString &alias = QString()) const;
};

// A table that holds no document: a master (standing data the documents
// name) or a work table (refilled by a report, scratch, or a log).
struct Listed
{
    QString name;
    QString reason;
    Reset reset = Reset::Never;
    Parties parties = Parties::None;
};

const std::vector<Kind> &kinds();
const Kind &of(Id id);
// The kinds whose header is `table` (the three sale bills share Sales).
std::vector<const Kind *> withHeader(const QString &table);
// The kinds whose posting stands on a row of `table`: a sale bill's own and
// its returns'.
std::vector<const Kind *> postingOn(const QString &table);

// The numbering series of the documents, in the order the period reset
// renumbers them.
const std::vector<Series> &numberingSeries();
// Every series the settings row keeps: the item codes' ("item code"), the
// documents' and the quotations' ("quotation", which number nothing stored).
const std::vector<Series> &settingsSeries();
// A series of settingsSeries by name (a bill type, "item code" ...); none for
// another name.
const Series *seriesNamed(const QString &name);
// The column of settings that counts the issue slips.
QString slipCounter();

const std::vector<Listed> &masterTables();
const std::vector<Listed> &workTables();
// The table of every kind's postings.
QString postingsTable();

// The tables emptied by a reset step, once each in register order: its
// kinds' tables, then its master and work tables.
QStringList tablesOf(Reset step);
// The tables of the parties' information, once each in register order: the
// master and work tables, then the tables of the kinds.
QStringList tablesOf(Parties parties);
// The postings a reset step removes with its kinds.
std::vector<Postings::DocumentType> postingsOf(Reset step);

// The tables of the kinds' identities (Kind::identityTable), once each in
// register order.
QStringList identityTables();
// The tables whose rows are no document but are each known by an identity
// of their own, as a document is, through the same triggers, record of the
// removed and derivation for an older file: an opening row (which a reset
// or a deletion adds what it carries to, in place) and a stock correction.
// A merge tells another file's row held here by it, whatever its quantity
// has come to since.
QStringList rowIdentityTables();
// The table where the identities of the documents removed stand.
QString removedTable();
// The table of what each removed document carried into the openings
// (DocumentCarries), made with the table of the removed ones.
QString carriesTable();
// What keeps the documents' identities, run as a file is made and at every
// open (each CREATE ... IF NOT EXISTS): the tables of the removed ones and of
// what they carried and,
// on each identity table and each of rowIdentityTables(), a trigger giving a row written without an
// identity a new random one (or one written with an identity taking it off
// the removed), one refusing a change of an identity once given, and one
// recording the identity of a row deleted as removed. Every store, the
// resets, the deletions and the merge write through them; none gives or
// records an identity itself.
// With them, the table of earlier revisions (revisionsTableStatement).
QStringList identityStatements();
QString revisionsTableStatement();
// What gives each document its revision (Schema::documentRevision(), on the
// rows of its identity table), run by each connection of this program that
// writes a file holding the table of earlier revisions (revisionsTable:
// DocumentRevisions, every revision a document had before its present one,
// and the last of one removed), as TEMP triggers: the revision is the
// transaction's (documentrevision(), the program's own function), so a file
// written by another program keeps no triggers it could not run. On each
// identity table, a trigger giving
// a row written without a revision one (none while they are set aside), one giving the row the transaction's
// revision (Database::RevisionsAside) when a column of what it says changes,
// one recording the revision a row leaves behind (never one made by the same
// transaction, which nobody saw) and one recording a removed row's last; and
// on each other table of the document's kind, a trigger revising the
// document when a row of it is written, changed or taken off. While
// revisions are set aside nothing is revised or recorded: a reset's or a
// deletion's documents go, as the record of removed ones and of carries says.
QStringList revisionStatements();
QString revisionsTable();
// The revision the open of a file written before revisions gives each of its
// documents ("older"): alike in every copy of that file, so the first change
// a copy makes is told from its documents as they stood.
QString olderRevision();
// What the register's own triggers do as each row of `table` goes, for a
// change that takes every row at once: `record` (empty for a table whose
// rows are known by no identity) records every row's identity as removed,
// as the trigger `recordedBy` would one at a time, and is run before the
// rows go where the file holds that trigger; `triggers` names, each with
// the statement making it again, the register's triggers on a row going that may then
// stand aside while the rows go: the identity's record and, while
// revisions are set aside (`revisionsAside`: Database::RevisionsAside),
// the connection's revision triggers, which then do nothing. With none on
// the table, SQLite empties it whole, its indexes with it, rather than
// row by row.
struct WholeRemoval
{
    struct Trigger
    {
        QString name;
        QString made;
    };
    QString record;
    QString recordedBy;
    std::vector<Trigger> triggers;
};
WholeRemoval wholeRemoval(const QString &table, bool revisionsAside);
// What gives each document (and each row of rowIdentityTables()) a file of
// an older program stored without an identity one, at the open that brings
// the file up to date: derived from what is stable in it within that file,
// so that two copies of one older file name their shared documents alike:
// the file's identity as it stood (run before the file is given one), the
// table, the document's key and the row's place among its rows; with what
// the row says besides, where the file had no identity either (two shops'
// older files then share no name but for a row alike in every value). A
// file up to date finds no such row through the index of the identities.
QStringList derivedIdentityStatements();
// The one derivation of those identities, shared by that open and by a
// merge that reads an older file as it stands: the SQL giving the identity
// of the row of `table` (one of identityTables()) it is evaluated on, the
// table named by its own name; `file` the SQL of the file's identity as it
// stood (fileIdentitySql(), or '' where the file's settings hold none).
// For a table of rowIdentityTables(), the same over the row's key columns
// (an opening row's item, category and batch). Empty for a table that is
// none of them.
QString derivedIdentity(const QString &table, const QString &file);
QString fileIdentitySql();
// The form of a derived identity: every one begins "older/"; one derived
// where the file had no identity either, from what the row says, begins
// "older//", and names a document only as far as what it says does.
bool identityDerived(const QString &identity);
bool identityFromContent(const QString &identity);
// Inside the caller's Save: the identity of the document of `kind` stored
// under `key` (its first row); null where it is not stored or has none.
// A store that writes a document again in place of its rows (a voucher
// saved over) writes it under this identity, so it stays the document it
// was.
std::optional<QVariant> identityOf(Save &save, const Kind &kind, const QVariant &key);

// Inside the caller's Save. The documents the kind's postings name for the
// document stored under `key` (none when it posts nothing or is not stored,
// one for each matching header row); nullopt when the read failed.
std::optional<std::vector<Postings::Document>> documents(Save &save, const Kind &kind,
                                                         const QVariant &key);
// What documents() gives for every kind posting on `table` (postingOn), read
// by one statement where those kinds find their row by one key column, as
// the sale bills and their returns do: kind by kind, in register order.
std::optional<std::vector<Postings::Document>> documentsOn(Save &save, const QString &table,
                                                           const QVariant &key);
// A SELECT of the Type, BillType and BillNo of every document the postings
// name that no stored document of a kind of the register holds: its
// header row by the number (and bill type) within the kind's own rows, or
// for returns the bill the number names with returns stored under its key.
// Appends the values it binds to `values`. Walks the postings' documents
// once (ixAccountLedgerDocument), each looked up by one index.
QString unheldPostingsSql(QVariantList &values);
// The kinds whose postings a removal of `type` takes: of its type, and of
// its bill type where it names one.
std::vector<const Kind *> postingAs(const Postings::DocumentType &type);
// Of the stored documents of `kinds` whose row of their posting's table
// `where` selects (its bare columns; "1" for every one, its values
// `whereValues`): a SELECT of the Type, BillType and BillNo their postings
// are named by (as Posting::documentsOf gives them), with each one's own
// Identity, the TableName it stands in and the Weight of its share in them,
// for a carry to record what each document carried: 1, but for a bill's
// returns, which post as one pair of the bill, each its total's share.
// Appends the values it binds to `values`.
QString identifiedDocumentsSql(const std::vector<const Kind *> &kinds, const QString &where,
                               const QVariantList &whereValues, QVariantList &values);
// Removes those postings through Postings.
bool removePostings(Save &save, const Kind &kind, const QVariant &key);
// Deletes the document's rows from every table of the kind.
bool removeRows(Save &save, const Kind &kind, const QVariant &key);
// Deletes one part of a document: the rows of the kind's tables whose part
// columns (Table::part) hold `part`'s values, under `key`, or under whichever
// document holds them when `key` is null (a part moved to another document).
bool removePart(Save &save, const Kind &kind, const QVariantList &part,
                const QVariant &key = QVariant());

} // namespace DocumentKinds
