/*
 * Looks up one value in profile text, going line by line and stopping at the first match. value()
 * loads the file and hands its bytes to valueIn(), which tracks whether the wanted section is open
 * and passes a match through unquoted() and then cut(). Nothing is kept between calls, so each
 * lookup reads the file anew.
 */
#include "IniFile.h"

#include <QFile>
#include <QList>

namespace {

QString cut(const QString &text)
{
    if (text.size() <= IniFile::MaxValueLength)
        return text;
    qsizetype length = IniFile::MaxValueLength;
    // Never keep half of a character that takes two UTF-16 units.
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

QString unquoted(const QString &text)
{
    if (text.size() >= 2 && text.front() == text.back()
        && (text.front() == u'"' || text.front() == u'\''))
        return text.mid(1, text.size() - 2);
    return text;
}

} // namespace

QString IniFile::value(const QString &path, const QString &section, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return valueIn(file.readAll(), section, key);
}

QString IniFile::valueIn(const QByteArray &text, const QString &section, const QString &key)
{
    if (section.isEmpty() || key.isEmpty())
        return QString();
    bool inSection = false;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray &raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // Without a closing bracket the rest of the line is the name, so "[Update" still opens
            // Update.
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            // Only the first section of a name is read, as the desktop does.
            if (inSection)
                return QString();
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        // Splits at the first equals sign only, so an address ending in "?a=b" stays whole in the
        // value.
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        if (line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return cut(unquoted(line.mid(equals + 1).trimmed()));
    }
    return QString();
}
