/*
 * Works out which window shows a row's document and the values it opens with. target tries the
 * issue slip first, then the posting type, and passes the row to the purchase lookup, the sale
 * bill lookup or the voucher rules. The lookups keep a failed read apart from a document not
 * found: the first returns a failure, the second an empty opening.
 */
#include "books/DocumentLinks.h"

#include "core/OpenValue.h"
#include "core/SafeText.h"
#include "purchasing/PurchasePicker.h"
#include "sales/BillPolicy.h"
#include "vouchers/VoucherOpenings.h"

#include <algorithm>

namespace {

const QString kPurchase = QStringLiteral("Purchase");
const QString kSale = QStringLiteral("Sale");

// Case does not count, so "SALE" matches kSale; blanks do, which is why target trims the type
// first.
bool sameType(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool listed(const QStringList &types, const QString &type)
{
    return std::any_of(types.cbegin(), types.cend(),
                       [&type](const QString &listed) { return sameType(listed, type); });
}

} // namespace

QStringList DocumentLinks::everyKind()
{
    return {kPurchase,          kSale,
            QStringLiteral("Payment"), QStringLiteral("Receipt"),
            QStringLiteral("Journal"), QStringLiteral("Contra"),
            QStringLiteral("DebitNote"), QStringLiteral("CreditNote")};
}

Loaded<WindowOpening> DocumentLinks::target(const LinkedDocument &linked) const
{
    // A slip above 0 settles the document before the type is read, so such a row opens its bill
    // even where kinds leaves Sale out.
    if (linked.saleSlip > 0)
        return saleSlip(linked.saleSlip);
    // A statement keeps a blank after its numbers and texts.
    const QString type = trimBlanks(linked.document.type);
    if (type.isEmpty() || !listed(m_options.kinds, type))
        return WindowOpening{};
    if (sameType(type, kPurchase))
        return purchase(trimBlanks(linked.document.billNo));
    if (sameType(type, kSale)) {
        // Tested before the bill lookup, which would otherwise search for a bill of the return's
        // type; saleReturnOf gets empty arguments because just its billType is used.
        const QString billType = trimBlanks(linked.document.billType);
        // A return's postings name the returns of a bill, which the sale
        // return window shows with the bill.
        if (sameType(billType, Postings::saleReturnOf({}, {}).billType))
            return WindowOpening{
                {}, {}, QStringLiteral("A sale return opens from the sale return window.")};
        return saleBill(billType, trimBlanks(linked.document.billNo));
    }
    return voucher(type, linked);
}

Loaded<WindowOpening> DocumentLinks::purchase(const QString &number) const
{
    const Loaded<std::optional<PurchasePicker::Choice>> stored =
        PurchasePicker(m_db).lookUp(PurchasePicker::Mode::OldPurchases, number);
    if (!stored.ok())
        return stored.failure<WindowOpening>();
    if (!stored->has_value())
        return WindowOpening{};
    QVariantMap values{{OpenValue::PurchaseId, (*stored)->number.toLongLong()}};
    if (m_options.readOnly)
        values.insert(OpenValue::ReadOnly, true);
    return WindowOpening{QStringLiteral("FrmPurchase"), values};
}

Loaded<WindowOpening> DocumentLinks::saleBill(const QString &billType, const QString &billNo) const
{
    return opening(BillSlips::soldBill(m_db, billType, billNo));
}

Loaded<WindowOpening> DocumentLinks::saleSlip(qint64 slip) const
{
    return opening(BillSlips::soldBillOfSlip(m_db, slip));
}

// Both bill lookups end here, so a bill found by slip or by number opens with the same values.
Loaded<WindowOpening>
DocumentLinks::opening(const Loaded<std::optional<BillSlips::SoldBill>> &sold) const
{
    if (!sold.ok())
        return sold.failure<WindowOpening>();
    if (!sold->has_value())
        return WindowOpening{};
    QVariantMap values{{OpenValue::SaleSlip, (*sold)->slip}};
    if (m_options.readOnly)
        values.insert(OpenValue::ReadOnly, true);
    return WindowOpening{(*sold)->soldBy->window, values};
}

WindowOpening DocumentLinks::voucher(const QString &type, const LinkedDocument &linked) const
{
    if (listed(m_options.byNumber, type)) {
        // toInt clears whole for blank, non-numeric or too large text: "12" opens voucher 12,
        // while "12A" opens nothing rather than voucher 0.
        bool whole = false;
        const int number = trimBlanks(linked.document.billNo).toInt(&whole);
        return whole ? VoucherOpenings::voucher(type, number) : WindowOpening{};
    }
    // Types in byNumber have already returned; of the rest, "Receipt" lists Date Wise and
    // "Journal" Account Wise.
    const bool byParty = sameType(type, QStringLiteral("Payment"))
        || sameType(type, QStringLiteral("Receipt"));
    return VoucherOpenings::list(type, trimBlanks(linked.account), linked.day,
                                 byParty ? QStringLiteral("Date Wise")
                                         : QStringLiteral("Account Wise"),
                                 true);
}
