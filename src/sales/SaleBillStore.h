#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "sales/BillPolicy.h"
#include "sales/SaleBill.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <vector>

// The one sale bill service: numbers a new bill, opens a stored one, checks
// the doctor, finds patients and reads the lists the bill offers. What one
// kind of bill does apart from another comes from its policy.
class SaleBillStore
{
public:
    explicit SaleBillStore(Database &db, const BillPolicy &policy = BillPolicy::retail())
        : m_db(db), m_policy(policy)
    {
    }

    // "&New Invoice": empties what the last bill left, takes the next issue
    // slip (the highest in IssueSlips + 1, also kept in settings; while
    // IssueSlips is empty the stored settings.issueslipno, the bill number
    // then counting from 0) and numbers the bill in the series of its bill
    // type from the policy's first number, past the numbers that bills of
    // that type hold. `user` is the
    // logged-in user of the status bar. A failed read or write takes no
    // number: the bill keeps its slip and number.
    ActionResult newInvoice(SaleBill &bill, const QString &user);

    // The bill of an issue slip, on top of what the window shows: a stored
    // bill comes back with its lines and its totals recomputed from them; a
    // slip without a bill, or without an IssueSlips row, empties the bill's
    // fields and keeps the bill type, sale order and number shown before.
    Loaded<SaleBill> load(const SaleBill &shown, qint64 slip);
    // The bill of a number (the first in slip order when bills of several
    // types carry it); a number no bill carries loads slip 0.
    Loaded<SaleBill> loadByBillNo(const SaleBill &shown, const QString &billNo);

    // The lines stored under a slip, in the order they were written.
    Loaded<std::vector<SaleLine>> lines(qint64 slip);

    struct BillTax
    {
        QString description;
        double rate = 0;
    };
    // The bill tax type's row; none when no Tax row has the description.
    Loaded<std::optional<BillTax>> billTax(const QString &description);
    // The bill tax type's description and rate into the bill (empty when no
    // Tax row has it); the totals are not recomputed.
    Done takeBillTax(SaleBill &bill);

    struct DoctorCheck
    {
        bool accepted = true;
        // For LblMsg when accepted ("DR SHARMA @ Account : Doctor"), the
        // message to show when not; empty for an empty box.
        QString message;
    };
    // The doctor box as it is left: empty passes; any account's name passes
    // and shows its group; another name is refused.
    Loaded<DoctorCheck> checkDoctor(const QString &name);

    // The patient search: one row per name, age, mobile and bill-to address
    // of the stored bills whose patient starts with the text, with the sum
    // of their amounts due, by name. Columns: an empty one where a list
    // numbers its rows, Patient, Age, MobileNo, BillTo, Due. Bind
    // patientSearchValues(text).
    static QString patientSearchSql();
    static QVariantList patientSearchValues(const QString &typed);
    Loaded<Rows> patients(const QString &typed);

    // The accounts the bill's party is picked from: for a retail bill, the
    // doctors.
    Loaded<QStringList> parties();
    Loaded<QStringList> paymentAccounts();
    // The bill-to names of stored bills, each once.
    Loaded<QStringList> billToNames();
    // The tax descriptions, for the bill and line tax type lists.
    Loaded<QStringList> taxTypes();

private:
    Database &m_db;
    const BillPolicy &m_policy;
};
