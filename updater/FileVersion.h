#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <optional>

// The version a program file carries: the main program holds the text
// "TESSELIN_FILE_VERSION=" and four numbers of 0 to 65535 (major, minor,
// build, patch) among its bytes. The text shown for it is composed as the
// desktop's fixed file information composes it: the major number, the
// build number and the whole low double word (build * 65536 + patch), so
// 1.1.0.2 reads "1.0.2" and 2.3.4.5 reads "2.4.262149".
class FileVersion
{
public:
    using Numbers = std::array<quint16, 4>;

    static QByteArray marker();

    // "N/A" when there is no file or no marker in it, "Error: " and the
    // reason when the file cannot be read, else the composed text.
    static QString ofFile(const QString &path);
    static QString compose(const Numbers &numbers);

    // Finds the marker in bytes that arrive a piece at a time, so that a
    // download can be checked as it is written.
    class Scanner
    {
    public:
        void feed(QByteArrayView bytes);
        // The bytes have ended: a marker right at their end is complete.
        void finish();
        std::optional<Numbers> found() const { return m_found; }

    private:
        void scan(bool atEnd);

        QByteArray m_pending;
        std::optional<Numbers> m_found;
    };
};
