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
class QComboBox;
class QLineEdit;
class PatientPickList;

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
    void OldBillByIssueSlip(qint64 slip, bool readOnly = false) { openSlip(slip, readOnly); }
    // Opens the stored bill of a bill number (the first in slip order when
    // bills of several types carry it).
    void shoOldBill(const QString &billNo)
    {
        run([&] { m_screen.openBillNo(billNo); });
    }

private:
    void buildWindow();
    void fillLists();
    void printBill() override;
    // The doctor checked as its box is left; a refusal is told and takes
    // the focus back.
    void leaveDoctor();
    // Hides a shown pick list; false when none was shown.
    bool hideShownList() override;

    QComboBox *m_doctor = nullptr;
    QLineEdit *m_patient = nullptr;
    PatientPickList *m_patientList = nullptr;
};
