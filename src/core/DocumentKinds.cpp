/*
 * Keeps a register of the document kinds with their tables, postings, stock effect and reset step,
 * and answers questions about them from that one list. Two further lists describe the master and
 * work tables, and the reset and party lookups read them together with the kinds. One group of
 * functions assembles SQL text without running it: triggers that give identities and record
 * revisions, and selects that match ledger postings to stored documents. Another group takes a
 * Save, runs statements on it and stops at the first that fails. Postings are found through the
 * stored rows, so a deletion has to remove the postings before the rows.
 */
#include "core/DocumentKinds.h"

#include "core/Database.h"
#include "core/Schema.h"

#include <algorithm>

namespace DocumentKinds {

namespace {

// Character arrays, not QStrings: the register may be read while other
// files' statics are initialised.
constexpr char kSales[] = "Sales";
constexpr char kItemCodes[] = "item code";
constexpr char kQuotations[] = "quotation";

// The stages of the merge that bring the documents' tables in, in the order
// a whole merge takes the tables (the masters' stages between them).
constexpr int kSaleReturnsStage = 4;
constexpr int kPurchaseReturnsStage = 5;
constexpr int kSlipsStage = 6;
constexpr int kPaymentsStage = 11;
constexpr int kChequesStage = 12;
// For each header with lines from here down, the header's stage is one below its lines' stage, so
// a merge taking the stages in ascending order has the header in place before the lines that name
// it.
constexpr int kPurchaseOrdersStage = 13;
constexpr int kPurchaseOrderLinesStage = 14;
constexpr int kProductionStage = 17;
constexpr int kPurchasesStage = 18;
constexpr int kPurchaseLinesStage = 19;
constexpr int kSaleOrdersStage = 20;
constexpr int kSaleOrderLinesStage = 21;
constexpr int kBillsStage = 22;
constexpr int kBillLinesStage = 23;
constexpr int kPurchaseTotalsStage = 26;
// The vouchers come in after every table a whole merge took first.
constexpr int kReceiptsStage = 30;
constexpr int kContraStage = 31;
constexpr int kJournalsStage = 32;
constexpr int kDebitNotesStage = 33;
constexpr int kCreditNotesStage = 34;
// What a production voucher took from the batches comes in long after kProductionStage has brought
// the voucher's own lines.
constexpr int kProductionTakingsStage = 35;

// The window that sold a bill, from what it stored. The wholesale window makes
// tax invoices only and writes the day into FormDate; the retail window writes
// the bill's time of day there whatever the type, and numbers RETAIL and
// ESTIMATE bills too. `IS` keeps a bill without a type out of the wholesale
// window's and the estimates, so every bill is exactly one kind's.
constexpr char kWholesale[] =
    "%1BillType IS 'TAX' AND (ifnull(trim(%1FormDate), '') = ''"
    " OR %1FormDate GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*')";
// `%1` stands for the table's alias with its dot, or for nothing, and Kind::where() fills it in.
// `IS` yields 0 for a missing type where `=` would yield NULL; the retail bill's condition negates
// this one, and NOT NULL is still NULL, so with `=` a bill without a type would belong to no kind.
constexpr char kEstimate[] = "%1BillType IS 'ESTIMATE'";

// Where a kind names its party and day.
Kind::Named named(const char *table, const char *party, const char *date)
{
    // A kind whose row names no party passes an empty party, as the sale return and the production
    // voucher do.
    return {QLatin1String(table), QLatin1String(party), QLatin1String(date)};
}

// The three sale bills: one slip, its lines and the bill's header.
Kind saleBill(Id id, const QString &name, const QString &condition, const QStringList &series)
{
    // The three kinds share these tables, so a query on Sales for one of them needs Kind::where()
    // beside the key. The posting's empty second text leaves the bill type open, and
    // Posting::documentOf() then takes it from the row: a RETAIL bill numbered 12 posts as type
    // Sale, bill type RETAIL, number 12.
    return {id,
            name,
            {{QLatin1String(kSales), QStringLiteral("IssueSlipNo"), kBillsStage},
             {QStringLiteral("SaleItems"), QStringLiteral("IssueSlipNo"), kBillLinesStage},
             {QStringLiteral("IssueSlips"), QStringLiteral("IssueSlipNo"), kSlipsStage}},
            QStringLiteral("SaleItems"),
            condition,
            {QStringLiteral("Sale"), QString(), QStringLiteral("BillType"),
             QStringLiteral("BillNo"), QLatin1String(kSales)},
            Stock::TakesOut,
            Reset::Sales,
            series,
            true,
            named("IssueSlips", "CName", "IDate")};
}

// A voucher: one row by its number, a pair posted under its own table's name
// as type and bill type; only the receipt names its party `Customer`.
Kind voucher(Id id, const QString &table, Reset reset, int mergeStage)
{
    // The bill type is fixed here, so documentsOf() binds it as a value and reads no column for
    // it. ChequeNo is both the key that finds the row and the number it posts under.
    return {id,
            table,
            {{table, QStringLiteral("ChequeNo"), mergeStage}},
            QString(),
            QString(),
            {table, table, QString(), QStringLiteral("ChequeNo"), table},
            Stock::None,
            reset,
            {},
            false,
            {table, id == Id::Receipt ? QStringLiteral("Customer") : QStringLiteral("Supplier"),
             QStringLiteral("PayDate")}};
}

// A document of one table or a header with lines that posts nothing.
Kind unposted(Id id, const QString &name, std::vector<Table> tables, const QString &lines,
              Stock stock, Reset reset, const QStringList &series = {},
              const Kind::Named &where = {})
{
    return {id, name, std::move(tables), lines, QString(), {}, stock, reset, series, false, where};
}

Kind ofParties(Parties parties, Kind kind)
{
    // Marks the kind so that tablesOf(Parties) lists its tables along with the master tables of
    // the same parties.
    kind.parties = parties;
    return kind;
}

std::vector<Kind> allKinds()
{
    // The order of this list shows in the results: withHeader(), postingOn() and postingAs()
    // return kinds in it, and identityTables() lists its tables by it. A new Id needs an entry
    // here, because of() expects to find one.
    const QString wholesale = QLatin1String(kWholesale);
    const QString estimate = QLatin1String(kEstimate);
    // In the retail condition both texts go in by one arg() call. Each still holds its own `%1`
    // for the alias, and with two chained calls the estimate's text would land in the `%1` marks
    // that the wholesale text had just brought in. Negating both conditions makes retail the
    // remainder, which is how a Sales row ends up in exactly one kind.
    return {
        // The retail window numbers tax invoices too, from the tax series.
        saleBill(Id::RetailBill, QStringLiteral("retail bill"),
                 QStringLiteral("NOT (%1) AND NOT (%2)").arg(wholesale, estimate),
                 {QStringLiteral("RETAIL"), QStringLiteral("TAX")}),
        saleBill(Id::WholesaleBill, QStringLiteral("wholesale bill"), wholesale,
                 {QStringLiteral("TAX")}),
        saleBill(Id::Estimate, QStringLiteral("estimate"), estimate,
                 {QStringLiteral("ESTIMATE")}),
        // Returns name their bill's slip; their pair is the bill's returns'.
        {Id::SaleReturn,
         QStringLiteral("sale return"),
         {{QStringLiteral("Cust_Replacement"), QStringLiteral("IssueSlipNo"), kSaleReturnsStage}},
         QStringLiteral("Cust_Replacement"),
         QString(),
         {QStringLiteral("Sale"), QStringLiteral("Sale Return"), QStringLiteral("BillType"),
          QStringLiteral("BillNo"), QLatin1String(kSales), true},
         Stock::BringsIn,
         Reset::Returns,
         {},
         false,
         named("Cust_Replacement", "", "Rep_Date")},
        // Purchase holds the totals the save posts; PurchaseMaster the header
        // the first line writes.
        {Id::Purchase,
         QStringLiteral("purchase"),
         {{QStringLiteral("Purchase"), QStringLiteral("PID"), kPurchaseTotalsStage},
          {QStringLiteral("PurchaseItems"), QStringLiteral("PID"), kPurchaseLinesStage},
          {QStringLiteral("PurchaseMaster"), QStringLiteral("PID"), kPurchasesStage}},
         QStringLiteral("PurchaseItems"),
         QString(),
         {QStringLiteral("Purchase"), QStringLiteral("Purchase"), QString(),
          QStringLiteral("PID"), QStringLiteral("Purchase")},
         Stock::BringsIn,
         Reset::Purchases,
         {QStringLiteral("purchase")},
         false,
         named("PurchaseMaster", "SName", "PDate")},
        unposted(Id::PurchaseReturn, QStringLiteral("purchase return"),
                 {{QStringLiteral("Comp_Replacement"), QStringLiteral("SR"), kPurchaseReturnsStage}},
                 QStringLiteral("Comp_Replacement"), Stock::TakesOut, Reset::Returns, {},
                 named("Comp_Replacement", "Supplier", "Rep_Date")),
        // An order is its party's information: it goes with the party.
        ofParties(Parties::Customers,
                  unposted(Id::SaleOrder, QStringLiteral("sale order"),
                           {{QStringLiteral("SO"), QStringLiteral("SONo"), kSaleOrdersStage},
                            {QStringLiteral("SODetails"), QStringLiteral("SONo"),
                             kSaleOrderLinesStage}},
                           QStringLiteral("SODetails"), Stock::None, Reset::Sales,
                           {QStringLiteral("sale order")}, named("SO", "CName", "SDate"))),
        ofParties(Parties::Suppliers,
                  unposted(Id::PurchaseOrder, QStringLiteral("purchase order"),
                           {{QStringLiteral("PO"), QStringLiteral("PONo"), kPurchaseOrdersStage},
                            {QStringLiteral("PODetails"), QStringLiteral("PONo"),
                             kPurchaseOrderLinesStage}},
                           QStringLiteral("PODetails"), Stock::None, Reset::Purchases,
                           {QStringLiteral("purchase order")},
                           named("PO", "SupplierName", "PDate"))),
        // Its lines, and what each line took from which batch of each raw
        // material, which its reversal gives back.
        unposted(Id::Production, QStringLiteral("production voucher"),
                 {{QStringLiteral("ProductionDetails"), QStringLiteral("PCode"), kProductionStage},
                  {QStringLiteral("ProductionMaterials"), QStringLiteral("PCode"),
                   kProductionTakingsStage}},
                 QStringLiteral("ProductionDetails"), Stock::Makes, Reset::Items, {},
                 named("ProductionDetails", "", "PDate")),
        voucher(Id::Payment, QStringLiteral("Payment"), Reset::Payments, kPaymentsStage),
        voucher(Id::Receipt, QStringLiteral("Receipt"), Reset::Receipts, kReceiptsStage),
        voucher(Id::Contra, QStringLiteral("Contra"), Reset::Contra, kContraStage),
        voucher(Id::Journal, QStringLiteral("Journal"), Reset::Journals, kJournalsStage),
        voucher(Id::DebitNote, QStringLiteral("DebitNote"), Reset::Never, kDebitNotesStage),
        voucher(Id::CreditNote, QStringLiteral("CreditNote"), Reset::Never, kCreditNotesStage),
        // A day's sheets are one document: the day is what deletes them.
        unposted(Id::CashSheet, QStringLiteral("cash sheet"),
                 {{QStringLiteral("CashInHand"), QStringLiteral("sDate")}}, QString(),
                 Stock::None, Reset::CashInHand),
        unposted(Id::Cheque, QStringLiteral("cheque"),
                 {{QStringLiteral("PaymentMade"), QStringLiteral("ChequeNo"), kChequesStage}},
                 QString(), Stock::None, Reset::Never, {},
                 named("PaymentMade", "Supplier", "PayDate")),
        // A form covers bills, each taken off it or moved to another form alone.
        unposted(Id::CForm, QStringLiteral("C form"),
                 {{QStringLiteral("CForms"), QStringLiteral("FormNo"), 0,
                   {QStringLiteral("BillType"), QStringLiteral("BillNo")}}},
                 QString(), Stock::None, Reset::Never),
    };
}

Listed listed(const char *name, const char *reason, Reset reset = Reset::Never,
              Parties parties = Parties::None)
{
    // With the defaults a table has no reset step that empties it and goes with no party; an entry
    // has to name a step or parties to be listed for them.
    return {QLatin1String(name), QLatin1String(reason), reset, parties};
}

QString columnOrBlank(const QString &column)
{
    // A blank literal keeps the column's place in a select list, so the values after it do not
    // shift; documentsOn() reads its columns by position and depends on this.
    return column.isEmpty() ? QStringLiteral("''") : Schema::quoteName(column);
}

} // namespace

// The sign by which a document's quantities go back when it is undone. A sale of 5 took stock out,
// so undoing it adds 1 * 5; a purchase of 5 brought stock in, so undoing it adds -1 * 5. A
// production voucher both uses materials and makes goods, which one sign cannot express, so it
// gives 0 like a document that moves no stock.
double reversal(Stock stock)
{
    switch (stock) {
    case Stock::TakesOut:
        return 1;
    case Stock::BringsIn:
        return -1;
    case Stock::None:
    case Stock::Makes:
        break;
    }
    return 0;
}

QString Table::byKey() const
{
    // Begins with a space and holds one `?` for the document's key. Callers put DELETE or a select
    // list in front and may append further conditions or a LIMIT behind.
    return QStringLiteral(" FROM %1 WHERE %2 = ?")
        .arg(Schema::quoteName(name), Schema::quoteName(key));
}

// The document one stored row posts as. A fixed bill type wins over the row's own, and the texts
// are trimmed: a sale row holding "TAX " and " 12" gives Sale, TAX, 12. documentsOf() says the
// same in SQL, so a change to one has to be made in the other, or postings will no longer match
// their documents.
Postings::Document Posting::documentOf(const QString &rowBillType, const QString &billNo) const
{
    if (returnsOfBill)
        return Postings::saleReturnOf(rowBillType, billNo);
    return {type, billType.isEmpty() ? rowBillType.trimmed() : billType, billNo.trimmed()};
}

// Appends its values in the order their `?` stand in the text: the type, then the bill type where
// that is bound. `where` comes last in the statement, so the caller appends the values of `where`
// after this call, not before it.
QString Posting::documentsOf(const QString &where, QVariantList &values) const
{
    // A NULL number is read as blank, so the test on the trimmed number below leaves out a row
    // that was never numbered.
    const QString number =
        QStringLiteral("ifnull(%1, '')").arg(Schema::quoteName(billNoColumn));
    const QString rowType = billTypeColumn.isEmpty()
        ? QStringLiteral("''")
        : QStringLiteral("ifnull(%1, '')").arg(Schema::quoteName(billTypeColumn));
    QString billTypeSql = QStringLiteral("?");
    QString billNoSql = QStringLiteral("trim(%1)").arg(number);
    if (returnsOfBill) {
        // Asked with blank texts because the type and bill type are what is wanted from it; the
        // number differs from row to row and comes from saleReturnNumberSql() instead.
        const Postings::Document returns = Postings::saleReturnOf(QString(), QString());
        values << returns.type << returns.billType;
        billNoSql = Postings::saleReturnNumberSql(rowType, number);
    } else {
        values << type;
        if (billType.isEmpty())
            billTypeSql = QStringLiteral("trim(%1)").arg(rowType);
        else
            values << billType;
    }
    return QStringLiteral("SELECT ? AS Type, %1 AS BillType, %2 AS BillNo FROM %3"
                          " WHERE trim(%4) <> '' AND (%5)")
        .arg(billTypeSql, billNoSql, Schema::quoteName(table), number, where);
}

Postings::DocumentType Posting::documentType() const
{
    // An empty bill type here means that the kind posts under whatever type each row holds. The
    // three sale bills therefore give the same pair, Sale with an empty bill type, which
    // postingsOf() lists once.
    return {type, billType};
}

// The text can be joined to other conditions with AND: a kind that has its header table to itself
// gives "1", and a condition is put in parentheses so that an OR inside it stays inside. For an
// estimate the alias h gives (h.BillType IS 'ESTIMATE'), and no alias gives (BillType IS
// 'ESTIMATE').
QString Kind::where(const QString &alias) const
{
    if (condition.isEmpty())
        return QStringLiteral("1");
    return QLatin1Char('(') + condition.arg(alias.isEmpty() ? QString() : alias + QLatin1Char('.'))
        + QLatin1Char(')');
}

namespace {

// Whether the posting document p is a stored document of `kind`.
QString heldBy(const Kind &kind, QVariantList &values)
{
    // `p` is the alias unheldPostingsSql() gives the ledger's documents. The type must match, then
    // the fixed bill type where the kind has one, and then a stored row must exist that carries
    // the number. The values are appended in that same order.
    const Posting &posting = kind.posting;
    const QString header = Schema::quoteName(kind.header().name);
    const QString key = Schema::quoteName(kind.header().key);
    // The parenthesis opened here is closed by whichever return ends the text: it is the last of
    // the three closing marks for a bill's returns and the last of the two for the others.
    QString sql = QStringLiteral("(p.Type = ?");
    values << posting.type;
    if (!posting.billType.isEmpty()) {
        sql += QStringLiteral(" AND p.BillType = ?");
        values << posting.billType;
    }
    const QString billType = Schema::quoteName(posting.billTypeColumn);
    const QString billNo = Schema::quoteName(posting.billNoColumn);
    // A bill's returns are posted under the bill's type and number with a space between. For "TAX
    // 12" instr() gives 4, so the type is the first 3 characters, "TAX", and the number starts at
    // 5, "12". Finding the bill is not enough, since it may stand without returns: the inner
    // EXISTS asks for a return row on the bill's slip.
    if (posting.returnsOfBill) {
        const QString space = QStringLiteral("instr(p.BillNo, ' ')");
        return sql
            + QStringLiteral(" AND EXISTS (SELECT 1 FROM %1 b WHERE b.%2 = substr(p.BillNo, 1, %3 - 1)"
                             " AND b.%4 = substr(p.BillNo, %3 + 1)"
                             " AND EXISTS (SELECT 1 FROM %5 h WHERE h.%6 = b.%6)))")
                  .arg(Schema::quoteName(posting.table), billType, space, billNo, header, key);
    }
    sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM %1 h WHERE h.%2 = p.BillNo").arg(header, billNo);
    // Without a fixed bill type the posting has to agree with the type in the row, or a RETAIL
    // bill 12 would account for the posting of a TAX bill 12.
    if (posting.billType.isEmpty())
        sql += QStringLiteral(" AND h.%1 = p.BillType").arg(billType);
    return sql + QStringLiteral(" AND ") + kind.where(QStringLiteral("h")) + QStringLiteral("))");
}

} // namespace

// Looks at the bill type a kind fixes, not at the types its rows hold. Sale with an empty bill
// type finds the three sale bills and the sale return; Sale with "Sale Return" finds the return
// alone; Sale with "TAX" finds nothing, because the sale bills fix no type.
std::vector<const Kind *> postingAs(const Postings::DocumentType &type)
{
    std::vector<const Kind *> found;
    for (const Kind &kind : kinds()) {
        if (kind.posting.posts() && kind.posting.type == type.type
            && (type.billType.isEmpty() || kind.posting.billType == type.billType))
            found.push_back(&kind);
    }
    return found;
}

QString identifiedDocumentsSql(const std::vector<const Kind *> &kinds, const QString &where,
                               const QVariantList &whereValues, QVariantList &values)
{
    // One select for each kind, joined by UNION ALL, gives every posted document with the identity
    // of the row behind it, that row's table and a weight. The weights let a sum over several
    // returns that share one posted pair divide the pair among them. `where` is repeated in each
    // select, which is why its values are appended once a kind. With no kinds the result is an
    // empty text, not a statement.
    QStringList selects;
    const QString identity = Schema::documentIdentity();
    for (const Kind *kind : kinds) {
        const Posting &posting = kind->posting;
        const QString named = Schema::quoteName(kind->identityTable());
        const QString key = Schema::quoteName(kind->header().key);
        // documentsOf() sets its condition between parentheses, so this text closes them and opens
        // a second pair: the statement ends in AND (kind's condition) AND (where), and an OR in
        // either one stays within its own pair.
        QString documents = posting.documentsOf(
            QStringLiteral("%1) AND (%2").arg(kind->where(), where), values);
        values << whereValues;
        // The key is inserted before the first " FROM ", which has to be the select's own: a
        // column text ahead of it must hold no subselect. The posting's table also needs a column
        // named like the header's key, as Sales has the IssueSlipNo by which returns name their
        // slip.
        documents.insert(documents.indexOf(QStringLiteral(" FROM ")),
                         QStringLiteral(", %1.%2 AS DocumentKey")
                             .arg(Schema::quoteName(posting.table), key));
        const QString columns = QStringLiteral("SELECT D.Type, D.BillType, D.BillNo, %1 AS Identity,"
                                               " '%2' AS TableName, %3 AS Weight FROM (%4) D");
        // Two returns of 300 and 100 on one slip get the weights 0.75 and 0.25. total() gives a
        // floating-point sum, so the division is not cut to a whole number; nullif() turns a sum
        // of 0 into NULL instead of a divisor, and ifnull() makes the weight 0 then.
        if (posting.returnsOfBill) {
            // Each return of the bill, by the share of its total in the pair.
            selects << columns
                           .arg(QStringLiteral("x.") + identity, kind->identityTable(),
                                QStringLiteral("ifnull(x.Total / nullif((SELECT total(y.Total)"
                                               " FROM %1 y WHERE y.%2 = D.DocumentKey), 0), 0)")
                                    .arg(named, key),
                                documents)
                    + QStringLiteral(" JOIN %1 x ON x.%2 = D.DocumentKey").arg(named, key);
            continue;
        }
        // A document may have several rows under its key. Taking the identity from the first of
        // them, by rowid, keeps one result row for the document, so its weight of 1 counts it
        // once. Where no row is left the identity is NULL and the document is still listed.
        selects << columns.arg(QStringLiteral("(SELECT x.%1 FROM %2 x WHERE x.%3 = D.DocumentKey"
                                              " ORDER BY x.rowid LIMIT 1)")
                                   .arg(identity, named, key),
                               kind->identityTable(), QStringLiteral("1"), documents);
    }
    return selects.join(QStringLiteral(" UNION ALL "));
}

// Lists the ledger's documents that no stored document accounts for. DISTINCT brings the several
// ledger rows of a document down to one, and NOT covers the alternatives of all posting kinds
// together. Each heldBy() call adds its text and its values in the same step, which keeps the `?`
// marks and `values` aligned.
QString unheldPostingsSql(QVariantList &values)
{
    QStringList held;
    for (const Kind &kind : kinds()) {
        if (kind.posting.posts())
            held << heldBy(kind, values);
    }
    return QStringLiteral("SELECT p.Type AS Type, p.BillType AS BillType, p.BillNo AS BillNo FROM"
                          " (SELECT DISTINCT Type, BillType, BillNo FROM AccountLedger) p"
                          " WHERE NOT (%1)")
        .arg(held.join(QStringLiteral(" OR ")));
}

// The vector is const and is not rebuilt after the first call, so the references and pointers into
// it that of(), withHeader(), postingOn() and postingAs() hand out do not go stale.
const std::vector<Kind> &kinds()
{
    static const std::vector<Kind> all = allKinds();
    return all;
}

const Kind &of(Id id)
{
    // Every Id has its kind (a test walks them all).
    const auto found = std::find_if(kinds().begin(), kinds().end(),
                                    [id](const Kind &kind) { return kind.id == id; });
    Q_ASSERT(found != kinds().end());
    return *found;
}

// Several kinds may share a header: "Sales" gives the three sale bills, and the caller tells a
// row's kind by Kind::where().
std::vector<const Kind *> withHeader(const QString &table)
{
    std::vector<const Kind *> found;
    for (const Kind &kind : kinds()) {
        if (kind.header().name == table)
            found.push_back(&kind);
    }
    return found;
}

// Differs from withHeader() for a bill's returns, which post by the number of a row in Sales but
// have their own header: "Sales" gives four kinds here, the three bills and the sale return.
std::vector<const Kind *> postingOn(const QString &table)
{
    std::vector<const Kind *> found;
    for (const Kind &kind : kinds()) {
        if (kind.posting.posts() && kind.posting.table == table)
            found.push_back(&kind);
    }
    return found;
}

namespace {

// With the later arguments left out the series names no table, number column or condition, as the
// quotations do.
Series series(const char *name, const char *mode, const char *prefix, const char *start,
              const char *table = "", const char *number = "", const char *condition = "",
              bool numeric = false)
{
    return Series{QLatin1String(name),  QLatin1String(mode),   QLatin1String(prefix),
                  QLatin1String(start), QLatin1String(table),  QLatin1String(number),
                  QLatin1String(condition), numeric};
}

} // namespace

// The kinds refer to these series by name in their own `series` lists, so a name changed here has
// to change in allKinds() as well. The conditions go by the bill type alone: a tax invoice from
// the retail window counts in the TAX series together with the wholesale ones.
const std::vector<Series> &numberingSeries()
{
    static const std::vector<Series> all{
        series("TAX", "SaleBillMode", "SaleBillPrefix", "SaleNoStart", kSales, "BillNo",
               "BillType = 'TAX'"),
        series("RETAIL", "RetailInvoiceMode", "RetailInvoicePrefix", "RetailNoStart", kSales,
               "BillNo", "BillType = 'RETAIL'"),
        series("ESTIMATE", "estimateNoMode", "EstimateNoPrefix", "EstimateStartNo", kSales,
               "BillNo", "BillType = 'ESTIMATE'"),
        series("purchase", "PurchaseNoMode", "PurchasePrefix", "PurchaseNoStart",
               "PurchaseMaster", "PID", "", true),
        series("purchase order", "poNoMode", "PoPrefix", "PoStartno", "PO", "PONo", ""),
        series("sale order", "soNoMode", "soPrefix", "soStartno", "SO", "SONo", ""),
    };
    return all;
}

const std::vector<Series> &settingsSeries()
{
    // The item codes come first and the quotations last, around the documents' own series; neither
    // of the two belongs to a document kind. The lambda runs once, on the first call.
    static const std::vector<Series> all = [] {
        std::vector<Series> every{series(kItemCodes, "itemnomode", "ItemNoPrefix", "ItemNoStart",
                                         "ItemInfo", "ItemCode")};
        every.insert(every.end(), numberingSeries().begin(), numberingSeries().end());
        every.push_back(series(kQuotations, "QuotationNoMode", "QuotationnoPrefix",
                               "quotationNoStart"));
        return every;
    }();
    return all;
}

// Matches the exact spelling, capitals included: "TAX" is found and "tax" is not. An unknown name
// gives a null pointer, which the caller has to test for.
const Series *seriesNamed(const QString &name)
{
    for (const Series &series : settingsSeries()) {
        if (series.name == name)
            return &series;
    }
    return nullptr;
}

QString slipCounter()
{
    return QStringLiteral("issueslipno");
}

const std::vector<Listed> &masterTables()
{
    // An entry with no reset step is left out of what the resets empty, so a table that should go
    // with a step needs that step named here. tablesOf() gives the names in the order of this
    // list.
    static const std::vector<Listed> all{
        listed("Companyinfo", "the company's own profile, printed on every bill"),
        listed("settings", "the numbering of bills, orders and items; the reset sets its"
                           " counters back, never empties it"),
        listed("users", "who may log in"),
        listed("financialYear", "the financial years the program opens"),
        listed("TC", "the terms printed under a bill"),
        listed("printer", "the page size of the reports"),
        listed("ItemInfo", "the items with their running stock", Reset::Items),
        listed("UnitMaster", "the units and their factors"),
        listed("Location", "the godowns"),
        listed("LocationItem", "the stock of each batch and godown, moved by the documents",
               Reset::Items),
        listed("Tax", "the GST rates"),
        listed("OpeningStock", "each batch's stock before the first document", Reset::Items),
        listed("ItemSupplier", "the suppliers an item is ordered from"),
        listed("ProductComposition", "the bills of materials of the finished goods",
               Reset::Items),
        listed("AccGroup", "the account groups"),
        listed("LedgerGroup", "the accounts and parties", Reset::Ledgers),
        listed("SupplierInfo", "the older supplier master the cheque register names",
               Reset::Never, Parties::Suppliers),
        listed("AddressBook", "the address book", Reset::Ledgers),
        listed("ShipToAddresses", "the parties' delivery addresses", Reset::Ledgers),
        listed("Customers", "the older customer master, looked at when an account is named",
               Reset::Never, Parties::Customers),
        listed("PriceHistory", "the last rate each party was given an item at, offered on its"
                               " next bill",
               Reset::PriceHistory, Parties::Customers),
        listed("PurPriceHistory", "a log of the MRP rises of the purchases, read for an item's"
                                  " last MRP",
               Reset::Purchases),
        listed("SharedInvoices", "the purchases a merge brought in on a supplier's invoice"
                                 " the file already held, each named in its report; a record"
                                 " whose purchase is gone or holds another invoice is passed"
                                 " over"),
        listed("RemovedDocuments", "the identity of each document a reset or a deletion"
                                   " removed, which no merge brings back"),
        listed("DocumentRevisions", "every revision each document had before its present one,"
                                    " which a merge reads to tell which file changed it"),
        listed("DocumentCarries", "what each document a reset or a deletion removed carried"
                                  " into the opening stock and balances, which a merge of the"
                                  " file reads to count each document once"),
        listed("Renames", "each rename made in this file, which a merge applies to the names"
                          " of a file copied before it"),
        listed("MergedDocuments", "which document of a merged file each one a merge brought in"
                                  " under a new key or number is; a record whose document is"
                                  " gone is passed over"),
    };
    return all;
}

const std::vector<Listed> &workTables()
{
    static const std::vector<Listed> all{
        listed("tmpSaleItems", "the print table of the bill saved last"),
        listed("BalanceSheet", "a log each bill save appends to; nothing reads it back"),
        listed("CustomerLedger", "a customer's or a period's bills, filled for its report",
               Reset::Sales),
        listed("Ledger", "an account's statement, filled for its window"),
        listed("tmpDayBook", "the day book, filled for its print"),
        listed("SaleReport", "the sales report, filled for its print"),
        listed("tmpGroupBalance", "a copy of postings for a report's drill-down"),
        listed("Pnl", "the profit and loss, filled for its print"),
        listed("tmpTaxReport", "the tax report, filled for its print"),
        listed("StockPosition", "a report table nothing fills", Reset::Items),
        listed("StockDetails", "an item's movements, filled for its report"),
        listed("gDate", "the graph's period"),
        listed("gtest", "a point of the graph, emptied by its window"),
        listed("BackLog", "a day's orders, filled for the back-log report"),
        listed("CnEIForms", "a report table nothing fills"),
        listed("GroupBalance", "a report table nothing fills"),
        listed("tmpBalanceSheet", "a report table nothing fills"),
        listed("TrialBalance", "a report table nothing fills"),
        listed("TrialBalanceCal", "a report table nothing fills"),
        listed("tmpTrialBalance", "a report table nothing fills"),
        listed("taxReport", "a report table nothing fills"),
        listed("Payment_Reminder", "a report table nothing fills"),
        listed("StockMovement", "a log of the stock corrections, for the stock register",
               Reset::Items),
        listed("ManualLedger", "an older table nothing writes"),
        listed("MergeSales", "an older table the merge looks for"),
        listed("RequirementSheet", "an older table nothing writes"),
        listed("serviceItems", "an older table nothing writes"),
    };
    return all;
}

QString postingsTable()
{
    return QStringLiteral("AccountLedger");
}

// The documents' tables come first, then the masters', then the work tables. For Reset::Items that
// is ProductionDetails, ProductionMaterials, ItemInfo, LocationItem, OpeningStock,
// ProductComposition, StockPosition and StockMovement.
QStringList tablesOf(Reset step)
{
    QStringList tables;
    // Repeats are dropped because kinds share tables: the three sale bills each name Sales,
    // SaleItems and IssueSlips, which Reset::Sales has to list once.
    const auto add = [&tables](const QString &table) {
        if (!tables.contains(table))
            tables << table;
    };
    for (const Kind &kind : kinds()) {
        if (kind.reset == step) {
            for (const Table &table : kind.tables)
                add(table.name);
        }
    }
    for (const auto *list : {&masterTables(), &workTables()}) {
        for (const Listed &table : *list) {
            if (table.reset == step)
                add(table.name);
        }
    }
    return tables;
}

// Here the masters come before the documents, the other way round from tablesOf(Reset).
// Parties::Customers gives Customers, PriceHistory, SO and SODetails; Parties::Suppliers gives
// SupplierInfo, PO and PODetails.
QStringList tablesOf(Parties parties)
{
    QStringList tables;
    for (const auto *list : {&masterTables(), &workTables()}) {
        for (const Listed &table : *list) {
            if (table.parties == parties)
                tables << table.name;
        }
    }
    for (const Kind &kind : kinds()) {
        if (kind.parties == parties) {
            for (const Table &table : kind.tables) {
                if (!tables.contains(table.name))
                    tables << table.name;
            }
        }
    }
    return tables;
}

// The pairs of type and bill type a reset step's documents post under, each once. Reset::Sales
// gives one pair for its three bills, and the sale order adds none because it posts nothing.
std::vector<Postings::DocumentType> postingsOf(Reset step)
{
    std::vector<Postings::DocumentType> types;
    for (const Kind &kind : kinds()) {
        const Postings::DocumentType type = kind.posting.documentType();
        if (kind.reset == step && kind.posting.posts()
            && std::find(types.begin(), types.end(), type) == types.end())
            types.push_back(type);
    }
    return types;
}

// Kinds that share an identity table have it listed once, so identityStatements() makes one set of
// triggers for it.
QStringList identityTables()
{
    QStringList tables;
    for (const Kind &kind : kinds()) {
        if (!tables.contains(kind.identityTable()))
            tables << kind.identityTable();
    }
    return tables;
}

QStringList rowIdentityTables()
{
    // In these tables each row has an identity of its own, though no kind describes them. A table
    // added here also needs its columns in rowKeyColumns(); without them derivedIdentity() gives
    // an empty text and the rows stored without an identity get none.
    return {QStringLiteral("OpeningStock"), QStringLiteral("StockMovement")};
}

QString removedTable()
{
    return QStringLiteral("RemovedDocuments");
}

QString carriesTable()
{
    return QStringLiteral("DocumentCarries");
}

QString revisionsTable()
{
    return QStringLiteral("DocumentRevisions");
}

QString olderRevision()
{
    return QStringLiteral("older");
}

// Builds the tables that record removals and carries, then four triggers for each table with
// identities. A row inserted without an identity is given a random one of 32 hex digits; a row
// arriving with one takes that identity off the removed list; changing an identity once given
// aborts the statement; and deleting a row records its identity as removed. Each statement says IF
// NOT EXISTS, so running them again on a file that has them changes nothing.
QStringList identityStatements()
{
    const Schema::Table *removed = Schema::findTable(removedTable());
    Q_ASSERT(removed);
    QStringList statements;
    for (const Schema::Table *table : {removed, Schema::findTable(carriesTable())}) {
        Q_ASSERT(table);
        QString create = Schema::createStatement(*table);
        create.replace(QStringLiteral("CREATE TABLE "),
                       QStringLiteral("CREATE TABLE IF NOT EXISTS "));
        statements << create;
    }
    const QString identity = Schema::documentIdentity();
    // The trigger that gives an identity does so by an UPDATE, which the one guarding identities
    // lets through because the old value is NULL at that moment. Its condition on OLD must
    // therefore stay.
    for (const QString &name : identityTables() + rowIdentityTables()) {
        const QString table = Schema::quoteName(name);
        // A table's name is no value bound: the triggers are schema, and
        // each name is one of the register's.
        statements
            << QStringLiteral("CREATE TRIGGER IF NOT EXISTS tr%1IdentityGiven AFTER INSERT ON %2"
                              " WHEN NEW.%3 IS NULL BEGIN UPDATE %2 SET %3 ="
                              " lower(hex(randomblob(16))) WHERE rowid = NEW.rowid; END")
                   .arg(name, table, identity)
            << QStringLiteral("CREATE TRIGGER IF NOT EXISTS tr%1IdentityHeld AFTER INSERT ON %2"
                              " WHEN NEW.%3 IS NOT NULL BEGIN DELETE FROM %4 WHERE %3 = NEW.%3;"
                              " END")
                   .arg(name, table, identity, removedTable())
            << QStringLiteral("CREATE TRIGGER IF NOT EXISTS tr%1IdentityKept BEFORE UPDATE OF %3"
                              " ON %2 WHEN OLD.%3 IS NOT NULL AND NEW.%3 IS NOT OLD.%3 BEGIN"
                              " SELECT RAISE(ABORT, 'A document''s identity is never changed.');"
                              " END")
                   .arg(name, table, identity)
            << QStringLiteral("CREATE TRIGGER IF NOT EXISTS tr%1IdentityRemoved AFTER DELETE ON %2"
                              " WHEN OLD.%3 IS NOT NULL BEGIN INSERT INTO %4 (%3, TableName,"
                              " Removed) VALUES (OLD.%3, '%1', date('now', 'localtime')); END")
                   .arg(name, table, identity, removedTable());
    }
    return statements << revisionsTableStatement();
}

namespace {

// Whether an update changed any of `columns` (each quoted): a row written
// again as it stood revises nothing.
QString changedAny(const QStringList &columns)
{
    // `IS NOT` treats NULL as a value, so going from NULL to a text counts as a change where `<>`
    // would yield NULL and miss it. With no columns to compare the condition is "1", and each
    // update counts.
    QStringList changed;
    for (const QString &column : columns)
        changed << QStringLiteral("OLD.%1 IS NOT NEW.%1").arg(column);
    return changed.isEmpty() ? QStringLiteral("1") : changed.join(QStringLiteral(" OR "));
}

// The record of a revision `row` ("OLD") no longer has, written once.
QString revisionRecorded(const QString &row)
{
    // The text ends in a semicolon because it stands as the whole body of a trigger, between BEGIN
    // and END.
    return QStringLiteral("INSERT INTO %1 (%2, %3) SELECT %4.%2, %4.%3 WHERE NOT EXISTS"
                          " (SELECT 1 FROM %1 WHERE %2 = %4.%2 AND %3 = %4.%3);")
        .arg(revisionsTable(), Schema::documentIdentity(), Schema::documentRevision(), row);
}

} // namespace

QString revisionsTableStatement()
{
    const Schema::Table *history = Schema::findTable(revisionsTable());
    Q_ASSERT(history);
    QString create = Schema::createStatement(*history);
    return create.replace(QStringLiteral("CREATE TABLE "),
                          QStringLiteral("CREATE TABLE IF NOT EXISTS "));
}

// The triggers are temporary, so they last as long as the connection and have to be made on each
// one that is to revise documents. They call documentrevision(), which is no function of SQLite's
// own and must be registered on the connection; while it gives NULL they write no revision. Three
// sorts are made: for the identity table's own row, for the other rows of the same document there,
// and for rows in the document's other tables.
QStringList revisionStatements()
{
    QStringList statements;
    const QString identity = Schema::documentIdentity();
    const QString revision = Schema::documentRevision();
    // Holds two sorts of names, the identity tables done and the "trXRevisesY" pairs done. The
    // three sale bills share their tables, so the later ones find their work finished.
    QStringList made;
    for (const Kind &kind : kinds()) {
        const QString name = kind.identityTable();
        const Schema::Table *table = Schema::findTable(name);
        Q_ASSERT(table);
        // The column by which the identity table's rows name their document; the header's key
        // stands in where the kind's own list does not hold that table.
        const auto own = std::find_if(kind.tables.begin(), kind.tables.end(),
                                      [&name](const Table &t) { return t.name == name; });
        const QString key = Schema::quoteName(own == kind.tables.end() ? kind.header().key
                                                                         : own->key);
        const QString quoted = Schema::quoteName(name);
        // `main.` ties the temporary trigger to the stored table. The body has to use the bare
        // name, as SQLite refuses a qualified one in the INSERT, UPDATE and DELETE statements
        // inside a trigger.
        const QString onTable = QStringLiteral("main.") + quoted;
        if (!made.contains(name)) {
            made << name;
            QStringList said;
            // Identity and revision are left out of the watched columns. The triggers below set
            // the revision themselves, and if that counted as a change to the document, writing it
            // would set off the revising again.
            for (const QString &column : table->columnNames()) {
                if (column != identity && column != revision)
                    said << Schema::quoteName(column);
            }
            // A table's name is no value bound: the triggers are schema, and
            // each name is one of the register's. `%2` is the table as a
            // trigger of this connection names it, `%3` as its body does.
            const auto trigger = [&](const QString &sql) {
                return QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS tr%1") + sql;
            };
            const QString recorded = revisionRecorded(QStringLiteral("OLD"));
            // The four work in a chain. Take a row at revision r1 changed while documentrevision()
            // gives r2: Revised sets r2, and that write fires RevisionKept, which records r1 for
            // the row's identity. A second change under r2 sets r2 again, and since old and new
            // are now equal nothing more is recorded. A deletion records the row's last revision
            // unless it is the present one, which was made and dropped within the same save.
            statements
                // A row written without a revision while revisions are set
                // aside (a merge's of a file before them) keeps none: it is
                // as it was, whichever file holds it.
                << trigger("RevisionGiven AFTER INSERT ON %2 WHEN NEW.%4 IS NULL"
                           " AND documentrevision() IS NOT NULL BEGIN UPDATE %3"
                           " SET %4 = documentrevision() WHERE rowid = NEW.rowid; END")
                       .arg(name, onTable, quoted, revision)
                << trigger("Revised AFTER UPDATE OF %5 ON %2 WHEN NEW.%4 IS OLD.%4"
                           " AND documentrevision() IS NOT NULL AND (%6) BEGIN UPDATE %3"
                           " SET %4 = documentrevision() WHERE rowid = NEW.rowid; END")
                       .arg(name, onTable, quoted, revision, said.join(QStringLiteral(", ")),
                            changedAny(said))
                << trigger("RevisionKept AFTER UPDATE OF %3 ON %2 WHEN OLD.%3 IS NOT NULL"
                           " AND OLD.%4 IS NOT NULL AND OLD.%3 IS NOT NEW.%3"
                           " AND OLD.%3 IS NOT documentrevision() BEGIN %5 END")
                       .arg(name, onTable, revision, identity, recorded)
                << trigger("RevisionRemoved AFTER DELETE ON %2 WHEN OLD.%3 IS NOT NULL"
                           " AND OLD.%4 IS NOT NULL AND documentrevision() IS NOT NULL"
                           " AND OLD.%3 IS NOT documentrevision() BEGIN %5 END")
                       .arg(name, onTable, revision, identity, recorded);
            // A row of a document of several rows in this table (the
            // lines of a return slip, the products of a voucher) written or
            // taken off revises its other rows: the document changed. A
            // bill's returns are each a document of their own.
            if (!kind.slips && !kind.posting.returnsOfBill) {
                // For a voucher with products A and B, writing B sets A's revision too. The
                // written row itself is excluded by its rowid, as RevisionGiven sees to it, and
                // rows already at the present revision are passed over, so a save of many lines
                // does not rewrite them each time.
                const auto own = [&](const QString &suffix, const QString &event,
                                     const QString &row) {
                    return trigger("RevisesOwn%5 AFTER %6 ON %2 WHEN documentrevision() IS NOT NULL"
                                   " BEGIN UPDATE %3 SET %4 = documentrevision() WHERE %7 = %8.%7"
                                   " AND rowid IS NOT %8.rowid AND %4 IS NOT documentrevision();"
                                   " END")
                        .arg(name, onTable, quoted, revision, suffix, event, key, row);
                };
                statements << own(QStringLiteral("Written"), QStringLiteral("INSERT"),
                                  QStringLiteral("NEW"))
                           << own(QStringLiteral("TakenOff"), QStringLiteral("DELETE"),
                                  QStringLiteral("OLD"));
            }
        }
        // A row of the document's other tables written, changed or taken off
        // revises the document: each row naming it, once a transaction.
        for (const Table &other : kind.tables) {
            const QString revises = QStringLiteral("tr%1Revises%2").arg(other.name, name);
            if (other.name == name || made.contains(revises))
                continue;
            made << revises;
            const QString column = Schema::quoteName(other.key);
            QStringList columns;
            // For a table the schema does not know, `columns` stays empty and changedAny() then
            // lets each update revise the document.
            if (const Schema::Table *rows = Schema::findTable(other.name)) {
                for (const QString &name : rows->columnNames())
                    columns << Schema::quoteName(name);
            }
            const auto revising = [&](const QString &suffix, const QString &event,
                                      const QString &keys) {
                // `keys` is a list of NEW and OLD values naming the documents to revise, so one
                // text serves all three events. The test against documentrevision() ends the work
                // after the first row of a save that touches the document.
                return QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1%2 AFTER %3 ON main.%4"
                                      " WHEN documentrevision() IS NOT NULL BEGIN UPDATE %5"
                                      " SET %6 = documentrevision() WHERE %7 IN (%8)"
                                      " AND %6 IS NOT documentrevision(); END")
                    .arg(revises, suffix, event, Schema::quoteName(other.name), quoted, revision,
                         key, keys);
            };
            // An update names the old key and the new one: a line moved from slip 7 to slip 8
            // revises both. The replace adds the test for a real change by finding the WHEN text
            // that `revising` wrote, spaces included, so the two wordings have to stay the same;
            // if they differed, the test would drop out without an error.
            statements << revising(QStringLiteral("Written"), QStringLiteral("INSERT"),
                                   QStringLiteral("NEW.") + column)
                       << revising(QStringLiteral("Changed"), QStringLiteral("UPDATE"),
                                   QStringLiteral("NEW.%1, OLD.%1").arg(column))
                              .replace(QStringLiteral(" WHEN documentrevision() IS NOT NULL "),
                                       QStringLiteral(" WHEN documentrevision() IS NOT NULL"
                                                      " AND (%1) ")
                                           .arg(changedAny(columns)))
                       << revising(QStringLiteral("TakenOff"), QStringLiteral("DELETE"),
                                   QStringLiteral("OLD.") + column);
        }
    }
    return statements;
}

namespace {

// The name a trigger made by `statement` (CREATE [TEMP] TRIGGER IF NOT
// EXISTS name ...) goes by; empty where it acts on no row of `table` going.
QString triggerOnRowGoing(const QString &statement, const QString &table)
{
    // The space after the table closes the name, so a search for PO does not match a trigger on
    // PODetails. Both spellings are tried because the identity triggers name the bare table and
    // the revision triggers name it with `main.`.
    const QString on = QStringLiteral(" AFTER DELETE ON %1 ");
    const QString quoted = Schema::quoteName(table);
    if (!statement.contains(on.arg(quoted), Qt::CaseInsensitive)
        && !statement.contains(on.arg(QStringLiteral("main.") + quoted), Qt::CaseInsensitive))
        return {};
    const QString made = QStringLiteral("TRIGGER IF NOT EXISTS ");
    const qsizetype from = statement.indexOf(made);
    if (from < 0)
        return {};
    // The name runs from after the fixed words to the next space: "TRIGGER IF NOT EXISTS
    // trOpeningStockIdentityRemoved AFTER DELETE" gives trOpeningStockIdentityRemoved. This needs
    // trigger names without spaces.
    const qsizetype start = from + made.size();
    return statement.mid(start, statement.indexOf(QLatin1Char(' '), start) - start);
}

} // namespace

// Gathers what emptying a whole table at once needs, and runs none of it: each trigger that acts
// on a deleted row, as its name with the statement that makes it again, and one INSERT that
// records the identities of all rows together. That INSERT reads the rows, so it has to run before
// they are deleted. A table without identities gets an empty `record`.
WholeRemoval wholeRemoval(const QString &table, bool revisionsAside)
{
    WholeRemoval removal;
    for (const QString &statement : identityStatements()) {
        if (const QString name = triggerOnRowGoing(statement, table); !name.isEmpty()) {
            removal.triggers.push_back({name, statement});
            // Names the trigger that writes the removal records, whose work `record` does in one
            // statement. The revision triggers added below are listed but not named here.
            removal.recordedBy = name;
        }
    }
    if (revisionsAside) {
        for (const QString &statement : revisionStatements()) {
            if (const QString name = triggerOnRowGoing(statement, table); !name.isEmpty())
                removal.triggers.push_back({name, statement});
        }
    }
    for (const QString &name : identityTables() + rowIdentityTables()) {
        // The caller may spell the table in other capitals. The loop goes on with the register's
        // own spelling, so the TableName stored by `record` is the same text the trigger would
        // have stored.
        if (name.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        // As the trigger records a row going (identityStatements), every row
        // at once, in the order the rows stand.
        const QString identity = Schema::documentIdentity();
        removal.record = QStringLiteral("INSERT INTO %1 (%2, TableName, Removed) SELECT %2, '%3',"
                                        " date('now', 'localtime') FROM %4 WHERE %2 IS NOT NULL"
                                        " ORDER BY rowid")
                             .arg(removedTable(), identity, name, Schema::quoteName(name));
        break;
    }
    return removal;
}

namespace {

// The columns a row of a rowIdentityTables() table is found among its
// like by: what a carry or a rename may rewrite in place (a quantity, a
// rate) is not among them.
QStringList rowKeyColumns(const QString &name)
{
    // Rows that agree in these columns are told apart by their place among each other. A table not
    // named here gives an empty list, which derivedRowIdentity() answers with no derivation.
    if (name == QLatin1String("OpeningStock"))
        return {QStringLiteral("ItemCode"), QStringLiteral("Category"), QStringLiteral("BatchNo")};
    if (name == QLatin1String("StockMovement"))
        return {QStringLiteral("ItemCode"), QStringLiteral("Category"), QStringLiteral("BatchNo"),
                QStringLiteral("MoveDate"), QStringLiteral("Kind"), QStringLiteral("RefNo")};
    return {};
}

// What a row says, each column but its identity, as one text.
QString rowSays(const Schema::Table &table)
{
    // char(31) between the columns keeps "ab" and "c" from reading like "a" and "bc", and ifnull()
    // keeps a single NULL column from making the whole text NULL.
    QStringList said;
    for (const QString &column : table.columnNames()) {
        if (column != Schema::documentIdentity())
            said << QStringLiteral("ifnull(trim(%1), '')").arg(Schema::quoteName(column));
    }
    return said.join(QStringLiteral(" || char(31) || "));
}

// The derivation of a row identity: as a document's, its key the row's
// key columns and its place among the rows of that key.
QString derivedRowIdentity(const QString &name, const QString &file)
{
    const Schema::Table *table = Schema::findTable(name);
    const QStringList columns = rowKeyColumns(name);
    if (!table || columns.isEmpty())
        return {};
    // With the file identity F, the first stored row for item A1, category C and batch B becomes
    // older/F/OpeningStock/ followed by the three values, char(31) between them, and /0; the next
    // row with the same values ends in /1. Where the file has no identity the row's whole content
    // is added at the end, so rows from two such files get the same identity if they also say the
    // same.
    const QString quoted = Schema::quoteName(name);
    QStringList key;
    QStringList same;
    for (const QString &column : columns) {
        key << QStringLiteral("ifnull(trim(%1), '')").arg(Schema::quoteName(column));
        // `IS` lets rows whose batch is NULL count as alike, which `=` would not; each of them
        // would then get place 0 and share an identity.
        same << QStringLiteral("o.%1 IS %2.%1").arg(Schema::quoteName(column), quoted);
    }
    // Stored files hold identities made by exactly this text: it is never
    // changed.
    return QStringLiteral("'older/' || ifnull(%1, '') || '/%2/' || %3 || '/'"
                          " || (SELECT count(*) FROM %4 o WHERE %5 AND o.rowid < %4.rowid)"
                          " || CASE WHEN ifnull(%1, '') = '' THEN '/' || %6 ELSE '' END")
        .arg(file, name, key.join(QStringLiteral(" || char(31) || ")), quoted,
             same.join(QStringLiteral(" AND ")), rowSays(*table));
}

} // namespace

// Gives an SQL expression, to be evaluated over the table's own rows, and takes `file` as SQL too,
// not as a value. The outcome follows from the stored content and the order of rows, so two copies
// of one file derive the same identity for the same row, where a random one would differ. An
// unknown table gives an empty text.
QString derivedIdentity(const QString &name, const QString &file)
{
    if (rowIdentityTables().contains(name))
        return derivedRowIdentity(name, file);
    const Schema::Table *table = Schema::findTable(name);
    const auto kind = std::find_if(kinds().begin(), kinds().end(), [&name](const Kind &k) {
        return k.identityTable() == name;
    });
    if (!table || kind == kinds().end())
        return {};
    // The parts are the file's identity, the table, the document's key and the row's place among
    // the rows of that key. In a file with identity F, the two rows of a voucher 7 in a table T
    // get older/F/T/7/0 and older/F/T/7/1.
    const QString identity = Schema::documentIdentity();
    const QString key = Schema::quoteName(kind->header().key);
    QStringList said;
    // The identity is what is being derived and is still NULL at that point, and the revision
    // changes from save to save, so neither may be part of the content.
    for (const QString &column : table->columnNames()) {
        if (column != identity && column != Schema::documentRevision())
            said << QStringLiteral("ifnull(trim(%1), '')").arg(Schema::quoteName(column));
    }
    // Stored files hold identities made by exactly this text: it is never
    // changed (nor is a column added since taken into it).
    return QStringLiteral("'older/' || ifnull(%1, '') || '/%2/'"
                          " || ifnull(trim(%3), '') || '/'"
                          " || (SELECT count(*) FROM %4 o WHERE o.%3 = %4.%3"
                          " AND o.rowid < %4.rowid)"
                          " || CASE WHEN ifnull(%1, '') = '' THEN '/' || %5 ELSE '' END")
        .arg(file, name, key, Schema::quoteName(name),
             said.join(QStringLiteral(" || char(31) || ")));
}

// The parentheses let it stand inside a larger expression. If settings has no row the subselect
// gives NULL in spite of the inner ifnull(), which is why derivedIdentity() wraps it in one of its
// own.
QString fileIdentitySql()
{
    return QStringLiteral("(SELECT ifnull(trim(FileIdentity), '') FROM settings LIMIT 1)");
}

// Fills in the rows that have no identity yet. A row that has one is left alone, so the statements
// can be run again, and the trigger that guards identities has nothing to abort. The expressions
// read no identity column, so the order in which an UPDATE visits the rows makes no difference.
QStringList derivedIdentityStatements()
{
    QStringList statements;
    const QString identity = Schema::documentIdentity();
    for (const QString &name : identityTables() + rowIdentityTables()) {
        const QString derived = derivedIdentity(name, fileIdentitySql());
        if (derived.isEmpty())
            continue;
        statements << QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL")
                          .arg(Schema::quoteName(name), identity, derived);
    }
    return statements;
}

bool identityDerived(const QString &identity)
{
    // A random identity is made of hex digits and holds no slash, so this beginning cannot be
    // mistaken for one.
    return identity.startsWith(QLatin1String("older/"));
}

bool identityFromContent(const QString &identity)
{
    // Two slashes in a row arise where the file's own identity was blank: "older/", nothing, then
    // "/" and the table. Such an identity carries the row's content at its end.
    return identity.startsWith(QLatin1String("older//"));
}

// Has three answers: nullopt when the read failed, a null value when the document has no row or
// its row has no identity, and the identity otherwise. A caller has to tell the first from the
// second, since a failed read says nothing about the document.
std::optional<QVariant> identityOf(Save &save, const Kind &kind, const QVariant &key)
{
    const QString table = kind.identityTable();
    const Rows rows = save.select(QStringLiteral("SELECT %1").arg(Schema::documentIdentity())
                                      + Table{table, kind.header().key}.byKey()
                                      + QStringLiteral(" LIMIT 1"),
                                  {key});
    if (!save.ok())
        return std::nullopt;
    return rows.isEmpty() ? QVariant() : rows.at(0).value(0);
}

std::optional<std::vector<Postings::Document>> documents(Save &save, const Kind &kind,
                                                         const QVariant &key)
{
    // Reads the rows stored under the key and turns each into the document it posted as. An empty
    // vector means that nothing was posted, because the kind posts nothing, no row matched or the
    // row has no number; nullopt means that the read failed.
    std::vector<Postings::Document> found;
    const Posting &posting = kind.posting;
    if (!posting.posts())
        return found;
    // The condition tells the kind's rows of its header; a return's bill is
    // found by the key alone.
    const bool onHeader = posting.table == kind.header().name;
    const Rows rows = save.select(
        QStringLiteral("SELECT %1, %2")
            .arg(columnOrBlank(posting.billTypeColumn), Schema::quoteName(posting.billNoColumn))
            + Table{posting.table, kind.header().key}.byKey()
            + (onHeader ? QStringLiteral(" AND ") + kind.where() : QString()),
        {key});
    if (!save.ok())
        return std::nullopt;
    for (int r = 0; r < rows.size(); ++r) {
        // A bill never numbered posted nothing.
        if (!rows.at(r).text(1).trimmed().isEmpty())
            found.push_back(posting.documentOf(rows.at(r).text(0), rows.at(r).text(1)));
    }
    return found;
}

std::optional<std::vector<Postings::Document>> documentsOn(Save &save, const QString &table,
                                                           const QVariant &key)
{
    // Gives what documents() would for each kind posting on the table, but by one select where the
    // kinds share a key column. For a slip in Sales that is one row of twelve values: three for
    // each of the three bills and three for the sale return.
    const std::vector<const Kind *> posting = postingOn(table);
    std::vector<Postings::Document> found;
    if (posting.empty())
        return found;
    // Each kind's bill type, number and whether the row is the kind's, side
    // by side in one row.
    const QString keyColumn = posting.front()->header().key;
    QStringList columns;
    for (const Kind *kind : posting) {
        // Kinds with different key columns cannot share one WHERE, so here each kind is read by
        // its own select and the columns gathered so far are dropped. Returning from inside the
        // loop keeps a kind from being read both ways.
        if (kind->header().key != keyColumn) {
            for (const Kind *each : posting) {
                const std::optional<std::vector<Postings::Document>> named =
                    documents(save, *each, key);
                if (!named)
                    return std::nullopt;
                found.insert(found.end(), named->begin(), named->end());
            }
            return found;
        }
        const Posting &p = kind->posting;
        // The condition tells the kind's rows of its header; a return's bill
        // is found by the key alone.
        const bool onHeader = p.table == kind->header().name;
        columns << columnOrBlank(p.billTypeColumn) << Schema::quoteName(p.billNoColumn)
                << (onHeader ? kind->where() : QStringLiteral("1"));
    }
    const Rows rows = save.select(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
                                      + Table{table, keyColumn}.byKey(),
                                  {key});
    if (!save.ok())
        return std::nullopt;
    for (size_t k = 0; k < posting.size(); ++k) {
        // Each kind's three values are its bill type, its number and whether the row is the
        // kind's. The sale return, fourth on Sales, reads positions 9, 10 and 11.
        const int at = int(k) * 3;
        for (int r = 0; r < rows.size(); ++r) {
            const Row row = rows.at(r);
            // A bill never numbered posted nothing.
            if (row.value(at + 2).toLongLong() != 0 && !row.text(at + 1).trimmed().isEmpty())
                found.push_back(posting[k]->posting.documentOf(row.text(at), row.text(at + 1)));
        }
    }
    return found;
}

// Has to run before removeRows(): the postings are found by the bill type and number in the stored
// rows, and once those are gone nothing leads to the postings. A failed read stops it before
// anything is removed.
bool removePostings(Save &save, const Kind &kind, const QVariant &key)
{
    const std::optional<std::vector<Postings::Document>> named = documents(save, kind, key);
    if (!named)
        return false;
    for (const Postings::Document &document : *named) {
        if (!Postings::remove(save, document))
            return false;
    }
    return true;
}

// Deletes by the key alone, without the kind's condition, so the caller must have settled that the
// document is of this kind: a retail bill's key given with the wholesale kind would delete the
// retail bill. On a failure the later tables are left as they are, and the earlier deletions are
// the caller's to undo.
bool removeRows(Save &save, const Kind &kind, const QVariant &key)
{
    for (const Table &table : kind.tables) {
        if (!save.exec(QStringLiteral("DELETE") + table.byKey(), {key}))
            return false;
    }
    return true;
}

// Takes one part out of a document, for tables that list part columns, as CForms does with
// BillType and BillNo. `part` gives the values in that order, and a different count is refused
// before that table is touched. With a key the bill comes off that one form; with a null key it
// comes off whichever form holds it. A kind without such tables deletes nothing and succeeds.
bool removePart(Save &save, const Kind &kind, const QVariantList &part, const QVariant &key)
{
    for (const Table &table : kind.tables) {
        if (table.part.isEmpty())
            continue;
        if (table.part.size() != part.size())
            return false;
        QStringList conditions;
        for (const QString &column : table.part)
            conditions << Schema::quoteName(column) + QStringLiteral(" = ?");
        // The values follow the order of the conditions: the part's columns first and the key
        // last, where one is given.
        QVariantList values = part;
        if (!key.isNull()) {
            conditions << Schema::quoteName(table.key) + QStringLiteral(" = ?");
            values << key;
        }
        if (!save.exec(QStringLiteral("DELETE FROM %1 WHERE %2")
                           .arg(Schema::quoteName(table.name),
                                conditions.join(QStringLiteral(" AND "))),
                       values))
            return false;
    }
    return true;
}

} // namespace DocumentKinds
