#pragma once

#include <QPointer>
#include <QWidget>

struct AppState;
class PagedListModel;
class PrefixCompletion;
class QComboBox;
class QLabel;
class QPushButton;
class ReportPreview;

// "-::- Show Old Bill -::-": a stored bill picked by type and number opens in
// the retail bill window. Captioned "-::- Customer Ledger -::-" (the "Sale
// History" of a bill window), it prints the ledger of the customer in the box
// instead. The mode is the caption and nothing else.
class FrmOldBill : public QWidget
{
    Q_OBJECT

public:
    explicit FrmOldBill(AppState &state, QWidget *parent = nullptr);

    static QString oldBillCaption() { return QStringLiteral("-::- Show Old Bill -::-"); }
    static QString customerLedgerCaption() { return QStringLiteral("-::- Customer Ledger -::-"); }

    // What the "Sale History" links do: the customer-ledger mode with the
    // bill's party in the box.
    void showCustomerLedger(const QString &customer);
    // Lays the row out for the mode and refills the number or name list.
    void refresh();
    void showClicked();

protected:
    bool event(QEvent *event) override;

private:
    bool oldBillMode() const;
    void showOldBill();
    void showLedger();
    // Puts `list` under the number box.
    void useList(PagedListModel *list);

    AppState &m_state;
    QLabel *m_typeLabel = nullptr;
    QLabel *m_numberLabel = nullptr;
    QComboBox *m_billType = nullptr;
    QComboBox *m_billNo = nullptr;
    QPushButton *m_show = nullptr;
    // A type of years of bills lists its numbers a page at a time: opening
    // the list reads one page, scrolling to its end the next.
    PagedListModel *m_numbers = nullptr;
    // The names with bills are thousands: they are listed from the typed
    // text on, a page at a time, and the first completes the box.
    PagedListModel *m_names = nullptr;
    PrefixCompletion *m_nameCompletion = nullptr;
    QPointer<ReportPreview> m_preview;
};
