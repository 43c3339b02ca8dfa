/*
 * Turns an enquiry policy into a report form: description() maps the policy's options, filters and
 * switches to criteria and gives the form callbacks for the query, the heading and the opening of
 * a row. The description is made before the window exists, so callbacks and window share one Held,
 * through which they find the policy, the window and the layouts. Show goes to showList(), which
 * notes the layout under way, sets its columns and runs; when the run ends, that layout becomes
 * the one of the rows on show. Rows are then opened by that layout, even if another option has
 * been chosen since.
 */
#include "enquiries/EnquiryWindow.h"

#include "books/DocumentOpener.h"
#include "core/AppState.h"
#include "core/Messages.h"
#include "core/OpenValue.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/PagedList.h"
#include "enquiries/EnquiryLinks.h"
#include "enquiries/PickList.h"
#include "enquiries/StockCorrection.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <optional>

namespace {

// Colours are written blue first, so 0x0000FF is pure red. The background has to be filled as
// well: a plain widget such as a label does not paint its palette's Window colour otherwise.
void colour(QWidget *widget, quint32 bgr, QPalette::ColorRole role = QPalette::Button)
{
    QPalette palette = widget->palette();
    palette.setColor(role, ClassFlexGrid::fromBgr(bgr));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void textColour(QWidget *widget, quint32 bgr)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, ClassFlexGrid::fromBgr(bgr));
    widget->setPalette(palette);
}

// A size of 0 keeps the widget's own size; QFont refuses point sizes of zero or less.
void bold(QWidget *widget, int pointSize = 0)
{
    QFont font = widget->font();
    if (pointSize > 0)
        font.setPointSize(pointSize);
    font.setBold(true);
    widget->setFont(font);
}

// One name serves the check box, the isTicked() tests and the removal from the ticked switches in
// the rules, so the three cannot drift apart.
const QString kDated = QStringLiteral("CheckDate");

} // namespace

// Shared by the window and the callbacks of its description, so it lives as long as the last of
// them. It refers to the window by a guarded pointer, which is null before the window is made and
// after it is destroyed, so callbacks test it first.
struct EnquiryWindow::Held
{
    // Not owned, so the policy must outlive the window. openWith() may replace it; callbacks that
    // read it through Held then follow the new one.
    const EnquiryPolicy *policy;
    QPointer<EnquiryWindow> window; // once made
    QPointer<QComboBox> dateCaption;
    // Empty until the first run has ended, which correctStock() detects by its captions.
    EnquiryLayout shown;   // the layout of the rows on show
    EnquiryLayout running; // of the run under way

    // The option button's number for the choice (its place in the band).
    int option(int choice) const
    {
        // A choice counts from 0 while option numbers are the policy's own: with options numbered
        // 1, 3 and 4, choice 1 gives 3. A choice outside the list, such as -1, falls back to the
        // opening option.
        return choice >= 0 && choice < policy->options.size() ? policy->options.at(choice).number
                                                               : policy->optionAtOpening;
    }
    EnquiryLayout layout(const AppState &state, int choice) const
    {
        // Built anew at each call, so it follows the present policy and business mode.
        return policy->layout(option(choice), state.BusinessMode);
    }
    // The choices whose layout `excludes`.
    QList<int> choicesWithout(const AppState &state,
                              const std::function<bool(const EnquiryLayout &)> &has) const
    {
        // Lists the choices for which `has` is false. It is worked out once, while the description
        // is built from the window's first policy, so kinds that replace one another must agree on
        // which options have a period and which switches they show.
        QList<int> without;
        for (int i = 0; i < policy->options.size(); ++i) {
            if (!has(layout(state, i)))
                without << i;
        }
        return without;
    }
};

// Held is made here, ahead of the private constructor, because the base class already needs it for
// its description.
EnquiryWindow::EnquiryWindow(AppState &state, const EnquiryPolicy &policy, QWidget *parent)
    : EnquiryWindow(state, std::make_shared<Held>(Held{&policy, {}, {}, {}, {}}), parent)
{
}

// The base is initialised before the members, so description() has read `held` by the time it is
// moved into m_held.
EnquiryWindow::EnquiryWindow(AppState &state, std::shared_ptr<Held> held, QWidget *parent)
    : ReportForm(state, description(state, held), nullptr, parent), m_state(state),
      m_held(std::move(held))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Until this is set, the Show button and the opening of rows do nothing.
    m_held->window = this;
    // The box holds a single entry, the date column of the chosen layout, so it is emptied before
    // the new name goes in.
    const auto nameDateColumn = [this] {
        if (m_held->dateCaption) {
            m_held->dateCaption->clear();
            m_held->dateCaption->addItem(layout().dateCaption);
        }
    };
    // The signal covers later changes of option; the direct call that follows names the column for
    // the option the window opens with.
    connect(this, &ReportForm::chosen, this, nameDateColumn);
    nameDateColumn();
    connect(this, &ReportForm::ran, this, [this] {
        // Taken over when the run ends, not when it starts, so that rows are read by the layout
        // they were listed with. The first cell made current below is in column 1, as column 0
        // holds the row number.
        m_held->shown = m_held->running;
        // Enter now opens the first row, as in every report.
        if (!view()->currentIndex().isValid() && rows()->rowCount() > 0)
            view()->setCurrentIndex(rows()->index(0, 1));
    });
    setWindowState(Qt::WindowMaximized);
}

ReportForm::Description EnquiryWindow::description(AppState &state,
                                                   const std::shared_ptr<Held> &held)
{
    // What is read from this reference is fixed for the life of the window: options, captions,
    // switches and list heights. Whatever may differ between kinds is fetched through `held`
    // inside the callbacks.
    const EnquiryPolicy &policy = *held->policy;
    Description report;
    report.name = policy.window;
    report.title = policy.kind;
    report.background = ClassFlexGrid::fromBgr(0xE0E0E0);
    report.bandName = QStringLiteral("Shape2");
    report.captions = Captions::Beside;

    // The side bar's captions carry no access keys.
    const bool keys = policy.options.first().caption.contains(QLatin1Char('&'));
    const auto keyed = [keys](Criterion criterion) {
        return keys ? criterion : criterion.withoutAccessKey();
    };
    QStringList names;
    QStringList captions;
    int chosen = 0;
    // The size of `names` before the append is this option's place, so if the third option is the
    // opening one, `chosen` becomes 2. With no match the first option is chosen.
    for (const EnquiryOption &option : policy.options) {
        if (option.number == policy.optionAtOpening)
            chosen = int(names.size());
        names << QStringLiteral("Option1_%1").arg(option.number);
        captions << option.caption;
    }
    report.criteria << keyed(Criterion::options(names, captions, chosen).looking([](QWidget *w) {
        bold(w, 12);
        textColour(w, 0x0000FF);
    }));
    report.criteria
        << keyed(Criterion::check(kDated, keys ? QStringLiteral("Date &From : ")
                                               : QStringLiteral("Date From : "),
                                  policy.datedAtOpening)
                     .disabledWhenChosen(held->choicesWithout(
                         state, [](const EnquiryLayout &layout) { return layout.hasPeriod; }))
                     .looking([](QWidget *w) { textColour(w, 0xFF0000); }));
    // The date column the period tests, named as the layout names it.
    report.criteria << Criterion::own(QStringLiteral("cmbDate"), {}, [held] {
        // Serves as a caption, not a choice, hence disabled. Its width is set by a length of 12
        // characters and not by its entry, so a longer column name does not widen the band.
        auto *box = new QComboBox;
        box->setEnabled(false);
        box->setMinimumContentsLength(12);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // Kept for the constructor, which fills the box once the window can tell which layout is
        // chosen.
        held->dateCaption = box;
        return box;
    });
    report.criteria << Criterion::from(QStringLiteral("DTPicker1"), {})
                           .startingAt(QDate::currentDate());
    report.criteria << keyed(Criterion::to(QStringLiteral("DTPicker2"),
                                           keys ? QStringLiteral("&To : ") : QStringLiteral("To : "),
                                           QStringLiteral("Label1_3"))
                                 .startingAt(QDate::currentDate())
                                 .looking([](QWidget *w) {
                                     // The callback may be handed the picker as well as its
                                     // caption, and only the caption is coloured.
                                     if (qobject_cast<QLabel *>(w))
                                         textColour(w, 0xFF0000);
                                 }));

    FilterSlots::Description filterSlots;
    // Asked with a choice, it builds the filters from that choice's layout under the present
    // policy.
    filterSlots.slotsFor = [held, &state](int choice) {
        QList<FilterSlots::Filter> filters;
        for (const EnquiryFilter &filter : held->layout(state, choice).filters) {
            // The callbacks copy `filter`, because the layout it belongs to is gone when the loop
            // ends.
            filters << FilterSlots::Filter{
                filter.caption, filter.column,
                [filter](const QString &typed, QVariantList *values) {
                    return PickList::sql(filter, typed, values);
                },
                filter.disabled,
                [filter](const QString &typed) { return PickList::readOn(filter, typed); }};
        }
        return filters;
    };
    filterSlots.pickHeightTwips = policy.pickListHeightTwips;
    filterSlots.pickExtraTwips = policy.pickListExtraTwips;
    filterSlots.takeWidthTwips = policy.pickButtonTwips;
    filterSlots.slotLooks = [](QWidget *w) {
        if (qobject_cast<QAbstractButton *>(w))
            textColour(w, 0xC00000);
    };
    // The parts of the pick list are told apart by object name first; the push button test catches
    // the remaining buttons.
    filterSlots.pickLooks = [](QWidget *w) {
        if (w->objectName() == QLatin1String("FrameViewList"))
            colour(w, 0xC0C0FF, QPalette::Window);
        else if (w->objectName() == QLatin1String("chkSelAll"))
            textColour(w, 0x0000FF);
        else if (qobject_cast<QPushButton *>(w))
            colour(w, 0xC0E0FF);
    };
    report.criteria << Criterion::filters(std::move(filterSlots)).onLine(1);
    // The switches each layout shows, unticked as the option changes, one
    // over the other.
    for (const EnquirySwitch &lever : policy.switches) {
        // The last switch is recognised by its address in the policy's list. It is not stacked,
        // since no switch follows it.
        Criterion check = Criterion::check(lever.name, lever.caption);
        if (&lever != &policy.switches.last())
            check.standingOverNext();
        report.criteria << check
                               .onLine(1)
                               .resetOnChoice()
                               .hiddenWhenChosen(held->choicesWithout(
                                   state,
                                   [name = lever.name](const EnquiryLayout &layout) {
                                       // Switches are matched by name, as the layout holds its own
                                       // copies of them. A choice whose layout lacks the name
                                       // hides the check box.
                                       return std::any_of(layout.switches.cbegin(),
                                                          layout.switches.cend(),
                                                          [&](const EnquirySwitch &shown) {
                                                              return shown.name == name;
                                                          });
                                   }))
                               .looking([](QWidget *w) { bold(w); });
    }

    Button show{Action::Run, QStringLiteral("Okbtn"), QStringLiteral("&Show"),
                QStringLiteral("Click Here to View the Report")};
    show.looks = [](QPushButton *button) { colour(button, 0x8080FF); };
    // Goes through showList() and not straight to a run, since the columns of the chosen layout
    // have to be set first.
    show.does = [held] {
        if (held->window)
            held->window->showList();
    };
    Button exit{Action::Exit, QStringLiteral("Ext"), QStringLiteral("E&xit")};
    exit.looks = [](QPushButton *button) { colour(button, 0xD7AEFF); };
    // The export into a spreadsheet, with a caption and a key; it ends the
    // filters' line, where the room for its caption is.
    Button excel{Action::Export, QStringLiteral("printbtn"), QStringLiteral("&Excel"),
                 QStringLiteral("Click Here to Print the Report")};
    excel.line = 1;
    excel.looks = [](QPushButton *button) {
        button->setIcon(button->style()->standardIcon(QStyle::SP_DialogSaveButton));
        colour(button, 0xC0FFC0);
    };
    report.buttons = {show, exit, excel};

    // These two captions stand until the first Show, when showList() replaces them with the
    // layout's own.
    report.result.captions = {QStringLiteral("Sr."), QStringLiteral("Date")};
    // Matches EnquiryQuery, whose statement leaves column 0 free for the number.
    report.result.rowNumberColumn = 0;
    report.result.totalsRow = PagedListModel::TotalsRow::Numbered;
    report.result.heightTwips = policy.listHeightTwips;
    report.titleBandName = QStringLiteral("lbl1");
    report.titleBandLooks = [](QLabel *band) {
        bold(band);
        colour(band, 0xFFBB77, QPalette::Window);
        textColour(band, 0xFFFFFF);
        // 315 twips are 315/1440 of an inch, 21 pixels at 96 dpi.
        band->setMinimumHeight(ClassFlexGrid::twipsToPixels(band, 315, Qt::Vertical));
    };

    report.opens = [held](int row, RowOpening::By by) {
        if (held->window)
            held->window->openListed(row, by);
    };
    // Translates the form's criteria into those of the enquiry each time a query is needed. The
    // layout comes from the option in `criteria`, so the statement and the criteria belong to the
    // same choice.
    report.rules = [held, &state](const ReportCriteria &criteria) {
        EnquiryCriteria enquiry;
        enquiry.dated = criteria.isTicked(kDated);
        enquiry.from = criteria.from;
        enquiry.to = criteria.to;
        enquiry.filters = criteria.filters;
        enquiry.switches = criteria.ticked;
        // The period's tick has its own field, `dated`, so its name must not be left among the
        // layout's switches.
        enquiry.switches.removeAll(kDated);
        // This overload may itself read from the database to find bounds for the walk of the
        // order's index, before the list's statement runs.
        const EnquiryQuery query =
            EnquiryQuery::of(state.db(), held->layout(state, criteria.option), enquiry);
        ReportRun run;
        run.sql = query.sql;
        // May be empty, which means the rows are counted by `sql` itself.
        run.countSql = query.countSql;
        run.wholeOrder = query.wholeOrder;
        run.values = query.values;
        return run;
    };
    report.heading = [held, &state](const ReportCriteria &criteria) {
        return held->layout(state, criteria.option)
            .headingFor(criteria.isTicked(kDated), criteria.from, criteria.to);
    };
    report.exportNameFor = [held, &state](const ReportCriteria &criteria) {
        return held->layout(state, criteria.option).exportNameFor(criteria.isTicked(kDated));
    };
    return report;
}

QList<QLatin1String> EnquiryWindow::valuesTaken() const
{
    return {OpenValue::ReportKind};
}

void EnquiryWindow::openWith(const QVariantMap &values)
{
    // The kind is taken once, at the opening that makes the window: a later
    // opening of another kind never changes it.
    if (m_kindTaken)
        return;
    // Set before the kind is looked up, so the first opening uses up the chance even when it
    // brings no known kind.
    m_kindTaken = true;
    const EnquiryPolicy *policy =
        EnquiryPolicy::of(objectName(), values.value(OpenValue::ReportKind).toString());
    // An unknown kind keeps the policy the window was made with; the same kind needs no new setup.
    if (!policy || policy == m_held->policy)
        return;
    // The kinds of one window (the side bar's) share their options, switches
    // and opening state; what they list and open is the policy's.
    m_held->policy = policy;
    // The title came from the first policy's description, so it has to be replaced by hand. The
    // policy is already swapped here, because the callbacks read it through Held when they are
    // called.
    setWindowTitle(policy->kind);
    setUpChoice();
}

const EnquiryPolicy &EnquiryWindow::policy() const
{
    return *m_held->policy;
}

// Follows the option buttons and so may differ from the layout of the rows on show; use
// m_held->shown to read a row.
EnquiryLayout EnquiryWindow::layout() const
{
    return m_held->layout(m_state, choice());
}

void EnquiryWindow::showList()
{
    // Must be noted before run(), as the handler of the ran signal copies it into `shown`. Columns
    // and totals are set from the same copy, ahead of the rows.
    m_held->running = layout();
    const EnquiryLayout &running = m_held->running;
    setResultColumns(running.captions, running.widthsTwips, running.totalColumns);
    run();
}

// For documents Enter and a double click do the same. The cell in the shown layout's document
// column is turned into a document by EnquiryLinks and handed to the opener.
void EnquiryWindow::openListed(int row, RowOpening::By by)
{
    if (policy().opens == EnquiryPolicy::Opens::StockCorrection) {
        // The item enquiry corrects a batch's stock on Enter and opens
        // nothing on a double click.
        if (by == RowOpening::By::Enter)
            correctStock(row);
        return;
    }
    // The one opener of every ledger and book: a bill opens in the window
    // that sold it, wherever its row stands.
    DocumentOpener(m_state.db(), {})
        .open(EnquiryLinks::documentOf(policy(), rows()->value(row, m_held->shown.documentColumn)));
}

// Asks twice, first whether to change the stock and then for the quantity, and writes nothing
// until both are answered.
void EnquiryWindow::correctStock(int row)
{
    // The columns are those of the rows on show (before any, of the layout
    // chosen); a list of items has none.
    const EnquiryLayout rowsLayout = m_held->shown.captions.isEmpty() ? layout() : m_held->shown;
    // A negative column means the layout has no quantity to correct.
    if (rowsLayout.quantityColumn < 0)
        return;
    const QString title = QStringLiteral("Stock Update");
    if (!Messages::askYesNo(QStringLiteral("Do you want to update Stock Quantity?"), title))
        return;
    const QString quantity = rows()->value(row, rowsLayout.quantityColumn).toString();
    const std::optional<QString> answer =
        Messages::askText(StockCorrection::prompt(quantity), title);
    // A cancelled or blank answer leaves the stock alone, whereas "0" is an answer and goes on to
    // apply().
    if (!answer || answer->trimmed().isEmpty())
        return;
    // The batch is identified by the item code and batch number in the row's own cells.
    const ActionResult result =
        StockCorrection(m_state.db())
            .apply(rows()->value(row, rowsLayout.codeColumn).toString(),
                   rows()->value(row, rowsLayout.batchColumn).toString(), *answer);
    if (!result.done) {
        Messages::warning(result.message());
    } else {
        // The one cell is rewritten instead of running the list again, so the user keeps their
        // place. It happens after the stock was changed, so a failure leaves the old figure on
        // show.
        rows()->rewriteCell(row, rowsLayout.quantityColumn, answer->trimmed());
        Messages::info(result.message(), QStringLiteral("Stock Update Status"));
    }
    // The dialogs took the focus; giving it back lets the keyboard carry on from the same row.
    view()->setFocus();
}
