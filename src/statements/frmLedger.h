#pragma once

#include "widgets/ReportForm.h"

#include <QPointer>

struct AppState;
class ReportPreview;

// The one-line party-and-period window whose OK does what its caption, as
// its opener set it, asks: the goods report (the Reports menu's "Goods
// Report"), the client ledger's preview ("Ledger Preview"), or the manual
// ledger's party check.
class frmLedger : public ReportForm
{
    Q_OBJECT

public:
    explicit frmLedger(AppState &state, QWidget *parent = nullptr);

private:
    static Description description(frmLedger *window);
    void ok();
    // Each shows its report at once, its rows read as its pages are laid
    // out, in the one preview the window's next OK reuses.
    void previewLedger();
    void previewGoods();

    AppState &m_state;
    QPointer<ReportPreview> m_preview;
};
