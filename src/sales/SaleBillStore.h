#pragma once

#include "sales/SaleBillLines.h"
#include "sales/SaleBillLookUps.h"
#include "sales/SaleBillSave.h"

// The one sale bill service a bill on screen takes every step through: its
// opening and look-ups (SaleBillLookUps), its line steps (SaleBillLines) and
// its save (SaleBillSave), over one database and one kind of bill. A caller
// that takes only one of them may hold that one alone; what they share of
// the stored rows is SaleBillRows.
class SaleBillStore : public SaleBillLookUps, public SaleBillLines, public SaleBillSave
{
public:
    explicit SaleBillStore(Database &db, const BillPolicy &policy = BillPolicy::retail())
        : SaleBillLookUps(db, policy), SaleBillLines(db, policy), SaleBillSave(db, policy)
    {
    }

    using Ask = SaleBillLookUps::Ask;
};
