#include "core/SafeText.h"
#include "widgets/InputFilter.h"
#include "widgets/MasterLookup.h"
#include "widgets/OpenedWithValues.h"
#include "widgets/WindowRegistry.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Opened
{
    QString name;
    QVariantMap values;
};

// A master window that notes what its opener handed it.
class MasterWindow : public QWidget, public OpenedWithValues
{
public:
    MasterWindow(QString name, QList<Opened> &opened) : m_name(std::move(name)), m_opened(opened) {}
    // As the real master windows, it takes no values.
    QList<QLatin1String> valuesTaken() const override { return {}; }
    void openWith(const QVariantMap &values) override { m_opened.append({m_name, values}); }

private:
    QString m_name;
    QList<Opened> &m_opened;
};

// A bill's header with its three look-up fields: the doctor, the bill-to
// address (whose master is the doctor's addresses, a window of its own) and
// the tax type; the registry records every window opened and what it got.
class MasterLookupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InputFilter::install();
        WindowRegistry &registry = WindowRegistry::instance();
        registry.clear();
        registry.setHost([this](QWidget *w) { hosted.emplace_back(w); }, [](QWidget *) {});
        for (const char *name : {"FrmLedgerEntry", "FrmTaxes"})
            registry.add(name, [this, name] { return new MasterWindow(name, opened); });
        registry.addStandalone("FrmPartyAddresses", {OpenValue::ShipToParty},
                               [this](const QVariantMap &values) {
                                   opened.append({"FrmPartyAddresses", values});
                               });

        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        doctor = combo(layout, "CmbCustomer");
        billTo = combo(layout, "TxtBillTo");
        taxType = combo(layout, "CmbTaxType");
        next = new QLineEdit;
        layout->addWidget(next);
        markLookup(doctor, "FrmLedgerEntry");
        markLookup(billTo, "FrmPartyAddresses", [this] {
            return QVariantMap{{OpenValue::ShipToParty, trimBlanks(doctor->currentText())}};
        });
        markLookup(taxType, "FrmTaxes");
        ASSERT_TRUE(activate(window.get()));
    }

    void TearDown() override
    {
        window.reset();
        hosted.clear();
        WindowRegistry::instance().clear();
    }

    static QComboBox *combo(QVBoxLayout *layout, const char *name)
    {
        auto *box = new QComboBox;
        box->setObjectName(name);
        box->setEditable(true);
        layout->addWidget(box);
        return box;
    }

    // F5 pressed and let go in `field`, as the keyboard sends it: to the
    // widget that holds the focus.
    void pressF5In(QWidget *field, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        field->setFocus();
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyPress(focus, Qt::Key_F5, modifiers);
        QTest::keyRelease(focus, Qt::Key_F5, modifiers);
    }

    QStringList openedNames() const
    {
        QStringList names;
        for (const Opened &o : opened)
            names << o.name;
        return names;
    }

    QList<Opened> opened;
    std::vector<std::unique_ptr<QWidget>> hosted;
    std::unique_ptr<QWidget> window;
    QComboBox *doctor = nullptr;
    QComboBox *billTo = nullptr;
    QComboBox *taxType = nullptr;
    QLineEdit *next = nullptr;
};

} // namespace

TEST_F(MasterLookupTest, F5LetGoInAMarkedFieldOpensItsMasterWithItsValues)
{
    doctor->setEditText("  DR SHARMA ");
    pressF5In(doctor);
    pressF5In(billTo);
    pressF5In(taxType);
    ASSERT_EQ(openedNames(), QStringList({"FrmLedgerEntry", "FrmPartyAddresses", "FrmTaxes"}));
    EXPECT_TRUE(opened[0].values.isEmpty()) << "the doctor's master is handed nothing";
    EXPECT_EQ(opened[1].values, QVariantMap({{OpenValue::ShipToParty, "DR SHARMA"}}));

    // The values are asked for at each F5: the doctor as it reads now.
    doctor->setEditText("DR X");
    pressF5In(billTo);
    EXPECT_EQ(opened.last().values.value(OpenValue::ShipToParty).toString(), "DR X");
    EXPECT_EQ(opened.size(), 4);
}

TEST_F(MasterLookupTest, OnlyF5LetGoInAnEnabledFieldOpensAndOtherKeysStayTheFields)
{
    // A disabled field, a modified F5, an unmarked field and a key held down
    // open nothing.
    taxType->setEnabled(false);
    QTest::keyRelease(taxType, Qt::Key_F5);
    QTest::keyRelease(taxType->lineEdit(), Qt::Key_F5);
    pressF5In(doctor, Qt::ShiftModifier);
    pressF5In(next);
    QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(doctor, &repeated);
    EXPECT_TRUE(opened.isEmpty()) << openedNames().join(", ").toStdString();

    // Enabled again, it opens its master; marked again, it opens the new one
    // only.
    taxType->setEnabled(true);
    pressF5In(taxType);
    markLookup(taxType, "FrmLedgerEntry");
    pressF5In(taxType);
    EXPECT_EQ(openedNames(), QStringList({"FrmTaxes", "FrmLedgerEntry"}));

    // The input filter keeps the other keys: an apostrophe is dropped and
    // Enter moves on to the next field.
    billTo->setFocus();
    billTo->setEditText("");
    QTest::keyClicks(QApplication::focusWidget(), "Ram's");
    EXPECT_EQ(billTo->currentText(), "Rams");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(taxType->hasFocus());
}
