#pragma once

// The grid and list helpers every window uses, split by job: filling grids
// and lists with their totals rows (GridFill), copying them into a
// spreadsheet (GridExport), and the twips and colours they are laid out in
// (GridUnits).

#include "core/widgets/GridExport.h"
#include "core/widgets/GridFill.h"
#include "core/widgets/GridUnits.h"
