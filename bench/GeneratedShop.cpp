#include "GeneratedShop.h"

#include "core/AppState.h"
#include "core/Database.h"
#include "core/Numbers.h"
#include "core/Postings.h"
#include "core/Schema.h"
#include "core/Startup.h"
#include "newdb/NewDatabase.h"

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

// Raised whenever the generator writes other rows: the file is then written
// anew. The tables' own layout and the indexes are part of the name as well.
constexpr int kFormat = 7;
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
// The receipt trade: 2,000 debtors paying into cash, 62 receipts a day
// (with the patients' receipts about 150,000 over five years).
constexpr int kReceiptAccounts = 2000;
constexpr int kDebtorReceiptsPerDay = 62;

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

struct Item
{
    QString code;
    QString category;
    QString unit;
    QString tax;
    double taxRate;
    double mrp;
    QString batches[kBatchesPerItem];
    QString expiries[kBatchesPerItem];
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
};
const BillType kRetail{"RETAIL", "R/"};
const BillType kTaxInvoice{"TAX", "T/"};
const BillType kEstimate{"ESTIMATE", ""};

// A file name that changes with the generator and with the tables it fills.
QString fileName(Span span)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArray::number(kFormat));
    for (const Schema::Table &table : Schema::tables())
        hash.addData(Schema::createStatement(table).toUtf8());
    for (const Schema::View &view : Schema::views())
        hash.addData(QByteArray(view.select));
    // An index made anew at every open of a copy would be timed as well.
    for (const QString &index : Schema::indexStatements())
        hash.addData(index.toUtf8());
    return QStringLiteral("%1.f%2.%3.mdb")
        .arg(spanName(span))
        .arg(kFormat)
        .arg(QString::fromLatin1(hash.result().toHex().left(8)));
}

class Generator
{
public:
    Generator(Database &db, Span span) : m_db(db), m_span(span), m_random(kSeed) {}

    bool run(QString *error);

private:
    int below(int n) { return int(m_random() % quint64(n)); }
    double money(double value) { return Numbers::roundHalfEven(value, 2); }

    Statement insertInto(const char *table);
    void put(Statement &insert, const QVariantList &values);
    void posting(const QString &date, const char *type, const QString &billType,
                 const QString &billNo, const QString &accType, const QString &account,
                 double debit, double credit);
    void ledger(const QString &name, const char *group, int index);
    void writeSalePair(const QDate &day, const QString &billType, const QString &billNo,
                       const QString &partyGroup, const QString &party, double net);

    void writeMasters();
    void writeDay(const QDate &day);
    void writeBill(const QDate &day, const QString &date, int seconds);
    void writeNumbering();
    void writePurchase(const QString &date);
    void writeReceipt(const QString &date);
    void writePrices();
    void writeVoucherAccounts();
    void writeReceiptAccounts();
    void writeDebtorReceipts(const QString &date);
    void writeCashPayments(const QString &date);
    struct ReturnOf
    {
        qint64 slip;
        QString billType, billNo, party, partyGroup, patient, date;
        QString category, code, unit, batch;
        double quantity, rate, discountPercent;
    };
    void writeReturn(const ReturnOf &line);

    Database &m_db;
    Span m_span;
    std::mt19937_64 m_random;
    // The returns draw from their own sequence, so the rest of the shop is
    // the same with or without them.
    std::mt19937_64 m_returnsRandom{kSeed + 1};
    QString m_error;
    Save *m_save = nullptr; // the whole file is written in one

    std::vector<Item> m_items;
    std::vector<Patient> m_patients;
    std::vector<QString> m_doctors;
    std::vector<std::vector<int>> m_formularies; // item indexes, by doctor
    std::vector<std::vector<int>> m_supplied;    // item indexes, by supplier
    std::unordered_map<qint64, double> m_lastPrice; // doctor * kItems + item -> rate

    Statement m_accounts, m_shipTo, m_addressBook;
    Statement m_sales, m_saleItems, m_issueSlips, m_postings, m_purchase, m_purchaseMaster,
        m_purchaseItems, m_purPrices, m_payments, m_receipts, m_returns;
    qint64 m_slip = 0, m_pid = 0, m_paymentNo = 0, m_receiptNo = 0;
    qint64 m_lines = 0;
    qint64 m_postingCount = 0;
    qint64 m_returnCount = 0;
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

void Generator::posting(const QString &date, const char *type, const QString &billType,
                        const QString &billNo, const QString &accType, const QString &account,
                        double debit, double credit)
{
    put(m_postings, {date, QLatin1String(type), billType, billNo, accType, account, debit, credit});
    ++m_postingCount;
}

// A party's ledger account with its ship-to row and address-book entry, as
// the ledger window writes them.
void Generator::ledger(const QString &name, const char *group, int index)
{
    const QString city = QString::fromLatin1(kCities[index % count(kCities)]);
    const QString address = QStringLiteral("%1, %2 Road").arg(10 + index % 490).arg(
        QString::fromLatin1(kLastNames[index % count(kLastNames)]));
    const QString mobile = QStringLiteral("98%1").arg(10000000 + index * 7919 % 89999999);
    put(m_accounts, {name, QString(), QLatin1String(group), 0.0, address, city, QString(), mobile,
                   QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                   QString(), 0.0, 0.0});
    put(m_shipTo, {name, city, address, QString(), QString()});
    put(m_addressBook, {name, city, address, QString(), QString(), QString()});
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

    // The fixed accounts the bills, purchases and vouchers post to.
    const struct
    {
        const char *name;
        const char *group;
    } fixed[] = {{"Sale Accounts", "Sale Accounts"},
                 {"Purchase Accounts", "Purchase Accounts"},
                 {"Cash", "Cash-in-hand"},
                 {"State Bank", "Bank Accounts"}};
    for (int i = 0; i < count(fixed); ++i)
        ledger(QLatin1String(fixed[i].name), fixed[i].group, i);
    for (int i = 0; i < kDoctors; ++i)
        ledger(doctorName(i), "Doctor", i);
    for (int i = 0; i < kDoctors; ++i)
        m_doctors.push_back(doctorName(i));
    for (int i = 0; i < kPatients; ++i) {
        Patient patient;
        patient.name = patientName(i);
        ledger(patient.name, "Customer", i);
        patient.age = 1 + below(80);
        if (below(10) < 7)
            patient.mobile = QString::number(9000000000LL + below(999999999));
        if (below(100) < 15)
            patient.billTo = billToName(below(kBillToNames));
        m_patients.push_back(std::move(patient));
    }
    Statement suppliers = insertInto("SupplierInfo");
    for (int i = 0; i < kSuppliers; ++i) {
        ledger(supplierName(i), "Supplier", i);
        put(suppliers, {supplierName(i), QString(), QString(), QString(), QString(), QString(),
                        0.0, 0.0});
    }

    Statement items = insertInto("ItemInfo");
    Statement stock = insertInto("LocationItem");
    Statement opening = insertInto("OpeningStock");
    Statement itemSuppliers = insertInto("ItemSupplier");
    m_supplied.resize(kSuppliers);
    const int ownCodes = kItems - kTwinCodes;
    for (int i = 0; i < kItems; ++i) {
        Item item;
        // The twins take the code of an earlier item into another category.
        const int codeIndex = i < ownCodes ? i : (i - ownCodes) * (ownCodes / kTwinCodes);
        item.code = QStringLiteral("IT%1").arg(10001 + codeIndex);
        const int category = (codeIndex + (i < ownCodes ? 0 : 1)) % count(kCategories);
        item.category = QString::fromLatin1(kCategories[category]);
        item.unit = QString::fromLatin1(kUnits[below(count(kUnits))]);
        const auto &tax = kTaxes[below(count(kTaxes))];
        item.tax = QLatin1String(tax.name);
        item.taxRate = tax.rate;
        item.mrp = money(5 + below(120000) / 100.0);
        const QString stem = QLatin1String(kStems[i % count(kStems)]);
        const QString ending = QLatin1String(kEndings[(i / count(kStems)) % count(kEndings)]);
        const QString description =
            QStringLiteral("%1%2 %3 %4").arg(stem, ending).arg((i % 7 + 1) * 50).arg(i);
        const double purchaseRate = money(item.mrp * 0.8);
        double stockQuantity = 0;
        double quantities[kBatchesPerItem];
        for (int b = 0; b < kBatchesPerItem; ++b) {
            item.batches[b] = QStringLiteral("B%1%2").arg(QChar(QLatin1Char('A' + b))).arg(
                100000 + i * 7 + below(7));
            item.expiries[b] = QDate(2026, 6, 30).addMonths(below(40)).toString(Qt::ISODate);
            quantities[b] = 20 + below(200);
            stockQuantity += quantities[b];
        }
        put(items, {item.code, description, item.unit, stockQuantity, item.mrp, 0.0, 10.0, 0,
                    purchaseRate, 0, item.category, i + 1, item.mrp, item.mrp, 0, item.tax,
                    QStringLiteral("R%1").arg(i % 60)});
        const int supplier = below(kSuppliers);
        m_supplied[supplier].push_back(i);
        put(itemSuppliers, {item.category, item.code, supplierName(supplier)});
        // Each batch as the item window keeps an opening batch: its stock
        // row and its opening-stock row.
        for (int b = 0; b < kBatchesPerItem; ++b) {
            put(stock, {item.expiries[b], item.batches[b], item.code, quantities[b]});
            put(opening, {item.batches[b], item.category, item.code, quantities[b], purchaseRate,
                          item.expiries[b]});
        }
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
}

void Generator::writeBill(const QDate &day, const QString &date, int seconds)
{
    const qint64 slip = ++m_slip;
    // Half of the bills come from the busy doctors. A third of them are for
    // the regulars, a few are counter sales that name no patient; one in
    // seven is a tax invoice to a patient's own account, one in sixteen an
    // estimate.
    const int doctor = below(2) ? below(kBusyDoctors) : below(kDoctors);
    const int visit = below(100);
    const int patientIndex = visit < 43 ? below(kRegulars) : below(kPatients);
    const int kind = below(112);
    const BillType &type = kind < 16 ? kTaxInvoice : kind < 23 ? kEstimate : kRetail;
    const bool taxInvoice = &type == &kTaxInvoice;
    const bool named = taxInvoice || visit >= 8;
    const Patient &patient = m_patients[size_t(patientIndex)];
    const QString billType = QLatin1String(type.type);
    // The numbering's own: the prefix and the slip (an empty shop's first
    // slip counts from 0), no start in any series.
    const QString billNo =
        QLatin1String(type.prefix) + QString::number(slip == 1 ? 0 : slip);
    const QString party = taxInvoice ? patient.name : m_doctors[size_t(doctor)];
    const QString partyGroup = taxInvoice ? QStringLiteral("Customer") : QStringLiteral("Doctor");

    put(m_issueSlips, {slip, party, date, QString()});
    double billAmount = 0;
    double billTax = 0;
    const int lines = 1 + below(10);
    std::optional<ReturnOf> returned;
    for (int l = 0; l < lines; ++l) {
        const std::vector<int> &formulary = m_formularies[doctor];
        const int itemIndex = below(5) ? formulary[below(kFormulary)] : below(kItems);
        const Item &item = m_items[itemIndex];
        const int batch = below(kBatchesPerItem);
        const double quantity = 1 + below(5);
        const double discountPercent = below(4) == 0 ? 10 : 0;
        const double gross = money(quantity * item.mrp);
        const double discount = money(gross * discountPercent / 100);
        const double total = gross - discount;
        // The MRP holds the tax.
        const double tax = money(total * item.taxRate / (100 + item.taxRate));
        put(m_saleItems, {slip, item.category, item.code, item.unit, quantity, item.mrp,
                          discountPercent, discount, item.tax, tax, total, item.expiries[batch],
                          item.batches[batch], 0.0, item.mrp});
        if (l == 0 && m_returnsRandom() % kBillsPerReturn == 0)
            returned = ReturnOf{slip,           billType, billNo,   party,        partyGroup,
                                QString(),      date,     item.category, item.code,
                                item.unit,      item.batches[batch], quantity, item.mrp,
                                discountPercent};
        billAmount += total;
        billTax += tax;
        m_lastPrice[qint64(doctor) * kItems + itemIndex] = item.mrp;
        ++m_lines;
    }
    billAmount = money(billAmount);
    billTax = money(billTax);
    const double net = Numbers::roundHalfEven(billAmount, 0);
    // Most bills are paid in full at the counter; some leave a part due.
    const double payment = below(100) < 85 ? net : 10 * std::floor(net * below(10) / 100);
    const double due = money(net - payment);
    const QString time = QTime(9, 0).addSecs(seconds).toString(QStringLiteral("h:mm:ss AP"));

    QString name, age, mobile, billTo;
    if (named) {
        name = patient.name;
        const int years = day.year() - 2021 - (day.month() < 4 ? 1 : 0);
        if (below(100) < 85)
            age = QString::number(patient.age + years);
        if (below(100) < 80)
            mobile = patient.mobile;
        billTo = patient.billTo;
    }
    const QString account = below(5) ? QStringLiteral("Cash") : QStringLiteral("State Bank");
    put(m_sales, {slip, billNo, date, 0.0, 0.0, QString(), QString(), due, payment, billType,
                  QStringLiteral("TAX"), age, 0, name, time, mobile, billTo, QString(), QString(),
                  QString(), 0.0, account, billTax, billAmount, net, QStringLiteral("admin"),
                  party});
    writeSalePair(day, billType, billNo, partyGroup, party, net);
    if (returned) {
        returned->patient = name;
        writeReturn(*returned);
    }
}

// The bill's pair as the save of a bill writes it: the party debited and
// the sale account credited with the net payable.
void Generator::writeSalePair(const QDate &day, const QString &billType, const QString &billNo,
                              const QString &partyGroup, const QString &party, double net)
{
    if (!Postings::replacePair(*m_save, {QStringLiteral("Sale"), billType, billNo}, day,
                               {partyGroup, party},
                               {QStringLiteral("Sale Accounts"), QStringLiteral("Sale Accounts")},
                               net)
        && m_error.isEmpty())
        m_error = m_save->failed().message();
    m_postingCount += 2;
}

// A line brought back the day it was sold, the whole of it, as the sale
// return window writes it: the return row and the bill's return pair.
void Generator::writeReturn(const ReturnOf &line)
{
    const double gross = money(line.quantity * line.rate);
    const double discount = money(gross * line.discountPercent / 100);
    const double amount = Numbers::roundHalfEven(gross - discount, 0);
    put(m_returns, {line.slip, line.batch, line.code, line.unit, line.quantity, line.rate,
                    line.discountPercent, discount, line.patient, line.date, amount});
    // The bill's own returns' pair, under its type and number.
    const QString pairNumber = Postings::saleReturnOf(line.billType, line.billNo).billNo;
    posting(line.date, "Sale", QStringLiteral("Sale Return"), pairNumber, line.partyGroup,
            line.party, 0, amount);
    posting(line.date, "Sale", QStringLiteral("Sale Return"), pairNumber,
            QStringLiteral("Sale Accounts"), QStringLiteral("Sale Accounts"), amount, 0);
    ++m_returnCount;
}

void Generator::writePurchase(const QString &date)
{
    const qint64 pid = ++m_pid;
    const int supplier = below(kSuppliers);
    const QString name = supplierName(supplier);
    const std::vector<int> &supplied = m_supplied[supplier];
    double amount = 0;
    double taxAmount = 0;
    put(m_purchaseMaster, {pid, date, name, QString(), QStringLiteral("Main")});
    const int lines = 4 + below(9);
    for (int l = 0; l < lines; ++l) {
        const Item &item = m_items[supplied[below(int(supplied.size()))]];
        const int batch = below(kBatchesPerItem);
        const double quantity = 10 * (1 + below(10));
        const double rate = money(item.mrp * 0.7);
        const double total = money(quantity * rate);
        const double tax = money(total * item.taxRate / 100);
        put(m_purchaseItems, {pid, item.category, item.code, quantity, rate, item.unit, 0.0, 0.0,
                              item.tax, tax, total, item.mrp, item.expiries[batch],
                              item.batches[batch], 0.0});
        if (below(20) == 0)
            put(m_purPrices, {date, item.category, item.code, item.mrp, item.mrp, item.unit});
        amount += total;
        taxAmount += tax;
    }
    amount = money(amount);
    taxAmount = money(taxAmount);
    const double net = Numbers::roundHalfEven(amount + taxAmount, 0);
    const QString id = QString::number(pid);
    put(m_purchase, {pid, date, name, QString(), QStringLiteral("admin"), amount,
                     QStringLiteral("GST"), taxAmount, 0.0, 0.0, 0.0, 0.0, net,
                     QStringLiteral("INV-%1").arg(pid)});
    posting(date, "Purchase", QStringLiteral("Purchase"), id, QStringLiteral("Purchase Accounts"),
            QStringLiteral("Purchase Accounts"), net, 0);
    posting(date, "Purchase", QStringLiteral("Purchase"), id, QStringLiteral("Supplier"), name, 0,
            net);

    // The supplier is paid from the bank.
    const qint64 number = ++m_paymentNo;
    put(m_payments, {number, date, name, net, QStringLiteral("Against INV-%1").arg(pid)});
    posting(date, "Payment", QStringLiteral("Payment"), QString::number(number),
            QStringLiteral("Supplier"), name, net, 0);
    posting(date, "Payment", QStringLiteral("Payment"), QString::number(number),
            QStringLiteral("Bank Accounts"), QStringLiteral("State Bank"), 0, net);
}

void Generator::writeReceipt(const QString &date)
{
    const qint64 number = ++m_receiptNo;
    const QString patient = patientName(below(kPatients));
    const double amount = 100.0 * (1 + below(50));
    put(m_receipts, {number, date, patient, amount, QString()});
    posting(date, "Receipt", QStringLiteral("Receipt"), QString::number(number),
            QStringLiteral("Cash-in-hand"), QStringLiteral("Cash"), amount, 0);
    posting(date, "Receipt", QStringLiteral("Receipt"), QString::number(number),
            QStringLiteral("Customer"), patient, 0, amount);
}

// The creditors the cash payments go to.
void Generator::writeVoucherAccounts()
{
    for (int i = 0; i < kVoucherAccounts; ++i)
        ledger(voucherAccountName(i), "Sundry Creditors", i);
}

// A day's payments out of the till, each with its pair of postings as the
// payment window writes them.
void Generator::writeCashPayments(const QString &date)
{
    for (int p = 0; p < kCashPaymentsPerDay; ++p) {
        const qint64 number = ++m_paymentNo;
        const int account = below(40) == 0 ? kBusyCreditor : below(kVoucherAccounts);
        const QString name = voucherAccountName(account);
        const double amount = 50.0 * (1 + below(60));
        put(m_payments, {number, date, name, amount, QStringLiteral("Cash paid")});
        posting(date, "Payment", QStringLiteral("Payment"), QString::number(number),
                QStringLiteral("Sundry Creditors"), name, amount, 0);
        posting(date, "Payment", QStringLiteral("Payment"), QString::number(number),
                QStringLiteral("Cash-in-hand"), QStringLiteral("Cash"), 0, amount);
    }
}

// The debtors who pay into the till.
void Generator::writeReceiptAccounts()
{
    for (int i = 0; i < kReceiptAccounts; ++i)
        ledger(receiptAccountName(i), "Sundry Debtors", i);
}

// A day's receipts from the debtors, each with its pair of postings as the
// receipt windows write them.
void Generator::writeDebtorReceipts(const QString &date)
{
    for (int r = 0; r < kDebtorReceiptsPerDay; ++r) {
        const qint64 number = ++m_receiptNo;
        const int account = below(40) == 0 ? kBusyDebtor : below(kReceiptAccounts);
        const QString name = receiptAccountName(account);
        const double amount = 50.0 * (1 + below(60));
        put(m_receipts, {number, date, name, amount, QStringLiteral("Cash received")});
        posting(date, "Receipt", QStringLiteral("Receipt"), QString::number(number),
                QStringLiteral("Cash-in-hand"), QStringLiteral("Cash"), amount, 0);
        posting(date, "Receipt", QStringLiteral("Receipt"), QString::number(number),
                QStringLiteral("Sundry Debtors"), name, 0, amount);
    }
}

void Generator::writeDay(const QDate &day)
{
    const QString date = day.toString(Qt::ISODate);
    for (int b = 0; b < kBillsPerDay; ++b)
        writeBill(day, date, b * 12 * 3600 / kBillsPerDay);
    for (int p = 0; p < kPurchasesPerDay; ++p)
        writePurchase(date);
    for (int r = 0; r < kReceiptsPerDay; ++r)
        writeReceipt(date);
    writeCashPayments(date);
    writeDebtorReceipts(date);
}

// Each doctor's last price of every item he was billed, as the bills leave
// it.
void Generator::writePrices()
{
    Statement prices = insertInto("PriceHistory");
    std::vector<std::pair<qint64, double>> sorted(m_lastPrice.begin(), m_lastPrice.end());
    std::sort(sorted.begin(), sorted.end());
    for (const auto &[key, rate] : sorted) {
        const Item &item = m_items[size_t(key % kItems)];
        put(prices, {doctorName(int(key / kItems)), item.category, item.code, rate, 0.0});
    }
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

bool Generator::run(QString *error)
{
    QElapsedTimer clock;
    clock.start();
    const QString span = spanName(m_span);
    // The file is a fixture: a power cut while it is written loses nothing
    // that cannot be written again.
    m_db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    m_db.exec(QStringLiteral("PRAGMA cache_size = -1000000"));
    Save save(m_db, QStringLiteral("The shop could not be written."));
    m_save = &save;
    m_accounts = insertInto("LedgerGroup");
    m_shipTo = insertInto("ShipToAddresses");
    m_addressBook = m_db.prepare(QStringLiteral(
        "INSERT INTO AddressBook (companyname, city, address, tin, contactperson, contactpno)"
        " VALUES (?, ?, ?, ?, ?, ?)"));
    m_sales = insertInto("Sales");
    m_saleItems = insertInto("SaleItems");
    m_issueSlips = insertInto("IssueSlips");
    m_postings = insertInto("AccountLedger");
    m_purchase = insertInto("Purchase");
    m_purchaseMaster = insertInto("PurchaseMaster");
    m_purchaseItems = insertInto("PurchaseItems");
    m_purPrices = insertInto("PurPriceHistory");
    m_payments = insertInto("Payment");
    m_receipts = insertInto("Receipt");
    m_returns = insertInto("Cust_Replacement");
    writeMasters();
    writeVoucherAccounts();
    writeReceiptAccounts();
    std::fprintf(stderr, "  %s: masters written\n", qPrintable(span));

    const QDate first = m_span == Span::Month ? QDate(kLastDay.year(), kLastDay.month(), 1)
                                              : kLastDay.addYears(-5).addDays(1);
    for (QDate day = first; day <= kLastDay && m_error.isEmpty(); day = day.addDays(1)) {
        writeDay(day);
        if (day.addDays(1).day() == 1)
            std::fprintf(stderr, "  %s: %s, %lld bills, %lld lines (%.0f s)\n", qPrintable(span),
                         qPrintable(day.toString(QStringLiteral("yyyy-MM"))), m_slip, m_lines,
                         clock.elapsed() / 1000.0);
    }
    writePrices();
    writeNumbering();
    if (m_error.isEmpty()) {
        const ActionResult committed = save.commit();
        if (!committed.done)
            m_error = committed.message();
    }
    m_save = nullptr;
    if (!m_error.isEmpty()) {
        if (error)
            *error = m_error;
        return false;
    }
    std::fprintf(stderr, "  %s: %lld bills, %lld bill lines, %lld returns, %lld postings, "
                         "%lld purchases, %zu last prices (%.0f s)\n",
                 qPrintable(span), m_slip, m_lines, m_returnCount, m_postingCount, m_pid,
                 m_lastPrice.size(),
                 clock.elapsed() / 1000.0);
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

QString doctorName(int index)
{
    return QStringLiteral("Dr. ") + personName(index);
}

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

    // Files of an older format, and one left half-written, go first.
    for (const QString &old : dir.entryList({spanName(span) + QStringLiteral(".*")}, QDir::Files))
        dir.remove(old);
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

} // namespace GeneratedShop
