/*
 * Keeps cheques as rows of PaymentMade, found by their cheque number. Typed numbers are trimmed
 * and read by `VoucherStore::voucherNumber`, where 0 stands for a text that gives no number.
 * `save` replaces a stored cheque of the same number without asking, so a caller that wants the
 * user's consent must put `overwriteQuestion` first. `listing` only builds a query with its
 * captions and alignments; running it is left to the caller.
 */
#include "vouchers/ChequeRegister.h"

#include "core/Database.h"
#include "core/Dates.h"
#include "core/DocumentKinds.h"
#include "core/NumberRanges.h"
#include "vouchers/VoucherStore.h"

namespace {

const QString kEnterNumber = QStringLiteral("Please enter Cheque no.");
const QString kChooseSupplier = QStringLiteral("Please Select Customer from the list...");
const QString kEnterAmount = QStringLiteral("Please Enter Amount...");
const QString kOverwrite =
    QStringLiteral("A Cheque already exist with this Cheque no. Want to update that one");

const DocumentKinds::Kind &cheques()
{
    return DocumentKinds::of(DocumentKinds::Id::Cheque);
}

// The register shares the numbering of the vouchers, and nothing else of
// them: no accounts, no postings.
VoucherPolicy registerNumbering()
{
    return VoucherPolicy::ofKind(DocumentKinds::Id::Cheque);
}

} // namespace

ChequeRegister::ChequeRegister(Database &db) : m_db(db) {}

// The store is made for this one call, with the cheque policy deciding which numbers it looks at.
Loaded<QString> ChequeRegister::nextNumber()
{
    return VoucherStore(m_db, registerNumbering(), QString()).nextNumber();
}

Loaded<QStringList> ChequeRegister::suppliers()
{
    return m_db.readColumn(QStringLiteral("The suppliers could not be read."),
                           QStringLiteral("SELECT sname FROM SupplierInfo ORDER BY sname"));
}

// The first failure is returned with the box to focus, so the order here is the order in which the
// user is led through the boxes.
ActionResult ChequeRegister::check(const ChequeEntry &entry)
{
    // A number that does not read as a cheque number (letters alone, 0, a
    // fraction) would be stored as some other cheque's number.
    if (VoucherStore::voucherNumber(entry.number.trimmed()) == 0)
        return ActionResult::refused(kEnterNumber, QStringLiteral("TxtRecieptNo"));
    if (entry.supplier.trimmed().isEmpty())
        return ActionResult::refused(kChooseSupplier, QStringLiteral("CmbCustomer"));
    // Written as a negation so that a NaN, for which every such comparison is false, is refused
    // too.
    if (!(VoucherStore::amountOf(entry.amount) > 0))
        return ActionResult::refused(kEnterAmount, QStringLiteral("TxtAmount"));
    // Reached only by amounts above 0; it refuses those beyond the range of an amount, with the
    // same message and box.
    if (const std::optional<ActionResult> refusal = NumberRanges::refusal(
            {entry.amount, NumberRanges::Kind::Amount, kEnterAmount, QStringLiteral("TxtAmount")}))
        return *refusal;
    return ActionResult::succeeded();
}

// An empty text means there is nothing to ask. That is also the answer for a number that reads as
// 0, which `save` then refuses through `check`.
Loaded<QString> ChequeRegister::overwriteQuestion(const ChequeEntry &entry)
{
    const int number = VoucherStore::voucherNumber(entry.number.trimmed());
    if (number == 0)
        return QString();
    const Scalar stored = m_db.scalar(
        QStringLiteral("SELECT ChequeNo FROM PaymentMade WHERE ChequeNo = ?"), {number});
    if (!stored.ok())
        return Loaded<QString>::failed(QStringLiteral("The stored cheques could not be read."),
                                       stored.error());
    // The row's presence decides, not its value.
    return stored.hasRow() ? kOverwrite : QString();
}

ActionResult ChequeRegister::save(const ChequeEntry &entry)
{
    // Checked before the `Save` is opened, so a refused entry touches no row.
    const ActionResult checked = check(entry);
    if (!checked.done)
        return checked;
    const int number = VoucherStore::voucherNumber(entry.number.trimmed());
    Save save(m_db, QStringLiteral("The cheque could not be saved."));
    // A cheque saved over stays the document it was.
    const QVariant identity =
        DocumentKinds::identityOf(save, cheques(), number).value_or(QVariant());
    // Overwriting is a delete followed by an insert within one `Save`; the new row carries the old
    // identity but takes all its other values from the entry.
    DocumentKinds::removeRows(save, cheques(), number);
    save.exec(QStringLiteral("INSERT INTO PaymentMade (ChequeNo, PayDate, Supplier, PayAmt,"
                             " Description, DocumentIdentity) VALUES (?, ?, ?, ?, ?, ?)"),
              {number, Dates::toStored(entry.date), entry.supplier.trimmed(),
               VoucherStore::amountOf(entry.amount), entry.remarks.trimmed(), identity});
    return save.commit(QString(), QStringLiteral("DTPDate"));
}

QString ChequeRegister::savedQuestion()
{
    return QStringLiteral("Information Saved!") + QLatin1Char('\n')
        + QStringLiteral("Want to Print Cheque??");
}

// The text is read the same way as in `save`, so what was typed to store a cheque also finds it
// for deletion.
ActionResult ChequeRegister::remove(const QString &typedNumber)
{
    const int number = VoucherStore::voucherNumber(typedNumber.trimmed());
    if (number == 0)
        return ActionResult::refused(kEnterNumber, QStringLiteral("TxtRecieptNo"));
    Save save(m_db, QStringLiteral("The cheque could not be deleted."));
    DocumentKinds::removeRows(save, cheques(), number);
    return save.commit(QString(), QStringLiteral("TxtRecieptNo"));
}

// A number without a cheque gives a successful result holding none; only a failed query gives a
// failure.
Loaded<std::optional<StoredCheque>> ChequeRegister::load(int number)
{
    using Result = Loaded<std::optional<StoredCheque>>;
    const Rows found = m_db.select(
        QStringLiteral("SELECT ChequeNo, PayDate, Supplier, PayAmt, Description FROM PaymentMade"
                       " WHERE ChequeNo = ?"),
        {number});
    if (!found.ok())
        return Result::failed(QStringLiteral("The cheque %1 could not be read.").arg(number),
                              found.error());
    if (found.isEmpty())
        return Result(std::nullopt);
    const Row row = found.first();
    // The number comes from the argument, which the query matched; the fields used start at 1,
    // after ChequeNo.
    return Result(StoredCheque{number, Dates::fromStored(row.text(1)), row.text(2),
                               row.number(3), row.text(4)});
}

// Any other criterion falls through to the supplier's list in `listing`.
bool ChequeRegister::listsADay(const QString &criterion)
{
    return criterion == QStringLiteral("Date Wise");
}

// The column that would repeat the choice is replaced: a day's list shows the supplier, a
// supplier's list the date. The amount stays third in both, so the alignments are the same.
ChequeListing ChequeRegister::listing(const QString &criterion, const QString &supplier,
                                      const QDate &day)
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The register asks no order of its rows: they come as they were
    // written, which is the order of the row ids (the index on the supplier
    // holds its rows in that order; a day's few rows are sorted).
    if (listsADay(criterion))
        return {QStringLiteral("SELECT ChequeNo, Supplier, PayAmt, Description FROM PaymentMade"
                               " WHERE %1 ORDER BY rowid")
                    .arg(Dates::DayRange::where(QStringLiteral("PayDate"))),
                Dates::dayRange(day).values(),
                {QStringLiteral("Cheque No"), QStringLiteral("Supplier"), QStringLiteral("Amount"),
                 QStringLiteral("Remarks")},
                {left, left, right, left}};
    // The supplier is trimmed because `save` stores the name trimmed; with outer blanks left on,
    // the comparison would miss its rows.
    return {QStringLiteral("SELECT ChequeNo, %1, PayAmt, Description FROM PaymentMade"
                           " WHERE Supplier = ? ORDER BY rowid")
                .arg(Dates::displaySql(QStringLiteral("PayDate"))),
            {supplier.trimmed()},
            {QStringLiteral("Cheque No"), QStringLiteral("Date"), QStringLiteral("Amount"),
             QStringLiteral("Remarks")},
            {left, left, right, left}};
}
