#pragma once

#include "widgets/ReportForm.h"

struct AppState;

// "-::- Stock Analysis -::-": the items sold or purchased most or least in
// a period, the items with the most stock or with stock of zero or below,
// the first n of the ranking.
class FrmStockAnalysis : public ReportForm
{
    Q_OBJECT

public:
    explicit FrmStockAnalysis(AppState &state, QWidget *parent = nullptr);

private:
    static Description description(AppState &state);
};
