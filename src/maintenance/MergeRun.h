#pragma once

#include <QString>

struct AppState;
class MergeReport;
class QLabel;
class QWidget;

// The merge of another shop's file as the back-up window runs it in merge
// mode: the checks on the chosen file, the opening of it (its texts in
// `message`), the safety copy, the merge under an exclusive progress dialog
// whose Cancel rolls it back, then "MERGED SuccesfuLLy" and the report; or
// the failure's text. True once the merge is committed.
// `path` is the file chosen in the file list, empty when none is.
bool runMerge(QWidget *window, AppState &state, const QString &path, bool changeRateDiscount,
              QLabel *message);

// The read-only "Merge Report" window.
void showMergeReport(QWidget *parent, const MergeReport &report);
