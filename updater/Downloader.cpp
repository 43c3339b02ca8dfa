/*
 * Downloads one address into a QIODevice with libcurl. parsed() decides whether an address may be
 * fetched; refusal() reports that decision alone, while fetch() goes on to transfer from the very
 * handle that was checked. During the transfer curl calls writeBody() and watchForStall(), which
 * share one Sink owned by fetch(). Either can end the transfer through its return value, leaving a
 * flag in the Sink that fetch() afterwards turns into an error text.
 */
#include "Downloader.h"

#include <QFile>
#include <QIODevice>

#include <arpa/inet.h>
#include <curl/curl.h>

#include <cerrno>
#include <chrono>
#include <memory>

namespace {

void initialiseOnce()
{
    // A function's static is initialised once, even when threads arrive together, so curl's global
    // set-up is not repeated. refusal() and fetch() both come here before any other curl call.
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(done);
}

struct UrlDeleter
{
    void operator()(CURLU *url) const { curl_url_cleanup(url); }
};
struct EasyDeleter
{
    void operator()(CURL *easy) const { curl_easy_cleanup(easy); }
};
struct TextDeleter
{
    // Text from curl_url_get belongs to the caller and must be released with curl_free, not
    // delete.
    void operator()(char *text) const { curl_free(text); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;
using CurlText = std::unique_ptr<char, TextDeleter>;

// Gives null when the address lacks the part; parsed() reads that as an empty string.
CurlText part(CURLU *url, CURLUPart which)
{
    char *text = nullptr;
    if (curl_url_get(url, which, &text, 0) != CURLUE_OK)
        return CurlText();
    return CurlText(text);
}

// Accepts numeric addresses only. A name such as localhost is not resolved and gives false, so
// plain http to it is refused.
bool isLoopback(QString host)
{
    // An IPv6 host comes in brackets, which inet_pton does not accept: [::1] becomes ::1.
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    const QByteArray text = host.toLatin1();
    in_addr v4{};
    if (inet_pton(AF_INET, text.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.constData(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

// Parses the address with curl's own parser, so that the address checked is
// the address fetched.
UrlHandle parsed(const QString &url, QString &refusal)
{
    UrlHandle handle(curl_url());
    // With no flags curl guesses no scheme, so an address written without one is refused here.
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.toUtf8().constData(), 0) != CURLUE_OK) {
        refusal = QStringLiteral("Not a valid address: ") + url;
        return UrlHandle();
    }
    const CurlText scheme = part(handle.get(), CURLUPART_SCHEME);
    const CurlText host = part(handle.get(), CURLUPART_HOST);
    const QString schemeText = scheme ? QString::fromUtf8(scheme.get()).toLower() : QString();
    const QString hostText = host ? QString::fromUtf8(host.get()) : QString();
    if (schemeText == u"https")
        return handle;
    if (schemeText == u"http" && isLoopback(hostText))
        return handle;
    // A program fetched in plain text could be swapped on its way, and it is
    // started afterwards.
    refusal = QStringLiteral("Only https addresses are fetched: ") + url;
    return UrlHandle();
}

using Clock = std::chrono::steady_clock;


// State of one transfer. The flags say which callback ended it and why, since curl's own code does
// not tell these cases apart. lastArrival starts when the Sink is made, so time spent connecting
// counts towards a stall too.
struct Sink
{
    QIODevice *device = nullptr;
    std::chrono::seconds stallLimit;
    qint64 bytes = 0;
    qint64 limit = -1;
    bool tooLong = false;
    bool writeFailed = false;
    bool diskFull = false;
    bool stalled = false;
    Clock::time_point lastArrival = Clock::now();
};

bool isDiskFull(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

// Any return other than the piece's length makes curl stop with a write error. bytes grows only
// after a whole piece is written, so a piece that failed halfway is not counted.
size_t writeBody(char *data, size_t size, size_t count, void *target)
{
    Sink &sink = *static_cast<Sink *>(target);
    const qint64 length = qint64(size * count);
    // Checked before writing: with a limit of 100 and 90 bytes in, a piece of 20 is refused whole
    // and 90 remain.
    if (sink.limit >= 0 && sink.bytes + length > sink.limit) {
        sink.tooLong = true;
        return 0;
    }
    // A disk with a little room left takes part of a piece and refuses the
    // rest: the rest is written again, so the refusal and its reason are seen.
    qint64 written = 0;
    while (written < length) {
        // Cleared so that an ENOSPC left by some earlier call is not taken for the reason of this
        // refusal.
        errno = 0;
        const qint64 step = sink.device->write(data + written, length - written);
        if (step <= 0) {
            sink.writeFailed = true;
            sink.diskFull = isDiskFull(errno);
            return 0;
        }
        written += step;
    }
    sink.bytes += length;
    // Set after the write, so time spent on a slow disk is not counted as silence from the server.
    sink.lastArrival = Clock::now();
    return size_t(length);
}

// Called about once a second even while nothing arrives. curl's own speed
// limit averages over several seconds; this ends a stall when it is as long
// as the limit.
int watchForStall(void *target, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    Sink &sink = *static_cast<Sink *>(target);
    if (Clock::now() - sink.lastArrival < sink.stallLimit)
        return 0;
    // A result other than 0 makes curl abort the transfer.
    sink.stalled = true;
    return 1;
}

} // namespace

QString Downloader::diskFullMessage()
{
    return QStringLiteral("The disk is full: the download could not be written. Free some space"
                          " on the disk and try again.");
}

bool Downloader::diskFull(int error)
{
    return isDiskFull(error);
}

QString Downloader::refusal(const QString &url)
{
    initialiseOnce();
    QString why;
    // Only the text matters here: parsed() fills it when it refuses and leaves it empty otherwise.
    parsed(url, why);
    return why;
}

Downloader::Result Downloader::fetch(const QString &url, QIODevice &into, qint64 limit) const
{
    initialiseOnce();
    Result result;
    const UrlHandle address = parsed(url, result.error);
    if (!address)
        return result;
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) {
        result.error = QStringLiteral("The download could not be prepared.");
        return result;
    }
    Sink sink{&into, std::chrono::seconds(m_timeouts.stallSeconds)};
    sink.limit = limit;
    char message[CURL_ERROR_SIZE] = {};
    CURL *curl = easy.get();
    // curl reads this handle during the transfer, so address has to live until curl_easy_perform
    // returns.
    curl_easy_setopt(curl, CURLOPT_CURLU, address.get());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    // Narrower than the protocols above: plain http is open to the first address, already checked
    // as loopback, but not to a redirect.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray certificates = QFile::encodeName(m_certificates);
    if (!certificates.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, certificates.constData());
    // Without this, the error page of a 404 would be written into the device as if it were the
    // body.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(m_timeouts.connectSeconds));
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, watchForStall);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &sink);
    // Keeps curl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    // A longer length announced is refused before anything arrives.
    if (limit >= 0)
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limit));

    const CURLcode code = curl_easy_perform(curl);
    result.bytes = sink.bytes;
    // The Sink's flags are looked at before curl's code, which would only say that a write failed
    // or a callback aborted.
    if (sink.writeFailed) {
        result.diskFull = sink.diskFull;
        result.error = sink.diskFull ? diskFullMessage()
                                     : QStringLiteral("The download could not be written: ")
                                           + into.errorString();
        return result;
    }
    if (sink.tooLong || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = QStringLiteral("It is larger than the %1 bytes expected.").arg(limit);
        return result;
    }
    if (sink.stalled) {
        result.error = QStringLiteral("Nothing arrived for %1 seconds.").arg(m_timeouts.stallSeconds);
        return result;
    }
    if (code != CURLE_OK) {
        // curl may leave the buffer empty; the general text for the code then stands in.
        result.error = QString::fromUtf8(message[0] ? message : curl_easy_strerror(code));
        return result;
    }
    // Stays negative when the server announced no length, and the check is skipped. With 1000
    // announced and 800 received, the fetch fails.
    curl_off_t announced = -1;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK
        && announced >= 0 && announced != sink.bytes) {
        result.error = QStringLiteral("The server announced %1 bytes and sent %2.")
                           .arg(qint64(announced))
                           .arg(sink.bytes);
        return result;
    }
    result.ok = true;
    return result;
}
