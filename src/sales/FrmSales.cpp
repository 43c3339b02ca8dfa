#include "sales/FrmSales.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "core/Numbers.h"
#include "core/SafeText.h"
#include "core/widgets/ClassFlexGrid.h"
#include "core/widgets/Controls.h"
#include "core/widgets/InputFilter.h"
#include "core/widgets/MasterLookup.h"
#include "core/widgets/OpenedWithValues.h"
#include "core/widgets/TypeAheadList.h"
#include "core/widgets/WindowHelpers.h"
#include "sales/InvoicePrinting.h"
#include "sales/ItemSearch.h"
#include "sales/SaleBillStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTime>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kTimeFormat = QStringLiteral("h:mm:ss AP");

// The patient list: a place for the row number, then the fields of the
// patient search.
const QStringList kPatientCaptions{"Sr.", "Name", "Age", "Mobile", "Address", "Due"};
const QList<int> kPatientWidths{500, 3200, 800, 1500, 3200, 1000};
constexpr int kPatientListWidth = 11000;
constexpr int kPatientListHeight = 5000;

using Controls::quietly;


} // namespace

FrmSales::FrmSales(AppState &state, QWidget *parent)
    : SaleBillWindow(state, BillPolicy::retail(), parent)
{
    buildWindow();
    fillLists();
    m_newInvoice->setFocus();
    m_unsaved.markSaved();
}

void FrmSales::buildWindow()
{
    // The boxes the tables place by name: the bill's time, and the hint
    // beside the user, over two lines where one is too short.
    m_time = new QTimeEdit(QTime::currentTime());
    m_time->setObjectName(QStringLiteral("DtpCForm"));
    m_time->setDisplayFormat(kTimeFormat);
    m_time->setFocusPolicy(Qt::ClickFocus);
    auto *hint = Controls::namedLabel("LblMessage");
    hint->hide();
    hint->setWordWrap(true);
    hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    know(m_time);
    know(hint);
    createEditorFields();
    createBillGrid();
    createBottomButtons();
    m_headerBoxes.add({"txtPatient", &SaleBill::patient});
    m_headerBoxes.add({"txtAge", &SaleBill::age});
    m_headerBoxes.add({"TxtBillTo", &SaleBill::billTo});
    m_headerBoxes.add({"txtMobileNo", &SaleBill::mobileNo});
    m_headerBoxes.add({"CmbTransaction", &SaleBill::paymentAccount});
    m_typedTotals.add({"TxtPayment", &BillTotals::payment});
    m_typedTotals.add({"TxtPnFCharges", &BillTotals::due});
    const Frames frames = layOutFrames();
    m_doctor = box<QComboBox>(QStringLiteral("CmbCustomer"));
    m_patient = box<QLineEdit>(QStringLiteral("txtPatient"));

    // The footer.
    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(QStringLiteral("txtNotes"));
    m_notes->setTabChangesFocus(true);
    setMaxLength(m_notes, 255);
    m_notes->setMaximumHeight(m_notes->fontMetrics().lineSpacing() * 4);
    know(m_notes);
    auto *footer = new QGridLayout;
    QLabel *notesCaption = Controls::caption(QStringLiteral("Notes:"), m_notes);
    notesCaption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    footer->addWidget(notesCaption, 0, 0, 1, 2);
    footer->addWidget(m_notes, 1, 0, 2, 1);
    footer->addWidget(m_save, 1, 1);
    footer->addWidget(m_exit, 2, 1);
    footer->setColumnStretch(0, 1);

    // The grid takes the panel's width, so every column shows; the totals,
    // the payment and the footer sit under it.
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(frames.totals, 3);
    bottom->addWidget(frames.own.first(), 2);
    bottom->addLayout(footer, 2);

    // Everything sits on one panel, kept in the middle of the window.
    QWidget *panel = this->panel();
    addToPanel(m_slipStrip, 0);
    addToPanel(frames.party, 0);
    addToPanel(m_editor, 0);
    createSaleOrderGrid();
    addToPanel(m_saleOrderFrame, 0);
    addToPanel(m_grid, 1);
    addToPanel(bottom);

    // The patients of earlier bills, listed under the patient box as the
    // name is typed; it floats over the line editor and the grid.
    m_patientList = new TypeAheadList(
        m_state.db(), m_patient,
        [](const QString &typed) {
            return TypeAheadList::Query{SaleBillStore::patientSearchSql(),
                                        SaleBillStore::patientSearchValues(typed)};
        },
        [this] { return m_patientTyping; }, panel);
    m_patientList->setObjectName(QStringLiteral("patientListView"));
    m_patientList->list()->setCaptions(kPatientCaptions);
    m_patientList->list()->setRowNumberColumn(0);
    know(m_patientList);
    // Each listing lays the columns out afresh.
    connect(m_patientList->list(), &QAbstractItemModel::modelReset, m_patientList,
            [list = m_patientList] { list->setColumnWidths(kPatientWidths); });
    connect(m_patientList, &TypeAheadList::picked, this,
            [this](const QVariant &, const QVariantList &fields) {
                run([&] { m_screen.patientPicked(fields); });
            });

    chainTabs({"CmdNewS",     "TxtBillNo", "DTPDate",    "CmbCustomer",     "txtPatient",
               "patientListView", "txtAge",  "TxtBillTo", "txtMobileNo",     "TxtDescription",
               "TxtQuantity", "txtDisVal", "CmdAdd",     "cmdCancel",       "CmdDelete",
               "TxtDiscount", "TxtTotalDiscount", "CmbTaxType", "TxtOctroi", "CmdPrint",
               "CmdExit",     "MSGrid",    "TxtPnFCharges", "cmdFullPay",   "chkZero",
               "CmbTransaction", "txtNotes"});

    // F5 opens the master a field's values come from. The bill tax type
    // opens the tax master only while it can be chosen, before the first
    // "&New Invoice".
    markLookup(m_doctor, QStringLiteral("FrmLedgerEntry"));
    markLookup(box("TxtBillTo"), QStringLiteral("FrmPartyAddresses"), [this] {
        return QVariantMap{{OpenValue::ShipToParty, trimBlanks(m_doctor->currentText())}};
    });
    markLookup(m_taxType, QStringLiteral("FrmTaxes"));

    onClick(QStringLiteral("cmdFullPay"), [this] { run([this] { m_screen.fullPaid(); }); });
    reactAll(SaleOnScreen::retailReactions());
    react(QStringLiteral("CmbCustomer"), BoxEvent::Left, [this] { leaveDoctor(); });
    // The patients list as the name is typed, not as a pick or a load writes it.
    react(QStringLiteral("txtPatient"), BoxEvent::Entered, [this] {
        m_patientTyping = true;
        placePatientList();
    });
    react(QStringLiteral("txtPatient"), BoxEvent::Left, [this] { m_patientTyping = false; });

    buildLineEditor();
}

void FrmSales::fillLists()
{
    SaleBillStore bills = store();
    const Loaded<QStringList> billTo = bills.billToNames();
    if (readOrShow(billTo))
        Controls::fillCombo(box<QComboBox>(QStringLiteral("TxtBillTo")), *billTo);
    const Loaded<QStringList> accounts = bills.paymentAccounts();
    if (readOrShow(accounts))
        Controls::fillCombo(box<QComboBox>(QStringLiteral("CmbTransaction")), *accounts);
    quietly(m_taxType, m_screen.bill.taxType);
}

bool FrmSales::hideShownList()
{
    return SaleBillWindow::hideShownList() || hideList(m_patientList, m_patient);
}

void FrmSales::printBill()
{
    printSaleInvoice(m_state, m_screen.bill, this);
}

void FrmSales::OldBillByIssueSlip(qint64 slip, bool readOnly)
{
    openSlip(slip, readOnly);
}

void FrmSales::shoOldBill(const QString &billNo)
{
    run([&] { m_screen.openBillNo(billNo); });
}

void FrmSales::leaveDoctor()
{
    const ActionResult result = run([this] { return m_screen.doctorLeft(); });
    if (result.done || result.messages.isEmpty())
        return;
    showResult(this, result);
    // The focus goes back once it has left the box.
    QTimer::singleShot(0, m_doctor, [doctor = m_doctor] { doctor->setFocus(); });
}

// Under the patient box, 11000 by 5000 twips where the panel has the room.
void FrmSales::placePatientList()
{
    QWidget *panel = m_patientList->parentWidget();
    const QPoint under = m_patient->mapTo(panel, QPoint(0, m_patient->height()));
    const int width =
        qMin(ClassFlexGrid::twipsToPixels(panel, kPatientListWidth), panel->width());
    const int height = qMin(ClassFlexGrid::twipsToPixels(panel, kPatientListHeight, Qt::Vertical),
                            panel->height() - under.y());
    m_patientList->setGeometry(qBound(0, under.x(), panel->width() - width), under.y(), width,
                               height);
}

void FrmSales::readFields()
{
    SaleBillWindow::readFields();
    m_screen.bill.billTime = m_time->time().toString(kTimeFormat);
    m_screen.bill.notes = m_notes->toPlainText();
}

void FrmSales::showBill()
{
    const QTime time = QTime::fromString(m_screen.bill.billTime, kTimeFormat);
    if (time.isValid())
        m_time->setTime(time);
    {
        const QSignalBlocker blocker(m_notes);
        m_notes->setPlainText(m_screen.bill.notes);
    }
    SaleBillWindow::showBill();
}

void FrmSales::buildLineEditor()
{
    // The sale-order frame: the lines of the order the slip draws on, and
    // the buttons that take one over.
    m_moveUp = Controls::button("CmdUp", QStringLiteral("^"));
    m_orderOk = Controls::button("Command3", QStringLiteral("&OK"));
    auto *orderGrid = new QGridLayout(m_saleOrderFrame);
    orderGrid->addWidget(m_saleOrderGrid, 0, 0, 3, 1);
    orderGrid->addWidget(Controls::caption(QStringLiteral("&Move Selected :"), m_moveUp), 0, 1);
    orderGrid->addWidget(m_moveUp, 1, 1);
    orderGrid->addWidget(m_orderOk, 2, 1);
    orderGrid->setColumnStretch(0, 1);

    wireLineEditor(m_editor->parentWidget());
    connect(m_moveUp, &QPushButton::clicked, this, &FrmSales::takeOrderLine);
    connect(m_orderOk, &QPushButton::clicked, m_saleOrderFrame, &QWidget::hide);
    markLookup(m_unit, QStringLiteral("FrmUnitMaster"));
}

void FrmSales::takeOrderLine()
{
    showResult(this, run([this] {
                   return m_screen.takeOrderLine(m_saleOrderGrid->currentRow(), &FrmSales::ask);
               }));
}
