#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "sales/SaleLineEditor.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The header of a purchase bill as its boxes hold it: the purchase id as
// typed (a blank prefix allowed), numbers as typed text, read by their
// leading number.
struct PurchaseHeaderEntry
{
    QString pid;
    QDate date;
    QString supplier;
    QString invoiceNo;
    QString godown;
    QString orderNo;
    // The totals boxes.
    QString taxType; // the bill tax type, a Tax description
    QString taxAmount;
    QString discountPercent;
    QString discountAmount;
    QString carrying;  // carrying cost
    QString transport; // transport charges
    QString netPayable;
};

// The line editor of a purchase bill: the line being entered or changed, as
// its boxes hold it, and the line picked from the bill's grid while it is
// being changed (the pick's purchase id, category, item code, batch,
// quantity and free quantity).
struct PurchaseLineEntry
{
    QString category;
    QString itemCode;
    QString description;
    QString unit;
    QString batchNo;
    QDate expiry;
    QString quantity;
    QString freeQty;
    QString mrp;
    QString rate;
    QString discountPercent;
    QString discountAmount;
    QString taxType;
    QString taxAmount;
    QString total;
    std::optional<PickedLine> picked;
};

// A stored line of a purchase, as the bill's grid shows it.
struct PurchaseLine
{
    QString category;
    QString itemCode;
    QString description; // empty when the item is no longer in the master
    QString unit;
    QString batchNo;
    QDate expiry;
    double mrp = 0;
    double rate = 0;
    double quantity = 0;
    double freeQty = 0;
    double discountPercent = 0;
    double discountAmount = 0;
    QString taxType;
    double taxAmount = 0;
    double total = 0;
};

// The figures of a bill's totals frame worked out from its lines and boxes.
struct PurchaseTotals
{
    double totalQuantity = 0;
    double grandTotal = 0;
    double taxAmount = 0;
    double netPayable = 0;
};

// A stored purchase as the window shows it again.
struct ReopenedPurchase
{
    // Whether the purchase id has a header row; without one the header is
    // left empty and there are no lines.
    bool found = false;
    // Whether the purchase was saved (a Purchase row): the totals boxes hold
    // its stored figures; otherwise they are empty.
    bool saved = false;
    PurchaseHeaderEntry header;
    std::vector<PurchaseLine> lines;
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
    // takes a picked line out (its quantity and free quantity leave its own
    // batch and item), records the editor's line (merged into an equal line
    // of the bill: quantity, free quantity, discount, tax and total add up),
    // raises the batch and the item by quantity + free quantity (a new batch
    // row carries the expiry) and logs a rise of the MRP. Done, the editor
    // is emptied and leaves the picked line.
    ActionResult addLine(const PurchaseHeaderEntry &header, PurchaseLineEntry &line);

    // The grid pick: the stored line into the editor with its key; the
    // editor then changes that line. False when the line is not stored (the
    // editor is then in add mode).
    Loaded<bool> pickLine(const PurchaseHeaderEntry &header, const PurchaseLine &shown,
                          PurchaseLineEntry &line);

    // "&Delete": the picked line goes and gives back what it brought into
    // stock; when the bill is left without lines the user may delete the
    // purchase id too (its header, totals row and postings), and the header
    // is then emptied. The editor is emptied once the user has answered.
    ActionResult deleteLine(PurchaseHeaderEntry &header, PurchaseLineEntry &line, const Ask &ask);

    // "&Save": refuses, writing nothing, an id without a header row, an
    // empty supplier and one that is no account. Then in one transaction:
    // the header row from the header, the Purchase row with `user` and the
    // totals worked out from the stored lines and the boxes, and the bill's
    // posting pair ('Purchase Accounts' debited, the supplier credited with
    // the net payable), replacing any pair the bill had before.
    ActionResult save(const PurchaseHeaderEntry &header, const QString &user);

    // The purchase of an id: header, lines and the stored totals, with the
    // net payable worked out from them.
    Loaded<ReopenedPurchase> openByPurchaseId(qint64 pid);
    // The purchase the supplier's invoice was saved under. An invoice that
    // was not saved for that supplier gives the header and lines of
    // `currentPid` with empty totals boxes.
    Loaded<ReopenedPurchase> openByInvoice(const QString &supplier, const QString &invoiceNo,
                                           qint64 currentPid = 0);

    // The stored lines of a purchase in the order they were written, with
    // their total quantity and grand total.
    Loaded<std::vector<PurchaseLine>> lines(qint64 pid);

    // The net payable of the totals frame: the grand total less the discount
    // amount in whole units, the bill tax (worked out at `taxRate` percent
    // of that when the bill tax type names a Tax row, else `shownTax`), the
    // carrying cost and the transport charges, in whole units.
    static PurchaseTotals totals(const std::vector<PurchaseLine> &lines, double discountAmount,
                                 std::optional<double> taxRate, double shownTax, double carrying,
                                 double transport);

    // The purchase id a header's box names (0 when none).
    static qint64 purchaseId(const QString &typed);

private:
    Loaded<std::optional<double>> taxRate(const QString &description);

    Database &m_db;
};
