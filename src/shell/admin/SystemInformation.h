#pragma once

#include <QString>
#include <QStringList>

// The desktop's own program that shows the computer's hardware and system
// details, when one is installed.
class SystemInformation
{
public:
    // The first of the known programs found on the search path (or in
    // `folders`, when given); empty when none is installed.
    static QString program(const QStringList &folders = {});
    // Starts it without waiting; false when none is installed or it cannot
    // be started.
    static bool start(const QStringList &folders = {});
};
