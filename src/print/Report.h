#pragma once

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <deque>
#include <memory>
#include <variant>

// What a printed report holds, before it is laid out on pages: the page, a
// page header and footer repeated on every page, and a body of bands (texts,
// rules and boxes at fixed places) and tables (columns and rows) that flow
// down the pages in the order they were added.
//
// Every length is in twips, 1440 to the inch, measured from the top-left
// corner of the band it belongs to; a band's left edge is the page's left
// margin. Fonts are given in points.
namespace Print {

constexpr qreal TwipsPerInch = 1440;
constexpr qreal inches(qreal value) { return value * TwipsPerInch; }
constexpr qreal mm(qreal value) { return value * TwipsPerInch / 25.4; }

// Written into a text of the page header or footer, these become the page's
// number and the number of pages: "Page {page} Of {pages}".
inline const QString PageNumber = QStringLiteral("{page}");
inline const QString PageCount = QStringLiteral("{pages}");

class Report;
// "Page 1 Of 3" centred in the page footer, in 8-point Arial, as every list
// and order print numbers its pages.
void addPageOfPages(Report &report);

// A font by family ("Arial", "Times New Roman", "Verdana") and size in points,
// falling back on the Devanagari family for Hindi text (print/Fonts.h).
QFont font(const QString &family, qreal points, bool bold = false);

// A text placed in a band. Its text wraps at the box's width; lines that do
// not fit the box's height are left out and the last shown line ends in an
// ellipsis, unless the box grows, in which case it gets as tall as its text.
struct TextBox
{
    QRectF rect; // a width of 0 or less reaches the right margin
    QString text;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool grows = false;
    QColor fill; // a shaded background over the whole box; none when invalid
};

// A straight line; acrossPage draws it at line.y1() from margin to margin.
struct Rule
{
    QLineF line;
    qreal width = 15;
    bool acrossPage = false;
};

// A rectangle, framed (frame > 0) and/or filled.
struct Box
{
    QRectF rect;
    QColor fill;
    qreal frame = 15;
};

// A block of texts, rules and boxes at fixed places, kept together on one
// page. Its height is at least setHeight() and reaches below everything it
// holds (a growing text box can make it taller still).
class Band
{
public:
    TextBox &addText(const QRectF &rect, const QString &text, const QFont &font,
                     Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
    // A text line across the whole width, under everything the band holds so
    // far, `spaceAbove` twips below it.
    TextBox &appendText(const QString &text, const QFont &font,
                        Qt::Alignment alignment = Qt::AlignLeft, qreal spaceAbove = 0);
    void addRule(const QLineF &line, qreal width = 15);
    // A rule across the whole width at `y`.
    void addRuleAcross(qreal y, qreal width = 15);
    void addBox(const QRectF &rect, const QColor &fill = {}, qreal frame = 15);
    void setHeight(qreal height) { m_height = height; }

    // The height before any text grows.
    qreal height() const;
    bool isEmpty() const { return m_texts.isEmpty() && m_rules.isEmpty() && m_boxes.isEmpty(); }
    const QList<TextBox> &texts() const { return m_texts; }
    const QList<Rule> &rules() const { return m_rules; }
    const QList<Box> &boxes() const { return m_boxes; }

private:
    QList<TextBox> m_texts;
    QList<Rule> m_rules;
    QList<Box> m_boxes;
    qreal m_height = 0;
};

struct Column
{
    QString caption;
    qreal width = 0; // 0 shares out what the other columns leave of the width
    Qt::Alignment alignment = Qt::AlignLeft;
    int decimals = -1; // a number cell is printed with this many decimals; -1 as it comes
    bool wrap = false; // long text wraps onto more lines; otherwise it is cut short with an ellipsis
};

class RowSource;

// Rows under a heading of column captions, which is repeated at the top of
// every page the table runs onto (no heading when every caption is empty).
// A group row is a bold heading across the table, kept on the page of the
// row after it; a total row is bold under a rule.
//
// A table holds the rows added to it, or reads them from a RowSource as its
// pages are laid out (a report of years whose first page shows before the
// rest is read). Rows read are kept, shared by the table's copies, so the
// preview, the print and the PDF of one report show the same rows, read
// once.
class Table
{
public:
    enum class RowKind { Detail, Group, Total };
    struct Row
    {
        RowKind kind = RowKind::Detail;
        QVariantList cells; // a group row's heading is its first cell
    };

    explicit Table(QList<Column> columns);

    void addRow(const QVariantList &cells);
    void addGroup(const QString &heading);
    void addTotal(const QVariantList &cells);
    // Its rows come from `source`, read only as far as they are laid out;
    // rows added besides are not printed.
    void readFrom(std::shared_ptr<RowSource> source);

    // Whether row `i` (from 0) is there: read from the source as far as
    // that where the table has one. NotYet where the source cannot be read
    // now and `mayWait` (another piece of work holds the database); without
    // `mayWait` such a source fails. A failed source ends the table with a
    // row that says why.
    enum class RowAt { There, Past, NotYet };
    RowAt rowAt(qsizetype i, bool mayWait = false) const;
    // Row `i`, once rowAt(i) has given There.
    const Row &row(qsizetype i) const;
    // Why the source's rows could not all be read; empty while they could.
    QString failure() const;
    // The rows there so far: every row added, or those read from the source.
    qsizetype rowsRead() const;

    // The body font; the heading, group and total rows use it in bold.
    void setFont(const QFont &font) { m_font = font; }
    // A fixed least height of a row in twips; 0 fits the row to its font.
    void setRowHeight(qreal height) { m_rowHeight = height; }
    // The shade behind the column captions; an invalid colour for none.
    void setHeaderFill(const QColor &fill) { m_headerFill = fill; }

    const QList<Column> &columns() const { return m_columns; }
    const QList<Row> &rows() const { return m_rows; }
    const QFont &font() const { return m_font; }
    qreal rowHeight() const { return m_rowHeight; }
    const QColor &headerFill() const { return m_headerFill; }
    bool hasHeader() const;

    // A cell as it is printed in column `column`.
    QString cellText(const QVariant &value, int column) const;

private:
    struct Pulled;

    QList<Column> m_columns;
    QList<Row> m_rows;
    std::shared_ptr<Pulled> m_pulled;
    QFont m_font;
    qreal m_rowHeight = 0;
    QColor m_headerFill;
};

// Where a table's rows come from when they are read as its pages are laid
// out: each read() hands on the next rows in order.
class RowSource
{
public:
    enum class Status {
        More,   // rows were appended, and more may follow
        End,    // every row is read (the last ones may have been appended)
        Busy,   // nothing can be read now; ask again later
        Failed, // the rest cannot be read: failure() says why
    };
    virtual ~RowSource() = default;
    // Appends at least one row where it gives More, about `wanted` at most.
    virtual Status read(QList<Table::Row> &rows, int wanted) = 0;
    // Why it failed, or why it is busy.
    virtual QString failure() const = 0;
};

using Block = std::variant<Band, Table>;

class Report
{
public:
    // The caption names the preview window and the PDF ("Stock List").
    explicit Report(const QString &caption = {});

    const QString &caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }

    // A4 portrait with half-inch margins unless set. Custom sizes:
    // QPageSize(QSizeF(8, 3.5), QPageSize::Inch, "Cheque").
    void setPage(const QPageSize &size,
                 QPageLayout::Orientation orientation = QPageLayout::Portrait);
    void setMargins(const QMarginsF &twips) { m_margins = twips; }
    const QPageSize &pageSize() const { return m_pageSize; }
    QPageLayout::Orientation orientation() const { return m_orientation; }
    const QMarginsF &margins() const { return m_margins; }
    // The paper, turned as printed, in twips.
    QSizeF paperSize() const;
    // The width between the margins, in twips.
    qreal contentWidth() const;

    Band &pageHeader() { return m_pageHeader; }
    Band &pageFooter() { return m_pageFooter; }
    const Band &pageHeader() const { return m_pageHeader; }
    const Band &pageFooter() const { return m_pageFooter; }

    // The body, in order; references stay valid while blocks are added.
    Band &addBand();
    Table &addTable(QList<Column> columns);
    const std::deque<Block> &body() const { return m_body; }
    // Why a table's rows could not all be read (the first such table's);
    // empty while every row read could be.
    QString failure() const;

private:
    QString m_caption;
    QPageSize m_pageSize{QPageSize::A4};
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_margins{720, 720, 720, 720};
    Band m_pageHeader;
    Band m_pageFooter;
    std::deque<Block> m_body;
};

} // namespace Print
