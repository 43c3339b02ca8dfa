// The company profile, numbering, users, financial year, bill terms and page
// size.

#include "core/SchemaGroups.h"

#include "core/Dates.h"

namespace Schema::Groups {

namespace {
using T = Type;
}

// Lays out the tables that hold the shop's own set-up and supplies the rows they start with. The
// seed rows carry bare values in the column order declared here, so a column added, dropped or
// moved must be matched in administrationSeedRows. The opening financial year is worked out from
// the day passed in, its end derived from its start.
std::vector<Table> administrationTables()
{
    return {
        {"Companyinfo",
         {{"CompanyName", T::Text},
          {"ContactNo", T::Text},
          {"ContactNo1", T::Text},
          {"MobileNo", T::Text},
          {"FaxNo", T::Text},
          {"EmailID", T::Text},
          {"WebSite", T::Text},
          {"Address", T::Text},
          {"LogoPath", T::Text},
          {"CompanyType", T::Text},
          {"Status", T::Text}}},
        {"settings",
         {{"itemnomode", T::Text},
          {"ItemNoPrefix", T::Text},
          {"ItemNoStart", T::Integer},
          {"SaleBillMode", T::Text},
          {"SaleBillPrefix", T::Text},
          {"SaleNoStart", T::Integer},
          {"PurchaseNoMode", T::Text},
          {"PurchasePrefix", T::Text},
          {"PurchaseNoStart", T::Integer},
          {"RetailInvoiceMode", T::Text},
          {"RetailInvoicePrefix", T::Text},
          {"RetailNoStart", T::Integer},
          {"estimateNoMode", T::Text},
          {"EstimateNoPrefix", T::Text},
          {"EstimateStartNo", T::Integer},
          {"QuotationNoMode", T::Text},
          {"QuotationnoPrefix", T::Text},
          {"quotationNoStart", T::Integer},
          {"poNoMode", T::Text},
          {"PoPrefix", T::Text},
          {"PoStartno", T::Integer},
          {"soNoMode", T::Text},
          {"soPrefix", T::Text},
          {"soStartno", T::Integer},
          {"issueslipno", T::Integer},
          // Which file this is (core/FileIdentity.h): given at the first
          // open for writing, so a new file has none.
          {"FileIdentity", T::Text}}},
        {"users", {{"userids", T::Text}, {"userpasswords", T::Text}, {"usertype", T::Text}}},
        {"financialYear",
         {{"StartingYear", T::Date}, {"EndingYear", T::Date}, {"Status", T::Text}}},
        {"TC", {{"conditions", T::Text}}},
        {"printer", {{"Height", T::Number}, {"Width", T::Number}}},
    };
}

// Only `today` makes the result vary, through the financial year's two dates. The printer table
// gets no row here, so a reader of the page size must cope with finding none.
std::vector<SeedRow> administrationSeedRows(const QDate &today)
{
    // Values match columns by position: settings takes eight triples of mode, prefix and start
    // number, then the issue slip number and a null FileIdentity, 26 in all.
    return {
        {QStringLiteral("Companyinfo"),
         {"My Shop", "NA", "NA", "NA", "NA", "NA", "NA", "NA", "NA", "RETAIL", "1"}},
        {QStringLiteral("settings"),
         {"AUTO", "", 1, "AUTO", "", 0, "AUTO", "", 0, "AUTO", "", 0, "AUTO", "", 0,
          "AUTO", "", 0, "AUTO", "", 0, "AUTO", "", 0, 1, QVariant()}},
        {QStringLiteral("users"), {kAdminUser, kAdminPassword, "1"}},
        {QStringLiteral("financialYear"),
         {Dates::toStored(financialYearStart(today)), Dates::toStored(financialYearEnd(today)),
          "1"}},
        {QStringLiteral("TC"), {"Goods once sold will not be taken back."}},
    };
}

QDate financialYearStart(const QDate &day)
{
    // January to March belong to the year begun the April before: 15 February 2024 gives 1 April
    // 2023, while 1 April 2024 gives itself.
    return QDate(day.month() >= 4 ? day.year() : day.year() - 1, 4, 1);
}

QDate financialYearEnd(const QDate &day)
{
    // Stepping back a day from the next 1 April: 15 February 2024 gives 31 March 2024.
    return financialYearStart(day).addYears(1).addDays(-1);
}

} // namespace Schema::Groups
