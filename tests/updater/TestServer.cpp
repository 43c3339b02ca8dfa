/*
 * Serves chosen bodies over http or https on the local machine, and can cut, shorten, redirect or
 * stall a reply on purpose. A worker object lives in a thread of its own with the listening server
 * and its sockets, so a test can block while requests are answered. Listening and stopping are
 * handed to that thread and waited for, while routes are added straight from the caller's thread
 * under a mutex. The worker counts connections and stalls in its owner.
 */
#include "TestServer.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

class TestServerWorker : public QObject
{
public:
    explicit TestServerWorker(TestServer &owner) : m_owner(owner) {}

    // Has to run in the worker's thread, because the server and its sockets belong to the thread
    // that creates them. Returns the port the system picked.
    quint16 listen(bool selfSigned)
    {
        if (selfSigned) {
            auto *server = new QSslServer(this);
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            QFile certificate(TestServer::certificateFile());
            QFile key(QStringLiteral(TESSELIN_TEST_FILES "/self-signed.key"));
            certificate.open(QIODevice::ReadOnly);
            key.open(QIODevice::ReadOnly);
            tls.setLocalCertificate(QSslCertificate(certificate.readAll()));
            tls.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
            server->setSslConfiguration(tls);
            m_server = server;
        } else {
            m_server = new QTcpServer(this);
        }
        // A connection over TLS enters this queue only after its handshake, so what accept()
        // receives is ready for reading. The loop empties the queue, as several connections may be
        // waiting.
        QObject::connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = m_server->nextPendingConnection())
                accept(socket);
        });
        m_server->listen(QHostAddress::LocalHost);
        return m_server->serverPort();
    }

    void stop()
    {
        // Closing only ends the listening. Connections already open, such as a stalled one, are
        // cut separately, and they are found because accept() makes them children of the server.
        m_server->close();
        for (QTcpSocket *socket : m_server->findChildren<QTcpSocket *>())
            socket->abort();
    }

    void serve(const QString &path, const QByteArray &body, TestServer::Reply reply)
    {
        // Called from the test's thread while answer() may be reading the routes. A second call
        // for the same path replaces the first.
        QMutexLocker lock(&m_mutex);
        m_routes.insert(path, {body, reply});
    }

private:
    struct Route
    {
        QByteArray body;
        TestServer::Reply reply;
    };

    void accept(QTcpSocket *socket)
    {
        ++m_owner.m_connections;
        socket->setParent(m_server);
        // Shared with the handler below, so the bytes gathered so far live as long as the
        // connection does.
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            request->append(socket->readAll());
            // A request may arrive in pieces, and nothing is answered before the blank line that
            // ends its head.
            if (!request->contains("\r\n\r\n"))
                return;
            // The first line reads like "GET /path HTTP/1.1", so the second word is the path. The
            // buffer is emptied afterwards for a further request on the same connection.
            const QList<QByteArray> words = request->left(request->indexOf("\r\n")).split(' ');
            request->clear();
            answer(socket, words.size() > 1 ? QString::fromUtf8(words[1]) : QString());
        });
    }

    void answer(QTcpSocket *socket, const QString &path)
    {
        Route route{"not found", TestServer::Reply::Whole};
        QByteArray status = "200 OK";
        {
            // The route is copied under the lock, which is released before anything is written to
            // the socket.
            QMutexLocker lock(&m_mutex);
            if (m_routes.contains(path))
                route = m_routes.value(path);
            else
                status = "404 Not Found";
        }
        QByteArray head = "HTTP/1.1 " + status + "\r\n";
        // For a redirect the body holds the target address. It moves into the head, and the reply
        // goes out with a length of 0.
        if (route.reply == TestServer::Reply::Redirect) {
            head = "HTTP/1.1 302 Found\r\nLocation: " + route.body + "\r\n";
            route.body.clear();
        }
        // Of 1001 bytes this is the first 500. CutHalfway and Stall still announce all 1001,
        // ShortLength announces 500, and CutWithoutLength announces nothing, so there the closed
        // connection marks the end.
        const QByteArray half = route.body.left(route.body.size() / 2);
        if (route.reply == TestServer::Reply::CutWithoutLength)
            head += "Connection: close\r\n\r\n";
        else if (route.reply == TestServer::Reply::ShortLength)
            head += "Content-Length: " + QByteArray::number(half.size()) + "\r\n\r\n";
        else
            head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n\r\n";
        switch (route.reply) {
        case TestServer::Reply::Whole:
        case TestServer::Reply::Redirect:
            socket->write(head + route.body);
            break;
        case TestServer::Reply::CutHalfway:
        case TestServer::Reply::CutWithoutLength:
            socket->write(head + half);
            socket->disconnectFromHost();
            break;
        case TestServer::Reply::ShortLength:
            socket->write(head + half);
            break;
        case TestServer::Reply::Stall:
            socket->write(head + half);
            // Pushes the half out before the stall is counted, since a test takes the count as the
            // sign that it was sent. The connection then stays open and silent.
            socket->flush();
            ++m_owner.m_stalls;
            break;
        }
    }

    TestServer &m_owner;
    QTcpServer *m_server = nullptr;
    QMutex m_mutex;
    QHash<QString, Route> m_routes;
};

TestServer::TestServer(bool selfSigned) : m_selfSigned(selfSigned)
{
    // Made without a parent, because an object that has one cannot be moved to another thread.
    m_worker = new TestServerWorker(*this);
    m_worker->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
    // Waiting here means the port is known when the constructor returns, so url() can be used at
    // once.
    QMetaObject::invokeMethod(
        m_worker, [this] { m_port = m_worker->listen(m_selfSigned); }, Qt::BlockingQueuedConnection);
}

TestServer::~TestServer()
{
    // Must come before quit(): the call is carried out by the thread's event loop and would wait
    // forever once that has ended.
    stop();
    m_thread.quit();
    m_thread.wait();
}

QString TestServer::certificateFile()
{
    return QStringLiteral(TESSELIN_TEST_FILES "/self-signed.crt");
}

void TestServer::serve(const QString &path, const QByteArray &body, Reply reply)
{
    m_worker->serve(path, body, reply);
}

QString TestServer::url(const QString &path) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(m_selfSigned ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_port)
        .arg(path);
}

void TestServer::stop()
{
    // Waits until the worker is done, so no connection is open on return. Called from the worker's
    // own thread it would deadlock.
    QMetaObject::invokeMethod(m_worker, [this] { m_worker->stop(); }, Qt::BlockingQueuedConnection);
}
