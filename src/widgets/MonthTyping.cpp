#include "widgets/MonthTyping.h"

#include "core/Messages.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace {

// What has been typed since the typing began, the date the box showed then
// and the part it began at.
constexpr const char *kTyped = "_tesselinTypedDate";
constexpr const char *kStartDate = "_tesselinTypedFrom";
constexpr const char *kStartSection = "_tesselinTypedSection";
// Set while the typed day is past the end of the typed month.
constexpr const char *kImpossible = "_tesselinTypedImpossible";

const QString kInvalidDate = QStringLiteral("Please enter a valid date.");

bool hasMonthName(const QString &format)
{
    return format.contains(QLatin1String("MMM"));
}

// The month whose name starts with `typed`, in the box's language; the
// first of several (J: January), as the letters that follow choose.
int monthNamed(const QLocale &locale, const QString &typed)
{
    for (int month = 1; month <= 12; ++month) {
        for (QLocale::FormatType form : {QLocale::LongFormat, QLocale::ShortFormat}) {
            if (locale.monthName(month, form).startsWith(typed, Qt::CaseInsensitive)
                || locale.standaloneMonthName(month, form).startsWith(typed, Qt::CaseInsensitive))
                return month;
        }
    }
    return 0;
}

// Up to `most` digits from `at`, no more than make a number up to `highest`
// (a day of 4 takes no second digit).
QString digitsFrom(const QString &text, qsizetype at, int most, int highest)
{
    QString taken;
    for (qsizetype i = at; i < text.size() && taken.size() < most && text.at(i).isDigit(); ++i) {
        const QString longer = taken + text.at(i);
        if (highest > 0 && longer.toInt() > highest)
            break;
        taken = longer;
    }
    return taken;
}

struct Typed
{
    QDate date;
    int section = 0; // the index of the part typed last
    bool impossible = false; // the day typed is past the month's end
};

// The date `typed` makes of `from`, parts from `firstSection` on; nothing
// where a key fits no part.
std::optional<Typed> readTyped(const QDateTimeEdit *box, const QString &typed, const QDate &from,
                               int firstSection)
{
    int day = from.day();
    int month = from.month();
    int year = from.year();
    int section = firstSection;
    int last = firstSection;
    qsizetype at = 0;
    while (at < typed.size()) {
        if (!typed.at(at).isLetterOrNumber()) {
            ++at; // a sign between the parts
            continue;
        }
        if (section >= box->sectionCount())
            return std::nullopt;
        last = section;
        const QDateTimeEdit::Section part = box->sectionAt(section);
        if (part == QDateTimeEdit::MonthSection && typed.at(at).isLetter()) {
            qsizetype end = at;
            while (end < typed.size() && typed.at(end).isLetter())
                ++end;
            month = monthNamed(box->locale(), typed.mid(at, end - at));
            if (month == 0)
                return std::nullopt;
            at = end;
        } else if (typed.at(at).isDigit()) {
            const int most = part == QDateTimeEdit::YearSection ? 4 : 2;
            const int highest = part == QDateTimeEdit::DaySection     ? 31
                                : part == QDateTimeEdit::MonthSection ? 12
                                                                      : 0;
            const QString digits = digitsFrom(typed, at, most, highest);
            if (digits.isEmpty())
                return std::nullopt;
            const int value = digits.toInt();
            if (part == QDateTimeEdit::DaySection && value > 0)
                day = value;
            else if (part == QDateTimeEdit::MonthSection && value > 0)
                month = value;
            else if (part == QDateTimeEdit::YearSection && digits.size() == 4)
                year = value;
            else if (part == QDateTimeEdit::YearSection && digits.size() == 2)
                year = 2000 + value;
            at += digits.size();
        } else {
            return std::nullopt;
        }
        ++section;
    }
    const QDate first(year, month, 1);
    if (!first.isValid())
        return std::nullopt;
    return Typed{QDate(year, month, qMin(day, first.daysInMonth())), last,
                 day > first.daysInMonth()};
}

bool isModifierKey(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return true;
    default:
        return false;
    }
}

void show(QDateTimeEdit *box, const Typed &typed)
{
    box->setDate(typed.date);
    box->setSelectedSection(box->sectionAt(typed.section));
}

} // namespace

namespace MonthTyping {

QDateTimeEdit *monthBox(QWidget *widget)
{
    if (!widget)
        return nullptr;
    auto *box = qobject_cast<QDateTimeEdit *>(widget);
    if (!box && qobject_cast<QLineEdit *>(widget))
        box = qobject_cast<QDateTimeEdit *>(widget->parentWidget());
    return box && hasMonthName(box->displayFormat())
               ? box
               : nullptr;
}

void restart(QDateTimeEdit *box)
{
    box->setProperty(kTyped, QVariant());
    box->setProperty(kImpossible, QVariant());
}

namespace {

// The typing refused: the date shown before it comes back and the typing
// starts afresh.
bool takeBackImpossible(QDateTimeEdit *box)
{
    if (!box->property(kImpossible).toBool())
        return false;
    const QDate before = box->property(kStartDate).toDate();
    restart(box);
    if (before.isValid())
        box->setDate(before);
    box->setSelectedSection(box->sectionAt(0));
    return true;
}

} // namespace

bool endsOnImpossibleDay(QDateTimeEdit *box, const QKeyEvent *key)
{
    // Alt pressed on its own is the start of Alt and a letter: the letter
    // is the key that ends the typing.
    if (isModifierKey(key))
        return false;
    const Qt::KeyboardModifiers modifiers =
        key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const QString text = key->text();
    const bool typing = modifiers == Qt::NoModifier
        && ((text.size() == 1 && text.at(0).isPrint() && !text.at(0).isSpace())
            || key->key() == Qt::Key_Backspace);
    if (typing || !takeBackImpossible(box))
        return false;
    Messages::info(kInvalidDate);
    box->setFocus(Qt::OtherFocusReason);
    return true;
}

bool leftOnImpossibleDay(QDateTimeEdit *box)
{
    if (!takeBackImpossible(box))
        return false;
    // The focus is on its way elsewhere: the box is shown its refusal once
    // it has arrived, and takes the focus back.
    QPointer<QDateTimeEdit> refused(box);
    QTimer::singleShot(0, box, [refused] {
        if (!refused)
            return;
        Messages::info(kInvalidDate);
        if (refused)
            refused->setFocus(Qt::OtherFocusReason);
    });
    return true;
}

bool keyPress(QDateTimeEdit *box, const QKeyEvent *key)
{
    // Shift pressed for a capital letter, or Alt before its letter, is no
    // key of its own: the typing goes on.
    if (isModifierKey(key))
        return false;
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const QString text = key->text();
    const bool backspace = key->key() == Qt::Key_Backspace;
    const bool printable = text.size() == 1 && text.at(0).isPrint() && !text.at(0).isSpace();
    if (modifiers != Qt::NoModifier || box->isReadOnly() || (!printable && !backspace)) {
        restart(box);
        return false;
    }
    QVariant typedSoFar = box->property(kTyped);
    if (!typedSoFar.isValid()) {
        if (backspace)
            return false;
        const QLineEdit *edit = box->findChild<QLineEdit *>();
        const bool wholeSelected =
            edit && !edit->text().isEmpty() && edit->selectedText() == edit->text();
        box->setProperty(kStartDate, box->date());
        box->setProperty(kStartSection, wholeSelected ? 0 : qMax(0, box->currentSectionIndex()));
        typedSoFar = QString();
    }
    QString typed = typedSoFar.toString();
    if (backspace)
        typed.chop(1);
    else
        typed += text;
    const QDate from = box->property(kStartDate).toDate();
    const int firstSection = box->property(kStartSection).toInt();
    const std::optional<Typed> read = readTyped(box, typed, from, firstSection);
    // A key that fits no part is not taken; the box stays as it was.
    if (!read)
        return true;
    box->setProperty(kTyped, typed);
    box->setProperty(kImpossible, read->impossible);
    show(box, *read);
    return true;
}

} // namespace MonthTyping
