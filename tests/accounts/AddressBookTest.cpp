/*
 * Checks the address book: required fields, adding and replacing entries, the ordered list, the
 * searches and the printed reports. An entry travels as a list of 25 strings in the column order
 * of the table, so the positions below tie the test data to the stored rows. Saving with an empty
 * key adds an entry, and a name as key replaces the entry of that name. Searches are built by
 * AddressBook as SQL with separate values and run here by the fixture, while reports are read back
 * as lines of text from their PDF.
 */
#include "AccountsFixture.h"

#include "accounts/AddressBook.h"

#include <QRegularExpression>

namespace {

// Column positions of an entry.
enum { Name = 0, City = 1, State = 2, Address = 3, Person = 8, PersonNo = 9, Person1 = 10, PersonNo1 = 11,
       // The eight company numbers stand side by side in columns 12 to 19, so CompanyNo1 + 2 is
       // column 14. With columns 9 and 11 they make the ten numbers that a telephone search looks
       // at.
       CompanyNo1 = 12, CompanyNo8 = 19, Email = 20 };

// Fills the five required fields and leaves the rest empty, so a test sets only the values it is
// about.
QStringList entry(const QString &name, const QString &city = QStringLiteral("Kochi"),
                  const QString &state = QStringLiteral("Kerala"))
{
    // All 25 places exist from the start, which lets the tests assign to a column by its number.
    QStringList values(25);
    values[Name] = name;
    values[City] = city;
    values[State] = state;
    values[Address] = QStringLiteral("1 Main Road");
    values[Person] = QStringLiteral("Ravi");
    return values;
}

class AddressBookTest : public AccountsFixture
{
protected:
    // The fatal check ends only this helper and not the calling test, which would go on without
    // the entry.
    void add(const QStringList &values)
    {
        const ActionResult result = m_book.save(values, {});
        ASSERT_TRUE(result.done) << result.message().toStdString();
    }
    QStringList names() { return rows("SELECT companyname FROM AddressBook ORDER BY companyname"); }
    // The rows of a search, as its list reads them; nullopt when there is
    // nothing to search for.
    std::optional<Rows> search(const QString &kind, const QString &typed)
    {
        // The text typed travels in values, apart from the SQL, so a quote in it cannot change the
        // query.
        const auto query = AddressBook::searchQuery(kind, typed);
        if (!query)
            return std::nullopt;
        return db().select(query->sql, query->values);
    }

    AddressBook m_book{db()};
};

} // namespace

TEST_F(AddressBookTest, RequiresNameCityStateAddressAndContactPersonInThatOrder)
{
    // Listed by rising column number, which is also the order in which the checks must report. The
    // loop below relies on this.
    const struct
    {
        int column;
        const char *message;
        const char *focus;
    } cases[] = {
        {Name, "Please Enter Company Name", "TxtCompanyName"},
        {City, "Please Enter City Name", "CmbCity"},
        {State, "Please Enter State Name", "CmbState"},
        {Address, "Please Enter Address", "TxtAddress"},
        {Person, "Please Enter Contact Person Name", "TxtContactPerson"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        // The field left blank and every one after it: the first is named.
        QStringList values = entry("Ravi Traders");
        // For State this blanks State, Address and Person and leaves Name and City filled, so the
        // message must be the one for State. The three blanks must count as empty.
        for (const auto &later : cases) {
            if (later.column >= c.column)
                values[later.column] = "   ";
        }
        const ActionResult result = m_book.save(values, {});
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.message(), c.message);
        EXPECT_EQ(result.focus, c.focus);
    }
    // None of the five refused saves may have left a row behind.
    EXPECT_TRUE(names().isEmpty());
}

TEST_F(AddressBookTest, AddsEveryValueTrimmedAndRefusesANameInUse)
{
    QStringList values;
    for (int c = 0; c < 25; ++c)
        values << QStringLiteral("  v%1 ").arg(c);
    // Replaces the generated address to show that blanks are dropped at both ends while the line
    // break inside is kept.
    values[Address] = " 1 Main Road\nKochi ";
    add(values);
    QStringList stored;
    for (int c = 0; c < 25; ++c)
        stored << (c == Address ? QStringLiteral("1 Main Road\nKochi") : QStringLiteral("v%1").arg(c));
    EXPECT_EQ(rows("SELECT * FROM AddressBook"), QStringList{stored.join('|')});
    // Asking for V0 finds the entry stored as v0. A failed read and a missing entry both become
    // nullopt here, so either would fail the comparison.
    EXPECT_EQ(m_book.entry("V0").valueOr(std::nullopt), stored);

    // Clashes with v0 only after the blank is dropped and letter case is ignored, so both steps
    // are tested at once.
    const ActionResult again = m_book.save(entry(" V0"), {});
    EXPECT_FALSE(again.done);
    EXPECT_EQ(again.message(), "Company Name Exist...");
    EXPECT_EQ(rows("SELECT * FROM AddressBook"), QStringList{stored.join('|')});
}

TEST_F(AddressBookTest, EditingReplacesTheRowUnderItsOldOrNewName)
{
    add(entry("Ravi Traders"));
    add(entry("Anand Agencies"));
    const QStringList anand = rows("SELECT * FROM AddressBook WHERE companyname = 'Anand Agencies'");

    // The cases run one after another on the same rows, so a key must match the name the case
    // before left behind: the third leaves RAVI TRADERS, which the fourth uses as its key. The
    // blank after the third key checks that keys are trimmed as well.
    const struct
    {
        const char *key;
        const char *name;
        bool done;
        QStringList names; // afterwards
    } cases[] = {
        // Saved again unchanged: still one row of the name.
        {"Ravi Traders", "Ravi Traders", true, {"Anand Agencies", "Ravi Traders"}},
        // Onto another company's name: refused, both stay as stored.
        {"Ravi Traders", "anand agencies", false, {"Anand Agencies", "Ravi Traders"}},
        // Only the letters' case changed: the row takes the new spelling.
        {"Ravi Traders ", "RAVI TRADERS", true, {"Anand Agencies", "RAVI TRADERS"}},
        // A new name: the old one is gone.
        {"RAVI TRADERS", "Ravi & Sons", true, {"Anand Agencies", "Ravi & Sons"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList values = entry(c.name);
        values[Email] = "ravi@example.in";
        const ActionResult result = m_book.save(values, c.key);
        EXPECT_EQ(result.done, c.done);
        // A successful save of an entry brings no message.
        EXPECT_EQ(result.message(), c.done ? "" : "Company Name Exist...");
        EXPECT_EQ(names(), c.names);
    }
    EXPECT_EQ(rows("SELECT * FROM AddressBook WHERE companyname = 'Anand Agencies'"), anand);
    // Three layers are unwrapped: a failed read, a missing entry and the list of values. value()
    // gives an empty string for a missing position, so a failure at any layer shows up as a plain
    // mismatch.
    EXPECT_EQ(m_book.entry("Ravi & Sons").valueOr(std::nullopt).value_or(QStringList()).value(Email),
              "ravi@example.in");
}

TEST_F(AddressBookTest, AFailedReplaceLeavesTheStoredRow)
{
    add(entry("Ravi Traders"));
    const QStringList before = rows("SELECT * FROM AddressBook");
    // The insert that follows the delete fails.
    ASSERT_TRUE(db().exec("CREATE TRIGGER refuse BEFORE INSERT ON AddressBook "
                          "WHEN NEW.companyname = 'Blocked' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // ABORT in SQLite undoes only the statement that raised it, here the insert. Ravi Traders is
    // back afterwards only if save also rolls back its delete, which the comparison at the end
    // demands.
    const ActionResult result = m_book.save(entry("Blocked"), "Ravi Traders");
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.kind, MessageKind::Critical);
    EXPECT_TRUE(result.message().contains("refused"));
    EXPECT_EQ(rows("SELECT * FROM AddressBook"), before);
}

TEST_F(AddressBookTest, ListsByStateCityAndNameWithPartiesWithoutStateFirst)
{
    add(entry("Ravi Traders", "Pune", "Maharashtra"));
    add(entry("Anand Agencies", "Kochi", "Kerala"));
    add(entry("Mohan Stores", "Alappuzha", "Kerala"));
    add(entry("Kerala Pharma", "Kochi", "Kerala"));
    // As the ledger account save writes a party.
    ASSERT_TRUE(db().exec("INSERT INTO AddressBook (companyname, city, address, tin, contactperson, "
                          "contactpno) VALUES ('Dr. Mehta', 'Kochi', 'Clinic Road', '', 'Mehta', '98')"));
    QStringList listed;
    // Reads name, state and city from the first three columns. Dr. Mehta was stored without a
    // state, and SQLite sorts NULL before any text, so he comes first.
    const Rows list = db().select(AddressBook::listQuery());
    for (int r = 0; r < list.size(); ++r)
        listed << list.at(r).text(0) + "/" + list.at(r).text(1) + "/" + list.at(r).text(2);
    EXPECT_EQ(listed, QStringList({"Dr. Mehta//Kochi", "Mohan Stores/Kerala/Alappuzha",
                                   "Anand Agencies/Kerala/Kochi", "Kerala Pharma/Kerala/Kochi",
                                   "Ravi Traders/Maharashtra/Pune"}));
    // A missing state adds no empty line, and Kerala is listed once although three companies are
    // there.
    EXPECT_EQ(m_book.states().valueOr({}), QStringList({"Kerala", "Maharashtra"}));
    EXPECT_EQ(m_book.cities().valueOr({}), QStringList({"Alappuzha", "Kochi", "Pune"}));
}

TEST_F(AddressBookTest, TelephoneSearchMatchesAnyOfTheTenNumbersExactly)
{
    // 888 is a company number of one firm and a contact person's number of the other, so a search
    // has to look at both kinds of column to find the two.
    QStringList ravi = entry("Ravi Traders");
    ravi[PersonNo] = "111";
    ravi[CompanyNo8] = "888";
    add(ravi);
    QStringList anand = entry("Anand Agencies");
    anand[PersonNo1] = "888";
    anand[CompanyNo1 + 2] = "333";
    add(anand);
    add(entry("Mohan Stores"));

    // The whole number must match: 11 does not find 111, while blanks around 111 are ignored.
    const struct
    {
        const char *typed;
        QStringList found;
    } cases[] = {
        {"888", {"Ravi Traders", "Anand Agencies"}},
        {"333", {"Anand Agencies"}},
        {" 111 ", {"Ravi Traders"}},
        {"11", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const auto found = search("Telephone No", c.typed);
        // found is empty when there was nothing to search for, so that is tested before the rows
        // themselves.
        ASSERT_TRUE(found && found->ok());
        QStringList names;
        for (int r = 0; r < found->size(); ++r)
            names << found->at(r).text(0);
        EXPECT_EQ(names, c.found);
    }
    // Blanks give no query at all, so a search for nothing cannot list every company that lacks a
    // number.
    EXPECT_FALSE(search("Telephone No", "  "));
    // Every number of every company, a shared one twice.
    EXPECT_EQ(m_book.searchData("Telephone No").valueOr({}), QStringList({"111", "888", "888", "333"}));
}

TEST_F(AddressBookTest, SearchesByCompanyPlaceOrContactPerson)
{
    QStringList ravi = entry("Ravi Traders", "Pune", "Maharashtra");
    ravi[Person1] = "Mohan";
    add(ravi);
    QStringList anand = entry("Anand Agencies", "Kochi", "Kerala");
    // Put in the first person's column and in lower case, while Ravi Traders has Mohan in the
    // second. One search must find both.
    anand[Person] = "mohan";
    add(anand);

    // Contact persons are listed as they are spelt, so Mohan and mohan both appear, although a
    // search for either spelling is expected to find the same companies.
    const struct
    {
        const char *kind;
        const char *typed;
        QStringList found;
        QStringList data; // what the search data lists
    } cases[] = {
        {"Company Name", "ravi traders", {"Ravi Traders"}, {"Anand Agencies", "Ravi Traders"}},
        {"City", "Kochi ", {"Anand Agencies"}, {"Kochi", "Pune"}},
        {"State", "Maharashtra", {"Ravi Traders"}, {"Kerala", "Maharashtra"}},
        {"Contact Person", "Mohan", {"Ravi Traders", "Anand Agencies"}, {"Ravi", "Mohan", "mohan"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        const auto found = search(c.kind, c.typed);
        ASSERT_TRUE(found && found->ok());
        QStringList names;
        for (int r = 0; r < found->size(); ++r)
            names << found->at(r).text(0);
        EXPECT_EQ(names, c.found);
        EXPECT_EQ(m_book.searchData(c.kind).valueOr({}), c.data);
    }
}

TEST_F(AddressBookTest, PrintsTheCompaniesOfAPlaceGroupedAndOneCompanysSheet)
{
    QStringList ravi = entry("Ravi Traders", "Kochi", "Kerala");
    ravi[PersonNo] = "98470 11111";
    ravi[CompanyNo1] = "0484 222";
    ravi[CompanyNo1 + 1] = "0484 333";
    ravi[Email] = "ravi@example.in";
    add(ravi);
    add(entry("Mohan Stores", "Alappuzha", "Kerala"));
    add(entry("Anand Agencies", "Pune", "Maharashtra"));

    // Two layers again: ok() tells whether the read worked, has_value() whether there was anything
    // to print.
    const auto kerala = m_book.allRecGrouping("State", " Kerala ");
    ASSERT_TRUE(kerala.ok() && kerala->has_value()) << kerala.message().toStdString();
    const QStringList lines = printedLines(**kerala);
    // Drops whatever is printed above the title, so the positions below count from the title line.
    const QStringList body = lines.mid(lines.indexOf("Address Book"));
    // Fatal, because lines up to body[6] are read next.
    ASSERT_GE(body.size(), 7);
    EXPECT_EQ(body[1], "State : Kerala");
    EXPECT_EQ(body[3], "City : Alappuzha State : Kerala");
    EXPECT_TRUE(body[4].startsWith("1 Mohan Stores 1 Main Road Ravi"));
    EXPECT_EQ(body[5], "City : Kochi State : Kerala");
    // The running number goes on from one city to the next, so Ravi Traders is 2 and not 1 again.
    // The contact's number follows his name after a dash, and the company numbers are joined by
    // commas.
    EXPECT_TRUE(body[6].startsWith("2 Ravi Traders 1 Main Road Ravi - 98470 11111 0484 222, 0484 333 "
                                   "ravi@example.in"));
    EXPECT_FALSE(lines.join('\n').contains("Anand"));

    const auto sheet = m_book.singleRecord("Ravi Traders");
    ASSERT_TRUE(sheet.ok() && sheet->has_value()) << sheet.message().toStdString();
    const QStringList card = printedLines(**sheet);
    // Checked one by one and without regard to their order, so the sheet may be laid out anew
    // without breaking this test.
    for (const char *line : {"Ravi Traders", "Address : 1 Main Road", "City : Kochi", "State : Kerala",
                             "Contact Person : Ravi", "Contact No. : 98470 11111",
                             "Company Contact No. : 0484 222, 0484 333", "e-Mail ID : ravi@example.in"})
        EXPECT_TRUE(card.contains(line)) << line;
    EXPECT_FALSE(card.join('\n').contains("Transport")); // nothing kept, nothing printed

    const auto nobody = m_book.singleRecord("Nobody");
    // An unknown company is not an error: the read succeeds and there is simply no sheet.
    ASSERT_TRUE(nobody.ok());
    EXPECT_FALSE(nobody->has_value());
}

TEST_F(AddressBookTest, APlaceSpeltInAnotherCaseIsOneGroupOfTheBook)
{
    add(entry("Ravi Traders", "Delhi", "Delhi"));
    // Both city and state differ from the first entry in letter case, so grouping by exact text
    // would print two headings.
    add(entry("Mohan Stores", "DELHI", "delhi"));
    const auto delhi = m_book.allRecGrouping("City", "delhi");
    ASSERT_TRUE(delhi.ok() && delhi->has_value()) << delhi.message().toStdString();
    const QStringList lines = printedLines(**delhi);
    // Counts the headings that name a city together with its state. The pattern needs both words,
    // so a line with the city alone is not counted.
    EXPECT_EQ(lines.filter(QRegularExpression("^City : .* State : ")).size(), 1)
        << lines.join(" / ").toStdString();
}
