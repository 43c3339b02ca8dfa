#pragma once

#include "core/Loaded.h"
#include "core/ReportRun.h"
#include "print/Report.h"
#include "widgets/FilterSlots.h"
#include "widgets/PagedListModel.h"
#include "widgets/RowOpening.h"
#include "widgets/TypeAheadList.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QList>
#include <QMap>
#include <QMargins>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

struct AppState;
class Database;
class DocumentOpening;
class LongWork;
class PagedList;
class QAbstractButton;
class QAbstractItemView;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class ReportPreview;

// The one skeleton of a report window: the criteria at the top (a period, a
// party, an option), "&OK" that works the rows out, the rows with their
// totals row, Print, the spreadsheet export, and Enter or a double click on a
// row opening the document behind it.
//
// A window built on it states in a Description what is its own: its criteria
// with their captions and places, its buttons, the columns of its rows, its
// rules call and the columns that make a row's document. It holds no SQL and
// no run loop:
//
//     ReportForm::Description report;
//     report.name = "frmVatReport";
//     report.title = "Sale Account Report";
//     report.criteria = {ReportForm::Criterion::from("DTPFrom", "From:-", "Label4"),
//                        ReportForm::Criterion::to("DTPTo", "To:-")};
//     report.result.captions = {"Sr.", "GST Name", "GST Amount"};
//     report.rules = [&rules](const ReportCriteria &c) { return rules.run(c); };
//
// A run calls the rules once under LongWork: exclusive, its statements
// followed (a Cancel stops a long one), never twice at once, "&OK" given back
// only after a click made meanwhile has come to nothing. The work and the
// first reading of the rows are one transaction; the rows change only when
// both succeeded. A failure is shown with what failed and the database's
// text, and the criteria and the rows shown stay as they were; a refusal of
// the rules (ReportRun::refusal) is shown with its focus.
//
// A report that is only ever printed (a day's back-log, a period's
// estimate) has no rows on screen: its run reads every row and shows the
// report the window prints them as in a preview (Result::Shows::Preview).
class ReportForm : public QWidget
{
    Q_OBJECT
public:
    // One control of the criteria band, in the band's order from the left,
    // its caption over it.
    struct Criterion
    {
        enum class Kind { From, To, Day, Party, Options, Modes, Check, Text, Own, Filters };
        Kind kind = Kind::From;
        QString name;        // the control's object name
        QString caption;     // shown over it; a check box's own text
        QString captionName; // the caption's object name, where the window names it
        int widthTwips = 0;  // 0: as wide as the control asks
        // The share of the band's spare width the control takes (the date
        // boxes of a small window); where none takes any, the spare width
        // stays right of the buttons.
        int stretch = 0;
        // A date box's first date; where invalid, From starts at the
        // financial year's start, To and Day at today.
        QDate start;
        // A party or account list's entries, read as the window opens.
        std::function<Loaded<QStringList>()> items;
        // Or the query of the names that begin with a typed text: the box
        // lists the first page as the window opens and completes what is
        // typed (PrefixCompletion), never reading every name.
        TypeAheadList::QueryBuilder beginning;
        // The texts of a list of modes, or the captions of option buttons
        // (their object names in `choiceNames`), and the one chosen at first.
        QStringList choices;
        QStringList choiceNames;
        int chosen = 0;
        // Hidden, with its caption, while the window's list of modes or
        // option buttons stands at one of these (a period that a kind of
        // report has no use for); its place stays empty, or is given to the
        // controls after it (another box shown in its stead).
        QList<int> hiddenFor;
        bool keepsPlace = true;
        // Disabled, with its caption, while the choice stands at one of these
        // (a period a kind of report does not offer).
        QList<int> disabledFor;
        // The band's line it stands on, from 0 at the top; a line's buttons
        // follow its criteria.
        int line = 0;
        // Its caption (or option buttons) given no access key where it has
        // none of its own.
        bool keyless = false;
        // A control without a caption (a check box) standing over the next
        // criterion's control, in its column.
        bool overNext = false;
        // The run button stops being the default as this control takes the
        // focus: Enter in it moves on again (the first of a band whose last
        // control made the run the default).
        bool stopsDefault = false;
        // A date box that shows months only (a period month by month); where
        // two From or two To boxes stand for different choices, the one shown
        // is the criterion.
        bool monthly = false;
        // A date box set back to its first date, a check box unticked,
        // whenever the choice of modes or option buttons changes.
        bool resetsOnChoice = false;
        // A From box set this many days before each date its To box is given
        // (the To of its own choices); -1: it follows nothing.
        int daysBeforeTo = -1;
        // Placed after the buttons that come before Exit (a control that
        // changes the rows shown rather than what a run reads).
        bool afterButtons = false;
        // Own: the window's own control, made once as the band is built; the
        // criteria do not read it.
        std::function<QWidget *()> make;
        // The control's and its caption's own looks (fonts, colours), applied
        // to each widget made for the criterion: its control or option
        // buttons, and its caption.
        std::function<void(QWidget *widget)> looks;
        // Filters: the slots, what each filters under each choice and their
        // pick list.
        FilterSlots::Description filterSlots;

        static Criterion from(const QString &name, const QString &caption,
                              const QString &captionName = {});
        static Criterion to(const QString &name, const QString &caption,
                            const QString &captionName = {});
        // One day instead of a period: the criteria's from and to both.
        static Criterion day(const QString &name, const QString &caption,
                             const QString &captionName = {});
        // A list of accounts to type into or pick from.
        static Criterion party(const QString &name, const QString &caption,
                               std::function<Loaded<QStringList>()> items,
                               const QString &captionName = {});
        // The same, for a list that may hold thousands of names (every
        // account): read a page at a time from the names beginning with what
        // is typed.
        static Criterion partyBeginning(const QString &name, const QString &caption,
                                        TypeAheadList::QueryBuilder beginning,
                                        const QString &captionName = {});
        static Criterion options(const QStringList &names, const QStringList &captions,
                                 int chosen = 0);
        static Criterion modes(const QString &name, const QString &caption,
                               const QStringList &modes, int chosen = 0,
                               const QString &captionName = {});
        // A check box, ticked at first where `ticked`.
        static Criterion check(const QString &name, const QString &caption, bool ticked = false);
        // A plain text box holding `initial` at first (the rules read and
        // check its text).
        static Criterion text(const QString &name, const QString &caption,
                              const QString &initial, const QString &captionName = {});
        // A control of the window's own (a chart's type) that the band
        // places and captions; Enter in it moves on.
        static Criterion own(const QString &name, const QString &caption,
                             std::function<QWidget *()> make, const QString &captionName = {});
        // Filter slots (FilterSlots): each a captioned check box over a box
        // whose typing opens a pick list of the values that begin with it,
        // what each filters following the choice of modes or options; the
        // criteria hand their ticks and chosen values to the rules
        // (ReportCriteria::filters). Enter in a slot's box moves on, or into
        // its open pick list; once values are chosen the focus goes to the
        // run button.
        static Criterion filters(FilterSlots::Description described);

        Criterion &width(int twips)
        {
            widthTwips = twips;
            return *this;
        }
        Criterion &startingAt(const QDate &date)
        {
            start = date;
            return *this;
        }
        Criterion &stretching(int share = 1)
        {
            stretch = share;
            return *this;
        }
        Criterion &hiddenWhenChosen(const QList<int> &choices, bool keepingPlace = true)
        {
            hiddenFor = choices;
            keepsPlace = keepingPlace;
            return *this;
        }
        Criterion &stoppingDefault()
        {
            stopsDefault = true;
            return *this;
        }
        Criterion &placedAfterButtons()
        {
            afterButtons = true;
            return *this;
        }
        Criterion &byMonth()
        {
            monthly = true;
            return *this;
        }
        Criterion &resetOnChoice()
        {
            resetsOnChoice = true;
            return *this;
        }
        Criterion &followingTo(int days)
        {
            daysBeforeTo = days;
            return *this;
        }
        Criterion &looking(std::function<void(QWidget *widget)> apply)
        {
            looks = std::move(apply);
            return *this;
        }
        Criterion &disabledWhenChosen(const QList<int> &choices)
        {
            disabledFor = choices;
            return *this;
        }
        Criterion &onLine(int bandLine)
        {
            line = bandLine;
            return *this;
        }
        Criterion &withoutAccessKey()
        {
            keyless = true;
            return *this;
        }
        Criterion &standingOverNext()
        {
            overNext = true;
            return *this;
        }
    };

    // Own: the window's own action (`does`), such as drawing a chart.
    enum class Action { Run, Print, Export, Exit, Own };
    struct Button
    {
        Action action;
        QString name;
        QString caption;
        QString toolTip = {};
        // The window's default button: Enter in a field presses it. Where no
        // button is, the run button is the default from the time the last
        // criterion takes the focus until the rows take it, so Enter in the
        // last criterion runs and Enter on a row opens it.
        bool isDefault = false;
        bool bold = false;
        // Hidden while a drill-down level lies over the rows (an export of
        // the rows under it).
        bool hiddenOverLevel = false;
        // Own: what the button does. Run: where set, what the button does
        // in place of run() (a window whose mode decides what a run is calls
        // run() or runPrinted() from it).
        std::function<void()> does = {};
        // The button's own font; none: the window's (bold aside).
        std::optional<QFont> font = {};
        // Never shown (a print kept for its work table, never offered).
        bool hidden = false;
        // The band's line it stands on (Criterion::line).
        int line = 0;
        // The button's own looks (a colour, a picture).
        std::function<void(QPushButton *button)> looks = {};
    };
    // "&OK" (cmdOK), "&Print" (cmdPrint) and "E&xit" (cmdExit).
    static QList<Button> standardButtons();

    // What the rows show. The query's fields are the columns, in order.
    struct Result
    {
        // A list read a page at a time, or a small grid filled whole (a
        // window whose few rows stand in a fixed grid); or no rows on screen,
        // the rows printed (`Description::printed`) into a preview.
        enum class Shows { List, Grid, Preview };
        Shows shows = Shows::List;
        QString name = QStringLiteral("ListView1");
        QStringList captions;
        // Column i's width; 0 hides it (a key the row carries). A column
        // beyond the widths keeps the width the view gives it.
        QList<int> widthsTwips;
        // The column that shows each row's number from 1; -1 for none.
        int rowNumberColumn = -1;
        QList<int> totalColumns;
        PagedListModel::TotalsRow totalsRow = PagedListModel::TotalsRow::Numbered;
        QString totalsCaption = QStringLiteral("Total");
        // A grid whose single cells are picked, not whole rows (a statement
        // where a head and its column decide what it lists).
        bool picksCells = false;
        // A grid headed only once a run has filled it: two blank columns
        // before.
        bool headedByRun = false;
        // The rows' fixed height; 0: they take the window's spare height.
        int heightTwips = 0;
    };

    // The columns of a row that make its document (LinkedDocument);
    // -1 where the rows carry none of it. Rows without a type column open
    // nothing.
    struct DocumentColumns
    {
        int type = -1;
        int billType = -1;
        int billNo = -1;
        int account = -1;
        int day = -1;
    };

    // Where a criterion's caption stands: over its control, or on its left.
    enum class Captions { Over, Beside };
    // The criteria band's frame: a plain box, or a group box's.
    enum class Band { Box, Group };

    // What a row of the rows lists in a drill-down level: a second list laid
    // in place of the rows, worked out by its own run (the rows behind a
    // statement's head, a supplier's statement), which Esc or Exit takes
    // away again.
    struct Listing
    {
        ReportRun run;
        // False: the run's work is done but the row lists nothing, and the
        // rows stay (a statement's cell with no head behind it).
        bool lists = true;
        QStringList captions;
        QList<int> widthsTwips;
        QMap<int, Qt::Alignment> alignments;
        int rowNumberColumn = -1;
        QList<int> totalColumns;
        PagedListModel::TotalsRow totalsRow = PagedListModel::TotalsRow::Captioned;
        // A row's document, opened through the window's opener; or, where
        // set, how the row at `row` of the level opens.
        DocumentColumns document;
        std::function<void(int row)> opens;
    };
    struct DrillDown
    {
        QString name; // the level's list
        // What the row `row` of the rows lists with the current cell in
        // `column` (the query's columns); none: no run, the rows stay. The
        // totals row lists nothing.
        std::function<std::optional<Listing>(int row, int column)> listing;
    };

    struct Description
    {
        QString name;     // the window's object name
        QString title;    // its caption
        // A fixed tool window of this size, centred in the main window as it
        // opens; empty: as laid out.
        QSize sizeTwips;
        QColor background; // invalid: the program's light peach
        QString bandName = QStringLiteral("Shape4"); // the criteria band's frame
        Band band = Band::Box;
        // The room inside the band around its controls; none: the style's.
        std::optional<QMargins> bandMargins;
        Captions captions = Captions::Over;
        QList<Criterion> criteria;
        QList<Button> buttons = standardButtons();
        Result result;
        DocumentColumns document;
        std::function<ReportRun(const ReportCriteria &criteria)> rules;
        // The spreadsheet's file name, and the heading of the export and the
        // print; by default the title, with " From <from> to <to>" where the
        // window has a period.
        QString exportName = QStringLiteral("Report");
        // Where set, the file name for the criteria in place of exportName.
        std::function<QString(const ReportCriteria &criteria)> exportNameFor;
        std::function<QString(const ReportCriteria &criteria)> heading;
        // Shows::Preview: the report that the run's rows (every row of its
        // query, its fields as read) print as, for the run's criteria; shown
        // in one preview that the next run reuses.
        std::function<Print::Report(const ReportCriteria &criteria,
                                    const QList<QVariantList> &rows)>
            printed;
        // The window closes once its preview is shown, which then stands on
        // its own.
        bool closesAfterRun = false;
        // Runs once as the window opens (a sheet worked out on opening).
        bool runsOnOpen = false;
        // Lists anew as a criterion changes, at once and without a progress
        // dialog (a pick list narrowed as it is typed): the rules' query,
        // which has no work, set into the list, its first page read. Enter
        // or Tab in the last criterion goes to the rows listed.
        bool runsAsTyped = false;
        // The band of buttons below the rows, not above them.
        bool bandBelow = false;
        std::optional<DrillDown> drillDown;
        // A band between the criteria and the rows showing the window's
        // title (its object name; none where empty), with its looks.
        QString titleBandName;
        std::function<void(QLabel *band)> titleBandLooks;
        // Where set, what a row of the rows (the totals row included) does on
        // Enter or a double click, in place of opening its document.
        std::function<void(int row, RowOpening::By by)> opens;

        // A description with what every window states first: its object
        // name, its caption and its size.
        static Description named(const QString &name, const QString &title,
                                 QSize sizeTwips = {})
        {
            Description described;
            described.name = name;
            described.title = title;
            described.sizeTwips = sizeTwips;
            return described;
        }
    };

    // `opener` opens the document behind a row; none: Enter opens nothing.
    ReportForm(AppState &state, Description description, DocumentOpening *opener = nullptr,
               QWidget *parent = nullptr);
    ~ReportForm() override;

    // What the criteria band holds now.
    ReportCriteria criteria() const;
    // The party as typed, its blanks kept (criteria() trims it).
    QString partyText() const;
    // The date of the From or To box `name`, shown or not (a caption that
    // names one box whatever the choice); invalid where there is none.
    QDate dateOf(const QString &name) const;
    // Shows or hides the criterion `name` with its caption (a box one mode
    // of the window has and the others have not).
    void showCriterion(const QString &name, bool shown);
    // The choice of option buttons or modes made now (ReportCriteria::option).
    int choice() const;
    // Sets the criteria that follow the choice up again for the choice made
    // (what the window's description reads for it has changed).
    void setUpChoice();
    // The button that runs the report; none where the window has none.
    QAbstractButton *runButton() const { return m_runButton; }
    QString heading() const;

    // For a window whose columns follow what it was opened for (the report
    // list's mode): the list's captions, widths and totalled columns, set
    // before a run.
    void setResultColumns(const QStringList &captions, const QList<int> &widthsTwips,
                          const QList<int> &totalColumns);

    // What "&OK", "&Print" and the export do. False when nothing started
    // (a run or another long work is under way; for Print, no rows worked
    // out yet). Print shows the rows' first page at once and reads the rest
    // as the preview lays its pages out.
    bool run();
    bool print();
    bool exportRows();

    // Lists what the row `row` of the rows, its current cell in `column`,
    // stands for in the drill-down level (Enter or a double click on it).
    // False when nothing started.
    bool openLevel(int row, int column);
    // The drill-down level's list, and whether it lies over the rows now.
    PagedList *level() const { return m_level; }
    bool showsLevel() const;
    // Esc and Exit: takes the drill-down level away, else closes the window.
    // A window with a view of its own over both (a chart) takes that first.
    virtual void stepBack();

    // The rows as shown (its model reads the rows of either form); none for
    // a report shown in a preview.
    PagedListModel *rows() const { return m_model; }
    // The view that shows them: a PagedList, or the small grid; none for a
    // report shown in a preview.
    QAbstractItemView *view() const;

    // A run of a report only ever printed, as "&OK" runs a skeleton window's,
    // for a window that keeps controls of its own (one window with two
    // modes): `rules` called once under LongWork started from `starter`
    // (its kind "report <window's object name>"), the work and the reading of
    // every row of its query in one transaction. `shows` gets the rows once
    // all of it succeeded; a failure is shown in a box and a refusal with its
    // focus in `window`. False when nothing started.
    using PrintedRows = QList<QVariantList>;
    static bool runPrinted(QWidget *window, QAbstractButton *starter, Database &db,
                           std::function<ReportRun()> rules,
                           std::function<void(const PrintedRows &rows)> shows);

signals:
    // A run ended and its rows are shown.
    void ran();
    // The choice of option buttons or modes changed, and the criteria that
    // follow it are set up for it.
    void chosen(int choice);

protected:
    // The title band follows the window's title.
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Run;
    static LongWork *start(QWidget *window, QAbstractButton *starter, std::shared_ptr<Run> run);
    struct BandPlacing;
    QWidget *buildBand();
    void placeLine(BandPlacing &at, int line);
    void placeCriterion(BandPlacing &at, const Criterion &criterion);
    void placeFilters(BandPlacing &at, const Criterion &criterion);
    void placeControl(BandPlacing &at, QWidget *control, const Criterion &criterion,
                      bool captioned);
    void followTos();
    QWidget *buildResult();
    QWidget *criterionControl(const Criterion &criterion);
    QPushButton *makeButton(const Button &button);
    void giveAccessKeys();
    void followDefaultByFocus(QWidget *lastCriterion);
    void showCriteriaForChoice();
    void choiceChanged();
    void listAsTyped(const QString &changed);
    void followTyping();
    void resetForChoice();
    QDateEdit *shownBox(const QList<QDateEdit *> &boxes) const;
    QList<int> shownColumns() const;
    void showRows(PagedListModel::Prepared prepared);
    void showPrinted(const ReportCriteria &criteria, const PrintedRows &rows);
    void fillGrid();
    void openRow(int row, int column);
    void openDocument(const PagedListModel &model, const DocumentColumns &columns, int row);
    void buildLevel(QWidget *rows);
    void showLevel(const Listing &listing, PagedListModel::Prepared prepared);

    AppState &m_state;
    Description m_description;
    DocumentOpening *m_opener;
    PagedListModel *m_model = nullptr;
    PagedList *m_list = nullptr;
    QTableWidget *m_grid = nullptr;
    QAbstractButton *m_runButton = nullptr;
    QWidget *m_lastCriterion = nullptr;
    // The criteria's controls in the band's order (each option button).
    QList<QWidget *> m_criteriaControls;
    // The From and To boxes, one pair per set of choices, in order.
    QList<QDateEdit *> m_froms;
    QList<QDateEdit *> m_tos;
    QList<std::pair<QDateEdit *, QDate>> m_resetOnChoice;
    QList<QCheckBox *> m_untickOnChoice;
    FilterSlots *m_filters = nullptr;
    QLabel *m_titleBand = nullptr;
    QDateEdit *m_day = nullptr;
    QComboBox *m_party = nullptr;
    QComboBox *m_modes = nullptr;
    QButtonGroup *m_options = nullptr;
    QList<QCheckBox *> m_checks;
    QLineEdit *m_text = nullptr;
    QPointer<ReportPreview> m_preview;
    PagedList *m_level = nullptr;
    Listing m_listed;
    QList<QAbstractButton *> m_hiddenOverLevel;
    QList<QWidget *> m_stopsDefault;
    // Each criterion's control and caption, by the control's name.
    QMap<QString, QList<QWidget *>> m_criterionWidgets;
    // The controls (and captions) hidden for some choices, with those choices.
    QList<std::pair<QList<QWidget *>, QList<int>>> m_hiddenForChoices;
    QList<std::pair<QList<QWidget *>, QList<int>>> m_disabledForChoices;
};
