/*
 * Makes the named input widgets that windows are built from, and moves values into and out of
 * them. The setters that show a value leave a box alone when it already holds that value and block
 * its signals otherwise, so a window can refresh its boxes while the user types without setting
 * off its own change handlers. Filling a combo box replaces its list with no entry picked, and
 * sets its width by a short cut when the list is long.
 */
#include "widgets/Controls.h"

#include "core/NumberRanges.h"
#include "core/Numbers.h"
#include "widgets/WindowHelpers.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace Controls {

QLineEdit *lineEdit(const char *name, int maxLength)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    setMaxLength(edit, maxLength);
    return edit;
}

QLineEdit *numberEdit(const char *name, int maxLength)
{
    // A box of seven places would show 5000000.75 as "5000000", and a save of
    // the box would store that; typed, "99999999999" would stop at "9999999"
    // and pass as a price. The box takes far more than the widest figure, so
    // what is typed reaches the store's range check whole and is refused.
    constexpr int kWidestTyped = 32;
    // A smaller maxLength is raised and a larger one kept: 7 gives 32, 40 gives 40.
    QLineEdit *edit = lineEdit(name, qMax(maxLength, kWidestTyped));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

QComboBox *typedCombo(const char *name)
{
    auto *combo = new QComboBox;
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    // Otherwise Enter on a typed text would add it to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

namespace {

QDateEdit *dateEdit(const char *name, const QDate &date, const QString &format)
{
    auto *box = new QDateEdit(date);
    box->setObjectName(QLatin1String(name));
    // Keeps the month names English whatever the system's language.
    box->setLocale(QLocale::c());
    box->setDisplayFormat(format);
    box->setCalendarPopup(true);
    return box;
}

} // namespace

QDateEdit *dateBox(const char *name, const QDate &date)
{
    return dateEdit(name, date, QStringLiteral("dd-MMM-yyyy"));
}

QDateEdit *monthBox(const char *name, const QDate &date)
{
    // The day is hidden, but the box still holds a full date with one.
    return dateEdit(name, date, QStringLiteral("MMM-yyyy"));
}

QPushButton *button(const char *name, const QString &caption)
{
    auto *push = new QPushButton(caption);
    push->setObjectName(QLatin1String(name));
    return push;
}

QGroupBox *frame(const char *name, const QString &caption)
{
    auto *box = new QGroupBox(caption);
    box->setObjectName(QLatin1String(name));
    return box;
}

QLabel *namedLabel(const char *name, const QString &text)
{
    auto *shown = new QLabel(text);
    shown->setObjectName(QLatin1String(name));
    return shown;
}

QLabel *caption(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    // Without this the label would not paint its dark background, and the white text would stand
    // on the parent's colour.
    label->setAutoFillBackground(true);
    label->setBuddy(buddy);
    return label;
}

void quietly(QLineEdit *box, const QString &text)
{
    // Setting even the same text would move the cursor to the end and drop the selection.
    if (box->text() == text)
        return;
    const QSignalBlocker blocker(box);
    box->setText(text);
}

void showFigure(QLineEdit *box, std::optional<double> figure)
{
    const QString shown = box->text();
    if (!figure) {
        if (!shown.trimmed().isEmpty())
            quietly(box, QString());
        return;
    }
    // Compares by value, not by text, so a typed "2.50" stays as it is for a figure of 2.5. NaN
    // equals nothing, itself included, and needs its own test; an empty box does not count as
    // showing 0.
    const double typed = NumberRanges::typedNumber(shown);
    const bool same = std::isnan(*figure) ? std::isnan(typed)
                                          : !shown.trimmed().isEmpty() && typed == *figure;
    if (!same)
        quietly(box, Numbers::numberText(*figure));
}

std::optional<double> typedFigure(const QLineEdit *box)
{
    const QString typed = box->text();
    if (typed.trimmed().isEmpty())
        return std::nullopt;
    return NumberRanges::typedNumber(typed);
}

void quietly(QComboBox *box, const QString &text)
{
    if (box->currentText() == text)
        return;
    const QSignalBlocker blocker(box);
    box->setEditText(text);
}

void quietly(QDateEdit *box, const QDate &date)
{
    // A QDateEdit has no empty state, so an invalid date leaves the box on the date it had.
    if (!date.isValid() || box->date() == date)
        return;
    const QSignalBlocker blocker(box);
    box->setDate(date);
}

void tabOrder(const QList<QWidget *> &widgets)
{
    // Each call links one neighbouring pair, so the pairs are set from first to last; fewer than
    // two widgets do nothing.
    for (qsizetype i = 1; i < widgets.size(); ++i)
        QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

void setBold(QWidget *field, bool bold)
{
    QFont font = field->font();
    font.setBold(bold);
    field->setFont(font);
}

bool fillComboOrShow(QComboBox *combo, const Loaded<QStringList> &items, KeepText keep)
{
    // After a failed read the combo box keeps its list and text.
    if (!readOrShow(items))
        return false;
    fillCombo(combo, *items, keep);
    return true;
}

namespace {

// A box sized to its widest entry measures every entry as it is first shown:
// the thousands of names of an account list take tens of milliseconds, at
// every opening of the window. A long list is sized by its few longest
// entries in characters, among which the widest on screen stands.
constexpr int kMeasuredEntries = 200;
constexpr int kLongestMeasured = 16;

void sizeByLongest(QComboBox *combo, const QStringList &items)
{
    if (items.size() <= kMeasuredEntries)
        return;
    std::vector<qsizetype> lengths;
    lengths.reserve(size_t(items.size()));
    for (const QString &item : items)
        lengths.push_back(item.size());
    // Puts the 16th greatest length at index 15 without sorting the rest. The return above
    // guarantees more than 200 lengths, so that index exists.
    std::nth_element(lengths.begin(), lengths.begin() + (kLongestMeasured - 1), lengths.end(),
                     std::greater<>());
    const qsizetype shortestMeasured = lengths[kLongestMeasured - 1];
    const QFontMetrics metrics(combo->font());
    int widest = 0;
    for (const QString &item : items) {
        // Entries that tie with the 16th are measured too: if its length is 28, every entry of 28
        // characters or more counts, even when there are forty.
        if (item.size() >= shortestMeasured)
            widest = qMax(widest, metrics.horizontalAdvance(item));
    }
    const int letter = qMax(1, metrics.horizontalAdvance(QLatin1Char('X')));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Rounds up to whole letters so the widest entry fits: 205 pixels at 8 a letter give 212 / 8 =
    // 26 letters, or 208 pixels.
    combo->setMinimumContentsLength((widest + letter - 1) / letter);
}

} // namespace

void fillCombo(QComboBox *combo, const QStringList &items, KeepText keep)
{
    const QSignalBlocker quiet(combo);
    sizeByLongest(combo, items);
    // Must be read before clear, which empties the text along with the list.
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(items);
    // Dropping the pick empties the edit text as well, so the kept text goes back in only after
    // this.
    combo->setCurrentIndex(-1);
    if (combo->isEditable())
        combo->setEditText(keep == KeepText::Yes ? text : QString());
}

// The span counts the field's columns only: at column 0 with span 2 the label and field fill
// columns 0 to 2.
QLabel *addField(QGridLayout *grid, int row, int column, const QString &text, QWidget *field,
                 int span)
{
    QLabel *label = caption(text, field);
    grid->addWidget(label, row, column);
    grid->addWidget(field, row, column + 1, 1, span);
    return label;
}

} // namespace Controls
