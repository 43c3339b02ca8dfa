#pragma once

#include <QPointer>
#include <QWidget>

struct AppState;
class QDateEdit;
class ReportPreview;

// "Date Wise Estimate": every stored bill of a period, printed one row each.
class FrmEstimateReport : public QWidget
{
    Q_OBJECT

public:
    explicit FrmEstimateReport(AppState &state, QWidget *parent = nullptr);
    void okClicked();

private:
    AppState &m_state;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QPointer<ReportPreview> m_preview;
};
