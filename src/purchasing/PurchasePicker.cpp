/*
 * Lists the numbers a user can pick and looks one of them up again for its date and supplier. Both
 * steps branch on the same mode and must keep reading the same table and key for it: PO by PONo,
 * or PurchaseMaster by PID. Nothing is written, and no choice is remembered between calls.
 */
#include "purchasing/PurchasePicker.h"

#include "core/Dates.h"
#include "core/SafeText.h"

QString PurchasePicker::numbersSql(Mode mode)
{
    // NOT EXISTS copes with purchases made without an order: a NULL M.PONo matches nothing,
    // whereas a single NULL in a NOT IN list would leave no order at all.
    if (mode == Mode::PurchaseOrders)
        return QStringLiteral("SELECT PONo FROM PO WHERE PONo IS NOT NULL"
                              " AND NOT EXISTS (SELECT 1 FROM PurchaseMaster M"
                              "  WHERE M.PONo = PO.PONo)"
                              " ORDER BY rowid");
    return QStringLiteral("SELECT PID FROM PurchaseMaster WHERE PID IS NOT NULL ORDER BY rowid");
}

Loaded<QStringList> PurchasePicker::numbers(Mode mode)
{
    return m_db.readColumn(mode == Mode::PurchaseOrders
                               ? QStringLiteral("The purchase orders could not be read.")
                               : QStringLiteral("The purchases could not be read."),
                           numbersSql(mode));
}

Loaded<std::optional<PurchasePicker::Choice>> PurchasePicker::lookUp(Mode mode,
                                                                      const QString &typed)
{
    const QString number = trimBlanks(typed);
    QString sql;
    QVariant key;
    if (mode == Mode::PurchaseOrders) {
        sql = QStringLiteral("SELECT PDate, SupplierName FROM PO WHERE PONo = ?"
                             " ORDER BY rowid LIMIT 1");
        key = number;
    } else {
        // Text such as "12a" or an empty box ends here as no choice, without a query and without
        // an error.
        bool whole = false;
        const qint64 pid = number.toLongLong(&whole);
        if (!whole)
            return std::optional<Choice>();
        sql = QStringLiteral("SELECT PDate, SName FROM PurchaseMaster WHERE PID = ?"
                             " ORDER BY rowid LIMIT 1");
        key = pid;
    }
    const Loaded<Rows> rows =
        m_db.read(mode == Mode::PurchaseOrders ? QStringLiteral("The purchase order could not be read.")
                                               : QStringLiteral("The purchase could not be read."),
                  sql, {key});
    if (!rows.ok())
        return rows.failure<std::optional<Choice>>();
    if (rows->isEmpty())
        return std::optional<Choice>();
    const Row row = rows->first();
    // A stored date that cannot be parsed is shown as its raw text rather than as an empty label.
    const QDate date = Dates::fromStored(row.text(0));
    return std::optional<Choice>(
        Choice{number, date.isValid() ? Dates::display(date) : row.text(0), row.text(1)});
}
