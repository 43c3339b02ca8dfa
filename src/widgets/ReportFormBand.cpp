// The criteria band of a report window: its criteria and buttons placed
// line by line, the controls each criterion makes and their access keys.

#include "widgets/ReportForm.h"

#include "core/AppState.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/PrefixCompletion.h"
#include "widgets/WindowHelpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A widget whose caption takes no access key from the window.
constexpr const char *kKeyless = "_tesselinKeyless";

// Gives `text` the access key of its first letter or digit that no other
// control of the window has taken; a text that has one keeps it.
QString withAccessKey(const QString &text, QString &taken)
{
    // A text with its own key comes back untouched and adds nothing to `taken`; the caller must
    // have put that key there beforehand.
    if (text.isEmpty() || !QKeySequence::mnemonic(text).isEmpty())
        return text;
    // The scan compares in lower case, so `taken` must hold lower-case letters. With "fr" taken,
    // "From:-" skips F and r, takes o and becomes "Fr&om:-".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i).toLower();
        // Only ASCII letters and digits qualify; an accented or non-Latin letter is passed over.
        if (c.isLetterOrNumber() && c.unicode() < 128 && !taken.contains(c)) {
            taken += c;
            return text.left(i) + QLatin1Char('&') + text.mid(i);
        }
    }
    // Every usable character is taken, so the text stays without a key rather than sharing one.
    return text;
}

} // namespace

// Where the band has got to as its criteria and buttons are placed: the
// line's grid and column, the control placed last and the one placed last
// before the first button.
struct ReportForm::BandPlacing
{
    bool beside = false;
    // The grid row the controls stand in: 1 under a row of captions, 0 where the captions stand
    // beside them.
    int controlRow = 1;
    QGridLayout *grid = nullptr;
    int column = 0;
    // Whether a column of the current line already takes the spare width; starts anew with each
    // line.
    bool stretched = false;
    // Set after an `overNext` control, which fills row 0 of a column and leaves the column open
    // for the control that follows.
    bool underPrevious = false;
    QWidget *lastControl = nullptr;
    // Holds for the whole band, not for one line: once the first button is placed, `lastBefore` no
    // longer changes.
    bool buttonPlaced = false;
    QWidget *lastBefore = nullptr;
};

// Makes the frame, then one grid per line, and only then joins up what depends on several controls
// at once. The returned widget has no parent yet; the caller has to place it.
QWidget *ReportForm::buildBand()
{
    QWidget *band = nullptr;
    if (m_description.band == Band::Group) {
        band = new QGroupBox;
    } else {
        auto *box = new QFrame;
        box->setFrameShape(QFrame::Box);
        band = box;
    }
    band->setObjectName(m_description.bandName);
    auto *lines = new QVBoxLayout(band);
    if (m_description.bandMargins)
        lines->setContentsMargins(*m_description.bandMargins);
    BandPlacing at;
    at.beside = m_description.captions == Captions::Beside;
    at.controlRow = at.beside ? 0 : 1;
    int lineCount = 1;
    for (const Criterion &criterion : std::as_const(m_description.criteria))
        lineCount = std::max(lineCount, criterion.line + 1);
    for (const Button &button : std::as_const(m_description.buttons))
        lineCount = std::max(lineCount, button.line + 1);
    for (int line = 0; line < lineCount; ++line) {
        // Each line has a grid of its own, so columns of different lines do not align and a wide
        // control on one leaves the others alone.
        at.grid = new QGridLayout;
        lines->addLayout(at.grid);
        at.column = 0;
        at.stretched = false;
        placeLine(at, line);
    }
    // Enter in the last criterion before the first button runs.
    m_lastCriterion = at.buttonPlaced ? at.lastBefore : at.lastControl;
    // Has to wait until the lines are placed, since `m_runButton` is set only as makeButton()
    // makes the run button.
    if (m_filters)
        m_filters->setFocusAfterChoosing(m_runButton);
    // Also after all lines, because a From box is usually made before the To box it follows.
    followTos();
    // The choice is connected only now, so setting the first mode or option while the controls
    // were made did not call choiceChanged(). showCriteriaForChoice() below sets the first state
    // up instead.
    if (m_modes)
        connect(m_modes, &QComboBox::currentIndexChanged, this, &ReportForm::choiceChanged);
    if (m_options)
        connect(m_options, &QButtonGroup::idToggled, this, [this](int, bool checked) {
            // A change of option toggles two buttons, the one left and the one chosen; only the
            // chosen one counts, or the change would be handled twice.
            if (checked)
                choiceChanged();
        });
    showCriteriaForChoice();
    return band;
}

// Fills one line from the left: its criteria, its buttons, and the `afterButtons` criteria just
// before Exit, or at the end where the line has no Exit.
void ReportForm::placeLine(BandPlacing &at, int line)
{
    for (const Criterion &criterion : std::as_const(m_description.criteria)) {
        if (criterion.line == line && !criterion.afterButtons)
            placeCriterion(at, criterion);
    }
    bool afterPlaced = false;
    const auto placeAfterButtons = [&] {
        afterPlaced = true;
        for (const Criterion &criterion : std::as_const(m_description.criteria)) {
            if (criterion.line == line && criterion.afterButtons)
                placeCriterion(at, criterion);
        }
    };
    for (const Button &button : std::as_const(m_description.buttons)) {
        if (button.line != line)
            continue;
        // Taken at the first button of the band, so that criteria placed after it never become the
        // last criterion, whose Enter runs the report.
        if (!at.buttonPlaced) {
            at.buttonPlaced = true;
            at.lastBefore = at.lastControl;
        }
        if (button.action == Action::Exit && !afterPlaced)
            placeAfterButtons();
        at.grid->addWidget(makeButton(button), at.controlRow, at.column++);
    }
    if (!afterPlaced)
        placeAfterButtons();
    // `at.column` is now the first unused column; giving it the stretch keeps the controls packed
    // to the left.
    if (!at.stretched)
        at.grid->setColumnStretch(at.column, 1);
}

// Options and filters make several widgets each and are placed here piece by piece; the other
// kinds make one control and pass through placeControl().
void ReportForm::placeCriterion(BandPlacing &at, const Criterion &criterion)
{
    if (criterion.kind == Criterion::Kind::Options) {
        m_options = new QButtonGroup(this);
        for (int i = 0; i < criterion.choices.size(); ++i) {
            auto *option = new QRadioButton(criterion.choices.at(i));
            option->setObjectName(criterion.choiceNames.value(i));
            option->setChecked(i == criterion.chosen);
            // The button's id is its index in `choices`, the same numbering `chosen` uses.
            m_options->addButton(option, i);
            placeControl(at, option, criterion, false);
        }
        return;
    }
    if (criterion.kind == Criterion::Kind::Filters) {
        placeFilters(at, criterion);
        return;
    }
    // A check box shows the caption as its own text, so a label would repeat it.
    placeControl(at, criterionControl(criterion), criterion,
                 criterion.kind != Criterion::Kind::Check);
}

// The frames bypass placeControl(), so they are neither in `m_criteriaControls` nor candidates for
// the last criterion.
void ReportForm::placeFilters(BandPlacing &at, const Criterion &criterion)
{
    // The slots share the line's spare width.
    m_filters = new FilterSlots(this, m_state.db(), criterion.filterSlots);
    // Their captions follow the choice: no access key is given them.
    QList<QWidget *> made{m_filters->pickFrame()};
    for (QFrame *frame : m_filters->frames())
        made << frame;
    // findChildren() searches all depths, so labels and check boxes nested in the frames are
    // marked too, as giveAccessKeys() also looks at all depths.
    for (QWidget *widget : std::as_const(made)) {
        for (QWidget *keyless : widget->findChildren<QWidget *>())
            keyless->setProperty(kKeyless, true);
    }
    for (QFrame *frame : m_filters->frames()) {
        at.grid->setColumnStretch(at.column, 1);
        // Each frame spans rows 0 and 1, the height of a caption and its control, since it holds
        // both itself.
        at.grid->addWidget(frame, 0, at.column++, 2, 1);
    }
    at.stretched = true;
}

// Places one control and its caption, and records them for the later steps: hiding, disabling,
// default button and lookup by name. The column moves on only once the control is in, so the
// stretch below lands on the control's column.
void ReportForm::placeControl(BandPlacing &at, QWidget *control, const Criterion &criterion,
                              bool captioned)
{
    at.lastControl = control;
    m_criteriaControls << control;
    // The control and its caption are handled as a unit from here on, so neither is hidden or
    // disabled without the other.
    QList<QWidget *> shownTogether{control};
    if (captioned && !criterion.caption.isEmpty()) {
        auto *caption = new QLabel(criterion.caption);
        caption->setObjectName(criterion.captionName);
        // The buddy makes the caption's access key focus the control; giveAccessKeys() gives keys
        // only to labels that have one.
        caption->setBuddy(control);
        shownTogether << caption;
        // Beside, the caption uses up a column: caption in 0, control in 1. Over, both share
        // column 0, in rows 0 and 1.
        if (at.beside)
            at.grid->addWidget(caption, 0, at.column++);
        else
            at.grid->addWidget(caption, 0, at.column);
    }
    if (criterion.keyless) {
        for (QWidget *widget : std::as_const(shownTogether))
            widget->setProperty(kKeyless, true);
    }
    if (!criterion.hiddenFor.isEmpty()) {
        // The controls after it keep their places while it is hidden.
        for (QWidget *widget : std::as_const(shownTogether)) {
            QSizePolicy policy = widget->sizePolicy();
            policy.setRetainSizeWhenHidden(criterion.keepsPlace);
            widget->setSizePolicy(policy);
        }
        m_hiddenForChoices.append({shownTogether, criterion.hiddenFor});
    }
    if (!criterion.disabledFor.isEmpty())
        m_disabledForChoices.append({shownTogether, criterion.disabledFor});
    if (criterion.stopsDefault)
        m_stopsDefault << control;
    // Keyed by object name: a second control of the same name replaces the first one's entry.
    m_criterionWidgets.insert(control->objectName(), shownTogether);
    // Runs before the width is set, so `widthTwips` wins over a control width set by the looks.
    if (criterion.looks) {
        for (QWidget *widget : std::as_const(shownTogether))
            criterion.looks(widget);
    }
    if (criterion.widthTwips > 0)
        control->setFixedWidth(ClassFlexGrid::twipsToPixels(this, criterion.widthTwips));
    if (criterion.stretch > 0) {
        at.grid->setColumnStretch(at.column, criterion.stretch);
        at.stretched = true;
    }
    // The column is not advanced: a check box put in row 0 of column 3 gets the next control under
    // it, in row 1 of column 3.
    if (criterion.overNext) {
        at.grid->addWidget(control, 0, at.column);
        at.underPrevious = true;
    } else if (at.underPrevious) {
        at.grid->addWidget(control, 1, at.column++);
        at.underPrevious = false;
    } else {
        at.grid->addWidget(control, at.controlRow, at.column++);
    }
}

// A From box that follows its To.
void ReportForm::followTos()
{
    for (const Criterion &criterion : std::as_const(m_description.criteria)) {
        if (criterion.kind != Criterion::Kind::From || criterion.daysBeforeTo < 0)
            continue;
        // Looked up by object name, since a window may have several From boxes.
        const auto named = std::find_if(m_froms.cbegin(), m_froms.cend(), [&](QDateEdit *box) {
            return box->objectName() == criterion.name;
        });
        QDateEdit *from = named == m_froms.cend() ? nullptr : *named;
        // Boxes pair by position: the second From follows the second To. value() gives null where
        // there is no such To, and nothing is connected.
        QDateEdit *to = from ? m_tos.value(m_froms.indexOf(from)) : nullptr;
        // Acts only when the To date changes, so the first dates stay as made and a From typed by
        // hand lasts until then. With 30 days, a To of 31 March sets From to 1 March.
        if (from && to)
            connect(to, &QDateEdit::dateChanged, from,
                    [from, days = criterion.daysBeforeTo](const QDate &day) {
                        from->setDate(day.addDays(-days));
                    });
    }
}

// Makes the control of a criterion and keeps it in the member that belongs to its kind, without
// placing it; placeControl() does that.
QWidget *ReportForm::criterionControl(const Criterion &criterion)
{
    // Kept in a variable because the Controls helpers are handed a pointer into it.
    const QByteArray name = criterion.name.toLatin1();
    switch (criterion.kind) {
    case Criterion::Kind::From:
    case Criterion::Kind::To: {
        const bool from = criterion.kind == Criterion::Kind::From;
        const QDate start = criterion.start.isValid() ? criterion.start
                            : from                    ? m_state.FinYearStart
                                                      : QDate::currentDate();
        QDateEdit *box = criterion.monthly ? Controls::monthBox(name.constData(), start)
                                           : Controls::dateBox(name.constData(), start);
        (from ? m_froms : m_tos) << box;
        // Remembers the date actually used, default included, so that a reset returns to it.
        if (criterion.resetsOnChoice)
            m_resetOnChoice.append({box, start});
        return box;
    }
    case Criterion::Kind::Day:
        m_day = Controls::dateBox(name.constData(), criterion.start.isValid()
                                                        ? criterion.start
                                                        : QDate::currentDate());
        return m_day;
    case Criterion::Kind::Party:
        m_party = Controls::typedCombo(name.constData());
        // `beginning` takes precedence; `items` is read only where no query is given.
        if (criterion.beginning) {
            auto *names = new PagedListModel(m_state.db(), m_party);
            names->setOpenEnded(true);
            // Queued: a page that fails is found while the list paints.
            connect(
                names, &PagedListModel::failed, this,
                [](const QString &error) { showReadFailure(error); }, Qt::QueuedConnection);
            auto *completion = new PrefixCompletion(m_party, names, criterion.beginning);
            m_party->setModel(names);
            completion->list(QString());
            // Cleared after the first page is listed, because a combo box can make its first entry
            // current as rows arrive, which would look like a chosen party.
            m_party->setCurrentIndex(-1);
            m_party->setEditText(QString());
        } else if (criterion.items) {
            Controls::fillComboOrShow(m_party, criterion.items());
        }
        return m_party;
    case Criterion::Kind::Modes:
        m_modes = new QComboBox;
        m_modes->setObjectName(criterion.name);
        m_modes->addItems(criterion.choices);
        m_modes->setCurrentIndex(criterion.chosen);
        return m_modes;
    case Criterion::Kind::Check: {
        auto *check = new QCheckBox(criterion.caption);
        check->setObjectName(criterion.name);
        // For a check box `chosen` is the tick: anything but 0 starts it ticked.
        check->setChecked(criterion.chosen != 0);
        m_checks << check;
        if (criterion.resetsOnChoice)
            m_untickOnChoice << check;
        return check;
    }
    case Criterion::Kind::Text:
        // The initial text travels as the first of `choices`; with none, the box starts empty.
        m_text = new QLineEdit(criterion.choices.value(0));
        m_text->setObjectName(criterion.name);
        return m_text;
    case Criterion::Kind::Own: {
        // `make` has to be set and return a widget, as the result is used at once.
        QWidget *own = criterion.make();
        own->setObjectName(criterion.name);
        return own;
    }
    // placeCriterion() deals with these two kinds itself and does not ask for a control here.
    case Criterion::Kind::Options:
    case Criterion::Kind::Filters:
        break;
    }
    return nullptr;
}

QPushButton *ReportForm::makeButton(const Button &button)
{
    const QByteArray name = button.name.toLatin1();
    QPushButton *push = Controls::button(name.constData(), button.caption);
    if (button.hiddenOverLevel)
        m_hiddenOverLevel << push;
    // Hidden explicitly, so it stays hidden when the window is shown.
    if (button.hidden)
        push->hide();
    push->setToolTip(button.toolTip);
    if (button.font)
        push->setFont(*button.font);
    if (button.bold)
        Controls::setBold(push, true);
    if (button.looks)
        button.looks(push);
    if (button.isDefault)
        setDefaultButton(this, push);
    switch (button.action) {
    case Action::Run:
        m_runButton = push;
        // `does` replaces run() and is not called in addition to it.
        if (button.does)
            connect(push, &QPushButton::clicked, this, button.does);
        else
            connect(push, &QPushButton::clicked, this, &ReportForm::run);
        break;
    case Action::Print:
        connect(push, &QPushButton::clicked, this, &ReportForm::print);
        break;
    case Action::Export:
        connect(push, &QPushButton::clicked, this, &ReportForm::exportRows);
        break;
    case Action::Exit:
        setCancelButton(this, push);
        // stepBack() is virtual, so a derived window's own version answers Exit too.
        connect(push, &QPushButton::clicked, this, &ReportForm::stepBack);
        break;
    case Action::Own:
        if (button.does)
            connect(push, &QPushButton::clicked, this, button.does);
        break;
    }
    return push;
}

// Works on the finished window: it finds buttons and labels among the children, so controls added
// later get no key.
void ReportForm::giveAccessKeys()
{
    // Every criterion is reached by Alt and a letter of its caption: the
    // letters the buttons and captions already name first, then each
    // caption's first free letter.
    QString taken;
    const QList<QAbstractButton *> buttons = findChildren<QAbstractButton *>();
    const QList<QLabel *> labels = findChildren<QLabel *>();
    // A mnemonic reads as "Alt+O"; its last character in lower case is the letter taken. A text
    // without one adds nothing.
    for (QAbstractButton *button : buttons)
        taken += QKeySequence::mnemonic(button->text()).toString().right(1).toLower();
    for (QLabel *label : labels)
        taken += QKeySequence::mnemonic(label->text()).toString().right(1).toLower();
    // Labels choose before check boxes and option buttons, so they get the earlier letters where
    // both want the same.
    for (QLabel *label : labels) {
        if (label->buddy() && !label->property(kKeyless).toBool())
            label->setText(withAccessKey(label->text(), taken));
    }
    // Push buttons are left as captioned; only check boxes and option buttons, which are criteria
    // without a label, are given a key.
    for (QAbstractButton *button : buttons) {
        if ((qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
            && !button->property(kKeyless).toBool())
            button->setText(withAccessKey(button->text(), taken));
    }
}
