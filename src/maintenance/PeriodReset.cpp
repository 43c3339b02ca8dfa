/*
 * Turns the choices for closing a period into an ordered list of steps that SteppedChange runs:
 * balances of the documents about to go are carried into openings, numbering starts move on, and
 * tables are then emptied. refusal() first rejects half of a carry-and-delete pair, questions()
 * says what must be asked, and stepsFor() combines options and answers into the list. A step works
 * through the Save handed to it and returns false to report failure. The steps pass results to one
 * another only through the database, so their order matters: a carry or a count reads rows that a
 * later step removes.
 */
#include "maintenance/PeriodReset.h"

#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/KeptTables.h"
#include "core/Numbers.h"
#include "core/PostingBalances.h"
#include "core/Postings.h"
#include "core/Schema.h"
#include "maintenance/BillsByCriteria.h"
#include "maintenance/OpeningCarry.h"
#include "maintenance/StockCarry.h"

#include <algorithm>

namespace {

using Step = SteppedChange::Step;
using DocumentKinds::Id;

// The promise that nothing was changed holds because the steps share one transaction; a step that
// committed work of its own would make this text untrue.
const QString kFailure =
    QStringLiteral("The database could not be reset; nothing was changed.");

QStringList tablesOf(Id id)
{
    QStringList tables;
    for (const DocumentKinds::Table &table : DocumentKinds::of(id).tables)
        tables << table.name;
    return tables;
}

// The sale documents the reset deletes, as the register names their
// postings: every sale posting when every bill goes, else the estimates'
// pairs and their returns' pairs.
struct SaleDocuments
{
    QString billsWhere; // over Sales S
    QString postingsSql;
    QVariantList postingsValues;
    QString returnsSql;
    QVariantList returnsValues;
    // The same documents, each by its identity, for the record of carries.
    OpeningCarry::Documents documents;
    OpeningCarry::Documents returned;
};

// Builds the SQL that selects the doomed documents and the values bound to it, for both carries at
// once. Nothing is read or written here. The postings side includes the returns, while the returns
// side holds them alone, because the client ledger counts bills by slip and needs only the returns
// from postings.
SaleDocuments saleDocuments(const PeriodResetOptions &options)
{
    SaleDocuments gone;
    const DocumentKinds::Posting &returns = DocumentKinds::of(Id::SaleReturn).posting;
    if (options.allBills) {
        // True of every row of Sales; an empty condition would make OpeningCarry::bills take no
        // bill at all.
        gone.billsWhere = QStringLiteral("1");
        gone.postingsSql = Postings::balancesOfTypeSql({returns.type, QString()}, gone.postingsValues);
        gone.returnsSql = Postings::balancesOfTypeSql(returns.documentType(), gone.returnsValues);
        gone.documents = OpeningCarry::ofType({returns.type, QString()});
        gone.returned = OpeningCarry::ofType(returns.documentType());
        return gone;
    }
    // Reached whenever allBills is off. options.estimates is not tested here: refusal() has
    // already made sure that a party carry comes with one of the two deletions.
    const DocumentKinds::Kind &estimate = DocumentKinds::of(Id::Estimate);
    const DocumentKinds::Kind *returnKind = &DocumentKinds::of(Id::SaleReturn);
    gone.documents.sql = DocumentKinds::identifiedDocumentsSql(
        {&estimate, returnKind}, estimate.where(), {}, gone.documents.values);
    gone.returned.sql = DocumentKinds::identifiedDocumentsSql({returnKind}, estimate.where(), {},
                                                              gone.returned.values);
    gone.billsWhere = estimate.where(QStringLiteral("S"));
    // The returns are built first because their SQL and values are used twice, alone for the
    // client ledger and again as the second half of the postings' query.
    const QString returnsOf = returns.documentsOf(estimate.where(), gone.returnsValues);
    gone.returnsSql = Postings::balancesOfDocumentsSql(returnsOf);
    const QString bills = estimate.posting.documentsOf(estimate.where(), gone.postingsValues);
    // The values are bound by position, so they must follow the order of the UNION ALL below: the
    // bills' own first, then the returns'. Swapping either one alone would bind values to the
    // wrong half.
    gone.postingsValues += gone.returnsValues;
    gone.postingsSql =
        Postings::balancesOfDocumentsSql(bills + QStringLiteral(" UNION ALL ") + returnsOf);
    return gone;
}

// A carry of every document of `id` into the opening balances, its records
// written with the carries' indexes made again after them where they are
// most of the table's (a record a document and account at the least).
bool carryingEvery(Save &save, Id id, const std::function<bool()> &carry)
{
    // The row count of the kind's identity table tells addingMany how many records to expect. It
    // is read before the carry, and a failed count stops here without running the carry.
    const Scalar documents = save.scalar(QStringLiteral("SELECT count(*) FROM ")
                                         + Schema::quoteName(DocumentKinds::of(id).identityTable()));
    return save.ok()
        && KeptTables::addingMany(save, DocumentKinds::carriesTable(), documents.toLongLong(),
                                  carry);
}

Step step(const char *name, std::function<bool(Save &)> run)
{
    Step made;
    made.name = QLatin1String(name);
    made.run = std::move(run);
    return made;
}

} // namespace

QString PeriodReset::failure()
{
    return kFailure;
}

// An option that needs no confirmation adds nothing, so the list may be empty. The price history
// is asked about when its box is not ticked, since that box means keeping it. An answer left at
// its default is a No, and stepsFor() then leaves the step out.
std::vector<PeriodReset::Asked> PeriodReset::questions(const PeriodResetOptions &options)
{
    std::vector<Asked> asked;
    if (!options.keepPriceHistory)
        asked.push_back(
            {Question::PriceHistory, QStringLiteral("Want to delete customer price history...")});
    if (options.customers)
        asked.push_back({Question::Customers,
                         QStringLiteral("It will delete all customers along with their price "
                                        "history.\nDo you want to continue anyway...")});
    return asked;
}

// Both carries read the postings and bills as they stand, so this must run before either deletion.
// If the first carry fails, the second is not tried and the caller's Save has to be abandoned.
bool PeriodReset::carryPartiesForward(Save &save, const PeriodResetOptions &options)
{
    // The ledgers and the statements take the documents' postings; the
    // client ledger takes the bills as it counted them.
    const SaleDocuments gone = saleDocuments(options);
    return OpeningCarry::postings(save, gone.postingsSql, gone.postingsValues, false,
                                  gone.documents)
        && OpeningCarry::bills(save, gone.billsWhere, {}, gone.returnsSql, gone.returnsValues,
                               gone.returned);
}

bool PeriodReset::carrySuppliersForward(Save &save)
{
    QVariantList values;
    const Postings::DocumentType purchases = DocumentKinds::of(Id::Purchase).posting.documentType();
    // This call also fills `values`, so it stays a statement of its own ahead of the call that
    // passes them on.
    const QString balances = Postings::balancesOfTypeSql(purchases, values);
    return OpeningCarry::postings(save, balances, values, true, OpeningCarry::ofType(purchases));
}

// For each series, tries the number after its start plus its row count, then moves up until no
// document holds it. With a start of 100 and 25 rows, 126 is tried first; if one number was
// skipped and 126 is taken, 127 is free and 126 is stored. Run after the deletions, the count
// would be 0 and the numbering would begin again at 101.
bool PeriodReset::renumberSeries(Save &save)
{
    const Rows settings = save.select(QStringLiteral("SELECT * FROM settings LIMIT 1"));
    if (!save.ok())
        return false;
    const Row row = settings.first();
    std::vector<std::pair<QString, qint64>> starts;
    for (const DocumentKinds::Series &series : DocumentKinds::numberingSeries()) {
        QString prefix;
        qint64 start = 0;
        // In any other mode the prefix stays empty and the start stays 0, so 25 rows make 26 the
        // first number tried.
        if (row.text(series.mode) == QLatin1String("AUTO")) {
            prefix = row.text(series.prefix);
            start = qint64(Numbers::leadingNumber(row.text(series.start)));
        }
        const QString rows = QStringLiteral(" FROM %1 WHERE %2")
                                 .arg(Schema::quoteName(series.table),
                                      series.condition.isEmpty() ? QStringLiteral("1")
                                                                 : series.condition);
        const Scalar counted = save.scalar(QStringLiteral("SELECT count(*)") + rows);
        if (!save.ok())
            return false;
        // The arg call belongs to the last literal only, so it fills in the number column and
        // leaves the table and condition text alone.
        const QString lookUp = QStringLiteral("SELECT 1") + rows
            + QStringLiteral(" AND %1 = ? LIMIT 1").arg(Schema::quoteName(series.numberColumn));
        qint64 number = counted.toLongLong() + start + 1;
        for (;;) {
            // The number is looked up in the form the series stores it: as a plain number, or as
            // text with its prefix in front.
            const QVariant candidate = series.numeric
                ? QVariant(number)
                : QVariant(prefix + QString::number(number));
            const Scalar found = save.scalar(lookUp, {candidate});
            if (!save.ok())
                return false;
            if (!found.hasRow())
                break;
            ++number;
        }
        // The settings hold the last number used, not the next one, hence one less than the free
        // number found.
        starts.emplace_back(series.start, number - 1);
    }
    // Written only once every series has been worked out, so a failed lookup returns before any
    // start is touched.
    for (const auto &[column, start] : starts) {
        if (!save.exec(QStringLiteral("UPDATE settings SET %1 = ?").arg(Schema::quoteName(column)),
                       {start}))
            return false;
    }
    return true;
}

// Tests each carry against its deletion, in both directions, and returns the first mismatch found.
// Take an account with an opening of 100 and bills of 50, standing at 150. A carry alone makes the
// opening 150 with the 50 still posted, giving 200; a deletion alone leaves 100. Only the two
// together keep 150.
QString PeriodReset::refusal(const PeriodResetOptions &options)
{
    const bool saleDocuments = options.allBills || options.estimates;
    if (options.partyOpeningBalance && !saleDocuments)
        return QStringLiteral("\"Update Party Opening Balance\" carries into the opening balances"
                              " the bills that the reset deletes: tick \"Delete All Type of"
                              " Bills\" or \"Delete All Estimates\" too, or the balances would"
                              " count those bills again beside their own postings.");
    if (saleDocuments && !options.partyOpeningBalance)
        return QStringLiteral("Deleting the bills takes them out of the parties' ledgers: tick"
                              " \"Update Party Opening Balance\" too, so that their balances"
                              " are carried into the opening balances.");
    if (options.supplierOpeningBalance && !options.purchases)
        return QStringLiteral("\"Update Supplier Opening Balance\" carries into the opening"
                              " balances the purchases that the reset deletes: tick \"Delete"
                              " Purchase Records\" too, or the balances would count those"
                              " purchases again beside their own postings.");
    if (options.purchases && !options.supplierOpeningBalance)
        return QStringLiteral("Deleting the purchases takes them out of the suppliers' ledgers:"
                              " tick \"Update Supplier Opening Balance\" too, so that their"
                              " balances are carried into the opening balances.");
    return {};
}

// The order of the push_back calls is the order of running. Each carry must stay ahead of the
// deletion of its documents, and the renumbering ahead of every deletion of documents it counts.
// The lambdas capture the options by value because they run after this function has returned.
std::vector<SteppedChange::Step> PeriodReset::stepsFor(const PeriodResetOptions &options,
                                                       const Answers &answers)
{
    std::vector<Step> steps;
    if (options.partyOpeningBalance) {
        Step carry = step("Update Party Opening Balance", [options](Save &save) {
            // Only a carry of every bill goes through carryingEvery; a carry of the estimates
            // alone adds its records directly.
            if (!options.allBills)
                return carryPartiesForward(save, options);
            return carryingEvery(save, Id::RetailBill,
                                 [&] { return carryPartiesForward(save, options); });
        });
        carry.before = updatingBalances();
        carry.after = balancesUpdated();
        steps.push_back(std::move(carry));
    }
    // Takes both the unticked box and a Yes, so a caller who fills in no answers deletes no price
    // history.
    if (!options.keepPriceHistory && answers.deletePriceHistory)
        steps.push_back(step("Delete customer price history", [](Save &save) {
            return KeptTables::emptyTables(
                save, DocumentKinds::tablesOf(DocumentKinds::Reset::PriceHistory));
        }));
    if (options.billSeries) {
        steps.push_back(step("Update Bill Series", &PeriodReset::renumberSeries));
    } else if (options.allBills) {
        // With the series box unticked but every bill going, only the slip counter is set, back to
        // 1; the starts of the series keep their values.
        steps.push_back(step("Update Bill Series", [](Save &save) {
            return save.exec(QStringLiteral("UPDATE settings SET %1 = 1")
                                 .arg(DocumentKinds::slipCounter()));
        }));
    }
    // With every bill going next, the estimates need not be deleted one by
    // one first: only their sale orders depend on them.
    const bool billsFollow = options.allBills;
    if (options.estimates)
        steps.push_back(step("Delete All Estimates", [billsFollow](Save &save) {
            const DocumentKinds::Kind &estimate = DocumentKinds::of(Id::Estimate);
            const QString estimates =
                QStringLiteral("SELECT IssueSlipNo FROM Sales WHERE ") + estimate.where();
            const Scalar any = save.scalar(estimates + QStringLiteral(" LIMIT 1"));
            if (!save.ok())
                return false;
            // The sale orders go with the estimates, and only when there is one.
            if (!any.hasRow())
                return true;
            // When every bill goes anyway, this step empties just the sale orders and leaves the
            // estimates for the next step. Otherwise the slips are removed first, and a failure
            // there keeps the sale orders from being emptied.
            return (billsFollow
                    || BillsByCriteria::removeSlips(save, {estimates, {}, QStringLiteral("Sales")}))
                && KeptTables::emptyTables(save, tablesOf(Id::SaleOrder));
        }));
    // Every bill goes whole: its lines, its slip, its pair, its returns and
    // their pair, so no number given again meets anything of it; what they
    // moved stays in the opening stock.
    if (options.allBills)
        steps.push_back(step("Delete All Type of Bills", [](Save &save) {
            // The stock the bills moved is carried into the openings while their rows still exist;
            // once the tables are emptied there would be nothing left to carry it from.
            StockCarry::Gone gone;
            gone.slips = StockCarry::Chosen{};
            if (!StockCarry::intoOpenings(save, gone))
                return false;
            // Starts from the bill tables and adds those of each kind that posts on Sales,
            // skipping names already listed, so a table shared by several kinds is emptied once.
            QStringList tables = BillsByCriteria::billTables();
            std::vector<Postings::DocumentType> postings;
            for (const DocumentKinds::Kind *kind : DocumentKinds::postingOn(QLatin1String("Sales"))) {
                for (const DocumentKinds::Table &table : kind->tables) {
                    if (!tables.contains(table.name))
                        tables << table.name;
                }
                // Every type of sale posting, the returns' among them.
                const Postings::DocumentType type{kind->posting.type, QString()};
                // Kinds may share a posting type, and each distinct type is to be removed once.
                if (std::find(postings.begin(), postings.end(), type) == postings.end())
                    postings.push_back(type);
            }
            for (const Postings::DocumentType &type : postings) {
                if (!Postings::removeType(save, type))
                    return false;
            }
            return KeptTables::emptyTables(save, tables);
        }));
    if (options.customers && answers.deleteCustomers)
        steps.push_back(step("Delete customer informations", [](Save &save) {
            return KeptTables::emptyTables(save,
                                           DocumentKinds::tablesOf(DocumentKinds::Parties::Customers));
        }));
    // May stand after the bills' deletion because it sums purchase postings only, but it must come
    // before the purchases' step, which removes those postings.
    if (options.supplierOpeningBalance)
        steps.push_back(step("Update Supplier Opening Balance", [](Save &save) {
            return carryingEvery(save, Id::Purchase, [&] { return carrySuppliersForward(save); });
        }));
    // A purchase goes whole: its totals, lines, header and pair, and the
    // returns of it; what they moved each batch by stays in its opening
    // stock, which keeps the batch in its category too.
    if (options.purchases)
        steps.push_back(step("Delete Purchase Records", [](Save &save) {
            // The stock carry comes first, while the purchases' rows are there to read. The chain
            // stops at the first failure, and the false it returns fails the step.
            const DocumentKinds::Kind &purchase = DocumentKinds::of(Id::Purchase);
            return StockCarry::purchasesWithTheirReturns(save, {})
                && Postings::removeType(save, purchase.posting.documentType())
                && KeptTables::emptyTables(save, tablesOf(Id::Purchase));
        }));
    // Unlike the customers, the suppliers have no question of their own: the tick alone adds this
    // step.
    if (options.suppliers)
        steps.push_back(step("Delete Supplier Informations", [](Save &save) {
            return KeptTables::emptyTables(save,
                                           DocumentKinds::tablesOf(DocumentKinds::Parties::Suppliers));
        }));
    return steps;
}

// Asks nothing itself: the caller passes the answers in, and those left at their defaults skip
// their steps. Refused options return as a warning before a step list is built or the database is
// used.
ActionResult PeriodReset::run(Database &db, const PeriodResetOptions &options,
                              const Answers &answers)
{
    if (const QString refused = refusal(options); !refused.isEmpty())
        return ActionResult::refused(refused, {}, MessageKind::Warning);
    return SteppedChange(db, stepsFor(options, answers), kFailure, done()).run();
}
