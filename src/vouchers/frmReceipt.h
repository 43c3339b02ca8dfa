#pragma once

#include "vouchers/VoucherWindow.h"

class QCheckBox;
class QTableWidget;

// "Receipt": the receipt the ledgers, the books and the bills open, on the
// voucher design with the one receipt policy, so it lists, reopens, replaces
// and deletes the receipts of "Payment Receipt" too. A single click opens a
// listed receipt, the receiving account's list is filled afresh each time it
// is entered, and each save is confirmed. The party's figures at the right
// send the party a chat message.
class frmReceipt : public VoucherWindow
{
    Q_OBJECT

public:
    explicit frmReceipt(AppState &state, QWidget *parent = nullptr);

    // The chat address the messaging button opens; empty while the party has
    // no mobile number.
    QString chatAddress() const { return m_chatAddress; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void partyPicked() override { updateChat(); }

private:
    void buildPanel();
    void refillSecond();
    void updateChat();
    void sendChat();

    AppState &m_state;
    QLabel *m_hint = nullptr;
    QCheckBox *m_byPeriod = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_print = nullptr;
    QTableWidget *m_ledger = nullptr;
    QLabel *m_closing = nullptr;
    QLabel *m_side = nullptr;
    QPushButton *m_chat = nullptr;
    QString m_chatAddress;
};
