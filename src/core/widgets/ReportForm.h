#pragma once

#include "core/Loaded.h"
#include "core/ReportRun.h"
#include "core/widgets/PagedListModel.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

struct AppState;
class DocumentOpening;
class PagedList;
class QAbstractButton;
class QAbstractItemView;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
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
// text, and the criteria and the rows shown stay as they were.
class ReportForm : public QWidget
{
    Q_OBJECT
public:
    // One control of the criteria band, in the band's order from the left,
    // its caption over it.
    struct Criterion
    {
        enum class Kind { From, To, Party, Options, Modes, Check };
        Kind kind = Kind::From;
        QString name;        // the control's object name
        QString caption;     // shown over it; a check box's own text
        QString captionName; // the caption's object name, where the window names it
        int widthTwips = 0;  // 0: as wide as the control asks
        // A date box's first date; where invalid, From starts at the
        // financial year's start and To at today.
        QDate start;
        // A party or account list's entries, read as the window opens.
        std::function<Loaded<QStringList>()> items;
        // The texts of a list of modes, or the captions of option buttons
        // (their object names in `choiceNames`), and the one chosen at first.
        QStringList choices;
        QStringList choiceNames;
        int chosen = 0;

        static Criterion from(const QString &name, const QString &caption,
                              const QString &captionName = {});
        static Criterion to(const QString &name, const QString &caption,
                            const QString &captionName = {});
        // A list of accounts to type into or pick from.
        static Criterion party(const QString &name, const QString &caption,
                               std::function<Loaded<QStringList>()> items,
                               const QString &captionName = {});
        static Criterion options(const QStringList &names, const QStringList &captions,
                                 int chosen = 0);
        static Criterion modes(const QString &name, const QString &caption,
                               const QStringList &modes, int chosen = 0,
                               const QString &captionName = {});
        static Criterion check(const QString &name, const QString &caption);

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
    };

    enum class Action { Run, Print, Export, Exit };
    struct Button
    {
        Action action;
        QString name;
        QString caption;
        QString toolTip = {};
    };
    // "&OK" (cmdOK), "&Print" (cmdPrint) and "E&xit" (cmdExit).
    static QList<Button> standardButtons();

    // What the rows show. The query's fields are the columns, in order.
    struct Result
    {
        // A list read a page at a time, or a small grid filled whole (a
        // window whose few rows stand in a fixed grid).
        enum class Shows { List, Grid };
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

    struct Description
    {
        QString name;     // the window's object name
        QString title;    // its caption
        QSize sizeTwips;  // a fixed tool window of this size; empty: as laid out
        QString bandName = QStringLiteral("Shape4"); // the criteria band's frame
        QList<Criterion> criteria;
        QList<Button> buttons = standardButtons();
        Result result;
        DocumentColumns document;
        std::function<ReportRun(const ReportCriteria &criteria)> rules;
        // The spreadsheet's file name, and the heading of the export and the
        // print; by default the title, with " From <from> to <to>" where the
        // window has a period.
        QString exportName = QStringLiteral("Report");
        std::function<QString(const ReportCriteria &criteria)> heading;
    };

    // `opener` opens the document behind a row; none: Enter opens nothing.
    ReportForm(AppState &state, Description description, DocumentOpening *opener = nullptr,
               QWidget *parent = nullptr);
    ~ReportForm() override;

    // What the criteria band holds now.
    ReportCriteria criteria() const;
    QString heading() const;

    // What "&OK", "&Print" and the export do. False when nothing started
    // (a run or another long work is under way).
    bool run();
    bool print();
    bool exportRows();

    // The rows as shown (its model reads the rows of either form).
    PagedListModel *rows() const { return m_model; }
    // The view that shows them: a PagedList, or the small grid.
    QAbstractItemView *view() const;

signals:
    // A run ended and its rows are shown.
    void ran();

private:
    struct Run;
    QWidget *buildBand();
    QWidget *buildResult();
    QWidget *criterionControl(const Criterion &criterion);
    QList<int> shownColumns() const;
    void showRows(PagedListModel::Prepared prepared);
    void fillGrid();
    void openRow(int row);

    AppState &m_state;
    Description m_description;
    DocumentOpening *m_opener;
    PagedListModel *m_model = nullptr;
    PagedList *m_list = nullptr;
    QTableWidget *m_grid = nullptr;
    QAbstractButton *m_runButton = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QComboBox *m_party = nullptr;
    QComboBox *m_modes = nullptr;
    QButtonGroup *m_options = nullptr;
    QList<QCheckBox *> m_checks;
    QPointer<ReportPreview> m_preview;
};
