#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "core/Loaded.h"
#include "core/ReportRun.h"
#include "print/ListingReport.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The goods one party took over a period, item by item (category and item
// code), from its issue slips whether billed or not, read a row an item in
// the order items first occur, so the first page needs the first items
// alone; and the rest of what the ledger window's OK decides.
class GoodsReport
{
public:
    explicit GoodsReport(Database &db) : m_db(db) {}

    // What OK does, chosen by the window's caption as its opener set it.
    enum class Mode { LedgerPreview, ManualLedger, Goods };
    static Mode modeOf(const QString &caption);

    // Every ledger account's name, by name: the window's party list.
    Loaded<QStringList> parties();

    // The report's run: a row per item the party (blanks trimmed) took on
    // slips dated From to To, both days counted (itemsSql); nothing is
    // worked out ahead or written. Slips come by date, then number, a slip's
    // lines as stored; an item's row stands where its first line of the
    // period does and sums all of them.
    ReportRun run(const QString &party, const QDate &from, const QDate &to);
    // The report's rows of rows `read` as the run reads them, numbered from
    // 1: the item's quantities joined by "+" as stored, their sum, the first
    // line's rate, what the lines were billed before discount (a pack's
    // loose units at their share of its rate; AmountRules::
    // billedBeforeDiscount) and the lines' total discounts. Columns as
    // captions() names them.
    static QList<QVariantList> items(const QList<QVariantList> &read);
    // The run read whole into the report's rows; a failure says the report
    // could not be worked out, and why.
    Loaded<QList<QVariantList>> rows(const QString &party, const QDate &from, const QDate &to);

    // The report's heading, the party as typed.
    static QString heading(const QString &typedParty, const QDate &from, const QDate &to);
    // The manual ledger's one check: a party must be given.
    static ActionResult manualLedger(const QString &party);

    // The printed report's totals row under the rows of items():
    // "Total", then the sums of the total quantity, the total and the
    // discount under their columns.
    static QVariantList totals(const QList<QVariantList> &rows);
    // The printed report of the rows read (as its run reads them) under
    // `heading`: a row an item, with its totals.
    static Print::Listing listing(const QString &heading, const QList<QVariantList> &read);
    // The same report of the party's rows From to To, read as its pages are
    // laid out, its totals once the last row is read.
    static Print::Listing preview(Database &db, const QString &heading, const QString &party,
                                  const QDate &from, const QDate &to);

    // The party as ?1, the period's first day and the day after it as ?2
    // and ?3.
    static QString itemsSql();
    static const QStringList &captions();

private:
    // The report's row `number` of the row `read` as the run reads it.
    static QVariantList item(const QVariantList &read, qsizetype number);
    // The report's caption, heading and columns.
    static Print::Listing columns(const QString &heading);

    Database &m_db;
};
