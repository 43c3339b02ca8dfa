/*
 * Checks the block of address lines that is printed under a company's name, and the reading of the
 * company's stored row. CompanyProfile holds the values, and companyAddressBlock joins them into
 * lines with \r\n, leaving out optional values that are empty, blank or "NA".
 */
#include "print/CompanyHeader.h"

#include "core/Database.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Print;

TEST(CompanyHeader, AddressBlockLeavesOutValuesNotGiven)
{
    // The values are given by position: name, address, telephone, second telephone, mobile, fax,
    // e-mail and licence number.
    const CompanyProfile none{"Sai Medicals", "14 Station Road", "0484 2345678", "NA", "NA", "NA", "NA", "NA"};
    EXPECT_EQ(companyAddressBlock(none), "14 Station Road\r\nTel.: 0484 2345678");

    // The second telephone shares the first one's line after a comma, while the other optional
    // values get lines of their own.
    const CompanyProfile all{"Sai Medicals", "14 Station Road", "0484 2345678", "0484 2345679",
                             "98470 12345", "0484 2345670", "sai@example.in", "KL-EKM-20B-1234"};
    EXPECT_EQ(companyAddressBlock(all), "14 Station Road\r\nTel.: 0484 2345678, 0484 2345679"
                                        "\r\nMbl.: 98470 12345\r\nFax No.: 0484 2345670"
                                        "\r\nE-Mail : sai@example.in\r\nDL No.: KL-EKM-20B-1234");

    // Each optional value on its own; an empty one counts as not given, and
    // the address and the telephone are there whatever they hold.
    const CompanyProfile some{"Sai Medicals", "NA", "NA", "", "98470 12345", " ", "NA", "KL-1"};
    EXPECT_EQ(companyAddressBlock(some), "NA\r\nTel.: NA\r\nMbl.: 98470 12345\r\nDL No.: KL-1");
}

TEST(CompanyHeader, ReadsTheStoredCompanyRow)
{
    TestDatabase fixture;
    auto db = fixture.open();
    // An UPDATE is enough because the test database already holds a company row; columns not set
    // here read as "NA".
    ASSERT_TRUE(db->exec("UPDATE Companyinfo SET CompanyName = ?, Address = ?, MobileNo = ?",
                         {"Sai Medicals", "14 Station Road", "98470 12345"}));
    const auto company = CompanyProfile::read(*db);
    ASSERT_TRUE(company.ok());
    EXPECT_EQ(company->name, "Sai Medicals");
    EXPECT_EQ(companyAddressBlock(*company), "14 Station Road\r\nTel.: NA\r\nMbl.: 98470 12345");

    // Without a row the read must fail with a message instead of giving an empty company.
    ASSERT_TRUE(db->exec("DELETE FROM Companyinfo"));
    const auto missing = CompanyProfile::read(*db);
    EXPECT_FALSE(missing.ok());
    EXPECT_FALSE(missing.message().isEmpty());
}
