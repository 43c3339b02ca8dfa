#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "core/NamedFields.h"
#include "sales/LinePricing.h"
#include "trade/ListedLines.h"
#include "trade/ReturnPolicy.h"
#include "trade/ReturnedGoods.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

struct BillPolicy;

// A stored bill as the sale return window shows it once picked.
struct SaleReturnBill
{
    qint64 slip = 0; // its issue slip: the key of its lines and its returns
    QString billNo;
    QString billType;
    QString formDate; // with the type, tells whose window sold the bill
    QString doctor;
    QString patient;
    QDate date;
    // The address, mobile and charges line: a line break, then "Address:"
    // and the bill-to name, ", Mobile:" and the mobile, ", Due:" and the
    // other charges, each only when the bill has it.
    QString details;

    // The policy of the window that sold the bill: the rule its stock and
    // prices follow.
    const BillPolicy &soldBy() const;
};

// One sold line of the loaded bill; its category is the sale line's own,
// whose stock is the one raised.
struct SoldLine : ReturnedGoods
{
    double quantity = 0;
    double rate = 0;
    double discount = 0; // percent
    double totalDiscount = 0;
    double total = 0;
    // The percent of the line's tax type as the bill took it; none where no
    // Tax row has it (and on a return, which keeps its tax in its total).
    std::optional<double> taxRate = std::nullopt;
};

// One return recorded against the loaded bill: the line returned (without a
// category), on its slip and day.
struct ReturnedLine : SoldLine
{
    qint64 slip = 0;
    QDate date;
    NamedFields carried = {}; // the fields the policy adds to a return line
};

// The picked-line boxes and the loaded bill, as the user left them. The
// figures are numbers: none for an empty box, NaN for a typed text that is
// no number, which the return refuses with the box's message.
struct SaleReturnEntry : ReturnedGoods
{
    SaleReturnBill bill;

    // The goods of the picked sale line (its category never shown); the
    // description is empty while no line is picked.
    std::optional<double> rate;
    std::optional<double> quantity;
    // Whether the quantity counts one whole pack of a pack unit: typed as
    // the unit itself (the window marks what is typed), or so given.
    LinePricing::Counted counted = LinePricing::Counted::Units;
    std::optional<double> discountPercent;
    double discountAmount = 0;    // worked out; the box is locked
    std::optional<double> amount; // worked out, whole rupees; the user may overwrite it
    QDate date;                   // of the return
    // The picked line's tax percent: a tax invoice's goods come back with
    // their tax (see AmountRules::saleReturnLine).
    std::optional<double> taxRate;
    // The fields the policy adds to a return line (ReturnPolicy::carried).
    NamedFields carried;

    // Empties the picked-line boxes; the amount then reads 0.
    void clearLine();
    // Puts a sold line of the bill into the boxes and computes the amount.
    void pick(const SoldLine &line);
    // A quantity the program gives (not typed): one whole pack where it is
    // the unit's own figure (LinePricing::countedAs).
    void setQuantity(double given);
};

// The sale return window's rules: finding a bill by patient or number,
// reading its lines and its returns, pricing the return, and the return
// itself with its stock and its posting pair, in one transaction. The fields
// the policy adds to a return line are written with it and read back with
// the returns.
class SaleReturnStore
{
public:
    explicit SaleReturnStore(Database &db, ReturnPolicy policy = ReturnPolicy::sale())
        : m_db(db), m_policy(std::move(policy))
    {
    }

    // The bills whose patient or bill number begins with the typed text, of
    // every bill type, by patient; an empty text lists every bill. Columns:
    // an empty one the list numbers, Party, BillNo, BillDate, Patient, Age,
    // MobileNo, BillTo, NetAmount, Disc, Due, and last the bill's issue slip,
    // its key. One statement without LIMIT, read a page at a time.
    struct Query
    {
        QString sql;
        QVariantList values;
    };
    static Query search(const QString &typed);
    static constexpr int kSearchKeyColumn = 11;

    // The bill of the issue slip; none when no bill has it.
    Loaded<std::optional<SaleReturnBill>> bill(qint64 slip);
    // The bill's lines, in the order they were written.
    Loaded<std::vector<SoldLine>> soldLines(qint64 slip);
    // The returns recorded against the bill, in the order they were made.
    Loaded<std::vector<ReturnedLine>> returns(qint64 slip);

    // The same as the window's grids list them, with the totals row: under
    // the bill's lines the quantity, the discount and the total; under the
    // returns the quantity and the total; the returns end in the fields the
    // policy adds. Nothing is read before a bill is loaded (slip 0).
    Loaded<ListedLines<SoldLine>> listSold(qint64 slip);
    Loaded<ListedLines<ReturnedLine>> listReturns(qint64 slip);

    // The discount amount and the return amount from the boxes and the
    // picked line's tax, by AmountRules::saleReturnLine under the rule of the
    // window that sold the bill; a quantity, rate or discount that is none or
    // no number counts as 0. Under the pack rule a pack unit that begins with
    // no number becomes "1", and a quantity counted as one whole pack is
    // priced at the rate.
    static void calculate(SaleReturnEntry &entry);

    using Ask = std::function<bool(const QString &question)>;
    // The return of the picked line: asks first, then checks (a line of the
    // loaded bill picked, a quantity above 0, the item and batch not yet
    // returned on the bill, no more than was sold, each figure in its range,
    // those the policy adds last), then in one transaction
    // writes the return row, raises the sale line's item and batch stock and
    // replaces the bill's return pair with the sum of all its returns. The
    // boxes are emptied after a return and after a repeated one.
    ActionResult makeReturn(SaleReturnEntry &entry, const Ask &ask);

    // Why the return row known by `identity` may not be taken off: the goods
    // it brought back went out of their batch since. None when it may go;
    // a failed read as a failure.
    static std::optional<ActionResult> removalRefusal(Database &db, const QString &identity);
    // Inside the caller's Save, that return taken off: its goods out of the
    // sale line's item and batch again, the row gone and the bill's returns'
    // pair written anew. Its refusal is not looked at; false on a failure,
    // which the Save holds.
    static bool remove(Save &save, const QString &identity);

private:
    Database &m_db;
    const ReturnPolicy m_policy;
};
