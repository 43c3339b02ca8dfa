#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "sales/BillPolicy.h"
#include "sales/SaleBill.h"
#include "sales/SaleLineEditor.h"
#include "trade/SaleOrderLines.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

// The sale bill's opening and look-ups: numbers a new bill, opens a stored
// one, checks the doctor, finds patients, reads the lists the bill offers,
// fills the line editor from an item, a batch, a unit, a tax type or the
// sale order the bill draws on, and tells whether a bill may be changed
// here. What one kind of bill does apart from another comes from its
// policy.
class SaleBillLookUps
{
public:
    explicit SaleBillLookUps(Database &db, const BillPolicy &policy = BillPolicy::retail())
        : m_db(db), m_policy(policy)
    {
    }

    const BillPolicy &policy() const { return m_policy; }
    // An empty line editor that prices as the bill's kind does.
    SaleLineEditor newLine() const;
    // CalGrandTotal on the bill's boxes, the due following the net payable
    // only where the bill's kind says so.
    void calGrandTotal(SaleBill &bill) const;

    // "&New Invoice": empties what the last bill left, takes the next issue
    // slip (the highest in IssueSlips + 1, also kept in settings; while
    // IssueSlips is empty the stored settings.issueslipno, the bill number
    // then counting from 0) and numbers the bill in the series of its bill
    // type from the policy's first number, past the numbers that bills of
    // that type hold. `user` is the logged-in user of the status bar. A
    // failed read or write takes no number: the bill keeps its slip and
    // number.
    ActionResult newInvoice(SaleBill &bill, const QString &user);
    // A bill numbered anew whose slip, or number in its type, another bill
    // took since (another window's first line) takes the next ones as New
    // Invoice numbers them, and the result tells the clerk what was taken
    // (the slip, the number or both) and the new ones; any other bill
    // is left as it is, with no message. A failed read or write changes
    // nothing.
    ActionResult renumberIfTaken(SaleBill &bill);

    // The bill of an issue slip, on top of what the window shows: a stored
    // bill comes back with its lines and its totals recomputed from them; a
    // slip without a bill, or without an IssueSlips row, empties the bill's
    // fields and keeps the bill type, sale order and number shown before,
    // unless a bill of that type on another slip holds the number: then the
    // slip takes the number its series gives it, as New Invoice would.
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
    // of their amounts due, by name, read from the kept `PatientDues` (a row
    // a patient, not his bills). Columns: an empty one where a list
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

    // A Yes/No question put to the user; true for Yes. The questions of a
    // change are all asked before its transaction begins.
    using Ask = std::function<bool(const QString &question)>;

    // The stock of a batch: the sum of its rows in LocationItem, none when
    // the item code and batch have no row.
    Loaded<std::optional<double>> batchStock(const QString &itemCode, const QString &batchNo);
    // RemQty: the editor's batch stock into its message; a batch without a
    // row leaves the message as it was.
    Done remQty(SaleLineEditor &line);
    // The line tax type's rate into the editor (0 when no Tax row has it),
    // then the line's amounts.
    Done takeLineTax(SaleLineEditor &line);
    // The item-code look-up: the item's description, rate, discount and
    // unit into the editor (all emptied, tax rate 0, for no item), the rate
    // and discount last given to the doctor winning over the item's; then
    // the amounts and RemQty.
    Done lookUpItem(SaleLineEditor &line, const QString &doctor);
    // The batch pick: the row of the item search into the editor, the line
    // tax type's rate and, where the bill's kind proposes one, the rate from
    // the MRP (a tax type without a Tax row leaves the rate as it was); then
    // the amounts and RemQty. False when the row could not fill the editor.
    Loaded<bool> pickBatch(SaleLineEditor &line, const QVariantList &fields);

    // Choosing a customer by the name as typed: an account's name fills the
    // bill-to address, station and mobile number, and the line discount from
    // the account's discount percent (MaximumDays), and gives its details
    // for the message label, joined by ","; a blank Null column is an empty
    // place. None for a name no account has: nothing changes.
    Loaded<std::optional<QString>> chooseCustomer(SaleBill &bill, SaleLineEditor &line,
                                                  const QString &name);

    // The rate of the unit chosen in the editor: the item's rate, divided by
    // the unit master's factor when the unit is a sub-unit of the item's.
    Done unitRate(SaleLineEditor &line);

    struct SaleOrder
    {
        QString number;
        QString customer;
        QString location;
        std::vector<SaleOrderLine> lines;
    };
    // LoadSO: the sale order the bill's slip draws on, with its lines; its
    // customer becomes the bill's doctor. None when SO holds no such order.
    Loaded<std::optional<SaleOrder>> LoadSO(SaleBill &bill);
    // The order's lines as the bill's order grid shows them, numbered from 1:
    // category, item code, description, quantity, rate, discount, total
    // discount, total and unit.
    static QList<QStringList> orderCells(const SaleOrder &order);
    // "^": line `row` of the order into the editor, the item fixed, with the
    // item's stock in the message, once the user agrees. Nothing without an
    // open slip (the category is emptied all the same) or without the row.
    // The line takes the item's first batch, by expiry, with stock that the
    // bill takes on `today` (its month not begun before), with that batch's
    // expiry and MRP; refused, saying so, when the item has none.
    ActionResult takeOrderLine(const SaleBill &bill, const SaleOrder &order, int row,
                               SaleLineEditor &line, const Ask &ask,
                               const QDate &today = QDate::currentDate());

    // Why the bill of `slip` may not be changed here: a stored bill of a
    // type another window makes, or a number another slip's bill of the
    // type holds. None when it may.
    std::optional<ActionResult> refusesBill(qint64 slip, const QString &billType,
                                            const QString &billNo);

private:
    // The first number of the series of `billType` that no bill of the type
    // holds, counted from `counted` (a slip) by the policy; none when a read
    // failed, the failure kept in the save.
    std::optional<QString> seriesNumber(Save &save, const QString &billType, qint64 counted) const;
    // The bill's number, or the number its series gives its slip where a
    // bill of the type on another slip holds it.
    Loaded<QString> ownNumber(const SaleBill &bill);
    // The next slip and the number its series gives it into the bill, with
    // the lines stored under that slip; the slip is kept in settings.
    ActionResult takeNextNumbers(SaleBill &bill);

    Database &m_db;
    const BillPolicy &m_policy;
};
