#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "sales/BillPolicy.h"
#include "sales/SaleBill.h"
#include "sales/SaleBillLookUps.h"
#include "sales/SaleLineEditor.h"
#include "trade/PickedLine.h"

#include <QDate>
#include <QString>

#include <optional>

// The sale bill's line steps: "&Add" and "U&pdate", the grid pick and
// "Delete", each line written with its stock, the slip and the header with
// its posting pair written again in the line's own transaction.
class SaleBillLines
{
public:
    explicit SaleBillLines(Database &db, const BillPolicy &policy = BillPolicy::retail())
        : m_db(db), m_policy(policy)
    {
    }

    // Its questions are all asked before its transaction begins.
    using Ask = SaleBillLookUps::Ask;

    // "&Add" and "U&pdate": checks the editor, refuses to change a line with
    // returns (the picked one, or the equal line an Add would merge into),
    // asks about short stock and a slip stored under another doctor, then in
    // one transaction stores the slip, moves the stock, writes the line (a
    // new one, merged into an equal line of the slip, or the picked line
    // rewritten), keeps the doctor's price and rewrites the bill header from
    // the totals shown before the line. Done, the bill's lines and totals are read again and
    // the editor is emptied for the next line. The first line of a bill
    // numbered anew first takes the next numbers where another bill took
    // its own meanwhile, and says so.
    ActionResult addLine(SaleBill &bill, SaleLineEditor &line, const Ask &ask,
                         const QDate &today = QDate::currentDate());
    // The grid pick: line `row` of the bill into the editor, as stored, with
    // its key; the editor then changes that line. A row beyond the lines
    // changes nothing.
    Done pickLine(const SaleBill &bill, int row, SaleLineEditor &line);
    // "Delete": the picked line goes and its stock comes back; when the slip
    // is left without lines the user may delete the slip and its bill too.
    ActionResult deleteLine(SaleBill &bill, SaleLineEditor &line, const Ask &ask);

private:
    // The steps of addLine: the refusals of the editor, of a line with
    // returns, of short stock and of the slip (each asks what it asks), then
    // in one transaction the slip, the line with its stock, the doctor's last
    // price and the header with the bill's posting pair.
    struct AddedLine;
    ActionResult addToBill(SaleBill &bill, SaleLineEditor &line, const Ask &ask,
                           const QDate &today);
    std::optional<ActionResult> addRefusal(const SaleBill &bill, const SaleLineEditor &line,
                                           const QDate &today);
    // A line with returns is never changed: neither picked and updated, nor
    // taken into an equal line by an Add.
    std::optional<ActionResult> returnsRefusal(qint64 slip, const AddedLine &added);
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

    Loaded<bool> hasReturns(const PickedLine &picked);
    // What the steps read through the look-ups (whether the bill may be
    // changed here, a line tax type).
    SaleBillLookUps lookUps() const { return SaleBillLookUps(m_db, m_policy); }

    Database &m_db;
    const BillPolicy &m_policy;
};
