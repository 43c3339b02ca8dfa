#pragma once

#include "books/DocumentOpener.h"
#include "widgets/ReportForm.h"

#include <QList>
#include <QVariant>

#include <memory>

struct AppState;
class QChartView;
class QLabel;

// "Balance Sheet": the supplier balance sheet in `FlexGrid1`, worked out as
// the window opens, the payments out of cash and bank beside its heading.
// Three views lie one over the other: the sheet, a supplier's statement
// (`GridDetails`, the drill-down level) and the bar chart of the balances
// (`MSChart1`, over both); "E&xit" and Esc take away the topmost.
class frmBalanceSheet : public ReportForm
{
    Q_OBJECT

public:
    explicit frmBalanceSheet(AppState &state, QWidget *parent = nullptr);

    // "&Graph": the chart of the sheet's supplier rows, drawn anew.
    void drawGraph();
    // "E&xit" and Esc: the chart, else the statement, else the window.
    void stepBack() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    frmBalanceSheet(AppState &state, std::unique_ptr<DocumentOpener> opener,
                    std::shared_ptr<QList<QVariant>> documents, QWidget *parent);
    static Description description(AppState &state, frmBalanceSheet *window,
                                   std::shared_ptr<QList<QVariant>> documents);
    void placeHeading();
    void showPayments();
    void placeChart();

    AppState &m_state;
    std::unique_ptr<DocumentOpener> m_opener;
    // The document number of each statement row, as the statement gave it.
    std::shared_ptr<QList<QVariant>> m_documents;
    QLabel *m_heading = nullptr;
    QLabel *m_payFrom = nullptr;
    QChartView *m_chart = nullptr;
};
