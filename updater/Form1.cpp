/*
 * Builds the update window at fixed positions and lets the outcome of one version check decide
 * what it shows. The constructor makes every child widget first, then runs the check, keeps its
 * outcome in m_outcome and turns the verdict into text, colour and visible controls. A click on
 * the download button hands the address, path, version, size and hash from that same outcome to
 * the installer, without checking again. Messages about the install go through m_tell, while the
 * result of the check appears in the label.
 */
#include "Form1.h"

#include "Installer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

// The window is laid out in twips, fifteen to a pixel on a 96-dpi screen.
int px(int twips)
{
    // Whole-number division: the window's 8640 by 4410 twips become 576 by 294 pixels, and a
    // remainder would be dropped.
    return twips / 15;
}

QRect twips(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

QPushButton *colouredButton(QWidget *parent, const char *name, const QString &caption,
                            const QString &colour, QStyle::StandardPixmap picture)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(parent->style()->standardIcon(picture));
    button->setIconSize(QSize(24, 24));
    QFont font(QStringLiteral("Cooper Black"));
    font.setPointSizeF(11.25);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid #808080; }"
                                         "QPushButton:pressed { border: 2px inset #606060; }")
                              .arg(colour));
    return button;
}

// The default for m_tell. exec() returns only once the box is dismissed, so download() pauses at
// each message.
void showBox(QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, QStringLiteral("Updater"), text, QMessageBox::Ok);
    box.exec();
}

} // namespace

Form1::Form1(const QString &updaterFolder, const Downloader &downloader, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_downloader(downloader),
      m_tell(showBox)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Update Latest File"));
    setFixedSize(px(8640), px(4410));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    m_lblMessage = new QLabel(QStringLiteral("Updating"), this);
    m_lblMessage->setObjectName(QStringLiteral("lblMessage"));
    m_lblMessage->setGeometry(twips(360, 150, 7755, 1365));
    m_lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblMessage->setWordWrap(true);
    QFont stencil(QStringLiteral("Stencil"));
    stencil.setPointSizeF(9.75);
    m_lblMessage->setFont(stencil);
    // Red is the starting colour and stays for an offered update as well as for a failed check;
    // only a completed check without an offer turns it blue.
    QPalette red = m_lblMessage->palette();
    red.setColor(QPalette::WindowText, QColor(0xFF, 0, 0));
    m_lblMessage->setPalette(red);

    m_txtUpdate = new QPlainTextEdit(QStringLiteral("Text1"), this);
    m_txtUpdate->setObjectName(QStringLiteral("txtUpdate"));
    m_txtUpdate->setGeometry(twips(360, 1710, 7785, 1485));
    m_txtUpdate->hide();

    m_btnDownload = colouredButton(this, "btnDownload", QStringLiteral("Download Latest File"),
                                   QStringLiteral("#C0FFC0"), QStyle::SP_ArrowDown);
    m_btnDownload->setGeometry(twips(2250, 3300, 3435, 855));
    connect(m_btnDownload, &QPushButton::clicked, this, &Form1::download);

    // Nothing shows it; kept for its place in the window.
    m_cmdExit = colouredButton(this, "cmdExit", QStringLiteral("E&xit"), QStringLiteral("#FFC0C0"),
                               QStyle::SP_DialogCloseButton);
    m_cmdExit->setGeometry(twips(2280, 2100, 3435, 855));
    m_cmdExit->hide();
    connect(m_cmdExit, &QPushButton::clicked, this, &QWidget::close);

    // Runs inside the constructor and returns with the fetch already ended, so the window cannot
    // appear before the check is over. The widgets must exist by now, since the lines below fill
    // them.
    m_outcome = VersionCheck::run(updaterFolder, m_downloader);
    if (m_outcome.versionFileRead)
        m_txtUpdate->setPlainText(m_outcome.updateText);
    const VersionCheck::Verdict verdict = VersionCheck::verdict(m_outcome);
    m_lblMessage->setText(verdict.message);
    if (verdict.offer) {
        m_btnDownload->show();
        m_txtUpdate->show();
    } else {
        // With the text box hidden, the label drops from 10 to 114 pixels, the top edge the box
        // would have had.
        m_lblMessage->move(m_lblMessage->x(), px(1710));
        // An update that could not be checked keeps the red of a warning.
        if (verdict.checked) {
            QPalette blue = m_lblMessage->palette();
            blue.setColor(QPalette::WindowText, QColor(0, 0, 0xFF));
            m_lblMessage->setPalette(blue);
        }
        m_btnDownload->hide();
    }

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void Form1::download()
{
    // Disabled for the whole install so that a second click cannot begin another; only the failure
    // branch enables it again, for a retry with the same outcome.
    m_btnDownload->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Installer::Result installed = Installer::install(
        m_downloader, m_outcome.newExeUrl, m_outcome.mainExePath,
        Installer::Offer(m_outcome.latestVersion, m_outcome.newExeSize, m_outcome.newExeSha256));
    // Restored before either message, so the wait cursor does not lie over the box.
    QApplication::restoreOverrideCursor();
    if (!installed.ok) {
        m_tell(QMessageBox::Warning, QStringLiteral("Update failed. Please check your internet connection.")
                                         + QStringLiteral("\r\n\r\n") + installed.error);
        m_btnDownload->setEnabled(true);
        return;
    }
    m_tell(QMessageBox::Information, QStringLiteral("Update successful! Restarting app..."));
    // The shell starts the updater in the shop's data folder; the restarted
    // program opens its database there.
    if (!Installer::start(m_outcome.mainExePath, QDir::currentPath()))
        m_tell(QMessageBox::Warning, QStringLiteral("The updated program could not be started: ")
                                         + QDir::toNativeSeparators(m_outcome.mainExePath));
    // Closes even when the start failed: the new program is already in place by then, and nothing
    // is left to download.
    close();
}

void Form1::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit closed();
}
