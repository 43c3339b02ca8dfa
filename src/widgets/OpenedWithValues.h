#pragma once

#include "core/OpenValue.h"

#include <QLatin1String>
#include <QList>
#include <QVariantMap>

// A window that takes values from whoever opens it by name (the report kind
// of a report list, the party of the ship-to window, a purchase to show). The
// window registry hands them over at every open: right after it makes the
// window and before showing it, and each time it brings the open window
// forward, with the values of that call (empty when the opener gives none).
// The window names the values it takes; the registry hands it no other (a
// test build fails on one, see WindowRegistry::setUndeclaredValueReport).
class OpenedWithValues
{
public:
    virtual ~OpenedWithValues() = default;
    // The names, from OpenValue, of the values the window takes.
    virtual QList<QLatin1String> valuesTaken() const = 0;
    virtual void openWith(const QVariantMap &values) = 0;
};
