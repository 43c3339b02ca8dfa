#include "core/KeptTables.h"

#include "core/Database.h"
#include "core/Postings.h"
#include "core/Schema.h"

#include <algorithm>

namespace KeptTables {

bool refill(Save &save, const Schema::Kept &kept)
{
    if (kept.table == QLatin1String("PostingTotals"))
        return Postings::rebuildTotals(save);
    return save.exec(QStringLiteral("DELETE FROM ") + kept.table) && save.exec(kept.fill);
}

bool emptyTables(Save &save, const QStringList &tables)
{
    // The triggers on the tables to be emptied, by the kept table they feed.
    std::vector<const Schema::Kept *> followers;
    QStringList setAside;
    for (const QString &table : tables) {
        const Rows triggers =
            save.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'"
                                       " AND tbl_name = ? COLLATE NOCASE"),
                        {table});
        if (!triggers.ok())
            return false;
        for (int i = 0; i < triggers.size(); ++i) {
            const QString name = triggers.at(i).text(0);
            const QString made = QStringLiteral("TRIGGER IF NOT EXISTS %1 ").arg(name);
            for (const Schema::Kept &kept : Schema::kept()) {
                const bool feeds = std::any_of(
                    kept.statements.begin(), kept.statements.end(),
                    [&made](const QString &statement) { return statement.contains(made); });
                if (!feeds)
                    continue;
                setAside << name;
                if (std::find(followers.begin(), followers.end(), &kept) == followers.end())
                    followers.push_back(&kept);
            }
        }
    }
    setAside.removeDuplicates();
    for (const QString &name : setAside) {
        if (!save.exec(QStringLiteral("DROP TRIGGER ") + Schema::quoteName(name)))
            return false;
    }
    for (const QString &table : tables) {
        if (!save.exec(QStringLiteral("DELETE FROM ") + Schema::quoteName(table)))
            return false;
    }
    for (const Schema::Kept *kept : followers) {
        if (!refill(save, *kept))
            return false;
        for (const QString &statement : kept->statements) {
            if (!save.exec(statement))
                return false;
        }
    }
    return true;
}

} // namespace KeptTables
