#include "core/AccountGroups.h"
#include "core/DocumentKinds.h"
#include "enquiries/EnquiryPolicy.h"
#include "enquiries/PickList.h"
#include "enquiries/StockRegister.h"
#include "purchasing/PurchaseBillService.h"
#include "purchasing/PurchaseReturns.h"
#include "sales/BillSlips.h"
#include "sales/CFormReceipts.h"
#include "trade/ItemSearch.h"
#include "sales/SaleBillStore.h"
#include "support/DatabaseFixture.h"
#include "wholesale/SaleReturnStore.h"

#include <functional>

namespace {

// Four names that a LIKE without its escape would not tell apart: each
// search box must find only the one that holds what was typed.
const QStringList kNames = {QStringLiteral("ZQ% percent"), QStringLiteral("ZQ_ underscore"),
                            QStringLiteral("ZQ\\ backslash"), QStringLiteral("ZQx plain")};

struct Search
{
    const char *box;
    // The statement and its values for the typed text, and the column
    // (by place: the pick list's has no name) whose text names what was found.
    std::function<std::pair<QString, QVariantList>(const QString &typed)> query;
    int column;
};

// Takes any query object with sql and values members, so that searches returning different types
// fit one table. Boxes that give their statement and values by separate calls build the std::pair
// themselves.
template <typename Q>
std::pair<QString, QVariantList> pair(const Q &query)
{
    return {query.sql, query.values};
}

class TypedSearchesTest : public ::testing::Test, public DatabaseFixture
{
protected:
    void SetUp() override
    {
        // The index keeps each name's rows apart and joined: for i = 1 the item is I1, the
        // purchase 2 with invoice INV1, and the bills have slips 101 and 201.
        for (int i = 0; i < kNames.size(); ++i) {
            const QString name = kNames.at(i);
            const QString code = QStringLiteral("I%1").arg(i);
            exec("INSERT INTO ItemInfo (ItemCode, Description, Category, PastItem, Product,"
                 " Quantity, Rate) VALUES (?, ?, 'TAB', 0, 0, 5, 10)",
                 {code, name});
            exec("INSERT INTO Purchase (PID, PDate, SName, InvNo) VALUES (?, '2024-04-01', 'SUPPLIER', ?)",
                 {i + 1, QStringLiteral("INV%1").arg(i)});
            // The expiry lies far past the day the test passes to the purchase searches, so the
            // batch is in date there.
            exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, BatchNo, ExpDate, MRP, Rate,"
                 " Unit) VALUES (?, 'TAB', ?, 'B1', '2099-01-01', 12, 10, 'STRIP')",
                 {i + 1, code});
            exec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity)"
                 " VALUES ('', 'B1', ?, 5)",
                 {code});
            // The group must be the one the account box is built with in the test.
            exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES (?, 'Sundry Debtors')", {name});
            // A wholesale bill on a C form to the name's slip and patient,
            // and a bill numbered with the name that names no patient.
            exec("INSERT INTO IssueSlips (IssueSlipNo, CName) VALUES (?, ?)", {100 + i, name});
            // For i = 1 this stores bill P1 with the name as patient, and a second bill whose
            // number is the name.
            exec("INSERT INTO Sales (IssueSlipNo, BillNo, Patient, BillType, CForm, FormDate)"
                 " VALUES (?, ?, ?, 'TAX', '1', ''), (?, ?, NULL, 'RETAIL', '', '')",
                 {100 + i, QStringLiteral("P%1").arg(i), name, 200 + i, name});
        }
    }

    // Returns the seeded names a search finds, each once and sorted, so neither row order nor
    // repeated rows matter.
    QStringList found(const Search &search, const QString &typed)
    {
        const auto [sql, values] = search.query(typed);
        const Rows read = db().select(sql, values);
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(read.ok()) << search.box << ": " << read.error().toStdString();
        QStringList names;
        for (int r = 0; r < read.size(); ++r) {
            // Other text in the column is passed over: read by bill number, a patient's bill gives
            // P1, which is no seeded name.
            const QString name = read.at(r).text(search.column);
            if (name.startsWith(QLatin1String("ZQ")) && !names.contains(name))
                names << name;
        }
        // Sorts by character code: %, then \, then _, then x. The expected lists below must keep
        // that order.
        names.sort();
        return names;
    }
};

// Typing %, _ or \ into any search box finds only the names that hold it,
// and a plain beginning still finds them all, in any case.
TEST_F(TypedSearchesTest, EverySearchBoxTakesWildcardsAsTyped)
{
    const EnquiryFilter patients = EnquiryPolicy::sale().layout(EnquiryMode::Summary, "RETAIL").filters.at(1);
    const AccountGroups::AccountList debtors{{QStringLiteral("Sundry Debtors")}};
    // A fixed day, after the seeded purchases and before their expiry, keeps the result
    // independent of the clock.
    const QDate today(2024, 5, 1);
    // Some lambdas hold references to the three locals above, so those must outlive this table.
    // The two sale return rows run the same search and differ only in the column read.
    const Search searches[] = {
        {"sale bill item",
         [](const QString &t) { return std::pair{ItemSearch::sql(false), ItemSearch::values(t)}; },
         ItemSearch::Description},
        {"purchase bill item",
         [&](const QString &t) { return pair(PurchaseBillService::search(t, false, today)); },
         PurchaseBillService::Description},
        {"purchase bill item, every line",
         [&](const QString &t) { return pair(PurchaseBillService::search(t, true, today)); },
         PurchaseBillService::Description},
        {"purchase return item by purchases",
         [](const QString &t) { return pair(PurchaseReturns::search("SUPPLIER", t)); }, 4},
        {"purchase return item by description",
         [](const QString &t) {
             return pair(PurchaseReturns::search("SUPPLIER", t,
                                                 PurchaseReturns::Walk::ItemsByDescription));
         },
         4},
        {"stock register item", [](const QString &t) { return pair(StockRegister::items("TAB", t)); },
         2},
        {"enquiry pick list",
         [&](const QString &t) {
             // The values come back through the pointer, so the call is made before the pair
             // copies them.
             QVariantList values;
             const QString sql = PickList::sql(patients, t, &values);
             return std::pair{sql, values};
         },
         1},
        {"account box",
         [&](const QString &t) { return std::pair{debtors.beginningSql(), debtors.beginningValues(t)}; },
         0},
        {"slip name", [](const QString &t) { return pair(BillSlips::billedNamesQuery(t)); }, 0},
        {"C-form customer", [](const QString &t) { return pair(CFormReceipts::customersQuery(t)); }, 0},
        {"sale bill patient",
         [](const QString &t) {
             return std::pair{SaleBillStore::patientSearchSql(), SaleBillStore::patientSearchValues(t)};
         },
         1},
        {"sale return bill by patient", [](const QString &t) { return pair(SaleReturnStore::search(t)); }, 4},
        {"sale return bill by number", [](const QString &t) { return pair(SaleReturnStore::search(t)); }, 2},
    };
    // The last case is typed in lower case and must find all four names.
    const struct
    {
        QString typed;
        QStringList found;
    } cases[] = {
        {"ZQ%", {"ZQ% percent"}},
        {"ZQ_", {"ZQ_ underscore"}},
        {"ZQ\\", {"ZQ\\ backslash"}},
        {"zq", {"ZQ% percent", "ZQ\\ backslash", "ZQ_ underscore", "ZQx plain"}},
    };
    // Searching changes no data, so one seeding serves every pair of box and text.
    for (const Search &search : searches) {
        for (const auto &c : cases) {
            // Names the box and the typed text in a failure, since all pairs share one EXPECT_EQ.
            SCOPED_TRACE(std::string(search.box) + " typed " + c.typed.toStdString());
            EXPECT_EQ(found(search, c.typed), c.found);
        }
    }
}

} // namespace
