#pragma once

#include "widgets/ReportForm.h"

struct AppState;

// "Back Log": the purchase orders of a day, each line's ordered quantity
// beside what purchases against the order have brought in, printed through
// the work table BackLog. The rules live in PurchaseBackLog.
class FrmBackLog : public ReportForm
{
    Q_OBJECT

public:
    explicit FrmBackLog(AppState &state, QWidget *parent = nullptr);

private:
    static Description description(AppState &state);
};
