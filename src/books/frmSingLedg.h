#pragma once

#include "books/AccountStatement.h"
#include "books/DocumentOpener.h"
#include "widgets/ReportForm.h"

#include <QPointer>

#include <memory>

struct AppState;
class QLabel;
class ReportPreview;

// The statement of one account: "Ledger", a period of any account with the
// offer to print it; or, as the book, "Bank Book", every posting of a cash or
// bank account. Enter on a line opens the document behind it.
class frmSingLedg : public ReportForm
{
    Q_OBJECT

public:
    enum class Kind { Ledger, Book };

    frmSingLedg(AppState &state, Kind kind, QWidget *parent = nullptr);

private:
    frmSingLedg(AppState &state, Kind kind, std::shared_ptr<AccountStatement::Summary> summary,
                std::unique_ptr<DocumentOpener> opener, QWidget *parent);
    static Description description(AppState &state, Kind kind,
                                   std::shared_ptr<AccountStatement::Summary> summary);
    void placeStatement();
    void showSummary();
    void offerPrint();

    AppState &m_state;
    Kind m_kind;
    std::shared_ptr<AccountStatement::Summary> m_summary;
    std::unique_ptr<DocumentOpener> m_opener;
    QLabel *m_group = nullptr;
    QLabel *m_opening = nullptr;
    QLabel *m_debit = nullptr;
    QLabel *m_credit = nullptr;
    QLabel *m_closing = nullptr;
    QLabel *m_side = nullptr;
    QPointer<ReportPreview> m_preview;
};
