#pragma once

#include <QPointer>
#include <QWidget>

struct AppState;
class QAbstractItemModel;
class QComboBox;
class QCompleter;
class QLabel;
class PagedListModel;
class QStringListModel;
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
    // Puts `list` under the number box, with the names' completer or none.
    void useList(QAbstractItemModel *list);

    AppState &m_state;
    QLabel *m_typeLabel = nullptr;
    QLabel *m_numberLabel = nullptr;
    QComboBox *m_billType = nullptr;
    QComboBox *m_billNo = nullptr;
    // A type of years of bills lists its numbers a page at a time: opening
    // the list reads one page, scrolling to its end the next.
    PagedListModel *m_numbers = nullptr;
    // The names with bills are a few thousand, read whole and completed as
    // typed.
    QStringListModel *m_names = nullptr;
    QCompleter *m_nameCompleter = nullptr;
    QPointer<ReportPreview> m_preview;
};
