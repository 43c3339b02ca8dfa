#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "core/NamedFields.h"
#include "core/NumberRanges.h"
#include "trade/TradeBox.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// A field a line carries as typed, which its store keeps and gives back but
// never works with: its box in a frame of the window, the lines table's
// column that keeps it, and the range of a figure (a text when none). The
// entry and the stored lines hold it by its column in their NamedFields
// (`carried`); a new such field is a row of its kind's policy, its box in
// the policy's frame and its place in the tab order, and its column at the
// end of the lines table in the schema.
struct CarriedField
{
    const char *box;
    QString column;
    std::optional<NumberRanges::Kind> figure = {};
};

// How every store writes, reads back and checks the fields its kind's
// policy adds to a line. Every column name is a fixed text of a policy;
// every value is bound.
namespace Carried {

// ", p.A, p.B": the columns of the fields, each under `alias`, to follow
// the others of a select.
QString selected(const QList<CarriedField> &fields, const QString &alias);
// The insert of a line into `table`: its own columns and values, then the
// fields': a text trimmed, an empty figure as NULL, a field the line does
// not hold as an empty text or NULL.
struct Insert
{
    QString sql;
    QVariantList values;
};
Insert insert(const QString &table, QStringList columns, QVariantList values,
              const QList<CarriedField> &fields, const NamedFields &held);
// The fields of a row read by `selected`, from column `first` on: a NULL
// figure is none.
NamedFields read(const QList<CarriedField> &fields, const Row &row, int first);
// The first figure out of its range: "Please enter a valid " and its box's
// caption among `frames`, the focus on the box; an empty box holds.
std::optional<ActionResult> refusal(const QList<CarriedField> &fields, const NamedFields &held,
                                    const QList<TradeFrame> &frames);
// The caption of a box of the frames, without its key mark or colon:
// "Re&mark :" is "Remark".
QString captionOf(const QList<TradeFrame> &frames, const char *box);

// The cells a grid shows of the fields a line holds, after its own: a text
// as held, a figure as Numbers::numberText, none (or a field not held) an
// empty cell.
QStringList cells(const QList<CarriedField> &fields, const NamedFields &held);
// `list` with a column for each field after its own, captioned as its box
// is among `frames`: where the list gives widths, `kWidth` twips wide;
// where it shares its width, each field takes the share of the list's
// narrowest column and every share is scaled so that together they take
// the width the list's own took.
constexpr int kWidth = 1000;
TradeList listed(TradeList list, const QList<CarriedField> &fields,
                 const QList<TradeFrame> &frames);

} // namespace Carried
