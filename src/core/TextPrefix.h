#pragma once

#include <QString>
#include <QVariantList>

// The stored texts that start with a typed text, as the range an index on a
// text column serves: `column >= from AND column < below`, under the
// column's NOCASE as every text column compares. A LIKE with an escape takes
// no index on this database; a search that must also match the text exactly
// within the range adds `column LIKE likePattern ESCAPE '\'`.
struct TextPrefix
{
    QString from;        // the text as given
    QString below;       // the text followed by the last character there is
    QString likePattern; // the text then %, its own %, _ and \ escaped by \.

    static TextPrefix of(const QString &typed);

    // `column` starts with the text, the range and the exact match together,
    // for the three values of `values()` in their order.
    static QString condition(const QString &column);
    QVariantList values() const { return {from, below, likePattern}; }
};
