#include "accounts/FrmSupplier.h"

#include "accounts/SupplierMaster.h"
#include "core/AppState.h"
#include "core/Messages.h"
#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/Controls.h"
#include "core/widgets/ReportPreview.h"
#include "core/widgets/WindowHelpers.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kAddressLength = 255;

QLabel *fieldLabel(const QString &text, QWidget *buddy)
{
    QLabel *label = Controls::caption(text, buddy);
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    label->setFont(bold);
    label->setContentsMargins(6, 0, 6, 0);
    label->setMinimumWidth(120);
    return label;
}

} // namespace

FrmSupplier::FrmSupplier(AppState &state, QWidget *parent)
    : QWidget(parent),
      m_state(state),
      m_frame(new QGroupBox(QStringLiteral("Supplier's Information"))),
      m_name(Controls::lineEdit("TxtName", 50)),
      m_contactPerson(Controls::lineEdit("TxtContactPerson", 50)),
      m_address(new QPlainTextEdit),
      m_contactNo(Controls::lineEdit("TxtContactNo", 50)),
      m_tinNo(Controls::lineEdit("TxtTINNo", 20)),
      m_purchaseLimit(Controls::lineEdit("TxtPurchaseLimit", 20)),
      m_openingBalance(Controls::lineEdit("TxtOpeningBalance", 255)),
      m_remarks(Controls::lineEdit("TxtRemarks", 255)),
      m_save(Controls::button("CmdSave", QStringLiteral("&Update"))),
      m_grid(new QTableWidget)
{
    setObjectName(QStringLiteral("FrmSupplier"));
    setWindowTitle(QStringLiteral("-::- Supplier Section -::-"));
    setFixedToolWindow(this, 13575, 9045);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ClassFlexGrid::fromBgr(0xEFEADE));
    setPalette(colours);

    m_frame->setObjectName(QStringLiteral("FramSupplier"));
    m_address->setObjectName(QStringLiteral("TxtAddress"));
    m_address->setTabChangesFocus(true);
    connect(m_address, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_address->toPlainText();
        if (text.size() > kAddressLength) {
            m_address->setPlainText(text.left(kAddressLength));
            m_address->moveCursor(QTextCursor::End);
        }
    });

    auto *fields = new QGridLayout(m_frame);
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(4);
    fields->addWidget(fieldLabel(QStringLiteral("Name"), m_name), 0, 0);
    fields->addWidget(m_name, 0, 1);
    fields->addWidget(fieldLabel(QStringLiteral("Contact Person"), m_contactPerson), 1, 0);
    fields->addWidget(m_contactPerson, 1, 1);
    fields->addWidget(fieldLabel(QStringLiteral("Address"), m_address), 2, 0, 3, 1);
    fields->addWidget(m_address, 2, 1, 3, 1);
    fields->addWidget(fieldLabel(QStringLiteral("Contact No."), m_contactNo), 0, 3);
    fields->addWidget(m_contactNo, 0, 4);
    fields->addWidget(fieldLabel(QStringLiteral("TIN No."), m_tinNo), 1, 3);
    fields->addWidget(m_tinNo, 1, 4);
    fields->addWidget(fieldLabel(QStringLiteral("Purchase Limit"), m_purchaseLimit), 2, 3);
    fields->addWidget(m_purchaseLimit, 2, 4);
    fields->addWidget(fieldLabel(QStringLiteral("Opening Balance"), m_openingBalance), 3, 3);
    fields->addWidget(m_openingBalance, 3, 4);
    fields->addWidget(fieldLabel(QStringLiteral("Remarks"), m_remarks), 4, 3);
    fields->addWidget(m_remarks, 4, 4);
    fields->setColumnMinimumWidth(2, 24);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(4, 1);

    QPushButton *add = Controls::button("CmdAdd", QStringLiteral("&Add"));
    QPushButton *edit = Controls::button("CmdEdit", QStringLiteral("&Edit"));
    QPushButton *cancel = Controls::button("CmdCancel", QStringLiteral("&Cancel"));
    QPushButton *remove = Controls::button("CmdDelete", QStringLiteral("&Delete"));
    QPushButton *print = Controls::button("CmdPrint", QStringLiteral("&Print"));
    QPushButton *exit = Controls::button("CmdExit", QStringLiteral("E&xit"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *push : {add, edit, cancel, m_save, remove, print, exit}) {
        push->setMinimumWidth(90);
        buttons->addWidget(push);
    }
    buttons->addStretch();

    m_grid->setObjectName(QStringLiteral("MSGrid"));
    // As wide as the window allows; as high as what the fields leave.
    m_grid->setFixedWidth(ClassFlexGrid::twipsToPixels(m_grid, 13215, Qt::Horizontal));
    ClassFlexGrid::setPickList(m_grid);
    ClassFlexGrid::setOneLineRows(m_grid);
    m_grid->setColumnCount(9);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Sr. No."), QStringLiteral("Supplier Name"),
                                       QStringLiteral("Contact No."), QStringLiteral("Contact Person"),
                                       QStringLiteral("TIN No"), QStringLiteral("Address"),
                                       QStringLiteral("Remarks"), QStringLiteral("Pur. Limit"),
                                       QStringLiteral("Op. Bal.")});
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ClassFlexGrid::setColumnAlignment(m_grid, 7, Qt::AlignRight | Qt::AlignVCenter);
    ClassFlexGrid::setColumnAlignment(m_grid, 8, Qt::AlignRight | Qt::AlignVCenter);
    // Of the width, the number takes a seventeenth, each text an eighth and
    // the purchase limit two fifteenths; "Op. Bal." takes the rest, at least
    // its caption's width (the others narrow in step when that is short).
    const int width = m_grid->width() - 2 * m_grid->frameWidth()
                      - m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QList<double> widths{width / 17.0};
    for (int c = 1; c <= 6; ++c)
        widths << width / 8.0;
    widths << width / 7.5;
    const double lastWidth =
        m_grid->fontMetrics().horizontalAdvance(QStringLiteral("Op. Bal.")) + 16;
    double taken = 0;
    for (double w : widths)
        taken += w;
    const double scale = taken + lastWidth > width ? (width - lastWidth) / taken : 1.0;
    int used = 0;
    for (int c = 0; c < widths.size(); ++c) {
        m_grid->setColumnWidth(c, qRound(widths[c] * scale));
        used += m_grid->columnWidth(c);
    }
    m_grid->setColumnWidth(8, width - used);
    m_grid->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_frame);
    layout->addLayout(buttons);
    layout->addWidget(m_grid, 1, Qt::AlignHCenter);

    const QList<QWidget *> tabOrder{m_name,    m_contactPerson, m_address, m_contactNo, m_tinNo,
                                    m_purchaseLimit, m_openingBalance, m_remarks, add, edit,
                                    cancel,    m_save,          remove,    print,       exit,
                                    m_grid};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    connect(add, &QPushButton::clicked, this, &FrmSupplier::add);
    connect(edit, &QPushButton::clicked, this, &FrmSupplier::edit);
    connect(cancel, &QPushButton::clicked, this, &FrmSupplier::cancel);
    connect(m_save, &QPushButton::clicked, this, &FrmSupplier::save);
    connect(remove, &QPushButton::clicked, this, &FrmSupplier::remove);
    connect(print, &QPushButton::clicked, this, &FrmSupplier::print);
    connect(exit, &QPushButton::clicked, this, [this] { closeWindow(this); });
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) { pick(row); });
    // From "Remarks" on, Enter presses "Update".
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now == m_remarks)
            setDefaultButton(this, m_save);
    });

    SetBrowseButtons(this);
    ShowGrid();
    m_frame->setEnabled(false);
}

void FrmSupplier::BlankField()
{
    for (QLineEdit *field : {m_name, m_contactPerson, m_contactNo, m_tinNo, m_purchaseLimit,
                             m_openingBalance, m_remarks})
        field->clear();
    m_address->clear();
}

void FrmSupplier::ShowGrid()
{
    const Rows rows = SupplierMaster(m_state.db()).list();
    if (!rows.ok()) {
        showReadFailure(QStringLiteral("The suppliers could not be listed.\n\n") + rows.error());
        return;
    }
    ClassFlexGrid::ShowInAFlexGrid(m_grid, rows, false);
}

bool FrmSupplier::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        pick(m_grid->currentRow());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FrmSupplier::browse()
{
    SetBrowseButtons(this);
    m_frame->setEnabled(false);
}

void FrmSupplier::pick(int row)
{
    if (row < 0 || row >= m_grid->rowCount())
        return;
    m_name->setText(ClassFlexGrid::cellText(m_grid, row, 1));
    m_contactNo->setText(ClassFlexGrid::cellText(m_grid, row, 2));
    m_contactPerson->setText(ClassFlexGrid::cellText(m_grid, row, 3));
    m_tinNo->setText(ClassFlexGrid::cellText(m_grid, row, 4));
    m_address->setPlainText(ClassFlexGrid::cellText(m_grid, row, 5));
    m_remarks->setText(ClassFlexGrid::cellText(m_grid, row, 6));
    m_purchaseLimit->setText(ClassFlexGrid::cellText(m_grid, row, 7));
    m_openingBalance->setText(ClassFlexGrid::cellText(m_grid, row, 8));
    m_pickedName = m_name->text();
    SetBrowseButtons(this);
}

void FrmSupplier::add()
{
    m_adding = true;
    BlankField();
    SetEditButtons(this);
    m_frame->setEnabled(true);
    m_name->setFocus();
}

void FrmSupplier::edit()
{
    if (m_name->text().trimmed().isEmpty()) {
        Messages::info(QStringLiteral("Please Select The Supplier from The Grid"));
        return;
    }
    m_adding = false;
    SetEditButtons(this);
    m_pickedName = m_name->text().trimmed();
    m_frame->setEnabled(true);
    m_name->setFocus();
}

void FrmSupplier::cancel()
{
    BlankField();
    browse();
}

SupplierFields FrmSupplier::typed() const
{
    return SupplierFields{m_name->text(),    m_contactNo->text(),     m_contactPerson->text(),
                          m_tinNo->text(),   m_address->toPlainText(), m_remarks->text(),
                          m_purchaseLimit->text(), m_openingBalance->text()};
}

void FrmSupplier::save()
{
    const ActionResult result = SupplierMaster(m_state.db()).save(typed(), m_adding, m_pickedName);
    showResult(this, result);
    if (!result.done)
        return;
    ShowGrid();
    browse();
}

void FrmSupplier::remove()
{
    if (Messages::askYesNo(QStringLiteral("Want to delete it??")))
        showResult(this, SupplierMaster(m_state.db()).remove(m_name->text()));
    ShowGrid();
    BlankField();
    browse();
}

void FrmSupplier::print()
{
    const Loaded<Print::Report> report = SupplierMaster(m_state.db()).report();
    if (!readOrShow(report))
        return;
    ReportPreview::reuse(m_preview, *report, this);
}
