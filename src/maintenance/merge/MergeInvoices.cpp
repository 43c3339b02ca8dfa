/*
 * Looks for a merged purchase's supplier and invoice number among the other purchases of the open
 * file, and records a match instead of refusing the row. forStage finds the column positions and
 * prepares one look-up, which broughtIn binds afresh for each row, so `values` must keep the
 * stage's column order. The recording table is made ready only at the first match, so a merge
 * without one runs no schema statements here.
 */
#include "maintenance/merge/MergeInvoices.h"

#include "core/Schema.h"
#include "maintenance/merge/MergeValues.h"

std::unique_ptr<MergeInvoices> MergeInvoices::forStage(Database &db,
                                                       const MergeStage &stage,
                                                       QString *error)
{
    std::unique_ptr<MergeInvoices> invoices(new MergeInvoices);
    invoices->m_id = MergeValues::positionOf(stage.columns, QStringLiteral("PID"));
    invoices->m_supplier = MergeValues::positionOf(stage.columns, QStringLiteral("SName"));
    invoices->m_invoice = MergeValues::positionOf(stage.columns, QStringLiteral("InvNo"));
    if (invoices->m_id < 0 || invoices->m_supplier < 0 || invoices->m_invoice < 0) {
        *error = QStringLiteral("the purchases' rows name no id, supplier or invoice");
        return nullptr;
    }
    // As the books compare them: the supplier's and the invoice's stored
    // texts, without regard to case.
    invoices->m_held = db.prepare(QStringLiteral(
        "SELECT group_concat(PID, ', ') FROM (SELECT PID FROM Purchase"
        " WHERE SName = ? AND InvNo = ? AND PID <> ? ORDER BY PID)"));
    if (!invoices->m_held.isValid()) {
        *error = invoices->m_held.error();
        return nullptr;
    }
    return invoices;
}

bool MergeInvoices::broughtIn(Save &save, const QVariantList &values, const QVariant &theirs,
                              MergeReport &report, QString *error)
{
    const QVariant supplier = values.value(m_supplier);
    const QVariant invoice = values.value(m_invoice);
    // A blank invoice number identifies nothing, so purchases without one never count as sharing
    // an invoice.
    if (invoice.toString().trimmed().isEmpty())
        return true;
    const QVariant here = values.value(m_id);
    m_held.bindAll({supplier, invoice, here});
    // The aggregate gives one row even when nothing matches, its text then being empty; purchases
    // 4 and 9 would give "4, 9".
    const QString heldHere = m_held.next() ? m_held.text(0) : QString();
    *error = m_held.error();
    // Reset only once the text and the error are taken, and before the writes below, so that no
    // read stays open.
    m_held.reset();
    if (!error->isEmpty())
        return false;
    if (heldHere.isEmpty())
        return true;
    // A file written before such purchases were recorded gains the table.
    if (!m_recordMade) {
        const Schema::Table *table = Schema::findTable(QStringLiteral("SharedInvoices"));
        QString create = table ? Schema::createStatement(*table) : QString();
        create.replace(QStringLiteral("CREATE TABLE "),
                       QStringLiteral("CREATE TABLE IF NOT EXISTS "));
        QStringList statements{create};
        for (const QString &index : Schema::indexStatements()) {
            // The spaces round the name keep out indexes of tables whose names merely contain it.
            if (index.contains(QStringLiteral(" SharedInvoices ")))
                statements << index;
        }
        for (const QString &statement : statements) {
            if (!save.exec(statement)) {
                *error = save.error();
                return false;
            }
        }
        // Set only after every statement has succeeded; later matches then skip the set-up.
        m_recordMade = true;
    }
    if (!save.exec(Schema::insertStatement(QStringLiteral("SharedInvoices")),
                   {here, supplier, invoice})) {
        *error = save.error();
        return false;
    }
    report.addSharedInvoice({supplier.toString(), invoice.toString(),
                             MergeValues::numericKey(theirs), MergeValues::numericKey(here),
                             heldHere});
    return true;
}
