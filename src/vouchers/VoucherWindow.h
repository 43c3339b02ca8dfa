#pragma once

#include "core/widgets/OpenedWithValues.h"
#include "vouchers/VoucherStore.h"

#include <QPointer>
#include <QWidget>

struct AppState;
class PagedList;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class ReportPreview;

// The one design every voucher window is built on: a number, a date, a first
// account with the amount, a second account with the amount's copy, a note,
// the save and delete buttons, the view criterion and the listing of stored
// vouchers. What one kind of voucher does apart from another comes from its
// VoucherPolicy; every save and delete goes through the one VoucherStore.
//
// Add state: a save of a stored number asks before replacing it. Update
// state (a stored voucher loaded from the listing or by an opener): "&Update"
// replaces the loaded voucher, and asks only when the box holds another
// stored number.
class VoucherWindow : public QWidget, public OpenedWithValues
{
    Q_OBJECT

public:
    VoucherWindow(AppState &state, VoucherPolicy policy, QWidget *parent = nullptr);

    // The next free number into the number box.
    void ChequeNo();
    // Empties the amounts, the second account and the note.
    void blank();
    // Lists the stored vouchers by the criterion: a day's ("Account Wise")
    // or the first account's.
    void ShowGrid();
    // The loaded voucher's second account and amount.
    void FromAccLed();
    // A cheque for the payee and amount on screen.
    void PrintCheque();

    // Loads the stored voucher of that number into the boxes in the update
    // state; false (and a box) when there is none.
    bool loadVoucher(int number);
    bool isUpdating() const { return m_loaded != 0; }

    // Opened from a ledger or a report (VoucherLinks): a list of the
    // account's vouchers, or one stored voucher. A window in the update
    // state is written into only after "Want To Continue...".
    void openWith(const QVariantMap &values) override;

    VoucherStore &store() { return m_store; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    // How a window departs from the template; each default is the template's.
    struct Options
    {
        // A single click on the listing loads its row; with no criterion
        // chosen a click loads nothing but still switches to the update
        // captions.
        bool singleClickOpens = false;
        // The listing shows four plain columns (no row number, no totals),
        // each a fourth of the grid's width.
        bool plainListing = false;
        // Shown in a plain box after a save has been committed.
        QString savedMessage;
        // A delete leaves the second account and its amount on screen.
        bool deleteKeepsSecond = false;
    };
    void setOptions(const Options &options);
    QComboBox *secondAccount() const { return m_second; }
    QComboBox *criteria() const { return m_criteria; }
    QDateEdit *dateBox() const { return m_date; }
    PagedList *grid() const { return m_grid; }
    QLineEdit *amountBox() const { return m_amount; }

    // A party was picked from the first list, or a save completed.
    virtual void partyPicked() {}
    virtual void saved() {}
    // The print button, whose caption follows the state.
    void setPrintButton(QPushButton *button, const QString &opening);
    // The entry frame, the criterion row and the listing, in one column.
    QWidget *entryColumn() const { return m_column; }
    QPushButton *exitButton() const { return m_exit; }
    QComboBox *firstAccount() const { return m_first; }
    QString party() const;
    // The focus on the date, where a voucher starts; called once the window
    // has placed the entry column.
    void focusDate();

private:
    void buildWindow();
    void fillLists();
    VoucherEntry entry() const;
    void save();
    void remove();
    void exitOrCancel();
    void cancel();
    void pickFromGrid();
    void clickInGrid();
    void showState(bool updating);
    void copyAmount();

    AppState &m_state;
    VoucherStore m_store;
    int m_loaded = 0; // the number of the voucher loaded; 0 in the add state
    QPointer<ReportPreview> m_chequePreview;
    Options m_options;

    QWidget *m_column = nullptr;
    QLineEdit *m_number = nullptr;
    QDateEdit *m_date = nullptr;
    QComboBox *m_first = nullptr;
    QLineEdit *m_amount = nullptr;
    QComboBox *m_second = nullptr;
    QLineEdit *m_secondAmount = nullptr;
    QLineEdit *m_remarks = nullptr;
    QComboBox *m_criteria = nullptr;
    PagedList *m_grid = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_exit = nullptr;
    QPushButton *m_print = nullptr;
};
