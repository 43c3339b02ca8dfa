#pragma once

#include "sales/BillSlips.h"

#include <QWidget>

struct AppState;
class PagedListModel;
class PrefixCompletion;
class QComboBox;
class QLabel;
class QPushButton;

// The client-and-slip row that the pending-bills and bill-deletion windows
// share: a client with slips of the window's kind, one of the client's slips
// and its date. The date shown is what lets `CmdOK` act.
class SlipChoiceWindow : public QWidget
{
    Q_OBJECT

public:
    QString client() const;
    QString slipText() const;
    // The chosen slip's date as shown; empty when no slip of the client is chosen.
    QString dateText() const;
    // Empties the client box and refills its list.
    void fillClients();
    // The client box (`CmbCustomer`), where a window starts again.
    QComboBox *clientBox() const { return m_customer; }

protected:
    SlipChoiceWindow(AppState &state, BillSlips::Kind kind, const QString &okCaption,
                     QWidget *parent);
    virtual void okClicked() = 0;
    AppState &m_state;

private:
    void clientChanged();
    void slipChanged();

    BillSlips::Kind m_kind;
    QComboBox *m_customer = nullptr;
    // The billed clients' names (years of them), read a page at a time and
    // completed from what is typed; the few pending ones are listed whole.
    PagedListModel *m_names = nullptr;
    PrefixCompletion *m_completion = nullptr;
    // The chosen client's slips, read a page at a time: a busy client's
    // years of slips are never read as a name is typed.
    PagedListModel *m_slips = nullptr;
    QComboBox *m_slip = nullptr;
    QLabel *m_date = nullptr;
};

// "-::- Pending Bills -::-": a pending slip continued in the bill window.
class FrmPendingBills : public SlipChoiceWindow
{
    Q_OBJECT

public:
    explicit FrmPendingBills(AppState &state, QWidget *parent = nullptr);

protected:
    void okClicked() override;
};
