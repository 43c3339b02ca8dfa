#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

// A stand-in for the main program (StandIn.cpp) carrying `fileVersion`, four
// numbers of one digit each: it answers --version with it and, started,
// notes the folder it was started in.
inline QByteArray standIn(const QByteArray &fileVersion)
{
    static const QByteArray built = [] {
        QFile file(QStringLiteral(TESSELIN_UPDATER_STANDIN));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const QByteArray marker = "TESSELIN_FILE_VERSION=";
    // Made before any test runs: a stand-in that cannot be made ends the run.
    if (built.count(marker + "1.0.0.0") != 1 || fileVersion.size() != 7)
        qFatal("No stand-in of version %s: the stand-in must carry its marker once", fileVersion.constData());
    QByteArray program = built;
    return program.replace(marker + "1.0.0.0", marker + fileVersion)
        .replace("ANSWERED_VERSION=1.0.0.0", "ANSWERED_VERSION=" + fileVersion);
}

// A text file that carries the marker as a program does.
inline QByteArray markedText(const QByteArray &fileVersion)
{
    return "#!/bin/sh\n# TESSELIN_FILE_VERSION=" + fileVersion + "\necho\n";
}

// The updater's folder: config.ini, the main program and whatever a run
// leaves there.
class UpdaterFolder
{
public:
    UpdaterFolder() { EXPECT_TRUE(m_dir.isValid()); }

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    void write(const QString &name, const QByteArray &bytes,
               QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner)
    {
        QFile file(filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        ASSERT_TRUE(file.setPermissions(permissions));
    }

    void writeConfig(const QByteArray &exeName, const QString &versionUrl)
    {
        write("config.ini", "[Update]\r\nexeName=" + exeName + "\r\nUpdateURL=" + versionUrl.toUtf8() + "\r\n");
    }

    QByteArray read(const QString &name) const
    {
        QFile file(filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList files() const
    {
        return QDir(path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

private:
    QTemporaryDir m_dir;
};

inline constexpr QFileDevice::Permissions Runnable =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
    | QFileDevice::ExeGroup;

// Waits for a file a started program writes.
inline QByteArray waitForFile(const QString &path, int milliseconds = 10000)
{
    QFile file(path);
    for (QDeadlineTimer wait(milliseconds); !file.exists() && !wait.hasExpired();)
        QThread::msleep(20);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}
