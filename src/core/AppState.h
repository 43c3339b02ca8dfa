#pragma once

#include "core/Database.h"
#include "core/CompanyType.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

// The values the windows share for the whole run. One instance lives for the
// process (appState()); tests make their own. What one window hands to the
// window it opens goes with the opening (WindowRegistry::open), not here;
// windows keep their own scratch results and their own add/edit mode.
struct AppState
{
    // The one connection to Database.mdb, and a second one only while
    // another file is being merged.
    std::unique_ptr<Database> DbConnection;
    std::unique_ptr<Database> MergeConnection;

    // Company profile, loaded by OpenDatabase from companyinfo.
    QString CompName;
    QString CompContactNo;
    QString CompContactNo1;
    QString CompMobileNo;
    QString CompFaxNo;
    QString CompEmailID;
    QString CompWebSite; // the drug-licence number
    QString CompAddress;
    QString CompLogoPath;
    QString BusinessMode;            // companyType as stored: "WHOLESALE" or "RETAIL"
    CompanyType companyType() const { return companyTypeOf(BusinessMode); }
    QString ItemNumbering = QStringLiteral("AUTO"); // "AUTO" or "MANUAL"

    // Which of the two sale menu items the shell shows, set at every
    // OpenDatabase: exactly one of them is visible.
    bool SalesMenuVisible = true;
    bool WholeSalesMenuVisible = false;

    // The current run.
    QString AppFolder; // the data folder: Database.mdb, Backup, "Excel Files", back.jpg
    QString CurrentUser;
    QString UserType; // "1" administrator, "0" normal user
    bool LoggedIn = false;
    // What the main window's status bar shows of the login: the trimmed,
    // upper-cased user name and the time of the login. Both are emptied at
    // Log-Off, while CurrentUser keeps its value; the bill windows take the
    // bill's user from StatusBarUser.
    QString StatusBarUser;
    QString LoginTime;
    QDate FinYearStart;
    QDate FinYearEnd;
    int PrinterHeight = 0;
    int PrinterWidth = 0;

    // Called after every OpenDatabase that loaded the profile, so the shell
    // can show the sale menu item that fits the company type.
    std::function<void()> onProfileLoaded;

    Database &db() { return *DbConnection; }
};

AppState &appState();
