#include "widgets/ReportForm.h"

#include "core/AppState.h"
#include "core/Dates.h"
#include "print/ListingReport.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/DocumentOpening.h"
#include "widgets/InputFilter.h"
#include "widgets/LongWork.h"
#include "widgets/PagedList.h"
#include "widgets/PrefixCompletion.h"
#include "widgets/ReportPreview.h"
#include "widgets/RowOpening.h"
#include "widgets/WindowHelpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

const QString kWorkFailed = QStringLiteral("The report could not be worked out.");
const QString kRowsFailed = QStringLiteral("The report's rows could not be read.");
// A widget whose caption takes no access key from the window.
constexpr const char *kKeyless = "_tesselinKeyless";

using Criterion = ReportForm::Criterion;

Criterion criterion(Criterion::Kind kind, const QString &name, const QString &caption,
                    const QString &captionName)
{
    Criterion made;
    made.kind = kind;
    made.name = name;
    made.caption = caption;
    made.captionName = captionName;
    return made;
}

// A row's day as its field holds it: a date, or a date stored as text.
QDate dayOf(const QVariant &field)
{
    if (field.metaType().id() == QMetaType::QDate)
        return field.toDate();
    const QString text = field.toString().trimmed();
    const QDate stored = Dates::fromStored(text);
    // A statement's work table keeps the day as the screen shows it.
    return stored.isValid() ? stored : QDate::fromString(text, QStringLiteral("dd-MMM-yyyy"));
}

// The run button is the default while the last criterion shown has the
// focus (Enter there runs) and stops being it when the rows, or a control
// marked to stop it, take the focus (Enter there opens a row, or moves on);
// elsewhere it stays as it was.
class DefaultByFocus : public QObject
{
public:
    DefaultByFocus(QWidget *window, QAbstractButton *run, const QList<QWidget *> &criteria,
                   QWidget *rows, const QList<QWidget *> &stops)
        : QObject(window), m_window(window), m_run(run), m_criteria(criteria), m_stops(stops)
    {
        if (rows)
            m_stops << rows;
        for (QWidget *control : std::as_const(m_criteria))
            control->installEventFilter(this);
        for (QWidget *stop : std::as_const(m_stops))
            stop->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            if (m_stops.contains(watched))
                setDefaultButton(m_window, nullptr);
            else if (watched == lastShown())
                setDefaultButton(m_window, m_run);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A criterion hidden for the choice made, or one that stops the
    // default, is not the last.
    QWidget *lastShown() const
    {
        for (auto it = m_criteria.crbegin(); it != m_criteria.crend(); ++it) {
            if (!(*it)->isHidden() && !m_stops.contains(*it))
                return *it;
        }
        return nullptr;
    }

    QWidget *m_window;
    QPointer<QAbstractButton> m_run;
    QList<QWidget *> m_criteria;
    QList<QWidget *> m_stops;
};

// Gives `text` the access key of its first letter or digit that no other
// control of the window has taken; a text that has one keeps it.
QString withAccessKey(const QString &text, QString &taken)
{
    if (text.isEmpty() || !QKeySequence::mnemonic(text).isEmpty())
        return text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i).toLower();
        if (c.isLetterOrNumber() && c.unicode() < 128 && !taken.contains(c)) {
            taken += c;
            return text.left(i) + QLatin1Char('&') + text.mid(i);
        }
    }
    return text;
}

} // namespace

// A run's own state, kept by its work and destroyed with it: a transaction
// still open in it rolls back when the run fails or is cancelled.
struct ReportForm::Run
{
    std::function<ReportRun()> rules;
    Database *db = nullptr;
    // The list the rows are prepared for; none: every row is read, to print.
    const PagedListModel *model = nullptr;

    ReportRun run;
    bool begun = false;
    bool worked = false;
    std::unique_ptr<Save> transaction;
    // What the run ends with, handed to the window once it has ended well:
    // the rows prepared for the list, every row to print, or the refusal.
    struct Ended
    {
        std::optional<PagedListModel::Prepared> prepared;
        std::optional<PrintedRows> printed;
        std::optional<ActionResult> refusal;
    };
    std::shared_ptr<Ended> ended = std::make_shared<Ended>();

    LongWork::Step step(LongWork::Progress &progress)
    {
        if (!begun) {
            begun = true;
            run = rules();
            progress.setStep(QStringLiteral("Working the report out"));
            if (run.work) {
                transaction = std::make_unique<Save>(*db, kWorkFailed);
                if (!transaction->ok())
                    return failed(progress, kWorkFailed, transaction->error());
            }
            return LongWork::Step::More;
        }
        if (run.work && !worked) {
            const WorkStep done = run.work(progress);
            if (done == WorkStep::Failed) {
                if (progress.message().isEmpty())
                    progress.setMessage(ActionResult::failed(kWorkFailed, db->lastError()).message());
                return LongWork::Step::Failed;
            }
            if (done == WorkStep::More)
                return LongWork::Step::More;
            worked = true;
            progress.setStep(QStringLiteral("Reading the rows"));
            return LongWork::Step::More;
        }
        if (run.refused()) {
            ended->refusal = run.refusal;
            return commit(progress);
        }
        if (model) {
            Loaded<PagedListModel::Prepared> prepared =
                model->prepare(run.sql, run.values, kRowsFailed);
            if (!prepared.ok()) {
                progress.setMessage(prepared.message());
                return LongWork::Step::Failed;
            }
            ended->prepared = std::move(*prepared);
            ended->prepared->running = run.running;
            ended->prepared->keyset = run.keyset;
            ended->prepared->countSql = run.countSql;
            ended->prepared->wholeOrder = run.wholeOrder;
        } else {
            Loaded<PrintedRows> rows = run.readRows(*db, kRowsFailed);
            if (!rows.ok()) {
                progress.setMessage(rows.message());
                return LongWork::Step::Failed;
            }
            ended->printed = std::move(*rows);
        }
        return commit(progress);
    }

    LongWork::Step commit(LongWork::Progress &progress)
    {
        if (transaction) {
            const ActionResult committed = transaction->commit();
            if (!committed.done) {
                *ended = {};
                progress.setMessage(committed.message());
                return LongWork::Step::Failed;
            }
        }
        return LongWork::Step::Done;
    }

    static LongWork::Step failed(LongWork::Progress &progress, const QString &what,
                                 const QString &error)
    {
        progress.setMessage(ActionResult::failed(what, error).message());
        return LongWork::Step::Failed;
    }
};

Criterion ReportForm::Criterion::from(const QString &name, const QString &caption,
                                      const QString &captionName)
{
    return criterion(Kind::From, name, caption, captionName);
}

Criterion ReportForm::Criterion::to(const QString &name, const QString &caption,
                                    const QString &captionName)
{
    return criterion(Kind::To, name, caption, captionName);
}

Criterion ReportForm::Criterion::day(const QString &name, const QString &caption,
                                     const QString &captionName)
{
    return criterion(Kind::Day, name, caption, captionName);
}

Criterion ReportForm::Criterion::party(const QString &name, const QString &caption,
                                       std::function<Loaded<QStringList>()> items,
                                       const QString &captionName)
{
    Criterion made = criterion(Kind::Party, name, caption, captionName);
    made.items = std::move(items);
    return made;
}

Criterion ReportForm::Criterion::partyBeginning(const QString &name, const QString &caption,
                                                TypeAheadList::QueryBuilder beginning,
                                                const QString &captionName)
{
    Criterion made = criterion(Kind::Party, name, caption, captionName);
    made.beginning = std::move(beginning);
    return made;
}

Criterion ReportForm::Criterion::options(const QStringList &names, const QStringList &captions,
                                         int chosen)
{
    Criterion made = criterion(Kind::Options, {}, {}, {});
    made.choiceNames = names;
    made.choices = captions;
    made.chosen = chosen;
    return made;
}

Criterion ReportForm::Criterion::modes(const QString &name, const QString &caption,
                                       const QStringList &modes, int chosen,
                                       const QString &captionName)
{
    Criterion made = criterion(Kind::Modes, name, caption, captionName);
    made.choices = modes;
    made.chosen = chosen;
    return made;
}

Criterion ReportForm::Criterion::check(const QString &name, const QString &caption, bool ticked)
{
    Criterion made = criterion(Kind::Check, name, caption, {});
    made.chosen = ticked ? 1 : 0;
    return made;
}

Criterion ReportForm::Criterion::text(const QString &name, const QString &caption,
                                      const QString &initial, const QString &captionName)
{
    Criterion made = criterion(Kind::Text, name, caption, captionName);
    made.choices = {initial};
    return made;
}

Criterion ReportForm::Criterion::own(const QString &name, const QString &caption,
                                     std::function<QWidget *()> make, const QString &captionName)
{
    Criterion made = criterion(Kind::Own, name, caption, captionName);
    made.make = std::move(make);
    made.stopsDefault = true;
    return made;
}

Criterion ReportForm::Criterion::filters(FilterSlots::Description described)
{
    Criterion made = criterion(Kind::Filters, {}, {}, {});
    made.filterSlots = std::move(described);
    return made;
}

QList<ReportForm::Button> ReportForm::standardButtons()
{
    return {{Action::Run, QStringLiteral("cmdOK"), QStringLiteral("&OK")},
            {Action::Print, QStringLiteral("cmdPrint"), QStringLiteral("&Print")},
            {Action::Exit, QStringLiteral("cmdExit"), QStringLiteral("E&xit")}};
}

ReportForm::ReportForm(AppState &state, Description description, DocumentOpening *opener,
                       QWidget *parent)
    : QWidget(parent), m_state(state), m_description(std::move(description)), m_opener(opener)
{
    setObjectName(m_description.name);
    setWindowTitle(m_description.title);
    auto *layout = new QVBoxLayout(this);
    // The band's controls come first in the focus order, in the band's order,
    // then the buttons, then the rows.
    QWidget *band = buildBand();
    if (!m_description.bandBelow)
        layout->addWidget(band);
    if (!m_description.titleBandName.isEmpty()) {
        m_titleBand = Controls::namedLabel(m_description.titleBandName.toLatin1().constData(),
                                           windowTitle());
        m_titleBand->setAlignment(Qt::AlignCenter);
        if (m_description.titleBandLooks)
            m_description.titleBandLooks(m_titleBand);
        layout->addWidget(m_titleBand);
    }
    if (QWidget *rows = buildResult()) {
        if (m_description.drillDown) {
            // The level lies exactly where the rows do.
            auto *place = new QWidget;
            auto *both = new QGridLayout(place);
            both->setContentsMargins(0, 0, 0, 0);
            both->addWidget(rows, 0, 0);
            buildLevel(place);
            both->addWidget(m_level, 0, 0);
            rows = place;
        }
        if (m_description.result.heightTwips > 0) {
            // The rows follow the window's width only.
            rows->setFixedHeight(ClassFlexGrid::twipsToPixels(
                this, m_description.result.heightTwips, Qt::Vertical));
            layout->addWidget(rows);
            layout->addStretch(1);
        } else {
            layout->addWidget(rows, 1);
        }
    } else {
        layout->setContentsMargins(4, 0, 4, 2); // the band alone fills a small window
    }
    if (m_description.bandBelow)
        layout->addWidget(band);
    // Esc steps back (stepBack): from the rows whatever the view makes of
    // the key, and from anywhere else once no Exit is there to press.
    if (view())
        InputFilter::onEscape(view(), [this] { stepBack(); });
    InputFilter::onEscape(this, [this] { stepBack(); });
    giveAccessKeys();
    followDefaultByFocus(m_lastCriterion);
    if (m_description.runsAsTyped)
        followTyping();
    if (m_description.runsOnOpen)
        QTimer::singleShot(0, this, [this] { run(); });
    if (!m_description.sizeTwips.isEmpty()) {
        setFixedToolWindow(this, m_description.sizeTwips.width(),
                           m_description.sizeTwips.height());
        QTimer::singleShot(0, this, [this] { CenterInMainWindow(this); });
    }
    // A window opening on its options starts on the one chosen, which
    // stands for the group (Space on another would choose it).
    if (m_options && m_options->checkedButton() && !m_criteriaControls.isEmpty()
        && m_options->buttons().contains(qobject_cast<QAbstractButton *>(m_criteriaControls.first())))
        m_options->checkedButton()->setFocus();
    paintBackground(this, m_description.background.isValid() ? m_description.background
                                                             : windowBackColour());
}

ReportForm::~ReportForm() = default;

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
    const bool beside = m_description.captions == Captions::Beside;
    const int controlRow = beside ? 0 : 1;
    QGridLayout *grid = nullptr;
    int column = 0;
    bool stretched = false;
    bool underPrevious = false;
    QWidget *lastControl = nullptr;
    const auto place = [&](QWidget *control, const Criterion &criterion, bool captioned) {
        lastControl = control;
        m_criteriaControls << control;
        QList<QWidget *> shownTogether{control};
        if (captioned && !criterion.caption.isEmpty()) {
            auto *caption = new QLabel(criterion.caption);
            caption->setObjectName(criterion.captionName);
            caption->setBuddy(control);
            shownTogether << caption;
            if (beside)
                grid->addWidget(caption, 0, column++);
            else
                grid->addWidget(caption, 0, column);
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
        m_criterionWidgets.insert(control->objectName(), shownTogether);
        if (criterion.looks) {
            for (QWidget *widget : std::as_const(shownTogether))
                criterion.looks(widget);
        }
        if (criterion.widthTwips > 0)
            control->setFixedWidth(ClassFlexGrid::twipsToPixels(this, criterion.widthTwips));
        if (criterion.stretch > 0) {
            grid->setColumnStretch(column, criterion.stretch);
            stretched = true;
        }
        if (criterion.overNext) {
            grid->addWidget(control, 0, column);
            underPrevious = true;
        } else if (underPrevious) {
            grid->addWidget(control, 1, column++);
            underPrevious = false;
        } else {
            grid->addWidget(control, controlRow, column++);
        }
    };
    const auto placeCriterion = [&](const Criterion &criterion) {
        if (criterion.kind == Criterion::Kind::Options) {
            m_options = new QButtonGroup(this);
            for (int i = 0; i < criterion.choices.size(); ++i) {
                auto *option = new QRadioButton(criterion.choices.at(i));
                option->setObjectName(criterion.choiceNames.value(i));
                option->setChecked(i == criterion.chosen);
                m_options->addButton(option, i);
                place(option, criterion, false);
            }
            return;
        }
        if (criterion.kind == Criterion::Kind::Filters) {
            // The slots share the line's spare width.
            m_filters = new FilterSlots(this, m_state.db(), criterion.filterSlots);
            // Their captions follow the choice: no access key is given them.
            QList<QWidget *> made{m_filters->pickFrame()};
            for (QFrame *frame : m_filters->frames())
                made << frame;
            for (QWidget *widget : std::as_const(made)) {
                for (QWidget *keyless : widget->findChildren<QWidget *>())
                    keyless->setProperty(kKeyless, true);
            }
            for (QFrame *frame : m_filters->frames()) {
                grid->setColumnStretch(column, 1);
                grid->addWidget(frame, 0, column++, 2, 1);
            }
            stretched = true;
            return;
        }
        place(criterionControl(criterion), criterion, criterion.kind != Criterion::Kind::Check);
    };
    int lineCount = 1;
    for (const Criterion &criterion : std::as_const(m_description.criteria))
        lineCount = std::max(lineCount, criterion.line + 1);
    for (const Button &button : std::as_const(m_description.buttons))
        lineCount = std::max(lineCount, button.line + 1);
    // Enter in the last criterion before the first button runs.
    QWidget *lastBefore = nullptr;
    bool buttonPlaced = false;
    for (int line = 0; line < lineCount; ++line) {
        grid = new QGridLayout;
        lines->addLayout(grid);
        column = 0;
        stretched = false;
        for (const Criterion &criterion : std::as_const(m_description.criteria)) {
            if (criterion.line == line && !criterion.afterButtons)
                placeCriterion(criterion);
        }
        bool afterPlaced = false;
        const auto placeAfterButtons = [&] {
            afterPlaced = true;
            for (const Criterion &criterion : std::as_const(m_description.criteria)) {
                if (criterion.line == line && criterion.afterButtons)
                    placeCriterion(criterion);
            }
        };
        for (const Button &button : std::as_const(m_description.buttons)) {
            if (button.line != line)
                continue;
            if (!buttonPlaced) {
                buttonPlaced = true;
                lastBefore = lastControl;
            }
            if (button.action == Action::Exit && !afterPlaced)
                placeAfterButtons();
            grid->addWidget(makeButton(button), controlRow, column++);
        }
        if (!afterPlaced)
            placeAfterButtons();
        if (!stretched)
            grid->setColumnStretch(column, 1);
    }
    m_lastCriterion = buttonPlaced ? lastBefore : lastControl;
    if (m_filters)
        m_filters->setFocusAfterChoosing(m_runButton);
    // A From box that follows its To.
    for (const Criterion &criterion : std::as_const(m_description.criteria)) {
        if (criterion.kind != Criterion::Kind::From || criterion.daysBeforeTo < 0)
            continue;
        const auto named = std::find_if(m_froms.cbegin(), m_froms.cend(), [&](QDateEdit *box) {
            return box->objectName() == criterion.name;
        });
        QDateEdit *from = named == m_froms.cend() ? nullptr : *named;
        QDateEdit *to = from ? m_tos.value(m_froms.indexOf(from)) : nullptr;
        if (from && to)
            connect(to, &QDateEdit::dateChanged, from,
                    [from, days = criterion.daysBeforeTo](const QDate &day) {
                        from->setDate(day.addDays(-days));
                    });
    }
    if (m_modes)
        connect(m_modes, &QComboBox::currentIndexChanged, this, &ReportForm::choiceChanged);
    if (m_options)
        connect(m_options, &QButtonGroup::idToggled, this, [this](int, bool checked) {
            if (checked)
                choiceChanged();
        });
    showCriteriaForChoice();
    return band;
}

QPushButton *ReportForm::makeButton(const Button &button)
{
    const QByteArray name = button.name.toLatin1();
    QPushButton *push = Controls::button(name.constData(), button.caption);
    if (button.hiddenOverLevel)
        m_hiddenOverLevel << push;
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
        connect(push, &QPushButton::clicked, this, &ReportForm::stepBack);
        break;
    case Action::Own:
        if (button.does)
            connect(push, &QPushButton::clicked, this, button.does);
        break;
    }
    return push;
}

void ReportForm::followTyping()
{
    if (!m_model)
        return;
    for (QComboBox *combo : {m_party, m_modes}) {
        if (combo)
            connect(combo, &QComboBox::currentTextChanged, this,
                    [this, combo] { listAsTyped(combo->objectName()); });
    }
    if (m_text)
        connect(m_text, &QLineEdit::textChanged, this,
                [this] { listAsTyped(m_text->objectName()); });
    if (m_lastCriterion) {
        m_lastCriterion->setProperty(InputFilter::OwnEnterKey, true);
        m_lastCriterion->installEventFilter(this);
    }
    for (const QList<QDateEdit *> *boxes : {&m_froms, &m_tos}) {
        for (QDateEdit *box : *boxes)
            connect(box, &QDateEdit::dateChanged, this,
                    [this, box] { listAsTyped(box->objectName()); });
    }
    for (QCheckBox *check : std::as_const(m_checks))
        connect(check, &QCheckBox::toggled, this,
                [this, check] { listAsTyped(check->objectName()); });
}

void ReportForm::listAsTyped(const QString &changed)
{
    if (!m_description.rules)
        return;
    ReportCriteria now = criteria();
    now.changed = changed;
    const ReportRun listed = m_description.rules(now);
    if (listed.work || listed.refused())
        return; // only a query lists as it is typed
    // A failure is shown by the list, which then lists nothing.
    m_model->setWholeOrder(listed.wholeOrder);
    if (m_model->setQuery(listed.sql, listed.values) && m_list)
        m_list->setColumnWidths(m_description.result.widthsTwips);
}

void ReportForm::resetForChoice()
{
    for (const auto &[box, start] : std::as_const(m_resetOnChoice))
        box->setDate(start);
    for (QCheckBox *check : std::as_const(m_untickOnChoice))
        check->setChecked(false);
}

void ReportForm::choiceChanged()
{
    showCriteriaForChoice();
    resetForChoice();
}

int ReportForm::choice() const
{
    return criteria().option;
}

void ReportForm::setUpChoice()
{
    showCriteriaForChoice();
}

QDateEdit *ReportForm::shownBox(const QList<QDateEdit *> &boxes) const
{
    for (QDateEdit *box : boxes) {
        if (!box->isHidden())
            return box;
    }
    return boxes.value(0);
}

void ReportForm::showCriteriaForChoice()
{
    const int now = choice();
    for (const auto &[widgets, choices] : std::as_const(m_hiddenForChoices)) {
        for (QWidget *widget : widgets)
            widget->setVisible(!choices.contains(now));
    }
    for (const auto &[widgets, choices] : std::as_const(m_disabledForChoices)) {
        for (QWidget *widget : widgets)
            widget->setEnabled(!choices.contains(now));
    }
    if (m_filters)
        m_filters->choose(now);
    emit chosen(now);
}

void ReportForm::giveAccessKeys()
{
    // Every criterion is reached by Alt and a letter of its caption: the
    // letters the buttons and captions already name first, then each
    // caption's first free letter.
    QString taken;
    const QList<QAbstractButton *> buttons = findChildren<QAbstractButton *>();
    const QList<QLabel *> labels = findChildren<QLabel *>();
    for (QAbstractButton *button : buttons)
        taken += QKeySequence::mnemonic(button->text()).toString().right(1).toLower();
    for (QLabel *label : labels)
        taken += QKeySequence::mnemonic(label->text()).toString().right(1).toLower();
    for (QLabel *label : labels) {
        if (label->buddy() && !label->property(kKeyless).toBool())
            label->setText(withAccessKey(label->text(), taken));
    }
    for (QAbstractButton *button : buttons) {
        if ((qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
            && !button->property(kKeyless).toBool())
            button->setText(withAccessKey(button->text(), taken));
    }
}

void ReportForm::followDefaultByFocus(QWidget *lastCriterion)
{
    if (!lastCriterion || !m_runButton)
        return;
    for (const Button &button : std::as_const(m_description.buttons)) {
        if (button.isDefault)
            return; // the window's own
    }
    // The criteria on a line below the run button's are not the last.
    const QList<QWidget *> before =
        m_criteriaControls.mid(0, m_criteriaControls.indexOf(lastCriterion) + 1);
    new DefaultByFocus(this, m_runButton, before, view(), m_stopsDefault);
}

QWidget *ReportForm::criterionControl(const Criterion &criterion)
{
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
        check->setChecked(criterion.chosen != 0);
        m_checks << check;
        if (criterion.resetsOnChoice)
            m_untickOnChoice << check;
        return check;
    }
    case Criterion::Kind::Text:
        m_text = new QLineEdit(criterion.choices.value(0));
        m_text->setObjectName(criterion.name);
        return m_text;
    case Criterion::Kind::Own: {
        QWidget *own = criterion.make();
        own->setObjectName(criterion.name);
        return own;
    }
    case Criterion::Kind::Options:
    case Criterion::Kind::Filters:
        break;
    }
    return nullptr;
}

QWidget *ReportForm::buildResult()
{
    const Result &result = m_description.result;
    const DocumentColumns &document = m_description.document;
    Database &db = m_state.db();
    if (result.shows == Result::Shows::Preview)
        return nullptr;
    if (result.shows == Result::Shows::List) {
        m_list = new PagedList(db);
        m_model = m_list->list();
        m_list->setObjectName(result.name);
        connect(RowOpening::of(m_list), &RowOpening::opened, this,
                [this](const QModelIndex &index, RowOpening::By by) {
                    if (m_description.opens)
                        m_description.opens(index.row(), by);
                    else
                        openRow(index.row(), index.column());
                });
    } else {
        m_model = new PagedListModel(db, this);
        m_grid = new QTableWidget;
        m_grid->setObjectName(result.name);
        ClassFlexGrid::setPickList(m_grid);
        ClassFlexGrid::setOneLineRows(m_grid);
        QStringList captions;
        QList<int> widths;
        for (int c = 0; c < result.captions.size(); ++c) {
            if (c >= result.widthsTwips.size() || result.widthsTwips.at(c) > 0) {
                captions << result.captions.at(c);
                widths << result.widthsTwips.value(c);
            }
        }
        if (result.picksCells)
            m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
        if (result.headedByRun) {
            m_grid->setColumnCount(2);
            m_grid->setHorizontalHeaderLabels({QString(), QString()});
        } else {
            ClassFlexGrid::AdjustFLEXColumns(m_grid, captions, widths);
        }
        connect(RowOpening::of(m_grid), &RowOpening::opened, this, [this](const QModelIndex &index) {
            openRow(index.row(), shownColumns().value(index.column(), -1));
        });
    }
    m_model->setCaptions(result.captions);
    m_model->setRowNumberColumn(result.rowNumberColumn);
    m_model->setTotalColumns(result.totalColumns);
    m_model->setTotalsRow(result.totalsRow);
    m_model->setTotalsCaption(result.totalsCaption);
    m_model->setKeyColumns(
        {document.type, document.billType, document.billNo, document.account, document.day});
    return view();
}

void ReportForm::setResultColumns(const QStringList &captions, const QList<int> &widthsTwips,
                                  const QList<int> &totalColumns)
{
    Result &result = m_description.result;
    result.captions = captions;
    result.widthsTwips = widthsTwips;
    result.totalColumns = totalColumns;
    if (!m_model)
        return;
    m_model->setCaptions(captions);
    m_model->setTotalColumns(totalColumns);
}

QAbstractItemView *ReportForm::view() const
{
    if (m_list)
        return m_list;
    return m_grid;
}

ReportCriteria ReportForm::criteria() const
{
    ReportCriteria criteria;
    if (!m_froms.isEmpty())
        criteria.from = shownBox(m_froms)->date();
    if (!m_tos.isEmpty())
        criteria.to = shownBox(m_tos)->date();
    if (m_day)
        criteria.from = criteria.to = m_day->date();
    if (m_party)
        criteria.party = m_party->currentText().trimmed();
    if (m_options)
        criteria.option = m_options->checkedId();
    else if (m_modes)
        criteria.option = m_modes->currentIndex();
    for (const QCheckBox *check : m_checks) {
        if (check->isChecked())
            criteria.ticked << check->objectName();
    }
    if (m_text)
        criteria.text = m_text->text();
    if (m_filters)
        criteria.filters = m_filters->held();
    return criteria;
}

QString ReportForm::partyText() const
{
    return m_party ? m_party->currentText() : QString();
}

void ReportForm::showCriterion(const QString &name, bool shown)
{
    for (QWidget *widget : m_criterionWidgets.value(name))
        widget->setVisible(shown);
}

QDate ReportForm::dateOf(const QString &name) const
{
    for (const QList<QDateEdit *> *boxes : {&m_froms, &m_tos}) {
        for (const QDateEdit *box : *boxes) {
            if (box->objectName() == name)
                return box->date();
        }
    }
    return {};
}

QString ReportForm::heading() const
{
    const ReportCriteria now = criteria();
    if (m_description.heading)
        return m_description.heading(now);
    if (!now.from.isValid() || !now.to.isValid())
        return m_description.title;
    return QStringLiteral("%1 From %2 to %3")
        .arg(m_description.title, Dates::display(now.from), Dates::display(now.to));
}

LongWork *ReportForm::start(QWidget *window, QAbstractButton *starter, std::shared_ptr<Run> run)
{
    LongWork::Work work;
    work.kind = QStringLiteral("report ") + window->objectName();
    work.title = window->windowTitle();
    work.form = LongWork::Form::Exclusive;
    work.database = run->db;
    work.starter = starter;
    work.step = [run](LongWork::Progress &progress) { return run->step(progress); };
    LongWork *started = LongWork::start(window, std::move(work));
    if (!started)
        return nullptr;
    connect(started, &LongWork::finished, window,
            [window, ended = run->ended](LongWork::Status status, const QString &message) {
                if (status == LongWork::Status::Failed)
                    showReadFailure(message);
                else if (status == LongWork::Status::Done && ended->refusal)
                    showResult(window, *ended->refusal);
            });
    return started;
}

bool ReportForm::runPrinted(QWidget *window, QAbstractButton *starter, Database &db,
                            std::function<ReportRun()> rules,
                            std::function<void(const PrintedRows &rows)> shows)
{
    auto run = std::make_shared<Run>();
    run->rules = std::move(rules);
    run->db = &db;
    LongWork *started = start(window, starter, run);
    if (!started)
        return false;
    connect(started, &LongWork::finished, window,
            [ended = run->ended, shows = std::move(shows)](LongWork::Status status) {
                if (status == LongWork::Status::Done && ended->printed)
                    shows(*ended->printed);
            });
    return true;
}

bool ReportForm::run()
{
    if (!m_description.rules)
        return false;
    const ReportCriteria now = criteria();
    auto run = std::make_shared<Run>();
    run->rules = [rules = m_description.rules, now] { return rules(now); };
    run->db = &m_state.db();
    if (m_description.result.shows != Result::Shows::Preview)
        run->model = m_model;
    LongWork *started = start(this, m_runButton, run);
    if (!started)
        return false;
    connect(started, &LongWork::finished, this,
            [this, ended = run->ended, now](LongWork::Status status) {
                if (status != LongWork::Status::Done)
                    return;
                if (ended->prepared) {
                    showRows(std::move(*ended->prepared));
                    emit ran();
                } else if (ended->printed) {
                    emit ran();
                    showPrinted(now, *ended->printed);
                }
            });
    return true;
}

void ReportForm::showPrinted(const ReportCriteria &criteria, const PrintedRows &rows)
{
    const Print::Report report = m_description.printed(criteria, rows);
    if (!m_description.closesAfterRun) {
        ReportPreview::reuse(m_preview, report, this);
        return;
    }
    ReportPreview::open(report);
    closeWindow(this);
}

void ReportForm::showRows(PagedListModel::Prepared prepared)
{
    m_model->show(std::move(prepared));
    if (m_list)
        m_list->setColumnWidths(m_description.result.widthsTwips);
    else
        fillGrid();
    // A run made while the level is shown refills the rows under it.
    if (!showsLevel())
        view()->setFocus();
}

QList<int> ReportForm::shownColumns() const
{
    const QList<int> &widths = m_description.result.widthsTwips;
    QList<int> columns;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (c >= widths.size() || widths.at(c) > 0)
            columns << c;
    }
    return columns;
}

void ReportForm::fillGrid()
{
    const QList<int> columns = shownColumns();
    if (m_description.result.headedByRun) {
        QStringList captions;
        QList<int> widths;
        for (int c : columns) {
            captions << m_description.result.captions.value(c);
            widths << m_description.result.widthsTwips.value(c);
        }
        ClassFlexGrid::AdjustFLEXColumns(m_grid, captions, widths);
    }
    m_grid->setRowCount(0);
    m_grid->setRowCount(m_model->rowCount());
    for (int row = 0; row < m_model->rowCount(); ++row) {
        for (int i = 0; i < columns.size(); ++i) {
            const QModelIndex at = m_model->index(row, columns.at(i));
            QTableWidgetItem *cell = ClassFlexGrid::setCellText(m_grid, row, i, at.data().toString());
            cell->setTextAlignment(Qt::Alignment(at.data(Qt::TextAlignmentRole).toInt()));
            for (int role : {Qt::FontRole, Qt::ForegroundRole, Qt::BackgroundRole}) {
                const QVariant look = at.data(role);
                if (look.isValid())
                    cell->setData(role, look);
            }
        }
    }
}

void ReportForm::openRow(int row, int column)
{
    if (m_description.drillDown) {
        openLevel(row, column);
        return;
    }
    openDocument(*m_model, m_description.document, row);
}

void ReportForm::openDocument(const PagedListModel &model, const DocumentColumns &columns,
                              int row)
{
    if (!m_opener || columns.type < 0)
        return;
    const QVariantList keys = model.keysAt(row);
    if (keys.isEmpty())
        return; // the totals row
    // Texts stored for a statement end in a blank, which no look-up takes.
    LinkedDocument document;
    document.document.type = keys.at(0).toString().trimmed();
    document.document.billType = keys.at(1).toString().trimmed();
    document.document.billNo = keys.at(2).toString().trimmed();
    document.account = keys.at(3).toString().trimmed();
    document.day = dayOf(keys.at(4));
    m_opener->open(document);
}

bool ReportForm::print()
{
    if (!m_model || m_model->columnCount() == 0)
        return false; // nothing worked out yet
    const QList<int> columns = shownColumns();
    auto read = std::make_shared<PagedListModel::ShownRows>();
    LongWork::Work work = m_model->shownRowsWork(
        columns, [read](const PagedListModel::ShownRows &rows, LongWork::Progress &) {
            *read = rows;
            return LongWork::Step::Done;
        });
    work.kind = QStringLiteral("report print");
    work.title = QStringLiteral("Print");
    LongWork *started = LongWork::start(this, std::move(work));
    if (!started)
        return false;

    Print::Listing listing;
    listing.caption = m_description.title;
    listing.heading = heading();
    for (int c : columns) {
        Print::Column column;
        column.caption = m_model->headerData(c, Qt::Horizontal).toString();
        column.width = m_description.result.widthsTwips.value(c);
        const QVariant alignment = m_model->dataRowCount() > 0
            ? m_model->index(0, c).data(Qt::TextAlignmentRole)
            : QVariant();
        column.alignment = Qt::Alignment(alignment.toInt()) & Qt::AlignHorizontal_Mask;
        listing.columns << column;
    }
    connect(started, &LongWork::finished, this,
            [this, read, listing](LongWork::Status status, const QString &message) mutable {
                if (status == LongWork::Status::Failed) {
                    showReadFailure(ActionResult::failed(kRowsFailed, message).message());
                    return;
                }
                if (status != LongWork::Status::Done)
                    return;
                for (const QStringList &texts : std::as_const(read->rows))
                    listing.rows << QVariantList(texts.begin(), texts.end());
                listing.totals = QVariantList(read->totals.begin(), read->totals.end());
                ReportPreview::reuse(m_preview,
                                     Print::listingReport(Print::CompanyProfile::of(m_state),
                                                          listing),
                                     this);
            });
    return true;
}

bool ReportForm::exportRows()
{
    if (!m_model || m_model->columnCount() == 0)
        return false; // nothing worked out yet
    const QString name = m_description.exportNameFor ? m_description.exportNameFor(criteria())
                                                     : m_description.exportName;
    return PagedList::exportRows(this, *m_model, shownColumns(), name, heading(),
                                 [](const QString &path) {
                                     ClassFlexGrid::openSpreadsheet(path);
                                 })
        != nullptr;
}


void ReportForm::buildLevel(QWidget *place)
{
    m_level = new PagedList(m_state.db(), place);
    m_level->setObjectName(m_description.drillDown->name);
    m_level->hide();
    connect(RowOpening::of(m_level), &RowOpening::opened, this, [this](const QModelIndex &index) {
        const int row = index.row();
        if (row >= m_level->list()->dataRowCount())
            return; // the totals row
        if (m_listed.opens)
            m_listed.opens(row);
        else
            openDocument(*m_level->list(), m_listed.document, row);
    });
    // Esc in the level steps back to the rows, whatever the list makes of it.
    InputFilter::onEscape(m_level, [this] { stepBack(); });
}

bool ReportForm::showsLevel() const
{
    return m_level && !m_level->isHidden();
}

bool ReportForm::openLevel(int row, int column)
{
    if (!m_description.drillDown || !m_model || row < 0 || row >= m_model->dataRowCount())
        return false;
    std::optional<Listing> listing = m_description.drillDown->listing(row, column);
    if (!listing)
        return false;
    PagedListModel *model = m_level->list();
    // The level's shape is set before its rows are read: the count and the
    // totals follow it.
    model->setCaptions(listing->captions);
    model->setRowNumberColumn(listing->rowNumberColumn);
    model->setTotalColumns(listing->totalColumns);
    model->setTotalsRow(listing->totalsRow);
    const DocumentColumns &document = listing->document;
    model->setKeyColumns(
        {document.type, document.billType, document.billNo, document.account, document.day});
    auto run = std::make_shared<Run>();
    run->rules = [rules = listing->run] { return rules; };
    run->db = &m_state.db();
    run->model = model;
    LongWork *started = start(this, nullptr, run);
    if (!started)
        return false;
    connect(started, &LongWork::finished, this,
            [this, ended = run->ended, listing = *listing](LongWork::Status status) {
                if (status == LongWork::Status::Done && ended->prepared && listing.lists)
                    showLevel(listing, std::move(*ended->prepared));
            });
    return true;
}

void ReportForm::showLevel(const Listing &listing, PagedListModel::Prepared prepared)
{
    m_listed = listing;
    PagedListModel *model = m_level->list();
    model->show(std::move(prepared));
    for (auto it = listing.alignments.cbegin(); it != listing.alignments.cend(); ++it)
        model->setColumnAlignment(it.key(), it.value());
    m_level->setColumnWidths(listing.widthsTwips);
    view()->hide();
    for (QAbstractButton *button : std::as_const(m_hiddenOverLevel))
        button->hide();
    m_level->show();
    m_level->raise();
    m_level->setFocus();
    if (model->rowCount() > 0)
        m_level->setCurrentIndex(model->index(0, m_level->shownColumns().value(0)));
}

void ReportForm::stepBack()
{
    if (!showsLevel()) {
        closeWindow(this);
        return;
    }
    m_level->hide();
    view()->show();
    for (QAbstractButton *button : std::as_const(m_hiddenOverLevel))
        button->show();
    view()->setFocus();
}

void ReportForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowTitleChange && m_titleBand)
        m_titleBand->setText(windowTitle());
    QWidget::changeEvent(event);
}

bool ReportForm::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the last criterion of a list run as typed: the rows are
    // listed already, and take the focus.
    if (event->type() == QEvent::KeyPress && m_description.runsAsTyped
        && watched == m_lastCriterion && isEnterKey(static_cast<QKeyEvent *>(event))
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        view()->setFocus(Qt::TabFocusReason);
        if (!view()->currentIndex().isValid() && m_model->dataRowCount() > 0)
            view()->setCurrentIndex(m_model->index(0, shownColumns().value(1, 0)));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
