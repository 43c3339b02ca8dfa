#pragma once

// The grid and list helpers every window uses, split by job: filling grids
// and lists with their totals rows (GridFill), copying them into a
// spreadsheet (GridExport), and the twips and colours they are laid out in
// (GridUnits).

#include "widgets/GridExport.h"
#include "widgets/GridFill.h"
#include "widgets/GridUnits.h"
