/*
 * Turns a day's count of notes and amounts into figures, and keeps such counts as rows of the
 * CashInHand table. One chain of checks serves both the typing and the storing: `outOfRange` runs
 * its lenient half, `add` the whole of it before it writes. `figures` does the arithmetic for
 * both, so the cash that was checked is the cash that is stored. The expected cash needs a base,
 * which the caller gets from `newestCount` and hands to `figures`; it is not stored. Inserting,
 * listing and loading build their column lists from the same note columns, so the order of the
 * notes must stay the same throughout.
 */
#include "vouchers/CashSheet.h"

#include "core/Database.h"
#include "core/Dates.h"
#include "core/DocumentKinds.h"
#include "core/NumberRanges.h"
#include "core/Numbers.h"

#include <cmath>

namespace {

const QString kNoCount = QStringLiteral("Please Enter Valid Bill Amount");
const QString kOldSheet = QStringLiteral("You can't delete Old Record!");

// Amounts are rounded to two decimals, half to even, both when they are summed and when they are
// stored, so the sheet's figures agree with its row.
double money(CashCount::Figure typed)
{
    return Numbers::roundHalfEven(NumberRanges::counted(typed), 2);
}

// A count of notes: a whole number of them, 0 or more; none when the box
// holds a count that cannot be (below 0, or a part of a note). A box that
// holds no number is refused by its range check.
std::optional<qint64> noteCount(CashCount::Figure typed)
{
    const double count = NumberRanges::counted(typed);
    // The ceiling of 1e9 keeps the cast below within range. A count of 2.5 differs from its floor
    // 2 and gives none; 3 equals its floor and passes.
    if (count < 0 || count != std::floor(count) || count > 1e9)
        return std::nullopt;
    return qint64(count);
}

// The note boxes follow the receipt and payment boxes, hence the shift by 2: note 0 is "text1_2",
// note 7 is "text1_9".
QString countBox(int note)
{
    return QStringLiteral("text1_%1").arg(note + 2);
}

// Index i here, in `CashCount::notes` and in `CashSheet::kNoteValues` means the same note.
// Reordering one without the others would file counts under the wrong note.
const char *const kNoteColumns[CashCount::kNotes] = {"Note2000", "Note500", "Note200", "Note100",
                                                     "Note50",   "Note20",  "Note10",  "Note5"};

// The typed amounts with their captions and boxes, in the order they are
// checked.
const struct
{
    // A pointer to member, so that one loop can read a different field of the count for each
    // entry.
    CashCount::Figure CashCount::*figure;
    const char *caption;
    const char *box;
} kAmounts[] = {{&CashCount::receipt, "Receipt", "text1_0"},
                {&CashCount::payment, "Payment", "text1_1"},
                {&CashCount::expenses, "Expenses", "text1_10"},
                {&CashCount::drExp, "Dr. Exp.", "text1_11"},
                {&CashCount::otherExp, "Other Exp.", "text1_13"}};

// The first check `count` fails, in the order the add runs them: each note
// count, the cash they come to above nothing, each amount, then that cash in
// an amount's range. While the count is typed (`whole` false) only a figure
// beyond its range either side of 0 fails: one below 0, a part of a note or
// a text that is no number counts as it stands until the add refuses it.
std::optional<ActionResult> firstRefusal(const CashCount &count, bool whole)
{
    using namespace NumberRanges;
    const auto check = [whole](std::optional<double> figure, Kind kind, double most,
                               const QString &message,
                               const QString &box) -> std::optional<ActionResult> {
        if (whole)
            return refusal({figure, kind, message, box, Presence::Optional});
        // A NaN compares false here and so passes while typing; an empty box is skipped. The
        // absolute value makes a large negative figure fail as a large positive one does.
        if (figure && std::abs(*figure) > most)
            return ActionResult::refused(message, box);
        return std::nullopt;
    };
    for (int i = 0; i < CashCount::kNotes; ++i) {
        // This test comes first because `add` takes the value of `noteCount` without looking
        // whether there is one.
        if (whole && !noteCount(count.notes[i]))
            return ActionResult::refused(kNoCount, countBox(i));
        if (auto refused = check(count.notes[i], Kind::Quantity, kMostQuantity, kNoCount,
                                 countBox(i)))
            return refused;
    }
    // The base of 0 plays no part here: it enters only the expected cash, and only the counted
    // cash is read.
    const double counted = CashSheet::figures(count, 0).cashInHand;
    // The counted cash cannot take the focus: the first count box does.
    if (whole && !(counted > 0))
        return ActionResult::refused(kNoCount, countBox(0));
    for (const auto &amount : kAmounts) {
        if (auto refused = check(count.*amount.figure, Kind::Amount, kMostAmount,
                                 validMessage(QLatin1String(amount.caption)),
                                 QLatin1String(amount.box)))
            return refused;
    }
    // Counts that are each within range can still come to too much cash together, so the sum has a
    // check of its own.
    return check(counted, Kind::Amount, kMostAmount, kNoCount, countBox(0));
}

} // namespace

CashSheet::CashSheet(Database &db) : m_db(db) {}

Loaded<DayTakings> CashSheet::takings(const QDate &day)
{
    // Both sums run on the day's rows alone (ixSalesDatePaid, ixPaymentDatePaid).
    // The unary + keeps the planner off ixSalesTransaction, which would read
    // every cash bill of the years; the column's NOCASE stays with it.
    const Dates::DayRange range = Dates::dayRange(day);
    // A sum over no rows is NULL in SQL, which `figure` below tells apart from a sum of 0.
    const Scalar sales = m_db.scalar(
        QStringLiteral("SELECT sum(Payment) FROM Sales WHERE %1 AND +\"Transaction\" = ?")
            .arg(Dates::DayRange::where(QStringLiteral("BillDate"))),
        range.values() << QStringLiteral("Cash"));
    if (!sales.ok())
        return Loaded<DayTakings>::failed(QStringLiteral("The day's cash sales could not be read."),
                                          sales.error());
    const Scalar payments =
        m_db.scalar(QStringLiteral("SELECT sum(PayAmt) FROM Payment WHERE %1")
                        .arg(Dates::DayRange::where(QStringLiteral("PayDate"))),
                    range.values());
    if (!payments.ok())
        return Loaded<DayTakings>::failed(QStringLiteral("The day's payments could not be read."),
                                          payments.error());
    auto figure = [](const Scalar &sum) -> std::optional<double> {
        if (sum.isNull())
            return std::nullopt;
        return Numbers::roundHalfEven(sum.toDouble(), 2);
    };
    return DayTakings{figure(sales), figure(payments)};
}

// Newest means the highest Sr, not the latest date: a sheet added afterwards for an earlier day
// becomes the base.
Loaded<double> CashSheet::newestCount()
{
    const Scalar newest = m_db.scalar(
        QStringLiteral("SELECT CashInHand FROM CashInHand ORDER BY Sr DESC LIMIT 1"));
    if (!newest.ok())
        return Loaded<double>::failed(QStringLiteral("The newest cash sheet could not be read."),
                                      newest.error());
    // With no sheet stored the till starts from nothing.
    return newest.isNull() ? 0.0 : newest.toDouble();
}

// Works from its arguments alone and reads nothing. Three notes of 500 and two of 20 give 1500 +
// 40 = 1540 counted; with a base of 1000, a receipt of 800, a payment of 200 and expenses of 50,
// the expected cash is 1550.
CashFigures CashSheet::figures(const CashCount &count, double base)
{
    CashFigures figures;
    double counted = 0;
    for (int i = 0; i < CashCount::kNotes; ++i) {
        figures.noteValues[i] =
            Numbers::roundHalfEven(NumberRanges::counted(count.notes[i]) * kNoteValues[i], 2);
        counted += figures.noteValues[i];
    }
    figures.cashInHand = Numbers::roundHalfEven(counted, 2);
    // Each amount is rounded before it is added, as `add` rounds it for storing; the last rounding
    // clears what the floating-point sum leaves over.
    const double expected = base + money(count.receipt) - money(count.payment)
        - money(count.expenses) - money(count.drExp) - money(count.otherExp);
    figures.expected = Numbers::roundHalfEven(expected, 2);
    return figures;
}

std::optional<ActionResult> CashSheet::outOfRange(const CashCount &count)
{
    return firstRefusal(count, false);
}

ActionResult CashSheet::add(const CashCount &count)
{
    // Must stay ahead of the values: it guarantees that each `noteCount` dereferenced below holds
    // a count.
    if (const std::optional<ActionResult> refused = firstRefusal(count, true))
        return *refused;
    // The values are bound by position, so they must be appended in the very order of `columns`
    // below: date, receipt, payment, the eight notes, then the counted cash, remarks and three
    // expenses.
    QVariantList values{Dates::toStored(count.date), money(count.receipt), money(count.payment)};
    for (const CashCount::Figure &notes : count.notes)
        values << *noteCount(notes);
    values << figures(count, 0).cashInHand << count.remarks << money(count.expenses)
           << money(count.drExp) << money(count.otherExp);

    QStringList columns{QStringLiteral("sDate"), QStringLiteral("Receipt"),
                        QStringLiteral("Payment")};
    for (const char *note : kNoteColumns)
        columns << QLatin1String(note);
    columns << QStringLiteral("CashInHand") << QStringLiteral("Remarks")
            << QStringLiteral("Expenses") << QStringLiteral("DR_Exp") << QStringLiteral("OtherExp");
    Save save(m_db, QStringLiteral("The cash sheet could not be saved."));
    // The placeholders are counted from the columns, 3 + 8 + 5 = 16, so a new column needs only
    // its name and its value at the same position. Sr is not among them and is left to the table.
    save.exec(QStringLiteral("INSERT INTO CashInHand (%1) VALUES (%2)")
                  .arg(columns.join(QStringLiteral(", ")),
                       QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
              values);
    return save.commit();
}

// Fields, captions and widths are matched by position, 17 of each. A column added to one list must
// be added to the others at the same place.
SheetListing CashSheet::listing()
{
    QStringList fields{QStringLiteral("Sr"), Dates::displaySql(QStringLiteral("sDate")),
                       QStringLiteral("Receipt"), QStringLiteral("Payment")};
    for (const char *note : kNoteColumns)
        fields << QLatin1String(note);
    fields << QStringLiteral("CashInHand") << QStringLiteral("Remarks")
           << QStringLiteral("Expenses") << QStringLiteral("DR_Exp") << QStringLiteral("OtherExp");
    return {QStringLiteral("SELECT %1 FROM CashInHand ORDER BY Sr DESC")
                .arg(fields.join(QStringLiteral(", "))),
            {QStringLiteral("Sr"), QStringLiteral("Date"), QStringLiteral("Receipt"),
             QStringLiteral("Payment"), QStringLiteral("2000"), QStringLiteral("500"),
             QStringLiteral("200"), QStringLiteral("100"), QStringLiteral("50"),
             QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("5"),
             QStringLiteral("Cash-in-Hand"), QStringLiteral("Remarks"), QStringLiteral("Expenses"),
             QStringLiteral("Dr. Exp."), QStringLiteral("Other Exp.")},
            {500, 1300, 800, 800, 500, 500, 500, 500, 500, 500, 500, 500, 900, 3000, 900, 900, 900}};
}

// A key without a row is a successful read holding none, so a caller can tell it from a read that
// failed.
Loaded<std::optional<StoredSheet>> CashSheet::load(qint64 key)
{
    using Result = Loaded<std::optional<StoredSheet>>;
    QStringList fields{QStringLiteral("sDate"), QStringLiteral("Receipt"),
                       QStringLiteral("Payment")};
    for (const char *note : kNoteColumns)
        fields << QLatin1String(note);
    // CashInHand is left out of the query, which makes the positions below differ from those of
    // `listing`.
    fields << QStringLiteral("Remarks") << QStringLiteral("Expenses") << QStringLiteral("DR_Exp")
           << QStringLiteral("OtherExp");
    const Rows found = m_db.select(QStringLiteral("SELECT %1 FROM CashInHand WHERE Sr = ?")
                                       .arg(fields.join(QStringLiteral(", "))),
                                   {key});
    if (!found.ok())
        return Result::failed(QStringLiteral("The cash sheet could not be read."), found.error());
    if (found.isEmpty())
        return Result(std::nullopt);
    const Row row = found.first();
    // A NULL stays none rather than becoming 0, so the box it goes to can stay empty.
    auto number = [&row](int field) -> CashCount::Figure {
        if (row.isNull(field))
            return std::nullopt;
        return row.number(field);
    };
    StoredSheet sheet;
    sheet.date = Dates::fromStored(row.text(0));
    sheet.count.date = sheet.date;
    sheet.count.receipt = number(1);
    sheet.count.payment = number(2);
    // Fields 0 to 2 are the date, receipt and payment; the eight notes take 3 to 10, which puts
    // the remarks at 11 and the expenses from 12 on.
    for (int i = 0; i < CashCount::kNotes; ++i)
        sheet.count.notes[i] = number(3 + i);
    sheet.count.remarks = row.text(11);
    sheet.count.expenses = number(12);
    sheet.count.drExp = number(13);
    sheet.count.otherExp = number(14);
    return Result(sheet);
}

// Only days before today are barred: with today the 5th, a sheet of the 4th stays, while those of
// the 5th and the 6th may go.
bool CashSheet::deletable(const QDate &day, const QDate &today)
{
    return !(today > day);
}

ActionResult CashSheet::removeDay(const QDate &day, const QDate &today)
{
    // The rule is tested here again, so it holds whether or not the caller asked `deletable`
    // first.
    if (!deletable(day, today))
        return ActionResult::refused(kOldSheet, QStringLiteral("DtpDate"));
    Save save(m_db, QStringLiteral("The cash sheets could not be deleted."));
    // A day's sheets are one document, found by their day.
    DocumentKinds::removeRows(save, DocumentKinds::of(DocumentKinds::Id::CashSheet),
                              Dates::toStored(day));
    return save.commit(QString(), QStringLiteral("DtpDate"));
}
