#pragma once

#include "Sequence.h"

#include "core/Messages.h"

#include <QMdiArea>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QMdiSubWindow;
class TypeAheadList;

// The counter of a shop as the clerk meets it: the main window's area, the
// counter windows opened in it through the window registry (as the menus
// open them), and the keyboard. A step of the sequence picks one of the
// counter windows and does what a clerk does there, by keys: types a field
// (before or after the lines), adds, picks and updates or removes a line,
// saves, reopens a document by its slip or invoice, presses Esc and answers
// either way, goes over to another window and comes back.
//
// After every step the books check and every item's stock register (opening
// + in - out reaching its batches) run, and each open window's shown
// figures are compared with the file; a box of the critical kind (a failed
// read or write, not a return window's refusal) is a fault too.
class CounterDesk : public MessageSink
{
public:
    explicit CounterDesk(Sequence &shop);
    ~CounterDesk() override;

    Sequence &shop;

    // The window of that registered name, opened (or brought forward) as the
    // menu does and made the active one.
    QWidget *open(const QString &name);
    // The counter windows open now, by their registered names.
    QStringList openNames() const;
    QWidget *openWindow(const QString &name) const;

    // The keys. Each settles the program afterwards.
    QWidget *focused() const;
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The control reached as a click reaches it; false when it cannot take
    // the focus (hidden, disabled).
    bool focusOn(QWidget *window, const char *name);
    // What the control holds selected and replaced by `typed`, as typed.
    bool typeInto(QWidget *window, const char *name, const QString &typed);
    // The button pressed by its access key, or, without one, reached and
    // pressed with Space; false when it cannot be pressed.
    bool press(QWidget *window, const char *name);
    // The entry of a list box chosen by typing its first letters, whether
    // the box dropped its list down as it took the focus or not; false when
    // the box cannot be reached or shows another entry afterwards.
    bool chooseEntry(QWidget *window, const char *name, const QString &entry);
    // The item typed into `box`, the pick list waited for and row `row` of
    // it (as far as it reaches) taken with Enter; false when nothing listed.
    bool pickFromList(QWidget *window, const char *box, const char *list, const QString &typed,
                      int row);
    // The same, the row taken the first that shows `cell` in one of its
    // columns; false when none does.
    bool pickListedRow(QWidget *window, const char *box, const char *list, const QString &typed,
                       const QString &cell);
    // The rows of a grid that hold a line (a serial in the first cell), not
    // its totals or empty rows.
    static int linesShown(QWidget *window, const char *grid);
    // What a box, label or list shows.
    static QString shownText(QWidget *window, const char *name);
    // The grid's row reached and picked with Space; false for no such row.
    bool pickGridRow(QWidget *window, const char *grid, int row);

    // What the next question of each kind is answered: the closing question
    // as the step says, a print ("Want to Print?", a cheque) always No, any
    // other Yes unless the step says otherwise.
    Answer closeAnswer = Answer::Yes;
    Answer otherAnswer = Answer::Yes;

    // The faults after a step: the books, the windows' figures against the
    // file, and any failure shown since the last call.
    QStringList faults();
    // What the clerk was told and asked during the last step.
    QStringList told() const { return m_told; }
    // A fault a step saw itself, reported with the next faults().
    void addFault(const QString &fault) { m_failures << fault; }
    void startStep()
    {
        m_told.clear();
        m_used.clear();
    }

    // MessageSink
    void show(MessageKind kind, const QString &text, const QString &title) override;
    Answer ask(const QString &text, const QString &title, bool withCancel) override;
    std::optional<QString> askText(const QString &prompt, const QString &title) override;

private:
    void host(QWidget *window);
    // The pick list of `list` once `typed` is typed into `box` and the list
    // shows rows; none when it shows none.
    TypeAheadList *typedList(QWidget *window, const char *box, const char *list,
                             const QString &typed);
    QStringList windowFaults();

    QMdiArea m_area;
    MessageSink *m_previous = nullptr;
    QStringList m_told;
    QStringList m_failures;
    // The windows the step went to.
    QStringList m_used;
    // Per window, the document it showed at the last check and the file's
    // figures of it then; and the windows whose document another window has
    // changed since (by its description), left to show what they last read.
    std::map<QString, std::pair<QString, QString>> m_seen;
    std::map<QString, QString> m_stale;
};

// A step at the counter: its name and weight, and what it does with the
// desk; false when it found nothing to do.
struct CounterStep
{
    QString name;
    int weight = 1;
    std::function<bool(CounterDesk &)> run;
};
using CounterSteps = std::vector<CounterStep>;

// The counter windows' names, and every step of the sequence through them.
QStringList counterWindowNames();
CounterSteps counterSteps();
// The item window's batch grid steps (CounterItemSteps.cpp).
void addItemWindowSteps(CounterSteps &steps);
// The document a counter window shows: its lines and amount as shown and
// as the file holds them.
struct ShownDocument
{
    // The stored lines: how many, and the sum of a money column.
    struct Stored
    {
        int lines = 0;
        double total = 0;
    };
    QString what; // the window and the document, "FrmSalesH slip 904"
    int shownLines = 0;
    QString shownAmount; // null where the window shows no amount
    Stored file;

    // Where what is shown differs from the file; empty when they agree.
    QStringList faults() const;
    // The file's side, to tell when another window changed the document.
    QString fileState() const;
};
// None when the window shows no document.
std::optional<ShownDocument> shownDocument(CounterDesk &desk, const QString &name,
                                           QWidget *window);

// The counter's parties beside the shop's own (another doctor, customer and
// supplier, a bank, an expense) and the bills' numbering, as a run starts.
void addCounterParties(Sequence &shop);
// The counter windows in the window registry, opened on `state`.
void registerCounterWindows(AppState &state);

// Runs `steps` steps of seed `seed` through a desk, the books and every open
// window's figures checked after each; the faults of the first step that
// showed any (none: an empty list), each line naming the seed and step, with
// the steps before it.
QStringList runCounterSequence(quint32 seed, int steps);
