#pragma once

#include <QByteArray>
#include <QString>
#include <QThread>

#include <atomic>

class TestServerWorker;

// A small HTTP server on 127.0.0.1 for the updater's tests, on a thread of
// its own so that a blocking download in the test's thread can reach it.
// Paths it was not given answer 404. With `selfSigned` it speaks https with
// a certificate nobody vouches for.
class TestServer
{
public:
    enum class Reply {
        Whole,
        // Announces the whole length, sends half and closes.
        CutHalfway,
        // Announces the whole length, sends half and then nothing.
        Stall,
        // Answers 302 to the address held as the body.
        Redirect,
        // Announces no length, sends half and closes: to the client, a
        // transfer that ended.
        CutWithoutLength,
        // Announces half the length and sends that half.
        ShortLength,
    };

    explicit TestServer(bool selfSigned = false);
    ~TestServer();

    // The certificate of the https server, for a downloader that is to trust
    // it.
    static QString certificateFile();

    void serve(const QString &path, const QByteArray &body, Reply reply = Reply::Whole);
    QString url(const QString &path) const;
    quint16 port() const { return m_port; }
    // Stops listening and drops every connection: the port is then closed.
    void stop();

    int connections() const { return m_connections; }
    int stalls() const { return m_stalls; }

private:
    friend class TestServerWorker;
    QThread m_thread;
    TestServerWorker *m_worker = nullptr;
    quint16 m_port = 0;
    bool m_selfSigned = false;
    std::atomic<int> m_connections{0};
    std::atomic<int> m_stalls{0};
};
