#pragma once

#include "ShopFigures.h"

// The merge of `file` into the open shop as a shopkeeper runs it: the
// back-up window in merge mode, the folder and the file picked in its
// lists, "Ok", the answer "MERGED SuccesfuLLy" and the "Merge Report"
// window, whose text it gives (closed after); none when the merge failed.
std::optional<QString> mergeThroughTheWindow(Sequence &open, const QString &file);

// The same merge, whatever it answers: the messages it showed, and the
// "Merge Report" window's text where it merged.
struct WindowMerge
{
    QStringList shown;
    std::optional<QString> report;
};
WindowMerge mergeInTheWindow(Sequence &open, const QString &file);

// The same, then every party report read through its window (the ledger,
// client ledger, customer statement, supplier statement and sheet with its
// chart), each figure equal to the sum the merged file gives.
std::optional<QString> mergeAndReadTheReports(Sequence &open, const QString &file);
