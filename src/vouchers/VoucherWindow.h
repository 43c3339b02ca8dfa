#pragma once

#include "widgets/OpenedWithValues.h"
#include "widgets/UnsavedChanges.h"
#include "vouchers/ChequePreview.h"
#include "vouchers/VoucherStore.h"

#include <QWidget>

struct AppState;
class PagedList;
class QComboBox;
class QDateEdit;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// How a voucher window departs from the payment's design. The defaults are
// the payment's.
struct VoucherWindowOptions
{
    // The plain design of the contra, journal and note windows: the amount
    // in a debit and a credit column (four boxes, two of them always empty),
    // both lists emptied and refilled at each focus with the hint line
    // `lblMessage`, a change of or click in the first account or the date
    // relisting, a listed voucher loaded by a single click, the print button
    // hidden, and Esc closing only from `escapeCloses`. The four plain
    // listing columns come from the policy's `plainListing`, as the message
    // after a save comes from its `savedMessage`.
    bool plain = false;
    // Object names of the fields from which Esc closes the window.
    QStringList escapeCloses;
    // A click loads a listed voucher also with no criterion chosen.
    bool loadWithoutCriterion = true;
    // A click loads the voucher's second account too.
    bool loadSecondAccount = true;
    // A loaded voucher puts the window in the update state; else its
    // captions never change.
    bool updateState = true;
    // A save empties the first account (when an opener left it enabled).
    bool saveEmptiesFirst = false;
    // A delete keeps the second account and its amount.
    bool deleteKeepsSecond = false;
    // Outside the plain design: a single click anywhere in the listing (its
    // heading and empty space too) loads the row under the cursor; with no
    // criterion chosen it loads nothing but still takes the update captions.
    bool singleClickOpens = false;
    // The box that has the focus after a save.
    QString focusAfterSave = QStringLiteral("DTPDate");
};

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
    VoucherWindow(AppState &state, VoucherPolicy policy, VoucherWindowOptions options,
                  QWidget *parent = nullptr);

    // The next free number into the number box.
    void ChequeNo();
    // Empties the amounts, the second account and the note.
    void blank();
    // Lists the stored vouchers by the criterion: a day's ("Account Wise")
    // or the first account's.
    void ShowGrid();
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
    QList<QLatin1String> valuesTaken() const override;

    VoucherStore &store() { return m_store; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Typing not saved (an amount, the other account, the note) is not lost
    // unasked.
    void closeEvent(QCloseEvent *event) override;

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
    // The columns of a party's ledger beside the voucher (the payment's and
    // the receipt's), each column's width given.
    static void ledgerColumns(QTableWidget *grid, const QList<int> &widthsTwips);
    // The entry frame, the criterion row and the listing, in one column.
    QWidget *entryColumn() const { return m_column; }
    QPushButton *exitButton() const { return m_exit; }
    // The save ("CmdAdd") and delete buttons, the voucher number and note
    // boxes, and the frame of the entry boxes ("Frame1").
    QPushButton *saveButton() const { return m_add; }
    QPushButton *deleteButton() const { return m_delete; }
    QLineEdit *numberBox() const { return m_number; }
    QLineEdit *noteBox() const { return m_remarks; }
    QFrame *entryFrame() const { return m_frame; }
    QComboBox *firstAccount() const { return m_first; }
    QString party() const;
    // The focus on the date, where a voucher starts; called once the window
    // has placed the entry column.
    void focusDate();
    // The plain windows' layout: the entry column alone in a window of this
    // size, the focus on the date.
    void layOutPlain(int widthTwips, int heightTwips);

private:
    void buildWindow();
    void connectControls();
    void buildPlainFields(QGridLayout *fields);
    // A plain window's account list filled afresh as the user enters it.
    void fillList(QComboBox *list);
    void gridClicked();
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
    void showSecondAmount(std::optional<double> amount);

    AppState &m_state;
    VoucherStore m_store;
    VoucherWindowOptions m_options;
    bool m_loading = false; // a voucher is being written into the boxes
    int m_loaded = 0; // the number of the voucher loaded; 0 in the add state
    ChequePreview m_cheque;

    QWidget *m_column = nullptr;
    QFrame *m_frame = nullptr;
    QLineEdit *m_number = nullptr;
    QDateEdit *m_date = nullptr;
    QComboBox *m_first = nullptr;
    QLineEdit *m_amount = nullptr;
    QComboBox *m_second = nullptr;
    QLineEdit *m_secondAmount = nullptr;
    // What m_secondAmount shows: the copied amount, none before the copy.
    std::optional<double> m_secondAmountFigure;
    QLineEdit *m_remarks = nullptr;
    QComboBox *m_criteria = nullptr;
    PagedList *m_grid = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_exit = nullptr;
    QPushButton *m_print = nullptr;
    QLabel *m_hint = nullptr;
    // The voucher's own boxes as last stored, loaded or started.
    UnsavedChanges m_unsaved{this};
};
