#include "PagedRowsFixture.h"

#include "core/SafeText.h"
#include "widgets/InputFilter.h"
#include "widgets/TypeAheadList.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The window's own type-ahead flag, as a search window keeps it: set while
// its search box has the focus.
class TypingWhileFocused : public QObject
{
public:
    explicit TypingWhileFocused(QWidget *box) : QObject(box) { box->installEventFilter(this); }
    bool on = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            on = true;
        else if (event->type() == QEvent::FocusOut)
            on = false;
        return false;
    }
};

// A search window over the fixture's rows: the name box, the list under it,
// and two fields after it. Its query is a prefix search on the name.
class TypeAheadListTest : public PagedRowsFixture
{
protected:
    void SetUp() override
    {
        InputFilter::install();
        exec("INSERT INTO PagedRows VALUES (?, ?, 3, 10.5)", {kRows + 1, "O'Brien"});
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        box = field(layout, "txtPatient");
        flag = new TypingWhileFocused(box);
        list = new TypeAheadList(
            db(), box,
            [this](const QString &typed) {
                ++built;
                return TypeAheadList::Query{
                    "SELECT Code, Name, Qty, Amount FROM " + table
                        + " WHERE Name LIKE ? ORDER BY Name",
                    {trimBlanks(typed) + "%"}};
            },
            [this] { return flag->on; }, window.get());
        list->list()->setKeyColumn(0);
        list->setGeometry(0, 0, 500, 400);
        age = field(layout, "txtAge");
        description = field(layout, "TxtDescription");
        window->resize(600, 500);
        ASSERT_TRUE(activate(window.get()));
        box->setFocus();
        ASSERT_TRUE(flag->on);
    }

    void TearDown() override { window.reset(); }

    static QLineEdit *field(QVBoxLayout *layout, const char *name)
    {
        auto *edit = new QLineEdit;
        edit->setObjectName(name);
        layout->addWidget(edit);
        return edit;
    }

    // Types at a person's pace, each key well inside the pause.
    void typeIn(const QString &text) { QTest::keyClicks(box, text, Qt::NoModifier, 20); }
    static void waitPastPause() { QTest::qWait(3 * TypeAheadList::kPauseMs); }

    // Types `text` into the empty box and waits for the list.
    void listFor(const QString &text)
    {
        box->clear();
        QTest::keyClicks(box, text);
        waitPastPause();
        ASSERT_TRUE(list->isVisible());
    }

    QString name(int row) const { return list->list()->value(row, 1).toString(); }

    std::unique_ptr<QWidget> window;
    QLineEdit *box = nullptr;
    QLineEdit *age = nullptr;
    QLineEdit *description = nullptr;
    TypingWhileFocused *flag = nullptr;
    TypeAheadList *list = nullptr;
    QString table = "PagedRows";
    int built = 0;
};

} // namespace

TEST_F(TypeAheadListTest, TypingListsOnceThePauseComesNotAtEveryKey)
{
    typeIn("Item 0001");
    EXPECT_EQ(built, 0) << "no key reads the database";
    EXPECT_FALSE(list->isVisible());
    waitPastPause();
    EXPECT_EQ(built, 1);
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->list()->dataRowCount(), 10);
    EXPECT_EQ(name(0), "Item 00010");

    typeIn("5");
    waitPastPause();
    EXPECT_EQ(built, 2);
    EXPECT_EQ(list->list()->dataRowCount(), 1);
    EXPECT_EQ(name(0), "Item 00015");

    // Numbers stand right, names left.
    for (int column : {0, 1, 2, 3}) {
        const auto alignment =
            Qt::Alignment(list->model()->index(0, column).data(Qt::TextAlignmentRole).toInt());
        EXPECT_EQ(alignment & Qt::AlignHorizontal_Mask,
                  column == 1 ? Qt::AlignLeft : Qt::AlignRight)
            << column;
    }

    // An empty box lists every row, read a page at a time: the first page
    // alone, with nothing counted ahead, and a page more each time the list
    // is scrolled to its end.
    box->clear();
    waitPastPause();
    EXPECT_EQ(built, 3);
    const int page = list->list()->dataRowCount();
    ASSERT_GT(page, 0);
    ASSERT_LT(page, kRows);
    EXPECT_EQ(list->list()->rowsRead(), page);
    list->grab();
    list->scrollToBottom();
    QCoreApplication::processEvents();
    EXPECT_EQ(list->list()->dataRowCount(), 2 * page);
    EXPECT_LE(list->list()->rowsRead(), 2 * page);
    for (int scrolls = 0; list->list()->canFetchMore({}) && scrolls < kRows; ++scrolls) {
        list->scrollToBottom();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(list->list()->dataRowCount(), kRows + 1);
    EXPECT_EQ(name(2500), "Item 02501");

    // Text written while the flag is clear (a pick, a stored bill) lists
    // nothing.
    age->setFocus();
    EXPECT_FALSE(flag->on);
    box->setText("Item 02");
    waitPastPause();
    EXPECT_EQ(built, 3);
}

TEST_F(TypeAheadListTest, AnApostropheInTheSearchBreaksNothing)
{
    ScriptedMessages messages;
    struct Case
    {
        bool keepsApostrophe;
        QString boxReads;
        int rows;
    };
    const Case cases[] = {
        {false, "OB", 0}, // the input filter drops the typed apostrophe
        {true, "O'B", 1},
    };
    for (const Case &c : cases) {
        InputFilter::keepApostrophe(box, c.keepsApostrophe);
        listFor("O'B");
        EXPECT_EQ(box->text(), c.boxReads);
        EXPECT_TRUE(list->list()->ok()) << list->list()->error().toStdString();
        EXPECT_EQ(list->list()->dataRowCount(), c.rows) << c.boxReads.toStdString();
    }
    EXPECT_EQ(name(0), "O'Brien");
    QApplication::processEvents();
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(TypeAheadListTest, KeysMoveIntoTheListPickAndHideIt)
{
    QSignalSpy picked(list, &TypeAheadList::picked);
    // The window answers a pick as a search window does: on to the next box.
    QObject::connect(list, &TypeAheadList::picked, description,
                     [this] { description->setFocus(); });
    auto pickedName = [&] { return picked.last().at(1).toList().value(1).toString(); };

    // With no list shown, Enter moves on as in any field.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(age->hasFocus());
    box->setFocus();

    // Down into the list, a row down, Enter picks it.
    listFor("Item 0001");
    QTest::keyClick(box, Qt::Key_Down);
    ASSERT_TRUE(list->hasFocus());
    EXPECT_EQ(list->currentIndex().row(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.last().at(0).toInt(), codeAt(10));
    EXPECT_EQ(pickedName(), "Item 00011");
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(description->hasFocus());

    // Enter in the box goes into the list too; a double click picks.
    box->setFocus();
    listFor("Item 0002");
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(list->hasFocus());
    const QRect third = list->visualRect(list->model()->index(2, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, third.center());
    ASSERT_EQ(picked.count(), 2);
    EXPECT_EQ(pickedName(), "Item 00022");
    EXPECT_FALSE(list->isVisible());

    // Enter in a list of no rows picks nothing and still hides it.
    box->setFocus();
    listFor("Nobody");
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Enter);
    ASSERT_EQ(picked.count(), 3);
    EXPECT_FALSE(picked.last().at(0).isValid());
    EXPECT_TRUE(picked.last().at(1).toList().isEmpty());
    EXPECT_FALSE(list->isVisible());

    // Right arrow in the list hides it and goes back to the box.
    box->setFocus();
    listFor("Item 0003");
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Right);
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(box->hasFocus());

    // Leaving for another field hides it, from the box or from the list;
    // with no list, Down moves on as Tab.
    listFor("Item 0004");
    age->setFocus();
    EXPECT_FALSE(list->isVisible());
    box->setFocus();
    listFor("Item 0005");
    QTest::keyClick(box, Qt::Key_Down);
    description->setFocus();
    EXPECT_FALSE(list->isVisible());
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_TRUE(age->hasFocus());
    EXPECT_EQ(picked.count(), 3);
}

TEST_F(TypeAheadListTest, AFailedSearchShowsItsFailure)
{
    ScriptedMessages messages;
    table = "NoSuchPatients";
    listFor("Item");
    EXPECT_FALSE(list->list()->ok());
    EXPECT_EQ(list->list()->dataRowCount(), 0);
    QApplication::processEvents();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.lastShown().contains("no such table: NoSuchPatients"))
        << messages.lastShown().toStdString();
}
