#include "sales/BillSlips.h"

#include "core/Database.h"
#include "core/Dates.h"

namespace BillSlips {

namespace {

QString billedTest(Kind kind)
{
    return kind == Kind::Pending
        ? QStringLiteral("NOT EXISTS (SELECT 1 FROM Sales S WHERE S.IssueSlipNo = I.IssueSlipNo)")
        : QStringLiteral("EXISTS (SELECT 1 FROM Sales S WHERE S.IssueSlipNo = I.IssueSlipNo)");
}

} // namespace

Loaded<QStringList> clients(Database &db, Kind kind)
{
    return db.readColumn(QStringLiteral("The client names could not be read."),
                         QStringLiteral("SELECT DISTINCT I.CName FROM IssueSlips I WHERE ")
                             + billedTest(kind) + QStringLiteral(" ORDER BY I.CName"));
}

Loaded<QStringList> slips(Database &db, Kind kind, const QString &client)
{
    return db.readColumn(QStringLiteral("The client's issue slips could not be read."),
                         QStringLiteral("SELECT I.IssueSlipNo FROM IssueSlips I WHERE I.CName = ? AND ")
                             + billedTest(kind)
                             + QStringLiteral(" ORDER BY I.IDate, I.IssueSlipNo"),
                         {client});
}

std::optional<qint64> slipNumber(const QString &slipText)
{
    bool ok = false;
    const qint64 slip = slipText.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return slip;
}

Loaded<QDate> slipDate(Database &db, const QString &client, const QString &slipText)
{
    const std::optional<qint64> slip = slipNumber(slipText);
    if (!slip)
        return QDate();
    const Loaded<Rows> rows =
        db.read(QStringLiteral("The issue slip's date could not be read."),
                QStringLiteral("SELECT IDate FROM IssueSlips WHERE CName = ? AND IssueSlipNo = ?"
                               " ORDER BY IDate LIMIT 1"),
                {client, *slip});
    if (!rows.ok())
        return rows.failure<QDate>();
    if (rows->isEmpty())
        return QDate();
    const QDate date = Dates::fromStored(rows->first().text(0));
    // A slip without a readable date still is the client's slip.
    return date.isValid() ? date : Dates::zeroDate();
}

Loaded<QStringList> billNumbers(Database &db, const QString &billType)
{
    return db.readColumn(QStringLiteral("The bill numbers could not be read."),
                         QStringLiteral("SELECT BillNo FROM Sales WHERE BillType = ?"
                                        " ORDER BY BillType, BillNo"),
                         {billType.trimmed()});
}

Loaded<std::optional<qint64>> slipOfBill(Database &db, const QString &billType,
                                         const QString &billNo)
{
    const Loaded<Rows> rows = db.read(
        QStringLiteral("The bill could not be read."),
        QStringLiteral("SELECT IssueSlipNo FROM Sales WHERE BillType = ? AND BillNo = ?"
                       " ORDER BY IssueSlipNo LIMIT 1"),
        {billType.trimmed(), billNo.trimmed()});
    if (!rows.ok())
        return rows.failure<std::optional<qint64>>();
    if (rows->isEmpty())
        return std::optional<qint64>();
    return std::optional<qint64>(rows->first().value(0).toLongLong());
}

Loaded<QStringList> billedNames(Database &db)
{
    return clients(db, Kind::Billed);
}

} // namespace BillSlips
