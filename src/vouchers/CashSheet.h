#pragma once

#include "core/ActionResult.h"
#include "core/Loaded.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class Database;

// A day's cash count as the window's boxes hold it: the remarks as typed,
// the figures as numbers (none for an empty box, NaN for a text that is no
// number, which the sheet refuses and works out as 0).
struct CashCount
{
    static constexpr int kNotes = 8;
    using Figure = std::optional<double>;

    QDate date;                       // DtpDate
    Figure receipt;                   // text1_0: the day's cash sales
    Figure payment;                   // text1_1: the day's payments
    std::array<Figure, kNotes> notes; // text1_2 to text1_9: notes of 2000 down to 5
    Figure expenses;                  // text1_10
    Figure drExp;                     // text1_11
    Figure otherExp;                  // text1_13
    QString remarks;                  // TxtRemarks
};

// What a count works out to, rounded to paisa; the window only shows them.
struct CashFigures
{
    std::array<double, CashCount::kNotes> noteValues{}; // text2_2 to text2_9
    double cashInHand = 0; // TxtBalance: the counted cash
    double expected = 0;   // text1_12: what should be in the till
};

// The day's money through the till, rounded to paisa: none when the day has
// no such rows (the box stays empty).
struct DayTakings
{
    std::optional<double> receipt; // the day's bills paid into 'Cash'
    std::optional<double> payment; // the day's payment vouchers, whatever paid them
};

// A stored sheet, its values as the boxes take them.
struct StoredSheet
{
    QDate date;
    CashCount count; // the counted cash is worked out again from the notes
};

// The list of stored sheets: one query on the key, newest first. Column 0
// holds the key (the window shows the row's position there instead).
struct SheetListing
{
    QString sql;
    QStringList captions;
    QList<int> widthsTwips;
};

// The daily cash-in-hand sheet: the notes counted in the till set against
// the cash there should be (the newest sheet's count, plus the day's cash
// sales, less the day's payments and the expenses). A sheet is a record
// only: nothing here writes, changes or deletes a posting.
class CashSheet
{
public:
    static constexpr int kNoteValues[CashCount::kNotes] = {2000, 500, 200, 100, 50, 20, 10, 5};

    explicit CashSheet(Database &db);

    // The cash sales and the payments of one day.
    Loaded<DayTakings> takings(const QDate &day);
    // The counted cash of the newest stored sheet, the base of the expected
    // cash; 0 when no sheet is stored.
    Loaded<double> newestCount();

    // The notes' values, the counted cash and the expected cash from `base`
    // (newestCount()).
    static CashFigures figures(const CashCount &count, double base);
    // The first figure of the count too large for the window to work with,
    // by add()'s own checks in add()'s order: a note count or an amount
    // beyond its range either side of 0, or notes that come to more cash
    // than an amount can be. The window shows this before any figure worked
    // out from it; figures below 0 and texts that are no number show as they
    // count, and add() refuses them.
    static std::optional<ActionResult> outOfRange(const CashCount &count);

    // Stores the count as a new sheet (several may stand on one day).
    // Refuses a note count below 0, not whole or no number, a figure out of
    // the amount range, and a count of no cash.
    ActionResult add(const CashCount &count);

    static SheetListing listing();
    // The stored sheet of that key; none when there is no such sheet.
    Loaded<std::optional<StoredSheet>> load(qint64 key);

    // Whether a sheet of `day` may be deleted on `today`: not when it is
    // older than today.
    static bool deletable(const QDate &day, const QDate &today);
    // Deletes every sheet of `day`, unless the day lies before `today`.
    ActionResult removeDay(const QDate &day, const QDate &today);

private:
    Database &m_db;
};
