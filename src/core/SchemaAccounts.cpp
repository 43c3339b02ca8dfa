// The postings of every bill, purchase and voucher, the six voucher tables,
// the cheque register and the daily cash sheets.

#include "core/SchemaGroups.h"

namespace Schema::Groups {

namespace {

using T = Type;
using R = Ref;

// The layout the six voucher tables and the cheque register share; only the
// receipt names its party column `Customer`.
Table voucherTable(const char *name, Ref partyRef, const char *party = "Supplier")
{
    return {name,
            {{"ChequeNo", T::Integer},
             {"PayDate", T::Date},
             {party, T::Text, partyRef},
             {"PayAmt", T::Number},
             {"Description", T::Text},
             {"DocumentIdentity", T::Text},
             {"DocumentRevision", T::Text}}};
}

} // namespace

std::vector<Column> postingColumns(Ref accountRef)
{
    return {{"BillDate", T::Date},
            {"Type", T::Text},
            {"BillType", T::Text},
            {"BillNo", T::Text},
            {"AccType", T::Text},
            {"AccName", T::Text, accountRef},
            {"Debit", T::Number},
            {"Credit", T::Number}};
}

std::vector<Table> accountTables()
{
    return {
        {"AccountLedger", postingColumns(R::Account)},
        voucherTable("Receipt", R::Account, "Customer"),
        voucherTable("Payment", R::Account),
        voucherTable("Contra", R::Account),
        voucherTable("Journal", R::Account),
        voucherTable("DebitNote", R::Account),
        voucherTable("CreditNote", R::Account),
        voucherTable("PaymentMade", R::Supplier),
        {"CashInHand",
         {{"Sr", T::AutoNumber},
          {"sDate", T::Date},
          {"Receipt", T::Number},
          {"Payment", T::Number},
          {"Note2000", T::Integer},
          {"Note500", T::Integer},
          {"Note200", T::Integer},
          {"Note100", T::Integer},
          {"Note50", T::Integer},
          {"Note20", T::Integer},
          {"Note10", T::Integer},
          {"Note5", T::Integer},
          {"CashInHand", T::Number},
          {"Remarks", T::Text},
          {"Expenses", T::Number},
          {"DR_Exp", T::Number},
          {"OtherExp", T::Number},
          {"DocumentIdentity", T::Text},
          {"DocumentRevision", T::Text}}},
    };
}

} // namespace Schema::Groups
