#include "Downloader.h"

#include "TestServer.h"
#include "UpdaterFixture.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

const Downloader Quick(Downloader::Timeouts{5, 1});

Downloader::Result fetchInto(const QString &url, QByteArray &body)
{
    QBuffer buffer(&body);
    buffer.open(QIODevice::WriteOnly);
    return Quick.fetch(url, buffer);
}

} // namespace

struct AddressCase
{
    const char *address;
    bool allowed;
};

class Addresses : public ::testing::TestWithParam<AddressCase>
{
};

TEST_P(Addresses, AreHttpsOrPlainHttpToTheLoopbackOnly)
{
    EXPECT_EQ(Downloader::refusal(GetParam().address).isEmpty(), GetParam().allowed)
        << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Addresses,
    ::testing::Values(AddressCase{"https://updates.example.com/latest_version.ini", true},
                      AddressCase{"HTTPS://updates.example.com/quorry-tesselin", true},
                      AddressCase{"http://127.0.0.1:8080/latest_version.ini", true},
                      AddressCase{"http://127.45.0.9/latest_version.ini", true},
                      AddressCase{"http://[::1]:8080/latest_version.ini", true},
                      AddressCase{"http://updates.example.com/latest_version.ini", false},
                      AddressCase{"http://192.168.1.5/latest_version.ini", false},
                      // A name is not an address: it may resolve anywhere.
                      AddressCase{"http://localhost/latest_version.ini", false},
                      AddressCase{"http://127.0.0.1@updates.example.com/x", false},
                      AddressCase{"http://[::ffff:192.168.1.5]/x", false},
                      AddressCase{"ftp://127.0.0.1/latest_version.ini", false},
                      AddressCase{"file:///etc/passwd", false}, AddressCase{"", false},
                      AddressCase{"not an address", false}));

TEST(Downloader, WritesTheServedBodyAndFailsOnEveryBrokenTransfer)
{
    TestServer server;
    const QByteArray body = QByteArray(200000, 'b') + "end";
    server.serve("/whole", body);
    server.serve("/cut", body, TestServer::Reply::CutHalfway);
    server.serve("/stall", body, TestServer::Reply::Stall);
    server.serve("/to-http", server.url("/whole").toUtf8(), TestServer::Reply::Redirect);

    QByteArray received;
    Downloader::Result result = fetchInto(server.url("/whole"), received);
    EXPECT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(received, body);
    EXPECT_EQ(result.bytes, body.size());

    for (const char *path : {"/missing", "/cut", "/stall", "/to-http"}) {
        received.clear();
        QElapsedTimer clock;
        clock.start();
        result = fetchInto(server.url(path), received);
        EXPECT_FALSE(result.ok) << path;
        EXPECT_FALSE(result.error.isEmpty()) << path;
        // The stall ends by the short time-out, not by the server.
        EXPECT_LT(clock.elapsed(), 10000) << path;
    }

    server.stop();
    result = fetchInto(server.url("/whole"), received);
    EXPECT_FALSE(result.ok);
}

TEST(Downloader, RefusesACertificateNobodyVouchesFor)
{
    TestServer server(true);
    server.serve("/whole", "body");
    QByteArray received;
    // The handshake may take many seconds where the build is slowed (the
    // sanitizers, a machine busy with other builds): the refusal, not a
    // stall, is what is looked at, and it ends the fetch as soon as it comes.
    QBuffer buffer(&received);
    buffer.open(QIODevice::WriteOnly);
    const Downloader::Result result =
        Downloader(Downloader::Timeouts{120, 120}).fetch(server.url("/whole"), buffer);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains("certificate", Qt::CaseInsensitive)) << result.error.toStdString();
    EXPECT_TRUE(received.isEmpty());
}

TEST(Downloader, RefusesPlainHttpElsewhereWithoutConnecting)
{
    // Were the address fetched, the connection would go to this server as
    // the proxy of every plain http address.
    TestServer proxy;
    const QByteArray before = qgetenv("http_proxy");
    qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1").arg(proxy.port()).toUtf8());
    QByteArray received;
    const Downloader::Result result = fetchInto("http://updates.example.com/latest_version.ini", received);
    if (before.isNull())
        qunsetenv("http_proxy");
    else
        qputenv("http_proxy", before);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.startsWith("Only https addresses are fetched")) << result.error.toStdString();
    EXPECT_EQ(proxy.connections(), 0);
}

namespace {

// A file on a disk that has room for `room` bytes more: it takes what fits
// and then refuses with the system's error `refusal`.
class FillingDevice : public QIODevice
{
public:
    FillingDevice(qint64 room, int refusal) : m_room(room), m_refusal(refusal)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 length) override
    {
        if (m_room == 0) {
            errno = m_refusal;
            setErrorString(QString::fromLocal8Bit(std::strerror(m_refusal)));
            return -1;
        }
        const qint64 taken = std::min(length, m_room);
        m_room -= taken;
        return taken;
    }

private:
    qint64 m_room;
    int m_refusal;
};

} // namespace

// A disk with no room for the download says so, whether the first write is
// refused or a piece is taken in part; a write refused for another reason
// says that reason.
TEST(Downloader, ADiskWithNoRoomForTheDownloadIsToldAsFull)
{
    TestServer server;
    server.serve("/whole", QByteArray(200000, 'b'));

    QFile full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) << full.errorString().toStdString();
    FillingDevice nearlyFull(70001, ENOSPC);
    FillingDevice overQuota(0, EDQUOT);
    FillingDevice broken(1000, EIO);
    const struct
    {
        const char *name;
        QIODevice *device;
        bool diskFull;
    } cases[] = {
        {"/dev/full", &full, true},
        {"room for part of a piece", &nearlyFull, true},
        {"over the user's quota", &overQuota, true},
        {"an input and output error", &broken, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Downloader::Result result = Quick.fetch(server.url("/whole"), *c.device);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.diskFull, c.diskFull);
        EXPECT_EQ(result.error.startsWith("The disk is full"), c.diskFull) << result.error.toStdString();
        EXPECT_FALSE(result.error.contains("Unknown error")) << result.error.toStdString();
    }
}
