/*
 * Plays a clerk at the counter windows: a step moves the focus, sends key events and lets the
 * program settle before looking at the outcome. The desk stands in for the program's message
 * boxes, so texts and questions raised during a step land in its lists instead of stopping the
 * run. Windows reach its area through the registry's host callbacks, which the constructor sets
 * and the destructor takes away. After a step, faults() gathers failures shown, faults in the
 * books and registers, and windows that disagree with the file. startStep() has to come before
 * each step, because the list of windows used decides which ones may lag behind.
 */
#include "CounterDesk.h"
#include "ShopFigures.h"

#include "support/BooksCheck.h"
#include "support/WindowProbe.h"
#include "widgets/InputFilter.h"
#include "widgets/TypeAheadList.h"
#include "widgets/WindowHelpers.h"
#include "widgets/WindowRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>

#include <algorithm>

CounterDesk::CounterDesk(Sequence &shop) : shop(shop)
{
    // The sink in place before is kept, so the destructor can put it back.
    m_previous = Messages::setSink(this);
    // The keys as the program takes them: an access key presses its button
    // at once, not a moment later (Qt's own mnemonics animate the click,
    // which would land in the next step).
    InputFilter::install();
    // The area as the main window keeps it: a window keeps its size, the
    // one used before comes back when another closes, and a window coming
    // forward gives the focus back to its field.
    m_area.setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    m_area.setActivationOrder(QMdiArea::ActivationHistoryOrder);
    // Qt also emits this with a null sub-window when none is active any more, hence the guard.
    QObject::connect(&m_area, &QMdiArea::subWindowActivated, &m_area, [](QMdiSubWindow *sub) {
        if (sub && sub->widget())
            focusFirstField(sub->widget());
    });
    m_area.resize(1366, 740);
    WindowRegistry &registry = WindowRegistry::instance();
    registry.clear();
    // The first callback places a new window in the area, the second brings an open one forward.
    // The area activates sub-windows, not the widgets inside them, so the second looks for the
    // frame around the widget.
    registry.setHost([this](QWidget *window) { host(window); },
                     [this](QWidget *window) {
                         for (QMdiSubWindow *sub : m_area.subWindowList())
                             if (sub->widget() == window)
                                 m_area.setActiveSubWindow(sub);
                     });
    EXPECT_TRUE(activate(&m_area));
}

CounterDesk::~CounterDesk()
{
    // Closing asks nothing more: every window goes as the program ends.
    for (QMdiSubWindow *sub : m_area.subWindowList())
        delete sub;
    // What the deletions left pending runs while this desk is still the sink; only then are the
    // registry, whose callbacks hold `this`, and the sink released.
    settle();
    WindowRegistry::instance().clear();
    Messages::setSink(m_previous);
}

void CounterDesk::host(QWidget *window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow *sub = m_area.addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The minimum is applied last and so wins over the area's size: a hint of 1500 by 600 in a
    // viewport of 1366 by 740 gives 1366 by 600, or wider if the window cannot shrink that far.
    sub->resize(window->sizeHint().boundedTo(m_area.viewport()->size()).expandedTo(
        sub->minimumSizeHint()));
    sub->show();
    m_area.setActiveSubWindow(sub);
}

QWidget *CounterDesk::open(const QString &name)
{
    QWidget *window = WindowRegistry::instance().open(name);
    settle();
    // A window named here counts as worked on in this step, so windowFaults() does not excuse it
    // for showing old figures.
    m_used << name;
    return window;
}

// Goes by counterWindowNames(), so a window registered under a name not in that list is never
// compared with the file.
QStringList CounterDesk::openNames() const
{
    QStringList names;
    for (const QString &name : counterWindowNames())
        if (openWindow(name))
            names << name;
    return names;
}

QWidget *CounterDesk::openWindow(const QString &name) const
{
    return WindowRegistry::instance().find(name);
}

QWidget *CounterDesk::focused() const
{
    return QApplication::focusWidget();
}

// The target is looked up afresh for each key, since the key before may have moved the focus. With
// no focus anywhere the active window gets it, then the area itself.
void CounterDesk::key(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = focused();
    if (!target)
        target = m_area.activeSubWindow() ? m_area.activeSubWindow()->widget() : &m_area;
    QTest::keyClick(target, Qt::Key(key), modifiers);
    settle();
}

bool CounterDesk::focusOn(QWidget *window, const char *name)
{
    auto *control = window->findChild<QWidget *>(QLatin1String(name));
    if (!control || !control->isVisible() || !control->isEnabled())
        return false;
    control->setFocus(Qt::MouseFocusReason);
    settle();
    // A compound control, such as an editable list box, may pass the focus to a child; that counts
    // as reached too.
    return focused() == control || control->isAncestorOf(focused());
}

bool CounterDesk::typeInto(QWidget *window, const char *name, const QString &typed)
{
    if (!focusOn(window, name))
        return false;
    // A focus taken by mouse does not select a line edit's text, so everything is selected here
    // for the typing to replace. An empty `typed` sends no characters, which is why Delete has to
    // clear the field. True means the keys were sent, not that the field accepted them.
    QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
    if (typed.isEmpty())
        QTest::keyClick(focused(), Qt::Key_Delete);
    else
        QTest::keyClicks(focused(), typed);
    settle();
    return true;
}

bool CounterDesk::chooseEntry(QWidget *window, const char *name, const QString &entry)
{
    auto *box = window->findChild<QComboBox *>(QLatin1String(name));
    if (!box)
        return false;
    // A list dropped down holds the focus in itself.
    const auto dropped = [box] { return box->view() && box->view()->isVisible(); };
    // A dropped list is a window of its own, so focusOn() can answer false although the box was
    // reached; the letters then go to the list.
    if (!focusOn(window, name) && !dropped())
        return false;
    QTest::keyClicks(focused(), entry);
    settle();
    if (dropped())
        key(Qt::Key_Return);
    // The letters may have stopped at another entry, so the box's text decides.
    return box->currentText() == entry;
}

bool CounterDesk::press(QWidget *window, const char *name)
{
    auto *button = window->findChild<QAbstractButton *>(QLatin1String(name));
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    const QString caption = button->text();
    // A doubled ampersand is a literal one and is skipped: in "Save && E&xit" the search passes
    // the pair at 5 and stops at 9, so Alt+X is sent.
    qsizetype mark = caption.indexOf(QLatin1Char('&'));
    while (mark >= 0 && mark + 1 < caption.size() && caption.at(mark + 1) == QLatin1Char('&'))
        mark = caption.indexOf(QLatin1Char('&'), mark + 2);
    if (mark >= 0 && mark + 1 < caption.size() && caption.at(mark + 1).isLetterOrNumber()) {
        // Qt's key codes for letters are those of the capitals. The key goes to whatever has the
        // focus, so `window` should be the active one.
        key(caption.at(mark + 1).toUpper().unicode(), Qt::AltModifier);
        return true;
    }
    button->setFocus(Qt::TabFocusReason);
    settle();
    key(Qt::Key_Space);
    return true;
}

TypeAheadList *CounterDesk::typedList(QWidget *window, const char *box, const char *list,
                                      const QString &typed)
{
    if (!typeInto(window, box, typed))
        return nullptr;
    auto *shown = window->findChild<TypeAheadList *>(QLatin1String(list));
    if (!shown)
        return nullptr;
    // The list waits for the typing to pause.
    (void)QTest::qWaitFor([shown] { return shown->isVisible() && shown->model()->rowCount() > 0; },
                          TypeAheadList::kPauseMs + 400);
    settle();
    // The wait may have run out, or settling may have hidden the list again, so both conditions
    // are tested once more.
    if (!shown->isVisible() || shown->model()->rowCount() == 0)
        return nullptr;
    return shown;
}

bool CounterDesk::pickListedRow(QWidget *window, const char *box, const char *list,
                                const QString &typed, const QString &cell)
{
    TypeAheadList *shown = typedList(window, box, list, typed);
    if (!shown)
        return false;
    const QAbstractItemModel *rows = shown->model();
    for (int r = 0; r < rows->rowCount(); ++r)
        for (int c = 0; c < rows->columnCount(); ++c)
            if (rows->index(r, c).data().toString().trimmed() == cell) {
                // The first Down leads from the box into the list at its first row, the rest go on
                // from there: for r = 2 three Downs are sent in all, then Return.
                key(Qt::Key_Down);
                for (int down = 0; down < r; ++down)
                    QTest::keyClick(shown, Qt::Key_Down);
                QTest::keyClick(shown, Qt::Key_Return);
                settle();
                return true;
            }
    return false;
}

bool CounterDesk::pickFromList(QWidget *window, const char *box, const char *list,
                               const QString &typed, int row)
{
    TypeAheadList *shown = typedList(window, box, list, typed);
    if (!shown)
        return false;
    key(Qt::Key_Down);
    // Stops at the last row: row 5 of a list of three sends two more Downs and takes the third
    // row.
    for (int r = 0; r < row && r + 1 < shown->model()->rowCount(); ++r)
        QTest::keyClick(shown, Qt::Key_Down);
    QTest::keyClick(shown, Qt::Key_Return);
    settle();
    return true;
}

// A missing control fails every cast and gives a null string, as does a control of another kind.
QString CounterDesk::shownText(QWidget *window, const char *name)
{
    QWidget *control = window->findChild<QWidget *>(QLatin1String(name));
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    return QString();
}

int CounterDesk::linesShown(QWidget *window, const char *grid)
{
    auto *table = window->findChild<QTableWidget *>(QLatin1String(grid));
    int lines = 0;
    // A missing grid ends the loop at once with 0. First cells of "1", "2", an empty one and
    // "Total" count as two lines.
    for (int r = 0; table && r < table->rowCount(); ++r) {
        bool number = false;
        if (const QTableWidgetItem *first = table->item(r, 0))
            first->text().trimmed().toInt(&number);
        lines += number ? 1 : 0;
    }
    return lines;
}

bool CounterDesk::pickGridRow(QWidget *window, const char *grid, int row)
{
    auto *table = window->findChild<QTableWidget *>(QLatin1String(grid));
    if (!table || row < 0 || row >= table->rowCount() || !table->isVisible())
        return false;
    table->setFocus(Qt::MouseFocusReason);
    settle();
    // The arrows bring the row under the cursor, as the clerk moves there.
    table->setCurrentCell(0, qMin(3, table->columnCount() - 1));
    // Starting from row 0, `row` Downs reach the wanted row. Space then goes through key(), to
    // whatever holds the focus by then.
    for (int r = 0; r < row; ++r)
        QTest::keyClick(table, Qt::Key_Down);
    key(Qt::Key_Space);
    return true;
}

void CounterDesk::show(MessageKind kind, const QString &text, const QString &title)
{
    Q_UNUSED(title);
    m_told << text;
    // The return windows refuse a line returned twice or a quantity past
    // what was sold in a critical box of their own: a refusal, no failure.
    static const QStringList criticalRefusals{QStringLiteral("Item Already Replaced"),
                                              QStringLiteral("Invalide Quantity ")};
    const bool refusal = std::any_of(criticalRefusals.begin(), criticalRefusals.end(),
                                     [&](const QString &r) { return text.contains(r); });
    // Only kept here; the next faults() reports it, so the step runs on to its end.
    if (kind == MessageKind::Critical && !refusal)
        m_failures << QStringLiteral("a failure was shown: ") + text;
}

Answer CounterDesk::ask(const QString &text, const QString &title, bool withCancel)
{
    Q_UNUSED(title);
    Q_UNUSED(withCancel);
    // The print test below comes first, so a question that speaks of both printing and exit is
    // answered No.
    m_told << text + QStringLiteral(" [asked]");
    // Nothing is printed: a print (a bill, a voucher's cheque) would show
    // its preview over the area.
    if (text.contains(QLatin1String("Want to Print")))
        return Answer::No;
    if (text.contains(QLatin1String("Exit")))
        return closeAnswer;
    return otherAnswer;
}

std::optional<QString> CounterDesk::askText(const QString &prompt, const QString &title)
{
    Q_UNUSED(title);
    m_told << prompt + QStringLiteral(" [asked for a text]");
    return std::nullopt;
}

// Compares each open window with the file, but excuses one whose document was changed elsewhere.
// If FrmSalesH shows slip 904 with three lines and another window stores a fourth, it is marked
// stale and its faults are held back. The mark goes once it agrees with the file again or shows
// another document.
QStringList CounterDesk::windowFaults()
{
    QStringList found;
    for (const QString &name : openNames()) {
        const std::optional<ShownDocument> shown = shownDocument(*this, name, openWindow(name));
        if (!shown) {
            // Without a document there is nothing to compare next time, so the window starts
            // afresh.
            m_seen.erase(name);
            m_stale.erase(name);
            continue;
        }
        // A window shows what it read when it last worked on its document:
        // a change made through another window meanwhile leaves it behind
        // the file, as a window left open does, until it shows the file's
        // figures again or another document.
        const auto seen = m_seen.find(name);
        // All three must hold: the step did not go to this window, it shows the same document as
        // at the last check, and the file's figures of it have moved since.
        if (!m_used.contains(name) && seen != m_seen.end() && seen->second.first == shown->what
            && seen->second.second != shown->fileState())
            m_stale[name] = shown->what;
        // Stored only after the comparison above, which needs the earlier state.
        m_seen[name] = {shown->what, shown->fileState()};
        const QStringList faults = shown->faults();
        const auto stale = m_stale.find(name);
        if (stale != m_stale.end() && (stale->second != shown->what || faults.isEmpty()))
            m_stale.erase(stale);
        if (!m_stale.contains(name))
            found << faults;
    }
    return found;
}

// Call it once after each step: it empties the failures, so each is reported once, and
// windowFaults() moves its memory of the file on. Clearing before the checks leaves a failure
// shown during them for the next call.
QStringList CounterDesk::faults()
{
    QStringList found = m_failures;
    m_failures.clear();
    found << booksFaults(shop.db()) << registerFaults(shop) << windowFaults();
    return found;
}
