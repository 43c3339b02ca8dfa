#pragma once

#include "books/ReportList.h"
#include "widgets/OpenedWithValues.h"
#include "widgets/ReportForm.h"

class QLabel;

// The report list: the day book, the payments or receipts, the price rises,
// the expiry list, the sale or purchase returns over a period, one at a time.
// Which one is the report kind it was opened with; it holds until the window
// closes (opening another kind meanwhile only brings it forward). Opened as
// "Exp. Report" (every login) it lists at once the batches in stock that
// expire by the To date.
class frmReports : public ReportForm, public OpenedWithValues
{
    Q_OBJECT

public:
    explicit frmReports(AppState &state, QWidget *parent = nullptr);

    QList<QLatin1String> valuesTaken() const override { return {OpenValue::ReportKind}; }
    void openWith(const QVariantMap &values) override;

    const QString &mode() const { return m_mode; }

private:
    // The rules and the heading read the mode, which the opening sets.
    Description description(AppState &state);
    ReportRun rules(const ReportCriteria &criteria);
    void showTotals();

    AppState &m_state;
    QString m_mode;
    bool m_modeTaken = false;
    // The run about to start is the expiry list the window opens with.
    bool m_opening = false;
    QLabel *m_dr = nullptr;
    QLabel *m_cr = nullptr;
};
