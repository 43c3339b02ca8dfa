#pragma once

#include "books/DocumentOpener.h"
#include "widgets/ReportForm.h"

#include <memory>

struct AppState;

// "Profit & Loss A/c": the statement worked out by "&Details" in `Grid`, and
// over it, as the drill-down level, the list behind a head in `Grid1`:
// Enter on a head lists it, Enter on a posting opens its document, Esc goes
// back, then closes.
class frmPnL : public ReportForm
{
    Q_OBJECT

public:
    explicit frmPnL(AppState &state, QWidget *parent = nullptr);

    // The spreadsheet of the statement, "Report1".
    bool exportStatement();

private:
    frmPnL(AppState &state, std::unique_ptr<DocumentOpener> opener, QWidget *parent);
    static Description description(AppState &state, frmPnL *window);

    std::unique_ptr<DocumentOpener> m_opener;
};
