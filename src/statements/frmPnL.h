#pragma once

#include "books/DocumentOpener.h"
#include "statements/ProfitAndLoss.h"

#include <QList>
#include <QVariantList>
#include <QWidget>

struct AppState;
class PagedList;
class QPushButton;
class QTableWidget;

// "Profit & Loss A/c": the statement worked out by "&Details" in `Grid`, and
// over it, in the same window, the list behind a head in `Grid1`: Enter on a
// head lists it, Enter on a posting opens its document, Esc goes back.
//
// It is not a ReportForm: it has no criteria, its one grid is headed only
// once worked out, Enter on the statement lists instead of opening, and the
// list is a second view in the same place. Its runs are ReportForm's all the
// same (ReportForm::runPrinted), so a failure leaves Pnl and the grid as they
// were.
class frmPnL : public QWidget
{
    Q_OBJECT

public:
    explicit frmPnL(AppState &state, QWidget *parent = nullptr);

    // What "&Details" does; false when nothing started.
    bool details();
    // The list behind the statement's current cell; the statement stays where
    // the cell has none.
    bool Links();
    // Back from the list to the statement.
    void showStatement();
    // Opens the document of the list's current row.
    void openCurrent();
    // The spreadsheet of the statement, "Report1".
    bool exportStatement();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRows(const QList<QVariantList> &rows);
    void showList(const ProfitAndLoss::Listing &listing);

    AppState &m_state;
    DocumentOpener m_opener;
    QPushButton *m_details = nullptr;
    QPushButton *m_print = nullptr;
    QTableWidget *m_grid = nullptr;
    PagedList *m_list = nullptr;
    ProfitAndLoss::Listing m_listed;
};
