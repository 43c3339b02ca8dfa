#include "print/ReportLayout.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace Print {

namespace {

// Space between a cell's text and the cell's edges.
constexpr qreal CellPadding = 60;
constexpr qreal RowPadding = 30;

QString withoutTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

// The lines `text` takes at `width`: broken at its own line breaks, then
// between words, and inside a word longer than the width.
QStringList wrappedLines(const QString &text, const QFont &font, qreal width)
{
    QStringList lines;
    const QFontMetricsF metrics(font);
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    const QStringList paragraphs = plain.split(QLatin1Char('\n'));
    for (const QString &paragraph : paragraphs) {
        if (metrics.horizontalAdvance(paragraph) <= width) {
            lines << withoutTrailingBlanks(paragraph);
            continue;
        }
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max<qreal>(width, 1));
            lines << withoutTrailingBlanks(paragraph.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return lines;
}

// The lines of a text set into a box: all of them when the box grows, else as
// many as its height holds (at least one), the last one cut short with an
// ellipsis when text is left over.
QStringList fittedLines(const QString &text, const QFont &font, qreal width, qreal height,
                        bool grows)
{
    QStringList lines = wrappedLines(text, font, width);
    if (grows)
        return lines;
    const QFontMetricsF metrics(font);
    const auto room = std::max<qsizetype>(1, qsizetype(std::floor((height + 1) / metrics.lineSpacing())));
    if (lines.size() <= room)
        return lines;
    lines = lines.mid(0, room);
    lines.last() = metrics.elidedText(lines.last() + QStringLiteral(" \u2026"), Qt::ElideRight, width);
    return lines;
}

QString elided(const QString &text, const QFont &font, qreal width)
{
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
    return QFontMetricsF(font).elidedText(withoutTrailingBlanks(line), Qt::ElideRight, width);
}

// The page fields of a text; a count of 0 is not known yet (the pages after
// are still being laid out).
QString withPageFields(QString text, int page, int pages)
{
    text.replace(PageNumber, QString::number(page));
    text.replace(PageCount, pages > 0 ? QString::number(pages) : QStringLiteral("\u2026"));
    return text;
}

} // namespace

// Lays out the report page by page, top to bottom, a band or a table row at
// a time, so that its first pages can be shown before the rest is laid out.
class PageFlow
{
public:
    // `mayWait`: a table whose source cannot be read now stops the flow
    // (waiting()) rather than failing.
    explicit PageFlow(const Report &report, bool mayWait = false)
        : m_report(report),
          m_mayWait(mayWait),
          m_left(report.margins().left()),
          m_width(report.contentWidth())
    {
        m_result.paperSize = report.paperSize();
        m_headerHeight = measuredHeight(report.pageHeader());
        m_footerHeight = measuredHeight(report.pageFooter());
        m_bodyTop = report.margins().top() + m_headerHeight;
        m_bodyBottom = m_result.paperSize.height() - report.margins().bottom() - m_footerHeight;
        startPage();
    }

    bool finished() const { return m_block >= m_report.body().size(); }
    // The pages nothing more goes on: all of them once the body is laid out.
    int wholePages() const
    {
        const int pages = int(m_result.pages.size());
        return finished() ? pages : pages - 1;
    }
    const QSizeF &paperSize() const { return m_result.paperSize; }
    // The last next() found a table's next rows not yet readable.
    bool waiting() const { return m_waiting; }

    // Lays out the body's next band, or the next row of its table.
    void next()
    {
        m_waiting = false;
        if (finished())
            return;
        const Block &block = m_report.body()[m_block];
        if (const Band *band = std::get_if<Band>(&block)) {
            addBand(*band);
            ++m_block;
            return;
        }
        const Table &table = std::get<Table>(block);
        // The row laid out next, and the one a group heading keeps with.
        if (!readable(table, m_row))
            return;
        if (!m_table)
            beginTable(table);
        else if (table.rowAt(m_row) == Table::RowAt::There)
            addRow(table);
        if (table.rowAt(m_row, m_mayWait) == Table::RowAt::Past) {
            m_table.reset();
            m_row = 0;
            ++m_block;
        }
    }

    // Page `index` (from 0) with its page header and footer, their page
    // fields filled in; `pages` is the number of pages, 0 while unknown.
    LaidOutPage placed(int index, int pages) const
    {
        LaidOutPage page = m_result.pages.at(index);
        const qsizetype bodyTexts = page.texts.size();
        placeBand(page, m_report.pageHeader(), m_report.margins().top(), index + 1, pages);
        placeBand(page, m_report.pageFooter(), m_bodyBottom, index + 1, pages);
        // Page bands first, so the body is drawn over them.
        std::rotate(page.texts.begin(), page.texts.begin() + bodyTexts, page.texts.end());
        return page;
    }

    LaidOutReport finish()
    {
        while (!finished())
            next();
        LaidOutReport laidOut;
        laidOut.paperSize = m_result.paperSize;
        const int pages = int(m_result.pages.size());
        for (int i = 0; i < pages; ++i)
            laidOut.pages << placed(i, pages);
        return laidOut;
    }

    void addBand(const Band &band)
    {
        const qreal height = measuredHeight(band);
        if (m_y + height > m_bodyBottom && !atPageTop())
            startPage();
        placeBand(m_result.pages.last(), band, m_y, 0, 0);
        m_y += height;
    }

private:
    // Column places and fonts of one table.
    class TableGeometry
    {
    public:
        TableGeometry(const Table &table, qreal width)
            : body(twipsFont(table.font())),
              bold(body),
              m_lineHeight(QFontMetricsF(body).lineSpacing())
        {
            bold.setBold(true);
            qreal fixed = 0;
            int shared = 0;
            for (const Column &column : table.columns()) {
                if (column.width > 0)
                    fixed += column.width;
                else
                    ++shared;
            }
            const qreal share = shared > 0 ? std::max<qreal>(0, (width - fixed) / shared) : 0;
            qreal x = 0;
            for (const Column &column : table.columns()) {
                const qreal columnWidth = column.width > 0 ? column.width : share;
                lefts << x;
                widths << columnWidth;
                x += columnWidth;
            }
            totalWidth = x;
            m_baseHeight = table.rowHeight() > 0 ? std::max(table.rowHeight(), m_lineHeight)
                                                 : m_lineHeight + 2 * RowPadding;
            m_table = &table;
        }

        qreal lineHeight() const { return m_lineHeight; }
        qreal headerHeight() const { return m_baseHeight + RowPadding; }
        // The offset of a row's first text line from the row's top.
        qreal textTop() const { return (m_baseHeight - m_lineHeight) / 2; }
        qreal textWidth(int column) const { return std::max<qreal>(1, widths[column] - 2 * CellPadding); }

        QStringList cellLines(const Table::Row &row, int column) const
        {
            const QString text = m_table->cellText(row.cells.value(column), column);
            const QFont &cellFont = row.kind == Table::RowKind::Detail ? body : bold;
            if (m_table->columns()[column].wrap && row.kind != Table::RowKind::Group)
                return fittedLines(text, cellFont, textWidth(column), 0, true);
            return {elided(text, cellFont, textWidth(column))};
        }

        qreal rowHeight(const Table::Row &row) const
        {
            if (row.kind == Table::RowKind::Group)
                return m_baseHeight + RowPadding;
            qsizetype lines = 1;
            for (int column = 0; column < widths.size(); ++column) {
                if (m_table->columns()[column].wrap)
                    lines = std::max(lines, cellLines(row, column).size());
            }
            return m_baseHeight + (lines - 1) * m_lineHeight;
        }

        QFont body;
        QFont bold;
        QList<qreal> lefts;
        QList<qreal> widths;
        qreal totalWidth = 0;

    private:
        const Table *m_table = nullptr;
        qreal m_lineHeight;
        qreal m_baseHeight = 0;
    };

    bool atPageTop() const { return m_y <= m_bodyTop; }

    // Whether row `i` of the table, and the row after it where it is a group
    // heading, are read (or known to be past its end); false, waiting, where
    // the source cannot be read now.
    bool readable(const Table &table, qsizetype i)
    {
        Table::RowAt at = table.rowAt(i, m_mayWait);
        if (at == Table::RowAt::There && table.row(i).kind == Table::RowKind::Group)
            at = table.rowAt(i + 1, m_mayWait) == Table::RowAt::NotYet ? Table::RowAt::NotYet
                                                                       : Table::RowAt::There;
        m_waiting = at == Table::RowAt::NotYet;
        return !m_waiting;
    }

    void startPage()
    {
        m_result.pages.append(LaidOutPage());
        m_y = m_bodyTop;
    }

    qreal boxWidth(const QRectF &rect) const
    {
        return rect.width() > 0 ? rect.width() : m_width - rect.left();
    }

    // The lines of a text box and the height they take.
    struct SetText
    {
        QStringList lines;
        qreal height;
    };

    SetText setText(const TextBox &box) const
    {
        const QFont font = twipsFont(box.font);
        const qreal lineHeight = QFontMetricsF(font).lineSpacing();
        SetText set;
        set.lines = fittedLines(box.text, font, boxWidth(box.rect), box.rect.height(), box.grows);
        set.height = std::max(box.rect.height(), set.lines.size() * lineHeight);
        return set;
    }

    qreal measuredHeight(const Band &band) const
    {
        qreal height = band.height();
        for (const TextBox &box : band.texts()) {
            if (box.grows)
                height = std::max(height, box.rect.top() + setText(box).height);
        }
        return height;
    }

    // Places a band with its top at `top`; page > 0 fills in the page fields.
    void placeBand(LaidOutPage &page, const Band &band, qreal top, int pageNumber, int pages) const
    {
        const QPointF origin(m_left, top);
        for (const Box &box : band.boxes())
            page.boxes.append(PlacedBox{box.rect.translated(origin), box.fill, box.frame});
        for (const Rule &rule : band.rules()) {
            const QLineF line = rule.acrossPage
                ? QLineF(0, rule.line.y1(), m_width, rule.line.y1())
                : rule.line;
            page.rules.append(PlacedRule{line.translated(origin), rule.width});
        }
        for (const TextBox &box : band.texts()) {
            TextBox filled = box;
            if (pageNumber > 0)
                filled.text = withPageFields(box.text, pageNumber, pages);
            const SetText set = setText(filled);
            const QFont font = twipsFont(box.font);
            const qreal lineHeight = QFontMetricsF(font).lineSpacing();
            const qreal width = boxWidth(box.rect);
            const QRectF rect(box.rect.topLeft() + origin, QSizeF(width, set.height));
            if (box.fill.isValid())
                page.boxes.append(PlacedBox{rect, box.fill, 0});
            const qreal textHeight = set.lines.size() * lineHeight;
            qreal y = rect.top();
            if (box.alignment & Qt::AlignVCenter)
                y += (rect.height() - textHeight) / 2;
            else if (box.alignment & Qt::AlignBottom)
                y += rect.height() - textHeight;
            for (const QString &line : set.lines) {
                page.texts.append(PlacedText{QRectF(rect.left(), y, width, lineHeight), line, font,
                                             box.alignment & Qt::AlignHorizontal_Mask});
                y += lineHeight;
            }
        }
    }

    void placeTableHeader(const TableGeometry &geometry, const Table &table)
    {
        LaidOutPage &page = m_result.pages.last();
        const qreal height = geometry.headerHeight();
        const QRectF band(m_left, m_y, geometry.totalWidth, height);
        if (table.headerFill().isValid())
            page.boxes.append(PlacedBox{band, table.headerFill(), 0});
        page.rules.append(PlacedRule{QLineF(band.topLeft(), band.topRight()), 15});
        page.rules.append(PlacedRule{QLineF(band.bottomLeft(), band.bottomRight()), 15});
        const qreal textTop = m_y + (height - geometry.lineHeight()) / 2;
        const QList<Column> &columns = table.columns();
        for (int column = 0; column < columns.size(); ++column) {
            const QRectF rect(m_left + geometry.lefts[column] + CellPadding, textTop,
                              geometry.textWidth(column), geometry.lineHeight());
            page.texts.append(PlacedText{rect, elided(columns[column].caption, geometry.bold, rect.width()),
                                         geometry.bold,
                                         columns[column].alignment & Qt::AlignHorizontal_Mask});
        }
        m_y += height;
    }

    void placeRow(const TableGeometry &geometry, const Table &table, const Table::Row &row,
                  qreal height)
    {
        LaidOutPage &page = m_result.pages.last();
        if (row.kind == Table::RowKind::Group) {
            // The heading sits low in its row, leaving space above it.
            const QRectF rect(m_left + CellPadding,
                              m_y + height - geometry.lineHeight() - RowPadding,
                              geometry.totalWidth - 2 * CellPadding, geometry.lineHeight());
            const QString heading = row.cells.value(0).toString();
            page.texts.append(PlacedText{rect, elided(heading, geometry.bold, rect.width()),
                                         geometry.bold, Qt::AlignLeft});
            return;
        }
        if (row.kind == Table::RowKind::Total) {
            page.rules.append(PlacedRule{QLineF(m_left, m_y, m_left + geometry.totalWidth, m_y), 15});
        }
        const QFont &font = row.kind == Table::RowKind::Detail ? geometry.body : geometry.bold;
        const QList<Column> &columns = table.columns();
        for (int column = 0; column < columns.size(); ++column) {
            qreal y = m_y + geometry.textTop();
            for (const QString &line : geometry.cellLines(row, column)) {
                if (!line.isEmpty()) {
                    const QRectF rect(m_left + geometry.lefts[column] + CellPadding, y,
                                      geometry.textWidth(column), geometry.lineHeight());
                    page.texts.append(PlacedText{rect, line, font,
                                                 columns[column].alignment & Qt::AlignHorizontal_Mask});
                }
                y += geometry.lineHeight();
            }
        }
    }

    // A table's heading, where its first row (with the row it keeps with)
    // still fits on the page, else on a new page.
    void beginTable(const Table &table)
    {
        m_table.emplace(table, m_width);
        m_row = 0;
        m_heldHeight.reset();
        m_tableHeader = table.hasHeader() ? m_table->headerHeight() : 0;
        const qreal first = table.rowAt(0) == Table::RowAt::Past ? 0 : keptHeight(table, 0);
        if (m_y + m_tableHeader + first > m_bodyBottom && !atPageTop())
            startPage();
        if (m_tableHeader > 0)
            placeTableHeader(*m_table, table);
        m_rowsTop = m_y;
    }

    // The table's next row, on a new page under the heading again where it
    // no longer fits.
    void addRow(const Table &table)
    {
        const qsizetype i = m_row;
        if (m_y + keptHeight(table, i) > m_bodyBottom && m_y > m_rowsTop) {
            startPage();
            if (m_tableHeader > 0)
                placeTableHeader(*m_table, table);
            m_rowsTop = m_y;
        }
        const qreal height = rowHeight(table, i);
        placeRow(*m_table, table, table.row(i), height);
        m_y += height;
        ++m_row;
    }

    // The height of row `i`, measured once: a group heading measures the
    // row after it, which is laid out next.
    qreal rowHeight(const Table &table, qsizetype i)
    {
        if (m_heldHeight && m_heldHeight->first == i)
            return m_heldHeight->second;
        const qreal height = m_table->rowHeight(table.row(i));
        m_heldHeight = std::make_pair(i, height);
        return height;
    }

    // What must stand together: a group heading with the row after it.
    qreal keptHeight(const Table &table, qsizetype i)
    {
        qreal height = rowHeight(table, i);
        if (table.row(i).kind == Table::RowKind::Group && table.rowAt(i + 1) == Table::RowAt::There)
            height += rowHeight(table, i + 1);
        return height;
    }

    const Report &m_report;
    bool m_mayWait = false;
    bool m_waiting = false;
    LaidOutReport m_result;
    qreal m_left;
    qreal m_width;
    qreal m_headerHeight = 0;
    qreal m_footerHeight = 0;
    qreal m_bodyTop = 0;
    qreal m_bodyBottom = 0;
    qreal m_y = 0;
    // Where the body has got to: its block, and the table row within it.
    size_t m_block = 0;
    qsizetype m_row = 0;
    std::optional<TableGeometry> m_table;
    qreal m_tableHeader = 0;
    qreal m_rowsTop = 0;
    std::optional<std::pair<qsizetype, qreal>> m_heldHeight;
};

QFont twipsFont(const QFont &font)
{
    QFont sized(font);
    qreal points = font.pointSizeF();
    if (points <= 0)
        points = font.pixelSize() * 0.75; // a pixel size taken at 96 dots to the inch
    sized.setPixelSize(std::max(1, qRound(points * 20)));
    // Unhinted, the font measures in proportion to its size on every device.
    sized.setHintingPreference(QFont::PreferNoHinting);
    return sized;
}

LaidOutReport layOut(const Report &report)
{
    return PageFlow(report).finish();
}

PageLayout::PageLayout(const Report &report, Reading reading)
    : m_flow(std::make_unique<PageFlow>(report, reading == Reading::MayWait))
{
}

PageLayout::~PageLayout() = default;

void PageLayout::layOutTo(int index)
{
    while (!m_flow->finished() && m_flow->wholePages() <= index) {
        m_flow->next();
        if (m_flow->waiting())
            return;
    }
}

void PageLayout::layOutFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!m_flow->finished() && clock.elapsed() < milliseconds) {
        m_flow->next();
        if (m_flow->waiting())
            return;
    }
}

bool PageLayout::waiting() const
{
    return m_flow->waiting();
}

bool PageLayout::finished() const
{
    return m_flow->finished();
}

int PageLayout::pages() const
{
    return m_flow->wholePages();
}

QSizeF PageLayout::paperSize() const
{
    return m_flow->paperSize();
}

LaidOutPage PageLayout::page(int index) const
{
    return m_flow->placed(index, finished() ? pages() : 0);
}

} // namespace Print
