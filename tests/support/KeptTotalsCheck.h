#pragma once

#include <QStringList>

class Database;

// The postings' kept totals (PostingTotals) against the postings: for each
// account, group, bill type and month the kept debit and credit equal the
// sums of its postings, no totals row stands twice, and a totals row without
// postings holds nothing; the accounts' totals (AccountTotals) each
// account's postings; and the payments kept by account (SaleTakings)
// equal the bills' payments into each account, the sales kept by month
// (SaleMonths) the bills of each month, the purchases and payments kept by
// supplier (SupplierTotals) each supplier's, the sheet's figures kept by
// name (SupplierSheet) each name's documents and postings, the tax kept by day and
// name (SaleTaxDays) the tax of each day's bills and their lines, and the
// bills kept by party and month (PartySaleMonths) the bills of each party's
// slips by month, the C-form bills kept by client (CFormCustomers) those his
// slips join, the slips kept as holding an uncovered C-form bill
// (UncoveredCFormSlips) exactly those that do, every slip without a bill
// among the unbilled slips' candidates (UnbilledSlips), and the patients'
// dues (PatientDues) the bills of each patient, age, mobile number and
// address, each batch's kept stock (BatchStock) its rows of LocationItem, and
// each party's lines kept by item and slip (PartyItemSlips) the lines his
// slips join; and each table that marks itself holds its marker once
// (Schema::Kept::markedBy). Each fault is added to
// `faults` as a text naming the row; a read that fails is a fault too.
// Part of booksFaults.
void keptTotalsFaults(Database &db, QStringList &faults);
