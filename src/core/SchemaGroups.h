#pragma once

// The tables of the schema by group, one source file each. Only Schema.cpp
// assembles them; everything else reads the schema through Schema.h.

#include "core/Schema.h"

namespace Schema::Groups {

std::vector<Table> administrationTables();
std::vector<Table> stockTables();
std::vector<Table> partyTables();
std::vector<Table> tradeTables();
std::vector<Table> accountTables();
std::vector<Table> workTables();

// The eight columns of a posting, shared by its drill-down copy.
// The columns of a posting; the work copies of postings name no account to rename.
std::vector<Column> postingColumns(Ref accountRef = Ref::None);

// The unmarked columns that bear a reference's name, beside their tables.
std::vector<Unmarked> unmarkedStockColumns();
std::vector<Unmarked> unmarkedPartyColumns();
std::vector<Unmarked> unmarkedTradeColumns();
std::vector<Unmarked> unmarkedAccountColumns();
std::vector<Unmarked> unmarkedWorkTables();

std::vector<SeedRow> administrationSeedRows(const QDate &today);
std::vector<SeedRow> partySeedRows();
std::vector<SeedRow> workSeedRows(const QDate &today);

std::vector<View> savedQueries();
// The supplier balance sheet's figures kept by name (Schema.h).
Kept supplierSheet();
QStringList indexStatements();
QStringList retiredIndexes();

// The Indian financial year (1 April to 31 March) that holds `day`.
QDate financialYearStart(const QDate &day);
QDate financialYearEnd(const QDate &day);

} // namespace Schema::Groups
