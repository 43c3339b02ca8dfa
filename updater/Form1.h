#pragma once

#include "Downloader.h"
#include "VersionCheck.h"

#include <QMessageBox>
#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The update window, "Update Latest File". Made, it has already checked the
// versions (the check runs before the window is first shown) and shows the
// result; when the published program is newer, "Download Latest File"
// replaces the main program and starts it in the updater's working folder.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    using Tell = std::function<void(QMessageBox::Icon, const QString &)>;

    Form1(const QString &updaterFolder, const Downloader &downloader, QWidget *parent = nullptr);

    // How a message reaches the user: a message box titled "Updater" unless
    // replaced.
    void setTell(Tell tell) { m_tell = std::move(tell); }
    const VersionCheck::Outcome &outcome() const { return m_outcome; }

signals:
    // The window has closed, by its close box or after a successful update.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void download();

    Downloader m_downloader;
    VersionCheck::Outcome m_outcome;
    Tell m_tell;
    QLabel *m_lblMessage = nullptr;
    QPlainTextEdit *m_txtUpdate = nullptr;
    QPushButton *m_btnDownload = nullptr;
    QPushButton *m_cmdExit = nullptr;
};
