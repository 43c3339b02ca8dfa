#pragma once

#include "core/AppState.h"
#include "trade/BoundEntry.h"
#include "trade/TradeEntryWindow.h"
#include "wholesale/SaleReturnStore.h"

#include <QPointer>

#include <vector>

class ReportPreview;

// "Sale Return": a sold line of a stored bill taken back into stock. The
// bill is found by its patient or its number and loaded by its issue slip;
// a line picked from its grid is returned with "&Return", and the returns
// of the bill list under it. Built on the trade-entry skeleton from
// ReturnPolicy::sale(); the store prices and returns the entry.
class frmCustReplacement : public TradeEntryWindow, protected BoundEntry<SaleReturnEntry>
{
    Q_OBJECT

public:
    // Another policy is the sale return with more fields on its lines.
    explicit frmCustReplacement(AppState &state, QWidget *parent = nullptr,
                                ReturnPolicy policy = ReturnPolicy::sale());

    // Refills the bill-lines grid and the returns grid for the loaded bill.
    void ShowGrid();
    void ShowDisplay();
    // Empties the picked-line boxes.
    void Clear();

    // Loads the bill of the issue slip, as a pick in the patient list does.
    void loadBill(qint64 slip);
    // Puts the bill's line at `row` of the grid into the boxes.
    void pickLine(int row);

    const SaleReturnEntry &entry() const { return m_entry; }

private:
    void buildPatientList(TradeList search);
    void makeReturn();
    void printSlip();
    SaleReturnStore store() const { return SaleReturnStore(state().db(), m_policy); }

    const ReturnPolicy m_policy;
    std::vector<SoldLine> m_lines; // what the bill-lines grid shows
    std::vector<ReturnedLine> m_returns;
    QPointer<ReportPreview> m_preview;
    QTableWidget *m_grid = nullptr;
    QTableWidget *m_display = nullptr;
    TypeAheadList *m_patientList = nullptr;
};
