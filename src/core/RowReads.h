#pragma once

#include "core/Database.h"
#include "core/Loaded.h"

#include <optional>
#include <vector>

// A read whose rows a store makes into its own structs: the rows read once,
// each made by `make(row)`, a failed read carried as it came. What a store
// reads apart is its statement and its `make`, never the loop around them.

// Every row of the read, made in order, in a std::vector or the list named
// (readEach<Line, QList>).
template<typename T, template<typename...> class List = std::vector, typename Make>
Loaded<List<T>> readEach(Database &db, const QString &what, const QString &sql,
                         const QVariantList &values, Make make)
{
    const Loaded<Rows> rows = db.read(what, sql, values);
    if (!rows.ok())
        return rows.template failure<List<T>>();
    List<T> made;
    made.reserve(static_cast<typename List<T>::size_type>(rows->size()));
    for (int r = 0; r < rows->size(); ++r)
        made.push_back(make(rows->at(r)));
    return made;
}

// The first row of the read, made; none when it gives no row.
template<typename T, typename Make>
Loaded<std::optional<T>> readFirst(Database &db, const QString &what, const QString &sql,
                                   const QVariantList &values, Make make)
{
    const Loaded<Rows> rows = db.read(what, sql, values);
    if (!rows.ok())
        return rows.template failure<std::optional<T>>();
    if (rows->isEmpty())
        return std::optional<T>();
    return std::optional<T>(make(rows->first()));
}
