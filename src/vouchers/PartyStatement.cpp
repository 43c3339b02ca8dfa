#include "vouchers/PartyStatement.h"

#include "core/Database.h"
#include "core/Dates.h"
#include "core/Numbers.h"

#include <cmath>

namespace {

const QString kNotBuilt = QStringLiteral("The statement could not be built.");

} // namespace

Loaded<StatementFigures> PartyStatement::rebuild(const QString &typedParty)
{
    const QString party = typedParty.trimmed();
    StatementFigures figures;
    if (party.isEmpty())
        return figures;

    Transaction transaction(m_db);
    auto failed = [this] { return Loaded<StatementFigures>::failed(kNotBuilt, m_db.lastError()); };
    if (!transaction.isActive() || !m_db.exec(QStringLiteral("DELETE FROM Ledger")))
        return failed();

    const Rows account = m_db.select(
        QStringLiteral("SELECT OpeningBal, GroupName FROM LedgerGroup WHERE Name = ?"), {party});
    if (!account.ok())
        return Loaded<StatementFigures>::failed(kNotBuilt, account.error());
    const double opening = account.first().number(0);
    figures.group = account.first().text(1);
    figures.opening = Numbers::numberText(opening);

    // One prepared insert for every line.
    Statement insert = m_db.prepare(QStringLiteral(
        "INSERT INTO Ledger (Date, Particulars, Details, VchNo, Debit, Credit, srno)"
        " VALUES (?, ?, ?, ?, ?, ?, ?)"));
    if (!insert.isValid())
        return failed();
    auto write = [&](const QVariantList &values) {
        insert.reset();
        insert.bindAll(values);
        return insert.exec();
    };
    if (!write({QString(), QStringLiteral("Opening Balance"), QStringLiteral(" "),
                QStringLiteral(" "), figures.opening + QLatin1Char(' '), QString(), opening}))
        return Loaded<StatementFigures>::failed(kNotBuilt, insert.error());
    ++figures.lines;

    double balance = Numbers::roundHalfEven(opening, 2);
    figures.debit = balance;
    // The view is searched by its parties' indexes, arm by arm.
    const bool customer = m_party == Party::Customer;
    Statement movements = m_db.prepare(
        QStringLiteral("SELECT PDate, Type, InvNo, Debit, Credit FROM VW_AccountDetails"
                       " WHERE SName = ? ORDER BY PDate")
        + (customer ? QStringLiteral(", PID") : QString()));
    if (!movements.isValid())
        return failed();
    movements.bind(0, party);
    while (movements.next()) {
        const QString type = movements.text(1);
        const double debit = movements.number(3);
        const double credit = movements.number(4);
        balance = Numbers::roundHalfEven(customer ? balance + credit - debit
                                                  : balance + debit - credit,
                                         2);
        figures.debit = Numbers::roundHalfEven(figures.debit + debit, 2);
        figures.credit = Numbers::roundHalfEven(figures.credit + credit, 2);
        // The view's word for a purchase is upper case; the details column
        // names only a line whose type reads exactly "Purchase".
        // A customer's sale line is named when its type reads exactly "SALE".
        const QString details = customer
            ? (type == saleType() ? QStringLiteral("Sale") : QString())
            : (type == QStringLiteral("Purchase") ? type : QString());
        auto field = [&](int column) {
            return movements.isNull(column) ? QString() : movements.text(column);
        };
        const QString debitText =
            movements.isNull(3) ? QString() : Numbers::numberText(debit);
        const QString creditText =
            movements.isNull(4) ? QString() : Numbers::numberText(credit);
        if (!write({Dates::display(Dates::fromStored(movements.text(0))), type,
                    details + QLatin1Char(' '), field(2) + QLatin1Char(' '),
                    debitText + QLatin1Char(' '), creditText + QLatin1Char(' '), balance}))
            return Loaded<StatementFigures>::failed(kNotBuilt, insert.error());
        ++figures.lines;
    }
    if (!movements.error().isEmpty())
        return Loaded<StatementFigures>::failed(kNotBuilt, movements.error());
    movements.reset();
    if (!transaction.commit())
        return failed();

    figures.closing = std::fabs(balance);
    figures.side = balance > 0 ? QStringLiteral("Dr") : QStringLiteral("Cr");
    return figures;
}
