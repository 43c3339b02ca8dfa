#pragma once

#include <QString>

class QIODevice;

// Fetches one address into a device, on libcurl: certificates and host names
// checked, redirects followed to https only, an HTTP error status a failure,
// and a transfer that ends before the length the server announced a failure.
// Addresses are https, or plain http to the loopback address only (a local
// server); any other address is refused before a connection is made.
class Downloader
{
public:
    struct Timeouts
    {
        int connectSeconds = 30;
        // A transfer that receives nothing for this long has stalled.
        int stallSeconds = 60;
    };

    struct Result
    {
        bool ok = false;
        QString error;
        qint64 bytes = 0;
        // The body could not be written for want of room on the disk.
        bool diskFull = false;
    };

    Downloader() = default;
    // `certificates`: a file of the certificates that vouch for a server, in
    // place of the system's own (a server of the updater's tests); none: the
    // system's.
    explicit Downloader(Timeouts timeouts, QString certificates = {})
        : m_timeouts(timeouts), m_certificates(std::move(certificates)) {}

    // Writes the body into `into`, a piece at a time as it arrives; a device
    // that refuses a piece for want of room (ENOSPC, EDQUOT) fails the fetch
    // as a full disk. With a
    // `limit` (0 or more), a body longer than that many bytes fails as soon
    // as it is seen to be, having written no more than the limit.
    Result fetch(const QString &url, QIODevice &into, qint64 limit = -1) const;

    // "" when the address may be fetched, else why it may not.
    static QString refusal(const QString &url);

    // What a download that found no room on the disk says, and whether a
    // system error (an errno) is that.
    static QString diskFullMessage();
    static bool diskFull(int error);

private:
    Timeouts m_timeouts;
    QString m_certificates;
};
