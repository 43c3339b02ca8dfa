/*
 * Puts a party's account statement beside the voucher entry of VoucherWindow and lets the user
 * print it or open a purchase from it. The constructors hand a policy to the base and keep a
 * Statement, which settles whose ledger is read, the captions, the colours and whether purchases
 * open; buildPanel() then makes the empty panel once. NewLedger() fills it in two steps:
 * PartyStatement works out the figures for party(), then the lines are read from the database.
 * openLine() and print() work from the lines shown, except that print() turns to the cheque while
 * a stored voucher is loaded.
 */
#include "vouchers/frmPayment.h"

#include "core/AppState.h"
#include "core/Numbers.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/PagedList.h"
#include "widgets/WindowHelpers.h"
#include "widgets/WindowRegistry.h"
#include "vouchers/PartyStatement.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QStringList kLineCaptions = {
    QStringLiteral("Sr."),          QStringLiteral("Date"),      QStringLiteral("Particulars"),
    QStringLiteral("Type"),         QStringLiteral("Vch./Bill No."), QStringLiteral("Pur. Amt."),
    QStringLiteral("Pay Amt."),     QStringLiteral("Balance")};
// One width for each of the eight captions. A Statement with other captions still gets these
// widths and kNumberColumns, so it has to keep the same eight columns in the same order.
const QList<int> kLineWidths = {400, 1200, 1450, 1250, 1200, 1000, 1000, 900};
// The numbers' columns of the statement.
const QList<int> kNumberColumns = {5, 6, 7};

// The purchase window shows the stored purchase of a statement line by its
// supplier and invoice number.
const QString kPurchaseWindow = QStringLiteral("FrmPurchase");

// The label has no parent yet; it gets one, and with it an owner, when its layout is added to the
// panel.
QLabel *figure(const char *name, const QString &text, bool red = false)
{
    auto *label = new QLabel(text);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(90);
    if (red)
        label->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    return label;
}

} // namespace

// The empty strings keep the default colours and save button; the closing true lets a double click
// open a purchase.
frmPayment::frmPayment(AppState &state, QWidget *parent)
    : frmPayment(state, VoucherPolicy::payment(), Statement{PartyStatement::Party::Supplier,
                                                            kLineCaptions, QString(), QString(), true},
                 parent)
{
}

frmPayment::frmPayment(AppState &state, VoucherPolicy policy, const Statement &statement,
                       QWidget *parent)
    : VoucherWindow(state, std::move(policy), parent), m_state(state), m_statement(statement)
{
    // Has to come before focusDate(), since it places the entry column. It also uses the listing
    // and buttons that the base constructor has made by now.
    buildPanel();
    setWindowState(Qt::WindowMaximized);
    focusDate();
}

void frmPayment::buildPanel()
{
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("Frame3"));
    panel->setAutoFillBackground(true);
    const QString background = m_statement.background.isEmpty() ? QStringLiteral("#FFFF80")
                                                                 : m_statement.background;
    // The object name keeps the colour on this frame: QLabel is a QFrame too, and a bare QFrame
    // rule would colour the labels inside as well.
    panel->setStyleSheet(QStringLiteral("QFrame#Frame3 { background: %1; }").arg(background));

    m_group = new QLabel;
    m_group->setObjectName(QStringLiteral("lblAcc"));
    m_opening = figure("lblOpnBal", QStringLiteral("0"));
    m_lines = new QTreeWidget;
    m_lines->setObjectName(QStringLiteral("ListView1"));
    m_lines->setRootIsDecorated(false);
    m_lines->setAlternatingRowColors(true);
    ClassFlexGrid::ListView_Header(m_lines, m_statement.captions, kLineWidths);
    for (int c : kNumberColumns)
        ClassFlexGrid::setColumnAlignment(m_lines, c, Qt::AlignRight | Qt::AlignVCenter);
    // Until the first statement is shown the two totals read "Debit" and "Credit"; NewLedger()
    // writes the sums over these words.
    m_debit = figure("lblDr", QStringLiteral("Debit"));
    m_credit = figure("lblCr", QStringLiteral("Credit"));
    m_closing = figure("lblClBal", QStringLiteral("0"), true);
    m_side = figure("lblDC", QString(), true);
    m_side->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto *print = Controls::button("CmdPrint", QString());
    print->setStyleSheet(QStringLiteral("QPushButton { background: #FFC080; font: bold 9pt Arial; }"));
    print->setMinimumWidth(110);
    // The button is made without a caption because setPrintButton() looks after it: the text
    // follows the add or update state, as print() does.
    setPrintButton(print, QStringLiteral("&Print "));
    // Kept for what other statement windows hand to the spreadsheet; the
    // export writes the lines shown.
    m_hiddenGrid = new QTableWidget;
    m_hiddenGrid->setObjectName(QStringLiteral("GridLedger"));
    ClassFlexGrid::AdjustFLEXColumns(
        m_hiddenGrid,
        {QString(), QStringLiteral("Date"), QStringLiteral("Particulars"), QStringLiteral("Type"),
         QStringLiteral("Vch./Bill No"), QStringLiteral("Debit"), QStringLiteral("Credit"),
         QStringLiteral("Balance")},
        {500, 1100, 1500, 1000, 1500, 1000, 1000, 1000}, true, 9,
        ClassFlexGrid::fromBgr(0xFF0000), false);
    m_hiddenGrid->hide();

    auto *head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Account :")), 0, 0);
    head->addWidget(m_group, 0, 1, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("Opening Balance  :")), 1, 0);
    head->addWidget(m_opening, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("Dr")), 1, 2);
    head->setColumnStretch(3, 1);
    auto *totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(m_debit);
    totals->addWidget(m_credit);
    auto *closing = new QHBoxLayout;
    auto *closingCaption = new QLabel(QStringLiteral("Closing Balance  :"));
    closingCaption->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    closing->addWidget(closingCaption);
    closing->addWidget(m_closing);
    closing->addWidget(m_side);
    closing->addStretch();
    closing->addWidget(print);
    // The base's own exit button, moved from the entry side into this panel; the layout gives it
    // its new parent.
    closing->addWidget(exitButton());
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->addLayout(head);
    panelLayout->addWidget(m_lines, 1);
    panelLayout->addLayout(totals);
    panelLayout->addLayout(closing);
    // A hidden widget takes no room in a layout; adding it here gives it the panel as owner.
    panelLayout->addWidget(m_hiddenGrid);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(entryColumn(), 1);
    layout->addWidget(panel, 1);

    // With a background given, the window and the entry frame take the panel's colour; with none
    // they keep their own and the panel alone is #FFFF80.
    if (!m_statement.background.isEmpty()) {
        paintBackground(this, QColor(m_statement.background));
        entryFrame()->setStyleSheet(
            QStringLiteral("QFrame#Frame1 { background: %1; }").arg(m_statement.background));
    }
    if (!m_statement.saveButton.isEmpty())
        saveButton()->setStyleSheet(m_statement.saveButton);

    // Qt links tab stops only between widgets of one window, so this waits until the layout holds
    // them all. The calls run in chain order: listing, print, exit, statement lines.
    setTabOrder(grid(), print);
    setTabOrder(print, exitButton());
    setTabOrder(exitButton(), m_lines);
    connect(m_lines, &QTreeWidget::itemDoubleClicked, this, &frmPayment::openLine);
    connect(print, &QPushButton::clicked, this, &frmPayment::print);
}

// Both reads finish before a widget is written, so a failed read leaves the panel as it was and
// not with new totals over old lines.
void frmPayment::NewLedger()
{
    const Loaded<StatementFigures> figures =
        PartyStatement(m_state.db(), m_statement.party).rebuild(party());
    if (!readOrShow(figures) || figures->lines == 0)
        return;
    // linesQuery() is given no party, so the rebuild for the current party has to come first.
    const Loaded<Rows> lines = m_state.db().read(
        QStringLiteral("The statement could not be read."), PartyStatement::linesQuery());
    if (!readOrShow(lines))
        return;
    m_group->setText(figures->group);
    m_opening->setText(figures->opening);
    m_debit->setText(Numbers::numberText(figures->debit));
    m_credit->setText(Numbers::numberText(figures->credit));
    m_closing->setText(Numbers::numberText(figures->closing));
    m_side->setText(figures->side);
    // Deletes the old items, so a pointer to a line must not be kept across a refill.
    m_lines->clear();
    QList<QTreeWidgetItem *> items;
    for (int r = 0; r < lines->size(); ++r) {
        const Row row = lines->at(r);
        // The serial number is not stored, so the row's columns sit one place further right:
        // columns 0 to 5 land in 1 to 6, and column 6, the balance, in 7. The first row starts
        // with "1", then its date from column 0.
        QStringList cells{QString::number(r + 1)};
        for (int c = 0; c < 6; ++c)
            cells << row.text(c);
        // The balance goes through numberText() like the closing figure, so both are written
        // alike.
        cells << Numbers::numberText(row.number(6));
        auto *item = new QTreeWidgetItem(cells);
        // A tree widget keeps alignment per item, so each new line needs it set again.
        for (int c : kNumberColumns)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    // Added in one call instead of line by line; the tree owns the items from here on.
    m_lines->addTopLevelItems(items);
}

void frmPayment::openLine(QTreeWidgetItem *line)
{
    // The test for a null line stands before line->text(), which would otherwise dereference it.
    if (!m_statement.opensPurchases || !line
        || line->text(2) != PartyStatement::purchaseType())
        return;
    // The supplier is the party now chosen in the entry boxes, and column 4 is "Vch./Bill No.",
    // trimmed so that stray spaces do not spoil the match.
    WindowRegistry::instance().open(
        kPurchaseWindow, {{OpenValue::PurchaseSupplier, party()},
                          {OpenValue::PurchaseInvoice, line->text(4).trimmed()}});
}

void frmPayment::print()
{
    // With a stored voucher loaded the button prints its cheque and stops; in the add state it
    // goes on to export the statement lines.
    if (isUpdating()) {
        PrintCheque();
        return;
    }
    QString file = QStringLiteral("Report1");
    ClassFlexGrid::printListViewExcel(file, m_lines, QStringLiteral("Details of ") + party(), 1);
}
