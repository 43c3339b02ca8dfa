#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

// A stand-in for the main program: a script that carries the version marker
// and, started, notes the folder it was started in.
inline QByteArray standIn(const QByteArray &fileVersion)
{
    return "#!/bin/sh\n# TESSELIN_FILE_VERSION=" + fileVersion
           + "\npwd -P > started-in.tmp && mv started-in.tmp started-in\n";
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
