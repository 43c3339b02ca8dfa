#include "GeneratedShop.h"

#include "core/AccountGroups.h"
#include "core/AmountRules.h"
#include "core/AppState.h"
#include "core/Database.h"
#include "core/Dates.h"
#include "core/DocumentKinds.h"
#include "core/Numbers.h"
#include "core/Postings.h"
#include "core/Schema.h"
#include "core/Startup.h"
#include "masters/StockMoves.h"
#include "newdb/NewDatabase.h"
#include "purchasing/Production.h"
#include "sales/BillPolicy.h"
#include "sales/CFormReceipts.h"
#include "sales/LinePricing.h"
#include "vouchers/CashSheet.h"
#include "vouchers/ChequeRegister.h"
#include "vouchers/VoucherPolicy.h"
#include "vouchers/VoucherStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <unordered_map>
#include <vector>

namespace GeneratedShop {

namespace {

// Raised whenever the generator writes other rows, or the documents it saves
// through the program's own rules write other rows (a production voucher now
// makes its product's batch): the file is then written anew. The tables' own
// layout and the indexes are part of the name as well.
constexpr int kFormat = 9;
constexpr quint64 kSeed = 20260331;

constexpr int kItems = 20000;
constexpr int kTwinCodes = 400; // the last rows: codes that another category has too
constexpr int kBatchesPerItem = 3;
constexpr int kDoctors = 300;
constexpr int kBusyDoctors = 30;
constexpr int kPatients = 5000;
constexpr int kRegulars = 400; // patients on long treatment, back every few weeks
constexpr int kSuppliers = 150;
constexpr int kFormulary = 200; // the items a doctor mostly prescribes

constexpr int kBillsPerDay = 250;
constexpr int kPurchasesPerDay = 8;
constexpr int kReceiptsPerDay = 20;
// The voucher trade: 2,000 more creditors paid in cash, 82 payments a day
// (about 150,000 over five years), one in 40 to the busiest of them.
constexpr int kVoucherAccounts = 2000;
constexpr int kCashPaymentsPerDay = 82;
constexpr int kBillsPerReturn = 80; // one bill in so many has a line brought back
constexpr int kWholesaleBillsPerCForm = 10; // interstate sales, against a C form
// The receipt trade: 2,000 debtors paying into cash, 62 receipts a day
// (with the patients' receipts about 150,000 over five years).
constexpr int kReceiptAccounts = 2000;
constexpr int kDebtorReceiptsPerDay = 62;
// The works bottles the first items under the shop's own label, one for one:
// the label's item takes the code of the item it is filled from.
constexpr int kOwnLabels = 4;
constexpr double kWorksOpeningStock = 5000;
// What the till keeps overnight; the rest is banked by a contra.
constexpr double kTillFloat = 5000;
// The buyer orders from a supplier the items he holds least of (of a few he
// looks at), and an item below the reorder level up to the stock he keeps.
constexpr int kItemsLookedAt = 4;
constexpr double kReorderLevel = 150;
constexpr double kStockKept = 400;

const QDate kLastDay(2026, 3, 31);

const char *const kFirstNames[] = {
    "Aarav", "Vivaan", "Aditya", "Vihaan", "Arjun", "Sai", "Reyansh", "Ayaan", "Krishna",
    "Ishaan", "Ananya", "Diya", "Priya", "Kavya", "Meera", "Anika", "Riya", "Sneha", "Pooja",
    "Neha", "Rahul", "Amit", "Suresh", "Ramesh", "Vijay", "Sanjay", "Anil", "Sunil", "Manoj",
    "Deepak", "Lakshmi", "Sita", "Geeta", "Radha", "Usha", "Asha", "Rekha", "Nisha", "Shreya",
    "Tanvi", "Rohan", "Karan", "Nikhil", "Varun", "Yash", "Harsh", "Dev", "Om", "Parth", "Kabir",
    "Isha", "Kiara", "Myra", "Sara", "Tara", "Zoya", "Aisha", "Naina", "Pari", "Jiya",
};
const char *const kLastNames[] = {
    "Sharma", "Verma", "Gupta", "Patel", "Shah", "Mehta", "Joshi", "Desai", "Kulkarni",
    "Deshpande", "Patil", "Pawar", "Jadhav", "More", "Shinde", "Gaikwad", "Chavan", "Iyer",
    "Nair", "Menon", "Reddy", "Rao", "Naidu", "Pillai", "Das", "Bose", "Sen", "Ghosh",
    "Mukherjee", "Banerjee", "Singh", "Kaur", "Gill", "Sandhu", "Khan", "Ansari", "Qureshi",
    "Sheikh", "Fernandes", "D'Souza", "Agarwal", "Bansal", "Goel", "Jain", "Mittal", "Saxena",
    "Tiwari", "Pandey", "Mishra", "Dubey", "Yadav", "Thakur", "Chauhan", "Rathod", "Solanki",
    "Parmar", "Bhatt", "Trivedi", "Vyas", "Dave",
};
const char *const kCities[] = {
    "Pune", "Nashik", "Satara", "Kolhapur", "Sangli", "Solapur", "Ahmednagar", "Baramati",
    "Lonavala", "Karad", "Wai", "Shirur",
};
const char *const kCategories[] = {
    "TAB", "CAP", "SYRUP", "INJ", "DROPS", "OINT", "CREAM", "POWDER", "GEL", "LOTION", "SPRAY",
    "INHALER", "SACHET", "SUSP", "SOAP", "SURGICAL", "BANDAGE", "DEVICE", "BABY", "NUTRITION",
    "AYURVEDIC", "HOMEO", "VET", "MISC",
};
const char *const kStems[] = {
    "Para", "Amoxi", "Azi", "Cefi", "Metro", "Pan", "Ome", "Ranti", "Cetri", "Levo", "Mont",
    "Dolo", "Ibu", "Diclo", "Aceclo", "Predni", "Metfo", "Glime", "Atorva", "Rosu", "Amlo",
    "Telmi", "Losa", "Vita",
};
const char *const kEndings[] = {
    "cip", "mox", "thro", "xime", "nidaz", "tocid", "prax", "dine", "zine", "flox", "lukast",
    "fen", "nac", "sone", "min", "ride",
};
const char *const kUnits[] = {"STRIP", "BOTTLE", "VIAL", "TUBE", "BOX", "PCS"};
const struct
{
    const char *name;
    double rate;
} kTaxes[] = {{"GST 5%", 5}, {"GST 12%", 12}, {"GST 18%", 18}};
const char *const kSupplierWords[] = {
    "Sai", "Shree", "Ganesh", "Lakshmi", "Om", "Jay", "Navjivan", "Sanjivani", "Dhanvantari",
    "Arogya", "Medi", "Pharma", "Life", "Care", "Health", "Cure", "Vardhan", "Siddhi", "Samarth",
    "Kalpataru", "Mahalaxmi", "Ambika", "Balaji", "Tulsi", "Surya", "Chandra", "Ganga", "Narmada",
    "Sahyadri", "Deccan",
};
const char *const kSupplierKinds[] = {"Pharma Distributors", "Medical Agencies", "Drug House",
                                      "Surgicals", "Healthcare"};
// Who pays for a patient's bills when it is not the patient: a nursing
// home, a hostel, a housing society.
const char *const kBillToKinds[] = {"Nursing Home", "Hospital", "Clinic", "Housing Society",
                                    "Old Age Home", "Hostel"};

template<typename T, size_t N>
constexpr int count(const T (&)[N])
{
    return int(N);
}

QString personName(int index)
{
    const int first = index % count(kFirstNames);
    const int last = (index / count(kFirstNames)) % count(kLastNames);
    const int initial = index / (count(kFirstNames) * count(kLastNames));
    QString name = QString::fromLatin1(kFirstNames[first]);
    if (initial > 0)
        name += QLatin1Char(' ') + QChar(QLatin1Char('A' + (initial - 1) % 26)) + QLatin1Char('.');
    return name + QLatin1Char(' ') + QString::fromLatin1(kLastNames[last]);
}

QString patientName(int index)
{
    // Spread over the names so that patients and doctors rarely share one.
    return personName(index + kDoctors);
}

constexpr int kBillToNames = 120;

QString billToName(int index)
{
    return QString::fromLatin1(kSupplierWords[index % count(kSupplierWords)]) + QLatin1Char(' ')
        + QString::fromLatin1(kBillToKinds[index / count(kSupplierWords) % count(kBillToKinds)]);
}

QString supplierName(int index)
{
    return QString::fromLatin1(kSupplierWords[index % count(kSupplierWords)]) + QLatin1Char(' ')
        + QString::fromLatin1(kSupplierKinds[index / count(kSupplierWords)]);
}

// A file name that changes with the generator and with the tables it fills.
QString fileName(Span span)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArray::number(kFormat));
    for (const Schema::Table &table : Schema::tables())
        hash.addData(Schema::createStatement(table).toUtf8());
    for (const Schema::View &view : Schema::views())
        hash.addData(view.select.toUtf8());
    // An index made anew at every open of a copy would be timed as well.
    for (const QString &index : Schema::indexStatements())
        hash.addData(index.toUtf8());
    for (const Schema::Kept &kept : Schema::kept())
        hash.addData(kept.statements.join(QLatin1Char(';')).toUtf8());
    return QStringLiteral("%1.f%2.%3.mdb")
        .arg(spanName(span))
        .arg(kFormat)
        .arg(QString::fromLatin1(hash.result().toHex().left(8)));
}

// An item with its batches, as the documents leave them.
struct Item
{
    QString code;
    QString category;
    QString description;
    QString unit;
    QString tax;
    double taxRate = 0;
    double mrp = 0; // the MRP it sells at now: a purchase may raise it
    int key = 0;    // its place in the price history's key
    QString batches[kBatchesPerItem];
    QString expiries[kBatchesPerItem];
    double opening[kBatchesPerItem] = {};
    double stock[kBatchesPerItem] = {};
    // The MRPs the purchases logged, the last one last.
    std::vector<double> loggedMrps;

    // What the suppliers charge: 30 % below the MRP.
    double supplierRate() const { return Numbers::roundHalfEven(mrp * 0.7, 2); }
    double held() const
    {
        double held = 0;
        for (const double batch : stock)
            held += batch;
        return held;
    }
};

// A patient as the counter knows him from bill to bill.
struct Patient
{
    QString name;
    int age = 0;    // in April 2021; a year older every April after
    QString mobile; // empty when he never gave one
    QString billTo; // who pays his bills, when it is not he himself
};

// The bill types of the numbering, each with its series as the shop's
// settings keep it: retail and tax invoices in "AUTO" with a prefix each,
// estimates in "MANUAL" (the bare slip number).
struct BillType
{
    const char *type;
    const char *prefix;
    DocumentKinds::Id kind;
};
const BillType kRetail{"RETAIL", "R/", DocumentKinds::Id::RetailBill};
const BillType kTaxInvoice{"TAX", "T/", DocumentKinds::Id::WholesaleBill};
const BillType kEstimate{"ESTIMATE", "", DocumentKinds::Id::Estimate};

// A bill as its window is handed it: the party, the lines picked and typed,
// and the payment; its figures come from the rules of the window.
struct BillDraft
{
    struct Line
    {
        Item *item;
        int batch;
        double quantity;
        double discountPercent;
    };
    // A line brought back the day it was sold: its place among the bill's
    // stored lines, and the quantity.
    struct Return
    {
        size_t line;
        double quantity;
    };

    const BillType *type = &kRetail;
    Postings::Account party;
    int partyKey = 0; // the party's place in the price history's key
    QString patient, age, mobile, billTo;
    QString time; // the retail window's time of day, "h:mm:ss AP"
    QString paymentAccount = QStringLiteral("Cash");
    bool cForm = false;
    bool paidInFull = false;
    int paidTenths = 0; // what a part payment pays, in tenths of the net
    std::vector<Line> lines;
    std::vector<Return> returns;

    const BillPolicy &policy() const
    {
        return type == &kTaxInvoice ? BillPolicy::wholesale() : BillPolicy::retail();
    }
};

// A sale line as the bill stores it.
struct SoldLine
{
    Item *item;
    int batch;
    double quantity;
    double rate;
    double discountPercent;
    AmountRules::Figures figures;
};

// A bill as stored: what its returns are priced and posted by.
struct StoredBill
{
    qint64 slip = 0;
    QString billType;
    QString billNo;
    QString formDate;
    std::vector<SoldLine> lines;
};

// A purchase as its window is handed it.
struct PurchaseDraft
{
    struct Line
    {
        Item *item;
        int batch;
        double quantity;
        double freeQty;
        double discountPercent;
        bool mrpRises; // the supplier's new MRP, a twentieth above the old
    };
    Postings::Account supplier;
    QString orderNo;
    std::vector<Line> lines;
};

// A stored purchase line, for a return of it.
struct BoughtLine
{
    Item *item;
    int batch;
    double rate;
    double discountPercent;
};

struct Bought
{
    Postings::Account supplier;
    QString invoice;
    double net = 0;
    std::vector<BoughtLine> lines;
};

// An order line: an item and its quantity, the rate proposed.
struct OrderLine
{
    Item *item;
    double quantity;
    double discountPercent;
};

// One voucher kind's table and number series.
struct VoucherSeries
{
    DocumentKinds::Id kind;
    VoucherPolicy policy;
    Statement insert;
    qint64 next = 0;
};

class Generator
{
public:
    Generator(Database &db, Span span) : m_db(db), m_span(span), m_random(kSeed) {}

    bool run(QString *error);

private:
    int below(int n) { return int(m_random() % quint64(n)); }
    int returnsBelow(int n) { return int(m_returnsRandom() % quint64(n)); }
    static double money(double value) { return Numbers::roundHalfEven(value, 2); }

    Statement insertInto(const char *table);
    void put(Statement &insert, const QVariantList &values);
    // A store of the program saving a rare document itself, inside the
    // month's transaction.
    void saved(const ActionResult &result);
    void post(const Postings::Document &document, const QDate &day,
              const Postings::Account &debit, const Postings::Account &credit, double amount);
    void ledger(const QString &name, const QString &group, int index);

    void writeMasters();
    Item makeItem(int index, const QString &code, const QString &category,
                  const QString &description);
    void writeItem(const Item &item, int priority, const QString &supplier);
    void writeWorks();
    void writeVoucherAccounts();
    void writeReceiptAccounts();
    void startSeries(VoucherSeries &series, DocumentKinds::Id kind, const VoucherPolicy &policy);

    void writeDay(const QDate &day);
    void writeFixed(const QDate &day);
    void writeBill(const QDate &day, int seconds);
    void storeBill(const QDate &day, const BillDraft &bill);
    void writeReturns(const QDate &day, const StoredBill &bill, const BillDraft &draft);
    void writeCForm(const QDate &day, const QString &party, const QString &billNo);
    Bought writePurchase(const QDate &day, int supplier, const QString &orderNo);
    Bought storePurchase(const QDate &day, const PurchaseDraft &purchase);
    void logMrpRise(const QDate &day, Item &item);
    void writePurchaseReturn(const QDate &day, const Bought &bought, size_t line, double quantity);
    QString writePurchaseOrder(const QDate &day, const QString &supplier,
                               const std::vector<OrderLine> &lines);
    void writeSaleOrder(const QDate &day, const QString &party,
                        const std::vector<OrderLine> &lines);
    void voucher(VoucherSeries &series, const QDate &day, const Postings::Account &first,
                 const Postings::Account &second, double amount, const QString &narration);
    void writeCheque(const QDate &day, const QString &supplier, double amount);
    void writeVouchers(const QDate &day);
    void writeProduction(const QDate &day);
    void writeCashSheet(const QDate &day);
    void writePrices();
    void writeNumbering();
    void writeStock();

    Item &randomItem(const std::vector<int> &from)
    {
        return m_items[size_t(from[size_t(below(int(from.size())))])];
    }
    QString partyName(int key) const;
    Item &itemOf(int key) { return key < kItems ? m_items[size_t(key)] : m_fixedItem; }

    Database &m_db;
    Span m_span;
    std::mt19937_64 m_random;
    // The returns draw from their own sequence, so the rest of the shop is
    // the same with or without them.
    std::mt19937_64 m_returnsRandom{kSeed + 1};
    QString m_error;
    Save *m_save = nullptr; // the month's transaction

    std::vector<Item> m_items;
    Item m_fixedItem;
    std::vector<Patient> m_patients;
    std::vector<QString> m_doctors;
    std::vector<std::vector<int>> m_formularies; // item indexes, by doctor
    std::vector<std::vector<int>> m_supplied;    // item indexes, by supplier
    // The last rate and discount each party was given an item at: party key
    // * (kItems + 1) + item key.
    std::unordered_map<qint64, std::pair<double, double>> m_lastPrice;

    Statement m_accounts, m_shipTo, m_addressBook, m_itemRows, m_stockRows, m_openingRows,
        m_itemSuppliers;
    Statement m_sales, m_saleItems, m_issueSlips, m_returns, m_purchase, m_purchaseMaster,
        m_purchaseItems, m_purPrices, m_purchaseReturns, m_orders, m_orderLines, m_saleOrders,
        m_saleOrderLines;
    VoucherSeries m_payments, m_receipts, m_contras, m_journals, m_debitNotes, m_creditNotes;
    qint64 m_slip = 0, m_pid = 0, m_wholesaleBills = 0, m_cheque = 0, m_returnSlip = 0,
           m_production = 0, m_order = 0, m_saleOrder = 0, m_cForm = 0;
    qint64 m_lines = 0, m_postingCount = 0, m_returnCount = 0;
    // The purchase order the next day fills, and its supplier.
    QString m_openOrder;
    int m_openOrderSupplier = 0;
    // The day's money through the till.
    double m_till = kTillFloat;
    double m_dayCashSales = 0;
    double m_dayPayments = 0;
};

Statement Generator::insertInto(const char *table)
{
    const Schema::Table *found = Schema::findTable(QLatin1String(table));
    Statement insert = m_db.prepare(Schema::insertStatement(*found));
    if (!insert.isValid() && m_error.isEmpty())
        m_error = insert.error();
    return insert;
}

void Generator::put(Statement &insert, const QVariantList &values)
{
    insert.bindAll(values);
    if (!insert.exec() && m_error.isEmpty())
        m_error = insert.error();
}

void Generator::saved(const ActionResult &result)
{
    if (!result.done && m_error.isEmpty())
        m_error = result.message();
}

void Generator::post(const Postings::Document &document, const QDate &day,
                     const Postings::Account &debit, const Postings::Account &credit,
                     double amount)
{
    if (!Postings::replacePair(*m_save, document, day, debit, credit, amount) && m_error.isEmpty())
        m_error = m_save->failed().message();
    m_postingCount += 2;
}

// A party's ledger account with its ship-to row and address-book entry, as
// the ledger window writes them.
void Generator::ledger(const QString &name, const QString &group, int index)
{
    const QString city = QString::fromLatin1(kCities[index % count(kCities)]);
    const QString address = QStringLiteral("%1, %2 Road").arg(10 + index % 490).arg(
        QString::fromLatin1(kLastNames[index % count(kLastNames)]));
    const QString mobile = QStringLiteral("98%1").arg(10000000 + index * 7919 % 89999999);
    put(m_accounts, {name, QString(), group, 0.0, address, city, QString(), mobile, QString(),
                     QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                     0.0, 0.0});
    put(m_shipTo, {name, city, address, QString(), QString()});
    put(m_addressBook, {name, city, address, QString(), QString(), QString()});
}

// The accounts the documents post to that are no party.
struct OwnAccount
{
    const char *name;
    const char *group;
};
const OwnAccount kSaleAccounts{"Sale Accounts", "Sale Accounts"};
const OwnAccount kPurchaseAccounts{"Purchase Accounts", "Purchase Accounts"};
const OwnAccount kCash{"Cash", "Cash-in-hand"};
const OwnAccount kBank{"State Bank", "Bank Accounts"};
const OwnAccount kShopExpenses{"Shop Expenses", "Expenses (Indirect/Admn.)"};

Postings::Account account(const OwnAccount &own)
{
    return {QLatin1String(own.group), QLatin1String(own.name)};
}

Item Generator::makeItem(int index, const QString &code, const QString &category,
                         const QString &description)
{
    Item item;
    item.code = code;
    item.category = category;
    item.description = description;
    item.key = index;
    item.unit = QString::fromLatin1(kUnits[below(count(kUnits))]);
    const auto &tax = kTaxes[below(count(kTaxes))];
    item.tax = QLatin1String(tax.name);
    item.taxRate = tax.rate;
    item.mrp = money(5 + below(120000) / 100.0);
    for (int b = 0; b < kBatchesPerItem; ++b) {
        item.batches[b] = QStringLiteral("B%1%2").arg(QChar(QLatin1Char('A' + b))).arg(
            100000 + index * 7 + below(7));
        item.expiries[b] = QDate(2026, 6, 30).addMonths(below(40)).toString(Qt::ISODate);
        item.opening[b] = item.stock[b] = 20 + below(200);
    }
    return item;
}


// The item with its batches as the item window keeps opening batches (a
// stock row and an opening-stock row each), and the supplier it comes from.
void Generator::writeItem(const Item &item, int priority, const QString &supplier)
{
    double stock = 0;
    for (int b = 0; b < kBatchesPerItem; ++b)
        stock += item.opening[b];
    const double purchaseRate = AmountRules::proposedPurchasePrice(item.mrp);
    put(m_itemRows, {item.code, item.description, item.unit, stock, item.mrp, 0.0, 10.0, 0,
                     purchaseRate, 0, item.category, priority, item.mrp, item.mrp, 0, item.tax,
                     QStringLiteral("R%1").arg((priority - 1) % 60)});
    put(m_itemSuppliers, {item.category, item.code, supplier});
    for (int b = 0; b < kBatchesPerItem; ++b) {
        put(m_stockRows, {item.expiries[b], item.batches[b], item.code, item.opening[b]});
        put(m_openingRows, {item.batches[b], item.category, item.code, item.opening[b],
                            purchaseRate, item.expiries[b]});
    }
}

void Generator::writeMasters()
{
    Statement units = insertInto("UnitMaster");
    for (const char *unit : kUnits)
        put(units, {QLatin1String(unit), QLatin1String(unit), 1});
    Statement taxes = insertInto("Tax");
    for (const auto &tax : kTaxes)
        put(taxes, {QLatin1String(tax.name), tax.rate});
    Statement godowns = insertInto("Location");
    put(godowns, {QStringLiteral("Main"), QStringLiteral("Station Road"), QString(),
                  QStringLiteral("Yes"), QStringLiteral("No")});

    for (const OwnAccount *own :
         {&kSaleAccounts, &kPurchaseAccounts, &kCash, &kBank, &kShopExpenses})
        ledger(QLatin1String(own->name), QLatin1String(own->group), 0);
    for (int i = 0; i < kDoctors; ++i)
        ledger(doctorName(i), AccountGroups::Doctor, i);
    for (int i = 0; i < kDoctors; ++i)
        m_doctors.push_back(doctorName(i));
    for (int i = 0; i < kPatients; ++i) {
        Patient patient;
        patient.name = patientName(i);
        ledger(patient.name, AccountGroups::Customer, i);
        patient.age = 1 + below(80);
        if (below(10) < 7)
            patient.mobile = QString::number(9000000000LL + below(999999999));
        if (below(100) < 15)
            patient.billTo = billToName(below(kBillToNames));
        m_patients.push_back(std::move(patient));
    }
    Statement suppliers = insertInto("SupplierInfo");
    for (int i = 0; i < kSuppliers; ++i) {
        ledger(supplierName(i), AccountGroups::Supplier, i);
        put(suppliers, {supplierName(i), QString(), QString(), QString(), QString(), QString(),
                        0.0, 0.0});
    }

    m_itemRows = insertInto("ItemInfo");
    m_stockRows = insertInto("LocationItem");
    m_openingRows = insertInto("OpeningStock");
    m_itemSuppliers = insertInto("ItemSupplier");
    m_supplied.resize(kSuppliers);
    const int ownCodes = kItems - kTwinCodes;
    for (int i = 0; i < kItems; ++i) {
        // The twins take the code of an earlier item into another category.
        const int codeIndex = i < ownCodes ? i : (i - ownCodes) * (ownCodes / kTwinCodes);
        const int category = (codeIndex + (i < ownCodes ? 0 : 1)) % count(kCategories);
        const QString stem = QLatin1String(kStems[i % count(kStems)]);
        const QString ending = QLatin1String(kEndings[(i / count(kStems)) % count(kEndings)]);
        const QString description =
            QStringLiteral("%1%2 %3 %4").arg(stem, ending).arg((i % 7 + 1) * 50).arg(i);
        Item item = makeItem(i, QStringLiteral("IT%1").arg(10001 + codeIndex),
                             QString::fromLatin1(kCategories[category]), description);
        const int supplier = below(kSuppliers);
        m_supplied[supplier].push_back(i);
        writeItem(item, i + 1, supplierName(supplier));
        m_items.push_back(std::move(item));
    }
    for (int s = 0; s < kSuppliers; ++s) {
        if (m_supplied[s].empty())
            m_supplied[s].push_back(below(kItems));
    }
    m_formularies.resize(kDoctors);
    for (auto &formulary : m_formularies) {
        for (int k = 0; k < kFormulary; ++k)
            formulary.push_back(below(kItems));
    }

    // What the fixed documents alone name: the supplier (also in the older
    // supplier master the cheque register lists), the party, the item, the
    // cash account and the income account.
    const Fixed &f = fixed();
    ledger(f.supplier, AccountGroups::SundryCreditors, 0);
    put(suppliers, {f.supplier, QString(), QString(), QString(), QString(), QString(), 0.0, 0.0});
    ledger(f.party, AccountGroups::SundryDebtors, 1);
    ledger(f.cashAccount, AccountGroups::CashInHand, 2);
    ledger(f.incomeAccount, AccountGroups::IndirectIncome, 3);
    m_fixedItem = makeItem(kItems, f.itemCode, f.itemCategory, QStringLiteral("Fixocin 500 Tab"));
    writeItem(m_fixedItem, kItems + 1, f.supplier);
    writeWorks();
}

// The works at the godown "Works": each own-label item is filled from the
// item whose code it takes, one for one, out of that item's stock at the
// works (its godown row there). Production takes the material out of its
// batches and makes the product's own batch under the own-label category, so
// each category's stock stays the sum of its batches.
void Generator::writeWorks()
{
    Statement godowns = insertInto("Location");
    put(godowns, {QStringLiteral("Works"), QStringLiteral("MIDC"), QString(), QStringLiteral("No"),
                  QStringLiteral("Yes")});
    Statement compositions = insertInto("ProductComposition");
    for (int k = 1; k <= kOwnLabels; ++k) {
        const Item &material = m_items[size_t(k)];
        const double rate = AmountRules::proposedPurchasePrice(material.mrp);
        put(m_itemRows, {material.code, QStringLiteral("Own label ") + material.description,
                         material.unit, 0.0, material.mrp, 0.0, 10.0, 0, rate, 1,
                         QStringLiteral("OWN LABEL"), kItems + 1 + k, material.mrp, material.mrp,
                         0, material.tax, QStringLiteral("W%1").arg(k)});
        put(compositions, {QStringLiteral("OWN LABEL"), material.code, material.category,
                           material.code, material.unit, 1.0, rate});
        put(m_stockRows, {QStringLiteral("Works"), material.category, material.code,
                          kWorksOpeningStock});
    }
}

// The creditors the cash payments go to.
void Generator::writeVoucherAccounts()
{
    for (int i = 0; i < kVoucherAccounts; ++i)
        ledger(voucherAccountName(i), AccountGroups::SundryCreditors, i);
}

// The debtors who pay into the till.
void Generator::writeReceiptAccounts()
{
    for (int i = 0; i < kReceiptAccounts; ++i)
        ledger(receiptAccountName(i), AccountGroups::SundryDebtors, i);
}

// A voucher kind's table, numbered from where its store starts a series.
void Generator::startSeries(VoucherSeries &series, DocumentKinds::Id kind,
                            const VoucherPolicy &policy)
{
    series.kind = kind;
    series.policy = policy;
    series.insert = m_db.prepare(QStringLiteral("INSERT INTO %1 (ChequeNo, PayDate, %2, PayAmt,"
                                                " Description) VALUES (?, ?, ?, ?, ?)")
                                     .arg(policy.table, policy.partyColumn));
    if (!series.insert.isValid() && m_error.isEmpty())
        m_error = series.insert.error();
    const Loaded<QString> first = VoucherStore(m_db, policy, QStringLiteral("RETAIL")).nextNumber();
    if (!first.ok() && m_error.isEmpty())
        m_error = first.message();
    series.next = first.ok() ? first->toLongLong() : 0;
}

// A voucher as its window saves it: its row, and its pair with the first
// account on the side its kind debits.
void Generator::voucher(VoucherSeries &series, const QDate &day, const Postings::Account &first,
                        const Postings::Account &second, double amount, const QString &narration)
{
    const qint64 number = series.next++;
    const double paid = money(amount);
    put(series.insert, {number, Dates::toStored(day), first.name, paid, narration});
    const bool firstDebited = series.policy.firstDebited;
    const Postings::Account &debit = firstDebited ? first : second;
    const Postings::Account &credit = firstDebited ? second : first;
    post(DocumentKinds::of(series.kind).posting.documentOf(QString(), QString::number(number)),
         day, debit, credit, paid);
    if (series.kind == DocumentKinds::Id::Payment)
        m_dayPayments += paid;
    if (debit.name == QLatin1String(kCash.name))
        m_till += paid;
    if (credit.name == QLatin1String(kCash.name))
        m_till -= paid;
}

// A bill drawn for the counter. Half of the bills come from the busy
// doctors. A third of them are for the regulars, a few are counter sales
// that name no patient; one in seven is a tax invoice of the wholesale window
// to a patient's own account, one in sixteen an estimate.
void Generator::writeBill(const QDate &day, int seconds)
{
    const int doctor = below(2) ? below(kBusyDoctors) : below(kDoctors);
    const int visit = below(100);
    const int patientIndex = visit < 43 ? below(kRegulars) : below(kPatients);
    const int kind = below(112);
    const Patient &patient = m_patients[size_t(patientIndex)];
    BillDraft bill;
    bill.type = kind < 16 ? &kTaxInvoice : kind < 23 ? &kEstimate : &kRetail;
    if (bill.type == &kTaxInvoice) {
        bill.party = {AccountGroups::Customer, patient.name};
        bill.partyKey = kDoctors + patientIndex;
        bill.cForm = below(kWholesaleBillsPerCForm) == 0;
    } else {
        bill.party = {AccountGroups::Doctor, m_doctors[size_t(doctor)]};
        bill.partyKey = doctor;
        if (visit >= 8) {
            bill.patient = patient.name;
            const int years = day.year() - 2021 - (day.month() < 4 ? 1 : 0);
            if (below(100) < 85)
                bill.age = QString::number(patient.age + years);
            if (below(100) < 80)
                bill.mobile = patient.mobile;
            bill.billTo = patient.billTo;
        }
        bill.paymentAccount = below(5) ? QLatin1String(kCash.name) : QLatin1String(kBank.name);
        // Most bills are paid in full at the counter; some leave a part due.
        bill.paidInFull = below(100) < 85;
        bill.paidTenths = below(10);
    }
    const int lines = 1 + below(10);
    for (int l = 0; l < lines; ++l) {
        const std::vector<int> &formulary = m_formularies[size_t(doctor)];
        const int index = below(5) ? formulary[size_t(below(kFormulary))] : below(kItems);
        Item &item = m_items[size_t(index)];
        const int drawn = below(kBatchesPerItem);
        const double quantity = 1 + below(5);
        // The counter sells from a batch that holds the quantity, where one does.
        int batch = drawn;
        for (int b = 0; b < kBatchesPerItem; ++b) {
            if (item.stock[(drawn + b) % kBatchesPerItem] >= quantity) {
                batch = (drawn + b) % kBatchesPerItem;
                break;
            }
        }
        bill.lines.push_back({&item, batch, quantity, below(4) == 0 ? 10.0 : 0.0});
    }
    if (returnsBelow(kBillsPerReturn) == 0) {
        bill.returns.push_back({0, double(1 + returnsBelow(5))});
        if (returnsBelow(4) == 0)
            bill.returns.push_back({1, double(1 + returnsBelow(5))});
    }
    bill.time = QTime(9, 0).addSecs(seconds).toString(QStringLiteral("h:mm:ss AP"));
    storeBill(day, bill);
}

// The bill as the window of its type stores it: each "&Add" prices its line
// by the window's rule, takes its stock and merges it into an equal line of
// the slip; "&Save" writes the header with the totals of the stored lines
// and the bill's pair. A line brought back is then returned as the sale
// return window returns it.
void Generator::storeBill(const QDate &day, const BillDraft &draft)
{
    const BillPolicy &policy = draft.policy();
    const bool wholesale = draft.type == &kTaxInvoice;
    StoredBill bill;
    bill.slip = ++m_slip;
    bill.billType = QLatin1String(draft.type->type);
    // The numbering's own: the slip (an empty shop's first slip counts from
    // 0) or the type's count, with the series' prefix and no start.
    const qint64 number = policy.firstNumber({bill.slip == 1 ? 0 : bill.slip, 0, m_wholesaleBills});
    bill.billNo = QLatin1String(draft.type->prefix) + QString::number(number);
    if (policy.countsBills)
        ++m_wholesaleBills;
    bill.formDate = policy.formDateIsDate ? Dates::toStored(day) : draft.time;
    const QString date = Dates::toStored(day);

    for (const BillDraft::Line &drawn : draft.lines) {
        Item &item = *drawn.item;
        const double quantity = Numbers::typedQuantity(drawn.quantity);
        const double rate = policy.proposedRate
            ? policy.proposedRate(item.mrp, item.taxRate).value_or(item.mrp)
            : item.mrp;
        const AmountRules::Figures figures = AmountRules::saleLine(
            {quantity, rate, drawn.discountPercent, item.taxRate,
             LinePricing::packOf(item.unit, LinePricing::countedAs(quantity, item.unit))},
            policy.pricing);
        const auto equal =
            std::find_if(bill.lines.begin(), bill.lines.end(), [&](const SoldLine &line) {
                return line.item == drawn.item && line.batch == drawn.batch;
            });
        double taken = 0;
        if (equal == bill.lines.end()) {
            bill.lines.push_back(
                {&item, drawn.batch, quantity, rate, drawn.discountPercent, figures});
            taken = policy.stockQuantity(quantity, item.unit);
        } else {
            const double before = policy.stockQuantity(equal->quantity, item.unit);
            equal->quantity = Numbers::typedQuantity(equal->quantity + quantity);
            equal->rate = rate;
            equal->discountPercent = drawn.discountPercent;
            equal->figures = AmountRules::mergedLine(equal->figures, figures);
            taken = policy.stockQuantity(equal->quantity, item.unit) - before;
        }
        item.stock[drawn.batch] -= taken;
        m_lastPrice[qint64(draft.partyKey) * (kItems + 1) + item.key] = {rate,
                                                                         drawn.discountPercent};
    }

    put(m_issueSlips, {bill.slip, draft.party.name, date, QString()});
    std::vector<double> lineTotals;
    for (const SoldLine &line : bill.lines) {
        const Item &item = *line.item;
        put(m_saleItems, {bill.slip, item.category, item.code, item.unit, line.quantity, line.rate,
                          line.discountPercent, line.figures.discount, item.tax, line.figures.tax,
                          line.figures.total, item.expiries[line.batch], item.batches[line.batch],
                          0.0, item.mrp});
        lineTotals.push_back(line.figures.total);
        ++m_lines;
    }
    // No discount, charges or bill tax: the retail bill's tax type "TAX" and
    // the wholesale bill's empty one name no Tax row.
    const double amount = AmountRules::billAmount(lineTotals);
    const double net = AmountRules::saleBillTotals(amount, 0, 0, 0).netPayable;
    // The wholesale window takes no payment: the customer pays by receipt.
    double payment = 0;
    double due = 0;
    if (!wholesale) {
        payment = draft.paidInFull ? net : 10 * std::floor(net * draft.paidTenths / 100);
        due = AmountRules::due(net, payment);
    }
    const QString cForm = draft.cForm ? QStringLiteral("1")
                                      : Numbers::numberText(Numbers::leadingNumber(draft.age));
    put(m_sales, {bill.slip, bill.billNo, date, 0.0, 0.0, QString(), QString(), due, payment,
                  bill.billType, wholesale ? QString() : QStringLiteral("TAX"), cForm, 0,
                  draft.patient, bill.formDate, draft.mobile, draft.billTo, QString(), QString(),
                  QString(), 0.0, draft.paymentAccount, 0.0, amount, net,
                  QStringLiteral("admin"), draft.party.name});
    post(DocumentKinds::of(draft.type->kind).posting.documentOf(bill.billType, bill.billNo), day,
         draft.party, account(kSaleAccounts), net);
    if (draft.paymentAccount == QLatin1String(kCash.name)) {
        m_dayCashSales += payment;
        m_till += payment;
    }
    if (draft.cForm)
        writeCForm(day, draft.party.name, bill.billNo);
    if (!draft.returns.empty())
        writeReturns(day, bill, draft);
}

// Lines brought back the day they were sold, each priced by the rule of the
// window that sold the bill (as the bill's stored type and FormDate tell
// it), its stock given back by that rule; then the bill's returns' pair.
void Generator::writeReturns(const QDate &day, const StoredBill &bill, const BillDraft &draft)
{
    const BillPolicy &soldBy = BillPolicy::soldBy(bill.billType, bill.formDate);
    const QString date = Dates::toStored(day);
    double returnedTotal = 0;
    std::vector<size_t> returned;
    for (const BillDraft::Return &line : draft.returns) {
        // A line is brought back once.
        if (line.line >= bill.lines.size()
            || std::find(returned.begin(), returned.end(), line.line) != returned.end())
            continue;
        returned.push_back(line.line);
        const SoldLine &sold = bill.lines[line.line];
        Item &item = *sold.item;
        const double quantity = std::min(line.quantity, sold.quantity);
        const QString unit = soldBy.pricing.packs ? LinePricing::pricedUnit(item.unit) : item.unit;
        const AmountRules::Figures figures = AmountRules::saleReturnLine(
            {quantity, sold.rate, sold.discountPercent, item.taxRate,
             LinePricing::packOf(unit, LinePricing::countedAs(quantity, unit))},
            soldBy.pricing);
        put(m_returns, {bill.slip, item.batches[sold.batch], item.code, unit, quantity, sold.rate,
                        sold.discountPercent, figures.discount, draft.patient, date,
                        figures.total});
        item.stock[sold.batch] += soldBy.stockQuantity(quantity, unit);
        returnedTotal += figures.total;
        ++m_returnCount;
    }
    // The bill's own party credited with the sum of the bill's returns.
    post(DocumentKinds::of(DocumentKinds::Id::SaleReturn)
             .posting.documentOf(bill.billType, bill.billNo),
         day, account(kSaleAccounts), draft.party, money(returnedTotal));
}

// The C form received for a C-form bill, recorded as the C-form window
// records it.
void Generator::writeCForm(const QDate &day, const QString &party, const QString &billNo)
{
    const QString formNo = QStringLiteral("CF/%1").arg(++m_cForm);
    const CFormReceipts::Bill bill{QLatin1String(kTaxInvoice.type), billNo, Dates::toStored(day)};
    saved(CFormReceipts(m_db).add(party, formNo, day, {bill}));
}

// A purchase drawn from a supplier's items; the first of the day fills the
// day before's order.
Bought Generator::writePurchase(const QDate &day, int supplier, const QString &orderNo)
{
    PurchaseDraft purchase;
    purchase.supplier = {AccountGroups::Supplier, supplierName(supplier)};
    purchase.orderNo = orderNo;
    const int lines = 4 + below(9);
    for (int l = 0; l < lines; ++l) {
        Item *item = &randomItem(m_supplied[size_t(supplier)]);
        for (int k = 1; k < kItemsLookedAt; ++k) {
            Item *other = &randomItem(m_supplied[size_t(supplier)]);
            if (other->held() < item->held())
                item = other;
        }
        double quantity = 10 * (1 + below(10));
        if (item->held() < kReorderLevel)
            quantity += 10 * std::ceil((kStockKept - item->held()) / 10);
        purchase.lines.push_back({item, below(kBatchesPerItem), quantity,
                                  below(10) == 0 ? quantity / 10 : 0.0,
                                  below(5) == 0 ? 5.0 : 0.0, below(50) == 0});
    }
    const Bought bought = storePurchase(day, purchase);
    // The supplier is paid from the bank.
    voucher(m_payments, day, purchase.supplier, account(kBank), bought.net,
            QStringLiteral("Against ") + bought.invoice);
    return bought;
}

// The purchase as the purchase window stores it: each "&Add" prices its line
// by the purchase rule, brings quantity and free quantity into its batch and
// merges it into an equal line; "&Save" writes the totals row from the
// stored lines and the purchase's pair.
Bought Generator::storePurchase(const QDate &day, const PurchaseDraft &purchase)
{
    const qint64 pid = ++m_pid;
    const QString date = Dates::toStored(day);
    Bought bought;
    bought.supplier = purchase.supplier;
    bought.invoice = QStringLiteral("INV-%1").arg(pid);
    put(m_purchaseMaster, {pid, date, purchase.supplier.name, purchase.orderNo,
                           QStringLiteral("Main")});
    struct Stored
    {
        BoughtLine line;
        double quantity, freeQty;
        AmountRules::Figures figures;
    };
    std::vector<Stored> stored;
    for (const PurchaseDraft::Line &drawn : purchase.lines) {
        Item &item = *drawn.item;
        if (drawn.mrpRises)
            item.mrp = money(item.mrp * 1.05);
        const double rate = item.supplierRate();
        const double quantity = Numbers::typedQuantity(drawn.quantity);
        const double freeQty = Numbers::typedQuantity(drawn.freeQty);
        const AmountRules::Figures figures = AmountRules::purchaseLine(
            {quantity, rate, drawn.discountPercent, item.taxRate, std::nullopt});
        const auto equal = std::find_if(stored.begin(), stored.end(), [&](const Stored &s) {
            return s.line.item == drawn.item && s.line.batch == drawn.batch;
        });
        if (equal == stored.end()) {
            stored.push_back({{&item, drawn.batch, rate, drawn.discountPercent}, quantity, freeQty,
                              figures});
        } else {
            equal->quantity = Numbers::typedQuantity(equal->quantity + quantity);
            equal->freeQty = Numbers::typedQuantity(equal->freeQty + freeQty);
            equal->line.rate = rate;
            equal->figures = AmountRules::mergedLine(equal->figures, figures);
        }
        item.stock[drawn.batch] += Numbers::typedQuantity(quantity + freeQty);
        logMrpRise(day, item);
    }
    std::vector<double> lineTotals;
    for (const Stored &s : stored) {
        const Item &item = *s.line.item;
        put(m_purchaseItems, {pid, item.category, item.code, s.quantity, s.line.rate, item.unit,
                              s.line.discountPercent, s.figures.discount, item.tax, s.figures.tax,
                              s.figures.total, item.mrp, item.expiries[s.line.batch],
                              item.batches[s.line.batch], s.freeQty});
        lineTotals.push_back(s.figures.total);
        bought.lines.push_back(s.line);
    }
    // The bill's tax type "TAX" names no Tax row and its tax box is empty; no
    // discount, carrying or transport.
    const double grandTotal = AmountRules::billAmount(lineTotals);
    const AmountRules::PurchaseBillTotals totals =
        AmountRules::purchaseBillTotals({grandTotal, 0, std::nullopt, 0, 0, 0});
    bought.net = totals.netPayable;
    put(m_purchase, {pid, date, purchase.supplier.name, purchase.orderNo, QStringLiteral("admin"),
                     grandTotal, QStringLiteral("TAX"), totals.tax, 0.0, 0.0, 0.0, 0.0,
                     bought.net, bought.invoice});
    post(DocumentKinds::of(DocumentKinds::Id::Purchase)
             .posting.documentOf(QString(), QString::number(pid)),
         day, account(kPurchaseAccounts), purchase.supplier, bought.net);
    return bought;
}

// A rise of the item's MRP over the last one logged, as the purchase logs
// it: an MRP logged before at any date, or a lower one, logs nothing; the
// first one logs no rise.
void Generator::logMrpRise(const QDate &day, Item &item)
{
    std::vector<double> &logged = item.loggedMrps;
    if (std::find(logged.begin(), logged.end(), item.mrp) != logged.end())
        return;
    const double last = logged.empty() ? 0 : logged.back();
    if (!(item.mrp > last))
        return;
    put(m_purPrices, {Dates::toStored(day), item.category, item.code, item.mrp,
                      last == 0 ? 0.0 : money(item.mrp - last), item.unit});
    logged.push_back(item.mrp);
}

// A line of a purchase sent back to its supplier, as the purchase return
// window sends it: priced by the purchase return rule (its tax type left
// empty), its batch's stock the most that can go back.
void Generator::writePurchaseReturn(const QDate &day, const Bought &bought, size_t line,
                                    double quantity)
{
    if (line >= bought.lines.size())
        return;
    const BoughtLine &sent = bought.lines[line];
    Item &item = *sent.item;
    const double back = Numbers::typedQuantity(std::min(quantity, item.stock[sent.batch]));
    if (!(back > 0))
        return;
    const AmountRules::Figures figures = AmountRules::purchaseReturnLine(
        {back, sent.rate, sent.discountPercent, std::nullopt, std::nullopt});
    put(m_purchaseReturns,
        {++m_returnSlip, Dates::toStored(day), bought.supplier.name, bought.invoice,
         item.batches[sent.batch], item.code, item.unit, back, item.mrp, sent.rate,
         sent.discountPercent, figures.discount, QString(), 0.0, figures.total,
         QStringLiteral("Damaged"), item.expiries[sent.batch]});
    item.stock[sent.batch] -= back;
}

// A purchase order as its window stores it; its number is the greatest
// stored one plus one.
QString Generator::writePurchaseOrder(const QDate &day, const QString &supplier,
                                      const std::vector<OrderLine> &lines)
{
    const QString number = QString::number(++m_order);
    put(m_orders, {number, Dates::toStored(day), supplier});
    for (const OrderLine &line : lines)
        put(m_orderLines, {number, line.item->category, line.item->code,
                           Numbers::typedQuantity(line.quantity), line.item->supplierRate(),
                           line.item->unit});
    return number;
}

// A sale order as its window stores it: each line's discount by the sale
// order rule, at the MRP.
void Generator::writeSaleOrder(const QDate &day, const QString &party,
                               const std::vector<OrderLine> &lines)
{
    const QString number = QString::number(++m_saleOrder);
    put(m_saleOrders, {number, Dates::toStored(day), party, QStringLiteral("Main")});
    for (const OrderLine &line : lines) {
        const AmountRules::Figures figures = AmountRules::saleOrderLine(
            {.quantity = line.quantity, .rate = line.item->mrp,
             .discountPercent = line.discountPercent});
        put(m_saleOrderLines, {number, line.item->category, line.item->code, line.quantity,
                               line.item->mrp, line.item->unit, line.discountPercent,
                               figures.discount});
    }
}

// A cheque to a supplier in the register, saved as its window saves it.
void Generator::writeCheque(const QDate &day, const QString &supplier, double amount)
{
    saved(ChequeRegister(m_db).save(
        {QString::number(m_cheque++), day, supplier, amount, QStringLiteral("Cheque paid")}));
}

// The day's vouchers: the till pays the creditors and takes the patients'
// and the debtors' receipts; a contra banks the till down to its float, a
// journal books the shop's expenses to a creditor, a debit note claims a
// rate difference from a creditor, a credit note allows one to a debtor.
void Generator::writeVouchers(const QDate &day)
{
    const Postings::Account cash = account(kCash);
    for (int r = 0; r < kReceiptsPerDay; ++r)
        voucher(m_receipts, day, {AccountGroups::Customer, patientName(below(kPatients))}, cash,
                100.0 * (1 + below(50)), QString());
    for (int p = 0; p < kCashPaymentsPerDay; ++p) {
        const int creditor = below(40) == 0 ? kBusyCreditor : below(kVoucherAccounts);
        voucher(m_payments, day, {AccountGroups::SundryCreditors, voucherAccountName(creditor)},
                cash, 50.0 * (1 + below(60)), QStringLiteral("Cash paid"));
    }
    for (int r = 0; r < kDebtorReceiptsPerDay; ++r) {
        const int debtor = below(40) == 0 ? kBusyDebtor : below(kReceiptAccounts);
        voucher(m_receipts, day, {AccountGroups::SundryDebtors, receiptAccountName(debtor)}, cash,
                50.0 * (1 + below(60)), QStringLiteral("Cash received"));
    }
    const Postings::Account creditor{AccountGroups::SundryCreditors,
                                     voucherAccountName(below(kVoucherAccounts))};
    const Postings::Account debtor{AccountGroups::SundryDebtors,
                                   receiptAccountName(below(kReceiptAccounts))};
    voucher(m_journals, day, account(kShopExpenses), creditor, 100.0 * (1 + below(50)),
            QStringLiteral("Shop expenses"));
    voucher(m_debitNotes, day, creditor, account(kPurchaseAccounts), 10.0 * (1 + below(50)),
            QStringLiteral("Rate difference"));
    voucher(m_creditNotes, day, debtor, account(kSaleAccounts), 10.0 * (1 + below(50)),
            QStringLiteral("Rate difference"));
    const double banked = 100 * std::floor((m_till - kTillFloat) / 100);
    if (banked > 0)
        voucher(m_contras, day, account(kBank), cash, banked, QStringLiteral("Till banked"));
}

// One of the own labels filled at the works, saved as the production window
// saves it.
void Generator::writeProduction(const QDate &day)
{
    const Item &material = m_items[size_t(1 + below(kOwnLabels))];
    const Production::Entry entry{QStringLiteral("Works"), QString::number(++m_production),
                                  QStringLiteral("OWN LABEL"), material.code,
                                  double(1 + below(5)), day};
    saved(Production(m_db).save(entry, [](const QString &) { return true; }));
}

// The evening's count of the till, saved as the cash sheet window saves it:
// the day's cash sales and payments as its window reads them, and the notes
// that hold what the till holds.
void Generator::writeCashSheet(const QDate &day)
{
    CashCount count;
    count.date = day;
    count.receipt = money(m_dayCashSales);
    count.payment = money(m_dayPayments);
    // No note of 2000 is handed in any more.
    double left = 5 * std::floor(std::max(m_till, kTillFloat) / 5);
    for (int i = 1; i < CashCount::kNotes; ++i) {
        const double notes = std::floor(left / CashSheet::kNoteValues[i]);
        count.notes[size_t(i)] = notes;
        left -= notes * CashSheet::kNoteValues[i];
    }
    saved(CashSheet(m_db).add(count));
}

// The fixed documents, the only ones of their party, supplier, item, cash
// account and income account.
void Generator::writeFixed(const QDate &day)
{
    const Fixed &f = fixed();
    Item &item = m_fixedItem;
    const Postings::Account supplier{AccountGroups::SundryCreditors, f.supplier};
    const Postings::Account party{AccountGroups::SundryDebtors, f.party};
    const Postings::Account cash{AccountGroups::CashInHand, f.cashAccount};
    const Postings::Account income{AccountGroups::IndirectIncome, f.incomeAccount};

    const QString order = writePurchaseOrder(day, f.supplier, {{&item, 150, 0}});
    const Bought bought =
        storePurchase(day, {supplier, order, {{&item, 0, 120, 12, 5, false}}});
    writePurchaseReturn(day, bought, 0, 6);
    voucher(m_payments, day, supplier, cash, bought.net,
            QStringLiteral("Against ") + bought.invoice);
    writeCheque(day, f.supplier, bought.net);
    voucher(m_debitNotes, day, supplier, income, 250, QStringLiteral("Rate difference"));

    writeSaleOrder(day, f.party, {{&item, 20, 5}});
    BillDraft bill;
    bill.type = &kTaxInvoice;
    bill.party = party;
    bill.partyKey = kDoctors + kPatients;
    bill.cForm = true;
    bill.lines = {{&item, 0, 12, 0}, {&item, 1, 3, 10}};
    bill.returns = {{0, 2}};
    storeBill(day, bill);
    voucher(m_receipts, day, party, cash, 500, QStringLiteral("On account"));
    voucher(m_creditNotes, day, party, account(kSaleAccounts), 100,
            QStringLiteral("Rate difference"));

    voucher(m_contras, day, cash, account(kCash), 2000, QStringLiteral("Float to the counter"));
    voucher(m_journals, day, cash, income, 75, QStringLiteral("Cash discount"));
}

void Generator::writeDay(const QDate &day)
{
    // Each day draws from a seed of its own: a day is the same at both spans.
    const quint64 dayNumber = quint64(day.toJulianDay());
    m_random.seed(kSeed + dayNumber * 7919);
    m_returnsRandom.seed(kSeed + 1 + dayNumber * 7919);
    m_dayCashSales = 0;
    m_dayPayments = 0;
    if (day == fixed().day)
        writeFixed(day);
    for (int b = 0; b < kBillsPerDay; ++b)
        writeBill(day, b * 12 * 3600 / kBillsPerDay);

    // The first purchase fills the day before's order and is also paid by a
    // cheque of the register; a line of the last goes back.
    Bought bought;
    for (int p = 0; p < kPurchasesPerDay; ++p) {
        const int supplier = below(kSuppliers);
        bought = p == 0 && !m_openOrder.isEmpty()
            ? writePurchase(day, m_openOrderSupplier, m_openOrder)
            : writePurchase(day, supplier, QString());
        if (p == 0)
            writeCheque(day, bought.supplier.name, bought.net);
    }
    writePurchaseReturn(day, bought, size_t(below(int(bought.lines.size()))), 1 + below(10));
    const int supplier = below(kSuppliers);
    std::vector<OrderLine> ordered;
    for (int l = 0, lines = 3 + below(4); l < lines; ++l)
        ordered.push_back({&randomItem(m_supplied[size_t(supplier)]), 10.0 * (1 + below(10)), 0});
    m_openOrderSupplier = supplier;
    m_openOrder = writePurchaseOrder(day, supplierName(supplier), ordered);

    std::vector<OrderLine> wanted;
    for (int l = 0, lines = 2 + below(4); l < lines; ++l)
        wanted.push_back({&m_items[size_t(below(kItems))], double(1 + below(20)),
                          below(3) == 0 ? 5.0 : 0.0});
    writeSaleOrder(day, receiptAccountName(below(kReceiptAccounts)), wanted);

    writeVouchers(day);
    writeProduction(day);
    writeCashSheet(day);
}

// Each party's last rate and discount of every item he was billed, as the
// bills leave them.
void Generator::writePrices()
{
    Statement prices = insertInto("PriceHistory");
    std::vector<std::pair<qint64, std::pair<double, double>>> sorted(m_lastPrice.begin(),
                                                                     m_lastPrice.end());
    std::sort(sorted.begin(), sorted.end());
    for (const auto &[key, price] : sorted) {
        const Item &item = itemOf(int(key % (kItems + 1)));
        put(prices, {partyName(int(key / (kItems + 1))), item.category, item.code, price.first,
                     price.second});
    }
}

QString Generator::partyName(int key) const
{
    if (key < kDoctors)
        return m_doctors[size_t(key)];
    if (key < kDoctors + kPatients)
        return m_patients[size_t(key - kDoctors)].name;
    return fixed().party;
}

// The series of the bill types, and the last slip given out.
void Generator::writeNumbering()
{
    Statement settings = m_db.prepare(QStringLiteral(
        "UPDATE settings SET issueslipno = ?,"
        " RetailInvoiceMode = 'AUTO', RetailInvoicePrefix = ?, RetailNoStart = 0,"
        " SaleBillMode = 'AUTO', SaleBillPrefix = ?, SaleNoStart = 0,"
        " estimateNoMode = 'MANUAL', EstimateNoPrefix = ?, EstimateStartNo = 0"));
    put(settings, {m_slip, QLatin1String(kRetail.prefix), QLatin1String(kTaxInvoice.prefix),
                   QLatin1String(kEstimate.prefix)});
}

// Each batch moved by what the documents took out and brought in, its item
// with it, as the documents' saves move them one by one: the stock is whole
// units, so the sum moved at once is the same figure.
void Generator::writeStock()
{
    const auto move = [this](const Item &item) {
        for (int b = 0; b < kBatchesPerItem && m_error.isEmpty(); ++b) {
            const double moved = item.stock[b] - item.opening[b];
            if (moved != 0
                && !StockMoves::move(*m_save, item.category, item.code, item.batches[b], moved))
                m_error = m_save->failed().message();
        }
    };
    for (const Item &item : m_items)
        move(item);
    move(m_fixedItem);
}

bool Generator::run(QString *error)
{
    QElapsedTimer clock;
    clock.start();
    const QString span = spanName(m_span);
    // The file is a fixture: a power cut while it is written loses nothing
    // that cannot be written again.
    m_db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    m_db.exec(QStringLiteral("PRAGMA cache_size = -1000000"));
    m_accounts = insertInto("LedgerGroup");
    m_shipTo = insertInto("ShipToAddresses");
    m_addressBook = m_db.prepare(QStringLiteral(
        "INSERT INTO AddressBook (companyname, city, address, tin, contactperson, contactpno)"
        " VALUES (?, ?, ?, ?, ?, ?)"));
    m_sales = insertInto("Sales");
    m_saleItems = insertInto("SaleItems");
    m_issueSlips = insertInto("IssueSlips");
    m_returns = insertInto("Cust_Replacement");
    m_purchase = insertInto("Purchase");
    m_purchaseMaster = insertInto("PurchaseMaster");
    m_purchaseItems = insertInto("PurchaseItems");
    m_purPrices = insertInto("PurPriceHistory");
    m_purchaseReturns = insertInto("Comp_Replacement");
    m_orders = insertInto("PO");
    m_orderLines = insertInto("PODetails");
    m_saleOrders = m_db.prepare(QStringLiteral(
        "INSERT INTO SO (SONo, SDate, CName, Location) VALUES (?, ?, ?, ?)"));
    m_saleOrderLines = m_db.prepare(QStringLiteral(
        "INSERT INTO SODetails (SONo, Category, ItemCode, Quantity, Rate, Unit, Discount,"
        " TotalDis) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    using Id = DocumentKinds::Id;
    startSeries(m_payments, Id::Payment, VoucherPolicy::payment());
    startSeries(m_receipts, Id::Receipt, VoucherPolicy::receipt());
    startSeries(m_contras, Id::Contra, VoucherPolicy::contra());
    startSeries(m_journals, Id::Journal, VoucherPolicy::journal());
    startSeries(m_debitNotes, Id::DebitNote, VoucherPolicy::debitNote());
    startSeries(m_creditNotes, Id::CreditNote, VoucherPolicy::creditNote());
    const Loaded<QString> cheque = ChequeRegister(m_db).nextNumber();
    const Loaded<qint64> production = Production(m_db).nextVoucher();
    if (m_error.isEmpty() && (!cheque.ok() || !production.ok()))
        m_error = cheque.ok() ? production.message() : cheque.message();
    m_cheque = cheque.ok() ? cheque->toLongLong() : 0;
    m_production = production.ok() ? *production - 1 : 0;

    // One transaction a month.
    const QDate firstDay = m_span == Span::Month ? QDate(kLastDay.year(), kLastDay.month(), 1)
                                                 : kLastDay.addYears(-5).addDays(1);
    for (QDate month = firstDay; month <= kLastDay && m_error.isEmpty();
         month = month.addMonths(1)) {
        Save save(m_db, QStringLiteral("The shop could not be written."));
        m_save = &save;
        if (month == firstDay) {
            writeMasters();
            writeVoucherAccounts();
            writeReceiptAccounts();
            std::fprintf(stderr, "  %s: masters written\n", qPrintable(span));
        }
        const QDate last = month.addMonths(1).addDays(-1);
        for (QDate day = month; day <= last && m_error.isEmpty(); day = day.addDays(1))
            writeDay(day);
        if (last == kLastDay) {
            writePrices();
            writeNumbering();
            writeStock();
        }
        if (m_error.isEmpty()) {
            const ActionResult committed = save.commit();
            if (!committed.done)
                m_error = committed.message();
        }
        m_save = nullptr;
        std::fprintf(stderr, "  %s: %s, %lld bills, %lld lines (%.0f s)\n", qPrintable(span),
                     qPrintable(month.toString(QStringLiteral("yyyy-MM"))), m_slip, m_lines,
                     clock.elapsed() / 1000.0);
    }
    if (!m_error.isEmpty()) {
        if (error)
            *error = m_error;
        return false;
    }
    std::fprintf(stderr, "  %s: %lld bills, %lld bill lines, %lld returns, %lld postings, "
                         "%lld purchases, %zu last prices (%.0f s)\n",
                 qPrintable(span), m_slip, m_lines, m_returnCount, m_postingCount, m_pid,
                 m_lastPrice.size(), clock.elapsed() / 1000.0);
    return true;
}

} // namespace

QString spanName(Span span)
{
    return span == Span::Month ? QStringLiteral("month") : QStringLiteral("five-years");
}

QString defaultFolder()
{
    return QStringLiteral(TESSELIN_SHOPS_FOLDER);
}

QString voucherAccountName(int index)
{
    return QStringLiteral("Creditor %1").arg(index + 1, 4, 10, QLatin1Char('0'));
}

QString receiptAccountName(int index)
{
    return QStringLiteral("Debtor %1").arg(index + 1, 4, 10, QLatin1Char('0'));
}

const Fixed &fixed()
{
    static const Fixed documents{QStringLiteral("Apex Care Clinic"),
                                 QStringLiteral("Zenith Pharma Distributors"),
                                 QStringLiteral("TAB"),
                                 QStringLiteral("FX90001"),
                                 QStringLiteral("Counter Cash"),
                                 QStringLiteral("Discount Received"),
                                 QDate(2026, 3, 16)};
    return documents;
}

QString doctorName(int index)
{
    return QStringLiteral("Dr. ") + personName(index);
}

namespace {

// Whether the shop `file` holds the tables and views this build writes, as
// it writes them: all an open cannot add to a file (it adds indexes and the
// kept tables). A table the file lacks altogether is no bar: the generator
// fills no table without its format changing, so such a table stands empty
// in a shop written anew as well, and is named in *missing to be made.
bool sameTables(const QString &file, QStringList *missing)
{
    QString error;
    auto db = Database::openReadOnly(file, kDatabasePassword, &error);
    if (!db)
        return false;
    const QString stored =
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type = ? AND name = ?");
    for (const Schema::Table &table : Schema::tables()) {
        const Scalar sql =
            db->scalar(stored, {QStringLiteral("table"), QString::fromLatin1(table.name)});
        if (sql.ok() && !sql.hasRow()) {
            missing->append(QString::fromLatin1(table.name));
            continue;
        }
        if (!sql.ok() || sql.toString() != Schema::createStatement(table))
            return false;
    }
    for (const Schema::View &view : Schema::views()) {
        const Scalar sql =
            db->scalar(stored, {QStringLiteral("view"), QString::fromLatin1(view.name)});
        if (!sql.ok() || !sql.toString().endsWith(view.select))
            return false;
    }
    return true;
}

// A shop of the same generator and tables written under an older name (the
// program has added an index or a kept table since) is copied and opened
// once, which gains it what it lacks, instead of being written again for
// most of an hour. Where none has the same tables (the program has added a
// column since, or changed what a kept table holds), the newest shop of the
// same generator is brought up to date as the program brings a shop's file
// up to date at its open. The older file stays for the builds that still
// name it. The path of the copy, or empty where there is no such shop.
QString upgraded(Span span, QDir &dir, const QString &path)
{
    const QStringList older = dir.entryList(
        {QStringLiteral("%1.f%2.*.mdb").arg(spanName(span)).arg(kFormat)}, QDir::Files,
        QDir::Time);
    QStringList candidates;
    for (const QString &name : older) {
        QStringList missing;
        if (sameTables(dir.filePath(name), &missing))
            candidates << name;
    }
    // The program's open alone, for a shop whose tables differ.
    const bool byTheOpen = candidates.isEmpty() && !older.isEmpty();
    if (byTheOpen)
        candidates << older.first();
    for (const QString &name : candidates) {
        const QString file = dir.filePath(name);
        QStringList missing;
        if (!byTheOpen && !sameTables(file, &missing))
            continue;
        std::fprintf(stderr, "Bringing the %s shop %s up to date as %s ...\n",
                     qPrintable(spanName(span)), qPrintable(name),
                     qPrintable(QFileInfo(path).fileName()));
        const QString partial = path + QStringLiteral(".partial");
        QFile::remove(partial);
        if (!QFile::copy(file, partial))
            continue;
        bool opened = false;
        {
            QString error;
            auto db = Database::open(partial, kDatabasePassword, &error);
            opened = db != nullptr;
            for (const QString &table : missing) {
                if (!opened)
                    break;
                opened = db->exec(Schema::createStatement(*Schema::findTable(table)));
            }
            // The new tables' indexes, which the open before could not make.
            if (opened && !missing.isEmpty()) {
                db.reset();
                opened = Database::open(partial, kDatabasePassword, &error) != nullptr;
            }
        }
        if (opened && QFile::rename(partial, path))
            return path;
        QFile::remove(partial);
    }
    return {};
}

} // namespace

QString ensure(Span span, const QString &folder, QString *error)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) {
        if (error)
            *error = QStringLiteral("The folder %1 could not be made.").arg(folder);
        return {};
    }
    const QString name = fileName(span);
    const QString path = dir.filePath(name);
    if (QFile::exists(path))
        return path;
    if (!upgraded(span, dir, path).isEmpty())
        return path;

    // Files of an older format, and this name's own half-written one, go
    // first. A shop of this format under another name stays, written or
    // being written: the folder is shared by builds of other branches, which
    // name their shops by their own tables.
    const QString thisFormat = QStringLiteral("%1.f%2.").arg(spanName(span)).arg(kFormat);
    for (const QString &old : dir.entryList({spanName(span) + QStringLiteral(".*")}, QDir::Files)) {
        if (!old.startsWith(thisFormat) || old.startsWith(name + QStringLiteral(".partial")))
            dir.remove(old);
    }
    std::fprintf(stderr, "Writing the %s shop %s ...\n", qPrintable(spanName(span)),
                 qPrintable(QDir::toNativeSeparators(path)));
    const QString partial = path + QStringLiteral(".partial");
    NewDatabase::Options options;
    options.today = kLastDay;
    if (!NewDatabase::write(partial, options, error))
        return {};
    bool written = false;
    {
        auto db = Database::open(partial, kDatabasePassword, error);
        written = db && Generator(*db, span).run(error);
    }
    if (!written || !QFile::rename(partial, path)) {
        QFile::remove(partial);
        if (written && error)
            *error = QStringLiteral("%1 could not be renamed.").arg(partial);
        return {};
    }
    std::fprintf(stderr, "  %s: %.0f MB\n", qPrintable(spanName(span)),
                 QFileInfo(path).size() / 1e6);
    return path;
}

std::unique_ptr<AppState> openCopy(const QString &folder, const QString &file, const QString &user)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(kDatabaseFileName);
    if (!QFile::copy(file, target)) {
        std::fprintf(stderr, "%s could not be copied\n", qPrintable(file));
        return nullptr;
    }
    QDir::setCurrent(folder);
    auto state = std::make_unique<AppState>();
    state->AppFolder = folder;
    state->StatusBarUser = user;
    const Done opened = OpenDatabase(*state);
    if (!opened.ok()) {
        std::fprintf(stderr, "%s could not be opened: %s\n", qPrintable(target),
                     qPrintable(opened.message()));
        return nullptr;
    }
    return state;
}

std::unique_ptr<AppState> openSpanCopy(Span span, const QString &folders, const QString &shops)
{
    QString error;
    const QString file = ensure(span, shops, &error);
    auto state = file.isEmpty() ? nullptr
                                : openCopy(QDir(folders).filePath(spanName(span)), file);
    if (!state)
        std::fprintf(stderr, "no copy of the %s shop: %s\n", qPrintable(spanName(span)),
                     qPrintable(error));
    return state;
}

} // namespace GeneratedShop
