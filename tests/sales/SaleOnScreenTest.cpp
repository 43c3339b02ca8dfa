#include "sales/ItemSearch.h"
#include "sales/SaleOnScreen.h"

#include "SalesFixture.h"
#include "support/ScriptedMessages.h"
#include "support/TypedLine.h"

#include <vector>

namespace {

// Slip 42 (R/142 of DR SHARMA, two lines, bill tax type GST 99) after slip
// 41 of the retail series, and PARACETAMOL 500 in stock: 20 strips of 10 in
// batch B1 at MRP 35, GST 12.
class SaleOnScreenTest : public SalesFixture, public ::testing::Test
{
protected:
    SaleOnScreenTest()
    {
        retailSeries();
        addBill42();
        addParacetamol();
    }

    // The first row the item search lists for `typed`, as its fields.
    QVariantList searchRow(const QString &typed)
    {
        const Rows found = db().select(ItemSearch::sql(false), ItemSearch::values(typed));
        EXPECT_TRUE(found.ok() && found.size() > 0) << found.error().toStdString();
        QVariantList fields;
        for (int c = 0; found.size() > 0 && c < found.at(0).columnCount(); ++c)
            fields << found.at(0).value(c);
        return fields;
    }

    template<typename Pair>
    static auto lastOf(const QList<Pair> &changes, const QString &box)
    {
        std::optional<decltype(Pair::second)> last;
        for (const auto &[name, value] : changes)
            if (name == box)
                last = value;
        return last;
    }

    static bool has(const ScreenChanges &changes, unsigned parts)
    {
        return (changes.parts & parts) == parts;
    }

    ScriptedMessages m_messages;
    SaleBillStore::Ask m_ask = [](const QString &question) { return Messages::askYesNo(question); };
};

struct Kind
{
    const char *name;
    const BillPolicy &policy;
};
const Kind kKinds[] = {{"retail", BillPolicy::retail()}, {"wholesale", BillPolicy::wholesale()}};

} // namespace

// New Invoice after a stored bill shown for reading only: the next slip,
// the bill changeable again with its number and bill tax type not to be
// chosen, the tax lists filled and the first tax type pricing the line.
// The wholesale bill is always of its own type, its tax coming line by line.
TEST_F(SaleOnScreenTest, NewInvoiceMakesTheBillReadyForItsFirstLine)
{
    for (const Kind &kind : kKinds) {
        SCOPED_TRACE(kind.name);
        SaleOnScreen screen(db(), kind.policy);
        screen.openSlip(42, true);
        EXPECT_FALSE(screen.changing());
        screen.take();
        screen.line.discountPercent = 10;

        const ActionResult result = screen.newInvoice("ASHA");
        ASSERT_TRUE(result.done) << result.message().toStdString();
        const ScreenChanges changes = screen.take();
        const bool retail = &kind.policy == &BillPolicy::retail();
        EXPECT_EQ(screen.bill.issueSlip, 43);
        EXPECT_EQ(screen.bill.billType, retail ? "RETAIL" : "TAX");
        EXPECT_EQ(screen.bill.taxType, retail ? "GST 99" : "");
        EXPECT_EQ(screen.keepsBillTax(), retail);
        EXPECT_EQ(screen.bill.user, "ASHA");
        EXPECT_EQ(screen.bill.patient, "");
        EXPECT_EQ(screen.taxTypes(), QStringList{"GST 12"});
        EXPECT_EQ(screen.line.taxType, "GST 12");
        EXPECT_EQ(screen.line.taxRate, 12);
        EXPECT_FALSE(screen.line.discountPercent.has_value());
        EXPECT_TRUE(screen.changing());
        EXPECT_TRUE(has(changes, SaleOnScreen::Bill | SaleOnScreen::TaxLists | SaleOnScreen::Line
                                     | SaleOnScreen::MessageCleared | SaleOnScreen::Changing));
        EXPECT_EQ(lastOf(changes.enabled, "TxtBillNo"), false);
        EXPECT_EQ(lastOf(changes.enabled, "CmbTaxType"), false);
        EXPECT_EQ(changes.focus, "DTPDate");
        EXPECT_TRUE(changes.stored);
        EXPECT_TRUE(changes.failures.isEmpty());
    }
    // The slip is stored with its first line: both bills were given 43.
    EXPECT_EQ(rows("SELECT issueslipno FROM settings"), QStringList{"43"});
}

// A stored bill opens by its slip or by its number (as typed, in any case),
// dropping a line picked from the bill shown before; a slip with no bill
// empties the grid and takes its own number, the one shown being another
// bill's. Only an opening says whether
// the bill may be changed.
TEST_F(SaleOnScreenTest, AStoredBillOpensBySlipOrNumber)
{
    SaleOnScreen screen(db(), BillPolicy::retail());
    screen.line.picked = PickedLine{41, "TAB", "P500", "B1", "10", 1, 0};
    screen.openBillNo("r/142");
    ScreenChanges changes = screen.take();
    EXPECT_EQ(screen.bill.issueSlip, 42);
    EXPECT_EQ(screen.bill.billNo, "R/142");
    EXPECT_EQ(screen.bill.patient, "RAM");
    EXPECT_EQ(screen.bill.lines.size(), 2u);
    EXPECT_EQ(screen.bill.totals.netPayable, 900);
    EXPECT_FALSE(screen.line.picked.has_value());
    EXPECT_FALSE(screen.order().has_value());
    EXPECT_TRUE(has(changes, SaleOnScreen::Bill | SaleOnScreen::Line | SaleOnScreen::Order));
    EXPECT_TRUE(changes.stored);

    screen.openSlip(99, false);
    changes = screen.take();
    EXPECT_EQ(screen.bill.issueSlip, 99);
    EXPECT_EQ(screen.bill.billNo, "R/199");
    EXPECT_TRUE(screen.bill.lines.empty());
    EXPECT_EQ(screen.bill.patient, "");
    EXPECT_TRUE(has(changes, SaleOnScreen::Bill | SaleOnScreen::Changing));
    EXPECT_TRUE(screen.changing());

    // Shown for reading, the bill stays so as the slip box is left (it is
    // turned off with the focus in it).
    screen.openSlip(42, true);
    screen.take();
    screen.slipLeft();
    changes = screen.take();
    EXPECT_EQ(screen.bill.billNo, "R/142");
    EXPECT_TRUE(has(changes, SaleOnScreen::Bill));
    EXPECT_FALSE(has(changes, SaleOnScreen::Changing));
    EXPECT_FALSE(screen.changing());
}

// The doctor's box left: any account passes and shows its group under the
// editor, an empty box passes, another name is refused for the window to
// tell. The hint beside the user goes either way.
TEST_F(SaleOnScreenTest, TheDoctorIsCheckedAsItsBoxIsLeft)
{
    const struct
    {
        const char *typed;
        const char *message; // under the editor
        const char *refused;
    } cases[] = {
        {"DR SHARMA", "DR SHARMA @ Account : Doctor", ""},
        {"DR X", "", "Please Select from List!"},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        SaleOnScreen screen(db(), BillPolicy::retail());
        screen.doctorEntered();
        ScreenChanges changes = screen.take();
        EXPECT_EQ(lastOf(changes.shown, "LblMessage"), true);
        EXPECT_TRUE(screen.parties().contains("DR SHARMA"));

        screen.bill.doctor = c.typed;
        const ActionResult result = screen.doctorLeft();
        changes = screen.take();
        EXPECT_EQ(result.message(), c.refused);
        EXPECT_EQ(result.done, *c.refused == '\0');
        EXPECT_EQ(lastOf(changes.texts, "LblMsg").value_or(""), c.message);
        EXPECT_EQ(lastOf(changes.shown, "LblMessage"), false);
    }
}

// A batch picked from the item search fills the editor with its stock
// under it and gives the quantity the focus; the wholesale bill proposes
// its rate from the MRP. A row that cannot fill the editor is refused.
TEST_F(SaleOnScreenTest, AnItemPickedFillsTheEditorOrIsRefused)
{
    for (const Kind &kind : kKinds) {
        SCOPED_TRACE(kind.name);
        SaleOnScreen screen(db(), kind.policy);
        ActionResult result = screen.itemPicked(searchRow("PARA"));
        ScreenChanges changes = screen.take();
        EXPECT_TRUE(result.done);
        EXPECT_EQ(screen.line.itemCode, "P500");
        EXPECT_EQ(screen.line.batchNo, "B1");
        EXPECT_EQ(screen.line.taxRate, 12);
        EXPECT_EQ(screen.line.message, " PARACETAMOL 500, Only 20 10 Remaining...");
        EXPECT_NE(screen.line.rate, std::nullopt);
        EXPECT_EQ(*screen.line.rate == 35, &kind.policy == &BillPolicy::retail());
        EXPECT_TRUE(has(changes, SaleOnScreen::Line));
        EXPECT_EQ(changes.focus, "TxtQuantity");

        result = screen.itemPicked({});
        changes = screen.take();
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.message(), "Please select data");
        EXPECT_TRUE(has(changes, SaleOnScreen::Line));
    }
}

// The quantity typed runs its reactions in the table's order: the line
// reckoned, then the stock of its batch. "&Add" stores the line, and the
// bill shows again with it, the editor emptied and its message with it.
TEST_F(SaleOnScreenTest, TheQuantityReckonsTheLineAndAddStoresIt)
{
    SaleOnScreen screen(db(), BillPolicy::retail());
    screen.openSlip(42, false);
    screen.itemPicked(searchRow("PARA"));
    screen.take();

    typeQuantity(screen.line, "15");
    screen.line.message.clear();
    int ran = 0;
    for (const BoxReaction<SaleOnScreen> &reaction : SaleOnScreen::reactions())
        if (QLatin1String(reaction.box) == QLatin1String("TxtQuantity")
            && reaction.event == BoxEvent::Changed) {
            (screen.*reaction.step)();
            ++ran;
        }
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(screen.line.total, 52.5);
    EXPECT_EQ(screen.line.message, " PARACETAMOL 500, Only 20 10 Remaining...");
    EXPECT_TRUE(has(screen.take(), SaleOnScreen::Line));

    const ActionResult added = screen.addLine(m_ask);
    ASSERT_TRUE(added.done) << added.message().toStdString();
    screen.afterLineChange(added);
    const ScreenChanges changes = screen.take();
    EXPECT_TRUE(has(changes, SaleOnScreen::Bill | SaleOnScreen::Line | SaleOnScreen::MessageCleared));
    EXPECT_EQ(screen.bill.lines.size(), 3u);
    EXPECT_EQ(screen.line.itemCode, "");
}

// A patient picked from the list of earlier bills replaces what was typed
// in the four boxes; a pick where the list had no row copies nothing. The
// item name comes next either way.
TEST_F(SaleOnScreenTest, APatientPickedFillsTheFourBoxes)
{
    SaleOnScreen screen(db(), BillPolicy::retail());
    screen.bill.patient = "RA";
    screen.patientPicked({});
    ScreenChanges changes = screen.take();
    EXPECT_EQ(screen.bill.patient, "RA");
    EXPECT_TRUE(changes.texts.isEmpty());
    EXPECT_EQ(changes.focus, "TxtDescription");

    screen.patientPicked({QVariant(), "RAM", "30", "98220", "MG ROAD", 7});
    changes = screen.take();
    EXPECT_EQ(screen.bill.patient, "RAM");
    EXPECT_EQ(screen.bill.age, "30");
    EXPECT_EQ(screen.bill.mobileNo, "98220");
    EXPECT_EQ(screen.bill.billTo, "MG ROAD");
    EXPECT_EQ(lastOf(changes.texts, "txtPatient"), "RAM");
    EXPECT_EQ(lastOf(changes.texts, "TxtBillTo"), "MG ROAD");
    EXPECT_EQ(changes.focus, "TxtDescription");
}
