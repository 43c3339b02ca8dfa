/*
 * Shows the program's icon, title and version, with OK to close and a button that starts the
 * desktop's system-information program. StartSysInfo() leaves the search and the launch to
 * SystemInformation and only reports a failure.
 */
#include "shell/admin/frmAbout1.h"

#include "core/Messages.h"
#include "widgets/Controls.h"
#include "widgets/WindowHelpers.h"
#include "shell/admin/SystemInformation.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

frmAbout1::frmAbout1(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    const QString title = Messages::defaultTitle();
    setObjectName(QStringLiteral("frmAbout1"));
    setWindowTitle(QStringLiteral("About ") + title);

    auto *icon = new QLabel;
    icon->setObjectName(QStringLiteral("picIcon"));
    // Without an icon set for the application, the style's computer icon stands in, so the label
    // is not left blank.
    const QIcon programIcon = QApplication::windowIcon().isNull()
        ? style()->standardIcon(QStyle::SP_ComputerIcon)
        : QApplication::windowIcon();
    icon->setPixmap(programIcon.pixmap(32, 32));
    auto *titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    auto *version = new QLabel(versionText());
    version->setObjectName(QStringLiteral("lblVersion"));

    QPushButton *sysInfo = Controls::button("cmdSysInfo", QStringLiteral("&System Info..."));
    QPushButton *ok = closeButton(this, "cmdOK");

    auto *rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    auto *grid = new QGridLayout;
    // The icon spans both rows, beside the title and the version.
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(titleLabel, 0, 1);
    grid->addWidget(version, 1, 1);
    grid->addWidget(sysInfo, 0, 2);
    grid->addWidget(ok, 1, 2);
    // Column 1 takes the spare width, which keeps the buttons at the right edge.
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(1, 180);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(rule);

    setTabOrder(sysInfo, ok);
    setDefaultButton(this, ok);
    passEnterToDefaultButton(this);
    // The window closes whether or not the program started; a failure message is issued first.
    connect(sysInfo, &QPushButton::clicked, this, [this] {
        StartSysInfo();
        closeWindow(this);
    });
}

QString frmAbout1::versionText()
{
    // The two literals are joined at compile time, so TESSELIN_VERSION must be defined as a quoted
    // string.
    return QStringLiteral("Version " TESSELIN_VERSION);
}

void frmAbout1::StartSysInfo()
{
    // False covers both cases, no program found and one that would not start, so they share one
    // message.
    if (!SystemInformation::start())
        Messages::info(QStringLiteral("System Information Is Unavailable At This Time"));
}
