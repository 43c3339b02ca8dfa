#include "core/TextPrefix.h"

TextPrefix TextPrefix::of(const QString &typed)
{
    QString pattern = typed;
    pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    // Every text that starts with the prefix sorts below the prefix followed
    // by the last character there is.
    return {typed, typed + QString::fromUcs4(U"\U0010FFFF"), pattern + QLatin1Char('%')};
}

QString TextPrefix::condition(const QString &column)
{
    return QStringLiteral("%1 >= ? AND %1 < ? AND %1 LIKE ? ESCAPE '\\'").arg(column);
}
