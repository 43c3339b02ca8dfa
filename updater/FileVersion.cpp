#include "FileVersion.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The marker is joined at run time so that this program's own bytes never
// hold it whole: a search of the updater itself finds no version.
const QByteArray &markerBytes()
{
    static const QByteArray bytes = QByteArray("TESSELIN_FILE") + "_VERSION=";
    return bytes;
}

// The longest version text after the marker: four numbers of five digits and
// three dots.
constexpr qsizetype LongestNumbers = 4 * 5 + 3;

enum class Parse { Found, NotVersion, NeedMore };

Parse parseNumbers(QByteArrayView text, bool atEnd, FileVersion::Numbers &numbers)
{
    qsizetype at = 0;
    for (int part = 0; part < 4; ++part) {
        quint32 value = 0;
        qsizetype digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            value = value * 10 + quint32(text[at] - '0');
            ++at;
            if (++digits > 5 || value > 0xFFFF)
                return Parse::NotVersion;
        }
        if (at == text.size() && !atEnd)
            return Parse::NeedMore;
        if (digits == 0)
            return Parse::NotVersion;
        numbers[part] = quint16(value);
        if (part < 3) {
            if (at == text.size() || text[at] != '.')
                return Parse::NotVersion;
            ++at;
        }
    }
    return Parse::Found;
}

} // namespace

QByteArray FileVersion::marker()
{
    return markerBytes();
}

QString FileVersion::compose(const Numbers &numbers)
{
    // The two double words of the fixed file information, read as signed
    // numbers and divided with truncation toward zero.
    const qint32 ms = qint32((quint32(numbers[0]) << 16) | numbers[1]);
    const qint32 ls = qint32((quint32(numbers[2]) << 16) | numbers[3]);
    return QString::number(ms / 65536) + u'.' + QString::number(ls / 65536) + u'.'
           + QString::number(ls);
}

QString FileVersion::ofFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return QStringLiteral("N/A");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Error: ") + file.errorString();
    Scanner scanner;
    while (!scanner.found()) {
        const QByteArray piece = file.read(1 << 20);
        if (file.error() != QFileDevice::NoError)
            return QStringLiteral("Error: ") + file.errorString();
        if (piece.isEmpty())
            break;
        scanner.feed(piece);
    }
    scanner.finish();
    if (const std::optional<Numbers> numbers = scanner.found())
        return compose(*numbers);
    return QStringLiteral("N/A");
}

void FileVersion::Scanner::feed(QByteArrayView bytes)
{
    if (m_found)
        return;
    m_pending.append(bytes);
    scan(false);
}

void FileVersion::Scanner::finish()
{
    if (!m_found)
        scan(true);
    m_pending.clear();
}

void FileVersion::Scanner::scan(bool atEnd)
{
    const QByteArray &marker = markerBytes();
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = m_pending.indexOf(marker, from);
        if (at < 0) {
            // Keep what could be the start of a marker cut by the piece's end.
            m_pending = m_pending.right(marker.size() - 1);
            return;
        }
        const qsizetype start = at + marker.size();
        Numbers numbers{};
        const QByteArrayView after =
            QByteArrayView(m_pending).sliced(start, qMin(m_pending.size() - start, LongestNumbers + 1));
        switch (parseNumbers(after, atEnd || after.size() > LongestNumbers, numbers)) {
        case Parse::Found:
            m_found = numbers;
            m_pending.clear();
            return;
        case Parse::NeedMore:
            m_pending = m_pending.mid(at);
            return;
        case Parse::NotVersion:
            from = at + 1;
            break;
        }
    }
}
