/*
 * Narrows two indexes past the spaces and copies once; SafeText cleans what that leaves.
 */
#include "core/SafeText.h"

#include <algorithm>

QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

QString SafeText(QString &value, bool clean)
{
    if (value.isNull())
        return QStringLiteral("");
    value = trimBlanks(value);
    if (!clean)
        return value;
    QString result = value;
    result.replace(u'\'', u'`');
    result.remove(u'[');
    result.remove(u'"');
    return result;
}

QString cutToLength(const QString &text, qsizetype maxLength)
{
    // QString::left gives the whole text for a negative length, hence the floor of 0.
    QString cut = text.left(std::max<qsizetype>(0, maxLength));
    // One letter and an emoji (3 units) cut to 2 end in half a pair; 1 unit stays.
    if (!cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}
