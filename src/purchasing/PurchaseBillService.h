#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "core/Loaded.h"
#include "core/NumberRanges.h"
#include "trade/PickedLine.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// The header of the purchase bill as its boxes hold it, the hidden value
// holders included.
struct PurchaseHeader
{
    QString pid;        // TxtPID: the prefix (blank or digits) and the number
    QString supplier;   // CmbSupplier
    QString invoiceNo;  // txtInvNo
    QDate date;         // DTPDate
    QString godown;     // CmbLocation: always the first godown by name
    QString orderNo;    // CmbPONo
    QString billTaxType = QStringLiteral("TAX"); // CmbTaxType
    QString oldPurchase; // CmbOldPurchase: the id whose totals a reopen loads

    // The purchase id as the number every table stores it as; 0 when the
    // box names none.
    qint64 purchaseId() const;
};

// The line editor's values as its boxes hold them, the figures as numbers:
// none for a box left empty, NaN for a typed text that holds no number
// (NumberRanges::typedNumber), which the store's range check refuses with
// the box's message and focus. Setting the item key is what the item
// look-up answers; Calculation derives the discount, the tax and the total.
// While a line picked from the bill's grid is being changed, `picked` holds
// its key and what it brought into stock: the editor is then in update mode.
struct PurchaseLine
{
    QString category;    // CmbCategory (hidden)
    QString itemCode;    // CmbItemCode (hidden)
    QString description; // TxtDescription
    QString unit;        // CmbUnit
    QString batchNo;     // txtBatchNo
    QDate expiry;        // DTPExp: the first of the expiry month
    std::optional<double> quantity;        // TxtQuantity
    std::optional<double> freeQty;         // txtFreeQty
    std::optional<double> mrp;             // TxtMRP
    std::optional<double> rate;            // TxtRate
    std::optional<double> discountPercent; // txtDisVal
    std::optional<double> discountAmount;  // txtTotDisc
    QString taxType;                       // CmbmTaxType
    std::optional<double> taxAmount;       // txtMTaxAmount
    std::optional<double> total;           // TxtTotalCost
    // How the figures came, which is how they show: from a stored line
    // (plain number text), or reckoned without a tax rate (the discount with
    // two places, the tax and the total plain) or with one (all three with
    // two places).
    enum class Reckoned { Stored, Untaxed, Taxed };
    Reckoned reckoned = Reckoned::Stored;
    std::optional<PickedLine> picked;

    // The line's discount, tax and total by AmountRules::purchaseLine; a
    // figure that is none or no number counts as 0. `taxRate` is the rate
    // of the line's tax description, none when no Tax row has it (the tax
    // is then 0).
    void calculate(std::optional<double> taxRate);
    // Empties the editor, keeping the discount percent and the expiry month,
    // and leaves the picked line (add mode); the emptied line reckons again as
    // a line of nothing without tax.
    void blank();

    // A figure as the editor shows it: the discount with two places once
    // reckoned, the tax and the total with two on a taxed line; figures
    // brought from a stored line, and an untaxed line's tax and total, as
    // plain number text.
    static QString discountShown(const PurchaseLine &line, double figure);
    static QString taxedShown(const PurchaseLine &line, double figure);
};

// The totals under the bill grid, in numbers: the window reads its boxes
// into them (a typed box that holds no number reads as
// NumberRanges::typedNumber has it, which the save refuses) and formats them
// only to show them.
struct PurchaseTotals
{
    double totalQuantity = 0;   // LblTotQty
    double grandTotal = 0;      // LblGrandTotal
    double discountPercent = 0; // TxtDiscount
    double discountAmount = 0;  // TxtTotalDiscount
    double taxAmount = 0;       // TxtTotalTax (hidden)
    double carrying = 0;        // TxtOctroi
    double transport = 0;       // TxtPnFCharges
    double netPayable = 0;      // TxtNetPayable: whole rupees

    // The discount pair from the box being edited, then the tax and the net
    // payable by AmountRules::purchaseBillTotals; without a Tax row for the
    // bill's tax type the tax keeps its value. The one rule of the bill's net
    // payable: the window's boxes and a save or a reopen all work it out
    // here. A typed figure that holds no number counts as 0 here.
    void grCalculation(bool percentActive, bool amountActive, std::optional<double> billTaxRate);
};

// The discount, tax and total boxes a purchase line and a purchase return
// share, in this order: each may be empty, a typed one within its range
// ("Please enter a valid Disc%." and the like, the focus on the box; a total
// out of range goes to `totalFocus`). The first refusal, nullopt when they
// all hold.
std::optional<ActionResult> discountTaxTotalRefusal(const NumberRanges::Box::Typed &percent,
                                                    const NumberRanges::Box::Typed &discount,
                                                    const NumberRanges::Box::Typed &tax,
                                                    const NumberRanges::Box::Typed &total,
                                                    const QString &totalFocus);

// The rules of the purchase bill window: its lists, New Purchase and the
// purchase ids, the supplier's balance and discount, the bill grid's rows,
// the item searches and the pick, the item look-up and the line and bill
// arithmetic. Every value reaches the database bound.
class PurchaseBillService
{
public:
    explicit PurchaseBillService(Database &db) : m_db(db) {}

    // What the window's lists offer.
    struct Lists
    {
        QStringList suppliers; // the purchase bill's parties by name
        QStringList units;
        QStringList taxes;     // for the bill tax type and the line tax
        QString godown;        // the first godown by name; empty when there is none
    };
    Loaded<Lists> showData();

    // New Purchase: the purchase id of the next bill, or none when the
    // numbering is manual. Automatic numbering starts at the count of
    // purchases + the start + 1 and steps past every id a PurchaseMaster row
    // holds. A prefix of blanks or digits goes in front of the number; any
    // other prefix cannot stand in a number and is left out.
    struct NewPurchase
    {
        bool manual = false;
        QString pid; // empty when manual
    };
    Loaded<NewPurchase> newPurchase();

    // A supplier picked from the list: his balance, what the shop owes him
    // as his statement closes (none when neither an opening nor a movement
    // stands behind it), and his default line discount
    // (LedgerGroup.MaximumDays; none without one).
    struct SupplierFacts
    {
        std::optional<double> balance;
        std::optional<double> discount;
    };
    Loaded<SupplierFacts> chooseSupplier(const QString &supplier);

    // The rate of a tax description; none when no Tax row has it.
    Loaded<std::optional<double>> taxRate(const QString &description);
    Done Calculation(PurchaseLine &line);
    Done GrCalculation(PurchaseTotals &totals, const QString &billTaxType, bool percentActive,
                       bool amountActive);

    // The bill grid's rows of a purchase id, fields in the grid's columns from
    // column 1 (the expiry as "MM-YY"), then the stored expiry: one per
    // stored line, in the order added, each joined to its own item by
    // category and code. Its captions and widths, and the columns its totals
    // row totals (PurchaseBillTotals::gridRow).
    Loaded<Rows> gridRows(qint64 pid);
    static QStringList gridCaptions();
    static QList<int> gridWidths(); // twips
    static constexpr int kFirstTotalColumn = 9;
    static constexpr int kLastTotalColumn = 15;

    // The item search. The default lists the purchase lines expiring more than
    // 60 days after `today` of the batches of each item code's two
    // latest-expiring such lines (every line tied on the second place
    // counts), latest first, and an item never bought once, without a batch;
    // `showAll` lists every matching item with each of
    // its purchase lines, or once without them. The item's stock comes at
    // two decimals, as every stock figure is shown.
    struct Query
    {
        QString sql;
        QVariantList values;
    };
    static Query search(const QString &typed, bool showAll, const QDate &today);
    enum SearchColumn {
        Serial, Category, ItemCode, Description, Pack, Stock, Mrp, PurchaseRate,
        BatchNo, Expiry, Gst, Rack
    };
    static QStringList searchCaptions();
    static QList<int> searchWidths(); // twips

    // A row picked from the search list into the editor: the item, pack, MRP,
    // rate, batch, the first of the expiry month (a year from `today` when the
    // row has no expiry), the tax and a quantity of 1, then Calculation. The
    // free quantity and the discount percent stay.
    Done pick(PurchaseLine &line, const QVariantList &fields, const QDate &today);

    // The item of the editor's category and code: its description, unit and
    // purchase rate; without such an item only the description is emptied.
    Done lookUpItem(PurchaseLine &line);

private:
    Database &m_db;
};
