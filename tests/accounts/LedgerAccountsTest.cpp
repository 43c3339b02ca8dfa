#include "AccountsFixture.h"

#include "support/TypedFigures.h"

#include "accounts/LedgerAccounts.h"

namespace {

LedgerAccount drA()
{
    LedgerAccount a;
    a.name = QStringLiteral("Dr A");
    a.group = QStringLiteral("Doctor");
    a.city = QStringLiteral("Pune");
    a.address = QStringLiteral("X");
    return a;
}

// Every column besides the account's own rows that holds an account's name:
// vouchers, postings, bills, orders, purchases, returns and prices.
const struct
{
    const char *table;
    const char *column;
} kNamedIn[] = {
    {"Payment", "Supplier"},        {"Receipt", "Customer"},      {"Contra", "Supplier"},
    {"Journal", "Supplier"},        {"DebitNote", "Supplier"},    {"CreditNote", "Supplier"},
    {"AccountLedger", "AccName"},   {"PriceHistory", "CName"},    {"Purchase", "SName"},
    {"PurchaseMaster", "SName"},    {"PO", "SupplierName"},       {"Comp_Replacement", "Supplier"},
    {"ItemSupplier", "supplier"},   {"IssueSlips", "CName"},      {"SO", "CName"},
    {"Sales", "Party"},
};

// Every table a save or a delete may touch.
QStringList touchedTables()
{
    QStringList tables{"LedgerGroup", "ShipToAddresses", "AddressBook"};
    for (const auto &named : kNamedIn) {
        if (!tables.contains(QLatin1String(named.table)))
            tables << QLatin1String(named.table);
    }
    return tables;
}

class LedgerAccountsTest : public AccountsFixture
{
protected:
    QStringList table(const QString &name)
    {
        return rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(name));
    }
    QStringList everything()
    {
        QStringList all;
        for (const QString &name : touchedTables())
            all << name << table(name);
        return all;
    }
    // The party named in every column that follows a rename, a row each.
    void nameEverywhere(const QString &party)
    {
        for (const auto &named : kNamedIn)
            exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                     .arg(QLatin1String(named.table), QLatin1String(named.column)),
                 {party});
        exec(QStringLiteral("UPDATE AccountLedger SET AccType = 'Doctor' WHERE AccName = ?"),
             {party});
    }

    LedgerAccounts m_accounts{db()};
};

} // namespace

TEST_F(LedgerAccountsTest, ANewAccountGetsItsShipToRowAndAddressBookEntry)
{
    const ActionResult result = m_accounts.add(drA());
    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.message(), QStringLiteral("Saved!"));
    EXPECT_EQ(table("LedgerGroup"), QStringList{"Dr A||Doctor|0|X|Pune|||||||||||0|0"});
    EXPECT_EQ(table("ShipToAddresses"), QStringList{"Dr A|Pune|X||"});
    EXPECT_EQ(rows(QStringLiteral("SELECT companyname, city, address, tin, contactperson, "
                                  "contactpno, state, EmailID FROM AddressBook")),
              QStringList{"Dr A|Pune|X||||<null>|<null>"});

    // Every field, trimmed, in table order.
    const LedgerAccount full{" Shah & Sons ", " Mr Shah ", " Sundry Debtors ", typed(" 2500.5 "),
                             " 12 MG Road\nCamp ", " Mumbai ", " 022-1 ", " 98200 ",
                             " a@b.in ", " 27AB ", " PAN1 ", " W7 ", " GST9 ", " DL5 ",
                             " ST3 ", " good ", typed(" 10000 "), typed(" 5 ")};
    ASSERT_TRUE(m_accounts.add(full).done);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM LedgerGroup WHERE Name = 'Shah & Sons'")),
              QStringList{"Shah & Sons|Mr Shah|Sundry Debtors|2500.5|12 MG Road\nCamp|Mumbai|"
                          "022-1|98200|a@b.in|27AB|PAN1|W7|GST9|DL5|ST3|good|10000|5"});
    const std::optional<LedgerAccount> found =
        m_accounts.find(QStringLiteral("shah & sons")).valueOr(std::nullopt);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->drugLicence, QStringLiteral("DL5"));
    EXPECT_EQ(found->openingBalance, 2500.5);
    EXPECT_EQ(found->discount, 5);
}

TEST_F(LedgerAccountsTest, NumbersAreStoredAsTyped)
{
    // Only the opening balance may be below 0; the credit limit and the
    // discount then stay empty. An empty box stands for 0.
    const struct
    {
        const char *typed;
        const char *stored;
        bool openingOnly;
    } cases[] = {{"12.5", "12.5", false}, {"-200", "-200", true}, {"", "0", false}};
    int n = 0;
    for (const auto &c : cases) {
        LedgerAccount a = drA();
        a.name = QStringLiteral("Party %1").arg(++n);
        a.openingBalance = typed(c.typed);
        if (!c.openingOnly)
            a.creditLimit = a.discount = a.openingBalance;
        ASSERT_TRUE(m_accounts.add(a).done) << c.typed;
        const QString s = QString::fromUtf8(c.stored);
        const QString limits = c.openingOnly ? QStringLiteral("0") : s;
        EXPECT_EQ(rows(QStringLiteral("SELECT OpeningBal, CreditLimit, MaximumDays FROM "
                                      "LedgerGroup WHERE Name = ?"),
                       {a.name}),
                  QStringList{s + '|' + limits + '|' + limits})
            << c.typed;
    }
}

TEST_F(LedgerAccountsTest, ASaveIsRefusedWithoutItsFieldsOrUnderATakenName)
{
    ASSERT_TRUE(m_accounts.add(drA()).done);
    exec(QStringLiteral("INSERT INTO AddressBook (companyname, city) VALUES ('Dr Z', 'Goa')"));
    const QStringList before = everything();

    const struct
    {
        const char *label;
        LedgerAccount (*account)();
        const char *message;
        const char *focus;
    } cases[] = {
        {"name", [] { auto a = drA(); a.name = "  "; return a; }, "Please Enter  Name", "TxtName"},
        {"group", [] { auto a = drA(); a.group = ""; return a; }, "Please Select Group!",
         "Combo1"},
        {"city", [] { auto a = drA(); a.city = " "; return a; }, "Please enter city", "TxtCity"},
        {"address", [] { auto a = drA(); a.address = ""; return a; }, "Please enter  address",
         "TxtAddress"},
        {"taken", [] { auto a = drA(); a.name = " DR a "; return a; },
         "Ledger already exist with this name", "TxtName"},
        {"credit limit", [] { auto a = drA(); a.name = "Dr N"; a.creditLimit = typed("-500"); return a; },
         "The credit limit cannot be below 0.", "TxtCreditLimit"},
        {"discount", [] { auto a = drA(); a.name = "Dr N"; a.discount = typed(" -2.5"); return a; },
         "The discount cannot be below 0.", "TxtMaxDays"},
        // A text that is no number, or a figure past its range, is never
        // stored as some other figure.
        {"opening text", [] { auto a = drA(); a.name = "Dr N"; a.openingBalance = typed("abc"); return a; },
         "Please enter a valid Opening Bal.", "TxtOpeningBal"},
        {"opening comma", [] { auto a = drA(); a.name = "Dr N"; a.openingBalance = typed("1,500"); return a; },
         "Please enter a valid Opening Bal.", "TxtOpeningBal"},
        {"opening huge", [] { auto a = drA(); a.name = "Dr N"; a.openingBalance = typed("-1e20"); return a; },
         "Please enter a valid Opening Bal.", "TxtOpeningBal"},
        {"limit huge", [] { auto a = drA(); a.name = "Dr N"; a.creditLimit = typed("1e20"); return a; },
         "Please enter a valid Credit Limit.", "TxtCreditLimit"},
        {"limit text", [] { auto a = drA(); a.name = "Dr N"; a.creditLimit = typed("12.5x"); return a; },
         "Please enter a valid Credit Limit.", "TxtCreditLimit"},
        {"discount past 100", [] { auto a = drA(); a.name = "Dr N"; a.discount = typed("101"); return a; },
         "Please enter a valid Discount %.", "TxtMaxDays"},
        {"discount text", [] { auto a = drA(); a.name = "Dr N"; a.discount = typed("5%"); return a; },
         "Please enter a valid Discount %.", "TxtMaxDays"},
    };
    for (const auto &c : cases) {
        const ActionResult result = m_accounts.add(c.account());
        EXPECT_FALSE(result.done) << c.label;
        EXPECT_EQ(result.message(), QString::fromUtf8(c.message)) << c.label;
        EXPECT_EQ(result.focus, QString::fromUtf8(c.focus)) << c.label;
        // An update of the stored account is refused alike.
        if (QByteArrayView(c.label) != "taken") {
            EXPECT_EQ(m_accounts.change(QStringLiteral("Dr A"), c.account()).message(),
                      QString::fromUtf8(c.message))
                << c.label;
        }
    }
    EXPECT_EQ(everything(), before);

    // The address book keeps an entry it already has and adds none.
    LedgerAccount z = drA();
    z.name = QStringLiteral("Dr Z");
    ASSERT_TRUE(m_accounts.add(z).done);
    EXPECT_EQ(rows(QStringLiteral("SELECT companyname, city, address FROM AddressBook "
                                  "WHERE companyname = 'Dr Z'")),
              QStringList{"Dr Z|Goa|<null>"});
}

TEST_F(LedgerAccountsTest, ARenameMovesThePartyInEveryTable)
{
    ASSERT_TRUE(m_accounts.add(drA()).done);
    exec(QStringLiteral("INSERT INTO ShipToAddresses VALUES ('Dr A', 'Nagpur', 'Y', '', '')"));
    nameEverywhere(QStringLiteral("Dr A"));
    nameEverywhere(QStringLiteral("Someone Else"));

    LedgerAccount b = drA();
    b.name = QStringLiteral("Dr B");
    b.mobileNo = QStringLiteral("99");
    b.email = QStringLiteral("b@x.in");
    b.openingBalance = -50;
    const ActionResult result = m_accounts.change(QStringLiteral("Dr A"), b);
    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.message(), QStringLiteral("Updated"));

    EXPECT_EQ(table("LedgerGroup"), QStringList{"Dr B||Doctor|-50|X|Pune||99|b@x.in||||||||0|0"});
    EXPECT_EQ(table("ShipToAddresses"), (QStringList{"Dr B|Nagpur|Y||", "Dr B|Pune|X||"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT companyname, EmailID FROM AddressBook")),
              QStringList{"Dr B|b@x.in"});
    for (const auto &n : kNamedIn)
        EXPECT_EQ(rows(QStringLiteral("SELECT %2 FROM %1 WHERE %2 IS NOT NULL ORDER BY rowid")
                           .arg(QLatin1String(n.table), QLatin1String(n.column))),
                  (QStringList{"Dr B", "Someone Else"}))
            << n.table << "." << n.column;
    // The posting keeps the group it was written with.
    EXPECT_EQ(rows(QStringLiteral("SELECT AccType FROM AccountLedger WHERE AccName = 'Dr B'")),
              QStringList{"Doctor"});
}

TEST_F(LedgerAccountsTest, AWholesaleBillKeepsItsCashMarkWhenAnAccountCashIsRenamed)
{
    LedgerAccount cash = drA();
    cash.name = QStringLiteral("Cash");
    ASSERT_TRUE(m_accounts.add(cash).done);
    exec(QStringLiteral("INSERT INTO Sales (IssueSlipNo, \"Transaction\", Party) VALUES (1, 'Cash', 'X')"));

    LedgerAccount renamed = cash;
    renamed.name = QStringLiteral("Cash in Hand");
    ASSERT_TRUE(m_accounts.change(QStringLiteral("Cash"), renamed).done);
    EXPECT_EQ(rows(QStringLiteral("SELECT \"Transaction\" FROM Sales")), QStringList{"Cash"});
}

TEST_F(LedgerAccountsTest, AChangeWithoutRenameTouchesOnlyTheAccountsOwnRows)
{
    ASSERT_TRUE(m_accounts.add(drA()).done);
    nameEverywhere(QStringLiteral("Dr A"));
    const QStringList trade = rows(QStringLiteral("SELECT * FROM Sales"));

    // A new city adds its ship-to row; the former city's row stays.
    LedgerAccount moved = drA();
    moved.city = QStringLiteral("Goa");
    moved.address = QStringLiteral("Z");
    moved.contactNo = QStringLiteral("555");
    ASSERT_TRUE(m_accounts.change(QStringLiteral("Dr A"), moved).done);
    EXPECT_EQ(table("ShipToAddresses"), (QStringList{"Dr A|Pune|X||", "Dr A|Goa|Z||555"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT companyname, city, address, contactpno FROM "
                                  "AddressBook")),
              QStringList{"Dr A|Goa|Z|555"});
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Sales")), trade);

    // A case-only rename is a rename.
    moved.name = QStringLiteral("DR A");
    ASSERT_TRUE(m_accounts.change(QStringLiteral("Dr A"), moved).done);
    EXPECT_EQ(rows(QStringLiteral("SELECT Party FROM Sales WHERE Party IS NOT NULL")),
              QStringList{"DR A"});
}

TEST_F(LedgerAccountsTest, ARenameLeavesTheAddressBookEntryThatHasTheNewName)
{
    ASSERT_TRUE(m_accounts.add(drA()).done);
    exec(QStringLiteral("INSERT INTO AddressBook (companyname, city, state) "
                        "VALUES ('Dr B', 'Goa', 'GA')"));
    LedgerAccount b = drA();
    b.name = QStringLiteral("dr b");
    b.city = QStringLiteral("Agra");
    ASSERT_TRUE(m_accounts.change(QStringLiteral("Dr A"), b).done);
    // One entry a name: neither entry is taken over by the other.
    EXPECT_EQ(rows(QStringLiteral("SELECT companyname, city, state FROM AddressBook "
                                  "ORDER BY rowid")),
              (QStringList{"Dr A|Pune|<null>", "Dr B|Goa|GA"}));
    EXPECT_EQ(table("LedgerGroup").size(), 1);
}

TEST_F(LedgerAccountsTest, ARenameToATakenNameOrAFailedRenameChangesNothing)
{
    ASSERT_TRUE(m_accounts.add(drA()).done);
    LedgerAccount c = drA();
    c.name = QStringLiteral("Dr C");
    ASSERT_TRUE(m_accounts.add(c).done);
    nameEverywhere(QStringLiteral("Dr A"));
    const QStringList before = everything();

    LedgerAccount b = drA();
    b.name = QStringLiteral("dr c");
    ActionResult result = m_accounts.change(QStringLiteral("Dr A"), b);
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.message(), QStringLiteral("Ledger already exist with this name"));
    EXPECT_EQ(everything(), before);

    // The last table of the cascade refuses: every earlier step is undone.
    exec(QStringLiteral("CREATE TRIGGER refuseSales BEFORE UPDATE ON Sales "
                        "BEGIN SELECT RAISE(ABORT, 'sales locked'); END"));
    b.name = QStringLiteral("Dr B");
    result = m_accounts.change(QStringLiteral("Dr A"), b);
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.kind, MessageKind::Critical);
    EXPECT_TRUE(result.message().contains(QStringLiteral("sales locked")));
    EXPECT_EQ(everything(), before);
    EXPECT_FALSE(db().inTransaction());

    // An account that is no longer there is not reported as updated.
    result = m_accounts.change(QStringLiteral("Gone"), c);
    EXPECT_FALSE(result.done);
    EXPECT_EQ(everything(), before);
}

TEST_F(LedgerAccountsTest, AnAccountWithPostingsStays)
{
    ASSERT_TRUE(m_accounts.add(drA()).done);
    exec(QStringLiteral("INSERT INTO ShipToAddresses VALUES ('Dr A', 'Goa', 'Z', '', '')"));
    exec(QStringLiteral("INSERT INTO AccountLedger (AccName, Debit) VALUES ('dr a', 10)"));

    ActionResult result = m_accounts.remove(QStringLiteral("Dr A"));
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.message(), QStringLiteral("Sorry Sir! But some records found in register "
                                             "related to this customer, hence it cann't be "
                                             "delete"));
    EXPECT_EQ(table("LedgerGroup").size(), 1);

    exec(QStringLiteral("DELETE FROM AccountLedger"));
    result = m_accounts.remove(QStringLiteral(" Dr A "));
    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.message(), QStringLiteral("Deleted"));
    EXPECT_TRUE(table("LedgerGroup").isEmpty());
    EXPECT_TRUE(table("ShipToAddresses").isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT companyname FROM AddressBook")), QStringList{"Dr A"});

    EXPECT_EQ(m_accounts.remove(QStringLiteral("  ")).message(),
              QStringLiteral("Please select a record from the grid first."));
    EXPECT_FALSE(m_accounts.remove(QStringLiteral("Dr A")).done);
}
