#pragma once

#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

class Save;

// What a reset or a deletion of documents takes out of the stock register,
// carried into the opening stock batch by batch. The register of an item
// reads its opening from OpeningStock and its movements from the documents;
// its closing stock is the batches, which a deletion leaves as they stand
// (the goods came in or went out all the same). So each batch's opening row
// of the category takes what the deleted documents moved the batch by, and
// opening + in - out still reaches the closing stock for every item.
//
// Each document counts as the register counts it: a sale line and its
// returns by the rule of the window that sold the bill, in the line's
// category; a purchase line with its free quantity in its own; a return to
// the supplier in the category its batch belongs to. A purchase's returns
// go with it (`purchaseReturnsOf`), or the register would count goods sent
// back against a purchase it no longer shows.
//
// The carry runs inside the caller's Save, before the documents go: it
// reads them, and the batch's category, as they stand. It records each gone
// document's share of each batch's carry against the opening row that took
// it (DocumentKinds::carriesTable), so that a merge of the file into
// another counts each document once: one record a document, its shares
// packed (`packed`).
namespace StockCarry {

// What one document carried into one batch's opening row: the row's own
// identity and the quantity.
struct Share
{
    QString opening;
    double quantity = 0;
};

// A document's shares as its record keeps them, in one text: each share
// its identity's length, a colon, the identity, the quantity and a
// semicolon ("3:a/b-2.5;"), so that no identity can be read apart wrongly.
QString packed(const std::vector<Share> &shares);
// The shares `packed` wrote; none when the text is not such a pack.
std::optional<std::vector<Share>> unpacked(const QString &text);

// Documents chosen by a SELECT of their keys with its bound values; an
// empty `keys` stands for every document of the kind.
struct Chosen
{
    QString keys;
    QVariantList values;
};

// The documents a deletion removes, each kind by its own key: the bills'
// slips (their lines and their returns), returns of goods sold alone (by
// their bill's slip), purchases (by PID) and returns to suppliers (by
// rowid).
struct Gone
{
    std::optional<Chosen> slips;
    std::optional<Chosen> saleReturns;
    std::optional<Chosen> purchases;
    std::optional<Chosen> purchaseReturns;
};

// Adds to each batch's opening row of its category what the gone documents
// moved it by (a row made where the item has none for the batch, at the
// batch's last purchase rate, or the item's, with its expiry); a purchased
// batch keeps an opening row in its category even when its purchases and
// their returns cancel, as the batch belongs to the category its rows name,
// and so does a batch two or more documents moved by what cancels.
// False when a statement failed; the save holds the failure.
bool intoOpenings(Save &save, const Gone &gone);

// The rowids of the returns to suppliers of the chosen purchases: each
// names its purchase by the supplier and the supplier's invoice.
Chosen purchaseReturnsOf(const Chosen &purchases);

// The chosen purchases and their returns carried into the opening stock,
// and the returns deleted; the purchases themselves are the caller's to
// delete, next, in the same Save.
bool purchasesWithTheirReturns(Save &save, const Chosen &purchases);

} // namespace StockCarry
