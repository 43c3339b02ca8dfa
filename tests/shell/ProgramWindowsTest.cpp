// Every registered window as a shopkeeper meets it: hosted by the main window
// on a laptop's screen of 1366 x 768 (the offscreen screen of this test
// binary), read, typed into and walked with Enter.
#include "accounts/FrmPartyAddresses.h"
#include "books/DocumentOpener.h"
#include "core/AppState.h"
#include "core/OpenValue.h"
#include "core/Startup.h"
#include "print/Report.h"
#include "widgets/FigureColumns.h"
#include "widgets/InputFilter.h"
#include "widgets/OpenedWithValues.h"
#include "widgets/ReportForm.h"
#include "widgets/ReportPreview.h"
#include "widgets/TypeAheadList.h"
#include "widgets/WindowHelpers.h"
#include "widgets/WindowRegistry.h"
#include "purchasing/FrmPDiAlog.h"
#include "purchasing/FrmPurchase.h"
#include "shell/FrmLogin.h"
#include "shell/FrmMain.h"
#include "shell/ProgramWindows.h"
#include "support/ScriptedMessages.h"
#include "support/SpreadsheetCapture.h"
#include "support/TestDatabase.h"
#include "support/WindowProbe.h"
#include "vouchers/VoucherLinks.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

// QtCore's table of hooks for tools that follow every object (its slots 3
// and 4 are told of each QObject made and destroyed).
extern Q_CORE_EXPORT quintptr qtHookData[];

namespace {

QString describe(const QWidget *w, const QString &text)
{
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QLatin1String(w->metaObject()->className()), w->objectName(), text);
}

// The width a push button needs to show its caption whole: the caption as
// drawn (a mnemonic's & is not), its icon, and the style's padding.
int neededWidth(const QPushButton *button)
{
    QStyleOptionButton empty;
    empty.initFrom(button);
    empty.features = QStyleOptionButton::None;
    const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    int width = text.width();
    if (!button->icon().isNull())
        width += button->iconSize().width() + 4;
    return button->style()
        ->sizeFromContents(QStyle::CT_PushButton, &empty, QSize(width, text.height()), button)
        .width();
}

// Every label, button, check box, radio button and frame of `window` shown
// narrower than its text, and every list caption wider than its column.
QStringList clipped(QWidget *window)
{
    QStringList found;
    const auto note = [&](const QWidget *w, const QString &text, int has, int needs) {
        found << QStringLiteral("%1: %2 < %3").arg(describe(w, text)).arg(has).arg(needs);
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->text().isEmpty())
                continue;
            if (label->wordWrap()) {
                const int needs = label->heightForWidth(label->width());
                if (label->height() < needs)
                    note(label, label->text(), label->height(), needs);
            } else if (label->width() < label->minimumSizeHint().width()) {
                note(label, label->text(), label->width(), label->minimumSizeHint().width());
            }
        } else if (auto *button = qobject_cast<QPushButton *>(w)) {
            if (!button->text().isEmpty() && button->width() < neededWidth(button))
                note(button, button->text(), button->width(), neededWidth(button));
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            const auto *option = static_cast<QAbstractButton *>(w);
            if (option->width() < option->minimumSizeHint().width())
                note(option, option->text(), option->width(), option->minimumSizeHint().width());
        } else if (auto *frame = qobject_cast<QGroupBox *>(w)) {
            if (frame->width() < frame->minimumSizeHint().width())
                note(frame, frame->title(), frame->width(), frame->minimumSizeHint().width());
        } else if (auto *header = qobject_cast<QHeaderView *>(w)) {
            if (header->orientation() != Qt::Horizontal || !header->model())
                continue;
            for (int section = 0; section < header->count(); ++section) {
                const QString caption =
                    header->model()->headerData(section, Qt::Horizontal).toString();
                if (header->isSectionHidden(section) || caption.trimmed().isEmpty())
                    continue;
                if (header->sectionSize(section) < header->sectionSizeHint(section))
                    note(header->parentWidget(), caption, header->sectionSize(section),
                         header->sectionSizeHint(section));
            }
        } else if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            // A figure in view is never cut: a number cut short is a wrong one.
            QAbstractItemModel *model = view->model();
            for (int row = 0; model && row < qMin(model->rowCount(), 40); ++row) {
                for (int column = 0; column < model->columnCount(); ++column) {
                    const QModelIndex cell = model->index(row, column);
                    const QString text = cell.data().toString().trimmed();
                    const QRect rect = view->visualRect(cell);
                    if (rect.isEmpty() || !view->viewport()->rect().intersects(rect)
                        || !FigureColumns::isFigure(text))
                        continue;
                    const QVariant font = cell.data(Qt::FontRole);
                    const int needs = (font.canConvert<QFont>() ? QFontMetrics(font.value<QFont>())
                                                                : view->fontMetrics())
                                          .horizontalAdvance(text);
                    if (rect.width() < needs)
                        note(view, text, rect.width(), needs);
                }
            }
        }
    }
    return found;
}

// A control the user types into or picks with: not a button, not a list.
bool isField(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QPlainTextEdit *>(w)
           || qobject_cast<const QTextEdit *>(w) || qobject_cast<const QCheckBox *>(w)
           || qobject_cast<const QRadioButton *>(w);
}

// The field a focused widget is part of: the combo box of its edit part or of
// its open list, the spin box of its edit part.
QWidget *fieldOf(QWidget *w)
{
    if (!w)
        return nullptr;
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p))
            return p;
        if (p->isWindow() && p->windowType() != Qt::Popup)
            break;
    }
    return w;
}

bool takesFocus(const QWidget *w, const QWidget *window)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled()
           && w->isVisibleTo(window) && !w->focusProxy() && isField(w)
           && !qobject_cast<const QComboBox *>(w->parentWidget())
           && !qobject_cast<const QAbstractSpinBox *>(w->parentWidget());
}

// The fields of `window` in its tab chain that can take the focus now. The
// option buttons of one group are one stop, as Tab knows them: the first of
// them (the arrow keys move between them).
QList<QWidget *> tabChain(QWidget *window)
{
    QList<QWidget *> chain;
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (!window->isAncestorOf(w) || !takesFocus(w, window) || chain.contains(w))
            continue;
        const auto *option = qobject_cast<QRadioButton *>(w);
        const bool groupSeen = option && option->autoExclusive()
                               && std::any_of(chain.begin(), chain.end(), [&](QWidget *seen) {
                                      return qobject_cast<QRadioButton *>(seen)
                                             && seen->parentWidget() == w->parentWidget();
                                  });
        if (groupSeen)
            continue;
        // A group of options is one stop, where the option chosen stands.
        QWidget *stop = w;
        if (option && option->autoExclusive()) {
            for (QRadioButton *other : optionsOf(const_cast<QRadioButton *>(option)))
                if (other->isChecked() && takesFocus(other, window))
                    stop = other;
        }
        chain << stop;
    }
    return chain;
}

// Whether `chain` takes its fields in the order they stand on screen, top to
// bottom and left to right as laid out: wherever a gap runs from top to
// bottom between the fields, the chain takes those on its left first; or
// wherever a gap runs across, those above it first; each side read the same
// way within. Fields in a grid may so be taken column by column or row by
// row (passedOver finds a column left while a field below waits).
bool followsScreen(QWidget *window, const QList<QWidget *> &chain)
{
    if (chain.size() <= 1)
        return true;
    const auto place = [window](QWidget *w) {
        return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    };
    bool gapFound = false;
    for (bool acrossX : {true, false}) {
        const auto start = [&](QWidget *w) { return acrossX ? place(w).left() : place(w).top(); };
        const auto end = [&](QWidget *w) { return acrossX ? place(w).right() : place(w).bottom(); };
        QList<QWidget *> sorted = chain;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](QWidget *a, QWidget *b) { return start(a) < start(b); });
        int reached = end(sorted.first());
        for (qsizetype i = 1; i < sorted.size(); ++i) {
            if (start(sorted.at(i)) > reached) {
                gapFound = true;
                const QList<QWidget *> before = chain.mid(0, i);
                if (std::is_permutation(before.begin(), before.end(), sorted.begin())
                    && followsScreen(window, before) && followsScreen(window, chain.mid(i)))
                    return true;
            }
            reached = std::max(reached, end(sorted.at(i)));
        }
    }
    if (gapFound)
        return false;
    // Fields that overlap across and down: from the top.
    return std::is_sorted(chain.begin(), chain.end(),
                          [&](QWidget *a, QWidget *b) { return place(a).top() < place(b).top(); });
}

// The first step of `chain` that passes over a field standing right below
// the one it leaves, as "from -> to (passing over)"; empty when there is none.
// A step across to the next field of the same row is no such step, nor is the
// step from the last field of a row to the next row.
std::string passedOver(QWidget *window, const QList<QWidget *> &chain)
{
    const auto place = [window](QWidget *w) {
        return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    };
    const auto sameRow = [&](QWidget *a, QWidget *b) {
        return place(a).top() <= place(b).bottom() && place(b).top() <= place(a).bottom();
    };
    for (qsizetype i = 0; i + 1 < chain.size(); ++i) {
        QWidget *from = chain.at(i);
        QWidget *to = chain.at(i + 1);
        const QList<QWidget *> ahead = chain.mid(i + 1);
        if (sameRow(from, to) && place(to).left() > place(from).right())
            continue;
        const bool rowDone = std::none_of(ahead.begin(), ahead.end(), [&](QWidget *w) {
            return sameRow(from, w) && place(w).left() > place(from).right();
        });
        if (rowDone && place(to).top() > place(from).bottom())
            continue;
        QWidget *below = nullptr;
        for (QWidget *w : ahead) {
            const QRect r = place(w);
            if (r.top() > place(from).bottom() && r.left() <= place(from).right()
                && place(from).left() <= r.right() && (!below || r.top() < place(below).top()))
                below = w;
        }
        if (below && below != to)
            return (from->objectName() + QStringLiteral(" -> ") + to->objectName()
                    + QStringLiteral(" (passing over ") + below->objectName() + QStringLiteral(")"))
                .toStdString();
    }
    return {};
}

// The object names, as one text the failures print; with `window`, each
// with its place.
std::string names(const QList<QWidget *> &widgets, QWidget *window = nullptr)
{
    QStringList names;
    for (const QWidget *w : widgets) {
        const QPoint at = window ? w->mapTo(window, QPoint(0, 0)) : QPoint();
        names << (window ? QStringLiteral("%1 (%2,%3)").arg(w->objectName()).arg(at.x()).arg(at.y())
                         : w->objectName());
    }
    return names.join(QStringLiteral(", ")).toStdString();
}

std::string focusName()
{
    QWidget *field = fieldOf(QApplication::focusWidget());
    return field ? field->objectName().toStdString() : "(nothing)";
}

QColor base(const QWidget *w)
{
    return w->palette().color(QPalette::Base);
}

// Shows each message in a real box that closes itself, so the window behind
// loses its activation as with a user at the keyboard. The window system
// gives it back later, after the program has gone on (reactivate()).
class RealBoxes : public MessageSink
{
public:
    RealBoxes() { m_previous = Messages::setSink(this); }
    ~RealBoxes() override { Messages::setSink(m_previous); }

    void show(MessageKind, const QString &text, const QString &) override
    {
        m_shown << text;
        QWidget *behind = QApplication::activeWindow();
        QMessageBox box(QMessageBox::Information, QStringLiteral("Quorry Tesselin"), text,
                        QMessageBox::Ok, behind);
        QTimer::singleShot(0, &box, [&box] {
            QApplication::setActiveWindow(&box);
            box.accept();
        });
        box.exec();
        m_behind = behind;
    }
    // The window system activates the window behind the last box again.
    void reactivate()
    {
        if (m_behind)
            QApplication::setActiveWindow(m_behind);
        settle();
    }
    // A question comes up as a real box over the window and is answered No
    // when `realQuestions` is set; otherwise Yes at once.
    Answer ask(const QString &text, const QString &, bool) override
    {
        m_shown << text;
        if (!realQuestions)
            return Answer::Yes;
        QWidget *behind = QApplication::activeWindow();
        QMessageBox box(QMessageBox::Question, QStringLiteral("Quorry Tesselin"), text,
                        QMessageBox::Yes | QMessageBox::No, behind);
        QTimer::singleShot(0, &box, [&box] {
            QApplication::setActiveWindow(&box);
            box.done(QMessageBox::No);
        });
        box.exec();
        m_behind = behind;
        return Answer::No;
    }
    bool realQuestions = false;

    const QStringList &shown() const { return m_shown; }

private:
    MessageSink *m_previous = nullptr;
    QPointer<QWidget> m_behind;
    QStringList m_shown;
};

// Every QObject made while it lives and not yet destroyed, in the order
// made, parented or not: what a closed window leaves behind shows here even
// where no widget tree holds it.
class LiveObjects
{
public:
    LiveObjects()
    {
        s_live = this;
        m_previousAdd = qtHookData[kAddObject];
        m_previousRemove = qtHookData[kRemoveObject];
        qtHookData[kAddObject] = reinterpret_cast<quintptr>(&added);
        qtHookData[kRemoveObject] = reinterpret_cast<quintptr>(&removed);
    }
    ~LiveObjects()
    {
        qtHookData[kAddObject] = m_previousAdd;
        qtHookData[kRemoveObject] = m_previousRemove;
        s_live = nullptr;
    }
    LiveObjects(const LiveObjects &) = delete;
    LiveObjects &operator=(const LiveObjects &) = delete;

    // A mark: the objects made after it are those made since.
    quint64 mark() const
    {
        std::lock_guard lock(m_mutex);
        return m_made;
    }
    // The objects made since `mark` and still alive, by class and name.
    QStringList since(quint64 mark) const
    {
        std::lock_guard lock(m_mutex);
        QStringList found;
        for (auto it = m_objects.cbegin(); it != m_objects.cend(); ++it) {
            if (it.value() <= mark)
                continue;
            QObject *object = it.key();
            found << QStringLiteral("%1 \"%2\" in %3")
                         .arg(QLatin1String(object->metaObject()->className()), object->objectName(),
                              object->parent() ? QLatin1String(object->parent()->metaObject()->className())
                                               : QLatin1String("none"));
        }
        found.sort();
        return found;
    }

private:
    static constexpr int kAddObject = 3;
    static constexpr int kRemoveObject = 4;

    static void added(QObject *object)
    {
        std::lock_guard lock(s_live->m_mutex);
        s_live->m_objects.insert(object, ++s_live->m_made);
    }
    static void removed(QObject *object)
    {
        std::lock_guard lock(s_live->m_mutex);
        s_live->m_objects.remove(object);
    }

    static inline LiveObjects *s_live = nullptr;
    mutable std::mutex m_mutex;
    QHash<QObject *, quint64> m_objects;
    quint64 m_made = 0;
    quintptr m_previousAdd = 0;
    quintptr m_previousRemove = 0;
};

} // namespace

class ProgramWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InputFilter::install(); // as the program runs
        FigureColumns::install();
        AppState &state = appState();
        state.AppFolder = fixture.folder();
        ASSERT_TRUE(OpenDatabase(state).ok());
        // A works with a production godown, where the production window
        // opens (without one it sends the user to the godowns and closes).
        ASSERT_TRUE(state.db().exec(
            QStringLiteral("INSERT INTO Location VALUES ('Works', '', '', 'No', 'Yes')")));
        WindowRegistry::instance().clear();
        registerProgramWindows();
    }

    void TearDown() override
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        if (main)
            main->mdiArea()->closeAllSubWindows();
        settle();
        main.reset();
        WindowRegistry::instance().clear();
        AppState &state = appState();
        state.LoggedIn = false;
        state.DbConnection.reset();
    }

    // The program's main window, shown maximised (or left at its restored
    // size, as where no window manager maximises it), the administrator
    // logged in, the side bar in its place.
    void startProgram(bool maximised = true)
    {
        main = std::make_unique<FrmMain>(appState());
        main->applyLoggedOffMenus();
        if (maximised)
            main->showMaximized();
        else
            main->show();
        settle();
        FrmLogin *login = main->loginDialog();
        ASSERT_NE(login, nullptr);
        login->txtUser()->setText(QStringLiteral("admin"));
        login->txtPassword()->setText(QStringLiteral("admin"));
        login->cmdOK()->click();
        settle();
        ASSERT_TRUE(appState().LoggedIn);
        // The login's expiry list is closed once listed: each window is
        // looked at alone in the document area.
        if (QWidget *expiry = WindowRegistry::instance().find(QStringLiteral("frmReports"))) {
            ASSERT_TRUE(finishRun(expiry));
            closeWindow(expiry);
            settle();
        }
        ASSERT_TRUE(activate(main.get()));
    }

    // Opens the window as the menus do. A window of its own (the ship-to
    // window) shows for a party.
    QWidget *open(const QString &name, QVariantMap values = {})
    {
        const QWidgetList before = QApplication::topLevelWidgets();
        if (name == QLatin1String("FrmPartyAddresses"))
            values.insert(OpenValue::ShipToParty, QStringLiteral("Ram Traders"));
        QWidget *window = WindowRegistry::instance().open(name, values);
        settle();
        for (QWidget *shown : QApplication::topLevelWidgets()) {
            if (!window && !before.contains(shown) && shown->isVisible()) {
                window = shown;
                EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << name.toStdString();
            }
        }
        return window;
    }

    void close(QWidget *window)
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        const bool own = window->isWindow();
        closeWindow(window);
        // The window system makes the main window active again.
        if (own && main)
            QApplication::setActiveWindow(main.get());
        settle();
    }

    TestDatabase fixture;
    ScriptedMessages messages;
    std::unique_ptr<FrmMain> main;
};

TEST_F(ProgramWindows, NothingIsClippedOnALaptopsScreen)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
    // Long figures in the lists the windows open on.
    Database &db = appState().db();
    ASSERT_TRUE(db.exec("INSERT INTO Tax (description, tax) VALUES ('GST 28', 28)"));
    ASSERT_TRUE(db.exec("INSERT INTO ItemInfo (ItemCode, Category, Description, ItemUnit,"
                        " Quantity, Rate, PurchaseRate, Tax) VALUES ('LONG1', 'TABLETS',"
                        " 'PARACETAMOL AND CAFFEINE EXTRA STRENGTH 650', 'BOTTLE 100ML',"
                        " 9999999.5, 99999999.99, 88888888.88, 'GST 28')"));
    ASSERT_TRUE(db.exec("INSERT INTO LedgerGroup (Name, GroupName, OpeningBal, CreditLimit)"
                        " VALUES ('SHARMA MEDICAL AND GENERAL STORES', 'Sundry Debtors',"
                        " 5000000.75, 99999999.99)"));
    // Maximised, every window fits the document area whole. Left at its
    // restored size, the main window is smaller than some windows: they keep
    // their size and the area scrolls, but none is squeezed.
    for (const bool maximised : {true, false}) {
        SCOPED_TRACE(maximised ? "maximised" : "at the restored size");
        startProgram(maximised);
        QStringList windows = WindowRegistry::instance().names();
        windows.sort();
        for (const QString &name : windows) {
            QWidget *window = open(name);
            ASSERT_NE(window, nullptr) << name.toStdString();
            const QStringList cut = clipped(window);
            EXPECT_TRUE(cut.isEmpty())
                << name.toStdString() << ":\n  " << cut.join(QStringLiteral("\n  ")).toStdString();
            if (window->isWindow()) {
                EXPECT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry()))
                    << name.toStdString();
            } else if (maximised) {
                auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
                ASSERT_NE(sub, nullptr) << name.toStdString();
                EXPECT_TRUE(main->mdiArea()->viewport()->rect().contains(sub->geometry()))
                    << name.toStdString();
            }
            close(window);
        }
        main->mdiArea()->closeAllSubWindows();
        main.reset();
        settle();
    }
}

// A shopkeeper opens and closes windows all day: a window closed takes every
// widget and object it made with it, or each later opening would carry them.
// What Qt keeps of the last window alone (the gestures of its scroll areas,
// until the next window's) is replaced, not added to: three openings may
// leave no more than one.
TEST_F(ProgramWindows, AClosedWindowLeavesNothingBehind)
{
    startProgram();
    LiveObjects live;
    QStringList windows = WindowRegistry::instance().names();
    windows.sort();
    for (const QString &name : windows) {
        SCOPED_TRACE(name.toStdString());
        const auto openAndClose = [&](int times) {
            for (int round = 0; round < times; ++round) {
                QWidget *window = open(name);
                ASSERT_NE(window, nullptr);
                close(window);
            }
        };
        // The first opening may make what the program keeps for good (a
        // plugin, a font's glyphs).
        openAndClose(1);
        const quint64 mark = live.mark();
        const qsizetype widgets = QApplication::allWidgets().size();
        // A timer a closing started (the keyboard given back to the window
        // behind) ends by itself.
        const auto leftWhenSettled = [&](qsizetype atMost) {
            (void)QTest::qWaitFor([&] { return live.since(mark).size() <= atMost; }, 1000);
            return live.since(mark);
        };
        openAndClose(1);
        const QStringList once = leftWhenSettled(0);
        EXPECT_EQ(QApplication::allWidgets().size(), widgets);
        openAndClose(2);
        const QStringList thrice = leftWhenSettled(once.size());
        EXPECT_LE(thrice.size(), once.size()) << thrice.join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(QApplication::allWidgets().size(), widgets);
    }
}

TEST_F(ProgramWindows, AReportPreviewFitsTheScreen)
{
    startProgram();
    Print::Report report(QStringLiteral("Stock List"));
    for (int line = 1; line <= 80; ++line)
        report.addBand().appendText(QStringLiteral("Item %1").arg(line),
                                    Print::font(QStringLiteral("Arial"), 10));
    ReportPreview *preview = ReportPreview::open(report, main.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    const QRect screen = preview->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(preview->frameGeometry()))
        << preview->frameGeometry().width() << "x" << preview->frameGeometry().height() << "+"
        << preview->frameGeometry().x() << "+" << preview->frameGeometry().y();
    EXPECT_TRUE(clipped(preview).isEmpty());
    preview->close();
}

// The entry windows: the focus where the user starts typing, and Enter moving
// through the fields in the order they stand on screen.
struct EntryWindow
{
    const char *name;
    const char *startButton; // the button that opens the fields, when they open closed
    const char *firstField;
};

TEST_F(ProgramWindows, TheFocusStartsInTheFirstFieldAndEnterFollowsTheScreen)
{
    const EntryWindow windows[] = {
        {"FrmUnitMaster", nullptr, "TxtUnit"},
        {"FrmTaxes", nullptr, "TxtDescription"},
        {"FrmLocation", nullptr, "TxtLocation"},
        {"FrmItems", "CmdAdd", "CmbCategory"},
        {"frmItemProduct", nullptr, "CmbCategory"},
        {"FrmLedgerEntry", "CmdAdd", "Combo1"},
        {"frmNewGroup", nullptr, "txtgName"},
        {"FrmSupplier", "CmdAdd", "TxtName"},
        {"FrmAddressBook", nullptr, "TxtCompanyName"},
        {"FrmPartyAddresses", nullptr, "TxtShipCity"},
        {"FrmEnvelop", nullptr, "CmbCustomer"},
        {"FrmCompanyInfo", nullptr, "TxtCompanyName"},
        {"FrmNewUser", nullptr, "CmbUserName"},
        {"frmFinancialYear", nullptr, "DTPFrom"},
        {"FrmAddProducts", nullptr, "DTPDate"},
        {"FrmSalesOrder", nullptr, "CmbPurchaseOrder"},
        {"frmPayment", nullptr, "DTPDate"},
        {"FrmReceiptS", nullptr, "DTPDate"},
        {"frmContra", nullptr, "DTPDate"},
        {"frmJournal", nullptr, "DTPDate"},
        {"frmDebitNote", nullptr, "DTPDate"},
        {"frmCreditNote", nullptr, "DTPDate"},
        {"FrmPaymentMade", nullptr, "TxtRecieptNo"},
        {"FrmCashInHand", nullptr, "DtpDate"},
        {"FrmPurchaseOrder", "CmdNewPurchaseOrder", "CmbShowITems"},
        {"frmCompReplacement", nullptr, "CmbslipNo"},
    };
    startProgram();
    for (const EntryWindow &entry : windows) {
        SCOPED_TRACE(entry.name);
        QWidget *window = open(QLatin1String(entry.name));
        ASSERT_NE(window, nullptr);
        if (entry.startButton) {
            // Opened for browsing: the fields are closed, and the button that
            // opens them has the focus, so Enter starts typing.
            EXPECT_EQ(focusName(), std::string(entry.startButton));
            click(window, entry.startButton);
            settle();
        }
        EXPECT_EQ(focusName(), std::string(entry.firstField));

        const QList<QWidget *> chain = tabChain(window);
        ASSERT_FALSE(chain.isEmpty());
        EXPECT_EQ(chain.first()->objectName().toStdString(), entry.firstField);
        EXPECT_TRUE(followsScreen(window, chain)) << names(chain, window);
        EXPECT_EQ(passedOver(window, chain), "") << names(chain, window);

        // Enter (Tab in a box of several lines) from field to field, up to a
        // field where Enter presses a button (saves) by design.
        QList<QWidget *> walked{fieldOf(QApplication::focusWidget())};
        while (walked.size() < chain.size() && !defaultButtonOf(walked.last())) {
            const bool lines = qobject_cast<QPlainTextEdit *>(walked.last())
                               || qobject_cast<QTextEdit *>(walked.last());
            QTest::keyClick(QApplication::focusWidget(), lines ? Qt::Key_Tab : Qt::Key_Return);
            settle();
            QWidget *now = fieldOf(QApplication::focusWidget());
            if (!now || !isField(now))
                break;
            walked << now;
        }
        EXPECT_EQ(names(walked), names(chain.mid(0, walked.size())));
        // The walk ends at the last field, at a field where Enter saves, or
        // where the chain goes on to the buttons.
        EXPECT_TRUE(walked.size() == chain.size() || defaultButtonOf(walked.last())
                    || qobject_cast<QPushButton *>(QApplication::focusWidget()))
            << "Enter stopped at " << walked.last()->objectName().toStdString();
        close(window);
    }
}

// A small window opened in front of the maximised ledger keeps its size; when
// it closes, the ledger has the keyboard again: after a save closed its
// fields, Esc reaches it and closes it.
TEST_F(ProgramWindows, TheWindowBehindTakesTheKeyboardBack)
{
    startProgram();
    QWidget *ledger = open(QStringLiteral("FrmLedgerEntry"));
    ASSERT_NE(ledger, nullptr);
    QPointer<QMdiSubWindow> ledgerSub = qobject_cast<QMdiSubWindow *>(ledger->parentWidget());
    ASSERT_TRUE(ledgerSub && ledgerSub->isMaximized());
    click(ledger, "CmdAdd");
    child<QWidget>(ledger, "TxtMaxDays")->setFocus();
    messages.answer(Answer::Yes); // "Want to continue?"
    click(ledger, "CmdCancel"); // the fields close under the focus

    QWidget *units = open(QStringLiteral("FrmUnitMaster"));
    ASSERT_NE(units, nullptr);
    auto *unitsSub = qobject_cast<QMdiSubWindow *>(units->parentWidget());
    EXPECT_FALSE(unitsSub->isMaximized());
    EXPECT_EQ(unitsSub->size(), unitsSub->minimumSize()) << "a window of fixed size";
    EXPECT_EQ(focusName(), "TxtUnit");
    close(units);

    EXPECT_EQ(main->mdiArea()->activeSubWindow(), ledgerSub.data());
    EXPECT_EQ(focusName(), "CmdAdd");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(ledgerSub.isNull()) << "Esc closed the ledger";
}

TEST_F(ProgramWindows, TheFocusColourLeavesThePasswordAfterAFailedLogin)
{
    FrmLogin login(appState());
    ASSERT_TRUE(login.load().ok());
    ASSERT_TRUE(activate(&login));
    const QColor plain = base(login.txtPassword());
    RealBoxes boxes;

    login.txtUser()->setText(QStringLiteral("admin"));
    login.txtPassword()->setFocus();
    QTest::keyClicks(login.txtPassword(), QStringLiteral("wrong"));
    EXPECT_EQ(base(login.txtPassword()), InputFilter::focusColour());
    QTest::keyClick(login.txtPassword(), Qt::Key_Return);
    boxes.reactivate();

    EXPECT_EQ(boxes.shown().join(QLatin1Char('|')).toStdString(),
              "Invalid User Name Or Password, try again!");
    EXPECT_TRUE(login.txtUser()->hasFocus());
    EXPECT_EQ(base(login.txtUser()), InputFilter::focusColour());
    EXPECT_EQ(base(login.txtPassword()), plain);
}

TEST_F(ProgramWindows, TheFocusColourLeavesAFieldTheSaveCloses)
{
    startProgram();
    QWidget *ledger = open(QStringLiteral("FrmLedgerEntry"));
    ASSERT_NE(ledger, nullptr);
    click(ledger, "CmdAdd");
    auto *group = child<QComboBox>(ledger, "Combo1");
    ASSERT_GT(group->count(), 0);
    type(ledger, "Combo1", group->itemText(0));
    type(ledger, "TxtName", QStringLiteral("Ram Traders"));
    type(ledger, "TxtCity", QStringLiteral("Agra"));
    type(ledger, "TxtAddress", QStringLiteral("12 Mall Road"));
    auto *discount = child<QLineEdit>(ledger, "TxtMaxDays");
    const QColor plain = discount->palette().color(QPalette::Disabled, QPalette::Base);
    discount->setFocus();
    EXPECT_EQ(base(discount), InputFilter::focusColour());

    RealBoxes boxes;
    QTest::keyClick(discount, Qt::Key_Return); // from the last field Enter saves
    boxes.reactivate();
    EXPECT_EQ(boxes.shown().join(QLatin1Char('|')).toStdString(), "Saved!");
    EXPECT_FALSE(discount->isEnabled());
    EXPECT_EQ(base(discount), plain) << "shown as any closed field";
    // The window has the keyboard again: Enter adds the next, Esc closes it.
    EXPECT_EQ(focusName(), "CmdAdd");
}

// F5 in the sale bill's doctor box is how a doctor not yet an account is
// added: the ledger window comes to the front and keeps the keyboard, with
// no "Please Select from List!" pulling the user back to the bill.
TEST_F(ProgramWindows, F5InTheDoctorBoxBringsTheLedgerWindowToTheFront)
{
    startProgram();
    QWidget *sale = open(QStringLiteral("FrmSales"));
    ASSERT_NE(sale, nullptr);
    child(sale, "CmbCustomer")->setFocus();
    settle();
    QTest::keyClicks(QApplication::focusWidget(), "DR NEW");
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_F5);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_F5);
    settle();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.lastShown().toStdString();
    QMdiSubWindow *front = main->mdiArea()->activeSubWindow();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->widget()->objectName(), "FrmLedgerEntry");
    EXPECT_TRUE(front->isAncestorOf(QApplication::focusWidget()));
}

// Each opener that hands values, driven as the user drives it (a window) or
// as the ledgers call it: the values arrive, and the opened window shows what
// they name. A value the opened window does not take fails the test (the
// test main's report).
struct Handing
{
    const char *opener; // a window, or what opens by name without one
    const char *opened;
    std::function<void(QWidget *opener)> use;
    std::function<void(QWidget *opened)> arrived;
};

TEST_F(ProgramWindows, EachOpenersValuesArriveInTheWindowItOpens)
{
    Database &db = appState().db();
    for (const char *sql : {
             // Purchase 101 of Medi Distributors, invoice M-1, with one line;
             // order PO1 still pending.
             "INSERT INTO LedgerGroup (Name, GroupName) VALUES ('Medi Distributors',"
             " 'Sundry Creditors'), ('DR SHARMA', 'Doctor'), ('DR RAO', 'Doctor')",
             "INSERT INTO ItemInfo (Category, ItemCode, Description, ItemUnit, Quantity, Rate,"
             " PurchaseRate, Tax) VALUES ('TAB', 'X1', 'XYLO TAB', 'STRIP', 10, 90, 20, '')",
             "INSERT INTO PurchaseMaster (PID, PDate, SName, PONo, Location)"
             " VALUES (101, '2026-12-01', 'Medi Distributors', '', 'Works')",
             "INSERT INTO PurchaseItems (PID, Category, ItemCode, Quantity, Rate, Unit, TaxVal,"
             " TotTax, Total, MRP, ExpDate, BatchNo, FreeQty) VALUES (101, 'TAB', 'X1', 10, 20,"
             " 'STRIP', '', 0, 200, 90, '2027-10-01', 'XB1', 0)",
             "INSERT INTO Purchase (PID, PDate, SName, NetAmount, InvNo)"
             " VALUES (101, '2026-12-01', 'Medi Distributors', 200, 'M-1')",
             "INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt)"
             " VALUES (100001, '2026-12-02', 'Medi Distributors', 150)",
             "INSERT INTO Journal (ChequeNo, PayDate, Supplier, PayAmt)"
             " VALUES (100000, '2026-12-02', 'Rent', 75)",
             "INSERT INTO PO (PONo, PDate, SupplierName) VALUES ('PO1', '2026-12-01',"
             " 'Medi Distributors')",
             // Slip 42 billed R/142 to DR SHARMA; DR RAO's slip 43 pending;
             // slip 44 the wholesale window's tax invoice W/9.
             "INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES"
             " (42, 'DR SHARMA', '2026-12-01', ''), (43, 'DR RAO', '2026-12-02', ''),"
             " (44, 'DR RAO', '2026-12-03', '')",
             "INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Unit, Quantity, Rate,"
             " Total, BatchNo) VALUES (42, 'TAB', 'X1', 'STRIP', 2, 90, 180, 'XB1'),"
             " (43, 'TAB', 'X1', 'STRIP', 1, 90, 90, 'XB1')",
             "INSERT INTO Sales (IssueSlipNo, BillType, BillNo, BillDate, FormDate) VALUES"
             " (42, 'RETAIL', 'R/142', '2026-12-01', NULL),"
             " (44, 'TAX', 'W/9', '2026-12-03', '2026-12-03')"})
        ASSERT_TRUE(db.exec(QLatin1String(sql))) << sql;

    const auto purchaseShown = [](QWidget *purchase) {
        EXPECT_EQ(text(purchase, "TxtPID").trimmed(), "101");
        EXPECT_EQ(text(purchase, "CmbSupplier"), "Medi Distributors");
        const QStringList lines = gridRows(purchase, "MSGrid");
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.first().startsWith("1|TAB|X1|XYLO TAB|STRIP|XB1|"))
            << lines.first().toStdString();
    };
    // A ledger's row opened as the books open them.
    const auto openRow = [&db](bool readOnly, const Postings::Document &document,
                               const QString &account = {}) {
        DocumentLinks::Options options;
        options.readOnly = readOnly;
        options.byNumber = {QStringLiteral("Journal")};
        DocumentOpener(db, options).open({document, account, QDate(2026, 12, 2)});
    };
    const Handing handings[] = {
        {"FrmPDiAlog", "FrmPurchase", // PurchaseId
         [](QWidget *picker) {
             child<QComboBox>(picker, "CmbPONo")->setEditText(QStringLiteral("101"));
             click(picker, "CmdProceed");
         },
         purchaseShown},
        {"FrmPDiAlog", "FrmPurchase", // PurchaseOrder
         [](QWidget *picker) {
             static_cast<FrmPDiAlog *>(picker)->setMode(FrmPDiAlog::Mode::PurchaseOrders);
             child<QComboBox>(picker, "CmbPONo")->setEditText(QStringLiteral("PO1"));
             click(picker, "CmdProceed");
         },
         [](QWidget *purchase) {
             EXPECT_EQ(static_cast<FrmPurchase *>(purchase)->pickedOrder(), "PO1");
         }},
        {"frmPayment", "FrmPurchase", // PurchaseSupplier, PurchaseInvoice
         [](QWidget *payment) {
             auto *party = child<QComboBox>(payment, "CmbCustomer");
             party->setCurrentIndex(party->findText(QStringLiteral("Medi Distributors")));
             emit party->activated(party->currentIndex());
             settle();
             auto *statement = child<QTreeWidget>(payment, "ListView1");
             const QList<QTreeWidgetItem *> bought =
                 statement->findItems(QStringLiteral("PURCHASE"), Qt::MatchExactly, 2);
             ASSERT_EQ(bought.size(), 1);
             statement->scrollToItem(bought.first());
             const QRect line = statement->visualItemRect(bought.first());
             ASSERT_TRUE(statement->viewport()->rect().contains(line.center()))
                 << line.y() << " in " << statement->viewport()->height();
             QTest::mouseClick(statement->viewport(), Qt::LeftButton, {}, line.center());
             QTest::mouseDClick(statement->viewport(), Qt::LeftButton, {}, line.center());
         },
         [&purchaseShown](QWidget *purchase) {
             purchaseShown(purchase);
             EXPECT_EQ(text(purchase, "txtInvNo"), "M-1");
         }},
        {"FrmOldBill", "FrmSales", // SaleSlip
         [](QWidget *oldBill) {
             auto *type = child<QComboBox>(oldBill, "CmbBillType");
             type->setCurrentIndex(type->findText(QStringLiteral("RETAIL")));
             emit type->activated(type->currentIndex());
             child<QComboBox>(oldBill, "CmbBillNo")->setEditText(QStringLiteral("R/142"));
             click(oldBill, "CmdShow");
         },
         [](QWidget *sale) {
             EXPECT_EQ(text(sale, "TxtIssueSlip"), "42");
             EXPECT_EQ(text(sale, "TxtBillNo"), "R/142");
         }},
        {"FrmPendingBills", "FrmSales", // SaleSlip
         [](QWidget *pending) {
             child<QComboBox>(pending, "CmbCustomer")->setEditText(QStringLiteral("DR RAO"));
             child<QComboBox>(pending, "CmbslipNo")->setEditText(QStringLiteral("43"));
             click(pending, "CmdOK");
         },
         [](QWidget *sale) {
             EXPECT_EQ(text(sale, "TxtIssueSlip"), "43");
             EXPECT_EQ(gridRows(sale, "MSGrid").size(), 2) << "its line and the totals";
         }},
        {"FrmSales", "FrmPartyAddresses", // ShipToParty
         [](QWidget *sale) {
             child<QComboBox>(sale, "CmbCustomer")->setEditText(QStringLiteral("DR SHARMA"));
             child(sale, "TxtBillTo")->setFocus();
             settle();
             QTest::keyPress(QApplication::focusWidget(), Qt::Key_F5);
             QTest::keyRelease(QApplication::focusWidget(), Qt::Key_F5);
         },
         [](QWidget *addresses) {
             EXPECT_EQ(addresses->windowTitle(),
                       "-::- City Wise Party Address -::- DR SHARMA");
         }},
        {"VoucherLinks", "frmPayment", // VoucherAccount, VoucherDay, VoucherCriterion,
                                       // VoucherLockAccount
         [](QWidget *) {
             VoucherLinks::openList(QStringLiteral("Payment"),
                                    QStringLiteral("Medi Distributors"), QDate(2026, 12, 2),
                                    QStringLiteral("Account Wise"), true);
         },
         [](QWidget *payment) {
             EXPECT_EQ(text(payment, "CmbCustomer"), "Medi Distributors");
             EXPECT_FALSE(enabled(payment, "CmbCustomer"));
             EXPECT_EQ(child<QDateEdit>(payment, "DTPDate")->date(), QDate(2026, 12, 2));
             EXPECT_EQ(text(payment, "CmbCriteria"), "Account Wise");
         }},
        {"VoucherLinks", "frmPayment", // VoucherNumber
         [](QWidget *) { VoucherLinks::openVoucher(QStringLiteral("Payment"), 100001); },
         [](QWidget *payment) {
             EXPECT_EQ(text(payment, "TxtRecieptNo"), "100001");
             EXPECT_EQ(text(payment, "TxtAmount"), "150");
         }},
        {"WindowRegistry", "FrmSalesH", // SaleSlip, ReadOnly
         [](QWidget *) {
             WindowRegistry::instance().open(
                 QStringLiteral("FrmSalesH"),
                 {{OpenValue::SaleSlip, 42}, {OpenValue::ReadOnly, true}});
         },
         [](QWidget *wholesale) {
             EXPECT_EQ(text(wholesale, "TxtIssueSlip"), "42");
             EXPECT_FALSE(enabled(wholesale, "CmdAdd"));
         }},
        {"DocumentOpener", "FrmPurchase", // PurchaseId, ReadOnly
         [&openRow](QWidget *) { openRow(true, {"Purchase", "Purchase", "101"}); },
         [&purchaseShown](QWidget *purchase) {
             purchaseShown(purchase);
             EXPECT_FALSE(enabled(purchase, "FramP"));
         }},
        {"DocumentOpener", "FrmSales", // SaleSlip, ReadOnly
         [&openRow](QWidget *) { openRow(true, {"Sale", "RETAIL", "R/142"}, "DR SHARMA"); },
         [](QWidget *sale) {
             EXPECT_EQ(text(sale, "TxtIssueSlip"), "42");
             EXPECT_FALSE(enabled(sale, "TxtBillNo"));
             EXPECT_FALSE(enabled(sale, "CmdAdd"));
         }},
        {"DocumentOpener", "FrmSalesH", // SaleSlip
         [&openRow](QWidget *) { openRow(false, {"Sale", "TAX", "W/9"}, "DR RAO"); },
         [](QWidget *wholesale) {
             EXPECT_EQ(text(wholesale, "TxtBillNo"), "W/9");
             EXPECT_TRUE(enabled(wholesale, "CmdAdd"));
         }},
        {"DocumentOpener", "frmPayment", // VoucherAccount, VoucherDay, VoucherCriterion,
                                         // VoucherLockAccount
         [&openRow](QWidget *) {
             openRow(false, {"Payment", "Payment", "100001"}, "Medi Distributors");
         },
         [](QWidget *payment) {
             EXPECT_EQ(text(payment, "CmbCustomer"), "Medi Distributors");
             EXPECT_FALSE(enabled(payment, "CmbCustomer"));
             EXPECT_EQ(child<QDateEdit>(payment, "DTPDate")->date(), QDate(2026, 12, 2));
             EXPECT_EQ(text(payment, "CmbCriteria"), "Date Wise");
         }},
        {"DocumentOpener", "frmJournal", // VoucherNumber
         [&openRow](QWidget *) { openRow(false, {"Journal", "Journal", "100000"}, "Rent"); },
         [](QWidget *journal) {
             EXPECT_EQ(text(journal, "TxtRecieptNo"), "100000");
             EXPECT_EQ(text(journal, "CmbCustomer"), "Rent");
         }},
    };
    startProgram();
    const auto opened = [](const char *name) -> QWidget * {
        if (QLatin1String(name) == QLatin1String("FrmPartyAddresses"))
            return FrmPartyAddresses::openWindow();
        return WindowRegistry::instance().find(QLatin1String(name));
    };
    for (const Handing &handing : handings) {
        SCOPED_TRACE(std::string(handing.opener) + " -> " + handing.opened + " (row "
                     + std::to_string(&handing - handings + 1) + ")");
        ASSERT_EQ(opened(handing.opened), nullptr) << "closed after the last row";
        QPointer<QWidget> opener;
        if (WindowRegistry::instance().has(QLatin1String(handing.opener))) {
            opener = open(QLatin1String(handing.opener));
            ASSERT_NE(opener, nullptr);
        }
        handing.use(opener);
        settle();
        QWidget *window = opened(handing.opened);
        ASSERT_NE(window, nullptr);
        handing.arrived(window);
        // Gone without the question a bill window asks before it closes.
        for (QWidget *done : {window, opener.data()}) {
            if (!done)
                continue;
            auto *frame = qobject_cast<QMdiSubWindow *>(done->parentWidget());
            delete (frame ? static_cast<QWidget *>(frame) : done);
        }
        settle();
    }

    EXPECT_TRUE(messages.shown().isEmpty()) << messages.lastShown().toStdString();
}

// A refusal's box moves the focus to the item name while it is up; back at
// the bill, what is typed there lists the items at once.
TEST_F(ProgramWindows, TheItemSearchListsAtOnceAfterARefusal)
{
    Database &db = appState().db();
    for (const char *sql :
         {"UPDATE settings SET RetailInvoiceMode = 'AUTO', RetailInvoicePrefix = 'R/',"
          " RetailNoStart = 100, SaleBillMode = 'AUTO', SaleBillPrefix = 'WS-',"
          " SaleNoStart = 500, PurchaseNoMode = 'AUTO', PurchasePrefix = ' ',"
          " PurchaseNoStart = 100",
          "INSERT INTO ItemInfo (ItemCode, Category, Description, ItemUnit, Quantity, Rate,"
          " Discount, Tax, Rack) VALUES ('P500', 'TAB', 'PARACETAMOL 500', '10', 20, 35, 0,"
          " '', 'R1')",
          "INSERT INTO PurchaseItems (PID, Category, ItemCode, Unit, MRP, ExpDate, BatchNo,"
          " TaxVal, Quantity) VALUES (1, 'TAB', 'P500', '10', 35, '2099-01-01', 'B1', '', 20)",
          "INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity)"
          " VALUES ('2099-01-01', 'B1', 'P500', 20)"})
        ASSERT_TRUE(db.exec(QLatin1String(sql))) << sql;
    const struct
    {
        const char *name;
        const char *newBill;
        const char *party;
        const char *refusal;
    } bills[] = {
        {"FrmSales", "CmdNewS", "CmbCustomer", "Please select Item"},
        {"FrmSalesH", "CmdNewS", "CmbCustomer", "Please select Item"},
        {"FrmPurchase", "CmdNewP", "CmbSupplier", "Please select valid Item."},
    };
    startProgram();
    for (const auto &bill : bills) {
        SCOPED_TRACE(bill.name);
        QWidget *window = open(QLatin1String(bill.name));
        ASSERT_NE(window, nullptr);
        click(window, bill.newBill);
        settle();
        type(window, bill.party, QStringLiteral("DR SHARMA"));
        child(window, "TxtQuantity")->setFocus(Qt::TabFocusReason);
        settle();
        {
            RealBoxes boxes;
            QTest::mouseClick(child(window, "CmdAdd"), Qt::LeftButton);
            boxes.reactivate();
            EXPECT_EQ(boxes.shown().join(QLatin1Char('|')).toStdString(), bill.refusal);
        }
        ASSERT_EQ(focusName(), "TxtDescription");
        QTest::keyClicks(QApplication::focusWidget(), "P");
        QTest::qWait(TypeAheadList::kPauseMs + 100);
        auto *list = child<TypeAheadList>(window, "ItemListView");
        EXPECT_TRUE(list->isVisible());
        EXPECT_GT(list->model()->rowCount(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // hides the list
        messages.answer(Answer::Yes); // "Want to Exit ...?"
        close(window);
    }
}

// The delete question's box takes the focus from the purchase window; back
// at the bill, what is typed in the item name lists the items at once.
TEST_F(ProgramWindows, TheItemSearchListsAtOnceAfterTheDeleteQuestion)
{
    Database &db = appState().db();
    for (const char *sql :
         {"INSERT INTO LedgerGroup (Name, GroupName) VALUES ('Medi Distributors',"
          " 'Sundry Creditors')",
          "INSERT INTO ItemInfo (ItemCode, Category, Description, ItemUnit, Quantity, Rate,"
          " PurchaseRate, Tax) VALUES ('P500', 'TAB', 'PARACETAMOL 500', 'STRIP', 10, 35, 20, '')",
          "INSERT INTO PurchaseMaster (PID, PDate, SName, PONo, Location)"
          " VALUES (101, '2026-12-01', 'Medi Distributors', '', 'Works')",
          "INSERT INTO PurchaseItems (PID, Category, ItemCode, Quantity, Rate, Unit, TaxVal,"
          " TotTax, Total, MRP, ExpDate, BatchNo, FreeQty) VALUES (101, 'TAB', 'P500', 10, 20,"
          " 'STRIP', '', 0, 200, 35, '2099-01-01', 'B1', 0)",
          "INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity)"
          " VALUES ('2099-01-01', 'B1', 'P500', 10)"})
        ASSERT_TRUE(db.exec(QLatin1String(sql))) << sql;
    startProgram();
    QWidget *window = WindowRegistry::instance().open(
        QStringLiteral("FrmPurchase"), {{OpenValue::PurchaseId, 101}});
    ASSERT_NE(window, nullptr);
    settle();
    auto *grid = child<QTableWidget>(window, "MSGrid");
    ASSERT_GT(grid->rowCount(), 0);
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentCell(0, 3);
    QTest::keyClick(grid, Qt::Key_Space); // picks the line
    settle();
    ASSERT_EQ(text(window, "TxtDescription"), "PARACETAMOL 500");
    {
        RealBoxes boxes;
        boxes.realQuestions = true;
        QTest::mouseClick(child(window, "CmdDelete"), Qt::LeftButton);
        boxes.reactivate();
        EXPECT_EQ(boxes.shown(), QStringList{"Want to continue...?"});
    }
    // The user clicks into the item name, as after any box.
    QTest::mouseClick(child(window, "TxtDescription"), Qt::LeftButton);
    settle();
    ASSERT_EQ(focusName(), "TxtDescription");
    QTest::keyClicks(QApplication::focusWidget(), "P");
    QTest::qWait(TypeAheadList::kPauseMs + 100);
    auto *list = child<TypeAheadList>(window, "ItemListView");
    EXPECT_TRUE(list->isVisible());
    EXPECT_GT(list->model()->rowCount(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    messages.answer(Answer::Yes); // "Want to Exit from Purchase?"
    close(window);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM PurchaseItems")).toLongLong(), 1)
        << "No deletes nothing";
}

// Alt and a button's letter inside the main window press the button of the
// window at work, never open a menu of the main window's bar (Alt+D is
// also the Administration menu's); Ctrl+U in a date box opens the unit
// master as the menu says, and leaves the date.
TEST_F(ProgramWindows, AWindowsOwnAcceleratorsWinOverTheMainMenus)
{
    startProgram();
    const struct
    {
        const char *window;
        const char *button;
    } presses[] = {{"FrmItems", "CmdDelete"}, {"FrmItems", "CmdAdd"}};
    for (const auto &press : presses) {
        SCOPED_TRACE(press.button);
        QWidget *window = open(QLatin1String(press.window));
        ASSERT_NE(window, nullptr);
        auto *button = child<QPushButton>(window, press.button);
        ASSERT_TRUE(button->isEnabled());
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        const QKeyCombination key = QKeySequence::mnemonic(button->text())[0];
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), key.key(), Qt::AltModifier);
        settle();
        EXPECT_EQ(clicked.count(), 1) << button->text().toStdString();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened";
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        main->mdiArea()->closeAllSubWindows();
        settle();
    }

    QWidget *purchase = open(QStringLiteral("FrmPurchase"));
    ASSERT_NE(purchase, nullptr);
    auto *date = child<QDateEdit>(purchase, "DTPDate");
    const QString shown = date->text();
    date->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::ControlModifier);
    settle();
    EXPECT_EQ(date->text(), shown);
    ASSERT_NE(main->mdiArea()->activeSubWindow(), nullptr);
    EXPECT_EQ(main->mdiArea()->activeSubWindow()->widget()->objectName(), "FrmUnitMaster");
}

const char *const kEntryWindows[] = {
    "FrmItems",        "FrmLedgerEntry",     "FrmSupplier",        "FrmUnitMaster",
    "FrmTaxes",        "FrmLocation",        "frmNewGroup",        "FrmSales",
    "FrmSalesH",       "FrmPurchase",        "frmCompReplacement", "frmCustReplacement",
    "FrmPurchaseOrder", "FrmSalesOrder",     "frmPayment",         "FrmReceiptS",
    "FrmCashInHand",   "FrmPaymentMade"};

// An Alt key is one control's in each window: two buttons, or a button and a
// captioned field, never share one (Alt+D in the purchase pressed Delete
// where the Discount box was meant). Each button of an entry window has a
// key and is reached by Tab. A frame a window shows only at times is shown
// for the check, and the keys are given again as it shows: the purchase's
// order frame shows while the bill names an order, beside the line editor
// and Save; the sale's order frame ("&Move Selected") beside " &MRP :".
TEST_F(ProgramWindows, AccessKeysNeverClashAndEveryEntryButtonHasOne)
{
    startProgram();
    const QMap<QString, QString> shownAtTimes{
        {QStringLiteral("FrmPurchase"), QStringLiteral("FramePO")},
        {QStringLiteral("FrmSales"), QStringLiteral("FrameSO")},
        {QStringLiteral("FrmSalesH"), QStringLiteral("FrameSO")}};
    QStringList windows = WindowRegistry::instance().names();
    windows.sort();
    for (const QString &name : windows) {
        SCOPED_TRACE(name.toStdString());
        QWidget *window = open(name);
        ASSERT_NE(window, nullptr);
        if (shownAtTimes.contains(name)) {
            auto *frame = window->findChild<QWidget *>(shownAtTimes.value(name));
            ASSERT_NE(frame, nullptr);
            frame->show();
            settle();
        }
        const bool entry = std::any_of(std::begin(kEntryWindows), std::end(kEntryWindows),
                                       [&name](const char *e) { return name == QLatin1String(e); });
        QMap<int, QString> holders;
        // A button without a caption of its own ("^ ") takes its key from the
        // caption beside it.
        QSet<QWidget *> keyedByCaption;
        for (QLabel *label : window->findChildren<QLabel *>())
            if (label->isVisible() && label->buddy()
                && !QKeySequence::mnemonic(label->text()).isEmpty())
                keyedByCaption.insert(label->buddy());
        for (QWidget *control : window->findChildren<QWidget *>()) {
            if (!control->isVisible() || control->window() != window->window())
                continue;
            QString text;
            auto *push = qobject_cast<QPushButton *>(control);
            if (auto *button = qobject_cast<QAbstractButton *>(control)) {
                text = button->text();
            } else if (auto *label = qobject_cast<QLabel *>(control)) {
                if (!label->buddy() || !label->buddy()->isVisible())
                    continue;
                text = label->text();
            } else {
                continue;
            }
            const QString who = control->objectName() + QStringLiteral(" \"") + text
                + QLatin1Char('"');
            if (entry && push) {
                EXPECT_TRUE(push->focusPolicy() & Qt::TabFocus) << who.toStdString();
                EXPECT_TRUE(!QKeySequence::mnemonic(text).isEmpty()
                            || keyedByCaption.contains(push))
                    << who.toStdString() << " has no key";
            }
            const QKeySequence key = QKeySequence::mnemonic(text);
            if (key.isEmpty())
                continue;
            const int code = key[0].toCombined();
            EXPECT_FALSE(holders.contains(code))
                << who.toStdString() << " and " << holders.value(code).toStdString();
            holders.insert(code, who);
        }
        close(window);
    }
}

// Every button of the entry windows answers its own Alt key while its window
// has the focus; the main menu's letters (Alt+D, M, T, R, H) never take it.
// The buttons' own work is cut off: only that the key pressed them counts.
TEST_F(ProgramWindows, EachButtonOfAnEntryWindowAnswersItsOwnAltKey)
{
    startProgram();
    for (const char *name : kEntryWindows) {
        SCOPED_TRACE(name);
        QWidget *window = open(QLatin1String(name));
        ASSERT_NE(window, nullptr);
        // The buttons a key may press, by their letter; the first of two with
        // one letter answers it.
        QMap<int, QPushButton *> byKey;
        QList<QPushButton *> buttons = window->findChildren<QPushButton *>();
        for (QPushButton *button : buttons) {
            const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
            if (!button->isVisible() || !button->isEnabled() || mnemonic.isEmpty()
                || byKey.contains(mnemonic[0].key()))
                continue;
            byKey.insert(mnemonic[0].key(), button);
        }
        EXPECT_GE(byKey.size(), 2) << "buttons with a key of their own";
        std::map<QPushButton *, std::unique_ptr<QSignalSpy>> spies;
        for (QPushButton *button : byKey) {
            QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
            spies[button] = std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked);
        }
        for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
            SCOPED_TRACE(it.value()->text().toStdString());
            QWidget *focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            ASSERT_TRUE(window->isAncestorOf(focus) || focus == window);
            QTest::keyClick(focus, Qt::Key(it.key()), Qt::AltModifier);
            settle();
            EXPECT_EQ(spies[it.value()]->count(), 1);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened";
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            // Back in the window's first field for the next key.
            if (!window->isAncestorOf(QApplication::focusWidget()))
                window->setFocus();
        }
        close(window);
    }
}

namespace {

// A control Tab stops at: a field, a button, a list or grid, a tab bar.
bool isTabStop(const QWidget *w, const QWidget *window)
{
    if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !w->isEnabled()
        || !w->isVisibleTo(window) || w->focusProxy())
        return false;
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p)
            || qobject_cast<const QAbstractItemView *>(p))
            return false; // part of another control
    }
    return isField(w) || qobject_cast<const QAbstractButton *>(w)
           || qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QTabBar *>(w);
}

// The stop a focused widget counts as: its field, or the option chosen in
// its group, else its first option (the arrow keys move between them).
QWidget *stopOf(QWidget *w, QWidget *window)
{
    w = fieldOf(w);
    if (auto *option = qobject_cast<QRadioButton *>(w); option && option->autoExclusive()) {
        // Qt gives Tab to the option last focused; the program takes it on
        // to the one chosen.
        for (QRadioButton *other : optionsOf(option))
            if (other->isChecked() && other->isEnabled() && other->isVisibleTo(window))
                return other;
        for (QWidget *sibling = window->nextInFocusChain(); sibling != window;
             sibling = sibling->nextInFocusChain()) {
            if (qobject_cast<QRadioButton *>(sibling) && sibling->parentWidget() == w->parentWidget()
                && isTabStop(sibling, window))
                return sibling;
        }
    }
    return w;
}

QList<QWidget *> tabStops(QWidget *window)
{
    QList<QWidget *> stops;
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (window->isAncestorOf(w) && isTabStop(w, window) && !stops.contains(stopOf(w, window)))
            stops << stopOf(w, window);
    }
    return stops;
}

// Presses `key` from `first` round the window, the stops in the order
// reached, until the focus is back at `first` or leaves the window.
QList<QWidget *> walk(QWidget *window, QWidget *first, Qt::Key key, int presses)
{
    // A list left open by the last walk folds first: a focus set in code
    // while a list is open stays behind it until a key closes the list,
    // which a user, whose keys go to the open list, never meets.
    if (QWidget *popup = QApplication::activePopupWidget()) {
        popup->close();
        settle();
    }
    first->setFocus(Qt::TabFocusReason);
    settle();
    // A list that opened as its box was reached takes the keys once it has
    // the focus; a list that never opens is not waited for.
    (void)QTest::qWaitFor(
        [] {
            QWidget *popup = QApplication::activePopupWidget();
            return !popup || popup->isAncestorOf(QApplication::focusWidget());
        },
        500);
    if (!QApplication::focusWidget()) {
        ADD_FAILURE() << "no focus in " << first->objectName().toStdString();
        return {};
    }
    QList<QWidget *> reached{stopOf(QApplication::focusWidget(), window)};
    for (int i = 0; i < presses; ++i) {
        if (!QApplication::focusWidget())
            break;
        QTest::keyClick(QApplication::focusWidget(), key,
                        key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        settle();
        QWidget *now = QApplication::focusWidget();
        if (!now)
            break;
        now = stopOf(now, window);
        if (!window->isAncestorOf(now))
            break;
        // Round again: back at the first from another control.
        if (now == first && reached.last() != first)
            break;
        reached << now;
    }
    return reached;
}

} // namespace

// Every report, statement, ledger, book, enquiry and maintenance window, in
// each of its modes, is worked by the keyboard alone: Tab and Shift+Tab from
// the first control reach every control and step out of every list, date
// box and combo box at once (never walking its cells, its day, month and
// year, or the entries of a list that opened as it was reached); where
// the window lists rows, Enter in the last criterion runs, and Enter after
// the run opens a row or runs again, never closes the window or writes a
// spreadsheet; Esc takes a drill-down level away, then closes the window.
TEST_F(ProgramWindows, EveryReportIsWorkedByTheKeyboardAlone)
{
    struct Walked
    {
        const char *name;
        const char *kind = nullptr;    // the report kind its opener hands it
        const char *caption = nullptr; // the caption its opener gives it
    };
    const Walked windows[] = {
        {"frmReports", "Day Book"},
        {"frmReports", "Payment Report"},
        {"frmReports", "Receipt Report"},
        {"frmReports", "Price History Report"},
        {"frmReports", "Sale Return"},
        {"frmReports", "Purchase Return"},
        {"frmReports", "Exp. Report"},
        {"frmSingLedg"},
        {"frmBankBook"},
        {"frmVatReport"},
        {"frmPnL"},
        {"frmBalanceSheet"},
        {"frmBalanceSheet", nullptr, "Trial Balance"},
        {"frmLedger", nullptr, "-::- Sale Report Customer Cum Item Wise -::-"},
        {"frmLedger", nullptr, "Ledger Preview"},
        {"frmLedger", nullptr, "Manual Ledger"},
        {"FrmStocKRegister"},
        {"FrmStockAnalysis"},
        {"FrmGraph"},
        {"PurchaseEnquiry", "Purchase Details"},
        {"SaleEnquiry", "Sales Details"},
        {"ItemEnquiryForm", "Item Details"},
        {"EnquiryForm", "Sales Details"},
        {"EnquiryForm", "Purchase Details"},
        {"FrmOldBill"},
        {"FrmEstimateReport"},
        {"FrmBackLog"},
        {"FrmBackUp"},
        {"FrmRefreshData"}};
    startProgram();
    SpreadsheetCapture spreadsheets;
    const auto openWalked = [this](const Walked &walked) -> QWidget * {
        QVariantMap values;
        if (walked.kind)
            values.insert(OpenValue::ReportKind, QLatin1String(walked.kind));
        QWidget *window = open(QLatin1String(walked.name), values);
        if (window && walked.caption)
            window->setWindowTitle(QLatin1String(walked.caption));
        return window;
    };
    for (const Walked &walked : windows) {
        SCOPED_TRACE(std::string(walked.name) + " " + (walked.kind ? walked.kind : "")
                     + (walked.caption ? walked.caption : ""));
        QPointer<QWidget> window = openWalked(walked);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(finishRun(window)); // a sheet worked out as it opens
        const QList<QWidget *> stops = tabStops(window);
        ASSERT_FALSE(stops.isEmpty());
        QApplication::setActiveWindow(main.get());
        const int presses = 4 * int(stops.size()) + 5;
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
            const QList<QWidget *> reached = walk(window, stops.first(), key, presses);
            QList<QWidget *> missed;
            for (QWidget *stop : stops) {
                if (!reached.contains(stop))
                    missed << stop;
            }
            EXPECT_TRUE(missed.isEmpty()) << "not reached: " << names(missed);
            // A list is one stop, and so are a date box, whose day, month
            // and year the arrows step, and a combo box, whose list opens as
            // it is reached and folds at the next Tab or Shift+Tab.
            for (qsizetype i = 1; i < reached.size(); ++i) {
                if (qobject_cast<QAbstractItemView *>(reached.at(i))
                    || qobject_cast<QDateEdit *>(reached.at(i))
                    || qobject_cast<QComboBox *>(reached.at(i))) {
                    EXPECT_NE(reached.at(i), reached.at(i - 1))
                        << "stuck in " << reached.at(i)->objectName().toStdString();
                }
            }
        }

        // The rows and what runs them: a report's, or the enquiry window's
        // "&Show" over its list.
        auto *report = qobject_cast<ReportForm *>(window.data());
        QWidget *rows = report ? report->view() : window->findChild<QWidget *>("ListView1");
        QWidget *runButton = report ? report->runButton() : window->findChild<QWidget *>("Okbtn");
        if (rows && (report || runButton)) {
            // The criteria: the fields before the run button (a window that
            // lists as it is typed: before the rows).
            QList<QWidget *> criteria;
            const qsizetype end = stops.indexOf(runButton ? runButton : rows);
            for (qsizetype i = 0; i < (end < 0 ? stops.size() : end); ++i) {
                if (isField(stops.at(i)))
                    criteria << stops.at(i);
            }
            // Enter in the last criterion runs; a window without criteria
            // runs from its first control (its run button, or the rows of a
            // sheet worked out as it opened).
            QWidget *from = criteria.isEmpty() ? stops.first() : criteria.last();
            QApplication::setActiveWindow(main.get());
            rows->setFocus(Qt::TabFocusReason);
            from->setFocus(Qt::TabFocusReason);
            settle();
            const qsizetype shownBefore = messages.shown().size();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            ASSERT_TRUE(finishRun(window));
            QApplication::setActiveWindow(main.get());
            settle();
            ASSERT_TRUE(window) << "the run closed the window";
            // A run the rules refused leaves the focus on what they named.
            if (!criteria.isEmpty() && messages.shown().size() == shownBefore) {
                EXPECT_EQ(QApplication::focusWidget(), rows) << focusName();
            }
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            ASSERT_TRUE(finishRun(window));
            settle();
            ASSERT_TRUE(window) << "a second Enter closed the window";
            EXPECT_TRUE(spreadsheets.written.isEmpty());
            // Esc takes a drill-down level away before the window.
            if (report && report->showsLevel()) {
                QApplication::setActiveWindow(main.get());
                report->level()->setFocus();
                QTest::keyClick(report->level(), Qt::Key_Escape);
                settle();
                ASSERT_TRUE(window) << "Esc closed the window under its level";
                EXPECT_FALSE(report->showsLevel());
            }
            main->mdiArea()->closeAllSubWindows();
            settle();
            window = openWalked(walked);
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(finishRun(window));
        }
        // Esc closes the window from its first control.
        const QList<QWidget *> again = tabStops(window);
        ASSERT_FALSE(again.isEmpty());
        QApplication::setActiveWindow(main.get());
        again.first()->setFocus(Qt::TabFocusReason);
        settle();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // A list that opened as its box was reached closes first.
        if (QApplication::activePopupWidget()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            settle();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        EXPECT_TRUE(!window || !window->isVisible()) << "Esc closed it";
        main->mdiArea()->closeAllSubWindows();
        settle();
    }
}
