#pragma once

#include "enquiries/SaleGraph.h"

#include <QWidget>

struct AppState;
class SaleChart;
class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QTableWidget;

// "-::- Graph -::-": purchases against sales over a period, day by day or
// month by month, as a chart or as a grid of values with their totals.
class FrmGraph : public QWidget
{
    Q_OBJECT

public:
    explicit FrmGraph(AppState &state, QWidget *parent = nullptr);

    // "Show &Value" and "Show &Chart".
    void showValues();
    void showChart();

private:
    SaleGraph::By by() const;
    SaleGraph::Period period() const;
    void modeChosen();
    void chartTypeChosen(const QString &text);

    AppState &m_state;
    SaleGraph m_graph;
    QRadioButton *m_byMonth;
    QRadioButton *m_byDay;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QDateEdit *m_fromMonth;
    QDateEdit *m_toMonth;
    QComboBox *m_type;
    QLabel *m_period;
    SaleChart *m_chart;
    QTableWidget *m_grid;
};
