#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "sales/BillPolicy.h"
#include "sales/SaleBill.h"
#include "sales/SaleBillLookUps.h"
#include "sales/SaleLineEditor.h"

#include <QString>

#include <optional>

// The sale bill's "&Save": its refusals, the totals worked out again from the
// stored lines, the header, slip, posting pair and print table in one
// transaction.
class SaleBillSave
{
public:
    explicit SaleBillSave(Database &db, const BillPolicy &policy = BillPolicy::retail())
        : m_db(db), m_policy(policy)
    {
    }

    // "&Save": the bill on screen in its final form. Refuses, writing
    // nothing, a bill without a number, without a party, a payment,
    // discount or charges box out of its range, a party that is no account,
    // or a slip never stored (a new bill without lines). Then, in one
    // transaction: the header from the boxes as they stand, the slip's party
    // and date, a BalanceSheet row, the bill's
    // posting pair (the party debited, 'Sale Accounts' credited with the net
    // payable; any pair stored under the bill's earlier type or number goes)
    // and tmpSaleItems refilled with the bill's lines. A failure leaves
    // every table as it was and is titled "Error". The bill stays as shown.
    ActionResult save(SaleBill &bill);

private:
    // The steps of save: the refusals of the typed figures and of what is
    // stored (the party's account group comes with them), the totals worked
    // out from the stored lines, and the print table.
    std::optional<ActionResult> saveRefusal(const SaleBill &bill);
    std::optional<ActionResult> storedRefusal(Save &saving, const SaleBill &bill,
                                              QString &partyGroup);
    bool workOut(Save &saving, SaleBill &saved);
    bool fillPrintTable(Save &saving, const SaleBill &saved);
    // Whether the bill may be changed here, as the look-ups tell it.
    SaleBillLookUps lookUps() const { return SaleBillLookUps(m_db, m_policy); }

    Database &m_db;
    const BillPolicy &m_policy;
};
