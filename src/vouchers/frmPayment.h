#pragma once

#include "vouchers/VoucherWindow.h"

class QLabel;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

// "Payment": money paid to a party out of cash or a bank, on the voucher
// design, with the statement of the party picked beside it: its purchases
// and payments with a running balance, from which a purchase bill opens.
class frmPayment : public VoucherWindow
{
    Q_OBJECT

public:
    explicit frmPayment(AppState &state, QWidget *parent = nullptr);

    // Rebuilds the statement of the party in the first list.
    void NewLedger();

protected:
    void partyPicked() override { NewLedger(); }
    void saved() override { NewLedger(); }

private:
    void buildPanel();
    void openLine(QTreeWidgetItem *line);
    void print();

    AppState &m_state;
    QLabel *m_group = nullptr;
    QLabel *m_opening = nullptr;
    QTreeWidget *m_lines = nullptr;
    QLabel *m_debit = nullptr;
    QLabel *m_credit = nullptr;
    QLabel *m_closing = nullptr;
    QLabel *m_side = nullptr;
    QTableWidget *m_hiddenGrid = nullptr;
};
