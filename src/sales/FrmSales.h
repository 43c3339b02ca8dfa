#pragma once

#include "core/Loaded.h"
#include "sales/BillPolicy.h"
#include "sales/SaleBill.h"
#include "sales/SaleBillStore.h"
#include "sales/SaleLineEditor.h"
#include "sales/SaleBillWindow.h"

#include <QString>
#include <QWidget>

struct AppState;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimeEdit;
class TypeAheadList;

// "-::- Retail Sales Section -::-": the retail sale bill, one bill at a time.
// The bill itself (its header, lines, totals and the fields the window never
// shows) is the SaleBill of its SaleOnScreen, whose steps the window runs;
// it writes the bill into its boxes with their signals blocked, so nothing
// shown depends on one box's change handling running another's. Laid out
// from BillPolicy::retail().
//
// Other windows open a stored bill in it by its issue slip, as the values
// SaleSlip and ReadOnly of WindowRegistry::instance().open("FrmSales",
// values), never by writing a box alone.
class FrmSales : public SaleBillWindow
{
    Q_OBJECT

public:
    explicit FrmSales(AppState &state, QWidget *parent = nullptr);

    // Opens the stored bill of an issue slip: the slip goes into its box,
    // then the bill loads as leaving the box loads it. `readOnly` turns the
    // slip strip, Add, Delete and Save off until the next New Invoice or
    // opening to change (SaleBillWindow::setChanging).
    void OldBillByIssueSlip(qint64 slip, bool readOnly = false);
    // Opens the stored bill of a bill number (the first in slip order when
    // bills of several types carry it).
    void shoOldBill(const QString &billNo);

private:
    void buildWindow();
    void fillLists();
    void printBill() override;
    // The doctor checked as its box is left; a refusal is told and takes
    // the focus back.
    void leaveDoctor();
    void placePatientList();
    // Hides a shown pick list; false when none was shown.
    bool hideShownList() override;

    // The line editor.
    void buildLineEditor();
    void takeOrderLine() override;

    // The boxes into the bill, and the bill into the boxes: the header's
    // table with the bill's time and notes.
    void readFields() override;
    void showBill() override;

    // The window's own type-ahead flag: set while the patient box has the
    // focus, so a name written by a pick or a load lists nothing.
    bool m_patientTyping = false;

    QTimeEdit *m_time = nullptr;
    QComboBox *m_doctor = nullptr;
    QLineEdit *m_patient = nullptr;
    TypeAheadList *m_patientList = nullptr;

    QPushButton *m_moveUp = nullptr;
    QPushButton *m_orderOk = nullptr;

    QPlainTextEdit *m_notes = nullptr;
};
