/*
 * Carries out a shop's everyday dealings through its services and turns a whole file into named
 * figures that can be added, renamed and compared. ShopFigures::of reads the reports into a map
 * keyed "kind / subject"; plus and renamed work on that map and lines turns it into text.
 * expectMergeAddsUp joins the two halves: it takes the figures of two shops, merges one into the
 * other and checks the sum. The functions ending in Faults return sentences, an empty list meaning
 * that nothing was found. Other failures are reported through EXPECT, so these helpers belong
 * inside a running test.
 */
#include "ShopFigures.h"

#include "core/BackupCopy.h"
#include "core/Numbers.h"
#include "core/Startup.h"
#include "masters/BatchCategory.h"
#include "enquiries/StockRegister.h"
#include "maintenance/PeriodReset.h"
#include "purchasing/PurchaseBillStore.h"
#include "trade/ItemSearch.h"
#include "sales/SaleBillStore.h"
#include "support/BooksCheck.h"
#include "support/PartyReports.h"
#include "support/TypedLine.h"
#include "vouchers/VoucherPolicy.h"
#include "vouchers/VoucherStore.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>

const QString kBank = QStringLiteral("STATE BANK");

// Saves a purchase of one line at fixed prices, MRP 30 and rate 20. The line goes in before the
// bill is saved, and the PID is returned even where an expectation failed.
qint64 buy(Sequence &shop, const QDate &day, const QString &category, const QString &code,
           const QString &batch, double quantity, const QDate &expiry)
{
    PurchaseBillStore store(shop.db());
    // The next number after the highest, or 1 in a file without purchases. It also ends the
    // invoice number, so the first purchase of a shop with seed 1 is INV1-1.
    const qint64 pid =
        shop.db().scalar("SELECT ifnull(max(PID), 0) + 1 FROM PurchaseMaster").toLongLong();
    PurchaseHeader header;
    header.pid = QString::number(pid);
    header.date = day;
    header.supplier = shop.supplier;
    header.godown = Sequence::kStore;
    header.invoiceNo = shop.invoices + QString::number(pid);
    header.billTaxType.clear();
    PurchaseLine line;
    line.category = category;
    line.itemCode = code;
    line.description = code;
    // Looked up by code and category together, since two categories may hold the same code.
    line.unit = shop.db()
                    .scalar("SELECT ItemUnit FROM ItemInfo WHERE ItemCode = ? AND Category = ?",
                            {code, category})
                    .toString();
    line.batchNo = batch;
    line.expiry = expiry;
    line.quantity = quantity;
    line.freeQty = 0;
    line.mrp = 30;
    line.rate = 20;
    line.discountPercent = 0;
    line.taxType = QStringLiteral("GST 12");
    // Comes after the quantity, rate and tax type are set, as it works from the line's fields. The
    // 12 is the rate the shop starts with for GST 12; it does not follow a later change in the Tax
    // table.
    line.calculate(12);
    EXPECT_TRUE(store.addLine(header, line).done);
    PurchaseTotals boxes;
    boxes.discountPercent = boxes.discountAmount = 0;
    EXPECT_TRUE(store.save(header, boxes, QStringLiteral("clerk")).done);
    return pid;
}

// Follows the bill window's order: a new invoice, the header, each line picked, taxed, priced and
// added, then the payment, the grand total and the save. The bill is returned as it stood after
// saving.
SaleBill sell(Sequence &shop, const QDate &day, const std::vector<Sold> &lines, double paid,
              const BillPolicy &policy)
{
    SaleBillStore store(shop.db(), policy);
    SaleBill bill;
    // The policy is known by its address, so a copy of the wholesale policy would be billed as
    // retail. Pass the object that BillPolicy::wholesale() returns.
    if (&policy == &BillPolicy::wholesale()) {
        bill.billType = QStringLiteral("TAX");
        bill.taxType.clear();
    }
    EXPECT_TRUE(store.newInvoice(bill, QStringLiteral("CLERK")).done);
    bill.doctor = shop.doctor;
    bill.billDate = day;
    // Read once before any line is added, so a second line for the same batch is picked from the
    // stock as it stood before this bill.
    const std::vector<QVariantList> offered =
        shop.read(ItemSearch::sql(true), ItemSearch::values(QString()));
    for (const Sold &sold : lines) {
        SaleLineEditor line = store.newLine();
        double mrp = 0;
        for (const QVariantList &row : offered) {
            // Matches on category and batch number without the item code, so batches within a
            // category need numbers of their own. Where several rows match, the last one picked
            // stands. Where none does, the line stays unpicked and its MRP 0.
            if (row.value(1).toString() == sold.category && row.value(7).toString() == sold.batch) {
                EXPECT_TRUE(line.pickBatch(row));
                mrp = row.value(6).toDouble();
            }
        }
        EXPECT_TRUE(store.takeLineTax(line).ok());
        // A bill that proposes no rate (the wholesale window's) is priced
        // under the MRP, as the clerk types it.
        if (!(line.rate.value_or(0) > 0))
            line.rate = Numbers::roundHalfEven(mrp * 0.8, 2);
        // The quantity goes in after the batch and the rate, and calculate runs last, so that the
        // line's amounts are worked out from all three.
        typeQuantity(line, sold.quantity);
        line.calculate();
        const ActionResult added = store.addLine(bill, line, shop.yes, day);
        EXPECT_TRUE(added.done) << added.message().toStdString();
    }
    // Set ahead of calGrandTotal so that the totals are worked out with the payment already in the
    // bill.
    bill.totals.payment = paid;
    store.calGrandTotal(bill);
    EXPECT_TRUE(store.save(bill).done);
    return bill;
}

// Enters one voucher between two accounts, with the same amount on both sides. False means it was
// not saved, for one of three reasons: no number, a refused check or a failed save.
bool voucher(Sequence &shop, const QDate &day, const VoucherPolicy &policy, const QString &first,
             const QString &second, double amount)
{
    VoucherStore store(shop.db(), policy, QStringLiteral("RETAIL"));
    const Loaded<QString> number = store.nextNumber();
    EXPECT_TRUE(number.ok());
    if (!number.ok())
        return false;
    VoucherEntry entry;
    entry.number = *number;
    entry.date = day;
    entry.firstAccount = first;
    entry.secondAccount = second;
    entry.amount = entry.secondAmount = amount;
    entry.narration = QStringLiteral("on account");
    // A refused check returns false without failing the test, so a caller may try an entry that
    // the rules turn down. A save that fails after a passed check does fail it.
    if (!store.check(entry).done)
        return false;
    const ActionResult saved = store.save(entry);
    EXPECT_TRUE(saved.done) << saved.message().toStdString();
    return saved.done;
}

// The insert does not look for an account already there, so call it once for a shop, before a
// voucher names kBank.
void addBank(Sequence &shop)
{
    shop.exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES (?, 'Bank Accounts')", {kBank});
}

// Makes a copy of the shop's file that opens with the merge password. The copy is opened with the
// shop's own password first and then given the new key, so the shop's file keeps the key it had.
bool writeMergeFile(Sequence &shop, const QString &path)
{
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(shop.path(), path));
    QString error;
    auto keyed = Database::open(path, kDatabasePassword, &error);
    EXPECT_TRUE(keyed) << error.toStdString();
    if (!keyed)
        return false;
    const bool rekeyed = keyed->exec(
        QStringLiteral("PRAGMA rekey = '%1'").arg(QString::fromLatin1(kMergePassword)));
    EXPECT_TRUE(rekeyed);
    return rekeyed;
}

// Null when the file could not be written or opened; the expectation has then already failed. The
// caller owns the connection and should let it go before the file is removed.
std::unique_ptr<Database> mergeFileOf(Sequence &shop, const QString &path)
{
    if (!writeMergeFile(shop, path))
        return nullptr;
    QString error;
    auto opened = Database::openReadOnly(path, kMergePassword, &error);
    EXPECT_TRUE(opened) << error.toStdString();
    return opened;
}

// Merges `file` into the open shop and gives the report's text, or nothing when the file does not
// open or the merge fails. The file is opened read-only, so the same one can be merged again, as
// expectMergeAddsUp does.
std::optional<QString> mergeByTheRules(Sequence &open, const QString &file)
{
    QString error;
    auto other = Database::openReadOnly(file, kMergePassword, &error);
    EXPECT_TRUE(other) << error.toStdString();
    if (!other)
        return std::nullopt;
    const Loaded<MergeReport> merged = DatabaseMerge::run(open.db(), *other, {});
    EXPECT_TRUE(merged.ok()) << merged.message().toStdString();
    if (!merged.ok())
        return std::nullopt;
    return merged->text();
}

void resetForANewPeriod(Sequence &shop)
{
    // Starts from every option and then takes customers and suppliers out, so a change to what
    // everyOption sets also changes what this resets.
    PeriodResetOptions options = PeriodResetOptions::everyOption();
    options.keepPriceHistory = true;
    options.customers = options.suppliers = false;
    const ActionResult reset = PeriodReset::run(shop.db(), options, {});
    EXPECT_TRUE(reset.done) << reset.message().toStdString();
}

namespace {

// A statement's closing balance, above 0 on the debit side.
QStringList partiesOf(Sequence &shop, const QString &groups)
{
    // `groups` goes into the SQL as it is, so it must be a list of quoted names such as 'Doctor',
    // 'Sundry Debtors'. Names are trimmed here as in ShopFigures::of, which compares the two.
    return shop.column(QStringLiteral("SELECT trim(Name) FROM LedgerGroup WHERE GroupName IN (%1)"
                                      " ORDER BY 1")
                           .arg(groups));
}

} // namespace

// Reads the file as it stands now and keeps no tie to it. Take the figures again after a change to
// compare before with after.
ShopFigures ShopFigures::of(Sequence &shop)
{
    ShopFigures shown;
    // Each account's reports as a party's (support/PartyReports.h): the
    // ledger of every account, the client ledger and statement of each
    // customer and doctor, the sheet's row (0 when unlisted) and statement
    // of each supplier.
    const QStringList customers = partiesOf(shop, "'Doctor', 'Sundry Debtors'");
    const QStringList suppliers = partiesOf(shop, "'Sundry Creditors'");
    for (const QString &account : shop.column("SELECT trim(Name) FROM LedgerGroup ORDER BY 1")) {
        const PartyFigures reports = partyReports(shop.db(), account);
        shown.figures[QStringLiteral("ledger / ") + account] = reports.ledger;
        if (customers.contains(account)) {
            shown.figures[QStringLiteral("client ledger / ") + account] = reports.clientLedger;
            shown.figures[QStringLiteral("customer statement / ") + account] =
                reports.customerStatement;
        }
        if (suppliers.contains(account)) {
            // A supplier missing from the sheet gets a figure of 0 and not a missing name, so
            // being unlisted and being listed at nothing compare as equal.
            shown.figures[QStringLiteral("supplier sheet / ") + account] =
                reports.supplierSheet.value_or(0);
            shown.figures[QStringLiteral("supplier statement / ") + account] =
                reports.supplierStatement;
        }
    }
    for (const QVariantList &item : shop.read("SELECT Category, ItemCode FROM ItemInfo")) {
        const QString name = item.value(0).toString() + QLatin1Char('/') + item.value(1).toString();
        const Loaded<StockRegister::Figures> stock =
            StockRegister(shop.db(), QStringLiteral("RETAIL"))
                .figures(item.value(0).toString(), item.value(1).toString());
        EXPECT_TRUE(stock.ok()) << stock.message().toStdString();
        // An item whose register cannot be read fails the test and adds no stock figures, so its
        // names are missing from the comparison too.
        if (!stock.ok())
            continue;
        shown.figures[QStringLiteral("stock opening / ") + name] = stock->openingStock;
        shown.figures[QStringLiteral("stock in / ") + name] = stock->in;
        shown.figures[QStringLiteral("stock out / ") + name] = stock->out;
        shown.figures[QStringLiteral("stock closing / ") + name] = stock->closingStock;
    }
    // A finished product's or a material's stock at each godown.
    for (const QVariantList &row : shop.read(
             "SELECT ItemCode, BatchNo, Location, total(Quantity) FROM LocationItem"
             " WHERE Location IN (SELECT Location FROM Location)"
             " GROUP BY ItemCode, BatchNo, Location")) {
        // A new shop has "godown / P500/TAB at Works" at 500. The category is not part of the
        // name, so rows of two categories with the same code, batch and location are summed. Stock
        // at a location missing from the Location table is left out.
        shown.figures[QStringLiteral("godown / %1/%2 at %3")
                          .arg(row.value(0).toString(), row.value(1).toString(),
                               row.value(2).toString())] = row.value(3).toDouble();
    }
    return shown;
}

// Adds `other` times `sign`, so -1 takes it away. A name found in one set alone counts as 0 in the
// other and is kept in the result.
ShopFigures ShopFigures::plus(const ShopFigures &other, double sign) const
{
    ShopFigures sum = *this;
    for (const auto &[name, figure] : other.figures)
        sum.figures[name] += sign * figure;
    return sum;
}

// Renames the part after the first " / ", and only where it equals a listed name as a whole.
// Figures that end under one name are added: "ledger / A" at 5 and "ledger / B" at 3, with A
// renamed to B, give "ledger / B" at 8. Every name must hold the separator.
ShopFigures ShopFigures::renamed(const Renamed &names) const
{
    const QString separator = QStringLiteral(" / ");
    ShopFigures named;
    for (const auto &[name, figure] : figures) {
        const qsizetype cut = name.indexOf(separator);
        QString subject = name.mid(cut + separator.size());
        // Each pair works on what the pairs before it left, so A to B followed by B to C takes A
        // to C.
        for (const auto &[from, to] : names) {
            if (subject == from)
                subject = to;
        }
        named.figures[name.left(cut) + separator + subject] += figure;
    }
    return named;
}

// One line for each name, in the map's order, so two sets can be compared as lists and a failure
// shows which figure differs. A name at 0.00 still makes a line and does not equal a missing one.
QStringList ShopFigures::lines() const
{
    QStringList shown;
    for (const auto &[name, figure] : figures) {
        // To the paisa, a rounding's -0.00 read as 0.00.
        const double paise = std::round(figure * 100);
        shown << QStringLiteral("%1: %2").arg(name).arg(paise == 0 ? 0.0 : paise / 100, 0, 'f', 2);
    }
    return shown;
}

// Sums the second field of the report's table lines. A table line has exactly five fields, the
// last four of them whole numbers: "Sales 3 0 1 4" adds 3, while headings and sentences are passed
// over. A label of two words would make six fields and not be counted.
qint64 addedIn(const QString &report)
{
    qint64 added = 0;
    for (const QString &line : report.split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool number = fields.size() == 5;
        // toLongLong sets `number` to false at the first field that is no whole number, which also
        // ends the loop.
        for (int f = 1; number && f < 5; ++f)
            fields.at(f).toLongLong(&number);
        if (number)
            added += fields.at(1).toLongLong();
    }
    return added;
}

// Checks that a merge gives the sum of both shops less what they had in common. `shared` holds the
// figures from before they parted, which both sides still contain: with 100 shared, 130 here and
// 120 there, the merged figure must be 150. Returns the first merge's report, or an empty text
// when the file could not be written or the merge gave none.
QString expectMergeAddsUp(Sequence &open, Sequence &other, const ShopFigures &shared,
                          const MergeThrough &merge, const ShopFigures::Renamed &renamedHere,
                          const ShopFigures::Renamed &renamedThere)
{
    // Both sets are taken before the merge, which changes the open shop. Each side gets the
    // other's renames, having its own already; `shared` is older than both and gets the two.
    const ShopFigures mine = ShopFigures::of(open).renamed(renamedThere);
    const ShopFigures theirs = ShopFigures::of(other).renamed(renamedHere);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Other.mdb"));
    if (!writeMergeFile(other, file))
        return {};
    const std::optional<QString> merged = merge(open, file);
    if (!merged)
        return {};
    // Adds the merge's report to the message of any expectation that fails from here on.
    SCOPED_TRACE(merged->toStdString());
    const ShopFigures after = ShopFigures::of(open);
    EXPECT_EQ(after.lines(),
              mine.plus(theirs).plus(shared.renamed(renamedHere).renamed(renamedThere), -1).lines());
    EXPECT_EQ(postingFaults(open), QStringList());
    EXPECT_EQ(partyReportFaults(open.db(), partiesOf(open.db())), QStringList());
    EXPECT_EQ(registerFaults(open), QStringList());
    expectBooksBalance(open.db());

    // The same file merged a second time must add nothing: the report counts 0 added rows and the
    // figures stay as after the first merge.
    const std::optional<QString> again = merge(open, file);
    EXPECT_TRUE(again.has_value());
    if (again) {
        EXPECT_EQ(addedIn(*again), 0) << again->toStdString();
    }
    EXPECT_EQ(ShopFigures::of(open).lines(), after.lines());
    expectBooksBalance(open.db());
    return *merged;
}

// Compares each account's ledger report with its opening balance plus debits less credits. An
// opening of 100 with 50 debited and 30 credited must read 120. total() gives 0 where there are no
// postings, so an unused account is held to its opening. Differences up to half a paisa pass.
QStringList postingFaults(Sequence &shop)
{
    QStringList faults;
    const ShopFigures shown = ShopFigures::of(shop);
    for (const QVariantList &account : shop.read(
             "SELECT trim(Name), ifnull(OpeningBal, 0) + (SELECT total(Debit) - total(Credit)"
             " FROM AccountLedger WHERE AccName = trim(LedgerGroup.Name)) FROM LedgerGroup")) {
        const QString name = QStringLiteral("ledger / ") + account.value(0).toString();
        const auto found = shown.figures.find(name);
        const double ledger = found == shown.figures.end() ? 0 : found->second;
        if (std::abs(ledger - account.value(1).toDouble()) > 0.005)
            faults << QStringLiteral("%1 reads %2, its postings %3")
                          .arg(name)
                          .arg(ledger)
                          .arg(account.value(1).toDouble());
    }
    return faults;
}

// Checks that each item's register agrees with itself: an opening of 10 with 5 in and 3 out must
// close at 12. Whether that closing matches the batches is for batchFaults to tell. A register
// that cannot be read is listed as a fault and the next item follows.
QStringList registerFaults(Sequence &shop)
{
    QStringList faults;
    for (const QVariantList &item : shop.read("SELECT Category, ItemCode FROM ItemInfo")) {
        const QString category = item.value(0).toString();
        const QString code = item.value(1).toString();
        const Loaded<StockRegister::Figures> figures =
            StockRegister(shop.db(), QStringLiteral("RETAIL")).figures(category, code);
        if (!figures.ok()) {
            faults << figures.message();
            continue;
        }
        const double reached = figures->openingStock + figures->in - figures->out;
        // Finer than the limit for money, because quantities can be shares of a pack: one tablet
        // of a pack of 3 is 0.3333.
        if (std::abs(reached - figures->closingStock) > 0.0001)
            faults << QStringLiteral("Register of %1 / %2: %3 + %4 - %5 = %6, closing %7")
                          .arg(category, code)
                          .arg(figures->openingStock)
                          .arg(figures->in)
                          .arg(figures->out)
                          .arg(reached)
                          .arg(figures->closingStock);
    }
    return faults;
}

// Backs the shop up beside its own file and opens the copy with the password. The copy is removed
// before and after, so no earlier one can stand in for a back-up that failed.
QStringList backUpFaults(Sequence &shop)
{
    const QString copy =
        QFileInfo(shop.path()).absolutePath() + QStringLiteral("/SequenceBackUp.mdb");
    QFile::remove(copy);
    const Done taken = shop.db().backupTo(copy);
    QStringList faults;
    if (!taken.ok())
        faults << QStringLiteral("The back-up failed: ") + taken.message();
    else if (QString error; !Database::open(copy, kDatabasePassword, &error))
        faults << QStringLiteral("The back-up does not open with the password: ") + error;
    // Asked whether or not the back-up went well, so both faults can be listed together.
    if (shop.db().damaged())
        faults << QStringLiteral("The file is said damaged");
    QFile::remove(copy);
    return faults;
}

// Each item's register closing against the batches of its category.
QStringList batchFaults(Sequence &shop, const std::map<QString, double> &figures)
{
    // `figures` must come from ShopFigures::of on the shop as it stands now; older figures would
    // show faults that are not there. Finished products are left out of the query.
    QStringList faults;
    for (const QVariantList &row :
         shop.read("SELECT Category, ItemCode, " + BatchCategory::stockOf(QStringLiteral("i"))
                   + " FROM ItemInfo i WHERE ifnull(Product, 0) = 0")) {
        const QString item = row.value(0).toString() + QLatin1Char('/') + row.value(1).toString();
        // An item without a closing figure counts as 0, so it is listed if its batches still hold
        // stock.
        const auto closing = figures.find(QStringLiteral("stock closing / ") + item);
        const double register_ = closing == figures.end() ? 0 : closing->second;
        if (std::abs(register_ - row.value(2).toDouble()) > 0.0001)
            faults << QStringLiteral("Stock of %1: the register closes at %2, its batches hold %3")
                          .arg(item)
                          .arg(register_)
                          .arg(row.value(2).toDouble());
    }
    return faults;
}
