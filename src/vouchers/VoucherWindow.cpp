/*
 * Runs the entry window of one voucher kind on top of VoucherStore, in a plain layout or the
 * standard one. The constructor builds and connects the boxes and offers the next number; entry()
 * then gathers the boxes for save(), and loadVoucher() writes a stored voucher back into them.
 * m_loaded holds the number being updated, which helps decide whether a save asks before
 * overwriting. m_loading keeps the plain layout from listing while code sets the boxes, and
 * m_secondAmountFigure is the copied amount behind the read-only box. ShowGrid() lists by day or
 * by account, and picking a row there leads back to loadVoucher().
 */
#include "vouchers/VoucherWindow.h"

#include "core/AppState.h"
#include "core/Numbers.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/InputFilter.h"
#include "widgets/MasterLookup.h"
#include "widgets/PagedList.h"
#include "widgets/WindowHelpers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kDateWise = QStringLiteral("Date Wise");
const QString kAccountWise = QStringLiteral("Account Wise");
const QString kContinue = QStringLiteral("Want To Continue...");
const QString kListHint = QStringLiteral("Press F5 to add new or edit existing Ledger");
// The plain listing's four columns share the grid's width.
constexpr double kPlainColumnShare = 4.1;
constexpr int kTwipsPerPixel = 15;

// The listing's columns: the row's number, the voucher number (its key),
// the account or the date, the amount (totalled) and the note.
const QList<int> kGridWidths = {600, 1300, 2200, 1500, 4000};

QPushButton *orangeButton(const char *name, const QString &caption)
{
    QPushButton *button = Controls::button(name, caption);
    button->setStyleSheet(QStringLiteral("QPushButton { background: #FFC080; font: bold 9pt Arial; }"));
    button->setMinimumWidth(90);
    return button;
}

} // namespace

VoucherWindow::VoucherWindow(AppState &state, VoucherPolicy policy, QWidget *parent)
    : VoucherWindow(state, std::move(policy), VoucherWindowOptions(), parent)
{
}

VoucherWindow::VoucherWindow(AppState &state, VoucherPolicy policy, VoucherWindowOptions options,
                             QWidget *parent)
    : QWidget(parent), m_state(state), m_store(state.db(), std::move(policy), state.BusinessMode),
      m_options(std::move(options))
{
    setObjectName(m_store.policy().windowName);
    setWindowTitle(m_store.policy().windowCaption);
    // The steps after this one write to the boxes it makes. The date is set under m_loading
    // because the plain layout has already connected its change signal by then and would list at
    // once.
    buildWindow();
    m_loading = true; // the date of the load lists nothing yet
    m_date->setDate(QDate::currentDate());
    m_loading = false;
    // The plain lists are filled as each gets the focus, so an account added
    // meanwhile is there.
    if (!m_options.plain)
        fillLists();
    ChequeNo();
    showState(false);
    // Only these four boxes count as unsaved work; the number, the date and the first account may
    // change without holding up a close. markSaved() comes last, so that what the constructor
    // filled in is the starting point.
    m_unsaved.watchOnly({m_amount, m_second, m_secondAmount, m_remarks});
    m_unsaved.markSaved();
}

void VoucherWindow::closeEvent(QCloseEvent *event)
{
    if (!m_unsaved.closeAnyway()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void VoucherWindow::clickInGrid()
{
    if (!m_options.singleClickOpens)
        return;
    // The criterion decides what a row holds; without one nothing is loaded,
    // yet the window takes the update state as any click does.
    if (m_criteria->currentIndex() >= 0) {
        const QVariant key = m_grid->currentKey();
        if (key.isValid() && loadVoucher(key.toInt()))
            return;
    }
    // A click that loads a voucher leaves the state to loadVoucher(). Otherwise m_loaded takes the
    // number standing in the box, so that a save under that number counts as an update.
    m_loaded = VoucherStore::voucherNumber(m_number->text());
    showState(true);
}

void VoucherWindow::focusDate()
{
    m_date->setFocus();
}

void VoucherWindow::ledgerColumns(QTableWidget *grid, const QList<int> &widthsTwips)
{
    ClassFlexGrid::AdjustFLEXColumns(
        grid,
        {QString(), QStringLiteral("Date"), QStringLiteral("Particulars"), QStringLiteral("Type"),
         QStringLiteral("Vch./Bill No"), QStringLiteral("Debit"), QStringLiteral("Credit"),
         QStringLiteral("Balance")},
        widthsTwips, true, 9, ClassFlexGrid::fromBgr(0xFF0000), false);
}

void VoucherWindow::layOutPlain(int widthTwips, int heightTwips)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(entryColumn());
    setFixedToolWindow(this, widthTwips, heightTwips);
    focusDate();
}

// The boxes have to exist before the layout, tab order and signal steps below, which reach them
// through the members. connectControls() comes last, so its handlers find the grid and the hint
// already made.
void VoucherWindow::buildWindow()
{
    const VoucherPolicy &p = m_store.policy();
    m_number = Controls::numberEdit("TxtRecieptNo", 7);
    m_number->setFocusPolicy(Qt::ClickFocus);
    m_date = Controls::dateBox("DTPDate", QDate(2000, 1, 1));
    m_first = Controls::typedCombo("CmbCustomer");
    m_amount = Controls::numberEdit("TxtAmount", 7);
    m_second = Controls::typedCombo("CmbCustomerCr");
    m_secondAmount = Controls::numberEdit("TxtAmountCr", 7);
    // The copy of the amount is never typed: the focus passes it by.
    m_secondAmount->setReadOnly(true);
    m_secondAmount->setFocusPolicy(Qt::NoFocus);
    m_remarks = Controls::lineEdit("TxtRemarks", 250);
    // Account names may hold an apostrophe; the number and the note drop it.
    InputFilter::keepApostrophe(m_first);
    InputFilter::keepApostrophe(m_second);
    markLookup(m_first, QStringLiteral("FrmLedgerEntry"));
    markLookup(m_second, QStringLiteral("FrmLedgerEntry"));

    auto *frame = new QFrame;
    m_frame = frame;
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto *title = new QLabel(p.titleLabel);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setStyleSheet(QStringLiteral("color: blue; font: bold 14pt \"Times New Roman\";"));
    auto *rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: grey;"));
    auto *fields = new QGridLayout(frame);
    fields->addWidget(title, 0, 0, 1, 4, Qt::AlignHCenter);
    Controls::addField(fields, 1, 0, p.numberLabel, m_number);
    fields->addWidget(rule, 2, 0, 1, 4);
    if (m_options.plain) {
        buildPlainFields(fields);
    } else {
        Controls::addField(fields, 3, 0, p.dateLabel, m_date);
        Controls::addField(fields, 4, 0, p.firstLabel, m_first);
        Controls::addField(fields, 4, 2, p.amountLabel, m_amount);
        Controls::addField(fields, 5, 0, p.secondLabel, m_second);
        Controls::addField(fields, 5, 2, p.secondAmountLabel, m_secondAmount);
        Controls::addField(fields, 6, 0, p.narrationLabel, m_remarks, 3);
        fields->setColumnStretch(1, 2);
        fields->setColumnStretch(3, 1);
    }

    m_criteria = new QComboBox;
    m_criteria->setObjectName(QStringLiteral("CmbCriteria"));
    m_criteria->addItems({kDateWise, kAccountWise});
    // No criterion is chosen at first, which ShowGrid() treats as a listing by first account and
    // which the click handlers recognise as an index below 0.
    m_criteria->setCurrentIndex(-1);
    m_add = orangeButton("CmdAdd", QStringLiteral("&Save"));
    m_delete = orangeButton("CmdDelete", p.deleteCaption);
    m_exit = orangeButton("CmdExit", QStringLiteral("E&xit"));
    auto *criteriaRow = new QHBoxLayout;
    criteriaRow->addWidget(Controls::caption(QStringLiteral("&View Criteria"), m_criteria));
    criteriaRow->addWidget(m_criteria, 1);
    if (m_options.plain) {
        // Kept for the cheque the debit note offers after a save; never shown.
        m_print = orangeButton("CmdPrint", QStringLiteral("&Print "));
        m_print->hide();
        criteriaRow->addWidget(m_print);
    }
    criteriaRow->addWidget(m_add);
    criteriaRow->addWidget(m_delete);

    m_grid = new PagedList(m_state.db());
    m_grid->setObjectName(QStringLiteral("Grid"));
    // The column numbers follow the SELECT lists of VoucherStore. Plain rows are number, account
    // or date, amount and note, 0 to 3; the others start with an extra number column, which moves
    // the key to 1 and the amount to 3. Changing a query means changing these too.
    if (p.plainListing) {
        m_grid->list()->setKeyColumn(0);
        m_grid->list()->setColumnAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    } else {
        m_grid->list()->setKeyColumn(1);
        m_grid->list()->setRowNumberColumn(0);
        m_grid->list()->setTotalColumns({3});
        m_grid->list()->setColumnAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    }

    m_column = new QWidget;
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(frame);
    column->addLayout(criteriaRow);
    column->addWidget(m_grid, 1);
    if (m_options.plain) {
        criteriaRow->addWidget(m_exit);
        m_hint = new QLabel(kListHint);
        m_hint->setObjectName(QStringLiteral("lblMessage"));
        m_hint->setAlignment(Qt::AlignCenter);
        m_hint->setStyleSheet(
            QStringLiteral("color: blue; font: bold 11pt \"Times New Roman\";"));
        // Hidden without giving up its line, so the window does not jump.
        QSizePolicy keepsLine = m_hint->sizePolicy();
        keepsLine.setRetainSizeWhenHidden(true);
        m_hint->setSizePolicy(keepsLine);
        m_hint->hide();
        column->addWidget(m_hint);
    }

    paintBackground(this);
    if (m_options.plain) {
        // "E&xit" is no cancel button here: Esc closes only from the fields
        // named, and does nothing elsewhere.
        for (QWidget *field : std::initializer_list<QWidget *>{
                 m_number, m_date, m_first, m_amount, m_second, m_secondAmount, m_remarks,
                 m_criteria, m_grid}) {
            // The option lists object names such as "TxtAmount", so renaming a box takes its Esc
            // away without any error.
            if (field && m_options.escapeCloses.contains(field->objectName()))
                InputFilter::onEscape(field, [this] { closeWindow(this); });
        }
        InputFilter::onEscape(this, [] {});
    } else {
        setCancelButton(this, m_exit);
    }
    handDefaultButtonByFocus(this, m_add, m_first, {m_remarks});

    Controls::tabOrder({m_date, m_first, m_amount, m_second,
                        m_remarks, m_add, m_delete, m_criteria, m_grid});

    connectControls();
}

void VoucherWindow::connectControls()
{
    m_second->installEventFilter(this);
    InputFilter::onLeave(m_second, [this] { copyAmount(); });
    // Once copied, the second amount follows every correction of the first:
    // a refused figure is never left standing beside the corrected one.
    connect(m_amount, &QLineEdit::textEdited, this, [this] {
        // textEdited comes from the user's typing, not from setText(), so loading a voucher does
        // not pass here. Until the first copy the figure is an empty optional and nothing follows
        // the amount; leaving the second account makes that copy.
        if (m_secondAmountFigure)
            copyAmount();
    });
    if (m_options.plain) {
        m_first->installEventFilter(this);
        // Typing a party or changing the date lists afresh (one indexed,
        // paged query).
        connect(m_first, &QComboBox::editTextChanged, this, [this] {
            if (!m_loading)
                ShowGrid();
        });
        connect(m_first, &QComboBox::activated, this, &VoucherWindow::ShowGrid);
        connect(m_date, &QDateEdit::dateChanged, this, [this] {
            if (!m_loading)
                ShowGrid();
        });
        connect(m_grid, &PagedList::clicked, this, &VoucherWindow::gridClicked);
    } else {
        connect(m_first, &QComboBox::activated, this, [this] {
            ShowGrid();
            partyPicked();
        });
        connect(m_grid, &PagedList::doubleClicked, this, &VoucherWindow::pickFromGrid);
    }
    if (m_options.singleClickOpens) {
        // Any click in the listing counts, its heading and empty space too.
        m_grid->viewport()->installEventFilter(this);
        connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
                &VoucherWindow::clickInGrid);
    }
    // activated fires for a choice made by the user, not for setCurrentIndex(); openWith()
    // therefore calls ShowGrid() itself.
    connect(m_criteria, &QComboBox::activated, this, &VoucherWindow::ShowGrid);
    connect(m_add, &QPushButton::clicked, this, &VoucherWindow::save);
    connect(m_delete, &QPushButton::clicked, this, &VoucherWindow::remove);
    connect(m_exit, &QPushButton::clicked, this, &VoucherWindow::exitOrCancel);
}

void VoucherWindow::buildPlainFields(QGridLayout *fields)
{
    const VoucherPolicy &p = m_store.policy();
    // The boxes of the other column stay empty and are passed by.
    auto emptyBox = [](const char *name) {
        QLineEdit *box = Controls::numberEdit(name, 7);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        return box;
    };
    QLineEdit *firstOther = emptyBox("TxtAmountDr");
    QLineEdit *secondOther = emptyBox("TxtAmountCrD");
    // The first account's amount stands in the column of its side.
    const int firstColumn = p.firstDebited ? 2 : 3;
    // With firstDebited the first amount stands in row 4, column 2 under Debit and the second in
    // row 5, column 3 under Credit; the two empty boxes fill the crossing places. Otherwise the
    // columns change over.
    const int otherColumn = p.firstDebited ? 3 : 2;
    fields->addWidget(Controls::caption(QStringLiteral("Date"), m_date), 1, 2, Qt::AlignRight);
    fields->addWidget(m_date, 1, 3);
    fields->addWidget(Controls::caption(QStringLiteral("&Debit (Rs.)"),
                                        p.firstDebited ? m_amount : m_secondAmount),
                      3, 2, Qt::AlignHCenter);
    fields->addWidget(Controls::caption(QStringLiteral("&Credit (Rs.)"),
                                        p.firstDebited ? m_secondAmount : m_amount),
                      3, 3, Qt::AlignHCenter);
    fields->addWidget(Controls::caption(p.firstLabel, m_first), 4, 0);
    fields->addWidget(m_first, 4, 1);
    fields->addWidget(m_amount, 4, firstColumn);
    fields->addWidget(firstOther, 4, otherColumn);
    fields->addWidget(Controls::caption(p.secondLabel, m_second), 5, 0);
    fields->addWidget(m_second, 5, 1);
    fields->addWidget(m_secondAmount, 5, otherColumn);
    fields->addWidget(secondOther, 5, firstColumn);
    Controls::addField(fields, 6, 0, p.narrationLabel, m_remarks, 3);
    fields->setColumnStretch(1, 3);
    fields->setColumnStretch(2, 1);
    fields->setColumnStretch(3, 1);
}

void VoucherWindow::fillList(QComboBox *list)
{
    const VoucherPolicy &p = m_store.policy();
    const Loaded<QStringList> names =
        AccountGroups::accountNames(m_state.db(), list == m_first ? p.firstAccounts : p.secondAccounts);
    // The old names go before the read is looked at, so a failure leaves an empty list after its
    // message, not an outdated one.
    list->clear();
    list->setEditText(QString());
    if (readOrShow(names))
        Controls::fillCombo(list, *names);
    // A combo box that was empty selects its first item when items are added, so the selection and
    // the text are emptied again; otherwise the user would find an account chosen that nobody
    // picked.
    list->setCurrentIndex(-1);
    list->setEditText(QString());
}

void VoucherWindow::gridClicked()
{
    const QVariant key = m_grid->currentKey();
    if (!key.isValid())
        return;
    if (m_criteria->currentIndex() < 0 && !m_options.loadWithoutCriterion)
        return;
    loadVoucher(key.toInt());
}

// The button given here takes the place of any earlier m_print. With updateState on, showState()
// writes its own captions on it, so the opening text lasts only until the state is next shown.
void VoucherWindow::setPrintButton(QPushButton *button, const QString &opening)
{
    m_print = button;
    m_print->setText(opening);
}

QString VoucherWindow::party() const
{
    return m_first->currentText();
}

void VoucherWindow::fillLists()
{
    const VoucherPolicy &p = m_store.policy();
    const Loaded<QStringList> seconds = AccountGroups::accountNames(m_state.db(), p.secondAccounts);
    if (readOrShow(seconds))
        Controls::fillCombo(m_second, *seconds);
    const Loaded<QStringList> firsts = AccountGroups::accountNames(m_state.db(), p.firstAccounts);
    if (readOrShow(firsts))
        Controls::fillCombo(m_first, *firsts);
}

// If the read fails, the box keeps the number it had. The number is only offered, not reserved: it
// is worked out afresh from the stored vouchers on each call.
void VoucherWindow::ChequeNo()
{
    const Loaded<QString> next = m_store.nextNumber();
    if (readOrShow(next))
        m_number->setText(*next);
}

// Leaves the number, the date and the first account to the callers. Setting the second figure to
// nullopt also stops it from following the amount until it is copied again.
void VoucherWindow::blank()
{
    m_amount->clear();
    showSecondAmount(std::nullopt);
    m_second->setCurrentIndex(-1);
    m_second->setEditText(QString());
    m_remarks->clear();
}

void VoucherWindow::ShowGrid()
{
    // Lists one day under "Account Wise" and one first account under anything else, no criterion
    // included.
    const bool byDay = m_criteria->currentText() == kAccountWise;
    const VoucherListing listing = byDay ? m_store.dayListing(m_date->date())
                                         : m_store.accountListing(m_first->currentText());
    m_grid->list()->setCaptions(listing.captions);
    m_grid->list()->setWholeOrder(true); // the listings end in the rowid
    if (m_store.policy().plainListing) {
        m_grid->list()->setColumnAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
        m_grid->list()->setColumnAlignment(3, Qt::AlignLeft | Qt::AlignVCenter);
        m_grid->list()->setQuery(listing.sql, listing.values);
        // Pixels become twips and are split by 4.1: a viewport 820 pixels wide gives 820 * 15 /
        // 4.1 = 3000 for each of the four columns, which leaves 300 twips, or 20 pixels, over.
        // Adding 0.5 makes the cut to int round to the nearest.
        const int width = int(m_grid->viewport()->width() * kTwipsPerPixel / kPlainColumnShare + 0.5);
        m_grid->setColumnWidths({width, width, width, width});
        return;
    }
    m_grid->list()->setColumnAlignment(2, Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->list()->setColumnAlignment(4, Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->list()->setQuery(listing.sql, listing.values);
    m_grid->setColumnWidths(kGridWidths);
}

// Returns true only once the boxes hold the voucher. A failed read and a missing voucher each show
// a message and leave the boxes untouched, so callers need to say nothing more.
bool VoucherWindow::loadVoucher(int number)
{
    const Loaded<std::optional<StoredVoucher>> stored = m_store.load(number);
    if (!readOrShow(stored))
        return false;
    if (!stored->has_value()) {
        Messages::info(QStringLiteral("No voucher has the number %1.").arg(number));
        return false;
    }
    const StoredVoucher &v = **stored;
    // Writing the voucher in does not list afresh: the listing clicked stays.
    m_loading = true;
    m_number->setText(QString::number(v.number));
    m_date->setDate(v.date);
    m_first->setEditText(v.firstAccount);
    m_amount->setText(Numbers::numberText(v.amount));
    m_remarks->setText(v.narration);
    if (m_options.loadSecondAccount) {
        m_second->setEditText(v.secondAccount);
        showSecondAmount(v.secondAmount);
    }
    m_loading = false;
    // Without updateState m_loaded keeps its old value, so a save under this number asks before
    // overwriting unless m_loaded already matches it.
    if (m_options.updateState) {
        m_loaded = v.number;
        showState(true);
    }
    // Setting the boxes changes them, so the mark goes after the last of them; any earlier, a
    // voucher just loaded would count as unsaved.
    m_unsaved.markSaved();
    return true;
}

void VoucherWindow::pickFromGrid()
{
    const QVariant key = m_grid->currentKey();
    if (key.isValid())
        loadVoucher(key.toInt());
}

// Leaving the update state forgets the loaded number even in windows whose captions never change.
// Entering it does not set m_loaded: the caller does that.
void VoucherWindow::showState(bool updating)
{
    if (!updating)
        m_loaded = 0;
    if (!m_options.updateState)
        return;
    m_add->setText(updating ? QStringLiteral("&Update") : QStringLiteral("&Save"));
    // A save leaves "&Cancel" on the exit button until it is pressed.
    if (updating)
        m_exit->setText(QStringLiteral("&Cancel"));
    if (m_print)
        m_print->setText(updating ? QStringLiteral("&Print Cheque") : QStringLiteral("&Print"));
}

// The fields are filled by position, so their order must follow VoucherEntry. The second amount is
// the kept figure rather than the text shown, which is blank for a NaN.
VoucherEntry VoucherWindow::entry() const
{
    return {m_number->text(),
            m_date->date(),
            m_first->currentText(),
            Controls::typedFigure(m_amount),
            m_second->currentText(),
            m_secondAmountFigure,
            m_remarks->text()};
}

void VoucherWindow::save()
{
    const VoucherEntry typed = entry();
    // VoucherStore::save() checks again; checking here first spares the user the questions about a
    // voucher that would be refused anyway.
    const ActionResult checked = m_store.check(typed);
    if (!checked.done) {
        showResult(this, checked);
        return;
    }
    // A failed read stops the save just as the answer No does, and nothing has been written or
    // cleared yet.
    const Loaded<QString> balance = m_store.balanceQuestion(typed);
    if (!readOrShow(balance) || (!balance->isEmpty() && !Messages::askYesNoPlain(*balance)))
        return;
    const Loaded<QString> overwrite = m_store.overwriteQuestion(typed, m_loaded);
    if (!readOrShow(overwrite) || (!overwrite->isEmpty() && !Messages::askYesNo(*overwrite)))
        return;
    const ActionResult result = m_store.save(typed);
    showResult(this, result);
    if (!result.done)
        return;
    // Asked only once the voucher is in the books, on the values saved.
    const QString &printQuestion = m_store.policy().printQuestion;
    // PrintCheque() reads the boxes, so it has to run before they are emptied below.
    if (!printQuestion.isEmpty() && Messages::askYesNo(printQuestion))
        PrintCheque();
    if (m_options.saveEmptiesFirst && m_first->isEnabled())
        m_first->setEditText(QString());
    blank();
    m_unsaved.markSaved();
    ShowGrid();
    saved();
    // Read after the save, so the new voucher is counted: once 100000 is stored in an empty table,
    // 100001 is offered. showState(false) then clears m_loaded, and typing a stored number over
    // the offered one brings the overwrite question.
    ChequeNo();
    setDefaultButton(this, nullptr);
    showState(false);
    if (QWidget *next = findChild<QWidget *>(m_options.focusAfterSave))
        next->setFocus();
}

void VoucherWindow::remove()
{
    if (!Messages::askYesNo(kContinue))
        return;
    const ActionResult result = m_store.remove(m_number->text());
    showResult(this, result);
    if (!result.done)
        return;
    m_number->clear();
    // A first account locked by an opener stays.
    if (m_first->isEnabled())
        m_first->setEditText(QString());
    if (m_options.deleteKeepsSecond) {
        m_amount->clear();
        m_remarks->clear();
    } else {
        blank();
    }
    m_unsaved.markSaved();
    ShowGrid();
    // Deleting the highest voucher frees its number: with 100041 gone and 100040 the highest left,
    // 100041 is offered again.
    ChequeNo();
    m_number->setFocus();
}

// The caption of the exit button is the state: showState(true) writes "&Cancel" where updateState
// is on, and cancel() writes "E&xit" back. Changing the "&Cancel" text in one place only would
// make the button close the window during an update.
void VoucherWindow::exitOrCancel()
{
    if (m_exit->text() == QStringLiteral("&Cancel"))
        cancel();
    else
        closeWindow(this);
}

void VoucherWindow::cancel()
{
    showState(false);
    m_exit->setText(QStringLiteral("E&xit"));
    blank();
    m_unsaved.markSaved();
    ChequeNo();
}

void VoucherWindow::PrintCheque()
{
    m_cheque.show(this, {m_date->date(), m_first->currentText(), Controls::typedFigure(m_amount)});
}

void VoucherWindow::copyAmount()
{
    // The typed amount as the store reads it: the box beside the second
    // account only shows that figure, never a copy of the text.
    showSecondAmount(Controls::typedFigure(m_amount));
}

void VoucherWindow::showSecondAmount(std::optional<double> amount)
{
    // The figure is kept even when it is NaN and nothing is shown, so the next correction of the
    // amount is still copied over. The blank box looks the same as no copy at all, so the text
    // could not stand in for the figure.
    m_secondAmountFigure = amount;
    // A text that is no number shows nothing there: the amount box itself
    // is refused on saving.
    const bool shown = amount && std::isfinite(*amount);
    m_secondAmount->setText(shown ? Numbers::numberText(*amount) : QString());
}

// These are the keys openWith() reads; a key added there belongs here as well.
QList<QLatin1String> VoucherWindow::valuesTaken() const
{
    return {OpenValue::VoucherAccount, OpenValue::VoucherDay, OpenValue::VoucherCriterion,
            OpenValue::VoucherLockAccount, OpenValue::VoucherNumber};
}

void VoucherWindow::openWith(const QVariantMap &values)
{
    // Brought forward without values, the window stays as it is.
    if (!values.contains(OpenValue::VoucherNumber) && !values.contains(OpenValue::VoucherAccount))
        return;
    if (isUpdating() && !Messages::askYesNo(kContinue))
        return;
    // A voucher number wins over the other values: when it is present, the account, day, lock and
    // criterion are ignored.
    if (values.contains(OpenValue::VoucherNumber)) {
        if (loadVoucher(values.value(OpenValue::VoucherNumber).toInt()))
            m_grid->setFocus();
        return;
    }
    m_first->setEditText(values.value(OpenValue::VoucherAccount).toString());
    const QDate day = values.value(OpenValue::VoucherDay).toDate();
    if (day.isValid())
        m_date->setDate(day);
    if (values.value(OpenValue::VoucherLockAccount).toBool())
        m_first->setEnabled(false);
    // findText() gives -1 for a missing or unknown criterion, which leaves none chosen and makes
    // ShowGrid() list by account.
    const int criterion = m_criteria->findText(values.value(OpenValue::VoucherCriterion).toString());
    m_criteria->setCurrentIndex(criterion);
    ShowGrid();
    m_grid->setFocus();
}

bool VoucherWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A Qt item view moves its current row on the press, so at the release the clicked row is
    // already current. The event is not held back here and still reaches the grid.
    if (m_options.singleClickOpens && watched == m_grid->viewport()
        && event->type() == QEvent::MouseButtonRelease)
        clickInGrid();
    // m_hint is made only in the plain layout, so the layout is tested before the hint is touched.
    // The event type is tested before the cast, since only focus events are QFocusEvent objects.
    if (m_options.plain && (watched == m_first || watched == m_second)) {
        // A list's own popup takes the focus for a moment: that is no leaving.
        if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            m_hint->setVisible(event->type() == QEvent::FocusIn);
        // A list is filled as the user enters it, not when the focus comes
        // back to it from a box or another window: what was typed stays.
        followFieldFocus(
            this, watched, event,
            [this](QObject *list) { fillList(static_cast<QComboBox *>(list)); },
            [](QObject *) {});
    }
    return QWidget::eventFilter(watched, event);
}
