#pragma once

#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

// A list column whose field is the balance carried down the rows, as a
// ledger carries it: the balance before a row, plus the row's debit less its
// credit, rounded half to even to the paisa after each row
// (AmountRules::runningBalance, Side::Debit). The list's query leaves the
// column empty and carries the debit and credit as numbers in columns of
// their own (hidden where they are not shown as such).
//
// A list read a page at a time carries the balance on from the page before
// when it holds it; a page read out of order (a jump to the end of a long
// ledger) starts from `before`, the balance before the row it is given,
// which the report works out from kept totals rather than from the rows
// above. So the first page shows before the balance of any later row is
// worked out, and no page costs more than a page and one such question.
struct RunningBalance
{
    int column = -1;
    int debit = -1;
    int credit = -1;
    // The balance before `row` (a row of the list, every field as read);
    // nullopt when it could not be read, with the reason in *error.
    std::function<std::optional<double>(const QVariantList &row, QString *error)> before;

    // Fills the column of `rows` from `balance`, the balance before the
    // first of them; gives the balance after the last.
    double carry(std::vector<QVariantList> &rows, double balance) const;
};
