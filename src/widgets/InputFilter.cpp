#include "widgets/InputFilter.h"

#include "core/Messages.h"
#include "widgets/MonthTyping.h"
#include "widgets/WindowHelpers.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QErrorMessage>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFontDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>

#include <optional>
#include <vector>

namespace {

constexpr const char *kSavedPalette = "_tesselinSavedPalette";
constexpr const char *kHadPalette = "_tesselinHadPalette";

// The control an event belongs to: a combo box or spin box for its edit part.
QWidget *controlOf(QWidget *widget)
{
    QWidget *parent = widget->parentWidget();
    if (parent && qobject_cast<QLineEdit *>(widget)
        && (qobject_cast<QComboBox *>(parent) || qobject_cast<QAbstractSpinBox *>(parent)))
        return parent;
    return widget;
}

// An editor opened inside a grid or list cell: the view handles its keys.
bool insideItemView(const QWidget *widget)
{
    for (const QWidget *p = widget->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(p))
            return true;
    }
    return false;
}

// Qt's own dialogs (choosing a file, a printer, a number...) keep their own
// keys and looks: there Enter accepts the dialog and a file name may hold an
// apostrophe.
bool insideQtDialog(const QWidget *widget)
{
    const QWidget *window = widget->window();
    // The open list of a combo box belongs to the combo box's window.
    if (window->windowType() == Qt::Popup && window->parentWidget())
        window = window->parentWidget()->window();
    return qobject_cast<const QFileDialog *>(window) || qobject_cast<const QAbstractPrintDialog *>(window)
           || qobject_cast<const QPageSetupDialog *>(window) || qobject_cast<const QInputDialog *>(window)
           || qobject_cast<const QColorDialog *>(window) || qobject_cast<const QFontDialog *>(window)
           || qobject_cast<const QProgressDialog *>(window) || qobject_cast<const QErrorMessage *>(window);
}

bool marked(const QWidget *control, const QWidget *widget, const char *property)
{
    return control->property(property).toBool() || widget->property(property).toBool();
}

bool isTextField(const QWidget *c)
{
    if (const auto *combo = qobject_cast<const QComboBox *>(c))
        return combo->isEditable();
    return qobject_cast<const QLineEdit *>(c) || qobject_cast<const QAbstractSpinBox *>(c)
           || qobject_cast<const QPlainTextEdit *>(c) || qobject_cast<const QTextEdit *>(c);
}

bool isHighlightField(const QWidget *c)
{
    return qobject_cast<const QLineEdit *>(c) || qobject_cast<const QComboBox *>(c)
           || qobject_cast<const QAbstractSpinBox *>(c) || qobject_cast<const QPlainTextEdit *>(c)
           || qobject_cast<const QTextEdit *>(c);
}

bool isEnterField(const QWidget *c)
{
    return qobject_cast<const QLineEdit *>(c) || qobject_cast<const QComboBox *>(c)
           || qobject_cast<const QAbstractSpinBox *>(c) || qobject_cast<const QCheckBox *>(c)
           || qobject_cast<const QRadioButton *>(c);
}

// The combo box whose open drop-down list `widget` is.
QComboBox *comboOfPopup(QWidget *widget)
{
    auto *view = qobject_cast<QAbstractItemView *>(widget);
    if (!view)
        return nullptr;
    QWidget *p = view->parentWidget();
    for (int depth = 0; p && depth < 3; ++depth, p = p->parentWidget()) {
        if (auto *combo = qobject_cast<QComboBox *>(p))
            return combo->view() == view ? combo : nullptr;
    }
    return nullptr;
}

// The fields that show the colour now: the one with the focus, and one per
// window at the back.
QList<QPointer<QWidget>> &coloured()
{
    static QList<QPointer<QWidget>> fields;
    return fields;
}

void colour(QWidget *c)
{
    if (c->property(kSavedPalette).isValid())
        return;
    coloured().append(c);
    c->setProperty(kSavedPalette, QVariant::fromValue(c->palette()));
    c->setProperty(kHadPalette, c->testAttribute(Qt::WA_SetPalette));
    QPalette palette = c->palette();
    palette.setColor(QPalette::Base, InputFilter::focusColour());
    palette.setColor(QPalette::Button, InputFilter::focusColour());
    c->setPalette(palette);
}

void uncolour(QWidget *c)
{
    coloured().removeAll(c);
    const QVariant saved = c->property(kSavedPalette);
    if (!saved.isValid())
        return;
    if (c->property(kHadPalette).toBool()) {
        c->setPalette(saved.value<QPalette>());
    } else {
        c->setPalette(QPalette());
        c->setAttribute(Qt::WA_SetPalette, false);
    }
    c->setProperty(kSavedPalette, QVariant());
    c->setProperty(kHadPalette, QVariant());
}

void selectText(QWidget *c)
{
    if (auto *edit = qobject_cast<QLineEdit *>(c))
        edit->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(c)) {
        if (combo->lineEdit())
            combo->lineEdit()->selectAll();
    } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(c))
        spin->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(c))
        plain->selectAll();
    else if (auto *text = qobject_cast<QTextEdit *>(c))
        text->selectAll();
}

// Enter in a field: the window's default button, else the next field.
void enterFrom(QWidget *control)
{
    if (QPushButton *button = defaultButtonOf(control))
        button->click();
    else
        focusNextField(control);
}

// The focus arrived at `widget`: a field of the same window that still shows
// the colour lost the focus while its window was not active (a message box
// was open) and got no word of it.
void uncolourOthers(QWidget *widget)
{
    if (widget->window()->windowType() == Qt::Popup)
        return;
    const QWidget *c = controlOf(widget);
    const QList<QPointer<QWidget>> fields = coloured();
    for (QWidget *other : fields) {
        if (other && other != c && other->window() == widget->window() && !other->isAncestorOf(c))
            uncolour(other);
    }
    coloured().removeAll(nullptr);
}

// Tab arriving at an option not chosen goes on to the chosen one of its
// group, which stands for the group.
bool toChosenOption(QWidget *widget, Qt::FocusReason reason)
{
    auto *option = qobject_cast<QRadioButton *>(widget);
    if (!option || option->isChecked()
        || (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason))
        return false;
    for (QRadioButton *other : optionsOf(option)) {
        if (other != option && other->isChecked() && other->isEnabled()
            && other->isVisibleTo(other->window())) {
            QPointer<QRadioButton> chosen(other);
            QTimer::singleShot(0, other, [chosen, reason] {
                if (chosen)
                    chosen->setFocus(reason);
            });
            return true;
        }
    }
    return false;
}

void focusIn(QWidget *widget, Qt::FocusReason reason)
{
    if (toChosenOption(widget, reason))
        return;
    // A list or grid that is only read is one stop of Tab: Tab and Shift+Tab
    // leave it for the next control instead of walking its cells round.
    if (auto *view = qobject_cast<QAbstractItemView *>(widget);
        view && view->tabKeyNavigation()
        && view->editTriggers() == QAbstractItemView::NoEditTriggers)
        view->setTabKeyNavigation(false);
    uncolourOthers(widget);
    if (QDateTimeEdit *box = MonthTyping::monthBox(widget))
        MonthTyping::restart(box);
    QWidget *c = controlOf(widget);
    if (!isHighlightField(c) || insideItemView(c) || marked(c, widget, InputFilter::PlainFocus))
        return;
    colour(c);
    // Coming back from a drop-down list or from another window is not a new
    // arrival: the text and the list stay as the user left them.
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return;
    if (reason == Qt::MouseFocusReason) {
        // The click itself places the caret; select after it.
        QTimer::singleShot(0, c, [c] {
            if (c->hasFocus() || c->isAncestorOf(QApplication::focusWidget()))
                selectText(c);
        });
        return;
    }
    selectText(c);
    auto *combo = qobject_cast<QComboBox *>(c);
    // An editable combo box keeps the typing in its field: an open list would
    // take the keys.
    if (combo && !combo->isEditable()) {
        QTimer::singleShot(0, combo, [combo] {
            if (combo->hasFocus() && !combo->view()->isVisible())
                combo->showPopup();
        });
    }
}

void focusOut(QWidget *widget, Qt::FocusReason reason)
{
    // A field whose window goes to the back keeps the colour: it still has
    // the focus of that window.
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return;
    QWidget *c = controlOf(widget);
    // Focus passing between a combo box and its own edit part stays inside.
    QWidget *now = QApplication::focusWidget();
    if (now && (now == c || c->isAncestorOf(now)))
        return;
    uncolour(c);
    if (QDateTimeEdit *box = MonthTyping::monthBox(widget))
        MonthTyping::leftOnImpossibleDay(box);
}

// The button or caption of the window the focus is in whose "&" mnemonic
// is the key: Alt and a letter. A window inside the main window shares the
// key with the main menu's own; the window, where the user works, has it.
QWidget *ownAccelerator(QWidget *focus, const QKeyEvent *key)
{
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier || focus->window()->windowType() == Qt::Popup)
        return nullptr;
    QWidget *form = formOf(focus);
    if (!form || qobject_cast<QMainWindow *>(form))
        return nullptr;
    const QKeyCombination pressed(Qt::AltModifier, Qt::Key(key->key()));
    const auto matches = [&](QWidget *w, const QString &text) {
        if (w->window() != form->window() || !w->isVisible() || !w->isEnabled())
            return false;
        const QKeySequence mnemonic = QKeySequence::mnemonic(text);
        return !mnemonic.isEmpty() && mnemonic[0] == pressed;
    };
    for (QAbstractButton *button : form->findChildren<QAbstractButton *>()) {
        if (matches(button, button->text()))
            return button;
    }
    for (QLabel *label : form->findChildren<QLabel *>()) {
        QWidget *buddy = label->buddy();
        if (buddy && buddy->isVisible() && buddy->isEnabled() && matches(label, label->text()))
            return label;
    }
    return nullptr;
}

void runAccelerator(QWidget *target)
{
    if (auto *label = qobject_cast<QLabel *>(target)) {
        label->buddy()->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    auto *button = static_cast<QAbstractButton *>(target);
    // The focus goes with the press, as a click gives it: the field left
    // is left before the button acts.
    if (button->focusPolicy() & Qt::TabFocus)
        button->setFocus(Qt::ShortcutFocusReason);
    button->click();
}

// A key the field would take before any shortcut: Ctrl+U, which empties a
// field in Qt's own keys, is the main menu's here.
bool menuKeyOfField(QWidget *widget, QKeyEvent *key)
{
    return isTextField(controlOf(widget)) && key->matches(QKeySequence::DeleteCompleteLine);
}

bool shortcutOverride(QWidget *widget, QKeyEvent *key)
{
    if (ownAccelerator(widget, key)) {
        key->accept(); // no shortcut of the main window runs
        return true;
    }
    if (menuKeyOfField(widget, key)) {
        key->ignore(); // the shortcut runs where there is one
        return true;
    }
    return false;
}

constexpr const char *kToldFull = "_tesselinToldFull";

// What a box of a field's length holds: its length, and the characters a key
// would keep (all but a selection it replaces). None for any other control.
struct Held
{
    qsizetype limit = 0;
    qsizetype kept = 0;
};
std::optional<Held> heldByBox(QWidget *widget)
{
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        if (edit->isReadOnly() || edit->maxLength() >= 32767)
            return std::nullopt;
        return Held{edit->maxLength(), edit->text().size() - edit->selectedText().size()};
    }
    if (auto *box = qobject_cast<QPlainTextEdit *>(widget)) {
        const int limit = maxLengthOf(box);
        if (box->isReadOnly() || limit <= 0)
            return std::nullopt;
        return Held{limit, box->toPlainText().size() - box->textCursor().selectedText().size()};
    }
    return std::nullopt;
}

// A box of a field's length takes no more than it: typing or pasting past it
// would be cut without a word, so the key is refused with a message (once
// while the box stays full) and nothing of it goes in. In a multi-line box
// Enter types a new line, which counts as one character.
bool refusedPastLength(QWidget *widget, QKeyEvent *key)
{
    const std::optional<Held> held = heldByBox(widget);
    if (!held)
        return false;
    const Qt::KeyboardModifiers modifiers =
        key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const QString text = key->text();
    const bool multiLine = qobject_cast<QPlainTextEdit *>(widget) != nullptr;
    qsizetype adding = 0;
    if (key->matches(QKeySequence::Paste))
        adding = QApplication::clipboard()->text().size();
    else if (modifiers == Qt::NoModifier && !text.isEmpty() && text.at(0).isPrint())
        adding = text.size();
    else if (multiLine && modifiers == Qt::NoModifier
             && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
        adding = 1;
    if (adding == 0)
        return false;
    if (held->kept + adding <= held->limit) {
        widget->setProperty(kToldFull, false);
        return false;
    }
    if (!widget->property(kToldFull).toBool()) {
        widget->setProperty(kToldFull, true);
        Messages::info(InputFilter::tooLongMessage(int(held->limit)));
        widget->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

// What a window or a part of it gave for Esc (InputFilter::onEscape).
class EscapeAction : public QObject
{
public:
    static EscapeAction *of(const QWidget *scope)
    {
        // Found by its name: only this class takes it.
        return static_cast<EscapeAction *>(
            scope->findChild<QObject *>(name(), Qt::FindDirectChildrenOnly));
    }
    static void set(QWidget *scope, std::function<void()> action)
    {
        EscapeAction *held = of(scope);
        if (!held) {
            held = new EscapeAction(scope);
            held->setObjectName(name());
        }
        held->action = std::move(action);
    }

    std::function<void()> action;

private:
    using QObject::QObject;
    static QString name() { return QStringLiteral("_tesselinEscapeAction"); }
};

// Esc: from the focus outwards to its window, the first of the window's
// cancel button (once the walk reaches a widget holding it) and a scope's
// own action takes the key.
bool escape(QWidget *widget)
{
    QAbstractButton *button = cancelButtonOf(widget);
    const bool pressable =
        button && button->isEnabled() && button->isVisibleTo(button->window());
    for (QWidget *w = controlOf(widget); w; w = w->parentWidget()) {
        if (pressable && w->isAncestorOf(button)) {
            button->click();
            return true;
        }
        if (EscapeAction *held = EscapeAction::of(w); held && held->action) {
            // The action may close the window, and the scope with it.
            const std::function<void()> action = held->action;
            action();
            return true;
        }
        if (w->isWindow() || qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            break;
    }
    return false;
}

bool keyPress(QWidget *widget, QKeyEvent *key)
{
    if (refusedPastLength(widget, key))
        return true;
    // A day its month does not have is refused before any key acts on it.
    if (QDateTimeEdit *box = MonthTyping::monthBox(widget);
        box && MonthTyping::endsOnImpossibleDay(box, key))
        return true;
    if (QWidget *target = ownAccelerator(widget, key)) {
        runAccelerator(target);
        return true;
    }
    // A combo box's open list holds the keyboard as a window of its own, so
    // its window's Alt keys would be dead until it closed: the list folds
    // away and the key acts as it would in the box.
    if (QComboBox *combo = comboOfPopup(widget)) {
        if (QWidget *target = ownAccelerator(combo, key)) {
            combo->hidePopup();
            runAccelerator(target);
            return true;
        }
    }
    if (menuKeyOfField(widget, key))
        return true;
    // An Alt key that reaches no button or caption of the window (and no
    // menu, whose shortcut would have taken it) does nothing: a field would
    // take its letter as typed.
    if ((key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::AltModifier
        && !key->text().isEmpty() && key->text().at(0).isPrint())
        return true;

    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const int code = key->key();

    if (isEnterKey(key) && modifiers == Qt::NoModifier) {
        if (QComboBox *combo = comboOfPopup(widget)) {
            // The list takes the pick; then the field is left as by Enter.
            if (!combo->property(InputFilter::OwnEnterKey).toBool()) {
                QTimer::singleShot(0, combo, [combo] {
                    if (combo->hasFocus() || combo->isAncestorOf(QApplication::focusWidget()))
                        enterFrom(combo);
                });
            }
            return false;
        }
        QWidget *c = controlOf(widget);
        if (marked(c, widget, InputFilter::OwnEnterKey) || insideItemView(c))
            return false;
        if (auto *button = qobject_cast<QPushButton *>(c)) {
            if (button->isEnabled())
                button->click();
            return true;
        }
        if (auto *box = qobject_cast<QPlainTextEdit *>(c);
            box && marked(c, widget, InputFilter::EnterMovesOn) && !box->isReadOnly()) {
            box->insertPlainText(QStringLiteral("\n"));
            focusNextField(box);
            return true;
        }
        if (!isEnterField(c))
            return false;
        enterFrom(c);
        return true;
    }

    // A group of options is one stop of Tab: the arrow keys choose among
    // them, and Tab leaves the group.
    if ((code == Qt::Key_Tab || code == Qt::Key_Backtab)
        && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier) {
        auto *option = qobject_cast<QRadioButton *>(widget);
        if (optionsOf(option).size() > 1) {
            const bool back = code == Qt::Key_Backtab || modifiers == Qt::ShiftModifier;
            return back ? focusPreviousField(option) : focusNextField(option);
        }
    }

    // Tab in a combo box's open list closes it and leaves the box as Tab
    // leaves it: the list would keep the key to itself.
    if (code == Qt::Key_Tab || code == Qt::Key_Backtab) {
        if (QComboBox *combo = comboOfPopup(widget)) {
            combo->hidePopup();
            QKeyEvent tab(QEvent::KeyPress, code, key->modifiers());
            QCoreApplication::sendEvent(combo, &tab);
            return true;
        }
        // A date box is one stop of Tab, like any field: its day, month and
        // year are stepped by the arrow keys or by typing, never by Tab (the
        // box's own Tab walks its sections first). The box's parent moves the
        // focus on from it as Tab does anywhere.
        QWidget *c = controlOf(widget);
        if (auto *box = qobject_cast<QDateTimeEdit *>(c);
            box && !insideItemView(box) && box->parentWidget()
            && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
            QKeyEvent tab(QEvent::KeyPress, code, key->modifiers());
            QCoreApplication::sendEvent(box->parentWidget(), &tab);
            return true;
        }
    }

    if (code == Qt::Key_Escape && modifiers == Qt::NoModifier)
        return escape(widget);

    if (QDateTimeEdit *box = MonthTyping::monthBox(widget))
        return MonthTyping::keyPress(box, key);

    if (key->text().contains(u'\'')) {
        QWidget *c = controlOf(widget);
        return isTextField(c) && !marked(c, widget, InputFilter::KeepApostrophe);
    }
    return false;
}

// The program's own windows in the order they were last active, the latest
// last: where the keyboard goes back to.
QList<QPointer<QWidget>> &activeWindows()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

void windowActivated(QWidget *window)
{
    QList<QPointer<QWidget>> &windows = activeWindows();
    windows.removeIf([window](const QPointer<QWidget> &w) { return !w || w == window; });
    windows.append(window);
}

bool ownWindow(const QWidget *window)
{
    const Qt::WindowType type = window->windowType();
    return window->isWindow() && type != Qt::Popup && type != Qt::ToolTip
        && type != Qt::SplashScreen && type != Qt::Desktop;
}

// Longer than the window system's own wait for a focus that follows the
// loss of one (X: 400 ms), after which it takes the program to have none.
constexpr int kFocusSettlesMs = 500;

// Once a window of the program has gone: if the window system gave the
// keyboard to none of the program's windows, the one last active that is
// still shown takes it.
void giveKeyboardBackLater()
{
    QTimer::singleShot(kFocusSettlesMs, qApp, [] {
        if (QApplication::activeWindow() || QGuiApplication::focusWindow())
            return;
        QWidget *target = QApplication::activeModalWidget();
        const QList<QPointer<QWidget>> &windows = activeWindows();
        for (auto it = windows.crbegin(); !target && it != windows.crend(); ++it) {
            QWidget *window = it->data();
            if (window && window->isVisible() && !window->isMinimized())
                target = window;
        }
        if (!target)
            return;
        target->activateWindow();
        // The window system may hold the keyboard on that window already,
        // and then tells nothing: the program takes it as active itself.
        QApplication::setActiveWindow(target);
    });
}

// The leave-actions of one box, run as the user leaves it.
class LeaveActions : public QObject
{
public:
    static LeaveActions *of(QWidget *box)
    {
        // Found by its name: only this class takes it.
        if (QObject *found = box->findChild<QObject *>(name(), Qt::FindDirectChildrenOnly))
            return static_cast<LeaveActions *>(found);
        return new LeaveActions(box);
    }

    std::vector<std::function<void()>> actions;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut && watched == parent()
            && InputFilter::leftByUser(static_cast<QWidget *>(watched),
                                       *static_cast<QFocusEvent *>(event))) {
            // An action may close the window, and the box with it.
            const QPointer<LeaveActions> alive(this);
            const std::vector<std::function<void()>> run = actions;
            for (const auto &action : run) {
                action();
                if (!alive)
                    break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    explicit LeaveActions(QWidget *box) : QObject(box)
    {
        setObjectName(name());
        box->installEventFilter(this);
    }
    static QString name() { return QStringLiteral("_tesselinLeaveActions"); }
};

} // namespace

void InputFilter::onLeave(QWidget *box, std::function<void()> action)
{
    if (box && action)
        LeaveActions::of(box)->actions.push_back(std::move(action));
}

bool InputFilter::leftByUser(QWidget *box, const QFocusEvent &event)
{
    switch (event.reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
        break;
    default:
        // setFocus from code, a drop-down or another window taking it.
        return false;
    }
    // Qt passes the focus on as by Tab from a control hidden or disabled
    // while it has it (a pick list folded away, a window refilled): the
    // user is not leaving it.
    if (!box->isVisibleTo(box->window()) || !box->isEnabled())
        return false;
    // Focus passing between a combo box and its own edit part stays inside;
    // a click or an access key in another window leaves the box to be come
    // back to (Tab never leaves its window).
    QWidget *now = QApplication::focusWidget();
    if (now && (now == box || box->isAncestorOf(now)))
        return false;
    const bool tab =
        event.reason() == Qt::TabFocusReason || event.reason() == Qt::BacktabFocusReason;
    return tab || !now || formOf(now) == formOf(box);
}

void InputFilter::onEscape(QWidget *scope, std::function<void()> action)
{
    if (scope && action)
        EscapeAction::set(scope, std::move(action));
}

void InputFilter::install()
{
    static QPointer<InputFilter> installed;
    if (installed || !qApp)
        return;
    installed = new InputFilter(qApp);
    qApp->installEventFilter(installed);
}

QString InputFilter::tooLongMessage(int length)
{
    return QStringLiteral("Please enter at most %1 characters here.").arg(length);
}

void InputFilter::keepApostrophe(QWidget *field, bool keep)
{
    if (field)
        field->setProperty(KeepApostrophe, keep);
}

bool InputFilter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::FocusIn || type == QEvent::FocusOut)
        && watched->isWidgetType() && insideQtDialog(static_cast<QWidget *>(watched)))
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        if (watched->isWidgetType() && !insideQtDialog(static_cast<QWidget *>(watched)))
            return shortcutOverride(static_cast<QWidget *>(watched), static_cast<QKeyEvent *>(event));
        break;
    case QEvent::KeyPress:
        if (watched->isWidgetType())
            return keyPress(static_cast<QWidget *>(watched), static_cast<QKeyEvent *>(event));
        break;
    case QEvent::FocusIn:
        if (watched->isWidgetType())
            focusIn(static_cast<QWidget *>(watched), static_cast<QFocusEvent *>(event)->reason());
        break;
    case QEvent::FocusOut:
        if (watched->isWidgetType())
            focusOut(static_cast<QWidget *>(watched), static_cast<QFocusEvent *>(event)->reason());
        break;
    case QEvent::WindowActivate:
        if (watched->isWidgetType() && ownWindow(static_cast<QWidget *>(watched)))
            windowActivated(static_cast<QWidget *>(watched));
        break;
    case QEvent::Show:
        if (watched->isWidgetType() && !event->spontaneous()
            && !static_cast<QWidget *>(watched)->isWindow())
            giveAccessKeysAgain(static_cast<QWidget *>(watched));
        break;
    case QEvent::EnabledChange:
    case QEvent::Hide:
        // A field closed or hidden while it had the focus (a save that
        // disables the fields while its message is shown) loses the colour
        // with the focus it can no longer have.
        if (watched->isWidgetType() && !event->spontaneous()) {
            auto *w = static_cast<QWidget *>(watched);
            if (type == QEvent::Hide && ownWindow(w))
                giveKeyboardBackLater();
            if ((!w->isEnabled() || type == QEvent::Hide) && coloured().contains(w))
                uncolour(w);
            if (type == QEvent::Hide && !w->isWindow())
                giveAccessKeysAgain(w);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
