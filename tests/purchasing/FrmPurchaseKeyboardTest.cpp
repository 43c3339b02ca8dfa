#include "PurchaseCounterFixture.h"
#include "widgets/InputFilter.h"
#include "widgets/TypeAheadList.h"
#include "purchasing/FrmPurchase.h"
#include "support/BooksCheck.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>

namespace {

const QDate kKeyedBillDate(2026, 12, 10);

// The purchase window driven as a clerk drives it, by its keys: the counter's
// CETIRIZINE with 40 strips in batch C1, the next purchase id 106. Each case
// is a few steps at the counter and what the file must hold after them.
class FrmPurchaseKeyboardTest : public PurchaseCounterFixture, public ::testing::Test
{
public:
    using DatabaseFixture::count;
    using DatabaseFixture::db;
    using DatabaseFixture::rows;

    FrmPurchaseKeyboardTest()
    {
        stockBatch(40, "C1", "2027-06-01");
        m_state.CurrentUser = QStringLiteral("admin");
        InputFilter::install();
        openWindow();
    }

    void openWindow()
    {
        m_window = new FrmPurchase(m_state);
        m_owner.reset(m_window);
        m_window->setToday(kKeyedBillDate);
        m_window->resize(1366, 768);
        EXPECT_TRUE(activate(m_window));
        settle();
    }
    QWidget *focused() const { return QApplication::focusWidget(); }

    // The box reached, what it holds selected and `typed` typed over it.
    void typeInto(const char *box, const QString &typed)
    {
        QWidget *target = child(m_window, box);
        target->setFocus(Qt::TabFocusReason);
        settle();
        if (auto *combo = qobject_cast<QComboBox *>(target); combo && combo->lineEdit())
            target = combo->lineEdit();
        if (auto *edit = qobject_cast<QLineEdit *>(target))
            edit->selectAll();
        QTest::keyClicks(target, typed);
    }
    // The box typed into and left with Tab, as its leave-action expects.
    void typeAndLeave(const char *box, const QString &typed)
    {
        typeInto(box, typed);
        QTest::keyClick(focused(), Qt::Key_Tab);
        settle();
    }
    // A button reached and pressed with the space bar.
    void press(const char *button)
    {
        child(m_window, button)->setFocus(Qt::TabFocusReason);
        settle();
        QTest::keyClick(focused(), Qt::Key_Space);
        settle();
    }
    // "&New Purchase", the supplier typed.
    void startBill(const QString &supplier)
    {
        press("CmdNewP");
        typeAndLeave("CmbSupplier", supplier);
    }
    // The item picked from the list of every item, then its batch, quantity,
    // MRP and rate typed, and "&Add".
    void addLine(const QString &batch, const QString &quantity)
    {
        typeInto("TxtDescription", QStringLiteral("ceti"));
        QTest::qWait(TypeAheadList::kPauseMs + 100);
        auto *list = child<TypeAheadList>(m_window, "ItemListView");
        ASSERT_TRUE(list->isVisible());
        QTest::keyClick(focused(), Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        settle();
        typeInto("txtBatchNo", batch);
        child<QDateEdit>(m_window, "DTPExp")->setDate(QDate(2028, 1, 1));
        typeInto("TxtQuantity", quantity);
        typeInto("TxtMRP", QStringLiteral("30"));
        typeInto("TxtRate", QStringLiteral("18"));
        press("CmdAdd");
    }
    // The grid's first line picked with the space bar.
    void pickFirstLine()
    {
        auto *grid = child<QTableWidget>(m_window, "MSGrid");
        grid->setFocus(Qt::TabFocusReason);
        grid->setCurrentCell(0, 3);
        QTest::keyClick(grid, Qt::Key_Space);
        settle();
    }
    // Esc and Yes: the window closes without "&Save".
    void escapeAndLeave()
    {
        m_messages.answer(Answer::Yes);
        m_owner.release();
        QPointer<FrmPurchase> closing(m_window);
        QTest::keyClick(focused(), Qt::Key_Escape);
        settle();
        EXPECT_TRUE(closing.isNull());
        m_window = nullptr;
    }
    // Eight strips of batch C7 sold on bill RETAIL R/1.
    void sellEightOfC7()
    {
        exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillType) VALUES (1, 'R/1', 'RETAIL')");
        exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, BatchNo, Quantity)"
             " VALUES (1, 'TAB', 'CET1', 'C7', 8)");
        exec("UPDATE LocationItem SET Quantity = Quantity - 8 WHERE BatchNo = 'C7'");
        exec("UPDATE ItemInfo SET Quantity = Quantity - 8");
    }
    QString batches()
    {
        return rows("SELECT BatchNo, Quantity FROM LocationItem ORDER BY rowid")
            .join(QStringLiteral(", "));
    }

    ScriptedMessages m_messages;
    FrmPurchase *m_window = nullptr;
    std::unique_ptr<FrmPurchase> m_owner;
};

struct KeyboardCase
{
    const char *name;
    std::function<void(FrmPurchaseKeyboardTest &)> steps;
};

class PurchaseAtTheCounter : public FrmPurchaseKeyboardTest,
                             public ::testing::WithParamInterface<KeyboardCase>
{
};

TEST_P(PurchaseAtTheCounter, LeavesOneTruthInTheBooks)
{
    GetParam().steps(*this);
    expectBooksBalance(db());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PurchaseAtTheCounter,
    ::testing::Values(
        // Every row of the purchase names the supplier the window showed.
        KeyboardCase{"TheSupplierTypedOverAfterTheFirstLine",
                     [](FrmPurchaseKeyboardTest &t) {
                         t.startBill(QStringLiteral("Medi Distributors"));
                         t.addLine(QStringLiteral("C7"), QStringLiteral("10"));
                         t.typeAndLeave("CmbSupplier", QStringLiteral("Zenith Pharma"));
                         t.addLine(QStringLiteral("C8"), QStringLiteral("5"));
                         t.escapeAndLeave();
                         EXPECT_EQ(t.rows("SELECT m.SName, p.SName FROM PurchaseMaster m"
                                          " JOIN Purchase p ON p.PID = m.PID"),
                                   QStringList{"Zenith Pharma|Zenith Pharma"});
                         EXPECT_EQ(t.rows("SELECT AccName FROM AccountLedger WHERE Credit > 0"),
                                   QStringList{"Zenith Pharma"});
                     }},
        // The invoice typed after the first line is the purchase's, and no
        // other purchase of the supplier takes it.
        KeyboardCase{"TheInvoiceTypedAfterTheFirstLineThenTypedOnAnother",
                     [](FrmPurchaseKeyboardTest &t) {
                         t.startBill(QStringLiteral("Medi Distributors"));
                         t.addLine(QStringLiteral("C7"), QStringLiteral("10"));
                         t.typeAndLeave("txtInvNo", QStringLiteral("INV-9"));
                         t.addLine(QStringLiteral("C8"), QStringLiteral("5"));
                         t.escapeAndLeave();
                         EXPECT_EQ(t.rows("SELECT PID, InvNo FROM Purchase"),
                                   QStringList{"106|INV-9"});

                         t.openWindow();
                         t.startBill(QStringLiteral("Medi Distributors"));
                         t.typeAndLeave("txtInvNo", QStringLiteral("INV-9"));
                         t.addLine(QStringLiteral("C9"), QStringLiteral("3"));
                         EXPECT_EQ(t.rows("SELECT count(*) FROM Purchase WHERE InvNo = 'INV-9'"),
                                   QStringList{"1"});
                     }},
        // A line whose batch was sold from since gives back no more than the
        // batch holds, changed in quantity or moved to another batch.
        KeyboardCase{"ALineUpdatedAndRenamedAfterASaleFromItsBatch",
                     [](FrmPurchaseKeyboardTest &t) {
                         t.startBill(QStringLiteral("Medi Distributors"));
                         t.addLine(QStringLiteral("C7"), QStringLiteral("10"));
                         t.sellEightOfC7();
                         const QString sold = QStringLiteral(
                             "Batch C7 has been sold from (RETAIL R/1): without this line its"
                             " stock would fall below zero. The line is kept.");
                         t.pickFirstLine();
                         t.typeInto("TxtQuantity", QStringLiteral("2"));
                         t.press("CmdAdd");
                         EXPECT_EQ(t.m_messages.lastShown(), sold);
                         t.pickFirstLine();
                         t.typeInto("txtBatchNo", QStringLiteral("C9"));
                         t.press("CmdAdd");
                         EXPECT_EQ(t.m_messages.shown(), (QStringList{sold, sold}));
                         EXPECT_EQ(t.batches(), QStringLiteral("C1|40, C7|2"));
                     }},
        // Emptied of its last line and kept, the purchase buys nothing and
        // posts nothing: the carrying cost is owed for no goods.
        KeyboardCase{"AnEmptiedPurchaseKept",
                     [](FrmPurchaseKeyboardTest &t) {
                         t.startBill(QStringLiteral("Medi Distributors"));
                         t.addLine(QStringLiteral("C7"), QStringLiteral("10"));
                         t.typeAndLeave("TxtOctroi", QStringLiteral("50"));
                         t.press("cmdSave");
                         ASSERT_EQ(t.count("AccountLedger"), 2);
                         t.pickFirstLine();
                         t.m_messages.answer(Answer::Yes);
                         t.m_messages.answer(Answer::No);
                         t.press("CmdDelete");
                         EXPECT_EQ(t.m_messages.lastShown(), QStringLiteral("Deleted"));
                         t.escapeAndLeave();
                         EXPECT_EQ(t.count("PurchaseMaster"), 1);
                         EXPECT_EQ(t.count("Purchase") + t.count("AccountLedger"), 0);
                     }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
