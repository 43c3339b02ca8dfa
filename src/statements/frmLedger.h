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
    static Description description(AppState &state, frmLedger *window);
    void ok();
    void previewLedger();

    AppState &m_state;
    QPointer<ReportPreview> m_ledgerPreview;
};
