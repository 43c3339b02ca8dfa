#pragma once

#include "core/AppState.h"
#include "widgets/ClassFlexGrid.h"

#include <QStringList>
#include <QTemporaryDir>

// While it lives, spreadsheet exports are written under a folder of the
// test's own and noted in `written` instead of being opened.
class SpreadsheetCapture
{
public:
    SpreadsheetCapture()
    {
        m_folder = appState().AppFolder;
        appState().AppFolder = m_files.path();
        ClassFlexGrid::setOpener([this](const QString &path) {
            written << path;
            return true;
        });
    }
    ~SpreadsheetCapture()
    {
        ClassFlexGrid::setOpener({});
        appState().AppFolder = m_folder;
    }
    SpreadsheetCapture(const SpreadsheetCapture &) = delete;
    SpreadsheetCapture &operator=(const SpreadsheetCapture &) = delete;

    QStringList written;

private:
    QTemporaryDir m_files;
    QString m_folder;
};
