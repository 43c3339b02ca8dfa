#include "sales/FrmSales.h"

#include "core/AppState.h"
#include "core/SafeText.h"
#include "widgets/Controls.h"
#include "widgets/InputFilter.h"
#include "widgets/MasterLookup.h"
#include "widgets/WindowHelpers.h"
#include "sales/InvoicePrinting.h"
#include "sales/PatientPickList.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>
#include <QTimeEdit>
#include <QTableWidget>
#include <QTimer>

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
    m_time->setDisplayFormat(QStringLiteral("h:mm:ss AP"));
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
    m_notes->setProperty(InputFilter::EnterMovesOn, true);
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
    createSaleOrderGrid(true);
    addToPanel(m_saleOrderFrame, 0);
    addToPanel(m_grid, 1);
    addToPanel(bottom);

    // The patients of earlier bills, listed under the patient box.
    m_patientList = new PatientPickList(m_state.db(), m_patient, panel);
    know(m_patientList);
    connect(m_patientList, &TypeAheadList::picked, this,
            [this](const QVariant &, const QVariantList &fields) {
                run([&] { m_screen.patientPicked(fields); });
            });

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
    react(QStringLiteral("txtPatient"), BoxEvent::Entered, [this] { m_patientList->typingStarts(); });
    react(QStringLiteral("txtPatient"), BoxEvent::FocusLost, [this] { m_patientList->typingEnds(); });

    wireLineEditor(m_editor->parentWidget());
    markLookup(m_unit, QStringLiteral("FrmUnitMaster"));
}

void FrmSales::fillLists()
{
    SaleBillStore bills = store();
    Controls::fillComboOrShow(box<QComboBox>(QStringLiteral("TxtBillTo")), bills.billToNames());
    Controls::fillComboOrShow(box<QComboBox>(QStringLiteral("CmbTransaction")),
                              bills.paymentAccounts());
    Controls::quietly(m_taxType, m_screen.bill.taxType);
}

bool FrmSales::hideShownList()
{
    return SaleBillWindow::hideShownList() || hideList(m_patientList, m_patient);
}

void FrmSales::printBill()
{
    printSaleInvoice(m_state, m_screen.bill, this);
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
