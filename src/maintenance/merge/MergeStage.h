#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

// One stage of a merge: a table of the other file, described as data: its
// rows in an order, the key they are found by here, how each value is
// written, and what a row present in both takes over. Most tables share
// this shape; the document register gives each kind's tables theirs
// (MergeStages.cpp).
struct MergeStage
{
    // How a value of the other file's row is written or compared.
    enum class Written {
        Stored,  // as stored (Null stays Null)
        Trimmed, // a text without its leading and trailing blanks
        Number,  // its leading number (Null and a text without one give 0)
    };
    struct Value
    {
        QString column;
        Written written = Written::Stored;
    };
    // Where a line's rate (and discount) come from when the option "Change
    // rate, discount according to current data base" is ticked.
    enum class Pricing {
        None,
        // The open item's purchase rate.
        PurchaseRate,
        // The party's own price of the item, failing that the open item's
        // rate and discount; the discount amount worked out from them.
        PartyPrice,
    };
    // A column naming another document by its number (of `family`, the
    // plan's name of its kind), or a production voucher's product batch
    // (`item`: the column of the batch's item). A row comes in naming that
    // document by the number it has here, given anew by this merge or an
    // earlier one.
    struct Naming
    {
        QString column;
        QString family;
        QString item;
    };

    int number = 0; // its place among the stages of a whole merge
    QString table;
    QStringList order; // the other file's rows in this order; empty: as stored
    // Every column of the table, in its order, as a missing row is written.
    std::vector<Value> columns;
    // The columns a row is found by, the other file's value read as said.
    std::vector<Value> keys;
    // What a row present in both takes of the other file's; empty: this
    // file's stays as it is.
    std::vector<Value> update;
    // A present row adds the other file's `update` values to its own (a
    // batch's stock), unless the plan found all that made them there to be
    // here already.
    bool addsUp = false;
    // The issue-slip counter is set to the greatest slip once the slips are
    // merged.
    bool setsIssueSlipCounter = false;
    Pricing pricing = Pricing::None;
    // For a party price: the party of the line's document, found by the
    // line's first key.
    QString partyQuery;
    // A present row stays as this file holds it when the option is ticked.
    bool keptWithOption = false;
    // An other file without the table (written before it was kept) passes
    // the stage over.
    bool optional = false;
    // A row of the other file's opening stock or corrections: there
    // already by its identity, or held alike only when the other file is
    // the same file (a copy, or merged before: MergePlan::sameFile), as
    // MergeCountedRows tells; another shop's row comes in.
    bool heldAlikeOnlyByTheSameFile = false;
    std::vector<Naming> naming;

    // The stage as it runs on the other file: without the documents'
    // identities, or their revisions, where the other file keeps none (of
    // `identified` and `revised`, its tables that do).
    MergeStage withTheirColumns(const QSet<QString> &identified, const QSet<QString> &revised) const;

    // The stages of a whole merge.
    static constexpr int kCount = 35;
    // The stages this program runs, in their order.
    static const std::vector<MergeStage> &all();
};
