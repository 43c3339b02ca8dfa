#pragma once

#include "widgets/ReportForm.h"

struct AppState;

// "Sale Account Report": the GST charged per tax name over a period, with
// its total.
class frmVatReport : public ReportForm
{
    Q_OBJECT

public:
    explicit frmVatReport(AppState &state, QWidget *parent = nullptr);

private:
    static Description description(AppState &state);
};
