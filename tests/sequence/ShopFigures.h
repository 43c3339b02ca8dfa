#pragma once

#include "Sequence.h"

#include "maintenance/merge/DatabaseMerge.h"
#include "sales/BillPolicy.h"
#include "sales/SaleBill.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

// What two shops of the sequence need to be merged and compared: a bank
// account, the file of a shop as a merge opens it, and every figure the
// party reports and the stock registers read.

class SaleBillStore;
class VoucherPolicy;
struct SaleLineEditor;

// One retail bill (or a bill of `policy`'s window) of the shop's doctor on
// `day` selling each (category, batch, quantity) from the batches in stock,
// with `paid` taken at the counter, saved.
struct Sold
{
    QString category;
    QString batch;
    QString quantity;
};
SaleBill sell(Sequence &shop, const QDate &day, const std::vector<Sold> &lines, double paid = 0,
              const BillPolicy &policy = BillPolicy::retail());

// A stored bill of one of `types` (any when none) with lines, drawn and
// opened as the window that sold it opens it; none when there is none.
struct OpenedBill
{
    const BillPolicy *policy = nullptr;
    SaleBill bill;
};
std::optional<OpenedBill> openStoredBill(Sequence &shop, const QStringList &types = {});
// A line of the opened bill drawn and picked into `line` as the window's
// grid picks it; false when none was picked.
bool storedLinePicked(Sequence &shop, SaleBillStore &store, const SaleBill &bill,
                      SaleLineEditor &line);
// The bill totalled and saved as its window saves it; a refusal fails the test.
bool billSaved(SaleBillStore &store, SaleBill &bill);

// One purchase from the shop's supplier of `quantity` of an item into a
// batch, on `day`, saved; its id.
qint64 buy(Sequence &shop, const QDate &day, const QString &category, const QString &code,
           const QString &batch, double quantity, const QDate &expiry = QDate(2027, 6, 1));
// A voucher of the kind between two accounts under its next number, saved;
// false when the voucher's check refuses it.
bool voucher(Sequence &shop, const QDate &day, const VoucherPolicy &policy, const QString &first,
             const QString &second, double amount);

// A bank account, for money moved between it and the cash.
extern const QString kBank;
void addBank(Sequence &shop);

// A copy of the shop's file keyed as a file to merge, written at `path`;
// and opened as the merge opens it.
bool writeMergeFile(Sequence &shop, const QString &path);
std::unique_ptr<Database> mergeFileOf(Sequence &shop, const QString &path);

// How a test merges a file into the open shop: the merge's report, none
// when it failed. By default through the merge's rules.
using MergeThrough = std::function<std::optional<QString>(Sequence &open, const QString &file)>;
std::optional<QString> mergeByTheRules(Sequence &open, const QString &file);

// The reset for a new period with every option but the deletion of the
// parties, whose reports are what is compared.
void resetForANewPeriod(Sequence &shop);

// Every figure a party report or a stock register shows of the shop: each
// account's ledger balance, each customer's and doctor's client ledger
// and statement, each supplier's row of the supplier sheet and statement,
// each item's opening, in, out and closing stock, and each godown's stock
// of an item.
struct ShopFigures
{
    std::map<QString, double> figures;
    // What a figure is of ("DR SHARMA", "TAB/P500", "P500/TAB at Works"),
    // renamed: old -> new.
    using Renamed = std::vector<std::pair<QString, QString>>;

    static ShopFigures of(Sequence &shop);
    // Figure by figure, the sum of two shops' (or, `sign` -1, the
    // difference).
    ShopFigures plus(const ShopFigures &other, double sign = 1) const;
    // The figures as the shop names them after `renamed`: a figure of an
    // old name is one of the new (added to what the new has).
    ShopFigures renamed(const Renamed &names) const;
    // Each figure as "report / name: amount", to two places.
    QStringList lines() const;
};

// The other shop's file merged into the open shop, as the merge window
// merges it, then merged again: after the first, every figure of the open
// shop is the sum of both shops' (ShopFigures) less what both held when the
// other was copied from the open one (`shared`, for a copy), the other's
// figures read under the names the open shop gave them (`renamedHere`: its
// renames since the copy, or of what another shop still names as it was
// named here), each ledger its
// postings' sum, each party report the sum the file gives, each stock
// register adds up and the books hold; the second adds nothing and changes
// no figure. The open shop's figures (and the shared ones) are read under
// the names the copy gave since it was copied (`renamedThere`), which the
// merge gives them here. The first merge's report, empty when it failed.
QString expectMergeAddsUp(Sequence &open, Sequence &other, const ShopFigures &shared = {},
                          const MergeThrough &merge = mergeByTheRules,
                          const ShopFigures::Renamed &renamedHere = {},
                          const ShopFigures::Renamed &renamedThere = {});

// The rows a merge added, summed from its report's table.
qint64 addedIn(const QString &report);

// Each account's ledger against its opening and postings as the file holds
// them; empty when they agree.
QStringList postingFaults(Sequence &shop);
// Each item's stock register reaching its closing stock: opening + in - out.
QStringList registerFaults(Sequence &shop);
// Each item's register closing (`figures`, as ShopFigures reads them, or
// more) against the batches of its category.
QStringList batchFaults(Sequence &shop, const std::map<QString, double> &figures);
// A back-up of the shop taken beside its file, which must succeed and open
// with the password, as after a reset that freed much of the file: what
// went wrong, empty when nothing did. The copy is removed after.
QStringList backUpFaults(Sequence &shop);
