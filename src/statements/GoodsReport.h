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
// code), from its issue slips whether billed or not, worked out from the
// party's lines as the print reads them; and the rest of what the ledger
// window's OK decides.
class GoodsReport
{
public:
    explicit GoodsReport(Database &db) : m_db(db) {}

    // What OK does, chosen by the window's caption as its opener set it.
    enum class Mode { LedgerPreview, ManualLedger, Goods };
    static Mode modeOf(const QString &caption);

    // Every ledger account's name, by name: the window's party list.
    Loaded<QStringList> parties();

    // The report's run: the party's (blanks trimmed) lines on slips dated
    // From to To, both days counted, read straight from the slips (linesSql);
    // nothing is worked out ahead or written. The print folds them with
    // items().
    ReportRun run(const QString &party, const QDate &from, const QDate &to);
    // One row per item of `lines` (as linesSql reads them), numbered in the
    // order each item first occurs: its quantities joined by "+" as stored,
    // their sum, the first line's rate, sum times rate and the lines' total
    // discounts. Columns as captions() names them.
    static QList<QVariantList> items(const QList<QVariantList> &lines);
    // The run's lines read and folded into the report's rows; a failure says
    // the report could not be worked out, and why.
    Loaded<QList<QVariantList>> rows(const QString &party, const QDate &from, const QDate &to);

    // The report's heading, the party as typed.
    static QString heading(const QString &typedParty, const QDate &from, const QDate &to);
    // The manual ledger's one check: a party must be given.
    static ActionResult manualLedger(const QString &party);

    // The printed report's totals row under the rows of items():
    // "Total", then the sums of the total quantity, the total and the
    // discount under their columns.
    static QVariantList totals(const QList<QVariantList> &rows);
    // The printed report of the lines read (as its run reads them) under
    // `heading`: a row an item, with its totals.
    static Print::Listing listing(const QString &heading, const QList<QVariantList> &lines);
    // The same report of the party's lines From to To, read when its first
    // page is laid out; its item rows are made as the pages are laid out.
    static Print::Listing preview(Database &db, const QString &heading, const QString &party,
                                  const QDate &from, const QDate &to);

    static QString linesSql();
    static const QStringList &captions();

private:
    // The report's caption, heading and columns.
    static Print::Listing columns(const QString &heading);

    Database &m_db;
};
