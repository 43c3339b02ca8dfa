/*
 * Saves, renames, moves and deletes ledger accounts through LedgerAccounts and judges the outcome
 * by the raw table rows, read back as text with '|' between the columns. A test usually starts
 * from drA(), alters a field or two and hands the copy to add() or change(). The list of name
 * columns both plants a party's name and checks where it went after a rename. Refusals and
 * failures are checked by taking a snapshot with everything() first and comparing it afterwards.
 * The later tests walk the schema itself, so a newly added text column is covered without being
 * listed, and also check the kept totals.
 */
#include "AccountsFixture.h"

#include "support/KeptTotalsCheck.h"
#include "support/TypedFigures.h"

#include "accounts/LedgerAccounts.h"
#include "core/References.h"
#include "core/Schema.h"

namespace {

// Fills just the four fields a save insists on: blank any one of them and add() refuses, as the
// refusal test shows. The figures are left at their defaults, which are stored as 0, so a test
// that sets one figure can expect 0 in the others.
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
    // Both names are pasted into SQL unquoted, so an entry must be usable as a bare identifier.
    // Sales.Transaction is not listed, because it follows a rename on some bills and stays on
    // others; it has its own test.
    const char *table;
    const char *column;
} kNamedIn[] = {
    {"Payment", "Supplier"},        {"Receipt", "Customer"},      {"Contra", "Supplier"},
    {"Journal", "Supplier"},        {"DebitNote", "Supplier"},    {"CreditNote", "Supplier"},
    {"AccountLedger", "AccName"},   {"PriceHistory", "CName"},    {"Purchase", "SName"},
    {"PurchaseMaster", "SName"},    {"PO", "SupplierName"},       {"Comp_Replacement", "Supplier"},
    {"ItemSupplier", "supplier"},   {"IssueSlips", "CName"},      {"SO", "CName"},
    {"Sales", "Party"},           {"Customers", "cname"},
};

// Every table a save or a delete may touch.
QStringList touchedTables()
{
    // These three hold the account's own rows. They are not in kNamedIn because a rename treats
    // them by other rules, such as one address book entry for a name.
    QStringList tables{"LedgerGroup", "ShipToAddresses", "AddressBook"};
    for (const auto &named : kNamedIn) {
        // Keeps a table that is ever listed under two columns from being read twice into the
        // snapshot.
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
        // A table name cannot be bound as a parameter, hence the arg(). The rowid order makes the
        // result repeatable and also shows when a row was deleted and written again, since it then
        // moves to the end.
        return rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(name));
    }
    QStringList everything()
    {
        // The table's name goes in ahead of its rows, so an empty table still leaves a mark and a
        // row that turned up in another table would make two snapshots differ.
        QStringList all;
        for (const QString &name : touchedTables())
            all << name << table(name);
        return all;
    }
    // The party named in every column that follows a rename, a row each.
    void nameEverywhere(const QString &party)
    {
        // Each call adds one row to every listed table with the other columns left to their
        // defaults. Called for "Dr A" and then "Someone Else", it leaves the two names in that
        // order by rowid, which the rename test relies on.
        for (const auto &named : kNamedIn)
            exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                     .arg(QLatin1String(named.table), QLatin1String(named.column)),
                 {party});
        // The insert above fills a single column, so the posting's group is set afterwards; the
        // rename test reads it back as "Doctor".
        exec(QStringLiteral("UPDATE AccountLedger SET AccType = 'Doctor' WHERE AccName = ?"),
             {party});
    }

    // The base fixture is constructed before this member, so db() may be called here. GoogleTest
    // builds a fresh fixture object for each test, and with it a fresh LedgerAccounts.
    LedgerAccounts m_accounts{db()};
};

} // namespace

TEST_F(LedgerAccountsTest, ANewAccountGetsItsShipToRowAndAddressBookEntry)
{
    const ActionResult result = m_accounts.add(drA());
    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.message(), QStringLiteral("Saved!"));
    // The row has 18 columns: name, an empty second column, group, opening balance 0, address and
    // city, then ten empty texts and the two limits at 0. Empty text shows as nothing between the
    // bars, while a null would show as <null>.
    EXPECT_EQ(table("LedgerGroup"), QStringList{"Dr A||Doctor|0|X|Pune|||||||||||0|0"});
    EXPECT_EQ(table("ShipToAddresses"), QStringList{"Dr A|Pune|X||"});
    // For this account state and EmailID come out null, whereas tin, contactperson and contactpno
    // come out as empty text. The comparison keeps the two apart, so writing '' in place of null
    // would fail here.
    EXPECT_EQ(rows(QStringLiteral("SELECT companyname, city, address, tin, contactperson, "
                                  "contactpno, state, EmailID FROM AddressBook")),
              QStringList{"Dr A|Pune|X||||<null>|<null>"});

    // Every field, trimmed, in table order.
    const LedgerAccount full{" Shah & Sons ", " Mr Shah ", " Sundry Debtors ", typed(" 2500.5 "),
                             " 12 MG Road\nCamp ", " Mumbai ", " 022-1 ", " 98200 ",
                             " a@b.in ", " 27AB ", " PAN1 ", " W7 ", " GST9 ", " DL5 ",
                             " ST3 ", " good ", typed(" 10000 "), typed(" 5 ")};
    ASSERT_TRUE(m_accounts.add(full).done);
    // Trimming takes the spaces at both ends and leaves the line break inside the address: " 12 MG
    // Road\nCamp " is stored as "12 MG Road\nCamp".
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM LedgerGroup WHERE Name = 'Shah & Sons'")),
              QStringList{"Shah & Sons|Mr Shah|Sundry Debtors|2500.5|12 MG Road\nCamp|Mumbai|"
                          "022-1|98200|a@b.in|27AB|PAN1|W7|GST9|DL5|ST3|good|10000|5"});
    // The lookup ignores letter case. A read that fails falls back to nullopt, just like a missing
    // account, so the assertion below stops the test in both cases before the fields are read.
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
        // Each case needs a name of its own, Party 1 to Party 3, or the second add would be
        // refused as a taken name.
        a.name = QStringLiteral("Party %1").arg(++n);
        a.openingBalance = typed(c.typed);
        // One typed figure serves all three fields, so a case that is not openingOnly must fit the
        // narrowest of them: the discount, which is refused below 0 and at 101.
        if (!c.openingOnly)
            a.creditLimit = a.discount = a.openingBalance;
        ASSERT_TRUE(m_accounts.add(a).done) << c.typed;
        const QString s = QString::fromUtf8(c.stored);
        // The discount is stored in MaximumDays. "12.5" therefore reads back as 12.5|12.5|12.5,
        // "-200" as -200|0|0 because the limits were left alone, and the empty box as 0|0|0.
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
    // Taken after Dr A and the lone address book entry are in place, so whatever a refused save
    // wrote would show as a difference.
    const QStringList before = everything();

    const struct
    {
        const char *label;
        // A function rather than a stored account, so add() and change() below each get a newly
        // built one. The lambdas capture nothing, which is what lets them convert to a plain
        // function pointer.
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
            // "taken" is left out because " DR a " is Dr A's own name in other letters, and
            // changing an account to that is an allowed case-only rename. The "Dr N" cases run
            // here as renames to a free name, so the bad figure alone is what gets them refused.
            EXPECT_EQ(m_accounts.change(QStringLiteral("Dr A"), c.account()).message(),
                      QString::fromUtf8(c.message))
                << c.label;
        }
    }
    // One comparison covers all the refused adds and changes above: no "Dr N" was stored, and Dr A
    // kept its name and figures.
    EXPECT_EQ(everything(), before);

    // The address book keeps an entry it already has and adds none.
    LedgerAccount z = drA();
    z.name = QStringLiteral("Dr Z");
    // Dr Z is new as an account but already in the address book with city Goa and no address. Had
    // the save overwritten that entry, it would read Pune and X.
    ASSERT_TRUE(m_accounts.add(z).done);
    EXPECT_EQ(rows(QStringLiteral("SELECT companyname, city, address FROM AddressBook "
                                  "WHERE companyname = 'Dr Z'")),
              QStringList{"Dr Z|Goa|<null>"});
}

TEST_F(LedgerAccountsTest, ARenameMovesThePartyInEveryTable)
{
    ASSERT_TRUE(m_accounts.add(drA()).done);
    // A second delivery address, in a city other than the account's own. The rename has to carry
    // it along too, not just the row for Pune.
    exec(QStringLiteral("INSERT INTO ShipToAddresses VALUES ('Dr A', 'Nagpur', 'Y', '', '')"));
    nameEverywhere(QStringLiteral("Dr A"));
    // A bystander in every table: an update that lost its WHERE clause would turn this name into
    // "Dr B" as well.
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
    // Pune was inserted first yet now reads second, so the row for the account's own city was
    // written anew, while Nagpur kept its row and had its name changed in place.
    EXPECT_EQ(table("ShipToAddresses"), (QStringList{"Dr B|Nagpur|Y||", "Dr B|Pune|X||"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT companyname, EmailID FROM AddressBook")),
              QStringList{"Dr B|b@x.in"});
    // %2 stands twice in the query and arg() fills both. Each table must show exactly the two
    // planted rows, the first renamed and the second untouched; the message names the column that
    // fails.
    for (const auto &n : kNamedIn)
        EXPECT_EQ(rows(QStringLiteral("SELECT %2 FROM %1 WHERE %2 IS NOT NULL ORDER BY rowid")
                           .arg(QLatin1String(n.table), QLatin1String(n.column))),
                  (QStringList{"Dr B", "Someone Else"}))
            << n.table << "." << n.column;
    // The posting keeps the group it was written with.
    EXPECT_EQ(rows(QStringLiteral("SELECT AccType FROM AccountLedger WHERE AccName = 'Dr B'")),
              QStringList{"Doctor"});
}

// The account a retail window's bill took its payment into follows a
// rename, its takings with it; a wholesale bill's "Cash" is a word and stays.
TEST_F(LedgerAccountsTest, ABillsPaymentAccountFollowsARenameWhereTheWholesaleBillKeepsAWord)
{
    LedgerAccount cash = drA();
    cash.name = QStringLiteral("Cash");
    ASSERT_TRUE(m_accounts.add(cash).done);
    // The bill type cannot tell the two windows apart, since "TAX" occurs in both. What differs is
    // FormDate: with "10:31:00" the account's name follows the rename, with "2026-04-02" or an
    // empty text the word "Cash" stays.
    const struct
    {
        const char *bill;
        const char *type;
        const char *formDate; // the retail window's time of day, the wholesale window's day
        const char *after;
    } bills[] = {
        {"a retail bill", "RETAIL", "10:30:00", "Cash in Hand"},
        {"a tax invoice of the retail window", "TAX", "10:31:00", "Cash in Hand"},
        {"an estimate", "ESTIMATE", "10:32:00", "Cash in Hand"},
        {"a wholesale bill", "TAX", "2026-04-02", "Cash"},
        {"a wholesale bill with no day", "TAX", "", "Cash"},
    };
    int slip = 0;
    // The slip numbers run 1 to 5 in the order of the array, and the read below sorts by them, so
    // row i belongs to bills[i].
    for (const auto &b : bills)
        exec(QStringLiteral("INSERT INTO Sales (IssueSlipNo, BillType, FormDate, \"Transaction\","
                            " Payment, Party) VALUES (?, ?, ?, 'Cash', 10, 'X')"),
             {++slip, QLatin1String(b.type), QLatin1String(b.formDate)});

    LedgerAccount renamed = cash;
    renamed.name = QStringLiteral("Cash in Hand");
    ASSERT_TRUE(m_accounts.change(QStringLiteral("Cash"), renamed).done);
    const QStringList after = rows(QStringLiteral("SELECT \"Transaction\" FROM Sales ORDER BY IssueSlipNo"));
    // Must stop the test on a mismatch, because the loop below uses the position in the result as
    // an index into bills.
    ASSERT_EQ(after.size(), qsizetype(std::size(bills)));
    for (qsizetype i = 0; i < after.size(); ++i)
        EXPECT_EQ(after.at(i), QLatin1String(bills[i].after)) << bills[i].bill;
    // The test never writes SaleTakings itself. Five bills of 10 each split into three that
    // followed the rename, 30 for "Cash in Hand", and two that kept the word, 20 for "Cash". The
    // filter drops an account whose takings have come down to 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT Account, Payment FROM SaleTakings WHERE Payment <> 0"
                                  " ORDER BY Account")),
              (QStringList{"Cash|20", "Cash in Hand|30"}));
}

TEST_F(LedgerAccountsTest, AChangeWithoutRenameTouchesOnlyTheAccountsOwnRows)
{
    ASSERT_TRUE(m_accounts.add(drA()).done);
    nameEverywhere(QStringLiteral("Dr A"));
    // The whole row is kept, not just Party, so a change without a rename is seen to leave every
    // column of the bill alone.
    const QStringList trade = rows(QStringLiteral("SELECT * FROM Sales"));

    // A new city adds its ship-to row; the former city's row stays.
    LedgerAccount moved = drA();
    moved.city = QStringLiteral("Goa");
    moved.address = QStringLiteral("Z");
    moved.contactNo = QStringLiteral("555");
    ASSERT_TRUE(m_accounts.change(QStringLiteral("Dr A"), moved).done);
    EXPECT_EQ(table("ShipToAddresses"), (QStringList{"Dr A|Pune|X||", "Dr A|Goa|Z||555"}));
    // Unlike the ship-to rows, the address book does not grow: its one entry for the name is
    // overwritten with the new city, address and phone number.
    EXPECT_EQ(rows(QStringLiteral("SELECT companyname, city, address, contactpno FROM "
                                  "AddressBook")),
              QStringList{"Dr A|Goa|Z|555"});
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Sales")), trade);

    // A case-only rename is a rename.
    moved.name = QStringLiteral("DR A");
    // The check for a taken name ignores case and so would match the account itself. The change
    // must leave its own row out of that check, yet still notice that "Dr A" and "DR A" differ and
    // carry the new spelling into the other tables.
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
    // The entry is spelled "Dr B", so the clash in the address book has to be found without regard
    // to case.
    b.name = QStringLiteral("dr b");
    b.city = QStringLiteral("Agra");
    // The rename goes through even though the address book is left as it was. The old entry keeps
    // both its name and Pune; the new city, Agra, reaches neither entry.
    ASSERT_TRUE(m_accounts.change(QStringLiteral("Dr A"), b).done);
    // One entry a name: neither entry is taken over by the other.
    EXPECT_EQ(rows(QStringLiteral("SELECT companyname, city, state FROM AddressBook "
                                  "ORDER BY rowid")),
              (QStringList{"Dr A|Pune|<null>", "Dr B|Goa|GA"}));
    // The account's row was renamed, not copied: a single one is left.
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
    // Dr C in other letters, to show that the check for a taken name ignores case on a rename too.
    b.name = QStringLiteral("dr c");
    ActionResult result = m_accounts.change(QStringLiteral("Dr A"), b);
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.message(), QStringLiteral("Ledger already exist with this name"));
    EXPECT_EQ(everything(), before);

    // The last table of the cascade refuses: every earlier step is undone.
    exec(QStringLiteral("CREATE TRIGGER refuseSales BEFORE UPDATE ON Sales "
                        "BEGIN SELECT RAISE(ABORT, 'sales locked'); END"));
    // This name is free, so the change passes the checks and gets as far as writing before the
    // trigger stops it.
    b.name = QStringLiteral("Dr B");
    result = m_accounts.change(QStringLiteral("Dr A"), b);
    EXPECT_FALSE(result.done);
    // A failure of the database is told apart from a refused input by its kind, and the trigger's
    // own text reaches the user in the message.
    EXPECT_EQ(result.kind, MessageKind::Critical);
    EXPECT_TRUE(result.message().contains(QStringLiteral("sales locked")));
    EXPECT_EQ(everything(), before);
    // The snapshot would match as well if the steps were undone inside a transaction that was
    // still open, so its end is checked separately.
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
    // The posting spells the name "dr a". An exact comparison would miss it and let the account be
    // deleted while its posting remained.
    exec(QStringLiteral("INSERT INTO AccountLedger (AccName, Debit) VALUES ('dr a', 10)"));

    ActionResult result = m_accounts.remove(QStringLiteral("Dr A"));
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.message(), QStringLiteral("Sorry Sir! But some records found in register "
                                             "related to this customer, hence it cann't be "
                                             "delete"));
    EXPECT_EQ(table("LedgerGroup").size(), 1);

    // With its one posting gone the same account may be deleted. The name is now given with spaces
    // around it, which remove() has to trim before it can match.
    exec(QStringLiteral("DELETE FROM AccountLedger"));
    result = m_accounts.remove(QStringLiteral(" Dr A "));
    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.message(), QStringLiteral("Deleted"));
    EXPECT_TRUE(table("LedgerGroup").isEmpty());
    EXPECT_TRUE(table("ShipToAddresses").isEmpty());
    // Deleting takes the account and all its delivery addresses, Goa as well as Pune, but leaves
    // the address book entry in place.
    EXPECT_EQ(rows(QStringLiteral("SELECT companyname FROM AddressBook")), QStringList{"Dr A"});

    EXPECT_EQ(m_accounts.remove(QStringLiteral("  ")).message(),
              QStringLiteral("Please select a record from the grid first."));
    // The account is already gone: a delete that finds nothing is not reported as done.
    EXPECT_FALSE(m_accounts.remove(QStringLiteral("Dr A")).done);
}

namespace {

// What an unmarked text column holds that keeps a renamed party's old name,
// where it is no party's name; no columns stand for every unmarked text
// column of the table.
const struct
{
    const char *table;
    // An empty list excuses the whole table, including any text column added to it later, so name
    // the columns wherever the table might gain one that holds a party. A column marked as naming
    // an account is not excused by this list in either form.
    QStringList columns;
    const char *holds;
} kNotAParty[] = {
    {"Companyinfo", {}, "the shop's own profile"},
    {"settings", {}, "the numbering's modes and prefixes"},
    {"users", {}, "the program's users and their passwords"},
    {"financialYear", {}, "the year's state"},
    {"TC", {}, "the bills' terms"},
    {"ItemInfo", {}, "the item's own particulars"},
    {"UnitMaster", {}, "the unit's own row"},
    {"Location", {}, "the godown's own particulars"},
    {"Tax", {}, "the tax's own row"},
    {"LocationItem", {"BatchNo"}, "a batch"},
    {"OpeningStock", {"BatchNo"}, "a batch"},
    {"ProductionMaterials", {"BatchNo"}, "a batch"},
    {"AccGroup", {}, "the group's own particulars"},
    {"SupplierInfo", {}, "the older supplier master's particulars"},
    {"AddressBook", {}, "the entry's particulars beside its name"},
    {"ShipToAddresses", {"City", "ShipTo", "ContactPerson", "ContactNo"}, "a delivery address"},
    {"Customers", {}, "the older customer master's particulars beside the name"},
    {"Sales",
     {"BillNo", "Transport", "PmNo", "BillType", "CForm", "Patient", "FormDate", "MobileNo",
      "BillTo", "Shipto", "Notes", "Station", "user"},
     "the bill's number and type, its patient, bill-to name and carrier, its notes and who made"
     " it"},
    {"Sales", {"Transaction"}, "a wholesale bill's word for how it was paid"},
    {"SaleItems", {"BatchNo"}, "a batch"},
    {"IssueSlips", {"SaleOrder"}, "the sale order's number"},
    {"SO", {"SONo"}, "the order's number"},
    {"SODetails", {"SONo"}, "the order's number"},
    {"Cust_Replacement", {"BatchNo"}, "a batch"},
    {"Purchase", {"PONo", "User", "InvNo"}, "the order's and the invoice's numbers, the user"},
    {"PurchaseMaster", {"PONo"}, "the order's number"},
    {"PurchaseItems", {"BatchNo"}, "a batch"},
    {"PO", {"PONo"}, "the order's number"},
    {"PODetails", {"PONo"}, "the order's number"},
    {"Comp_Replacement", {"IssueSlipNo", "Batch", "Remarks"}, "the return's slip, batch and remarks"},
    {"MergedDocuments",
     {"Family", "OldKey", "OldBillType", "OldBillNo", "OtherDate", "NewKey", "NewBillNo"},
     "what a merged document was called in its file and is called here"},
    {"SharedInvoices", {"InvNo"}, "the invoice's number"},
    {"AccountLedger", {"Type", "BillType", "BillNo", "AccType"},
     "the posting's document and the account's group"},
    {"Receipt", {"Description"}, "the voucher's narration"},
    {"Payment", {"Description"}, "the voucher's narration"},
    {"Contra", {"Description"}, "the voucher's narration"},
    {"Journal", {"Description"}, "the voucher's narration"},
    {"DebitNote", {"Description"}, "the voucher's narration"},
    {"CreditNote", {"Description"}, "the voucher's narration"},
    {"PaymentMade", {"Description"}, "the cheque's narration"},
    {"CashInHand", {}, "the day's cash sheet"},
};

// Why `table`.`column` (a text column) may still hold a renamed party's old
// name; empty when nothing says it may.
QString whyLeft(const Schema::Table &table, const Schema::Column &column)
{
    // PaidInto is let through with Account because such a column can hold an account's name and
    // has to be explained further down. A column marked as naming another kind of record keeps
    // "Ram" rightly, as that is not the party.
    if (column.ref != Schema::Ref::None && column.ref != Schema::Ref::Account
        && column.ref != Schema::Ref::PaidInto)
        return QStringLiteral("marked as naming another kind of record");
    const QString name = QLatin1String(table.name);
    // Comes before the Account check below, so the schema's own list can excuse even a column
    // marked as an account; an empty column there speaks for the whole table.
    for (const Schema::Unmarked &u : Schema::unmarkedColumns()) {
        if (u.table.compare(name, Qt::CaseInsensitive) == 0
            && (u.column.isEmpty() || u.column.compare(QLatin1String(column.name), Qt::CaseInsensitive) == 0))
            return u.reason;
    }
    // No reason is given for a column marked as naming an account, which makes the test report it.
    // Were this moved below the loop, a whole-table entry such as Customers would hide a party
    // name that failed to move.
    if (column.ref == Schema::Ref::Account)
        return QString();
    for (const auto &other : kNotAParty) {
        if (name.compare(QLatin1String(other.table), Qt::CaseInsensitive) == 0
            && (other.columns.isEmpty()
                || other.columns.contains(QLatin1String(column.name), Qt::CaseInsensitive)))
            return QLatin1String(other.holds);
    }
    return QString();
}

} // namespace

// One name planted in every text column of every table (and a wholesale
// bill paid "Ram" beside the rest), the account of that name renamed: each
// column that still holds the old name holds something other than a
// party's name, and every kept table agrees with what it follows.
TEST_F(LedgerAccountsTest, ARenameLeavesTheOldNameOnlyWhereItIsNoPartysName)
{
    const QString old = QStringLiteral("Ram");
    for (const Schema::Table &table : Schema::tables()) {
        QStringList columns;
        for (const Schema::Column &column : table.columns) {
            if (column.type == Schema::Type::Text)
                columns << Schema::quoteName(QLatin1String(column.name));
        }
        if (columns.isEmpty())
            continue;
        // ?1 is repeated for each column, so one bound value fills them all: three columns give
        // VALUES (?1, ?1, ?1). Tables without a text column are skipped above because the
        // statement would have an empty column list. The row planted in LedgerGroup is the account
        // itself, hence no add() here.
        exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(QLatin1String(table.name), columns.join(QStringLiteral(", ")),
                      QStringList(columns.size(), QStringLiteral("?1")).join(QStringLiteral(", "))),
             {old});
    }
    // The day in FormDate makes this a wholesale bill. The same name goes into two columns that
    // must part ways: Party follows the rename, Transaction keeps "Ram".
    exec(QStringLiteral("INSERT INTO Sales (IssueSlipNo, BillType, FormDate, \"Transaction\", Party)"
                        " VALUES (2, 'TAX', '2026-04-02', ?1, ?1)"),
         {old});

    LedgerAccount raman = drA();
    // The new name begins with the old one, which does no harm because the count below compares
    // whole values with =, not by a pattern.
    raman.name = QStringLiteral("Raman");
    const ActionResult renamed = m_accounts.change(old, raman);
    ASSERT_TRUE(renamed.done) << renamed.message().toStdString();

    QStringList unexplained;
    int left = 0;
    for (const Schema::Table &table : Schema::tables()) {
        for (const Schema::Column &column : table.columns) {
            if (column.type != Schema::Type::Text)
                continue;
            const QString holding =
                QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?")
                    .arg(QLatin1String(table.name), Schema::quoteName(QLatin1String(column.name)));
            if (db().scalar(holding, {old}).toInt() == 0)
                continue;
            // Counts the excused columns as well. Some are bound to keep the old name, so a count
            // of 0 would mean that nothing had been planted and the check above had passed for no
            // reason.
            ++left;
            if (whyLeft(table, column).isEmpty())
                unexplained << QStringLiteral("%1.%2").arg(table.name, column.name);
        }
    }
    EXPECT_EQ(unexplained, QStringList()) << "still hold the old name";
    EXPECT_GT(left, 0);
    // The account's own columns and every column naming him hold the new name.
    for (const References::Place &place : References().places(Schema::Ref::Account))
        EXPECT_GT(db().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = 'Raman'")
                                  .arg(place.table, Schema::quoteName(place.column)))
                      .toInt(),
                  0)
            << place.table.toStdString() << "." << place.column.toStdString();
    QStringList kept;
    keptTotalsFaults(db(), kept);
    EXPECT_EQ(kept, QStringList());
}

// An account's group is said by its own row alone: moved (renamed in the same
// save, or moved back), it takes every one of its postings with it, and the
// postings' kept totals follow; no other account's postings move.
TEST_F(LedgerAccountsTest, AMoveToAnotherGroupTakesEveryPostingWithIt)
{
    LedgerAccount rent = drA();
    rent.name = QStringLiteral("Rent");
    rent.group = QStringLiteral("Expenses (Indirect/Admn.)");
    ASSERT_TRUE(m_accounts.add(rent).done);
    // Two journals of two postings each, 500 and 300, with Rent on the debit side and Cash on the
    // credit side. The Cash rows are there to show that another account's postings keep their
    // group.
    exec(QStringLiteral(
        "INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccType, AccName, Debit, Credit)"
        " VALUES ('2026-04-01', 'Journal', 'Journal', '1', 'Expenses (Indirect/Admn.)', 'Rent', 500, 0),"
        " ('2026-04-01', 'Journal', 'Journal', '1', 'Cash-in-hand', 'Cash', 0, 500),"
        " ('2026-05-01', 'Journal', 'Journal', '2', 'Expenses (Indirect/Admn.)', 'Rent', 300, 0),"
        " ('2026-05-01', 'Journal', 'Journal', '2', 'Cash-in-hand', 'Cash', 0, 300)"));
    const auto groupsOfPostings = [this] {
        return rows(QStringLiteral("SELECT AccName, AccType FROM AccountLedger ORDER BY rowid"));
    };

    rent.group = QStringLiteral("Expenses (Direct/Mfg.)");
    rent.name = QStringLiteral("Shop Rent");
    ASSERT_TRUE(m_accounts.change(QStringLiteral("Rent"), rent).done);
    EXPECT_EQ(groupsOfPostings(),
              (QStringList{"Shop Rent|Expenses (Direct/Mfg.)", "Cash|Cash-in-hand",
                           "Shop Rent|Expenses (Direct/Mfg.)", "Cash|Cash-in-hand"}));
    // Both debits, 500 + 300 = 800, must now stand under the new group. HAVING drops a group whose
    // total has come down to 0, so the old group may keep an emptied row but no amount.
    EXPECT_EQ(rows(QStringLiteral("SELECT AccType, total(Debit) FROM PostingTotals"
                                  " WHERE AccName = 'Shop Rent' GROUP BY AccType"
                                  " HAVING total(Debit) <> 0")),
              QStringList{"Expenses (Direct/Mfg.)|800"});
    QStringList faults;
    keptTotalsFaults(db(), faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();

    // This time the name stays "Shop Rent", so the postings have to follow the group without a
    // rename to set the update off.
    rent.group = QStringLiteral("Expenses (Indirect/Admn.)");
    ASSERT_TRUE(m_accounts.change(QStringLiteral("Shop Rent"), rent).done);
    EXPECT_EQ(groupsOfPostings(),
              (QStringList{"Shop Rent|Expenses (Indirect/Admn.)", "Cash|Cash-in-hand",
                           "Shop Rent|Expenses (Indirect/Admn.)", "Cash|Cash-in-hand"}));
    keptTotalsFaults(db(), faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}
