#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

class QTableWidget;
class ReportPreview;

// Finding and driving a window's controls by their object names in widget
// tests. A control that is not there fails the test.

template <typename T = QWidget>
T *child(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Clicks the push button.
void click(QWidget *window, const char *button);

bool enabled(QWidget *window, const char *name);

// Whether the control would be seen with its window on screen.
bool shown(QWidget *window, const char *name);

// What a line edit, text box, label, combo box or button shows.
QString text(QWidget *window, const char *name);

// Fills a line edit or text box; a combo box takes the text as typed, or
// picks the item with that text where it cannot be typed into.
void type(QWidget *window, const char *name, const QString &value);

// `typed` keyed into the box as the user does, the focus come to it by Tab,
// and a wait past the pause after which a type-ahead list shows what
// matches.
void typeAhead(QWidget *window, const char *name, const QString &typed);

// The focus arriving at the control, without the window being active.
void focusIn(QWidget *window, const char *name);

// Each row of the grid, its cells joined by "|".
QStringList gridRows(QWidget *window, const char *name);

// Each row of a table view over any model (a PagedList), its totals row
// among them: the texts of its shown columns joined by "|". Reads every row.
QStringList listRows(QWidget *window, const char *name);

// The captions of a grid's or a table view's shown columns.
QStringList captions(QWidget *window, const char *name);

// The first row whose cell in `column` reads `value`, or -1.
int rowOf(QTableWidget *grid, int column, const QString &value);

// A mouse click on the row's first cell.
void clickRow(QTableWidget *grid, int row);

// Runs what is waiting, the deletes closed windows asked for among it.
void settle();

// The window shown (where it is not yet) and made the active one, as the
// user's click on it would, and waited for until it is; whether it became
// active. The input filter and the focus act in the active window only, so
// a test that drives a window by its keys starts here.
[[nodiscard]] bool activate(QWidget *window);

// The report previews on screen, a window's or standing on their own.
QList<ReportPreview *> shownPreviews();

// Runs the event loop as the program would until `done` holds (20 s at
// most), then settles; whether it came to hold.
bool settleUntil(const std::function<bool()> &done);
// The same until the report run the window started ("&OK" of a report
// window, its long work of kind "report <the window's name>") has ended.
bool finishRun(QWidget *window);
