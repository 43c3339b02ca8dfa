#include "Downloader.h"

#include "TestServer.h"
#include "UpdaterFixture.h"

#include <QBuffer>
#include <QElapsedTimer>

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
    // The handshake may take a second where the build is slowed (the
    // sanitizers): the refusal, not a stall, is what is looked at.
    QBuffer buffer(&received);
    buffer.open(QIODevice::WriteOnly);
    const Downloader::Result result =
        Downloader(Downloader::Timeouts{10, 10}).fetch(server.url("/whole"), buffer);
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
