/*
 * Checks, against the fixture's database, how the company form is loaded, validated and saved. A
 * test loads the form, edits it and passes it to save, which validates it, writes the companyinfo
 * and settings rows, updates m_state and rewrites fields of the form itself. Expectations
 * therefore fall on three places: the stored rows, m_state and the form after saving. Rows set up
 * with plain SQL must be in place before the form is loaded, since the form is a copy.
 */
#include "AdminFixture.h"

#include "shell/admin/CompanySettings.h"

#include <functional>

namespace {

// Compared whole and in this order, so one changed letter in either message fails the test.
const QStringList kUpdated = {"Company Iformation Updated!!!", "Settings Updated!!!"};

} // namespace

class CompanySettingsTest : public AdminFixture
{
protected:
    CompanySettings settings{m_state};

    // The form as stored; a failed read fails the test.
    CompanyForm stored()
    {
        const Loaded<CompanyForm> form = settings.load();
        EXPECT_TRUE(form.ok()) << form.message().toStdString();
        // A failed read is recorded but does not stop the test: it goes on with an empty form, so
        // later failures may only follow from this one.
        return form.valueOr({});
    }

    // Sets up stored values without going through the form. There is no WHERE, so it touches
    // whatever rows settings has. A failed ASSERT leaves only this helper, and the calling test
    // runs on.
    void setSettings(const QString &assignments)
    {
        ASSERT_TRUE(db().exec("UPDATE settings SET " + assignments)) << db().lastError().toStdString();
    }
    QString settingsColumns(const QString &columns)
    {
        return rows("SELECT " + columns + " FROM settings").join(QLatin1Char('\n'));
    }
};

TEST_F(CompanySettingsTest, ProfileIsStoredTrimmedWithNAForEmptyOptionalTexts)
{
    CompanyForm form = stored();
    EXPECT_EQ(form.companyName, "My Shop");
    EXPECT_EQ(form.type, CompanyType::Retail);
    form.companyName = "  Sharma Medicals ";
    form.contactNo = " 022-2400 ";
    form.contactNo1 = form.mobileNo = form.faxNo = "   ";
    form.emailId = form.webSite = form.address = "";
    form.type = CompanyType::Wholesale;

    const ActionResult result = settings.save(form);
    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.messages, kUpdated);
    // SELECT * ties this text to the table's column order. Six of the NA come from the fields
    // blanked above; the seventh is in a column this test does not set.
    EXPECT_EQ(rows("SELECT * FROM companyinfo"),
              QStringList{"Sharma Medicals|022-2400|NA|NA|NA|NA|NA|NA|NA|WHOLESALE|1"});
    EXPECT_EQ(m_state.BusinessMode, "WHOLESALE");
    // The profile the prints read follows at once, not at the next login.
    EXPECT_EQ(m_state.CompName, "Sharma Medicals");
    EXPECT_EQ(m_state.CompContactNo, "022-2400");
    EXPECT_EQ(m_state.CompAddress, "NA");
    // The boxes keep what was typed; the empty optional ones read "NA".
    EXPECT_EQ(form.companyName, "  Sharma Medicals ");
    EXPECT_EQ(form.faxNo, "NA");
    EXPECT_EQ(form.address, "NA");

    EXPECT_EQ(stored().type, CompanyType::Wholesale);
}

TEST_F(CompanySettingsTest, StoredLogoIsKeptUntilAnotherIsChosen)
{
    ASSERT_TRUE(db().exec("UPDATE companyinfo SET LogoPath = '/pictures/logo.jpg'"));
    CompanyForm form = stored();
    // The loaded path goes back untouched here and must leave the column as it was; only a changed
    // logoPath replaces it.
    ASSERT_TRUE(settings.save(form).done);
    EXPECT_EQ(rows("SELECT LogoPath FROM companyinfo"), QStringList{"/pictures/logo.jpg"});

    form.logoPath = "/pictures/new logo.jpg";
    ASSERT_TRUE(settings.save(form).done);
    EXPECT_EQ(rows("SELECT LogoPath FROM companyinfo"), QStringList{"/pictures/new logo.jpg"});
}

TEST_F(CompanySettingsTest, SavingUnchangedKeepsEveryColumnAndTheIssueSlipCounter)
{
    // Counters are stored one below what the form shows, so 24 reads as 25 and 0 as 1, while the
    // item start is stored as shown. Saving must undo exactly this, or the numbers would creep at
    // each save.
    setSettings("issueslipno = 37, ItemNoPrefix = 'IT', ItemNoStart = 5, PoPrefix = 'PO/',"
                " PoStartno = 24, soNoMode = 'MANUAL', soPrefix = '', soStartno = -1,"
                " SaleNoStart = 0");
    const QStringList before = rows("SELECT * FROM settings");
    CompanyForm form = stored();
    EXPECT_EQ(form.numbering[ItemCodes].start, "5");
    EXPECT_EQ(form.numbering[TaxInvoices].start, "1");
    EXPECT_EQ(form.numbering[PurchaseOrders].start, "25");

    const ActionResult result = settings.save(form);
    ASSERT_TRUE(result.done);
    EXPECT_EQ(rows("SELECT * FROM settings"), before);
}

TEST_F(CompanySettingsTest, ManualKindsShowNAAndStoreAnEmptyPrefixAndMinusOne)
{
    // A stored prefix and start stop counting once the mode is manual: 'SO' and 5 load as NA and
    // 0.
    setSettings("soNoMode = 'MANUAL', soPrefix = 'SO', soStartno = 5, PoPrefix = 'PO',"
                " PoStartno = 24, estimateNoMode = 'manual'");
    CompanyForm form = stored();
    const NumberingEntry &saleOrders = form.numbering[SaleOrders];
    EXPECT_EQ(saleOrders.mode, NumberingMode::Manual);
    EXPECT_EQ(saleOrders.prefix, "NA");
    EXPECT_EQ(saleOrders.start, "0");
    // Only "AUTO" exactly is automatic.
    EXPECT_EQ(form.numbering[Estimates].mode, NumberingMode::Manual);
    EXPECT_EQ(form.numbering[PurchaseOrders].mode, NumberingMode::Auto);
    EXPECT_EQ(form.numbering[PurchaseOrders].prefix, "PO");

    form.numbering[ItemCodes].mode = NumberingMode::Manual;
    form.numbering[TaxInvoices].prefix = "   ";
    ASSERT_TRUE(settings.save(form).done);
    // Item codes store the shown 0 as it is, while sale orders and estimates store 0 - 1 = -1. The
    // lower-case 'manual' comes back as MANUAL, and PO, shown as 25, is lowered to 24 again.
    EXPECT_EQ(settingsColumns("itemnomode, ItemNoPrefix, ItemNoStart, SaleBillPrefix, soNoMode,"
                              " soPrefix, soStartno, estimateNoMode, EstimateStartNo, poNoMode,"
                              " PoPrefix, PoStartno"),
              "MANUAL||0||MANUAL||-1|MANUAL|-1|AUTO|PO|24");
    EXPECT_EQ(m_state.ItemNumbering, "MANUAL");
    EXPECT_EQ(form.numbering[ItemCodes].prefix, " ");
    EXPECT_EQ(form.numbering[ItemCodes].start, "0");
    EXPECT_EQ(form.numbering[TaxInvoices].prefix, " ");
}

TEST_F(CompanySettingsTest, AStartIsReadByItsLeadingNumber)
{
    const struct
    {
        const char *typed;
        const char *stored;
    } cases[] = {{"1", "0"}, {"12abc", "11"}, {"  7", "6"}, {"250", "249"}};
    // Leading blanks are skipped, digits are read up to the first other character, and one is
    // taken off for storing: 12abc gives 12, stored as 11. Loading adds the one back.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        CompanyForm form = stored();
        form.numbering[TaxInvoices].start = c.typed;
        ASSERT_TRUE(settings.save(form).done);
        EXPECT_EQ(settingsColumns("SaleNoStart"), c.stored);
        EXPECT_EQ(stored().numbering[TaxInvoices].start, QString::number(QString(c.stored).toInt() + 1));
    }
}

TEST_F(CompanySettingsTest, ARefusalWritesNothingAndChangesNoMode)
{
    using Edit = std::function<void(CompanyForm &)>;
    // Each entry spoils one thing in a form that is otherwise valid, so its message comes from
    // that check alone. The focus is the name of the box to return to.
    const struct
    {
        const char *message;
        const char *focus;
        Edit edit;
    } cases[] = {
        {"Please Enter Valid Company Name", "TxtCompanyName",
         [](CompanyForm &f) { f.companyName = "   "; }},
        {"Please Select valid company type...", "OptManufacturing",
         [](CompanyForm &f) { f.type = CompanyType::None; }},
        {"Please Enter Valid Contact-No.", "TxtContactNo", [](CompanyForm &f) { f.contactNo = " "; }},
        {"Please select Item No. Type. Auto or Manual", "OptAuto",
         [](CompanyForm &f) { f.numbering[ItemCodes].mode = NumberingMode::None; }},
        {"Please enter valid item no. starting point", "TxtItemStartno",
         [](CompanyForm &f) {
             // The loop sets item codes to manual before this edit runs, so the entry turns them
             // back to automatic to make the start count.
             f.numbering[ItemCodes] = {NumberingMode::Auto, "IT", "0"};
         }},
        {"Please enter valid Sale no. starting point", "TxtSaleStartNo",
         [](CompanyForm &f) { f.numbering[TaxInvoices].start = "-3"; }},
        {"Please enter valid Retail Invoice Initial No.", "TxtRetailStartNo",
         [](CompanyForm &f) { f.numbering[RetailInvoices].start = "abc"; }},
        {"Please enter valid Estimate Initial No.", "TxtEstimateStartNo",
         [](CompanyForm &f) { f.numbering[Estimates].start = ""; }},
        {"Please enter valid Quotation Initial No.", "TxtQuotationStartNo",
         [](CompanyForm &f) { f.numbering[Quotations].start = "1.5"; }},
        {"Please enter valid Sale Order Initial No.", "TxtSOStartNo",
         [](CompanyForm &f) { f.numbering[SaleOrders].start = "0"; }},
        {"Please enter valid Purchase Order Initial No.", "TxtPOStartNo",
         [](CompanyForm &f) { f.numbering[PurchaseOrders].start = "x1"; }},
        {"Please enter valid purchase no. starting point", "TxtPurStartNo",
         [](CompanyForm &f) { f.numbering[Purchases].start = "0abc"; }},
    };
    const QStringList company = rows("SELECT * FROM companyinfo");
    const QStringList numbering = rows("SELECT * FROM settings");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        CompanyForm form = stored();
        // These edits are valid by themselves, so a save that wrote before finishing its checks
        // would show in the rows or modes below.
        form.companyName = "New Name";
        form.type = CompanyType::Wholesale;
        form.numbering[ItemCodes].mode = NumberingMode::Manual;
        form.mobileNo = "";
        c.edit(form);
        // save works on the very form it is given, so what was typed has to be copied first.
        const CompanyForm typed = form;

        const ActionResult result = settings.save(form);
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.messages, QStringList{c.message});
        EXPECT_EQ(result.focus, c.focus);
        EXPECT_EQ(rows("SELECT * FROM companyinfo"), company);
        EXPECT_EQ(rows("SELECT * FROM settings"), numbering);
        EXPECT_EQ(m_state.BusinessMode, "RETAIL");
        EXPECT_EQ(m_state.ItemNumbering, "AUTO");
        // A refused form stays as typed: the empty mobile number does not turn into NA, as an
        // empty optional text does after a successful save.
        EXPECT_EQ(form.mobileNo, typed.mobileNo);
        EXPECT_EQ(form.numbering[ItemCodes].start, typed.numbering[ItemCodes].start);
    }
}

TEST_F(CompanySettingsTest, AFailedWriteLeavesBothRowsAndTheModes)
{
    // RAISE(ABORT) undoes only the failing statement and leaves the transaction open, so anything
    // save wrote before it must be rolled back by save itself. The trigger takes effect because
    // saving the settings goes through an INSERT.
    ASSERT_TRUE(db().exec("CREATE TRIGGER refuse BEFORE INSERT ON settings "
                          "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
    const QStringList company = rows("SELECT * FROM companyinfo");
    const QStringList numbering = rows("SELECT * FROM settings");
    CompanyForm form = stored();
    form.companyName = "New Name";
    form.type = CompanyType::Wholesale;

    const ActionResult result = settings.save(form);
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.kind, MessageKind::Critical);
    ASSERT_EQ(result.messages.size(), 1);
    EXPECT_TRUE(result.messages.first().contains("disk is full"));
    EXPECT_EQ(rows("SELECT * FROM companyinfo"), company);
    EXPECT_EQ(rows("SELECT * FROM settings"), numbering);
    EXPECT_EQ(m_state.BusinessMode, "RETAIL");
}
