#pragma once

#include "core/Database.h"
#include "maintenance/merge/DatabaseMerge.h"
#include "maintenance/merge/MergeCountedRows.h"
#include "maintenance/merge/MergeInvoices.h"
#include "maintenance/merge/MergeRenames.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The statements of the stage that runs, prepared once for its rows.
struct DatabaseMerge::Running
{
    explicit Running(const Stage &running) : stage(running) {}

    // The stage as it runs on the other file: without the documents'
    // identities where that file keeps none.
    const Stage stage;
    Statement source;  // the other file's rows
    Statement match;   // the open row: whether it holds the values to write
    Statement insert;
    Statement update;
    std::vector<int> keyColumns;    // positions in `columns` of the keys
    std::vector<int> updateColumns; // and of the updated values
    // A line's price from the open database.
    Statement party;      // the party of the line's document
    Statement partyPrice; // its price of the item
    Statement itemPrice;  // the item's own rate (and discount)
    int quantity = -1; // and of a stage that adds up
    int rate = -1;
    int discount = -1;
    int discountAmount = -1;
    int category = -1;
    int itemCode = -1;
    // The column of the document a row belongs to, where the plan follows
    // the table, and the plan's documents of its kind.
    int documentColumn = -1;
    bool numericDocument = true;
    QString family;
    // A table of a document's lines or returns: a row of a document brought
    // in is its own, written as it comes.
    bool wholeDocuments = false;
    // Every row of the table is of a document kept once, with nothing to
    // add to it: none is read.
    bool allKept = false;
    // The row in hand is of a document that comes in in place of this
    // file's (Plan::replacing).
    bool replacing = false;
    // For a stage that adds up: the item and batch of a row.
    int item = -1;
    int batch = -1;
    int place = -1;
    // The stage's columns naming another document (Stage::naming), each
    // with its item's column (-1 for none).
    struct Named
    {
        const Stage::Naming *naming = nullptr;
        int column = -1;
        int item = -1;
    };
    std::vector<Named> named;
    // For the purchases' totals rows: those on an invoice held here.
    std::unique_ptr<MergeInvoices> invoices;
    // For a table of the documents' identities: the place in `source` of
    // the identity a row without one is named by (Plan::theirIdentity),
    // the place among the values written of the identity (past them where
    // the other file lacks the column), and whether this file holds one.
    int derivedIdentity = -1;
    int identity = -1;
    Statement identityHeld;
    // The names a rename here reaches, where this file records any.
    std::optional<MergeRenames> renames;
    // For the opening stock's and the corrections' stages: which rows are
    // here already.
    std::unique_ptr<MergeCountedRows> counted;
    qint64 rows = 0;
    qint64 done = 0;
};
