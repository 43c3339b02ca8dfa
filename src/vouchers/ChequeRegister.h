#pragma once

#include "core/ActionResult.h"
#include "core/Loaded.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class Database;

// A cheque of the register as the window's boxes hold it: texts as typed,
// the amount as a figure (none for an empty box, NaN for a text that is no
// number, which the check refuses).
struct ChequeEntry
{
    QString number;               // TxtRecieptNo
    QDate date;                   // DTPDate
    QString supplier;             // CmbCustomer
    std::optional<double> amount; // TxtAmount
    QString remarks;              // TxtRemarks
};

// A cheque as stored.
struct StoredCheque
{
    int number = 0;
    QDate date;
    QString supplier;
    double amount = 0;
    QString remarks;
};

// One listing of the register: one indexed query, its values, captions and
// the alignment of each of its four columns. Column 0 holds the cheque
// number, the row's key.
struct ChequeListing
{
    QString sql;
    QVariantList values;
    QStringList captions;
    QList<Qt::Alignment> alignments;
};

// The register of cheques paid to suppliers. It keeps a record only: nothing
// here writes, changes or deletes a posting, so no ledger, balance or
// statement sees a cheque of the register. A cheque number names one row.
class ChequeRegister
{
public:
    explicit ChequeRegister(Database &db);

    // The number a new cheque takes, by the voucher numbering: "100000" on
    // an empty register, else the highest number plus 1.
    Loaded<QString> nextNumber();
    // The suppliers the list offers, by name.
    Loaded<QStringList> suppliers();

    // Refuses a cheque that cannot be saved, with its message and the box
    // that takes the focus; succeeds (without a message) when it can.
    static ActionResult check(const ChequeEntry &entry);
    // "A Cheque already exist with this Cheque no. Want to update that one"
    // whenever the number is stored, also for the cheque just loaded; empty
    // when it is not.
    Loaded<QString> overwriteQuestion(const ChequeEntry &entry);
    // Writes the cheque in place of whatever its number held, in one
    // transaction. Checks first (check()).
    ActionResult save(const ChequeEntry &entry);
    // Asked once a save has been committed.
    static QString savedQuestion();
    // Removes the cheque of the typed number, if there is one; without a
    // number nothing is deleted.
    ActionResult remove(const QString &typedNumber);

    // The stored cheque of that number, none when there is no such cheque.
    Loaded<std::optional<StoredCheque>> load(int number);

    // "Date Wise": the cheques of one day, with their suppliers. Any other
    // criterion: the supplier's cheques of any date.
    static bool listsADay(const QString &criterion);
    static ChequeListing listing(const QString &criterion, const QString &supplier,
                                 const QDate &day);

private:
    Database &m_db;
};
