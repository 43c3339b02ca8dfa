/*
 * Gathers the counts, keys and document lists of a merge and lays them out as one plain text. The
 * merge raises a table's counters and key lists through the reference table() hands out, while
 * documents and notes go into lists of their own. text() only reads all this, so it can be called
 * at any point and shows what has been recorded so far. Its sections run from the counts through
 * the notes and named documents to the row keys, and a section with nothing in it leaves out its
 * heading too.
 */
#include "maintenance/merge/MergeReport.h"

#include <utility>

namespace {

constexpr qsizetype kKeysPerLine = 8;

} // namespace

// The name is matched exactly, case included, so two spellings make two entries. The reference
// points into a vector: a later call that adds a table may move the entries and leave it dangling,
// so fetch it again rather than keep it.
MergeReport::Table &MergeReport::table(const QString &name)
{
    for (Table &table : m_tables) {
        if (table.name == name)
            return table;
    }
    Table added;
    added.name = name;
    m_tables.push_back(added);
    return m_tables.back();
}

// Unlike table(), this adds no entry: a table never named gives null. The pointer lasts only until
// another table is added.
const MergeReport::Table *MergeReport::find(const QString &name) const
{
    for (const Table &table : m_tables) {
        if (table.name == name)
            return &table;
    }
    return nullptr;
}

// Replaced rows are not counted, so a merge that only replaced values gives 0 here.
qint64 MergeReport::added() const
{
    qint64 total = 0;
    for (const Table &table : m_tables)
        total += table.added;
    return total;
}

QString MergeReport::text() const
{
    const auto row = [](const QString &name, const QString &added, const QString &replaced,
                        const QString &kept, const QString &equal) {
        // Padding never cuts: a name longer than 20 characters pushes its own counts to the right.
        return name.leftJustified(20) + added.rightJustified(10) + replaced.rightJustified(10)
            + kept.rightJustified(10) + equal.rightJustified(10);
    };
    QStringList lines;
    lines << row(QStringLiteral("Table"), QStringLiteral("Added"), QStringLiteral("Replaced"),
                 QStringLiteral("Kept"), QStringLiteral("Equal"));
    for (const Table &table : m_tables)
        lines << row(table.name, QString::number(table.added), QString::number(table.replaced),
                     QString::number(table.kept), QString::number(table.equal));
    lines << QString();
    // Only these two kinds altered this file's documents; the other two kept its own. The test
    // comes first below, so one document brought in with no row added rules out the sentences that
    // say nothing was added.
    const bool changed = !since(Since::BroughtIn).isEmpty() || !since(Since::Removed).isEmpty();
    if (added() == 0 && changed)
        lines << QStringLiteral("Nothing new was added: documents changed or removed at the"
                                " other counter are named below.");
    else if (added() == 0 && m_leftOut.isEmpty())
        lines << QStringLiteral("Nothing was added: the open database already held every row "
                                "of the other file.");
    else if (added() == 0)
        lines << QStringLiteral("Nothing was added: the open database already held every row "
                                "of the other file but the documents left out below.");
    for (const QString &note : m_notes)
        lines << note;
    // The sections print in this order. A new kind of Since needs a heading here, or it is never
    // shown, and a larger m_since, which is indexed by the kind's number.
    const std::pair<Since, const char *> headings[] = {
        {Since::BroughtIn, "Changed at the other counter since the files parted, brought in in"
                           " place of this file's:"},
        {Since::Removed, "Removed at the other counter since the files parted, removed here"
                         " too:"},
        {Since::ChangedAtBoth, "Changed at both counters since the files parted: this file's"
                               " kept; enter what should stand (what differs is named below"
                               " each):"},
        {Since::NotTaken, "Changed or removed at the other counter since the files parted,"
                          " kept here as it stands:"},
    };
    for (const auto &[kind, heading] : headings) {
        if (since(kind).isEmpty())
            continue;
        lines << QString() << QLatin1String(heading);
        for (const QString &document : since(kind))
            lines << QStringLiteral("  ") + document;
    }
    if (!m_leftOut.isEmpty()) {
        lines << QString()
              << QStringLiteral("Left out, as the document they belong to was removed here"
                                " (nothing of them came in; enter them again if they should"
                                " stand):");
        for (const QString &document : m_leftOut)
            lines << QStringLiteral("  ") + document;
    }
    if (!m_sharedInvoices.empty()) {
        lines << QString()
              << QStringLiteral("Purchases of the other file on a supplier's invoice this file"
                                " already held (both kept, each saves as it is):");
        // All five values go in with one arg call, so a percent sign and digit inside a supplier's
        // name is not taken for a placeholder.
        for (const SharedInvoice &shared : m_sharedInvoices)
            lines << QStringLiteral("  Invoice %1 of %2: the other file's purchase %3, here"
                                    " purchase %4, beside purchase %5")
                         .arg(shared.invoice, shared.supplier, shared.theirs, shared.here,
                              shared.heldHere);
    }

    const auto keys = [&lines, this](const QString &heading, QStringList Table::*list) {
        bool headed = false;
        for (const Table &table : m_tables) {
            if ((table.*list).isEmpty())
                continue;
            if (!headed) {
                lines << QString() << heading;
                headed = true;
            }
            // A few keys a line, so that thousands of them stay readable.
            const QStringList &all = table.*list;
            // With 20 keys, from is 0, 8 and 16, giving lines of 8, 8 and 4 keys, as mid stops at
            // the list's end. Only the first carries the table's name.
            for (qsizetype from = 0; from < all.size(); from += kKeysPerLine) {
                const QString keys = all.mid(from, kKeysPerLine).join(QStringLiteral("; "));
                lines << (from == 0 ? QStringLiteral("  %1: %2").arg(table.name, keys)
                                    : QStringLiteral("    ") + keys);
            }
        }
    };
    keys(QStringLiteral("Replaced by the other file's values:"), &Table::replacedKeys);
    keys(QStringLiteral("Kept as in the open database (the other file's values differ and were "
                        "not taken over):"),
         &Table::keptKeys);
    return lines.join(QLatin1Char('\n'));
}
