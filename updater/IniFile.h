#pragma once

#include <QByteArray>
#include <QString>

// A profile file as the desktop reads one: "[section]" lines and "key=value"
// lines, sections and keys found without regard to letter case, the first
// of each taken. A missing file, section or key reads as "".
class IniFile
{
public:
    // The longest value handed out; a longer one arrives cut, as the reader
    // of profile files this mirrors delivers it into its 255-character
    // buffer.
    static constexpr qsizetype MaxValueLength = 254;

    static QString value(const QString &path, const QString &section, const QString &key);
    static QString valueIn(const QByteArray &text, const QString &section, const QString &key);
};
