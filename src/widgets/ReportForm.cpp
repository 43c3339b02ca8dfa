/*
 * Builds a report window from a description: a band of criteria controls, usually a view of rows,
 * and where asked a level listed over those rows. A run takes a copy of the criteria, has the
 * description's rules turn it into a ReportRun, and carries that through its work, the reading of
 * its rows and the commit as steps of a LongWork. Only when the work has finished well do the
 * handlers touch the window, with the rows, a preview or a refusal. The level and other windows'
 * printed runs go through the same steps. The model holds the rows and a grid only copies them, so
 * a column of the grid has to be translated by shownColumns before the model or the description
 * sees it.
 */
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
#include "widgets/ReportPreview.h"
#include "widgets/RowOpening.h"
#include "widgets/WindowHelpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

const QString kWorkFailed = QStringLiteral("The report could not be worked out.");
const QString kRowsFailed = QStringLiteral("The report's rows could not be read.");

using Criterion = ReportForm::Criterion;

// Sets the fields that the kinds share; the factories further down add what their own kind needs,
// and a field they leave alone keeps Criterion's default.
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
    // A true date column needs no parsing. A text is tried in the stored form first and then as
    // the screen shows it, such as 05-Apr-2024; a text in neither form gives an invalid date.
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
        // The rows are one more stop, so the filter has a single list to ask. A window without
        // rows passes null here.
        if (rows)
            m_stops << rows;
        for (QWidget *control : std::as_const(m_criteria))
            control->installEventFilter(this);
        // A control in both lists is still filtered once per event, because Qt moves a filter
        // installed again instead of adding a second.
        for (QWidget *stop : std::as_const(m_stops))
            stop->installEventFilter(this);
    }

protected:
    // Only watches: the event goes on to the control in every case, so focus moves as it would
    // without the filter.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            // The stops are asked first, so a control that is both a criterion and a stop clears
            // the default.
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
        // Searched anew at each focus change, so it follows the choice made. With From, To and a
        // hidden party box, the answer is To; with none left it is null, which matches no control.
        for (auto it = m_criteria.crbegin(); it != m_criteria.crend(); ++it) {
            if (!(*it)->isHidden() && !m_stops.contains(*it))
                return *it;
        }
        return nullptr;
    }

    QWidget *m_window;
    // Goes null by itself if the button is destroyed before the window.
    QPointer<QAbstractButton> m_run;
    QList<QWidget *> m_criteria;
    QList<QWidget *> m_stops;
};

} // namespace

// A run's own state, kept by its work and destroyed with it: a transaction
// still open in it rolls back when the run fails or is cancelled.
struct ReportForm::Run
{
    // Called once, in the first step, so whatever the rules read is read as part of the work and
    // not when the run is set up.
    std::function<ReportRun()> rules;
    // Not owned: the connection has to outlive the run and its transaction.
    Database *db = nullptr;
    // The list the rows are prepared for; none: every row is read, to print.
    const PagedListModel *model = nullptr;

    ReportRun run;
    // These two flags tell step() which stage the next call is at: rules not asked yet, work still
    // going on, or rows to read.
    bool begun = false;
    bool worked = false;
    // Made only when the run has work to do. It stays open across steps, so the work and the
    // reading of its rows belong to one transaction.
    std::unique_ptr<Save> transaction;
    // What the run ends with, handed to the window once it has ended well:
    // the rows prepared for the list, every row to print, or the refusal.
    struct Ended
    {
        std::optional<PagedListModel::Prepared> prepared;
        std::optional<PrintedRows> printed;
        std::optional<ActionResult> refusal;
    };
    // Shared on its own so that the finished handlers can keep the outcome without keeping the
    // Run, which would hold an open transaction for as long as the connection lasts.
    std::shared_ptr<Ended> ended = std::make_shared<Ended>();

    // Does one stage for each call. Work that answers More twice and is then finished takes five
    // calls: one for the rules, three for the work, and one that reads the rows and commits. A run
    // without work takes two.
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
                // A message the work has set itself is kept; the database's last error fills in
                // only when there is none.
                if (progress.message().isEmpty())
                    progress.setMessage(ActionResult::failed(kWorkFailed, db->lastError()).message());
                return LongWork::Step::Failed;
            }
            if (done == WorkStep::More)
                return LongWork::Step::More;
            // Returns before reading, so that LongWork has its turn with the new step name; the
            // read that follows is done in a single call.
            worked = true;
            progress.setStep(QStringLiteral("Reading the rows"));
            return LongWork::Step::More;
        }
        // A refusal reads no rows but still commits, so what the work wrote before it is kept.
        if (run.refused()) {
            ended->refusal = run.refusal;
            return commit(progress);
        }
        if (model) {
            // The model is const here: the rows are gathered in a separate Prepared, and the list
            // on screen stays as it is until show() takes them over. A failed or cancelled run
            // therefore leaves the earlier rows standing.
            Loaded<PagedListModel::Prepared> prepared =
                model->prepare(run.sql, run.values, kRowsFailed);
            if (!prepared.ok()) {
                progress.setMessage(prepared.message());
                return LongWork::Step::Failed;
            }
            ended->prepared = std::move(*prepared);
            // prepare() is given only the query and its values, so the rest of what the list needs
            // from the run is carried over by hand. A new list setting in ReportRun has to be
            // added here too.
            ended->prepared->running = run.running;
            ended->prepared->keyset = run.keyset;
            ended->prepared->countSql = run.countSql;
            ended->prepared->wholeOrder = run.wholeOrder;
        } else {
            // Without a model every row is read now, before the commit, so the rows include what
            // the work has just written.
            Loaded<PrintedRows> rows = run.readRows(*db, kRowsFailed);
            if (!rows.ok()) {
                progress.setMessage(rows.message());
                return LongWork::Step::Failed;
            }
            ended->printed = std::move(*rows);
        }
        return commit(progress);
    }

    // The last stage of each run that has not failed. When the commit fails, the outcome is
    // emptied in place, which the handlers sharing it see as well, so rows that were rolled back
    // are not shown.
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

// The names come from a function that returns the whole list or a failure, unlike partyBeginning,
// which takes a query built from the text typed.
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

// The group has no name or caption of its own; the names and captions belong to its buttons, so
// the two lists have to be in the same order.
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

// The tick is kept in the field that holds the chosen index for other kinds: 1 for ticked, 0 for
// not.
Criterion ReportForm::Criterion::check(const QString &name, const QString &caption, bool ticked)
{
    Criterion made = criterion(Kind::Check, name, caption, {});
    made.chosen = ticked ? 1 : 0;
    return made;
}

// The initial text travels as the only entry of choices.
Criterion ReportForm::Criterion::text(const QString &name, const QString &caption,
                                      const QString &initial, const QString &captionName)
{
    Criterion made = criterion(Kind::Text, name, caption, captionName);
    made.choices = {initial};
    return made;
}

// Marked to stop the default button, so Enter inside a control the window makes for itself does
// not run the report.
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

// The order of the steps matters: the band makes the controls that the later steps connect and
// filter, and buildResult makes the view that the Esc handling and the focus rules ask for. The
// opener may be null; openDocument then does nothing.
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
    // Null for a window that only previews; the band then has the window to itself.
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
    // Waits for the event loop, so the whole construction is over and the creator can have
    // connected to ran() before the first run starts.
    if (m_description.runsOnOpen)
        QTimer::singleShot(0, this, [this] { run(); });
    if (!m_description.sizeTwips.isEmpty()) {
        setFixedToolWindow(this, m_description.sizeTwips.width(),
                           m_description.sizeTwips.height());
        // Centred from the event loop too, after the fixed size has been set and the creator has
        // had the chance to place the window.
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

// Lists anew at each change of the party, mode, text, From, To and check controls. The single day
// box, the option buttons and the filters are not connected here. A window without a model has
// nothing to list into.
void ReportForm::followTyping()
{
    if (!m_model)
        return;
    // Either box may be missing, hence the test inside the loop. Each control reports under its
    // object name, which the rules receive as the one changed.
    for (QComboBox *combo : {m_party, m_modes}) {
        if (combo)
            connect(combo, &QComboBox::currentTextChanged, this,
                    [this, combo] { listAsTyped(combo->objectName()); });
    }
    if (m_text)
        connect(m_text, &QLineEdit::textChanged, this,
                [this] { listAsTyped(m_text->objectName()); });
    if (m_lastCriterion) {
        // Tells InputFilter that this control deals with Enter itself; eventFilter at the end does
        // so by moving to the rows.
        m_lastCriterion->setProperty(InputFilter::OwnEnterKey, true);
        m_lastCriterion->installEventFilter(this);
        // Tab goes where Enter goes: to the rows the criteria narrowed.
        if (view())
            setTabOrder(m_lastCriterion, view());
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

// Runs the query at once through the model, with no LongWork and no transaction. That is why a run
// with work to do, or a refusal, is passed over here and left to run().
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
    // The widths are set again only after a query that succeeded.
    if (m_model->setQuery(listed.sql, listed.values) && m_list)
        m_list->setColumnWidths(m_description.result.widthsTwips);
}

// Puts the marked dates back to their starting day and clears the marked ticks. Each value that
// really changes sends its signal, so a window that lists as typed lists again for it.
void ReportForm::resetForChoice()
{
    for (const auto &[box, start] : std::as_const(m_resetOnChoice))
        box->setDate(start);
    for (QCheckBox *check : std::as_const(m_untickOnChoice))
        check->setChecked(false);
}

// Visibility is settled before the values are reset, so chosen() goes out while the boxes still
// hold their old values.
void ReportForm::choiceChanged()
{
    showCriteriaForChoice();
    resetForChoice();
}

int ReportForm::choice() const
{
    return criteria().option;
}

// Used for the choice the window opens with: the controls are shown for it, but the initial dates
// and ticks are left as they were set.
void ReportForm::setUpChoice()
{
    showCriteriaForChoice();
}

// Finds the box that counts when several stand for different choices. It asks isHidden, since
// isVisible would be false for each box until the window itself is shown. If all are hidden the
// first one serves; an empty list gives null, so criteria() tests for that beforehand.
QDateEdit *ReportForm::shownBox(const QList<QDateEdit *> &boxes) const
{
    for (QDateEdit *box : boxes) {
        if (!box->isHidden())
            return box;
    }
    return boxes.value(0);
}

// Each entry names the choices its widgets are hidden or disabled for: with {1, 2}, choice 0 shows
// them and choice 1 hides them. A widget in two entries of one list ends as the later entry leaves
// it. The signal goes last, so listeners find the controls settled.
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
    // The list ends with lastCriterion itself: at index 2, the first three controls are passed.
    // The window is the filter's parent and deletes it.
    new DefaultByFocus(this, m_runButton, before, view(), m_stopsDefault);
}

// Makes the model and the view over it. A list shows its own model directly; a grid is a table
// widget that fillGrid copies the model into. For a preview neither is made, so m_model and view()
// stay null and callers have to allow for that.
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
        // A window with its own way of opening takes the row over completely; openRow is used only
        // without one. The list's index already carries the model's column.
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
            // A width of 0 hides a column, and a column with no width given is shown. This has to
            // stay the same rule as in shownColumns, or headings and cells would part ways.
            if (c >= result.widthsTwips.size() || result.widthsTwips.at(c) > 0) {
                captions << result.captions.at(c);
                widths << result.widthsTwips.value(c);
            }
        }
        if (result.picksCells)
            m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
        // The captions come with the run, so two blank columns stand in until fillGrid heads the
        // grid.
        if (result.headedByRun) {
            m_grid->setColumnCount(2);
            m_grid->setHorizontalHeaderLabels({QString(), QString()});
        } else {
            ClassFlexGrid::AdjustFLEXColumns(m_grid, captions, widths);
        }
        // The grid lacks the hidden columns, so its column is turned into the model's: with widths
        // 900, 0 and 1200, grid column 1 is model column 2. A column out of range becomes -1.
        connect(RowOpening::of(m_grid), &RowOpening::opened, this, [this](const QModelIndex &index) {
            openRow(index.row(), shownColumns().value(index.column(), -1));
        });
    }
    m_model->setCaptions(result.captions);
    m_model->setRowNumberColumn(result.rowNumberColumn);
    m_model->setTotalColumns(result.totalColumns);
    m_model->setTotalsRow(result.totalsRow);
    m_model->setTotalsCaption(result.totalsCaption);
    // openDocument reads the keys back by position, so this order, the same in openLevel, has to
    // change in all three places together.
    m_model->setKeyColumns(
        {document.type, document.billType, document.billNo, document.account, document.day});
    return view();
}

// Before the model exists, changing the description is enough, since buildResult reads it from
// there. Afterwards the model is told as well, and a grid headed by its run takes the new captions
// when it is next filled.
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

// Null for a window that only previews, and for any window until buildResult has run.
QAbstractItemView *ReportForm::view() const
{
    if (m_list)
        return m_list;
    return m_grid;
}

// Takes a snapshot of the controls; a field whose control the window lacks keeps its default. It
// is read afresh on each call, so run() keeps its own copy.
ReportCriteria ReportForm::criteria() const
{
    ReportCriteria criteria;
    if (!m_froms.isEmpty())
        criteria.from = shownBox(m_froms)->date();
    if (!m_tos.isEmpty())
        criteria.to = shownBox(m_tos)->date();
    // A single day is a range of one day and replaces whatever the From and To boxes gave.
    if (m_day)
        criteria.from = criteria.to = m_day->date();
    if (m_party)
        criteria.party = m_party->currentText().trimmed();
    // Option buttons come before a mode box if a window has both. With nothing chosen, either one
    // gives -1.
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

// The text exactly as it stands in the box, blanks included; criteria() trims it.
QString ReportForm::partyText() const
{
    return m_party ? m_party->currentText() : QString();
}

// An unknown name changes nothing. The next change of choice may set the same widgets again, if
// they are also listed for choices.
void ReportForm::showCriterion(const QString &name, bool shown)
{
    for (QWidget *widget : m_criterionWidgets.value(name))
        widget->setVisible(shown);
}

// Finds the box by name even when it is hidden, where criteria() would take the one shown. An
// unknown name gives an invalid date, and the single day box is not searched.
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
    // Without both dates there is no period to name, so the title stands alone.
    if (!now.from.isValid() || !now.to.isValid())
        return m_description.title;
    // The three texts go in by one call, so a percent sign followed by a digit in the title is not
    // taken for a place to fill.
    return QStringLiteral("%1 From %2 to %3")
        .arg(m_description.title, Dates::display(now.from), Dates::display(now.to));
}

// Starts a prepared Run and reports its failure or refusal; callers connect their own handler for
// the rows. The step function shares ownership of the Run, which keeps it alive while the work
// goes on. Null means that the work was not started, and nothing will be reported later.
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

// Leaves the Run without a model, which makes it read every row. True says only that the work has
// started: shows is called later, and not at all after a failure, a refusal or a cancelled run.
// The database has to last until then.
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
    // The criteria are fixed here: a control changed while the run goes on affects neither its
    // rows nor the report printed from them.
    const ReportCriteria now = criteria();
    auto run = std::make_shared<Run>();
    run->rules = [rules = m_description.rules, now] { return rules(now); };
    run->db = &m_state.db();
    // Without a model the Run reads every row for the preview instead of preparing a list.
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
                    // Announced before the preview opens, since showPrinted may close this window.
                    emit ran();
                    showPrinted(now, *ended->printed);
                }
            });
    return true;
}

// A window that stays open keeps one preview in m_preview for its later runs. One that closes
// opens a preview it keeps no hold on. The description has to supply printed for any run that ends
// here.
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

// The model takes the rows first, because the column widths and the copy in the grid are both
// worked out from it.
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

// Gives the model's column for each position in the view. With widths 900, 0 and 1200 over four
// columns the result is 0, 2, 3: the second is hidden, and the fourth is shown for want of a
// width. It is empty while the model has no columns.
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
    // Dropping all the rows first removes the old cells with their fonts and colours; only looks
    // that are set get copied below, so an earlier run's colour would otherwise remain.
    m_grid->setRowCount(0);
    m_grid->setRowCount(m_model->rowCount());
    for (int row = 0; row < m_model->rowCount(); ++row) {
        for (int i = 0; i < columns.size(); ++i) {
            const QModelIndex at = m_model->index(row, columns.at(i));
            QTableWidgetItem *cell = ClassFlexGrid::setCellText(m_grid, row, i, at.data().toString());
            cell->setTextAlignment(Qt::Alignment(at.data(Qt::TextAlignmentRole).toInt()));
            // A look the model does not give is left unset, so the cell keeps the grid's own.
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

// A type column below 0 means that these rows stand for no document. The model is passed in
// because the level opens its rows here too.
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

// Prints the rows already worked out, without running again, and reads them from the model, not
// the grid.
bool ReportForm::print()
{
    if (!m_model || m_model->columnCount() == 0)
        return false; // nothing worked out yet
    const QList<int> columns = shownColumns();
    Print::Listing listing;
    listing.caption = m_description.title;
    listing.heading = heading();
    for (int c : columns) {
        Print::Column column;
        column.caption = m_model->headerData(c, Qt::Horizontal).toString();
        column.width = m_description.result.widthsTwips.value(c);
        // The alignment of the whole column is taken from its first row; with no rows there is
        // none to ask, and no alignment flag is set.
        const QVariant alignment = m_model->dataRowCount() > 0
            ? m_model->index(0, c).data(Qt::TextAlignmentRole)
            : QVariant();
        // Keeps only the horizontal part: right and vertically centred, 0x82, becomes right, 0x02.
        column.alignment = Qt::Alignment(alignment.toInt()) & Qt::AlignHorizontal_Mask;
        listing.columns << column;
    }
    // The first page shows once its rows are read; the rest are read as the
    // preview lays them out.
    listing.source = m_model->shownRowsSource(columns, kRowsFailed);
    ReportPreview::reuse(m_preview,
                         Print::listingReport(Print::CompanyProfile::of(m_state), listing), this);
    return true;
}

// True means that the export was started. The spreadsheet is opened from the callback, which is
// handed the path.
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
        // m_listed is looked up when a row is opened, so this one connection serves whichever
        // listing the level shows at the time.
        if (m_listed.opens)
            m_listed.opens(row);
        else
            openDocument(*m_level->list(), m_listed.document, row);
    });
    // Esc in the level steps back to the rows, whatever the list makes of it.
    InputFilter::onEscape(m_level, [this] { stepBack(); });
}

// Asks whether the level itself was hidden, so the answer stays true while the whole window is out
// of sight.
bool ReportForm::showsLevel() const
{
    return m_level && !m_level->isHidden();
}

// True means that the reading has started; the rows stay on view until it ends well. The totals
// row and a listing the description declines open nothing.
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
    // The listing already holds a finished ReportRun, so the rules only hand back a copy of it.
    run->rules = [rules = listing->run] { return rules; };
    run->db = &m_state.db();
    run->model = model;
    LongWork *started = start(this, nullptr, run);
    if (!started)
        return false;
    // The listing is copied into the handler, because the local one is gone by the time the work
    // finishes.
    connect(started, &LongWork::finished, this,
            [this, ended = run->ended, listing = *listing](LongWork::Status status) {
                // A listing not marked to list still has its work done and any refusal shown, but
                // the rows stay in place.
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
    // The rows are hidden, not cleared, so stepBack can show them again without another run.
    view()->hide();
    for (QAbstractButton *button : std::as_const(m_hiddenOverLevel))
        button->hide();
    m_level->show();
    m_level->raise();
    m_level->setFocus();
    // Starts on the first column shown, as column 0 may be hidden.
    if (model->rowCount() > 0)
        m_level->setCurrentIndex(model->index(0, m_level->shownColumns().value(0)));
}

// Esc leaves one thing at a time: the level if it is shown, otherwise the window. The steps undo
// those of showLevel, including the buttons hidden over the level.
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
    // Keeps the band in step with a title changed later. The constructor sets the title before the
    // label is made, hence the test for it.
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
        // An Enter pressed with a modifier does not get here and goes on to the control.
        view()->setFocus(Qt::TabFocusReason);
        // A current row is kept. Otherwise the first row becomes current at the second column
        // shown, or at column 0 if fewer than two are: shown columns 0, 2, 3 give column 2.
        if (!view()->currentIndex().isValid() && m_model->dataRowCount() > 0)
            view()->setCurrentIndex(m_model->index(0, shownColumns().value(1, 0)));
        // Swallows the key, so the control and the default button do not act on it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
