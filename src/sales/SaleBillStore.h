#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "sales/BillPolicy.h"
#include "sales/SaleBill.h"
#include "sales/SaleLineEditor.h"
#include "trade/SaleOrderLines.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <QDate>

#include <functional>
#include <optional>
#include <vector>

// The one sale bill service: numbers a new bill, opens a stored one, checks
// the doctor, finds patients, reads the lists the bill offers, and adds,
// changes and removes the bill's lines with their stock. What one kind of
// bill does apart from another comes from its policy. Its opening and
// look-ups are in SaleBillStore.cpp, its line steps in SaleBillLines.cpp,
// its save in SaleBillSave.cpp; what they share of the stored rows is
// SaleBillRows.
class SaleBillStore
{
public:
    explicit SaleBillStore(Database &db, const BillPolicy &policy = BillPolicy::retail())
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
    // that type hold. `user` is the
    // logged-in user of the status bar. A failed read or write takes no
    // number: the bill keeps its slip and number.
    ActionResult newInvoice(SaleBill &bill, const QString &user);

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

    // "&Add" and "U&pdate": checks the editor, asks about short stock and a
    // slip stored under another doctor, then in one transaction stores the
    // slip, moves the stock, writes the line (a new one, merged into an
    // equal line of the slip, or the picked line rewritten), keeps the
    // doctor's price and rewrites the bill header from the totals shown
    // before the line. Done, the bill's lines and totals are read again and
    // the editor is emptied for the next line.
    ActionResult addLine(SaleBill &bill, SaleLineEditor &line, const Ask &ask,
                         const QDate &today = QDate::currentDate());
    // The grid pick: line `row` of the bill into the editor, as stored, with
    // its key; the editor then changes that line. A row beyond the lines
    // changes nothing.
    Done pickLine(const SaleBill &bill, int row, SaleLineEditor &line);
    // "Delete": the picked line goes and its stock comes back; when the slip
    // is left without lines the user may delete the slip and its bill too.
    ActionResult deleteLine(SaleBill &bill, SaleLineEditor &line, const Ask &ask);

    // "&Save": the bill on screen in its final form. Refuses, writing
    // nothing, a bill without a number, without a party, a payment,
    // discount or charges box out of its range, a party that is no account,
    // or a slip never stored (a new bill without lines). Then, in one transaction: the header from the boxes as they
    // stand, the slip's party and date, a BalanceSheet row, the bill's
    // posting pair (the party debited, 'Sale Accounts' credited with the net
    // payable; any pair stored under the bill's earlier type or number goes)
    // and tmpSaleItems refilled with the bill's lines. A failure leaves
    // every table as it was and is titled "Error". The bill stays as shown.
    ActionResult save(SaleBill &bill);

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
    ActionResult takeOrderLine(const SaleBill &bill, const SaleOrder &order, int row,
                               SaleLineEditor &line, const Ask &ask);

private:
    // The steps of addLine: the refusals of the editor, of a line with
    // returns, of short stock and of the slip (each asks what it asks), then
    // in one transaction the slip, the line with its stock, the doctor's last
    // price and the header with the bill's posting pair.
    struct AddedLine;
    std::optional<ActionResult> addRefusal(const SaleBill &bill, const SaleLineEditor &line,
                                           const QDate &today);
    std::optional<ActionResult> returnsRefusal(const std::optional<PickedLine> &picked);
    std::optional<ActionResult> stockRefusal(const AddedLine &added, std::optional<double> stock,
                                             double typed, double givenBack, const Ask &ask);
    std::optional<ActionResult> slipRefusal(const SaleBill &bill, const QString &doctor,
                                            const Ask &ask, bool &newSlip);
    bool writeLine(Save &save, qint64 slip, const AddedLine &added, double givenBack);
    // What an Add reads of its batch, in one statement: the stock of its
    // LocationItem rows (none without a row) and the expiry its first row
    // stores.
    struct BatchFigures
    {
        std::optional<double> stock;
        QString expiry;
    };
    Loaded<BatchFigures> batchFigures(const QString &itemCode, const QString &batchNo);
    // The expiry of the editor's batch into a new line (by the month); a
    // batch without a stored date leaves the line's.
    static void takeBatchExpiry(SaleLineEditor &line, const BatchFigures &batch);
    bool rewriteHeader(Save &save, SaleBill &bill);

    // The steps of save: the refusals of the typed figures and of what is
    // stored (the party's account group comes with them), the totals worked
    // out from the stored lines, and the print table.
    std::optional<ActionResult> saveRefusal(const SaleBill &bill);
    std::optional<ActionResult> storedRefusal(Save &saving, const SaleBill &bill,
                                              QString &partyGroup);
    bool workOut(Save &saving, SaleBill &saved);
    bool fillPrintTable(Save &saving, const SaleBill &saved);

    Loaded<bool> hasReturns(const PickedLine &picked);
    // Why the bill of `slip` may not be changed here: a stored bill of a
    // type another window makes, or a number another slip's bill of the
    // type holds. None when it may.
    std::optional<ActionResult> refusesBill(qint64 slip, const QString &billType,
                                            const QString &billNo);

    // The first number of the series of `billType` that no bill of the type
    // holds, counted from `counted` (a slip) by the policy; none when a read
    // failed, the failure kept in the save.
    std::optional<QString> seriesNumber(Save &save, const QString &billType, qint64 counted) const;
    // The bill's number, or the number its series gives its slip where a
    // bill of the type on another slip holds it.
    Loaded<QString> ownNumber(const SaleBill &bill);

    Database &m_db;
    const BillPolicy &m_policy;
};
