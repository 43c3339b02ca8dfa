#include "VouchersFixture.h"

#include "core/DocumentKinds.h"
#include "vouchers/CashSheet.h"
#include "vouchers/ChequeRegister.h"
#include "vouchers/VoucherOpenings.h"
#include "vouchers/VoucherPolicy.h"
#include "vouchers/VoucherStore.h"

#include <algorithm>
#include <functional>

namespace {

using DocumentKinds::Id;
using DocumentKinds::Kind;

// A voucher of the register: one table of its own, posted by its own row.
bool isVoucher(const Kind &kind)
{
    return kind.posting.posts() && kind.lines.isEmpty()
        && kind.posting.table == kind.header().name;
}

class VoucherKindsTest : public VouchersFixture
{
protected:
    // A document of the kind stored under `key` in every table of the kind,
    // with its pair when the kind posts.
    void store(const Kind &kind, const QVariant &key)
    {
        for (const DocumentKinds::Table &table : kind.tables)
            exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table.name, table.key),
                 {key});
        if (!kind.posting.posts())
            return;
        const Postings::Document document = kind.posting.documentOf({}, key.toString());
        for (const char *account : {"Cash", "Bank"})
            exec("INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccType, AccName,"
                 " Debit, Credit) VALUES ('2026-03-05', ?, ?, ?, 'Cash-in-hand', ?, 10, 10)",
                 {document.type, document.billType, document.billNo, QLatin1String(account)});
    }

    // What stands of the document: its rows in each table of the kind, then
    // its postings.
    QStringList left(const Kind &kind, const QVariant &key)
    {
        QStringList found;
        for (const DocumentKinds::Table &table : kind.tables)
            found << table.name + QLatin1Char(' ')
                    + rows(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?")
                               .arg(table.name, table.key),
                           {key})
                          .join(QString());
        if (kind.posting.posts()) {
            const Postings::Document document = kind.posting.documentOf({}, key.toString());
            found << QStringLiteral("postings ")
                    + rows(QStringLiteral("SELECT count(*) FROM AccountLedger WHERE Type = ?"
                                          " AND BillType = ? AND BillNo = ?"),
                           {document.type, document.billType, document.billNo})
                          .join(QString());
        }
        return found;
    }
};

} // namespace

// Each voucher kind the register holds has its policy, whose table, party
// column and posting type are the register's, and a window its postings
// open in; no policy stores a kind the register does not call a voucher.
TEST_F(VoucherKindsTest, EveryVoucherKindOfTheRegisterHasItsPolicy)
{
    const std::vector<VoucherPolicy> policies = VoucherPolicy::all();
    for (const Kind &kind : DocumentKinds::kinds()) {
        if (!isVoucher(kind))
            continue;
        SCOPED_TRACE(kind.name.toStdString());
        const auto policy =
            std::find_if(policies.begin(), policies.end(),
                         [&kind](const VoucherPolicy &p) { return p.kind == kind.id; });
        ASSERT_NE(policy, policies.end()) << "no voucher policy stores it";
        EXPECT_EQ(policy->table, kind.header().name);
        EXPECT_EQ(policy->partyColumn, kind.named.party);
        EXPECT_EQ(policy->postingType, kind.posting.type);
        EXPECT_FALSE(VoucherOpenings::windowFor(kind.posting.type).isEmpty());
    }
    for (const VoucherPolicy &policy : policies)
        EXPECT_TRUE(isVoucher(DocumentKinds::of(policy.kind))) << policy.windowName.toStdString();
    EXPECT_EQ(VoucherOpenings::windowFor(QStringLiteral("receipt")), QStringLiteral("frmReceipt"));
}

// Each voucher, cheque and day's cash sheet goes whole where its window
// deletes it: no row in any table of its kind, no posting; another of the
// same kind stays.
TEST_F(VoucherKindsTest, EachRemovalTakesTheWholeDocumentOfItsKind)
{
    struct Removal
    {
        Id kind;
        QVariant key;
        std::function<ActionResult()> remove;
    };
    std::vector<Removal> removals;
    for (const VoucherPolicy &policy : VoucherPolicy::all())
        removals.push_back({policy.kind, 100007, [this, policy] {
                                return VoucherStore(db(), policy, QStringLiteral("RETAIL"))
                                    .remove(QStringLiteral("100007"));
                            }});
    removals.push_back({Id::Cheque, 100007, [this] {
                            return ChequeRegister(db()).remove(QStringLiteral("100007"));
                        }});
    removals.push_back({Id::CashSheet, QStringLiteral("2026-03-05"), [this] {
                            return CashSheet(db()).removeDay(march5(), march5());
                        }});
    for (const Removal &removal : removals) {
        const Kind &kind = DocumentKinds::of(removal.kind);
        SCOPED_TRACE(kind.name.toStdString());
        const QVariant other = removal.kind == Id::CashSheet
            ? QVariant(QStringLiteral("2026-03-06"))
            : QVariant(100008);
        store(kind, removal.key);
        store(kind, other);
        const QStringList otherStood = left(kind, other);
        const ActionResult removed = removal.remove();
        ASSERT_TRUE(removed.done) << removed.message().toStdString();
        for (const QString &stood : left(kind, removal.key))
            EXPECT_TRUE(stood.endsWith(QLatin1String(" 0"))) << stood.toStdString();
        EXPECT_EQ(left(kind, other), otherStood);
        // The next kind's documents share the numbers.
        for (const DocumentKinds::Table &table : kind.tables)
            exec(QStringLiteral("DELETE FROM %1").arg(table.name));
        exec("DELETE FROM AccountLedger");
    }
}
