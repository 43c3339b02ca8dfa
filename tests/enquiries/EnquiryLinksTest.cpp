#include "EnquiryFixture.h"

#include "core/OpenValue.h"
#include "enquiries/EnquiryLinks.h"

namespace {

class EnquiryLinksTest : public EnquiryFixture, public ::testing::Test
{
protected:
    WindowOpening opening(const EnquiryPolicy &policy, const QVariant &id,
                          const QString &business = QStringLiteral("RETAIL"))
    {
        const Loaded<WindowOpening> target = EnquiryLinks(db(), policy).target(id, business);
        EXPECT_TRUE(target.ok()) << target.message().toStdString();
        return target.ok() ? *target : WindowOpening{};
    }
};

} // namespace

// A purchase opens by its id; a sale bill by its slip in the sale window of
// the company's type, whatever its own type; the totals row and a bill no
// longer stored open nothing, nor does a row of the item enquiry.
TEST_F(EnquiryLinksTest, RowsOpenTheirDocuments)
{
    addPurchases();
    addBills();
    const EnquiryPolicy &purchase = EnquiryPolicy::purchase();
    const EnquiryPolicy &sale = EnquiryPolicy::sale();
    EXPECT_EQ(opening(purchase, 101),
              WindowOpening({"FrmPurchase", {{OpenValue::PurchaseId, 101}}}));
    EXPECT_TRUE(opening(purchase, {}).opensNothing());
    EXPECT_TRUE(opening(purchase, 999).opensNothing());

    EXPECT_EQ(opening(sale, 42), WindowOpening({"FrmSales", {{OpenValue::SaleSlip, 42}}}));
    EXPECT_EQ(opening(sale, 41, "WHOLESALE"),
              WindowOpening({"FrmSalesH", {{OpenValue::SaleSlip, 41}}}));
    EXPECT_TRUE(opening(sale, {}).opensNothing());
    EXPECT_TRUE(opening(sale, 77).opensNothing());
    EXPECT_TRUE(opening(EnquiryPolicy::item(), 41).opensNothing());
    EXPECT_EQ(EnquiryPolicy::sale().layout(EnquiryMode::Summary, "RETAIL").documentColumn, 4);
    EXPECT_EQ(EnquiryPolicy::purchase().layout(EnquiryMode::Details, "RETAIL").documentColumn, 2);
}
