/*
 * Builds the contents of a report and supplies them to the layout. Bands collect texts, rules and
 * boxes and work out their height from them; tables hold their rows or pull them from a RowSource.
 * Asking rowAt() for a row is what drives the reading, and the rows, the end and any failure go
 * into a Pulled shared by the table's copies. Report::failure() picks that failure up from the
 * body.
 */
#include "print/Report.h"

#include "print/Fonts.h"
#include "print/ReportLayout.h"

#include <QFontMetricsF>

#include <algorithm>

namespace Print {

QFont font(const QString &family, qreal points, bool bold)
{
    QFont result(family);
    result.setPointSizeF(points);
    result.setBold(bold);
    return withDevanagari(result);
}

TextBox &Band::addText(const QRectF &rect, const QString &text, const QFont &font,
                       Qt::Alignment alignment)
{
    // The returned reference points into m_texts, so `grows` or `fill` must be set through it
    // before another text is added, which may move the list.
    m_texts.append(TextBox{rect, text, font, alignment, false, QColor()});
    return m_texts.last();
}

// Places the line below the lowest text, rule or box: with a bottom at 240 and `spaceAbove` 60 it
// starts at 300. A height from setHeight() is not counted. The zero width reaches the right
// margin, and of `alignment` only the horizontal part is used.
TextBox &Band::appendText(const QString &text, const QFont &font, Qt::Alignment alignment,
                          qreal spaceAbove)
{
    qreal bottom = 0;
    for (const TextBox &box : std::as_const(m_texts))
        bottom = std::max(bottom, box.rect.bottom());
    for (const Rule &rule : std::as_const(m_rules))
        bottom = std::max({bottom, rule.line.y1(), rule.line.y2()});
    for (const Box &box : std::as_const(m_boxes))
        bottom = std::max(bottom, box.rect.bottom());
    const qreal lineHeight = QFontMetricsF(twipsFont(font)).lineSpacing();
    return addText(QRectF(0, bottom + spaceAbove, 0, lineHeight), text, font,
                   (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
}

void Band::addRule(const QLineF &line, qreal width)
{
    m_rules.append(Rule{line, width, false});
}

void Band::addRuleAcross(qreal y, qreal width)
{
    // The x values stay 0 because acrossPage makes only y1 matter.
    m_rules.append(Rule{QLineF(0, y, 0, y), width, true});
}

void Band::addBox(const QRectF &rect, const QColor &fill, qreal frame)
{
    m_boxes.append(Box{rect, fill, frame});
}

qreal Band::height() const
{
    qreal bottom = m_height;
    for (const TextBox &box : m_texts)
        bottom = std::max(bottom, box.rect.bottom());
    // A rule's thickness lies half on each side of its line, so one at 300 with width 15 reaches
    // down to 307.5.
    for (const Rule &rule : m_rules)
        bottom = std::max({bottom, rule.line.y1() + rule.width / 2, rule.line.y2() + rule.width / 2});
    for (const Box &box : m_boxes)
        bottom = std::max(bottom, box.rect.bottom());
    return bottom;
}

Table::Table(QList<Column> columns)
    : m_columns(std::move(columns)),
      m_font(Print::font(QStringLiteral("Arial"), 9)),
      m_headerFill(QColor(0xE0, 0xE0, 0xE0))
{
}

void Table::addRow(const QVariantList &cells)
{
    m_rows.append(Row{RowKind::Detail, cells});
}

void Table::addGroup(const QString &heading)
{
    m_rows.append(Row{RowKind::Group, {heading}});
}

void Table::addTotal(const QVariantList &cells)
{
    m_rows.append(Row{RowKind::Total, cells});
}

// The rows a source has given so far, kept for every layout of the table.
struct Table::Pulled
{
    std::shared_ptr<RowSource> source;
    QList<Row> rows;
    bool ended = false;
    QString failure;

    // Reads on until row `i` is there or the source ends; false where it
    // is busy and the caller may wait.
    bool readTo(qsizetype i, bool mayWait)
    {
        // Enough rows a read for a page or two: the first page is laid out
        // as soon as its own rows are read.
        constexpr int kWanted = 64;
        // Repeats until index `i` exists: for row 100, a source giving 64 rows a read is read
        // twice. Rows already there cost no read.
        while (!ended && rows.size() <= i) {
            switch (source->read(rows, kWanted)) {
            case RowSource::Status::More:
                break;
            case RowSource::Status::End:
                end();
                break;
            case RowSource::Status::Busy:
                // Nothing has changed at this point, so the same row can be asked for again later.
                // A caller that cannot wait ends the table here for good, for all its copies.
                if (mayWait)
                    return false;
                fail(source->failure());
                break;
            case RowSource::Status::Failed:
                fail(source->failure());
                break;
            }
        }
        return true;
    }

    void end()
    {
        ended = true;
        // Nothing more is read: the statement behind it goes now.
        source.reset();
    }

    void fail(const QString &why)
    {
        failure = why.isEmpty() ? QStringLiteral("The rest of the report could not be read.") : why;
        // The reason is printed as the last row, so a shortened table shows that it is one;
        // simplified() puts it on one line.
        rows.append(Row{RowKind::Group, {failure.simplified()}});
        end();
    }
};

void Table::readFrom(std::shared_ptr<RowSource> source)
{
    // A fresh state: copies made after this share it, while copies made earlier keep what they
    // had.
    m_pulled = std::make_shared<Pulled>();
    m_pulled->source = std::move(source);
}

// Const although it may read: the rows grow in the shared state behind m_pulled, not in the table
// itself.
Table::RowAt Table::rowAt(qsizetype i, bool mayWait) const
{
    if (!m_pulled)
        return i < m_rows.size() ? RowAt::There : RowAt::Past;
    if (!m_pulled->readTo(i, mayWait))
        return RowAt::NotYet;
    return i < m_pulled->rows.size() ? RowAt::There : RowAt::Past;
}

const Table::Row &Table::row(qsizetype i) const
{
    // The reference lasts only until more rows are read, since the list may then move them.
    return m_pulled ? m_pulled->rows.at(i) : m_rows.at(i);
}

QString Table::failure() const
{
    return m_pulled ? m_pulled->failure : QString();
}

qsizetype Table::rowsRead() const
{
    return m_pulled ? m_pulled->rows.size() : m_rows.size();
}

bool Table::hasHeader() const
{
    return std::any_of(m_columns.begin(), m_columns.end(),
                       [](const Column &column) { return !column.caption.isEmpty(); });
}

QString Table::cellText(const QVariant &value, int column) const
{
    if (!value.isValid() || value.isNull())
        return {};
    // A column number out of range counts as having no decimals set.
    const int decimals = column >= 0 && column < m_columns.size() ? m_columns[column].decimals : -1;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // With 2 decimals, 12.5 prints as "12.50" and the integer 3 as "3.00". Text holding digits
        // is not reformatted, as only the numeric types reach this.
        if (decimals >= 0)
            return QString::number(value.toDouble(), 'f', decimals);
        break;
    default:
        break;
    }
    return value.toString();
}

Report::Report(const QString &caption)
    : m_caption(caption)
{
}

void Report::setPage(const QPageSize &size, QPageLayout::Orientation orientation)
{
    m_pageSize = size;
    m_orientation = orientation;
}

QSizeF Report::paperSize() const
{
    // Taken in the size's own unit, so a size given in inches stays exact.
    QSizeF twips;
    // An 8 by 3.5 inch size gives 11520 by 5040 twips with no detour through millimetres.
    if (m_pageSize.definitionUnits() == QPageSize::Inch) {
        twips = m_pageSize.size(QPageSize::Inch) * TwipsPerInch;
    } else {
        const QSizeF millimetres = m_pageSize.size(QPageSize::Millimeter);
        twips = QSizeF(mm(millimetres.width()), mm(millimetres.height()));
    }
    // The size is defined upright, so landscape swaps width and height after the conversion.
    if (m_orientation == QPageLayout::Landscape)
        twips.transpose();
    return twips;
}

qreal Report::contentWidth() const
{
    return paperSize().width() - m_margins.left() - m_margins.right();
}

QString Report::failure() const
{
    for (const Block &block : m_body) {
        // get_if gives null for a band, so only tables are asked.
        if (const Table *table = std::get_if<Table>(&block); table && !table->failure().isEmpty())
            return table->failure();
    }
    return {};
}

Band &Report::addBand()
{
    // A std::deque does not move its elements when it grows at the end, which keeps the references
    // handed out earlier good.
    return std::get<Band>(m_body.emplace_back(Band()));
}

Table &Report::addTable(QList<Column> columns)
{
    return std::get<Table>(m_body.emplace_back(Table(std::move(columns))));
}

void addPageOfPages(Report &report)
{
    report.pageFooter().appendText(QStringLiteral("Page ") + PageNumber + QStringLiteral(" Of ")
                                       + PageCount,
                                   font(QStringLiteral("Arial"), 8), Qt::AlignHCenter, 60);
}

} // namespace Print
