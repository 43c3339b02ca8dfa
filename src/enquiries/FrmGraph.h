#pragma once

#include "widgets/ReportForm.h"
#include "enquiries/SaleGraph.h"

struct AppState;
class SaleChart;
class QComboBox;
class QLabel;

// "-::- Graph -::-": purchases against sales over a period, day by day or
// month by month, as a chart or as a grid of values with their totals row.
// The chart (`MSChart1`) and the grid (`Grid`, the report's rows) take one
// place, one of them shown.
class FrmGraph : public ReportForm
{
    Q_OBJECT

public:
    explicit FrmGraph(AppState &state, QWidget *parent = nullptr);

    // "Show &Value" and "Show &Chart".
    void showValues();
    void showChart();

private:
    FrmGraph(AppState &state, QComboBox *type, QWidget *parent);
    static Description description(FrmGraph *window, QComboBox *type);
    static SaleGraph::By byOf(const ReportCriteria &criteria);
    void placeHeading();
    void chartTypeChosen(const QString &text);

    AppState &m_state;
    SaleGraph m_graph;
    QComboBox *m_type;
    QLabel *m_period = nullptr;
    SaleChart *m_chart = nullptr;
};
