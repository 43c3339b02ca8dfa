#include "enquiries/StockAnalysis.h"

#include "core/AmountRules.h"
#include "core/CompanyType.h"
#include "core/Dates.h"
#include "core/Numbers.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Whether a criterion lists its highest values first.
bool descending(StockAnalysis::Criterion criterion)
{
    using C = StockAnalysis::Criterion;
    return criterion == C::TopSale || criterion == C::TopPurchase || criterion == C::TopStock;
}

// A period as the kept sums serve it: the whole months of the period
// [firstMonth, afterMonths) and, among them, the whole years of the books
// [firstYear, afterYears) (from 1 April); the days outside its months are
// read from the lines. A period too short for a month, or without a date,
// has no months; one without a whole year has no years.
struct Span
{
    QDate from, to;
    QDate firstMonth, afterMonths;
    QDate firstYear, afterYears;

    Span(const QDate &first, const QDate &last) : from(first), to(last)
    {
        const QDate month = !from.isValid() || from.day() == 1
            ? from
            : QDate(from.year(), from.month(), 1).addMonths(1);
        const QDate after = to.addDays(1);
        const QDate afterMonth = after.isValid() ? QDate(after.year(), after.month(), 1) : QDate();
        if (!month.isValid() || !afterMonth.isValid() || month >= afterMonth)
            return;
        firstMonth = month;
        afterMonths = afterMonth;
        QDate year(month.year(), 4, 1);
        if (year < month)
            year = year.addYears(1);
        QDate afterYear(afterMonth.year(), 4, 1);
        if (afterYear > afterMonth)
            afterYear = afterYear.addYears(-1);
        if (year < afterYear) {
            firstYear = year;
            afterYears = afterYear;
        }
    }
    bool hasMonths() const { return firstMonth.isValid(); }
    bool hasYears() const { return firstYear.isValid(); }
    // Whole years of the books and nothing else.
    bool yearsOnly() const { return hasYears() && from == firstYear && to.addDays(1) == afterYears; }
    bool oneYear() const { return hasYears() && firstYear.addYears(1) == afterYears; }
    QVariantList years() const
    {
        return {QString::number(firstYear.year()), QString::number(afterYears.year())};
    }
};

using Piece = StockAnalysis::Query;

// The ranking of the last search, its place the key: the connection's own,
// so nothing of the shop's file is written.
constexpr char kRankingTable[] = "StockRanking";

// One piece of what a period bought or sold, added or taken away: the lines
// of a period that is no run of days, or the kept sums of a run of days, of a
// run of months, of a run of years of the books, or of the whole history.
struct Term
{
    enum Kind { Lines, Days, Months, Years, Totals };
    Kind kind;
    QVariantList values; // the run's bounds as its statement binds them
    bool takenAway = false;
};

// What reading each kind of piece costs, as rows a unit of it holds in a shop
// of some thousands of items: a day, a month, a year or the whole history of
// kept sums (a day's rows are about as many as its lines, as costly as they
// were when the lines were read). Only the choice between two ways of reading
// one period rests on them.
struct Costs
{
    double lineDay, month, year, totals;
};
constexpr Costs kSaleCosts{2.8, 15, 20, 20};
constexpr Costs kPurchaseCosts{0.13, 0, 12, 19};

// A period as pieces to add up, with what reading them costs.
struct Cover
{
    QList<Term> terms;
    double cost = 0;

    void add(Term::Kind kind, QVariantList values, double pieceCost, bool takenAway = false)
    {
        terms << Term{kind, std::move(values), takenAway};
        cost += pieceCost;
    }
    // Another cover's pieces, taken away where `takenAway`.
    void add(const Cover &other, bool takenAway)
    {
        for (Term term : other.terms) {
            term.takenAway = term.takenAway != takenAway;
            terms << term;
        }
        cost += other.cost;
    }
    bool takesAway() const
    {
        return std::any_of(terms.cbegin(), terms.cend(), [](const Term &t) { return t.takenAway; });
    }
};

// The first day of the year of the books (from 1 April) a day falls in.
QDate bookYearOf(const QDate &day)
{
    return QDate(day.month() >= 4 ? day.year() : day.year() - 1, 4, 1);
}

int monthsBetween(const QDate &first, const QDate &after)
{
    return (after.year() - first.year()) * 12 + after.month() - first.month();
}

QString monthOf(const QDate &day)
{
    return Dates::toStored(day).left(7);
}

QString yearOf(const QDate &day)
{
    return QString::number(day.year());
}

// The days [first, after), from their kept sums by item and day (a row per
// item a day, read in the days' order, where their lines would each be
// found through their bill).
void addDays(Cover &cover, const QDate &first, const QDate &after, const Costs &costs,
             bool takenAway = false)
{
    if (first < after)
        cover.add(Term::Days, Dates::dayRange(first, after.addDays(-1)).values(),
                  first.daysTo(after) * costs.lineDay, takenAway);
}

// The runs [first, after) of a period split on stretches (the years of the
// books, or months): `stretchOf` gives the stretch a day lies in, as its
// first day and the first day of the next. Each whole stretch, or run of
// them, is handed to `whole`, each part of a stretch to `part` with the
// bounds of its stretch.
template<typename StretchOf, typename Whole, typename Part>
void byStretches(const QDate &first, const QDate &after, StretchOf stretchOf, Whole whole,
                 Part part)
{
    QDate run;
    for (QDate from = first; from < after;) {
        const auto [start, next] = stretchOf(from);
        const QDate to = std::min(next, after);
        if (from == start && to == next) {
            if (!run.isValid())
                run = start;
        } else {
            if (run.isValid())
                whole(run, from);
            run = QDate();
            part(from, to, start, next);
        }
        from = to;
    }
    if (run.isValid())
        whole(run, after);
}

// The years of the books split on, as byStretches takes them.
template<typename Years, typename Part>
void byYears(const QDate &first, const QDate &after, Years years, Part part)
{
    byStretches(
        first, after,
        [](const QDate &day) {
            const QDate year = bookYearOf(day);
            return std::pair{year, year.addYears(1)};
        },
        years, part);
}

// Whole months [first, after) of sales: whole years of the books from the
// kept years; the months of a year that is not whole from the kept months,
// or, where they are most of it, as the year less its other months.
Cover saleMonths(const QDate &first, const QDate &after)
{
    const Costs &costs = kSaleCosts;
    Cover cover;
    const auto months = [&](const QDate &from, const QDate &to, bool takenAway) {
        if (from < to)
            cover.add(Term::Months, {monthOf(from), monthOf(to)},
                      monthsBetween(from, to) * costs.month, takenAway);
    };
    byYears(
        first, after,
        [&](const QDate &from, const QDate &to) {
            cover.add(Term::Years, {yearOf(from), yearOf(to)}, (to.year() - from.year()) * costs.year);
        },
        [&](const QDate &from, const QDate &to, const QDate &year, const QDate &next) {
            const int inside = monthsBetween(from, to);
            if (costs.year + (12 - inside) * costs.month < inside * costs.month) {
                cover.add(Term::Years, {yearOf(year), yearOf(next)}, costs.year);
                months(year, from, true);
                months(to, next, true);
            } else {
                months(from, to, false);
            }
        });
    return cover;
}

// The days [first, after) of sales: the whole months among them as
// saleMonths reads them, the days of a month that is not whole from the
// lines, or, where they are most of it, as the month less the lines of its
// other days.
Cover saleDays(const QDate &first, const QDate &after)
{
    const Costs &costs = kSaleCosts;
    Cover cover;
    byStretches(
        first, after,
        [](const QDate &day) {
            const QDate month(day.year(), day.month(), 1);
            return std::pair{month, month.addMonths(1)};
        },
        [&](const QDate &from, const QDate &to) { cover.add(saleMonths(from, to), false); },
        [&](const QDate &from, const QDate &to, const QDate &month, const QDate &next) {
            const qint64 inside = from.daysTo(to);
            if (costs.month + (month.daysTo(next) - inside) * costs.lineDay
                < inside * costs.lineDay) {
                cover.add(Term::Months, {monthOf(month), monthOf(next)}, costs.month);
                addDays(cover, month, from, costs, true);
                addDays(cover, to, next, costs, true);
            } else {
                addDays(cover, from, to, costs);
            }
        });
    return cover;
}

// The days [first, after) of purchases: whole years of the books from the
// kept years, the days of a year that is not whole from the lines, or, where
// they are most of it, as the year less the lines of its other days.
Cover purchaseDays(const QDate &first, const QDate &after)
{
    const Costs &costs = kPurchaseCosts;
    Cover cover;
    byYears(
        first, after,
        [&](const QDate &from, const QDate &to) {
            cover.add(Term::Years, {yearOf(from), yearOf(to)}, (to.year() - from.year()) * costs.year);
        },
        [&](const QDate &from, const QDate &to, const QDate &year, const QDate &next) {
            const qint64 inside = from.daysTo(to);
            if (costs.year + (year.daysTo(next) - inside) * costs.lineDay < inside * costs.lineDay) {
                cover.add(Term::Years, {yearOf(year), yearOf(next)}, costs.year);
                addDays(cover, year, from, costs, true);
                addDays(cover, to, next, costs, true);
            } else {
                addDays(cover, from, to, costs);
            }
        });
    return cover;
}

// The period from `from` to `to` as the cheaper of two covers: its own
// pieces, or, where the file's kept years bound every document (`first` to
// before `after`, none without a year), the whole history less the pieces
// before and after it. A period without two dates in order is its lines.
template<typename Days>
Cover periodCover(const QDate &from, const QDate &to, const QDate &first, const QDate &after,
                  const Costs &costs, Days days)
{
    if (!from.isValid() || !to.isValid() || from > to) {
        Cover lines;
        lines.add(Term::Lines, Dates::dayRange(from, to).values(), 0);
        return lines;
    }
    Cover inside = days(from, to.addDays(1));
    if (!first.isValid() || !after.isValid())
        return inside;
    Cover whole;
    whole.add(Term::Totals, {}, costs.totals);
    if (first < from)
        whole.add(days(first, from), true);
    if (to.addDays(1) < after)
        whole.add(days(to.addDays(1), after), true);
    return whole.cost < inside.cost ? whole : inside;
}

// The rows (Category, ItemCode, Unit, quantity, lines) of a cover, read
// through a UNION ALL of its pieces, taken-away pieces negated, the two
// figures named for what it counts (Bought and BoughtLines where `bought`,
// else Sold and SoldLines): `lines` is a SELECT of the document
// lines ending in its WHERE, its figures %1, their quantity the column
// `quantity`, their date `date`, their null keys standing as '' as the kept
// sums hold them; `days`, `months`, `years` and `totals` the kept sums.
Piece rowsOf(const Cover &cover, bool bought, const QString &lines, const char *quantity,
             const char *date, const char *days, const char *months, const char *years,
             const char *totals)
{
    const auto columns = [bought](const QString &quantity, const QString &count) {
        return bought ? QStringLiteral("%1 AS Bought, %2 AS BoughtLines").arg(quantity, count)
                      : QStringLiteral("%1 AS Sold, %2 AS SoldLines").arg(quantity, count);
    };
    QStringList parts;
    QVariantList values;
    for (const Term &term : cover.terms) {
        const QString sign = term.takenAway ? QStringLiteral("-") : QString();
        // A kept table's rows are one a key of a month, a year or the whole
        // history: they are added up with the rest, by key, once.
        const auto kept = [&](const char *table, const QString &where) {
            return QStringLiteral("SELECT Category, ItemCode, Unit, %1 FROM %2 WHERE %3Lines > 0")
                .arg(columns(sign + QStringLiteral("Quantity"), sign + QStringLiteral("Lines")),
                     QLatin1String(table), where);
        };
        switch (term.kind) {
        case Term::Lines:
            parts << lines.arg(columns(sign + QLatin1String(quantity), sign + QLatin1Char('1')))
                    + Dates::DayRange::where(QLatin1String(date));
            break;
        case Term::Days:
            parts << kept(days, QStringLiteral("Day >= ? AND Day < ? AND "));
            break;
        case Term::Months:
            parts << kept(months, QStringLiteral("Month >= ? AND Month < ? AND "));
            break;
        case Term::Years:
            parts << kept(years, QStringLiteral("Year >= ? AND Year < ? AND "));
            break;
        case Term::Totals:
            parts << kept(totals, QString());
            break;
        }
        values << term.values;
    }
    return {parts.join(QStringLiteral(" UNION ALL ")), values};
}

// The quantities the bills of a period sold.
Piece soldIn(const Cover &cover)
{
    return rowsOf(cover, false,
                  QStringLiteral("SELECT ifnull(SI.Category, '') AS Category,"
                                 " ifnull(SI.ItemCode, '') AS ItemCode, ifnull(SI.Unit, '') AS Unit, %1"
                                 " FROM Sales S JOIN SaleItems SI ON SI.IssueSlipNo = S.IssueSlipNo"
                                 " WHERE "),
                  "SI.Quantity", "S.BillDate", "SaleItemDays", "SaleItemMonths", "SaleItemYears",
                  "SaleItemTotals");
}

// The quantities the purchases of a period bought.
Piece boughtIn(const Cover &cover)
{
    return rowsOf(cover, true,
                  QStringLiteral("SELECT ifnull(PI.Category, '') AS Category,"
                                 " ifnull(PI.ItemCode, '') AS ItemCode, ifnull(PI.Unit, '') AS Unit, %1"
                                 " FROM Purchase P JOIN PurchaseItems PI ON PI.PID = P.PID WHERE "),
                  "PI.Quantity", "P.PDate", "PurchaseItemDays", nullptr, "PurchaseItemYears",
                  "PurchaseItemTotals");
}

// The first day of the first year of the books a kept table of years holds
// and the first day after its last, from their texts; neither where a year
// is not four figures (a document without a date, or with none a year can be
// told from, is kept under no year).
void yearsHeld(const QString &firstYear, const QString &lastYear, QDate &first, QDate &after)
{
    const auto year = [](const QString &text) {
        bool number = false;
        const int value = text.toInt(&number);
        return text.size() == 4 && number && value > 0 ? value : 0;
    };
    if (year(firstYear) == 0 || year(lastYear) == 0)
        return;
    first = QDate(year(firstYear), 4, 1);
    after = QDate(year(lastYear) + 1, 4, 1);
}

// Whether any line of a bill or a purchase falls on the days of a period
// with whole years outside them, as one query giving 1 or 0: each piece
// the ranking would read besides the kept years (the kept sales of the
// months, the lines of the days), asked whether it holds a row.
Piece outsideYears(const Span &span)
{
    QStringList probes;
    QVariantList values;
    const auto lines = [&](const char *sql, const char *date, const QDate &first,
                           const QDate &last) {
        if (first > last)
            return;
        probes << QLatin1String(sql) + Dates::DayRange::where(QLatin1String(date));
        values << Dates::dayRange(first, last).values();
    };
    const auto months = [&](const QDate &first, const QDate &after) {
        if (first >= after)
            return;
        probes << QStringLiteral("SELECT 1 FROM SaleItemMonths WHERE Month >= ? AND Month < ?"
                                 " AND Lines > 0");
        values << Dates::toStored(first).left(7) << Dates::toStored(after).left(7);
    };
    const char *sold = "SELECT 1 FROM Sales S JOIN SaleItems SI ON SI.IssueSlipNo = S.IssueSlipNo"
                       " WHERE ";
    const char *bought = "SELECT 1 FROM Purchase P JOIN PurchaseItems PI ON PI.PID = P.PID WHERE ";
    months(span.firstMonth, span.firstYear);
    months(span.afterYears, span.afterMonths);
    lines(sold, "S.BillDate", span.from, span.firstMonth.addDays(-1));
    lines(sold, "S.BillDate", span.afterMonths, span.to);
    lines(bought, "P.PDate", span.from, span.firstYear.addDays(-1));
    lines(bought, "P.PDate", span.afterYears, span.to);
    if (probes.isEmpty())
        return {QStringLiteral("SELECT 0"), {}};
    return {QStringLiteral("SELECT EXISTS (") + probes.join(QStringLiteral(") OR EXISTS ("))
                + QLatin1Char(')'),
            values};
}


// A byte as the keys compare it without regard to case (COLLATE NOCASE):
// the letters A to Z as a to z, every other byte as it is.
inline char folded(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

// A hash of texts as NOCASE compares them, each text ended by its length so
// that ("ab", "c") and ("a", "bc") differ.
inline quint64 foldedHash(quint64 hash, QByteArrayView text)
{
    constexpr quint64 kPrime = 0x100000001b3ULL;
    for (const char c : text)
        hash = (hash ^ quint8(folded(c))) * kPrime;
    return (hash ^ quint64(text.size())) * kPrime;
}
constexpr quint64 kHashStart = 0xcbf29ce484222325ULL;

// The catalogue's items and what a period bought and sold of each, found by
// the category and item code of a row as NOCASE compares them: one table
// probed by a hash of the row's texts as they are read, every item's key
// folded in one buffer, so a row read makes no text of its own.
// An item's units hang from it as a chain, a unit's sums apart (a unit
// counts where its lines add up to more than none), found by the unit's
// text without regard to case.
class ItemSums
{
public:
    struct Unit
    {
        quint32 text, size; // as the first row of the unit wrote it, in m_text
        int next = -1;
        double bought = 0, boughtLines = 0, sold = 0, soldLines = 0;
    };
    struct Item
    {
        quint64 hash;
        quint32 category, categorySize, code, codeSize; // folded, in the buffer
        int firstUnit = -1;
    };

    // Room for a catalogue of some tens of thousands of items made at once;
    // the table of keys grows as they come.
    ItemSums()
    {
        constexpr size_t kItems = 1 << 15;
        m_items.reserve(kItems);
        m_units.reserve(kItems);
        m_folded.reserve(kItems * 16);
        m_text.reserve(kItems * 4);
        grow(1024);
    }

    // Every item and unit gone, the room they took kept for the next
    // catalogue, which is most often the same catalogue again: the table of
    // keys stays the size the last one needed.
    void clear()
    {
        m_items.clear();
        m_units.clear();
        m_folded.clear();
        m_text.clear();
        std::fill(m_slots.begin(), m_slots.end(), -1);
    }

    // The item of a category and code, added where it is not held yet.
    int add(QByteArrayView category, QByteArrayView code)
    {
        const quint64 hash = keyHash(category, code);
        const int found = find(hash, category, code);
        if (found >= 0)
            return found;
        if (2 * (m_items.size() + 1) > m_slots.size())
            grow(m_slots.size());
        Item item{hash, store(category), quint32(category.size()), store(code),
                  quint32(code.size())};
        m_items.push_back(item);
        place(int(m_items.size() - 1));
        return int(m_items.size() - 1);
    }
    // The item of a category and code, -1 where the catalogue holds none.
    int find(QByteArrayView category, QByteArrayView code) const
    {
        return find(keyHash(category, code), category, code);
    }
    // Whether `item` is the item of a category and code, as find() would
    // say: the item of the row before is asked first, without a hash.
    bool holds(int item, QByteArrayView category, QByteArrayView code) const
    {
        return sameKey(m_items[item], category, code);
    }
    // The sums of an item's unit, a new unit added to its chain.
    Unit &unit(int item, QByteArrayView text)
    {
        int *link = &m_items[item].firstUnit;
        while (*link >= 0) {
            Unit &held = m_units[*link];
            if (held.size == quint32(text.size()) && sameFolded(m_text.data() + held.text, text))
                return held;
            link = &held.next;
        }
        const quint32 at = quint32(m_text.size());
        m_text.append(text.data(), text.size());
        *link = int(m_units.size());
        m_units.push_back(Unit{at, quint32(text.size())});
        return m_units.back();
    }

    const Item &item(int index) const { return m_items[index]; }
    qsizetype items() const { return m_items.size(); }
    const Unit &unitAt(int index) const { return m_units[index]; }
    // A unit's text as written.
    std::string_view unitText(const Unit &unit) const
    {
        return {m_text.data() + unit.text, unit.size};
    }
    // An item's category or code as NOCASE orders them (folded, byte by byte).
    std::string_view category(int item) const
    {
        return {m_folded.data() + m_items[item].category, m_items[item].categorySize};
    }
    std::string_view code(int item) const
    {
        return {m_folded.data() + m_items[item].code, m_items[item].codeSize};
    }

private:
    static quint64 keyHash(QByteArrayView category, QByteArrayView code)
    {
        return foldedHash(foldedHash(kHashStart, category), code);
    }
    // Whether `held` (of text's size) is `text` without regard to case.
    static bool sameFolded(const char *held, QByteArrayView text)
    {
        for (qsizetype i = 0; i < text.size(); ++i)
            if (folded(held[i]) != folded(text[i]))
                return false;
        return true;
    }
    bool sameKey(const Item &held, QByteArrayView category, QByteArrayView code) const
    {
        return held.categorySize == quint32(category.size())
            && held.codeSize == quint32(code.size())
            && sameFolded(m_folded.data() + held.category, category)
            && sameFolded(m_folded.data() + held.code, code);
    }
    int find(quint64 hash, QByteArrayView category, QByteArrayView code) const
    {
        for (size_t slot = hash & m_mask;; slot = (slot + 1) & m_mask) {
            const int index = m_slots[slot];
            if (index < 0)
                return -1;
            const Item &held = m_items[index];
            if (held.hash == hash && sameKey(held, category, code))
                return index;
        }
    }
    void place(int index)
    {
        size_t slot = m_items[index].hash & m_mask;
        while (m_slots[slot] >= 0)
            slot = (slot + 1) & m_mask;
        m_slots[slot] = index;
    }
    // Room for twice `items` at least, every item placed again.
    void grow(size_t items)
    {
        size_t size = 1;
        while (size < items * 2)
            size <<= 1;
        m_slots.assign(size, -1);
        m_mask = size - 1;
        for (int i = 0; i < int(m_items.size()); ++i)
            place(i);
    }
    quint32 store(QByteArrayView text)
    {
        const quint32 at = quint32(m_folded.size());
        for (const char c : text)
            m_folded += folded(c);
        return at;
    }

    std::vector<Item> m_items;
    std::vector<Unit> m_units;
    std::vector<int> m_slots;
    size_t m_mask = 0;
    std::string m_folded;
    std::string m_text;
};

// An item of the catalogue as the ranking lists it.
struct CatalogueRow
{
    qint64 rowid;
    double quantity;
    int item; // in ItemSums
};

// A ranked row: its value, then what it is ordered by after it.
struct RankedRow
{
    double value;
    int item;
    qint64 rowid;
    double purchased, sold;
};

// An item's purchases and sales over its units that count.
struct Figures
{
    bool counted = false;
    double purchased = 0, sold = 0;
};

// What a ranking is worked out in, kept from one search to the next: fresh
// each search, its megabytes cost more in the faults of new memory and in
// growing the table of keys again than the adding up done in them.
struct Scratch
{
    ItemSums sums;
    std::vector<CatalogueRow> items;
    std::vector<Figures> figures;
    std::vector<RankedRow> ranked;
    bool inUse = false;
};

// The thread's kept scratch, emptied, for one ranking; a scratch of its own
// where a ranking is already working in it.
class ScratchInUse
{
public:
    ScratchInUse()
    {
        static thread_local Scratch kept;
        if (kept.inUse) {
            m_own = std::make_unique<Scratch>();
            m_scratch = m_own.get();
        } else {
            m_scratch = &kept;
            m_scratch->sums.clear();
            m_scratch->items.clear();
            m_scratch->ranked.clear();
        }
        m_scratch->inUse = true;
    }
    ~ScratchInUse() { m_scratch->inUse = false; }
    ScratchInUse(const ScratchInUse &) = delete;
    ScratchInUse &operator=(const ScratchInUse &) = delete;

    Scratch *operator->() const { return m_scratch; }

private:
    std::unique_ptr<Scratch> m_own;
    Scratch *m_scratch = nullptr;
};

// Writes the first `count` ranked rows, each with its item's category,
// code, description and stock as the items hold them (the item found by its
// rowid): a statement per chunk of rows, not per row, as a long run of ties
// may list thousands.
bool writeRanking(Save &save, const std::vector<RankedRow> &ranked, qsizetype count)
{
    Database &db = save.db();
    constexpr qsizetype kChunk = 150; // 5 values a row, under SQLite's 999
    const QString chunkSql = QStringLiteral(
        "INSERT INTO temp.%1 (Position, Category, ItemCode, Description, Purchased, Sold,"
        " Quantity, Value) SELECT V.Position, I.Category, I.ItemCode, I.Description,"
        " V.Purchased, V.Sold, I.Quantity, V.Value FROM (SELECT ? AS Position, ? AS Purchased,"
        " ? AS Sold, ? AS Value, ? AS Item%2) V JOIN ItemInfo I ON I.rowid = V.Item");
    Statement insert;
    qsizetype prepared = 0;
    for (qsizetype from = 0; from < count; from += kChunk) {
        const qsizetype rows = std::min(kChunk, count - from);
        if (rows != prepared) {
            const QString more = QStringLiteral(" UNION ALL SELECT ?, ?, ?, ?, ?").repeated(rows - 1);
            insert = db.prepare(chunkSql.arg(QLatin1String(kRankingTable), more));
            if (!insert.isValid())
                return save.fail(insert.error());
            prepared = rows;
        }
        QVariantList values;
        values.reserve(rows * 5);
        for (qsizetype r = from; r < from + rows; ++r) {
            const RankedRow &row = ranked[r];
            values << r + 1 << row.purchased << row.sold << row.value << row.rowid;
        }
        insert.bindAll(values);
        if (!insert.exec())
            return save.fail(insert.error());
        insert.reset();
    }
    return true;
}

// A period's purchases and sales ranked by the program. The catalogue is
// read first, in one pass over ItemInfo or its index by code (an item
// without a category or a code matches no line, as in a join); then the rows of the pieces of both
// covers, one statement each (no grouping, no sort of them in the
// database), each added to its item's unit, found without regard to case
// (rows of no item of the catalogue are passed over: they would list
// nothing). A unit counts where its lines add up to more than none, its
// purchases as summed, its sales in packs (`retail`) rounded to two places,
// sums with pieces taken away first rounded to the three places quantities
// are typed to. The items bought or sold are ordered by the criterion's
// value, then category and item code as NOCASE orders them; the first
// `top` and those tying with the last of them are written into the ranking
// table in that order.
bool rankSummed(Save &save, StockAnalysis::Criterion criterion, bool retail,
                const Cover &purchases, const Cover &sales, int top)
{
    using C = StockAnalysis::Criterion;
    Database &db = save.db();

    // The stock is read where it ranks; else the items' keys alone, which
    // their index by code holds, a narrower read than the items' rows.
    const bool byStock = criterion == C::TopStock || criterion == C::NegativeStock;
    Statement catalogue = db.prepare(
        byStock ? QStringLiteral("SELECT rowid, Category, ItemCode, Quantity FROM ItemInfo")
                : QStringLiteral("SELECT rowid, Category, ItemCode FROM ItemInfo"));
    if (!catalogue.isValid())
        return save.fail(catalogue.error());
    const ScratchInUse scratch;
    ItemSums &sums = scratch->sums;
    std::vector<CatalogueRow> &items = scratch->items;
    while (catalogue.next()) {
        if (catalogue.isNull(1) || catalogue.isNull(2))
            continue;
        items.push_back({catalogue.integer(0), byStock ? catalogue.number(3) : 0.0,
                        sums.add(catalogue.utf8(1), catalogue.utf8(2))});
    }
    if (!catalogue.error().isEmpty())
        return save.fail(catalogue.error());

    for (const bool bought : {true, false}) {
        const Piece piece = bought ? boughtIn(purchases) : soldIn(sales);
        Statement read = db.prepare(piece.sql);
        if (!read.isValid())
            return save.fail(read.error());
        read.bindAll(piece.values);
        int item = -1; // the item of the row before
        while (read.next()) {
            // The rows of one item come together (its units, its months
            // from their index by item): its key is looked up once for them.
            const QByteArrayView category = read.utf8(0);
            const QByteArrayView code = read.utf8(1);
            if (item < 0 || !sums.holds(item, category, code))
                item = sums.find(category, code);
            if (item < 0)
                continue;
            ItemSums::Unit &unit = sums.unit(item, read.utf8(2));
            if (bought) {
                unit.bought += read.number(3);
                unit.boughtLines += read.number(4);
            } else {
                unit.sold += read.number(3);
                unit.soldLines += read.number(4);
            }
        }
        if (!read.error().isEmpty())
            return save.fail(read.error());
    }

    // Each item's purchases and sales over its units that count.
    const bool boughtTakenAway = purchases.takesAway();
    const bool soldTakenAway = sales.takesAway();
    std::vector<Figures> &figures = scratch->figures;
    figures.assign(size_t(sums.items()), Figures{});
    // The units in packs, each text's factor worked out once: a shop writes
    // a few dozen units over thousands of items.
    std::unordered_map<std::string_view, double> packFactors;
    const auto packFactor = [&packFactors](std::string_view unit) {
        auto found = packFactors.find(unit);
        if (found == packFactors.end()) {
            const double factor = AmountRules::packFactor(
                QString::fromUtf8(unit.data(), qsizetype(unit.size())));
            found = packFactors.emplace(unit, factor).first;
        }
        return found->second;
    };
    for (int i = 0; i < int(sums.items()); ++i) {
        Figures &item = figures[i];
        for (int u = sums.item(i).firstUnit; u >= 0; u = sums.unitAt(u).next) {
            const ItemSums::Unit &unit = sums.unitAt(u);
            if (unit.boughtLines > 0) {
                item.counted = true;
                item.purchased +=
                    boughtTakenAway ? Numbers::roundHalfEven(unit.bought, 3) : unit.bought;
            }
            if (unit.soldLines > 0) {
                item.counted = true;
                const double quantity =
                    soldTakenAway ? Numbers::roundHalfEven(unit.sold, 3) : unit.sold;
                item.sold += Numbers::roundHalfEven(
                    retail ? quantity / packFactor(sums.unitText(unit)) : quantity,
                    2);
            }
        }
    }

    std::vector<RankedRow> &ranked = scratch->ranked;
    for (const CatalogueRow &row : items) {
        const Figures &item = figures[row.item];
        if (!item.counted)
            continue;
        double value = 0;
        switch (criterion) {
        case C::TopSale:
        case C::LeastSale:
            value = item.sold;
            break;
        case C::TopPurchase:
        case C::LeastPurchase:
            value = item.purchased;
            break;
        case C::NegativeStock:
        case C::TopStock:
            value = row.quantity;
            break;
        }
        ranked.push_back({value, row.item, row.rowid, item.purchased, item.sold});
    }

    // The first n rows in order, then every other row whose value is the
    // n-th's, in order after them; items the catalogue holds twice in
    // another case in the order they were written.
    const bool highFirst = descending(criterion);
    const auto before = [highFirst, &sums](const RankedRow &a, const RankedRow &b) {
        if (a.value != b.value)
            return highFirst ? a.value > b.value : a.value < b.value;
        if (a.item != b.item) {
            if (const int c = sums.category(a.item).compare(sums.category(b.item)))
                return c < 0;
            return sums.code(a.item) < sums.code(b.item);
        }
        return a.rowid < b.rowid;
    };
    const auto first = ranked.begin() + std::min<qsizetype>(ranked.size(), top);
    std::partial_sort(ranked.begin(), first, ranked.end(), before);
    auto listed = first;
    if (first != ranked.begin()) {
        const double last = std::prev(first)->value;
        listed = std::partition(first, ranked.end(),
                                [last](const RankedRow &row) { return row.value == last; });
        std::sort(first, listed, before);
    }
    return writeRanking(save, ranked, listed - ranked.begin());
}

} // namespace

QStringList StockAnalysis::criteria()
{
    return {QStringLiteral("Top Sale Items"),       QStringLiteral("Top Purchase Items"),
            QStringLiteral("Least Sale Items"),     QStringLiteral("Least Purchase Items"),
            QStringLiteral("Negative Stock"),       QStringLiteral("Top Stock")};
}

QStringList StockAnalysis::captions()
{
    return {QStringLiteral("Sr."),       QStringLiteral("Category"),  QStringLiteral("Item code"),
            QStringLiteral("Description"), QStringLiteral("Purchased"), QStringLiteral("Sold"),
            QStringLiteral("Stock")};
}

QList<int> StockAnalysis::widths()
{
    return {500, 1600, 1100, 3000, 1000, 1000, 1000};
}

int StockAnalysis::topOf(const QString &text)
{
    bool whole = false;
    const int top = text.trimmed().toInt(&whole);
    return whole && top > 0 ? top : 0;
}

ActionResult StockAnalysis::fill(Criterion criterion, const QDate &from, const QDate &to,
                                 int top)
{
    Save save(m_db, QStringLiteral("The stock analysis could not be worked out."));
    if (!save.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (Position INTEGER PRIMARY"
                                  " KEY, Category, ItemCode, Description, Purchased, Sold,"
                                  " Quantity, Value)")
                       .arg(QLatin1String(kRankingTable)))
        || !save.exec(QStringLiteral("DELETE FROM temp.%1").arg(QLatin1String(kRankingTable))))
        return save.failed();
    if (criterion == Criterion::NegativeStock) {
        // The items at 0 or below, their stock as sold, listed under their
        // category and code as the items hold them, written in order (their
        // places from 1 as their keys) and cut after the n-th and the rows
        // tying with it.
        if (!save.exec(
                QStringLiteral(
                    "INSERT INTO temp.%1 (Category, ItemCode, Description, Purchased, Sold,"
                    " Quantity, Value) WITH StockPosition (Category, ItemCode, Purchased, Sold)"
                    " AS (SELECT Category, ItemCode, 0.0, Quantity FROM ItemInfo"
                    " WHERE Quantity <= 0 AND PastItem = 0)"
                    " SELECT I.Category, I.ItemCode, I.Description, sum(S.Purchased),"
                    " sum(S.Sold), I.Quantity, ifnull(I.Quantity, 0) FROM StockPosition S"
                    " JOIN ItemInfo I ON I.Category = S.Category AND I.ItemCode = S.ItemCode"
                    " GROUP BY S.Category COLLATE NOCASE, S.ItemCode COLLATE NOCASE,"
                    " I.Description, I.Quantity ORDER BY 7, S.Category COLLATE NOCASE,"
                    " S.ItemCode COLLATE NOCASE")
                    .arg(QLatin1String(kRankingTable)))
            || !save.exec(QStringLiteral("DELETE FROM temp.%1 WHERE Position > ?1 AND Value IS NOT"
                                         " (SELECT N.Value FROM temp.%1 N WHERE N.Position = ?1)")
                              .arg(QLatin1String(kRankingTable)),
                          {top}))
            return save.failed();
        return save.commit();
    }
    // The days of a period outside its whole years of the books that hold
    // no line of a bill or a purchase add nothing to it (every year there
    // has been, a period begun on a day before the shop's first), so it
    // ranks as those years alone, read a few rows an item.
    const Span span(from, to);
    QDate first = from, last = to;
    if (span.hasYears() && !span.yearsOnly()) {
        const Piece outside = outsideYears(span);
        const Scalar held = save.scalar(outside.sql, outside.values);
        if (!save.ok())
            return save.failed();
        if (held.toInt() == 0) {
            first = span.firstYear;
            last = span.afterYears.addDays(-1);
        }
    }
    const Span years(first, last);
    Cover purchases, sales;
    if (years.yearsOnly()) {
        // Whole years outside which the kept sums hold no line of a bill or
        // a purchase (every year there has been) are read from the kept sums
        // over the whole history, a row an item and unit however many years;
        // other whole years from the kept sums by year.
        bool wholeHistory = false;
        if (!years.oneYear()) {
            const Scalar outside = save.scalar(
                QStringLiteral(
                    "SELECT EXISTS (SELECT 1 FROM SaleItemYears WHERE Year < ?1 AND Lines > 0)"
                    " OR EXISTS (SELECT 1 FROM SaleItemYears WHERE Year >= ?2 AND Lines > 0)"
                    " OR EXISTS (SELECT 1 FROM PurchaseItemYears WHERE Year < ?1"
                    " AND Lines > 0)"
                    " OR EXISTS (SELECT 1 FROM PurchaseItemYears WHERE Year >= ?2"
                    " AND Lines > 0)"),
                years.years());
            if (!save.ok())
                return save.failed();
            wholeHistory = outside.toInt() == 0;
        }
        for (Cover *cover : {&purchases, &sales}) {
            if (wholeHistory)
                cover->add(Term::Totals, {}, 0);
            else
                cover->add(Term::Years, years.years(), 0);
        }
    } else {
        // A period read from the months and the lines may be read as the
        // whole history less the days outside it, where the kept years
        // bound every document.
        const Rows bounds = save.select(QStringLiteral(
            "SELECT (SELECT min(Year) FROM SaleItemYears WHERE Lines > 0),"
            " (SELECT max(Year) FROM SaleItemYears WHERE Lines > 0),"
            " (SELECT min(Year) FROM PurchaseItemYears WHERE Lines > 0),"
            " (SELECT max(Year) FROM PurchaseItemYears WHERE Lines > 0)"));
        if (!save.ok())
            return save.failed();
        const Row row = bounds.first();
        QDate saleFirst, saleAfter, purchaseFirst, purchaseAfter;
        yearsHeld(row.text(0), row.text(1), saleFirst, saleAfter);
        yearsHeld(row.text(2), row.text(3), purchaseFirst, purchaseAfter);
        purchases = periodCover(first, last, purchaseFirst, purchaseAfter, kPurchaseCosts,
                                purchaseDays);
        sales = periodCover(first, last, saleFirst, saleAfter, kSaleCosts, saleDays);
    }
    const bool retail = companyTypeOf(m_businessMode) == CompanyType::Retail;
    if (!rankSummed(save, criterion, retail, purchases, sales, top))
        return save.failed();
    return save.commit();
}

ReportRun StockAnalysis::run(Criterion criterion, const QString &top, const QDate &from,
                             const QDate &to)
{
    ReportRun run;
    const int rows = topOf(top);
    if (rows == 0) {
        run.refusal = ActionResult::refused(QStringLiteral("Please Enter Valid Top Value!"),
                                            QStringLiteral("TxtTop"));
        return run;
    }
    // The ranking is worked out once a search; the list's pages read its
    // places by key.
    run.work = ReportRun::inOneStep([analysis = *this, criterion, from, to, rows]() mutable {
        return analysis.fill(criterion, from, to, rows);
    });
    run.sql = QStringLiteral("SELECT '' AS Sr, Category, ItemCode, Description,"
                             " stockfigure(Purchased) AS pQty, stockfigure(Sold) AS SQty,"
                             " stockfigure(Quantity) AS CQty FROM temp.%1 ORDER BY Position")
                  .arg(QLatin1String(kRankingTable));
    run.wholeOrder = true;
    return run;
}
