#pragma once

#include "widgets/ReportForm.h"

struct AppState;

// "Date Wise Estimate": every stored bill of a period, printed one row each.
class FrmEstimateReport : public ReportForm
{
    Q_OBJECT

public:
    explicit FrmEstimateReport(AppState &state, QWidget *parent = nullptr);

private:
    static Description description(AppState &state);
};
