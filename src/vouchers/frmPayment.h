#pragma once

#include "vouchers/PartyStatement.h"
#include "vouchers/VoucherWindow.h"

#include <QStringList>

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
    // How another voucher window with a party's statement beside it differs:
    // whose statement, the statement's captions, the colours, and whether a
    // purchase line opens its bill.
    struct Statement
    {
        PartyStatement::Party party = PartyStatement::Party::Supplier;
        QStringList captions;
        QString background;     // the window, the entry frame and the panel
        QString saveButton;     // the style of CmdAdd; empty: the template's
        bool opensPurchases = true;
    };
    frmPayment(AppState &state, VoucherPolicy policy, const Statement &statement,
               QWidget *parent = nullptr);

    void partyPicked() override { NewLedger(); }
    void saved() override { NewLedger(); }

private:
    void buildPanel();
    void openLine(QTreeWidgetItem *line);
    void print();

    AppState &m_state;
    Statement m_statement;
    QLabel *m_group = nullptr;
    QLabel *m_opening = nullptr;
    QTreeWidget *m_lines = nullptr;
    QLabel *m_debit = nullptr;
    QLabel *m_credit = nullptr;
    QLabel *m_closing = nullptr;
    QLabel *m_side = nullptr;
    QTableWidget *m_hiddenGrid = nullptr;
};
