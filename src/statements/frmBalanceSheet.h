#pragma once

#include "books/DocumentOpener.h"

#include <QList>
#include <QVariant>
#include <QWidget>

struct AppState;
class QChartView;
class QLabel;
class QPushButton;
class QTableWidget;

// "Balance Sheet": the supplier balance sheet in `FlexGrid1`, worked out
// once as the window opens, the payments out of cash and bank beside its
// heading. Three views lie one over the other: the sheet, a supplier's
// statement (`GridDetails`, over the sheet) and the bar chart of the
// balances (`MSChart1`, over both); "E&xit" and Esc take away the topmost.
class frmBalanceSheet : public QWidget
{
    Q_OBJECT

public:
    explicit frmBalanceSheet(AppState &state, QWidget *parent = nullptr);

    // Fills the sheet and the payment lines.
    void supplierBalance();
    // The statement of the sheet's row `row`; a heading-less total row or no
    // row opens nothing. False when nothing opened.
    bool openStatementAt(int row);
    // Builds `supplier`'s statement into `GridDetails`.
    void NewLedger(const QString &supplier);
    // Opens the purchase behind the statement's row `row`, if it has one.
    void openPurchaseAt(int row);
    // "&Graph": the chart of the sheet's supplier rows, drawn anew.
    void drawGraph();
    // "E&xit": hides the chart, else the statement, else closes.
    void stepBack();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeChart();

    AppState &m_state;
    DocumentOpener m_opener;
    QLabel *m_heading = nullptr;
    QLabel *m_payFrom = nullptr;
    QTableWidget *m_sheet = nullptr;
    QTableWidget *m_details = nullptr;
    QChartView *m_chart = nullptr;
    QPushButton *m_graph = nullptr;
    QPushButton *m_exit = nullptr;
    // The document number of each statement row, as the statement gave it.
    QList<QVariant> m_documents;
};
