#pragma once

#include <QLatin1String>
#include <QString>

// The company's type as the company window stores it in companyinfo's
// CompanyType: "RETAIL" or "WHOLESALE", exactly as written. Whatever differs
// between a retail and a wholesale shop (the sale menu, the day book's money
// in, a pack counted in units, the production godowns) asks this one
// question, so a file whose type reads otherwise ("Wholesale", empty) is
// taken alike everywhere: neither of the two.
enum class CompanyType { None, Wholesale, Retail };

inline CompanyType companyTypeOf(const QString &stored)
{
    if (stored == QLatin1String("WHOLESALE"))
        return CompanyType::Wholesale;
    if (stored == QLatin1String("RETAIL"))
        return CompanyType::Retail;
    return CompanyType::None;
}
