#pragma once

#include "ShopFigures.h"

// The merge of `file` into the open shop as a shopkeeper runs it: the
// back-up window in merge mode, the folder and the file picked in its
// lists, "Ok", the answer "MERGED SuccesfuLLy" and the "Merge Report"
// window, whose text it gives (closed after); none when the merge failed.
std::optional<QString> mergeThroughTheWindow(Sequence &open, const QString &file);
