#include "masters/ItemListReport.h"

#include "core/Database.h"
#include "core/RowReads.h"

Loaded<QList<ItemListReport::Line>> ItemListReport::lines()
{
    return readEach<Line, QList>(
        m_db, QStringLiteral("The item list could not be read."),
        QStringLiteral("SELECT Category, ItemCode, Description, Rate, Quantity"
                       " FROM ItemInfo ORDER BY Category, Description, ItemCode"),
        {}, [](const Row &row) -> Line {
            return {row.text(0), row.text(1), row.text(2), row.number(3), row.number(4)};
        });
}

Print::Report ItemListReport::build(const QList<Line> &lines)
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
    bool first = true;
    QString category;
    for (const Line &line : lines) {
        if (first || line.category.compare(category, Qt::CaseInsensitive) != 0) {
            table.addGroup(QStringLiteral("Item Category : ") + line.category);
            category = line.category;
            first = false;
        }
        table.addRow({line.itemCode, line.description, line.rate});
    }
    table.addTotal({QStringLiteral("Total Item"), QString::number(lines.size()), QVariant()});

    Print::addPageOfPages(report);
    return report;
}
