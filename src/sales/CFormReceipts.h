#pragma once

#include "core/ActionResult.h"
#include "core/Loaded.h"
#include "core/PagedQuery.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Database;

// The C forms received for C-form bills (CForm '1' on a tax invoice of the
// wholesale window, as BillPolicy::soldBy tells the windows apart), kept in
// CForms (one row per bill covered: its type and number, the form's number
// and date). A C-form bill without a CForms row waits for its form. The
// bill's own columns (Patient, FormDate) stay as the bill wrote them.
class CFormReceipts
{
public:
    struct Bill
    {
        QString billType;
        QString billNo;
        QString billDate; // as stored
        bool operator==(const Bill &) const = default;
    };

    explicit CFormReceipts(Database &db) : m_db(db) {}

    // The issue-slip names with at least one C-form bill, in name order.
    Loaded<QStringList> customers();
    // Those of them that begin with `typed` (without regard to case), as the
    // window's customer box lists them a page at a time.
    static PagedQuery customersQuery(const QString &typed);
    // The customer's C-form bills that no form covers yet, found among the
    // kept slips with such a bill (UncoveredCFormSlips), by date and slip.
    Loaded<QList<Bill>> pending(const QString &customer);
    // The form numbers recorded for the customer's bills.
    Loaded<QStringList> formNumbers(const QString &customer);
    // The customer's bills that the form covers.
    Loaded<QList<Bill>> billsOf(const QString &customer, const QString &formNo);

    // Records the form against the bills, all in one transaction.
    ActionResult add(const QString &customer, const QString &formNo, const QDate &formDate,
                     const QList<Bill> &bills);
    // Takes one bill off its form: it waits for a form again.
    ActionResult remove(const QString &formNo, const Bill &bill);

private:
    Database &m_db;
};
