#include "widgets/WindowRegistry.h"

#include "widgets/OpenedWithValues.h"

#include <QLabel>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Notes every hand-over, and whether it came before the window was hosted.
class TakingWindow : public QWidget, public OpenedWithValues
{
public:
    explicit TakingWindow(const QList<QWidget *> &hosted) : m_hosted(hosted) {}

    QList<QLatin1String> valuesTaken() const override { return {OpenValue::ReportKind}; }
    void openWith(const QVariantMap &values) override
    {
        handed << values.value(OpenValue::ReportKind).toString();
        handedNames << values.keys();
        hostedWhenHanded << m_hosted.contains(this);
    }

    QStringList handed;
    QList<QStringList> handedNames;
    QList<bool> hostedWhenHanded;

private:
    const QList<QWidget *> &m_hosted;
};

// The registry the failure checks open with: gtest's check of an expected
// failure runs a statement that may name no local.
WindowRegistry *checkedRegistry = nullptr;

void openChecked(const char *name, const QVariantMap &values)
{
    checkedRegistry->open(QLatin1String(name), values);
}

} // namespace

TEST(WindowRegistry, SharedWindowOnceEnquiryAnewUnknownNothing)
{
    WindowRegistry registry;
    int made = 0;
    registry.add("FrmItems", [&] { ++made; return new QLabel("items"); });
    registry.add("FrmEnquiry", [&] { ++made; return new QLabel("enquiry"); },
                 WindowRegistry::Instance::NewEachTime);
    QList<QWidget *> hosted;
    int raised = 0;
    registry.setHost([&](QWidget *w) { hosted << w; }, [&](QWidget *) { ++raised; });

    QWidget *first = registry.open("FrmItems");
    EXPECT_EQ(registry.open("FrmItems"), first);
    EXPECT_EQ(raised, 1);
    EXPECT_NE(registry.open("FrmEnquiry"), registry.open("FrmEnquiry"));
    EXPECT_EQ(made, 3);
    EXPECT_EQ(registry.open("FrmNothing"), nullptr);

    delete first; // a closed window is made again
    EXPECT_EQ(registry.find("FrmItems"), nullptr);
    EXPECT_NE(registry.open("FrmItems"), nullptr);
    EXPECT_EQ(made, 4);
    qDeleteAll(hosted.mid(1));
}

TEST(WindowRegistry, TheOpenerHandsItsValuesAtEveryOpen)
{
    WindowRegistry registry;
    QList<QWidget *> hosted;
    QList<QWidget *> raised;
    registry.setHost([&](QWidget *w) { hosted << w; }, [&](QWidget *w) { raised << w; });
    registry.add("frmReports", [&] { return new TakingWindow(hosted); });
    registry.add("EnquiryForm", [&] { return new TakingWindow(hosted); },
                 WindowRegistry::Instance::NewEachTime);
    registry.add("FrmItems", [] { return new QLabel("items"); }); // takes no values

    // First open: the values arrive before the window is shown; bringing it
    // forward hands the new ones; an open without values hands an empty set.
    auto *reports = static_cast<TakingWindow *>(
        registry.open("frmReports", {{OpenValue::ReportKind, "Exp. Report"}}));
    ASSERT_NE(reports, nullptr);
    EXPECT_EQ(registry.open("frmReports", {{OpenValue::ReportKind, "Sales Details"}}), reports);
    EXPECT_EQ(registry.open("frmReports"), reports);
    EXPECT_EQ(reports->handed, QStringList({"Exp. Report", "Sales Details", ""}));
    EXPECT_EQ(reports->hostedWhenHanded, QList<bool>({false, true, true}));
    EXPECT_EQ(raised, QList<QWidget *>({reports, reports}));

    // A window made anew at every call gets its own call's values.
    auto *purchases = static_cast<TakingWindow *>(
        registry.open("EnquiryForm", {{OpenValue::ReportKind, "Purchase Details"}}));
    auto *sales = static_cast<TakingWindow *>(
        registry.open("EnquiryForm", {{OpenValue::ReportKind, "Sales Details"}}));
    EXPECT_EQ(purchases->handed, QStringList({"Purchase Details"}));
    EXPECT_EQ(sales->handed, QStringList({"Sales Details"}));

    // A standalone window shows itself with the values; the host gets nothing.
    QVariantMap shown;
    registry.addStandalone("FrmPartyAddresses", {OpenValue::ShipToParty},
                           [&](const QVariantMap &values) { shown = values; });
    const qsizetype hostedBefore = hosted.size();
    EXPECT_EQ(registry.open("FrmPartyAddresses", {{OpenValue::ShipToParty, "Dr A"}}), nullptr);
    EXPECT_EQ(shown.value(OpenValue::ShipToParty).toString(), "Dr A");
    EXPECT_EQ(hosted.size(), hostedBefore);
    EXPECT_TRUE(registry.has("FrmPartyAddresses"));
    qDeleteAll(hosted);
}

// A value handed to a window that does not name it never reaches the window,
// and in a test it fails the test that handed it: whether the window takes no
// values, takes others, is brought forward or shows itself.
TEST(WindowRegistry, AValueTheWindowDoesNotTakeFailsTheTest)
{
    WindowRegistry registry;
    checkedRegistry = &registry;
    QList<QWidget *> hosted;
    registry.setHost([&](QWidget *w) { hosted << w; }, [](QWidget *) {});
    registry.add("FrmItems", [] { return new QLabel("items"); });
    registry.add("frmReports", [&] { return new TakingWindow(hosted); });
    QVariantMap shown;
    registry.addStandalone("FrmPartyAddresses", {OpenValue::ShipToParty},
                           [&](const QVariantMap &values) { shown = values; });

    EXPECT_NONFATAL_FAILURE((openChecked("FrmItems", {{OpenValue::ReportKind, "Day Book"}})),
                            "FrmItems was handed ReportKind, a value it does not take");
    EXPECT_NONFATAL_FAILURE((openChecked("frmReports", {{OpenValue::ShipToParty, "Dr A"}})),
                            "frmReports was handed ShipToParty");
    EXPECT_NONFATAL_FAILURE((openChecked("frmReports", {{OpenValue::ReportKind, "Day Book"},
                                                        {OpenValue::VoucherDay, "2026-12-01"}})),
                            "frmReports was handed VoucherDay");
    EXPECT_NONFATAL_FAILURE(
        (openChecked("FrmPartyAddresses",
                     {{OpenValue::ShipToParty, "Dr A"}, {OpenValue::ReportKind, "Day Book"}})),
        "FrmPartyAddresses was handed ReportKind");

    auto *reports = static_cast<TakingWindow *>(registry.find("frmReports"));
    ASSERT_NE(reports, nullptr);
    EXPECT_EQ(reports->handedNames, QList<QStringList>({{}, {QString(OpenValue::ReportKind)}}));
    EXPECT_EQ(shown, (QVariantMap{{OpenValue::ShipToParty, "Dr A"}}));
    checkedRegistry = nullptr;
    qDeleteAll(hosted);
}
