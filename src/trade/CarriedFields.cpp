/*
 * Turns a policy's list of carried fields into SQL text, bound values, range checks, grid cells
 * and grid columns. The order of that list ties the functions together: `selected` names the
 * columns in it, `read` steps through a row in it, and `cells` and `listed` line up by it. Between
 * these steps the values sit in a NamedFields keyed by column name, a QString for a text and an
 * optional double for a figure.
 */
#include "trade/CarriedFields.h"

#include "core/Numbers.h"
#include "core/SafeText.h"

#include <algorithm>
#include <numeric>

namespace Carried {

QString selected(const QList<CarriedField> &fields, const QString &alias)
{
    QString columns;
    // Each column brings its own leading comma, so an empty list adds nothing and the select it
    // follows stays valid.
    for (const CarriedField &field : fields)
        columns += QStringLiteral(", ") + alias + QLatin1Char('.') + field.column;
    return columns;
}

namespace {

void written(const QList<CarriedField> &fields, const NamedFields &held, QStringList &columns,
             QVariantList &values)
{
    for (const CarriedField &field : fields) {
        columns << field.column;
        // The field's kind, not the value's, decides which alternative is looked for below; a
        // value of the other kind counts as not held.
        const FieldValue value = held.value(field.column);
        if (!field.figure) {
            const auto *text = std::get_if<QString>(&value);
            values << (text ? trimBlanks(*text) : QString());
        } else {
            const auto *figure = std::get_if<std::optional<double>>(&value);
            // Two tests: the pointer says the value is a figure at all, the optional says it was
            // filled in. A figure of 0 is therefore stored as 0, not as NULL.
            values << (figure && *figure ? QVariant(**figure) : QVariant());
        }
    }
}

} // namespace

Insert insert(const QString &table, QStringList columns, QVariantList values,
              const QList<CarriedField> &fields, const NamedFields &held)
{
    // This must come before the marks are counted: 6 own columns and 2 carried ones need 8 marks.
    written(fields, held, columns, values);
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return {QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            std::move(values)};
}

NamedFields read(const QList<CarriedField> &fields, const Row &row, int first)
{
    NamedFields carried;
    // Positions count from 0. With `first` 6 the second field is read from column 7, so the select
    // must list the fields last and in the same order.
    int column = first;
    for (const CarriedField &field : fields) {
        if (!field.figure)
            carried.insert(field.column, row.text(column));
        else if (row.isNull(column))
            carried.insert(field.column, std::optional<double>());
        else
            carried.insert(field.column, std::optional<double>(row.number(column)));
        ++column;
    }
    return carried;
}

std::optional<ActionResult> refusal(const QList<CarriedField> &fields, const NamedFields &held,
                                    const QList<TradeFrame> &frames)
{
    for (const CarriedField &field : fields) {
        if (!field.figure)
            continue;
        std::optional<double> figure;
        // The figure stays empty when the column is missing, holds a text or was left blank, and
        // all three pass unchecked.
        if (const auto found = held.constFind(field.column); found != held.cend())
            if (const auto *typed = std::get_if<std::optional<double>>(&*found))
                figure = *typed;
        if (!figure)
            continue;
        if (std::optional<ActionResult> refused = NumberRanges::refusal(
                *figure, *field.figure, NumberRanges::validMessage(captionOf(frames, field.box)),
                QString::fromLatin1(field.box)))
            return refused;
    }
    return std::nullopt;
}

QString captionOf(const QList<TradeFrame> &frames, const char *box)
{
    // Names are compared by their characters, not by address; the first box of that name wins.
    for (const TradeFrame &frame : frames)
        for (const TradeBox &placed : frame.boxes)
            if (qstrcmp(placed.name, box) == 0) {
                QString caption = placed.caption;
                caption.remove(QLatin1Char('&'));
                caption = caption.trimmed();
                // Trimmed before this test so that a blank after the colon does not hide it, and
                // again after it for a blank before the colon: "Remark :" becomes "Remark " and
                // then "Remark".
                if (caption.endsWith(QLatin1Char(':')))
                    caption.chop(1);
                return caption.trimmed();
            }
    return {};
}

QStringList cells(const QList<CarriedField> &fields, const NamedFields &held)
{
    QStringList cells;
    for (const CarriedField &field : fields) {
        const FieldValue value = held.value(field.column);
        if (const auto *text = std::get_if<QString>(&value))
            cells << *text;
        else if (const auto &figure = std::get<std::optional<double>>(value))
            cells << Numbers::numberText(*figure);
        else
            cells << QString();
    }
    return cells;
}

TradeList listed(TradeList list, const QList<CarriedField> &fields,
                 const QList<TradeFrame> &frames)
{
    if (fields.isEmpty())
        return list;
    for (const CarriedField &field : fields)
        list.captions << captionOf(frames, field.box);
    if (!list.widths.isEmpty())
        list.widths << QList<int>(fields.size(), kWidth);
    if (!list.shares.isEmpty()) {
        // Sum and minimum are taken before the new shares join the list. Shares 3 and 1 with two
        // fields: the sum is 4, each field gets 1, the scale is 4 / 6, and the result 2, 0.67,
        // 0.67, 0.67 adds up to 4 again.
        const double before = std::accumulate(list.shares.cbegin(), list.shares.cend(), 0.0);
        const double share = *std::min_element(list.shares.cbegin(), list.shares.cend());
        list.shares << QList<double>(fields.size(), share);
        const double scale = before / (before + share * double(fields.size()));
        for (double &each : list.shares)
            each *= scale;
    }
    return list;
}

} // namespace Carried
