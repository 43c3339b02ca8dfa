/*
 * Keeps the tax master: reads its rows, stores one percentage under each trimmed description and
 * refuses what cannot be stored or deleted. taxValue works out the effective percentage
 * beforehand, and save stores the value it is handed, checking the rate and share but not working
 * the value out again. Writes go through a Save, where a failed statement ends the method before
 * the commit. unheldRefusal serves callers that are about to charge a line, and builds on find.
 */
#include "masters/TaxStore.h"

#include "core/AmountRules.h"
#include "core/NumberRanges.h"
#include "core/Numbers.h"
#include "core/References.h"
#include "core/SafeText.h"

#include <cmath>

namespace {

const QString kInvalidTax = QStringLiteral("Please Enter Valid VAT!");
const QString kInvalidShare = QStringLiteral("Please Enter Valid % of Total Amount!");

// A typed figure that is a number of 0 or more.
bool isAmount(std::optional<double> typed)
{
    // NaN, a text that is no number, compares false with 0 and so fails here along with an empty
    // figure.
    return typed && *typed >= 0;
}

} // namespace

Loaded<Rows> TaxStore::list() const
{
    // Rows come by percentage first and by description among equal percentages.
    return m_db.read(QStringLiteral("The taxes could not be read."),
                             QStringLiteral("SELECT description, tax FROM Tax ORDER BY tax, description"));
}

Loaded<std::optional<double>> TaxStore::find(const QString &description) const
{
    const Loaded<Rows> rows =
        m_db.read(QStringLiteral("The tax could not be read."),
                  QStringLiteral("SELECT tax FROM Tax WHERE description = ?"), {description});
    if (!rows.ok())
        return rows.failure<std::optional<double>>();
    // A missing row is a successful read with no value, so callers can tell it from a failed one.
    if (rows->isEmpty())
        return std::optional<double>();
    return std::optional<double>(rows->first().number(0));
}

double TaxStore::taxValue(std::optional<double> rate, std::optional<double> share)
{
    return AmountRules::effectiveTaxRate(NumberRanges::counted(rate), NumberRanges::counted(share));
}

ActionResult TaxStore::save(const Entry &entry)
{
    if (!entry.value || !std::isfinite(*entry.value))
        return ActionResult::refused(kInvalidTax);
    const QString description = trimBlanks(entry.description);
    if (description.isEmpty())
        return ActionResult::refused(kInvalidTax, QStringLiteral("TxtDescription"));
    // counted turns an empty or non-numeric rate into 0, which passes this range check and is
    // refused by isAmount below with the other message; -1 or 101 stops here.
    const double rate = NumberRanges::counted(entry.rate);
    if (rate < 0 || rate > 100)
        return ActionResult::refused(QStringLiteral("The tax rate must be from 0 to 100."),
                                     QStringLiteral("txtTaxRate"));
    if (!isAmount(entry.rate))
        return ActionResult::refused(kInvalidTax, QStringLiteral("txtTaxRate"));
    // A share of 100 gives 10 and passes, 105 gives 10.5 and is refused; a negative or non-numeric
    // share gets past this line and is caught by isAmount.
    if (NumberRanges::counted(entry.share) / 10 > 10 || !entry.share)
        return ActionResult::refused(kInvalidShare, QStringLiteral("txtOfAmount"));
    if (!isAmount(entry.share))
        return ActionResult::refused(kInvalidShare, QStringLiteral("txtOfAmount"));
    using namespace NumberRanges;
    if (const std::optional<ActionResult> refusal = firstRefusal(
            {{entry.rate, Kind::Percentage, kInvalidTax, QStringLiteral("txtTaxRate")},
             {entry.share, Kind::Percentage, kInvalidShare, QStringLiteral("txtOfAmount")}}))
        return *refusal;

    Save save(m_db, QStringLiteral("The tax could not be saved."));
    // Deleting first, in the same save, leaves one row per description whether or not it was
    // stored before.
    if (!save.exec(QStringLiteral("DELETE FROM Tax WHERE description = ?"), {description})
        || !save.exec(QStringLiteral("INSERT INTO Tax (description, tax) VALUES (?, ?)"),
                      {description, *entry.value}))
        return save.failed();
    return save.commit(QString(), QStringLiteral("TxtDescription"));
}

ActionResult TaxStore::remove(const QString &descriptionText)
{
    const QString description = trimBlanks(descriptionText);
    Save save(m_db, QStringLiteral("The tax could not be deleted."));
    // Items take their tax from the master when they are billed, and the GST
    // report reads the bills by its names: a tax in use stays.
    const Loaded<References::Users> users =
        References().users(m_db, Schema::Ref::Tax, description);
    if (!users.ok())
        return users.result();
    if (users->any())
        return ActionResult::refused(inUseMessage(description, users->masterRows,
                                                  users->documents),
                                     QStringLiteral("TxtDescription"));
    if (!save.exec(QStringLiteral("DELETE FROM Tax WHERE description = ?"), {description}))
        return save.failed();
    return save.commit();
}

QString TaxStore::inUseMessage(const QString &description, qint64 items, qint64 bills)
{
    const auto counted = [](qint64 n, const char *one, const char *many) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    // The three-text arg fills all places in one pass, so a %2 inside a description stays as
    // typed. Counts of 1 and 3 read "1 item and 3 bills, purchases or returns".
    return QStringLiteral("The tax \"%1\" cannot be deleted: %2 and %3 name it.")
        .arg(description, counted(items, "item", "items"),
             counted(bills, "bill, purchase or return", "bills, purchases or returns"));
}

std::optional<ActionResult> TaxStore::unheldRefusal(Database &db, const QString &taxType,
                                                     const QString &focus)
{
    const QString description = trimBlanks(taxType);
    if (description.isEmpty())
        return std::nullopt;
    const Loaded<std::optional<double>> rate = TaxStore(db).find(description);
    if (!rate.ok())
        return rate.result();
    // This tests that a row was found, not its figure: a tax stored at 0 % is held and passes.
    if (*rate)
        return std::nullopt;
    return ActionResult::refused(unheldMessage(description), focus);
}

QString TaxStore::unheldMessage(const QString &description)
{
    return QStringLiteral("The tax \"%1\" is not in the GST Master: the line cannot be charged it.\n"
                          "Add the tax there, or choose another.")
        .arg(description);
}
