#pragma once

#include <QWidget>

// The program's title and version, and a way to the desktop's
// system-information program.
class frmAbout1 : public QWidget
{
    Q_OBJECT
public:
    explicit frmAbout1(QWidget *parent = nullptr);

    static QString versionText();
    // Starts the system-information program, or says that there is none.
    static void StartSysInfo();
};
