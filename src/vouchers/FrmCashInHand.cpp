#include "vouchers/FrmCashInHand.h"

#include "core/AppState.h"
#include "core/Numbers.h"
#include "widgets/Controls.h"
#include "widgets/PagedList.h"
#include "widgets/WindowHelpers.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The boxes of the top row, left to right, with their captions: the day's
// money and the expenses, the expected cash, then the eight note counts.
const struct
{
    int index;
    const char *caption;
} kTopRow[] = {{0, "Receipt"}, {1, "Payment"},  {10, "Expenses"}, {11, "Dr. Exp."},
               {13, "Other Exp."}, {12, "Balance"}, {2, "2000"},     {3, "500"},
               {4, "200"},     {5, "100"},      {6, "50"},       {7, "20"},
               {8, "10"},      {9, "5"}};

// A stored or read figure in its box: empty for none.
QString shown(std::optional<double> figure)
{
    return figure ? Numbers::numberText(*figure) : QString();
}

QLineEdit *figureBox(const QString &name)
{
    QLineEdit *box = Controls::numberEdit(name.toLatin1().constData(), 20);
    box->setMinimumWidth(40);
    return box;
}

void showWorkedOut(QLineEdit *box)
{
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
}

} // namespace

FrmCashInHand::FrmCashInHand(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_sheets(state.db())
{
    setObjectName(QStringLiteral("FrmCashInHand"));
    setWindowTitle(QStringLiteral("-::- Cash In Hand -::-"));
    buildWindow();
    setFixedToolWindow(this, 14325, 8550);
    {
        const QSignalBlocker quiet(m_date);
        m_date->setDate(QDate::currentDate());
    }
    showData();
    dateChanged();
    m_delete->setEnabled(false);
    // What the user counts and types is the sheet; the day's receipts and
    // payments the window fills in itself.
    QList<QWidget *> typedBoxes;
    for (int i = 2; i < 14; ++i)
        if (i != 12)
            typedBoxes << m_text1[i];
    typedBoxes << m_remarks;
    m_unsaved.watchOnly(typedBoxes);
    m_unsaved.markSaved();
    m_date->setFocus();
}

void FrmCashInHand::closeEvent(QCloseEvent *event)
{
    if (!m_unsaved.closeAnyway()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void FrmCashInHand::buildWindow()
{
    m_date = Controls::dateBox("DtpDate", QDate(2000, 1, 1));

    auto *figures = new QGridLayout;
    figures->setHorizontalSpacing(3);
    int column = 0;
    for (const auto &box : kTopRow) {
        QLineEdit *edit = figureBox(QStringLiteral("text1_%1").arg(box.index));
        m_text1[box.index] = edit;
        figures->addWidget(Controls::caption(QString::fromLatin1(box.caption), edit), 0, column);
        figures->addWidget(edit, 1, column);
        if (box.index >= 2 && box.index <= 9) {
            QLineEdit *value = figureBox(QStringLiteral("text2_%1").arg(box.index));
            showWorkedOut(value);
            m_text2[box.index] = value;
            figures->addWidget(value, 2, column);
        }
        ++column;
    }
    showWorkedOut(m_text1[12]);
    m_text1[12]->setStyleSheet(
        QStringLiteral("QLineEdit { background: #00FF00; font: bold 12pt; }"));
    m_balance = figureBox(QStringLiteral("TxtBalance"));
    showWorkedOut(m_balance);
    m_balance->setEnabled(false);
    m_balance->setMinimumWidth(80);
    m_balance->setStyleSheet(
        QStringLiteral("QLineEdit { background: #00FF00; color: red; font: bold 12pt; }"));
    figures->addWidget(Controls::caption(QStringLiteral("Cash In Hand"), m_balance), 0, column);
    figures->addWidget(m_balance, 1, column);

    m_remarks = new QPlainTextEdit;
    m_remarks->setObjectName(QStringLiteral("TxtRemarks"));
    m_remarks->setTabChangesFocus(true);
    m_remarks->setFixedHeight(50);
    m_add = Controls::button("CmdAdd", QStringLiteral("&Add"));
    m_delete = Controls::button("CmdDelete", QStringLiteral("&Delete"));
    m_exit = Controls::button("CmdExit", QStringLiteral("E&xit"));
    auto *remarksRow = new QHBoxLayout;
    remarksRow->addWidget(Controls::caption(QStringLiteral("Remarks :"), m_remarks));
    remarksRow->addWidget(m_remarks, 1);
    for (QPushButton *button : {m_add, m_delete, m_exit})
        remarksRow->addWidget(button);

    m_grid = new PagedList(m_state.db());
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->list()->setKeyColumn(0);
    m_grid->list()->setRowNumberColumn(0);

    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(Controls::caption(QStringLiteral("Bill Date"), m_date));
    dateRow->addWidget(m_date);
    dateRow->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(dateRow);
    layout->addLayout(figures);
    layout->addLayout(remarksRow);
    layout->addWidget(m_grid, 1);
    paintBackground(this, QColor(0xFF, 0xC0, 0x80));

    QList<QWidget *> order{m_date};
    for (const auto &box : kTopRow)
        if (box.index != 12)
            order << m_text1[box.index];
    order << m_remarks << m_add << m_delete << m_exit << m_grid;
    Controls::tabOrder(order);

    connect(m_date, &QDateEdit::dateChanged, this, &FrmCashInHand::dateChanged);
    for (int i = 0; i < 14; ++i)
        if (i != 12)
            connect(m_text1[i], &QLineEdit::textChanged, this, &FrmCashInHand::recalculate);
    connect(m_grid, &PagedList::doubleClicked, this, &FrmCashInHand::showSheet);
    connect(m_add, &QPushButton::clicked, this, &FrmCashInHand::add);
    connect(m_delete, &QPushButton::clicked, this, &FrmCashInHand::remove);
    connect(m_exit, &QPushButton::clicked, this, [this] { closeWindow(this); });
    setCancelButton(this, m_exit);
}

void FrmCashInHand::showData()
{
    const SheetListing listing = CashSheet::listing();
    m_grid->list()->setCaptions(listing.captions);
    // The sheets by their number, each its own: the last pages read from the end.
    m_grid->list()->setWholeOrder(true);
    m_grid->list()->setQuery(listing.sql);
    m_grid->setColumnWidths(listing.widthsTwips);
    // The list's first row, read once here rather than at each keystroke.
    const Loaded<double> newest = m_sheets.newestCount();
    if (readOrShow(newest))
        m_base = *newest;
}

void FrmCashInHand::dateChanged()
{
    const Loaded<DayTakings> day = m_sheets.takings(m_date->date());
    const bool read = readOrShow(day);
    // Both boxes are filled before the figures are worked out, once.
    Controls::quietly(m_text1[0], read ? shown(day->receipt) : QString());
    Controls::quietly(m_text1[1], read ? shown(day->payment) : QString());
    recalculate();
}

CashCount FrmCashInHand::typed() const
{
    CashCount count;
    count.date = m_date->date();
    count.receipt = Controls::typedFigure(m_text1[0]);
    count.payment = Controls::typedFigure(m_text1[1]);
    for (int i = 0; i < CashCount::kNotes; ++i)
        count.notes[i] = Controls::typedFigure(m_text1[i + 2]);
    count.expenses = Controls::typedFigure(m_text1[10]);
    count.drExp = Controls::typedFigure(m_text1[11]);
    count.otherExp = Controls::typedFigure(m_text1[13]);
    count.remarks = m_remarks->toPlainText();
    return count;
}

void FrmCashInHand::recalculate()
{
    const CashCount count = typed();
    if (const std::optional<ActionResult> refused = CashSheet::outOfRange(count)) {
        // A figure worked out from it would be as wild ("-1e+20"): the boxes
        // that show them stay empty until the figure is put right.
        for (int i = 0; i < CashCount::kNotes; ++i)
            m_text2[i + 2]->clear();
        m_balance->clear();
        m_text1[12]->clear();
        // Told once as the figure goes past its range, not again at each
        // key typed on while it stays there.
        const QString told = refused->focus + QLatin1Char('\n') + refused->message();
        if (told != m_refusalTold) {
            m_refusalTold = told;
            showResult(this, *refused);
        }
        return;
    }
    m_refusalTold.clear();
    const CashFigures figures = CashSheet::figures(count, m_base);
    for (int i = 0; i < CashCount::kNotes; ++i)
        m_text2[i + 2]->setText(Numbers::numberText(figures.noteValues[i]));
    m_balance->setText(Numbers::numberText(figures.cashInHand));
    m_text1[12]->setText(Numbers::numberText(figures.expected));
}

void FrmCashInHand::add()
{
    const ActionResult result = m_sheets.add(typed());
    showResult(this, result);
    if (result.done) {
        showData(); // the boxes keep what they hold
        m_unsaved.markSaved();
    }
}

void FrmCashInHand::remove()
{
    const ActionResult result = m_sheets.removeDay(m_date->date(), QDate::currentDate());
    showResult(this, result);
    if (!result.done)
        return;
    showData();
    dateChanged();
    m_unsaved.markSaved();
}

void FrmCashInHand::showSheet()
{
    const QVariant key = m_grid->currentKey();
    if (!key.isValid())
        return;
    const Loaded<std::optional<StoredSheet>> stored = m_sheets.load(key.toLongLong());
    if (!readOrShow(stored) || !stored->has_value())
        return;
    const StoredSheet &sheet = **stored;
    m_date->setDate(sheet.date);
    // The stored values stand, the day's receipts and payments included. The
    // figures are worked out once they all stand, so a figure of the sheet
    // shown before is never worked with the new sheet's.
    Controls::quietly(m_text1[0], shown(sheet.count.receipt));
    Controls::quietly(m_text1[1], shown(sheet.count.payment));
    for (int i = 0; i < CashCount::kNotes; ++i)
        Controls::quietly(m_text1[i + 2], shown(sheet.count.notes[i]));
    Controls::quietly(m_text1[10], shown(sheet.count.expenses));
    Controls::quietly(m_text1[11], shown(sheet.count.drExp));
    Controls::quietly(m_text1[13], shown(sheet.count.otherExp));
    recalculate();
    m_remarks->setPlainText(sheet.count.remarks);
    // Once enabled it stays so; the delete itself still guards older days.
    if (CashSheet::deletable(sheet.date, QDate::currentDate()))
        m_delete->setEnabled(true);
    m_unsaved.markSaved(); // a stored sheet shown loses nothing
}
