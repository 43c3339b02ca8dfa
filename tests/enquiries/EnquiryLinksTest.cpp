#include "EnquiryFixture.h"

#include "core/OpenValue.h"
#include "enquiries/EnquiryLinks.h"

namespace {

class EnquiryLinksTest : public EnquiryFixture, public ::testing::Test
{
protected:
    WindowOpening opening(const EnquiryPolicy &policy, const QVariantList &row,
                          const QString &business = QStringLiteral("RETAIL"))
    {
        const auto field = [&row](int column) {
            return column < row.size() ? row.at(column) : QVariant();
        };
        const Loaded<WindowOpening> target = EnquiryLinks(db(), policy).target(field, business);
        EXPECT_TRUE(target.ok()) << target.message().toStdString();
        return target.ok() ? *target : WindowOpening{};
    }
};

} // namespace

// A purchase opens by its id; a sale bill by the slip in column 4 in the
// sale window of the company's type, whatever its own type; the totals
// row and a bill no longer stored open nothing.
TEST_F(EnquiryLinksTest, RowsOpenTheirDocuments)
{
    addPurchases();
    addBills();
    const EnquiryPolicy &purchase = EnquiryPolicy::purchase();
    const EnquiryPolicy &sale = EnquiryPolicy::sale();
    EXPECT_EQ(opening(purchase, {{}, "01-Apr-2026", 101}),
              WindowOpening({"FrmPurchase", {{OpenValue::PurchaseId, 101}}}));
    EXPECT_TRUE(opening(purchase, {}).opensNothing());
    EXPECT_TRUE(opening(purchase, {{}, "", 999}).opensNothing());

    EXPECT_EQ(opening(sale, {{}, "TAX", "DR RAO", "05-Apr-2026", 42}),
              WindowOpening({"FrmSales", {{OpenValue::SaleSlip, 42}}}));
    EXPECT_EQ(opening(sale, {{}, "RETAIL", "DR RAO", "05-Apr-2026", 41}, "WHOLESALE"),
              WindowOpening({"FrmSalesH", {{OpenValue::SaleSlip, 41}}}));
    EXPECT_TRUE(opening(sale, {}).opensNothing());
    EXPECT_TRUE(opening(sale, {{}, "TAX", "", "", 77}).opensNothing());
}
