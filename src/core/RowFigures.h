#pragma once

#include "core/Database.h"
#include "core/Numbers.h"

#include <vector>

// The figures of one field over rows read, for a total worked out from the
// rows a grid or a list shows (AmountRules::columnTotal) rather than from
// its cells. A field stored as text counts by its leading number, as a
// typed amount is read; Null counts 0.
inline std::vector<double> fieldFigures(const Rows &rows, int field)
{
    std::vector<double> figures;
    figures.reserve(size_t(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const Row row = rows.at(r);
        const QVariant value = row.value(field);
        figures.push_back(value.typeId() == QMetaType::QString ? Numbers::leadingNumber(row.text(field))
                                                               : row.number(field));
    }
    return figures;
}
