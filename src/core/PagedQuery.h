#pragma once

#include "core/KeysetOrder.h"

#include <QString>
#include <QVariantList>

#include <optional>

// A list's query as an open-ended paged list reads it: one SELECT with its
// own ORDER BY and no LIMIT, its values bound to its ? marks in order, and,
// where each row has a place of its own in that order, how a page reads on
// after the last row read (KeysetOrder) instead of by OFFSET.
struct PagedQuery
{
    QString sql;
    QVariantList values = {};
    std::optional<KeysetOrder> readOn = {};
};
