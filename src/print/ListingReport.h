#pragma once

#include "print/CompanyHeader.h"
#include "print/Report.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>

namespace Print {

// A list as a report window shows it, put on paper: its shown columns, its
// rows as they read on screen and its totals row.
struct Listing
{
    QString caption; // names the preview window and the PDF
    QString heading; // the title under the company ("Day Book From 01-Apr-2025 to ...")
    QList<Column> columns;
    QList<QVariantList> rows;
    QVariantList totals; // the totals row's cells; empty where the list has none
    // Where set, the rows, the totals row among them, are read from it as
    // the pages are laid out, in place of `rows` and `totals`.
    std::shared_ptr<RowSource> source = {};
};

// The company's heading and the title, then the columns under their
// captions (repeated on every page), a row each, the totals row in bold
// under a rule, and "Page 1 Of 3" at the foot. The page turns to landscape
// where the columns are wider than a portrait page, and the columns shrink
// in proportion where they are wider still, so no column is left off.
Report listingReport(const CompanyProfile &company, const Listing &listing);

} // namespace Print
