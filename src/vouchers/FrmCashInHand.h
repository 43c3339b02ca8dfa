#pragma once

#include "widgets/UnsavedChanges.h"
#include "vouchers/CashSheet.h"

#include <QWidget>

struct AppState;
class PagedList;
class QCloseEvent;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "-::- Cash In Hand -::-": the day's count of the notes in the till beside
// the cash there should be, and the list of stored sheets. It posts nothing.
class FrmCashInHand : public QWidget
{
    Q_OBJECT

public:
    explicit FrmCashInHand(AppState &state, QWidget *parent = nullptr);

    // Refills the list of stored sheets, newest first; the newest is the
    // base of the expected cash.
    void showData();

protected:
    // Closing (Esc, "E&xit") asks before a count typed and not added is lost.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    void dateChanged();
    void recalculate();
    CashCount typed() const;
    void add();
    void remove();
    void showSheet();

    AppState &m_state;
    CashSheet m_sheets;
    double m_base = 0; // the counted cash of the newest stored sheet
    // The refusal of a figure out of range last told, its box and message;
    // empty while every figure is in range.
    QString m_refusalTold;

    QDateEdit *m_date = nullptr;
    QLineEdit *m_text1[14] = {};
    QLineEdit *m_text2[10] = {};
    QLineEdit *m_balance = nullptr;
    QPlainTextEdit *m_remarks = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_exit = nullptr;
    PagedList *m_grid = nullptr;
    UnsavedChanges m_unsaved{this};
};
