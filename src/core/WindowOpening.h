#pragma once

#include <QString>
#include <QVariantMap>

// A window to open by its registered name and the values to hand it
// (OpenValue): what a rule decides a link leads to, apart from opening it,
// so the rule is tested without a window. No name: the link leads nowhere.
struct WindowOpening
{
    QString window;
    QVariantMap values;
    // Why a link leads nowhere, where the user is to be told more than that
    // the document is not available ("A sale return opens from the sale
    // return window.").
    QString whyNothing = {};

    bool opensNothing() const { return window.isEmpty(); }
    bool operator==(const WindowOpening &) const = default;
};
