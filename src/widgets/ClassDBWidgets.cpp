/*
 * Runs ClassDB's reads and puts the results into combo boxes and tree lists; a null widget is
 * passed over. Where the clear stands decides what a failed read leaves behind: before the read
 * the widget ends up empty, after it the old content stays. Keep that order when changing a
 * function.
 */
#include "core/Numbers.h"
#include "widgets/ClassDBWidgets.h"

#include "core/ClassDB.h"
#include "core/SafeText.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/WindowHelpers.h"

#include <QComboBox>
#include <QTreeWidget>

namespace {

// The list filled and no entry picked: the text stays empty.
void fill(QComboBox *combo, const QStringList &values)
{
    // Adding to an empty combo box makes its first entry current, so the pick is taken back
    // afterwards.
    combo->addItems(values);
    combo->setCurrentIndex(-1);
    if (combo->isEditable())
        combo->setEditText(QString());
}

} // namespace

namespace ClassDBWidgets {

void DistinctRecord(Database &db, const QString &column, const QString &table, QComboBox *combo)
{
    if (!combo)
        return;
    combo->clear();
    if (const auto values = ClassDB(db).DistinctRecord(column, table))
        fill(combo, *values);
}

void addAnyCategoryInCombo(Database &db, int fieldIndex, const QString &sql, QComboBox *combo,
                           const QVariantList &values)
{
    if (!combo)
        return;
    const auto list = ClassDB(db).addAnyCategoryInCombo(fieldIndex, sql, values);
    if (!list)
        return;
    combo->clear();
    fill(combo, *list);
}

void ShowInAListView(Database &db, const QString &sql, QTreeWidget *list,
                     const QVariantList &values)
{
    if (!list)
        return;
    if (trimBlanks(sql).isEmpty()) {
        list->clear();
        return;
    }
    if (const auto rows = ClassDB(db).ShowInAListView(sql, values))
        ShowInAListView(*rows, list);
}

void ShowInAListView(const Rows &rows, QTreeWidget *list)
{
    if (!list || !rows.ok())
        return;
    list->clear();
    const int columns = list->columnCount();
    // The running number takes the first column: eight fields in a list of six columns show only
    // the first five.
    const int shown = qMin(int(rows.columns().size()), columns - 1);

    // The items are gathered first and added in one call, which also hands their ownership to the
    // list.
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const Row row = rows.at(r);
        auto *item = new QTreeWidgetItem;
        item->setText(0, QString::number(r + 1));
        for (int f = 0; f < shown; ++f)
            item->setText(f + 1, ClassDB::valueText(row.value(f)));
        items << item;
    }
    list->addTopLevelItems(items);

    // Each column takes the alignment that the last row's field decides.
    if (!rows.isEmpty()) {
        // One row decides for the whole column: fields 5, 7 and "none" in that order align left.
        // Without rows the alignments stay as they were.
        const Row last = rows.at(rows.size() - 1);
        for (int f = 0; f < shown; ++f)
            ClassFlexGrid::setColumnAlignment(list, f + 1,
                                      Numbers::readsAsNumber(last.value(f)) ? Qt::AlignRight
                                                                            : Qt::AlignLeft);
    }
}

} // namespace ClassDBWidgets
