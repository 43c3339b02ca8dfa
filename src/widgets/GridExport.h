#pragma once

#include <QString>

#include <functional>

class QTableWidget;
class QTreeWidget;

// A grid or a list copied into a spreadsheet file and opened for the user.
namespace ClassFlexGrid {

// Copies a grid or a list into "Excel Files/<fileName>.xlsx" in the data
// folder (see core/SpreadsheetExport.h for the layout; `fileName` gets
// ".xlsx" appended) and opens it with the desktop's program for such files.
// False when the file could not be written (the user has been told why).
bool printFLEXinExcel(QString &fileName, QTableWidget *grid, const QString &heading,
                      int stFrmRow = 1, int stFrmCol = 0);
bool printListViewExcel(QString &fileName, QTreeWidget *list, const QString &heading,
                        int stFrmRow = 1, int stFrmCol = 1);

// Opens a spreadsheet just written (an export under long work) as the
// exports above open theirs; tells the user when no program could open it.
bool openSpreadsheet(const QString &path);

// Opens a written spreadsheet; gives false when no program could open it.
// The default hands the file to the desktop; tests put their own here. An
// empty function restores the default.
using Opener = std::function<bool(const QString &path)>;
void setOpener(Opener opener);

} // namespace ClassFlexGrid
