/*
 * Prints the stored items as a table with a heading per category and a closing count. One SELECT
 * serves both ways of building: lines() loads the rows into a list for the first build(), while
 * the second build() gives the query to a QueryRows source that the table reads from. Both pass
 * their rows through ItemRows, so headings and count follow the same rules, and both get title,
 * columns and page numbers from itemList().
 */
#include "masters/ItemListReport.h"

#include "core/Database.h"
#include "core/RowReads.h"
#include "print/QueryRows.h"

#include <functional>
#include <memory>

namespace {

const QString kWhat = QStringLiteral("The item list could not be read.");

// Both readers take these columns by position, 0 to 4, so a new order here must be matched in
// each. Sorting by category first lets ItemRows open a group whenever the category changes.
QString linesSql()
{
    return QStringLiteral("SELECT Category, ItemCode, Description, Rate, Quantity"
                          " FROM ItemInfo ORDER BY Category, Description, ItemCode");
}

// The printed rows of the lines in their order: a category's heading before
// its first item, and the number of items once every line is read.
class ItemRows
{
public:
    void take(const ItemListReport::Line &line, QList<Print::Table::Row> &rows)
    {
        // The count is tested first because an empty category on the first item would equal the
        // initial m_category and get no heading. Case is ignored, so "Oil" followed by "OIL" stays
        // under one heading.
        if (m_items == 0 || line.category.compare(m_category, Qt::CaseInsensitive) != 0) {
            rows.append({Print::Table::RowKind::Group,
                         {QStringLiteral("Item Category : ") + line.category}});
            m_category = line.category;
        }
        rows.append({Print::Table::RowKind::Detail, {line.itemCode, line.description, line.rate}});
        ++m_items;
    }
    void finish(QList<Print::Table::Row> &rows) const
    {
        rows.append({Print::Table::RowKind::Total,
                     {QStringLiteral("Total Item"), QString::number(m_items), QVariant()}});
    }

private:
    QString m_category;
    qsizetype m_items = 0;
};

// The report around its table, whose rows `fill` gives.
Print::Report itemList(const std::function<void(Print::Table &table)> &fill)
{
    using namespace Print;
    const QString arial = QStringLiteral("Arial");

    Report report(QStringLiteral("Stock List"));
    report.addBand().appendText(QStringLiteral("Item-List"), font(arial, 16, true), Qt::AlignHCenter);

    Table &table = report.addTable({{QStringLiteral("Item Code"), 1800},
                                    {QStringLiteral("Description"), 0, Qt::AlignLeft, -1, true},
                                    {QStringLiteral("Sale Price"), 1600, Qt::AlignRight, 2}});
    table.setFont(font(arial, 9));
    table.setHeaderFill(QColor(0xE0, 0xE0, 0xE0));
    // The callback is used only during this call, so callers may capture their locals by
    // reference.
    fill(table);
    Print::addPageOfPages(report);
    return report;
}

} // namespace

Loaded<QList<ItemListReport::Line>> ItemListReport::lines()
{
    return readEach<Line, QList>(m_db, kWhat, linesSql(), {}, [](const Row &row) -> Line {
        return {row.text(0), row.text(1), row.text(2), row.number(3), row.number(4)};
    });
}

Print::Report ItemListReport::build(const QList<Line> &lines)
{
    return itemList([&lines](Print::Table &table) {
        ItemRows made;
        QList<Print::Table::Row> rows;
        for (const Line &line : lines)
            made.take(line, rows);
        made.finish(rows);
        for (const Print::Table::Row &row : std::as_const(rows)) {
            switch (row.kind) {
            case Print::Table::RowKind::Group:
                table.addGroup(row.cells.value(0).toString());
                break;
            case Print::Table::RowKind::Detail:
                table.addRow(row.cells);
                break;
            case Print::Table::RowKind::Total:
                table.addTotal(row.cells);
                break;
            }
        }
    });
}

Print::Report ItemListReport::build(Database &db)
{
    // Both callbacks share this counter and keep it alive, since rows are still read after this
    // function has returned.
    auto made = std::make_shared<ItemRows>();
    auto source = std::make_shared<Print::QueryRows>(
        db, kWhat, linesSql(), QVariantList(),
        [made](const Statement &read, QList<Print::Table::Row> &rows) {
            made->take({read.text(0), read.text(1), read.text(2), read.number(3), read.number(4)},
                       rows);
        },
        [made](QList<Print::Table::Row> &rows, int) {
            made->finish(rows);
            return false;
        });
    return itemList([&source](Print::Table &table) { table.readFrom(source); });
}
