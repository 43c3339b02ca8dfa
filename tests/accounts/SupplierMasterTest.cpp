/*
 * Saves, removes and prints suppliers through SupplierMaster and compares the outcome with the
 * rows SupplierInfo then holds. A save takes the typed fields, whether a supplier is being added,
 * and the name of the picked row that a change replaces. Its ActionResult tells whether it was
 * done, what to say and which field to focus. Refusals are checked twice over: by that result and
 * by the table being left as it was.
 */
#include "AccountsFixture.h"

#include "accounts/SupplierMaster.h"

namespace {

class SupplierMasterTest : public AccountsFixture
{
protected:
    // Fields that pass every check, in the order name, contact number, contact person, TIN,
    // address, remarks, purchase limit, opening balance. A test spoils only the ones it is about.
    SupplierFields supplier(const QString &name, const QString &address = QStringLiteral("1 Main Road"))
    {
        return SupplierFields{name, "0484 222333", "Ravi", "TIN-1", address, "", "5000", "-300"};
    }
    // Takes all columns, so a value stored in the wrong one shows. With rowid order, last() is the
    // supplier just added and first() the earliest.
    QStringList suppliers() { return rows("SELECT * FROM SupplierInfo ORDER BY rowid"); }

    SupplierMaster m_master{db()};
};

} // namespace

TEST_F(SupplierMasterTest, RequiresANameThenAnAddress)
{
    // The first case lacks both name and address and must be told of the name, which fixes the
    // order of the checks. Blanks alone count as nothing typed.
    const struct
    {
        const char *name;
        const char *address;
        const char *message;
        const char *focus;
    } cases[] = {
        {"   ", "", "Please Enter Supplier Name", "TxtName"},
        {"", "1 Main Road", "Please Enter Supplier Name", "TxtName"},
        {"Ravi Traders", "  ", "Please Enter Address", "TxtAddress"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Adding and changing go through the same checks. No "Ravi Traders" is stored here, so a
        // change must be refused for its fields before the picked row is found to be absent.
        for (bool adding : {true, false}) {
            const ActionResult result = m_master.save(supplier(c.name, c.address), adding, "Ravi Traders");
            EXPECT_FALSE(result.done);
            EXPECT_EQ(result.message(), c.message);
            EXPECT_EQ(result.focus, c.focus);
        }
    }
    EXPECT_TRUE(suppliers().isEmpty());
}

TEST_F(SupplierMasterTest, RefusesAnAmountThatIsNoNumberOrPastItsRange)
{
    // The two amounts have different ranges: -5 is refused as a purchase limit, while an opening
    // balance may be negative, as the -300 of supplier() is. Trailing letters, a thousands comma
    // and a size of 1e20 are refused.
    const struct
    {
        const char *purchaseLimit;
        const char *openingBalance;
        const char *message;
        const char *focus;
    } cases[] = {
        {"12.5x", "", "Please enter a valid Purchase Limit.", "TxtPurchaseLimit"},
        {"-5", "", "Please enter a valid Purchase Limit.", "TxtPurchaseLimit"},
        {"1e20", "", "Please enter a valid Purchase Limit.", "TxtPurchaseLimit"},
        {"", "1,500", "Please enter a valid Opening Balance.", "TxtOpeningBalance"},
        {"", "-1e20", "Please enter a valid Opening Balance.", "TxtOpeningBalance"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.purchaseLimit) + "/" + c.openingBalance);
        SupplierFields typed = supplier("Ravi Traders");
        typed.purchaseLimit = c.purchaseLimit;
        typed.openingBalance = c.openingBalance;
        const ActionResult result = m_master.save(typed, true, {});
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.message(), c.message);
        EXPECT_EQ(result.focus, c.focus);
    }
    EXPECT_TRUE(suppliers().isEmpty());
}

TEST_F(SupplierMasterTest, StoresTrimmedTextsAndTheAmountsAsTyped)
{
    // An amount left empty is stored as 0, and blanks around one are dropped, so " 2500 " becomes
    // 2500.
    const struct
    {
        const char *purchaseLimit;
        const char *openingBalance;
        const char *stored; // purchaselimit|openingBal
    } cases[] = {
        {"12.5", "", "12.5|0"},
        {"", "-300", "0|-300"},
        {" 2500 ", "1500", "2500|1500"},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.purchaseLimit);
        // Rows of the earlier cases stay in the table, so each case needs a name of its own or it
        // would be refused as a duplicate.
        const QString name = QStringLiteral("Supplier %1").arg(++n);
        // Only the outer blanks go: the line break inside the address has to survive.
        const SupplierFields typed{"  " + name + " ", " 0484 222333", "Ravi ", " TIN-1",
                                   "  1 Main Road\nKochi  ", " Pays monthly ", c.purchaseLimit,
                                   c.openingBalance};
        const ActionResult result = m_master.save(typed, true, {});
        EXPECT_TRUE(result.done);
        EXPECT_EQ(result.message(), "Inserted");
        EXPECT_EQ(suppliers().last(), name + "|0484 222333|Ravi|TIN-1|1 Main Road\nKochi|Pays monthly|"
                                          + c.stored);
    }
}

TEST_F(SupplierMasterTest, ANameMayNotBeTakenFromAnotherSupplier)
{
    ASSERT_TRUE(m_master.save(supplier("Ravi Traders"), true, {}).done);
    ASSERT_TRUE(m_master.save(supplier("Anand Agencies"), true, {}).done);
    const QStringList before = suppliers();

    // Names are compared without regard to case or outer blanks, so " ravi traders " meets the
    // stored "Ravi Traders".
    const struct
    {
        const char *name;
        bool adding;
        const char *picked;
    } refused[] = {
        {" ravi traders ", true, ""},
        {"Ravi Traders", false, "Anand Agencies"}, // a change of name onto another supplier
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        // The address differs from the stored one, so a refused save that still wrote something
        // would show in the rows.
        const ActionResult result = m_master.save(supplier(c.name, "9 New Road"), c.adding, c.picked);
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.message(), "A Supplier with this name already exist");
        EXPECT_EQ(suppliers(), before);
    }
}

TEST_F(SupplierMasterTest, AChangeReplacesEveryColumnOfThePickedRow)
{
    ASSERT_TRUE(m_master.save(supplier("Ravi Traders"), true, {}).done);
    ASSERT_TRUE(m_master.save(supplier("Anand Agencies"), true, {}).done);
    // The cheque register's cheques to each.
    ASSERT_TRUE(db().exec("INSERT INTO PaymentMade (ChequeNo, Supplier, PayAmt) VALUES"
                          " (1, 'Ravi Traders', 100), (2, 'Anand Agencies', 50)"));

    // Each field differs from what supplier() stored, so a column the change left out would keep
    // its old value and fail the comparison.
    const SupplierFields changed{"Ravi & Sons", "0484 999", "Mohan", "TIN-9", "5 Fort Road", "New",
                                 "750.25", "10"};
    ActionResult result = m_master.save(changed, false, "Ravi Traders");
    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.message(), "Updated");
    EXPECT_EQ(suppliers(), QStringList({"Ravi & Sons|0484 999|Mohan|TIN-9|5 Fort Road|New|750.25|10",
                                        "Anand Agencies|0484 222333|Ravi|TIN-1|1 Main Road||5000|-300"}));
    // The new name is carried to the supplier's cheques: cheque 1 follows it, and cheque 2 of the
    // other supplier stays.
    EXPECT_EQ(rows("SELECT Supplier FROM PaymentMade ORDER BY ChequeNo"),
              QStringList({"Ravi & Sons", "Anand Agencies"}));

    // Its own name in other letters is no other supplier's.
    result = m_master.save(supplier("RAVI & SONS"), false, "Ravi & Sons");
    EXPECT_TRUE(result.done);
    EXPECT_EQ(suppliers().first().section('|', 0, 0), "RAVI & SONS");

    // A row that is gone is not reported as changed.
    result = m_master.save(supplier("Mohan Stores"), false, "Nobody");
    EXPECT_FALSE(result.done);
    EXPECT_NE(result.message(), "Updated");
    // Nor may a change of a missing row add one.
    EXPECT_EQ(suppliers().size(), 2);
}

TEST_F(SupplierMasterTest, DeletesOnlyTheRowsOfTheName)
{
    ASSERT_TRUE(m_master.save(supplier("Ravi Traders"), true, {}).done);
    // Written by SQL, since save() refuses an empty name.
    ASSERT_TRUE(db().exec("INSERT INTO SupplierInfo (sname, address) VALUES ('', 'nameless')"));

    // Blanks are trimmed to the empty name, which takes the nameless row alone. Had Ravi Traders
    // gone instead, the nameless row would remain and the last check would fail.
    EXPECT_TRUE(m_master.remove("   ").done);
    EXPECT_EQ(suppliers().size(), 1);
    EXPECT_TRUE(m_master.remove(" Ravi Traders ").done);
    EXPECT_TRUE(suppliers().isEmpty());
}

TEST_F(SupplierMasterTest, PrintHeadsTheListWithTheCompanyLeavingOutWhatIsNotGiven)
{
    ASSERT_TRUE(m_master.save(supplier("Ravi Traders"), true, {}).done);
    // Stored second but expected first in the print, which goes by name. Its empty TIN, remarks
    // and opening balance show how gaps are printed.
    ASSERT_TRUE(m_master.save(SupplierFields{"Anand Agencies", "0484 777", "Anil", "", "3 Fort Road",
                                             "", "1200.5", ""},
                              true, {})
                    .done);
    const struct
    {
        // "NA" stands for a detail not given. Its header line is left out whole, except that for
        // ContactNo1 only the second number after the comma goes.
        QVariantList optional; // ContactNo1, MobileNo, FaxNo, EmailID, WebSite
        QStringList header;
    } cases[] = {
        {{"NA", "NA", "NA", "NA", "NA"}, {"Sai Medicals", "14 Station Road", "Tel.: 0484 2345678"}},
        {{"0484 2345679", "98470 12345", "0484 2345670", "sai@example.in", "KL-20B-1234"},
         {"Sai Medicals", "14 Station Road", "Tel.: 0484 2345678, 0484 2345679", "Mbl.: 98470 12345",
          "Fax No.: 0484 2345670", "E-Mail : sai@example.in", "DL No.: KL-20B-1234"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.header.size());
        ASSERT_TRUE(db().exec("UPDATE Companyinfo SET CompanyName = 'Sai Medicals', "
                              "Address = '14 Station Road', ContactNo = '0484 2345678', "
                              "ContactNo1 = ?, MobileNo = ?, FaxNo = ?, EmailID = ?, WebSite = ?",
                              c.optional));
        const auto report = m_master.report();
        ASSERT_TRUE(report.ok()) << report.message().toStdString();
        const QStringList lines = printedLines(*report);
        // Stops a print that is too short, since body[3] below needs four lines after the header.
        ASSERT_GE(lines.size(), c.header.size() + 4);
        EXPECT_EQ(lines.mid(0, c.header.size()), c.header);
        // Then the title, the column captions and the suppliers by name.
        const QStringList body = lines.mid(c.header.size(), 4);
        EXPECT_EQ(body[0], "Supplier List");
        EXPECT_EQ(body[1], "Sr. No. Supplier Name Contact No. Contact Person TIN No Address Remarks "
                           "Pur. Limit Op. Bal.");
        // The empty TIN and remarks leave nothing between their neighbours, while the empty
        // opening balance, stored as 0, prints as 0.00.
        EXPECT_EQ(body[2], "1 Anand Agencies 0484 777 Anil 3 Fort Road 1200.50 0.00");
        EXPECT_EQ(body[3], "2 Ravi Traders 0484 222333 Ravi TIN-1 1 Main Road 5000.00 -300.00");
    }
}
