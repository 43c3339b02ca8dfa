#pragma once

#include "core/Database.h"
#include "maintenance/merge/MergeStage.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

// The purchases a merge brings in on a supplier's invoice the open file
// already holds (the same invoice keyed in at two counters, or a supplier
// numbering two shops' invoices alike): both stand. Each is named in the
// merge's report and recorded in SharedInvoices, in the merge's own Save,
// so that the books take the two, and the purchase window refuses only a
// clash typed anew.
class MergeInvoices
{
public:
    // For the stage of the purchases' totals rows, whose columns name the
    // id, the supplier and the invoice; none with `error` set when the
    // look-up cannot be prepared.
    static std::unique_ptr<MergeInvoices> forStage(Database &db, const MergeStage &stage,
                                                   QString *error);

    // The position of the purchase's id among the stage's columns.
    int idColumn() const { return m_id; }
    // A purchase of the other file (`theirs`, its id there) just written
    // here as `values`: named and recorded where another purchase here
    // holds its supplier's invoice. False, with `error`, on a failed read
    // or write.
    bool broughtIn(Save &save, const QVariantList &values, const QVariant &theirs,
                   MergeReport &report, QString *error);

private:
    MergeInvoices() = default;

    int m_id = -1;
    int m_supplier = -1;
    int m_invoice = -1;
    Statement m_held;
    bool m_recordMade = false;
};
