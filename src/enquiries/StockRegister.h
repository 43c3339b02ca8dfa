#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "core/Loaded.h"
#include "core/ReportRun.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The stock register of one item over the whole life of the books: its
// opening stock, what came in, what went out, its stock now, and the
// purchase and sale lines behind them. Nothing here has a period.
class StockRegister
{
public:
    // `businessMode` is the company's type: a "RETAIL" shop counts a sale
    // under a pack unit in packs.
    StockRegister(Database &db, QString businessMode)
        : m_db(db), m_businessMode(std::move(businessMode))
    {
    }

    // One SELECT with its ORDER BY and its values, for a PagedList.
    struct Query
    {
        QString sql;
        QVariantList values;
    };

    // Every category of the items, in order.
    Loaded<QStringList> categories();
    // Empties StockDetails, as the window does when it opens.
    ActionResult clearDetails();

    // The items of a category that are not discontinued and whose
    // description starts with `typed` (all of them for an empty text), by
    // description: an empty row number, the code (the key), the description.
    static Query items(const QString &category, const QString &typed);
    static QStringList itemCaptions();
    static QList<int> itemWidths();

    // The four figures as the window shows them, each from every movement
    // of the item's stock in its category: in, purchases with their free
    // quantity, goods returned against sales, production made and corrections
    // counted up; out, sales, returns to suppliers, production used and
    // corrections counted down (a bill line's or a sale return's quantity by
    // the rule of the window that sold its bill: packs of a pack unit at the
    // counter, so 3 tablets of a strip of 20 count 0.15); the closing stock
    // the batches of the category. Incomings and Outgoings are the totals of
    // incomingLines and outgoingLines. Each is shown to the hundredth so that
    // opening + incomings - outgoings reads as the closing stock shown: where
    // the movements account for the batches, that closing is the other three
    // reckoned (within a hundredth or two of the batches' stock, where
    // fractions of packs round apart); where they do not, the batches' own
    // stock. A bill line's free quantity takes no stock.
    // `found` is false when the item has no ItemInfo row under the category;
    // Incomings, Outgoings and Closing Stock are then blank.
    struct Figures
    {
        QString opening;   // a number, "0" when there is no opening stock
        QString incomings; // the quantity come in, empty when nothing ever came in
        QString outgoings; // the quantity gone out
        QString closing;   // the stock of the category's batches, empty when none
        bool found = true;
        // The same as figures, exact.
        double openingStock = 0;
        double in = 0;
        double out = 0;
        double closingStock = 0;
    };
    Loaded<Figures> figures(const QString &category, const QString &itemCode);

    // Every movement the Incomings count (the purchase lines, the goods
    // returned against sales, production made, the counts that raised a
    // batch) and every movement the Outgoings count (the bill lines, the
    // goods returned to suppliers, what production took, the counts that
    // lowered a batch), each as an empty row number, the date, the document
    // (a purchase's number, a bill's, a sale return's "Return " and its
    // bill, a return to a supplier's "Return " and its slip, a production
    // voucher's "Production " and its number, a count's "Count"), the MRP,
    // the quantity the figure counts (a purchase line's with its free goods,
    // a sale line's in packs where its bill counts packs), the unit and the
    // batch, by date. The quantity is column 4; its total is the figure.
    static Query incomingLines(const QString &category, const QString &itemCode);
    static Query outgoingLines(const QString &category, const QString &itemCode);
    static QStringList lineCaptions();
    static QList<int> lineWidths();
    static constexpr int kQuantityColumn = 4;

    // How many packs `quantity` sold under `unit` makes: a retail shop
    // divides by a pack unit's leading number, every other shop by 1.
    static double packNumber(const QString &businessMode, const QString &unit);

    // The stock report's lines in StockDetails, in one Save: an 'INCOMING'
    // row per purchase line, an 'OUTGOING' row per sale line (the patient in
    // a retail shop, the party in any other), the item's closing row dated
    // `today` and the blank closing row. An empty `itemName` (no item
    // chosen) is refused with "No Item Seleted" and writes nothing.
    ActionResult fillDetails(const QString &category, const QString &itemCode,
                             const QString &itemName, const QDate &today);
    // The print as a report's run: fillDetails as its work, then what
    // StockDetails holds; an empty `itemName` refused before any work.
    ReportRun details(const QString &category, const QString &itemCode, const QString &itemName,
                      const QDate &today);
    // What StockDetails holds, in the order written, as the print lists it.
    static QString detailsSql();
    static QStringList detailCaptions();

private:
    Database &m_db;
    QString m_businessMode;
};
