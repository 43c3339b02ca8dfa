#pragma once

#include "core/AppState.h"
#include "purchasing/PurchaseReturns.h"
#include "trade/BoundEntry.h"
#include "trade/ReturnPolicy.h"
#include "trade/TradeEntryWindow.h"

// "Purchase Return": goods sent back to a supplier out of a purchased batch,
// gathered on numbered return slips. A batch is found by its item's
// description among the supplier's purchases, picked, and returned with
// "&Return"; the slip's lines and all the supplier's returns list below.
// Built on the trade-entry skeleton from ReturnPolicy::purchase(); the rules
// live in PurchaseReturns.
class frmCompReplacement : public TradeEntryWindow, protected BoundEntry<PurchaseReturnEntry>
{
    Q_OBJECT

public:
    // Another policy is the purchase return with more fields on its lines.
    explicit frmCompReplacement(AppState &state, QWidget *parent = nullptr,
                                ReturnPolicy policy = ReturnPolicy::purchase());

    // Lists slip `slip` in ListView1 and the supplier's returns in
    // ListView2.
    void ShowDisplay(qint64 slip);
    // Refills the slip list and proposes the next free slip number.
    void LoadSlipNo();
    // The line arithmetic over the boxes.
    void Calculation();
    // Empties the line.
    void Clear();

    // Takes a row of the batch search, as a double click on it does.
    void pickBatch(const QVariantList &fields);

    const PurchaseReturnEntry &entry() const { return m_entry; }

private:
    void slipChosen(bool withDate = true);
    void newSlip();
    void makeReturn();
    PurchaseReturns returns() const { return PurchaseReturns(state().db(), m_policy); }

    const ReturnPolicy m_policy;
    PagedList *m_slipLines = nullptr;
    PagedList *m_supplierLines = nullptr;
    TypeAheadList *m_batches = nullptr;
};
