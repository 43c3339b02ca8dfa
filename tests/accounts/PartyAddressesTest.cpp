/*
 * Saves, lists and removes a party's delivery addresses through PartyAddresses and compares the
 * rows left in ShipToAddresses. A party and a city together pick out one row, without regard to
 * letter case, and blank input is refused before anything is stored.
 */
#include "AccountsFixture.h"

#include "accounts/PartyAddresses.h"

namespace {

class PartyAddressesTest : public AccountsFixture
{
protected:
    QStringList stored()
    {
        return rows(QStringLiteral("SELECT * FROM ShipToAddresses ORDER BY rowid"));
    }

    PartyAddresses m_addresses{db()};
};

} // namespace

TEST_F(PartyAddressesTest, OneAddressPerCity)
{
    ASSERT_TRUE(m_addresses.save(QStringLiteral("Shah"),
                                 {" Pune ", " 1 Main St\nCamp ", " Ravi ", " 020 "})
                    .done);
    ASSERT_TRUE(m_addresses.save(QStringLiteral("Shah"), {"Goa", "Beach Rd", "", ""}).done);
    ASSERT_TRUE(m_addresses.save(QStringLiteral("Mehta"), {"Pune", "Other", "", ""}).done);
    EXPECT_EQ(stored(), (QStringList{"Shah|Pune|1 Main St\nCamp|Ravi|020", "Shah|Goa|Beach Rd||",
                                     "Mehta|Pune|Other||"}));

    // The same city in other letters replaces the party's row.
    ASSERT_TRUE(m_addresses.save(QStringLiteral("Shah"), {"PUNE", "New", "", "1"}).done);
    // The replaced row moves to the end and takes nothing over from the old one: Ravi and 020 are
    // gone, as the last check of the stored rows shows.
    EXPECT_EQ(rows(QStringLiteral("SELECT City, ShipTo FROM ShipToAddresses WHERE CName = ?"),
                   {QStringLiteral("Shah")}),
              (QStringList{"Goa|Beach Rd", "PUNE|New"}));
    const Rows listed = m_addresses.list(QStringLiteral("shah"));
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed.columns(),
              (QStringList{"City", "ShipTo", "ContactPerson", "ContactNo"}));

    // A city the party does not have deletes nothing.
    EXPECT_TRUE(m_addresses.remove(QStringLiteral("Shah"), QStringLiteral("Delhi")).done);
    // Removing a city that is not there still counts as done; all three rows remain.
    EXPECT_EQ(stored().size(), 3);
    EXPECT_TRUE(m_addresses.remove(QStringLiteral("Shah"), QStringLiteral(" goa ")).done);
    // " goa " matches "Goa" after trimming and without regard to case. Mehta's Pune row is
    // untouched.
    EXPECT_EQ(stored(), (QStringList{"Mehta|Pune|Other||", "Shah|PUNE|New||1"}));
}

TEST_F(PartyAddressesTest, ACityAndAnAddressMustBeGiven)
{
    const struct
    {
        ShipToAddress address;
        const char *message;
        const char *focus;
    } cases[] = {
        {{"", "X", "", ""}, "Please check city name...", "TxtShipCity"},
        {{"   ", "X", "", ""}, "Please check city name...", "TxtShipCity"},
        {{"Pune", "  ", "Ravi", ""}, "Please check address...", "TxtShipTo"},
    };
    for (const auto &c : cases) {
        const ActionResult result = m_addresses.save(QStringLiteral("Shah"), c.address);
        EXPECT_FALSE(result.done) << c.message;
        EXPECT_EQ(result.message(), QString::fromUtf8(c.message));
        EXPECT_EQ(result.focus, QString::fromUtf8(c.focus));
    }
    // Spaces alone count as blank, and a contact person does not make up for a missing address.
    EXPECT_TRUE(stored().isEmpty());
}
