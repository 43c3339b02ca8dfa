#include "widgets/WindowHelpers.h"

#include "core/ActionResult.h"
#include "core/Messages.h"
#include "core/SafeText.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QButtonGroup>
#include <QSet>
#include <QTextCursor>
#include <QTimer>

namespace {

constexpr const char *kCancelButton = "_tesselinCancelButton";
// Set on the button a window made its default through setDefaultButton; the
// default that a dialog picks for itself when it shows does not take Enter
// from the fields.
constexpr const char *kDefaultButton = "_tesselinDefaultButton";
// Set on a window made a fixed-size tool window.
constexpr const char *kToolFrame = "_tesselinToolFrame";

void setEnabled(QWidget *window, const char *name, bool enabled)
{
    if (QAbstractButton *button = findButton(window, QLatin1String(name)))
        button->setEnabled(enabled);
}

// The main window of the program: the first visible top-level main window
// other than `window` itself.
QWidget *mainWindowFor(const QWidget *window)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top != window && top->isVisible() && qobject_cast<QMainWindow *>(top))
            return top;
    }
    return nullptr;
}

int centredOffset(int area, int size)
{
    return qMax(0, (area - size) / 2);
}

// Gives the sub-window that comes to hold a fixed-size tool window a title
// and a close box only.
class ToolFrame : public QObject
{
public:
    explicit ToolFrame(QWidget *window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
            auto *window = static_cast<QWidget *>(watched);
            if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
                // The close box comes with the system menu.
                const Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint
                                              | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                              | Qt::WindowCloseButtonHint;
                if (sub->windowFlags() != flags) {
                    const bool shown = sub->isVisible();
                    sub->setWindowFlags(flags);
                    if (shown)
                        sub->show();
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// Enter that no control of the window took presses the focused push button,
// else the default button.
class EnterToDefault : public QObject
{
public:
    explicit EnterToDefault(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (isEnterKey(key) && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                auto *focused = qobject_cast<QPushButton *>(QApplication::focusWidget());
                QPushButton *button = focused && m_window->isAncestorOf(focused)
                                          ? focused
                                          : defaultButtonOf(m_window);
                if (button && button->isEnabled() && button->isVisible()) {
                    button->click();
                    return true;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
};

// Takes the default role from the button when one field takes the focus and
// gives it back when one of the others does.
class DefaultByFocus : public QObject
{
public:
    DefaultByFocus(QWidget *window, QAbstractButton *button, QWidget *movesOn,
                   const QList<QWidget *> &givesBack)
        : QObject(window), m_window(window), m_button(button), m_movesOn(movesOn)
    {
        movesOn->installEventFilter(this);
        for (QWidget *field : givesBack)
            field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            setDefaultButton(m_window, watched == m_movesOn ? nullptr : m_button.data());
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
    QPointer<QAbstractButton> m_button;
    QWidget *m_movesOn;
};

} // namespace

bool isEnterKey(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

void CenterInMainWindow(QWidget *window)
{
    if (!window)
        return;
    QWidget *target = window;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        target = sub;

    if (!target->isWindow()) {
        const QWidget *area = target->parentWidget();
        if (!area)
            return;
        target->move(centredOffset(area->width(), target->width()),
                     centredOffset(area->height(), target->height()));
        return;
    }

    QWidget *main = mainWindowFor(target);
    if (!main)
        return;
    QRect client = main->geometry();
    if (const auto *mainWindow = qobject_cast<QMainWindow *>(main);
        mainWindow && mainWindow->centralWidget()) {
        const QWidget *central = mainWindow->centralWidget();
        client = QRect(central->mapToGlobal(QPoint(0, 0)), central->size());
    }
    const QSize size = target->isVisible() ? target->frameGeometry().size() : target->size();
    target->move(client.x() + centredOffset(client.width(), size.width()),
                 client.y() + centredOffset(client.height(), size.height()));
}

QAbstractButton *findButton(QWidget *window, const QString &name)
{
    if (!window)
        return nullptr;
    const QList<QAbstractButton *> buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (button->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return button;
    }
    return nullptr;
}

void setCancelButton(QWidget *window, QAbstractButton *button)
{
    if (!window)
        return;
    window->setProperty(kCancelButton, button ? QVariant::fromValue<QObject *>(button) : QVariant());
    if (button) {
        QObject::connect(button, &QObject::destroyed, window, [window, button] {
            if (window->property(kCancelButton).value<QObject *>() == button)
                window->setProperty(kCancelButton, QVariant());
        });
    }
}

void setDefaultButton(QWidget *window, QAbstractButton *button)
{
    if (!window)
        return;
    const QList<QPushButton *> buttons = window->findChildren<QPushButton *>();
    for (QPushButton *other : buttons) {
        if (other != button) {
            other->setDefault(false);
            other->setProperty(kDefaultButton, QVariant());
        }
    }
    if (auto *push = qobject_cast<QPushButton *>(button)) {
        push->setDefault(true);
        push->setProperty(kDefaultButton, true);
    }
}

void SetBrowseButtons(QWidget *window)
{
    setEnabled(window, "CmdAdd", true);
    setEnabled(window, "cmdCancel", false);
    setEnabled(window, "CmdEdit", true);
    setEnabled(window, "cmdSave", false);
    setEnabled(window, "CmdExit", true);
    if (QAbstractButton *exit = findButton(window, QStringLiteral("CmdExit")))
        setCancelButton(window, exit);
    if (QAbstractButton *add = findButton(window, QStringLiteral("CmdAdd")))
        setDefaultButton(window, add);
    setEnabled(window, "CmdDelete", true);
}

void SetEditButtons(QWidget *window)
{
    setEnabled(window, "CmdAdd", false);
    setEnabled(window, "CmdEdit", false);
    setEnabled(window, "CmdDelete", false);
    setEnabled(window, "cmdCancel", true);
    setEnabled(window, "cmdSave", true);
    setEnabled(window, "CmdExit", false);
    setEnabled(window, "CmdFind", false);
    if (QAbstractButton *cancel = findButton(window, QStringLiteral("cmdCancel")))
        setCancelButton(window, cancel);
}

void SanitizeFormInputs(QWidget *window)
{
    if (!window)
        return;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            QString text = combo->currentText();
            const QString clean = SafeText(text, true);
            if (combo->isEditable()) {
                combo->setEditText(clean);
            } else if (clean != combo->currentText()) {
                const int index = combo->findText(clean, Qt::MatchFixedString);
                if (index >= 0)
                    combo->setCurrentIndex(index);
            }
        } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            // The edit part of a combo box or spin box belongs to that control.
            if (qobject_cast<QComboBox *>(edit->parentWidget())
                || qobject_cast<QAbstractSpinBox *>(edit->parentWidget()))
                continue;
            QString text = edit->text();
            edit->setText(SafeText(text, true));
        }
    }
}

QWidget *formOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->isWindow() || w->property(kCancelButton).isValid()
            || qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            return w;
    }
    return nullptr;
}

void passEnterToDefaultButton(QWidget *window)
{
    if (window)
        new EnterToDefault(window);
}

void handDefaultButtonByFocus(QWidget *window, QAbstractButton *button, QWidget *movesOn,
                              const QList<QWidget *> &givesBack)
{
    if (!window || !movesOn)
        return;
    new DefaultByFocus(window, button, movesOn, givesBack);
}

QAbstractButton *cancelButtonOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant button = w->property(kCancelButton);
        if (button.isValid())
            return qobject_cast<QAbstractButton *>(button.value<QObject *>());
        if (w->isWindow() || qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            break;
    }
    return nullptr;
}

namespace {

bool takesTabFocus(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && !w->focusProxy()
           && w->isVisibleTo(w->window());
}

} // namespace

void followFocusWhile(QWidget *window, std::function<bool()> whole,
                      std::function<void(QWidget *now)> handler)
{
    // The window is the connection's context: the connection ends with it.
    QObject::connect(qApp, &QApplication::focusChanged, window,
                     [whole = std::move(whole), handler = std::move(handler)](QWidget *, QWidget *now) {
                         if (whole())
                             handler(now);
                     });
}

bool focusFirstField(QWidget *window)
{
    if (!window)
        return false;
    QWidget *now = QApplication::focusWidget();
    if (now && window->isAncestorOf(now))
        return true;
    QWidget *last = window->focusWidget();
    if (last && window->isAncestorOf(last) && takesTabFocus(last)) {
        last->setFocus(Qt::OtherFocusReason);
        return true;
    }
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (window->isAncestorOf(w) && takesTabFocus(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

QList<QRadioButton *> optionsOf(QRadioButton *option)
{
    if (!option || !option->autoExclusive())
        return {};
    if (QButtonGroup *group = option->group()) {
        QList<QRadioButton *> options;
        for (QAbstractButton *button : group->buttons())
            if (auto *radio = qobject_cast<QRadioButton *>(button))
                options << radio;
        return options;
    }
    if (!option->parentWidget())
        return {option};
    return option->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
}

namespace {

// The next field from `from` in tab order, forwards or back, passing over
// the other options of its group: the options are one field.
bool focusFieldBeside(QWidget *from, bool forwards)
{
    if (!from)
        return false;
    QWidget *form = formOf(from);
    const QList<QRadioButton *> options = optionsOf(qobject_cast<QRadioButton *>(from));
    QWidget *w = from;
    // The chain is a ring over the whole top-level window; only the fields of
    // this form count.
    while ((w = forwards ? w->nextInFocusChain() : w->previousInFocusChain()) && w != from) {
        if (form && form != w && !form->isAncestorOf(w))
            continue;
        if (!takesTabFocus(w))
            continue;
        if (from->isAncestorOf(w) || w->isAncestorOf(from))
            continue; // the edit part of the same control
        if (options.contains(w))
            continue;
        w->setFocus(forwards ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

} // namespace

bool focusNextField(QWidget *from)
{
    return focusFieldBeside(from, true);
}

bool focusPreviousField(QWidget *from)
{
    return focusFieldBeside(from, false);
}

QPushButton *defaultButtonOf(QWidget *widget)
{
    QWidget *form = formOf(widget);
    if (!form)
        return nullptr;
    const QList<QPushButton *> buttons = form->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->property(kDefaultButton).toBool() && button->isEnabled()
            && button->isVisibleTo(form))
            return button;
    }
    return nullptr;
}

QValidator::State WholeCharacters::validate(QString &input, int &pos) const
{
    const QString before = cutToLength(input.left(pos), pos);
    if (before.size() != pos) {
        input = before + input.mid(pos);
        pos = int(before.size());
    }
    return Acceptable;
}

void setMaxLength(QLineEdit *edit, int maxLength)
{
    if (!edit)
        return;
    edit->setMaxLength(maxLength);
    edit->setValidator(new WholeCharacters(edit));
}

namespace {
constexpr const char *kMaxLength = "_tesselinMaxLength";
}

void setMaxLength(QPlainTextEdit *box, int maxLength)
{
    if (!box)
        return;
    box->setProperty(kMaxLength, maxLength);
    // The input filter refuses a key or a paste past the length with a
    // message; this takes out what reaches the box by other ways (a drop, the
    // context menu's paste).
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, maxLength] {
        const QString text = box->toPlainText();
        const qsizetype excess = text.size() - maxLength;
        if (excess <= 0)
            return;
        QTextCursor cursor = box->textCursor();
        qsizetype end = cursor.position();
        if (end < excess)
            end = text.size(); // not set down after what was added: the end goes
        const qsizetype keep = cutToLength(text.left(end), end - excess).size();
        cursor.setPosition(int(keep));
        cursor.setPosition(int(end), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    });
}

int maxLengthOf(const QPlainTextEdit *box)
{
    return box ? box->property(kMaxLength).toInt() : 0;
}

QColor windowBackColour()
{
    return QColor(0xFF, 0xE0, 0xC0);
}

void paintBackground(QWidget *window, const QColor &colour)
{
    if (!window)
        return;
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

void showResult(QWidget *window, const ActionResult &result)
{
    for (const QString &text : result.messages) {
        switch (result.kind) {
        case MessageKind::Critical:
            Messages::critical(text, result.title);
            break;
        case MessageKind::Warning:
            Messages::warning(text, result.title);
            break;
        case MessageKind::Information:
            Messages::info(text, result.title);
            break;
        case MessageKind::Plain:
            Messages::plain(text, result.title);
            break;
        }
    }
    if (window && !result.focus.isEmpty()) {
        if (auto *control = window->findChild<QWidget *>(result.focus)) {
            control->setFocus(Qt::OtherFocusReason);
            // The focus may come back only as the window is active again,
            // which selects nothing: the refused text is selected here, so
            // the correction typed replaces it rather than joining it.
            if (auto *edit = qobject_cast<QLineEdit *>(control))
                edit->selectAll();
            else if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
                combo->lineEdit()->selectAll();
            else if (auto *spin = qobject_cast<QAbstractSpinBox *>(control))
                spin->selectAll();
        }
    }
}

namespace {

// A caption without its access-key mark: "&&" kept as it is, and the place
// of the character the single "&" stood before (-1: none).
struct MarkedCaption
{
    QString plain;
    qsizetype key = -1;
};

MarkedCaption unmarked(const QString &text)
{
    MarkedCaption caption;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size()) {
            if (text.at(i + 1) == QLatin1Char('&')) {
                caption.plain += QStringLiteral("&&");
                ++i;
            } else if (caption.key < 0) {
                caption.key = caption.plain.size();
            }
            continue;
        }
        caption.plain += text.at(i);
    }
    return caption;
}

bool keyable(const QString &plain, qsizetype at)
{
    return at >= 0 && at < plain.size() && plain.at(at).isLetterOrNumber();
}

} // namespace

namespace {

constexpr const char *kGivesAccessKeys = "_tesselinGivesAccessKeys";
constexpr const char *kKeysPending = "_tesselinAccessKeysPending";
constexpr const char *kOwnCaption = "_tesselinOwnCaption";
constexpr const char *kGivenCaption = "_tesselinGivenCaption";

// The caption a control was made with, or the window gave it since: a
// caption this function wrote stands for the one it was written over.
QString ownCaption(const QWidget *control, const QString &shown)
{
    const QVariant given = control->property(kGivenCaption);
    return given.isValid() && given.toString() == shown ? control->property(kOwnCaption).toString()
                                                        : shown;
}

} // namespace

void assignAccessKeys(QWidget *window)
{
    struct Control
    {
        QWidget *widget;
        QString own;
        std::function<void(const QString &)> setText;
        bool wantsKey; // a push button has one even where its caption had none
    };
    window->setProperty(kGivesAccessKeys, true);
    QList<Control> controls;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(window))
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            if (!button->text().trimmed().isEmpty())
                controls.append({button, ownCaption(button, button->text()),
                                 [button](const QString &t) { button->setText(t); },
                                 qobject_cast<QPushButton *>(button) != nullptr});
        } else if (auto *label = qobject_cast<QLabel *>(widget)) {
            if (label->buddy() && label->buddy()->isVisibleTo(window))
                controls.append({label, ownCaption(label, label->text()),
                                 [label](const QString &t) { label->setText(t); }, false});
        }
    }
    QSet<QChar> taken;
    QList<Control *> moving;
    for (Control &control : controls) {
        const MarkedCaption caption = unmarked(control.own);
        if (keyable(caption.plain, caption.key)) {
            const QChar key = caption.plain.at(caption.key).toUpper();
            if (!taken.contains(key)) {
                taken.insert(key);
                // A key given back: the caption it was made with.
                if (control.widget->property(kGivenCaption).isValid()) {
                    control.widget->setProperty(kGivenCaption, QVariant());
                    control.setText(control.own);
                }
                continue;
            }
        } else if (!control.wantsKey) {
            continue;
        }
        moving << &control;
    }
    for (Control *control : moving) {
        const MarkedCaption caption = unmarked(control->own);
        qsizetype chosen = -1;
        for (const bool wordStart : {true, false}) {
            for (qsizetype i = 0; i < caption.plain.size() && chosen < 0; ++i) {
                const bool starts = i == 0 || !caption.plain.at(i - 1).isLetterOrNumber();
                if ((!wordStart || starts) && keyable(caption.plain, i)
                    && !taken.contains(caption.plain.at(i).toUpper()))
                    chosen = i;
            }
        }
        QString text = caption.plain;
        if (chosen >= 0) {
            taken.insert(caption.plain.at(chosen).toUpper());
            text.insert(chosen, QLatin1Char('&'));
        }
        control->widget->setProperty(kOwnCaption, control->own);
        control->widget->setProperty(kGivenCaption, text);
        control->setText(text);
    }
}

void giveAccessKeysAgain(QWidget *part)
{
    QWidget *window = part;
    while (window && !window->property(kGivesAccessKeys).toBool())
        window = window->parentWidget();
    if (!window || window == part || window->property(kKeysPending).toBool())
        return;
    // Once however many parts change together.
    window->setProperty(kKeysPending, true);
    QTimer::singleShot(0, window, [window] {
        window->setProperty(kKeysPending, false);
        assignAccessKeys(window);
    });
}

bool activatedAnew(QWidget *window, const QEvent *event)
{
    static constexpr const char *kBehindBox = "_tesselinBehindBox";
    if (event->type() == QEvent::WindowDeactivate) {
        // A box of the program, shown modally, has the keyboard now.
        const QWidget *box = QApplication::activeModalWidget();
        window->setProperty(kBehindBox, box && box != window && !box->isAncestorOf(window));
        return false;
    }
    if (event->type() != QEvent::WindowActivate)
        return false;
    const bool back = window->property(kBehindBox).toBool();
    window->setProperty(kBehindBox, QVariant());
    return !back;
}

void closeWindow(QWidget *window)
{
    if (!window)
        return;
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        frame->close();
    else
        window->close();
}

QPushButton *closeButton(QWidget *window, const char *name, const QString &caption)
{
    QPushButton *button = Controls::button(name, caption);
    setCancelButton(window, button);
    QObject::connect(button, &QPushButton::clicked, window, [window] { closeWindow(window); });
    return button;
}

void setFixedToolWindow(QWidget *window, int widthTwips, int heightTwips)
{
    if (!window)
        return;
    window->setFixedSize(ClassFlexGrid::twipsToPixels(window, widthTwips, Qt::Horizontal),
                         ClassFlexGrid::twipsToPixels(window, heightTwips, Qt::Vertical));
    if (!window->property(kToolFrame).toBool()) {
        window->setProperty(kToolFrame, true);
        new ToolFrame(window);
    }
}

void showReadFailure(const QString &message)
{
    Messages::critical(message);
}

QWidget *centredPanel(QWidget *window, const char *name, int widthTwips, int heightTwips)
{
    auto *panel = new QWidget;
    panel->setObjectName(QLatin1String(name));
    panel->setMaximumSize(ClassFlexGrid::twipsToPixels(window, widthTwips),
                          ClassFlexGrid::twipsToPixels(window, heightTwips, Qt::Vertical));
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *outer = new QGridLayout(window);
    outer->addWidget(panel, 1, 1);
    outer->setRowStretch(0, 1);
    outer->setRowStretch(2, 1);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(2, 1);
    window->setWindowState(Qt::WindowMaximized);
    window->resize(panel->maximumSize() + QSize(24, 24));
    return panel;
}

namespace {

// The field of a window that was entered last and has not been left: the
// focus may come back to another field while the window is not active (a
// refusal moves it while its box is up), and that field is then left first.
class EnteredField : public QObject
{
public:
    explicit EnteredField(QWidget *window) : QObject(window) { setObjectName(name()); }

    static EnteredField *of(QWidget *window)
    {
        // Found by its name: only this class takes it.
        QObject *found = window->findChild<QObject *>(name(), Qt::FindDirectChildrenOnly);
        return found ? static_cast<EnteredField *>(found) : new EnteredField(window);
    }
    static QString name() { return QStringLiteral("_tesselinEnteredField"); }

    QPointer<QObject> field;
};

} // namespace

void followFieldFocus(QWidget *window, QObject *field, QEvent *event,
                      const std::function<void(QObject *)> &entered,
                      const std::function<void(QObject *)> &left)
{
    const bool in = event->type() == QEvent::FocusIn;
    const bool out = event->type() == QEvent::FocusOut;
    if (!in && !out)
        return;
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    if (reason == Qt::PopupFocusReason)
        return;
    QPointer<EnteredField> current = EnteredField::of(window);
    if (in) {
        QPointer<QObject> before = current->field;
        // Back from a box that came up over the field, or from another
        // window (a sub-window of the main window gives the focus back for
        // no reason of its own): the field was never left, it is still
        // entered.
        if (before == field)
            return;
        current->field = field;
        if (before && before != field)
            left(before);
        entered(field);
        return;
    }
    // A box or another program taking the focus leaves the field entered.
    if (reason == Qt::ActiveWindowFocusReason)
        return;
    auto leave = [window = QPointer<QWidget>(window), field = QPointer<QObject>(field), left,
                  current](bool later) {
        if (!window || !field || !current)
            return;
        // Another field entered meanwhile has left this one already.
        if (later && current->field != field)
            return;
        QWidget *now = QApplication::focusWidget();
        if (now && now != window && !window->isAncestorOf(now))
            return;
        if (current->field == field)
            current->field = nullptr;
        left(field);
    };
    if (QApplication::focusWidget()) {
        leave(false);
    } else {
        // Another window of the program coming forward (a master opened by
        // F5) first takes the focus from every field, then gives it to its
        // own: where the focus went is known once that is done.
        QTimer::singleShot(0, window, [leave] { leave(true); });
    }
}
