/*
 * Keeps one cheque in the boxes and lists stored ones below. A change of date, supplier text or
 * criterion runs ShowGrid(), and a click on a row reads that cheque back into the boxes through
 * loadFromGrid(). Saving and deleting go through the register, then empty the boxes and list
 * again. Whether a cheque is loaded is held in no flag: showLoaded() writes the captions of the
 * print and exit buttons, and print() and exitOrCancel() compare them.
 */
#include "vouchers/FrmPaymentMade.h"

#include "core/AppState.h"
#include "core/Numbers.h"
#include "widgets/Controls.h"
#include "widgets/InputFilter.h"
#include "widgets/PagedList.h"
#include "widgets/WindowHelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shown and compared alike: showLoaded() sets these two texts and the button handlers test for
// them, so both sides must use the same constants.
const QString kPrintCheque = QStringLiteral("&Print Cheque");
const QString kCancel = QStringLiteral("&Cancel");

QPushButton *registerButton(const char *name, const QString &caption)
{
    QPushButton *button = Controls::button(name, caption);
    button->setStyleSheet(QStringLiteral("QPushButton { background: #FFC080; font: bold 9pt Arial; }"));
    return button;
}

} // namespace

FrmPaymentMade::FrmPaymentMade(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_register(state.db())
{
    setObjectName(QStringLiteral("FrmPaymentMade"));
    setWindowTitle(QStringLiteral("-::- Payment Made -::-"));
    buildWindow();
    setFixedToolWindow(this, 7965, 5370);
    // Set after buildWindow(), whose connections turn a change of date into a listing.
    m_date->setDate(QDate::currentDate());
    const Loaded<QStringList> suppliers = m_register.suppliers();
    // A failed read leaves the suppliers unfilled, but the window still opens and a name can be
    // typed.
    if (readOrShow(suppliers))
        Controls::fillCombo(m_supplier, *suppliers);
    ChequeNo();
    m_number->setFocus();
}

void FrmPaymentMade::buildWindow()
{
    m_number = Controls::lineEdit("TxtRecieptNo", 7);
    // Dated as the window opens, which lists the day's cheques.
    m_date = Controls::dateBox("DTPDate", QDate());
    m_supplier = Controls::typedCombo("CmbCustomer");
    m_amount = Controls::numberEdit("TxtAmount", 7);
    m_remarks = Controls::lineEdit("TxtRemarks", 250);
    // The register colours no field that takes the focus.
    for (QWidget *field : {static_cast<QWidget *>(m_number), static_cast<QWidget *>(m_date),
                           static_cast<QWidget *>(m_supplier), static_cast<QWidget *>(m_amount),
                           static_cast<QWidget *>(m_remarks)})
        field->setProperty(InputFilter::PlainFocus, true);

    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto *fields = new QGridLayout(frame);
    Controls::addField(fields, 0, 0, QStringLiteral("Cheque No."), m_number);
    Controls::addField(fields, 0, 2, QStringLiteral("Date"), m_date);
    Controls::addField(fields, 1, 0, QStringLiteral("Supplier Name"), m_supplier, 3);
    Controls::addField(fields, 2, 0, QStringLiteral("Amount"), m_amount);
    Controls::addField(fields, 3, 0, QStringLiteral("Remarks"), m_remarks, 3);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    m_criteria = new QComboBox;
    m_criteria->setObjectName(QStringLiteral("CmbCriteria"));
    m_criteria->addItems({QStringLiteral("Date Wise"), QStringLiteral("Supplier Wise")});
    // Adding items to an empty combo selects the first, so the choice is cleared afterwards;
    // currentText() is empty until the user picks a criterion.
    m_criteria->setCurrentIndex(-1);
    m_criteria->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_add = registerButton("CmdAdd", QStringLiteral("&Save"));
    m_delete = registerButton("CmdDelete", QStringLiteral("&Delete"));
    m_print = registerButton("CmdPrint", QStringLiteral("&Print "));
    m_exit = registerButton("CmdExit", QStringLiteral("E&xit"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Controls::caption(QStringLiteral("&View Criteria"), m_criteria));
    buttons->addWidget(m_criteria, 1);
    for (QPushButton *button : {m_add, m_delete, m_print, m_exit})
        buttons->addWidget(button);

    m_grid = new PagedList(m_state.db());
    m_grid->setObjectName(QStringLiteral("Grid"));
    // currentKey() then gives the cheque number of the row, which loadFromGrid() looks up.
    m_grid->list()->setKeyColumn(0);

    auto *column = new QVBoxLayout(this);
    column->addWidget(frame);
    column->addLayout(buttons);
    column->addWidget(m_grid, 1);

    paintBackground(this, QColor(0xFF, 0xE0, 0xC0));
    setCancelButton(this, nullptr);
    handDefaultButtonByFocus(this, m_add, m_supplier, {m_remarks});

    // The criterion comes after the buttons here, although it stands to their left on the window.
    Controls::tabOrder({m_number, m_date,  m_supplier, m_amount,   m_remarks, m_add,
                        m_delete, m_print, m_exit,     m_criteria, m_grid});

    // Connected last, because ShowGrid() reads the criterion, supplier, date and grid, which must
    // all exist by then. activated also fires when the same criterion is picked again, which lists
    // afresh.
    connect(m_criteria, &QComboBox::activated, this, &FrmPaymentMade::ShowGrid);
    // Fires for each typed character and for setEditText() too, so code that changes the supplier
    // also lists again.
    connect(m_supplier, &QComboBox::editTextChanged, this, &FrmPaymentMade::ShowGrid);
    connect(m_date, &QDateEdit::dateChanged, this, &FrmPaymentMade::ShowGrid);
    connect(m_grid, &PagedList::clicked, this, &FrmPaymentMade::loadFromGrid);
    connect(m_add, &QPushButton::clicked, this, &FrmPaymentMade::save);
    connect(m_delete, &QPushButton::clicked, this, &FrmPaymentMade::remove);
    connect(m_print, &QPushButton::clicked, this, &FrmPaymentMade::print);
    connect(m_exit, &QPushButton::clicked, this, &FrmPaymentMade::exitOrCancel);
}

// When the number cannot be read, the box keeps what it held.
void FrmPaymentMade::ChequeNo()
{
    const Loaded<QString> next = m_register.nextNumber();
    if (readOrShow(next))
        m_number->setText(*next);
}

void FrmPaymentMade::ShowGrid()
{
    const ChequeListing listing =
        ChequeRegister::listing(m_criteria->currentText(), m_supplier->currentText(), m_date->date());
    m_grid->list()->setCaptions(listing.captions);
    for (int i = 0; i < listing.alignments.size(); ++i)
        m_grid->list()->setColumnAlignment(i, listing.alignments.at(i));
    // By rowid: each row has its own place, the last pages read from the end.
    m_grid->list()->setWholeOrder(true);
    m_grid->list()->setQuery(listing.sql, listing.values);
    // Four equal columns filling the grid's width.
    const int width = qRound(m_grid->viewport()->width() / 4.1);
    // Dividing by 4.1 rather than 4 leaves a little slack: a viewport of 410 pixels gives columns
    // of 100, together 400.
    for (int i = 0; i < listing.captions.size(); ++i)
        m_grid->horizontalHeader()->resizeSection(i, width);
}

ChequeEntry FrmPaymentMade::entry() const
{
    // The order is that of ChequeEntry's fields. Number, supplier and remarks are all strings, so
    // swapping them would still compile. The supplier is the text in the box, whether or not the
    // list has it.
    return {m_number->text(), m_date->date(), m_supplier->currentText(),
            Controls::typedFigure(m_amount), m_remarks->text()};
}

void FrmPaymentMade::save()
{
    // One reading of the boxes serves the check, the question and the write, so what is stored is
    // what was checked.
    const ChequeEntry typed = entry();
    // Checked before the overwrite question, so nobody is asked to replace a cheque with one that
    // would be refused.
    const ActionResult checked = ChequeRegister::check(typed);
    if (!checked.done) {
        showResult(this, checked);
        return;
    }
    const Loaded<QString> overwrite = m_register.overwriteQuestion(typed);
    // Stops on a failed read as well as on a No. An empty question means the number is free, and
    // nothing is asked.
    if (!readOrShow(overwrite) || (!overwrite->isEmpty() && !Messages::askYesNo(*overwrite)))
        return;
    const ActionResult result = m_register.save(typed);
    if (!result.done) {
        showResult(this, result);
        return;
    }
    // The cheque is printed from the boxes as they were saved.
    if (Messages::askYesNo(ChequeRegister::savedQuestion()))
        PrintCheque();
    // Emptied only after the printing above, which reads the same boxes. The date stays for the
    // next cheque.
    m_supplier->setEditText(QString());
    m_amount->clear();
    m_remarks->clear();
    ShowGrid();
    // Asked after the write, so the saved cheque counts: once 100000 is stored in an empty
    // register, the box shows 100001.
    ChequeNo();
    setDefaultButton(this, nullptr);
    m_date->setFocus();
}

void FrmPaymentMade::remove()
{
    if (!Messages::askYesNo(QStringLiteral("Want To Continue...")))
        return;
    // The number in the box decides what is deleted, not the row selected in the grid.
    const ActionResult result = m_register.remove(m_number->text());
    if (!result.done) {
        showResult(this, result);
        return;
    }
    // No new number: the box stays empty until one is typed.
    m_number->clear();
    m_supplier->setEditText(QString());
    m_amount->clear();
    m_remarks->clear();
    ShowGrid();
}

// Until a cheque is loaded a click does nothing, since neither of the plain print captions equals
// kPrintCheque.
void FrmPaymentMade::print()
{
    // Only a loaded cheque is printed; the register has no other printout.
    if (m_print->text() == kPrintCheque)
        PrintCheque();
}

void FrmPaymentMade::PrintCheque()
{
    // Takes the boxes as they stand, not the stored row, so edits made since loading are printed
    // too.
    m_cheque.show(this, {m_date->date(), m_supplier->currentText(), Controls::typedFigure(m_amount)});
}

// With a cheque loaded, the first press only leaves that mode and the next one closes the window.
void FrmPaymentMade::exitOrCancel()
{
    if (m_exit->text() == kCancel)
        showLoaded(false); // the boxes keep what was loaded
    else
        closeWindow(this);
}

void FrmPaymentMade::loadFromGrid()
{
    const QVariant key = m_grid->currentKey();
    if (key.isValid()) {
        const Loaded<std::optional<StoredCheque>> stored = m_register.load(key.toInt());
        if (readOrShow(stored) && stored->has_value()) {
            // Setting the supplier or date below runs ShowGrid() during this click. The cheque is
            // held in a local by then, so the refilled grid cannot disturb it, and the list keeps
            // its day or supplier because only the other box changes.
            const StoredCheque &cheque = **stored;
            m_number->setText(QString::number(cheque.number));
            // The listing's second column: the supplier of a day's cheque,
            // the date of a supplier's.
            if (ChequeRegister::listsADay(m_criteria->currentText()))
                m_supplier->setEditText(cheque.supplier);
            else
                m_date->setDate(cheque.date);
            m_amount->setText(Numbers::numberText(cheque.amount));
            m_remarks->setText(cheque.remarks);
        }
    }
    showLoaded(true);
}

// Changes both captions together, so the two buttons agree on the mode; boxes and grid are left
// alone.
void FrmPaymentMade::showLoaded(bool loaded)
{
    m_print->setText(loaded ? kPrintCheque : QStringLiteral("&Print"));
    m_exit->setText(loaded ? kCancel : QStringLiteral("E&xit"));
}
