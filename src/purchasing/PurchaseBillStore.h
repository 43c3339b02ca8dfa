#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "purchasing/PurchaseBillService.h"
#include "purchasing/PurchaseBillTotals.h"
#include "trade/ListedLines.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// A stored purchase as the window shows it again.
struct ReopenedPurchase
{
    // Whether the purchase id has a header row; without one the header is
    // left empty and there are no lines.
    bool found = false;
    // Whether the purchase was saved (a Purchase row): the totals hold its
    // stored figures; otherwise they are 0 and the window leaves the typed
    // boxes empty.
    bool saved = false;
    PurchaseHeader header;
    std::vector<StoredPurchaseLine> lines;
    // The totals: the stored figures (0 when not saved) with the
    // grand total of the lines and the net payable worked out from them.
    PurchaseTotals totals;
};

// The saving and reopening of purchase bills: a line added, changed or
// deleted with its stock and MRP log, the bill's totals row and postings,
// and a stored purchase read back by its id or by its supplier's invoice.
// Each change is one transaction; its questions are asked before it begins.
class PurchaseBillStore
{
public:
    explicit PurchaseBillStore(Database &db) : m_db(db) {}

    // A Yes/No question put to the user; true for Yes.
    using Ask = std::function<bool(const QString &question)>;

    // "&Add", and "&Update" while a picked line is in the editor: checks the
    // header and the editor, then in one transaction writes the header row,
    // takes a picked line out (the quantity and free quantity it holds leave
    // its own batch and item), records the editor's line with the quantities
    // as typed to three decimals (merged into an equal line of the bill:
    // quantity, free quantity, discount, tax and total add up), raises the
    // batch and the item by quantity + free quantity (a new batch row carries
    // the expiry) and logs a rise of the MRP. Done, the editor is emptied
    // and leaves the picked line. A picked line with returns is not changed.
    ActionResult addLine(const PurchaseHeader &header, PurchaseLine &line);
    // What addLine refuses of the header and the editor, before it writes.
    std::optional<ActionResult> addRefusal(const PurchaseHeader &header, const PurchaseLine &line);

    // The grid pick: the stored line into the editor with its key; the
    // editor then changes that line. False when the line is not stored (the
    // editor is then in add mode).
    Loaded<bool> pickLine(const PurchaseHeader &header, const StoredPurchaseLine &shown,
                          PurchaseLine &line);

    // "&Delete": the picked line goes and gives back what it brought into
    // stock; when the bill is left without lines the user may delete the
    // purchase id too (its header, totals row and postings), and the header
    // is then emptied. The editor is emptied once the user has answered. A
    // line with returns is not removed.
    ActionResult deleteLine(PurchaseHeader &header, PurchaseLine &line, const Ask &ask);

    // The supplier or the date typed over on a purchase already stored (one
    // with a line): checked as a line's Add checks them (a supplier that is
    // an account, an invoice no other purchase of his holds), then the
    // purchase stated whole from the header, as after any change of it: its
    // returns take a new supplier or invoice with it, as every change does.
    // A purchase not yet stored, or whose header reads as stored, writes
    // nothing.
    ActionResult changeHeader(const PurchaseHeader &header);

    // "&Save": refuses, writing nothing, an id without a header row, an
    // empty supplier, a totals box out of its range and a supplier that is
    // no account. Then in one transaction:
    // the header row from the header, the Purchase row with `user` and the
    // totals worked out from the stored lines and the boxes (the discount,
    // the bill tax and the charges of `boxes`), and the bill's
    // posting pair ('Purchase Accounts' debited, the supplier credited with
    // the net payable), replacing any pair the bill had before.
    ActionResult save(const PurchaseHeader &header, const PurchaseTotals &boxes,
                      const QString &user);

    // The purchase of an id: header, lines and the stored totals, with the
    // net payable worked out from them.
    Loaded<ReopenedPurchase> openByPurchaseId(qint64 pid);
    // The purchase the supplier's invoice was saved under. An invoice that
    // was not saved for that supplier gives the header and lines of
    // `currentPid` with totals of nothing typed.
    Loaded<ReopenedPurchase> openByInvoice(const QString &supplier, const QString &invoiceNo,
                                           qint64 currentPid = 0);

    // The stored lines of a purchase in the order they were written.
    Loaded<std::vector<StoredPurchaseLine>> lines(qint64 pid);
    // The same lines as the bill's grid lists them, by one read: the lines,
    // the cells of their rows (the serial, then each field from the
    // category on, the expiry as "MM-YY", an empty field blank) and the
    // totals row's figures from kFirstTotalColumn on
    // (PurchaseBillTotals::gridRow).
    Loaded<ListedLines<StoredPurchaseLine>> listLines(qint64 pid);

    // Why the purchase `pid` may not be taken off whole, as deleting each of
    // its lines would take it: goods of it returned to the supplier, or goods
    // of a line gone out since (sold, sent back, counted lower). None when it
    // may go; a failed read as a failure.
    static std::optional<ActionResult> removalRefusal(Database &db, qint64 pid);
    // Inside the caller's Save, the purchase `pid` taken off whole: each line
    // gives back what it brought into stock (its batch keeping the category
    // its bills name), then its pair, totals, lines and header go. Its
    // refusal is not looked at; false on a failure, which the Save holds.
    static bool remove(Save &save, qint64 pid);

private:
    Loaded<std::optional<double>> taxRate(const QString &description);

    Database &m_db;
};
