#pragma once

#include <QGroupBox>
#include <QPointer>

struct AppState;
struct PeriodResetOptions;
class QCheckBox;
class QLabel;
class QPushButton;

// The frame `FramBackUp` of the back-up window: the reset for a new period
// with its nine options. The back-up window shows it over its lists, its own
// controls locked meanwhile; its "Cancel" and a reset that succeeded hide it
// and say so by closed(), the back-up window's controls then free again.
class PeriodResetFrame : public QGroupBox
{
    Q_OBJECT
public:
    // `message` is the window's label of progress texts, LblMsg.
    PeriodResetFrame(AppState &state, QLabel *message, QWidget *parent);

    PeriodResetOptions options() const;

signals:
    void closed();

private:
    void resetTicked(bool ticked);
    void resetClicked();
    void finish();

    AppState &m_state;
    QPointer<QLabel> m_message;
    QCheckBox *m_reset;            // ChkReset
    QGroupBox *m_options;          // FramResetOptions
    QCheckBox *m_partyBalance;     // ChkUpdatePartyOpeningBalance
    QCheckBox *m_keepPriceHistory; // ChkKeepPriceHistory
    QCheckBox *m_billSeries;       // ChkUpdateBillSeries
    QCheckBox *m_estimates;        // ChkDeleteAllEstimates
    QCheckBox *m_allBills;         // ChkdeleteAllTypeOfBills
    QCheckBox *m_customers;        // ChkDeleteCustomerInformations
    QCheckBox *m_supplierBalance;  // ChkUpdateSupplierOpeningBalance
    QCheckBox *m_purchases;        // ChkDeletePurchaseRecords
    QCheckBox *m_suppliers;        // ChkDeleteSupplierInformations
    QPushButton *m_resetButton;    // CmdReset
};
