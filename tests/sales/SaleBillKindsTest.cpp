#include "core/DocumentKinds.h"

#include "SalesFixture.h"
#include "sales/BillPolicy.h"

namespace {

using DocumentKinds::Id;

class SaleBillKindsTest : public SalesFixture, public ::testing::Test
{
};

} // namespace

// The register's conditions tell a stored bill's kind by the rule the stores
// give its stock back by: every bill is one kind's, and the wholesale kind's
// bills are the ones BillPolicy::soldBy gives the wholesale window.
TEST_F(SaleBillKindsTest, EachBillIsOneKindsAsItsWindowSoldIt)
{
    const struct
    {
        const char *billType;
        QVariant formDate;
        Id kind;
    } cases[] = {
        {"RETAIL", "10:15:00 AM", Id::RetailBill},
        {"RETAIL", QVariant(), Id::RetailBill},
        {"ESTIMATE", "10:15:00 AM", Id::Estimate},
        {"estimate", "", Id::Estimate},
        {"TAX", "2026-12-01", Id::WholesaleBill},
        {"TAX", QVariant(), Id::WholesaleBill},
        {"TAX", " ", Id::WholesaleBill},
        {"tax", "2026-12-01", Id::WholesaleBill},
        {"TAX", "10:15:00 AM", Id::RetailBill},
        {"", "2026-12-01", Id::RetailBill},
    };
    qint64 slip = 0;
    for (const auto &c : cases)
        exec("INSERT INTO Sales (IssueSlipNo, BillType, FormDate) VALUES (?, ?, ?)",
             {++slip, c.billType, c.formDate});
    // A bill with no type at all is the retail window's.
    exec("INSERT INTO Sales (IssueSlipNo) VALUES (?)", {++slip});

    ASSERT_EQ(DocumentKinds::withHeader("Sales").size(), 3u);
    slip = 0;
    for (const auto &c : cases) {
        ++slip;
        SCOPED_TRACE(std::string(c.billType) + " " + c.formDate.toString().toStdString());
        QList<Id> kinds;
        for (const DocumentKinds::Kind *kind : DocumentKinds::withHeader("Sales")) {
            if (!rows("SELECT 1 FROM Sales WHERE IssueSlipNo = ? AND " + kind->where(), {slip})
                     .isEmpty())
                kinds << kind->id;
        }
        EXPECT_EQ(kinds, QList<Id>{c.kind});
        EXPECT_EQ(&BillPolicy::soldBy(c.billType, c.formDate.toString()) == &BillPolicy::wholesale(),
                  c.kind == Id::WholesaleBill);
    }
    EXPECT_EQ(rows("SELECT 1 FROM Sales WHERE IssueSlipNo = ? AND "
                       + DocumentKinds::of(Id::RetailBill).where(),
                   {slip}),
              QStringList{"1"});
}
