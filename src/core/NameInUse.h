#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "core/Loaded.h"

#include <QString>

// Whether a row of `table` holds `name` in `column`, compared as the column
// compares (without regard to case), leaving out the row that holds `except`:
// a record saved under its own name, or in other letters, takes no other
// record's name. A read that fails is a failure, never "the name is free".
Loaded<bool> nameInUse(Database &db, const QString &table, const QString &column,
                       const QString &name, const QString &except = {});

// The check of a delete that a row of `table` naming the record in `column`
// keeps from it: refused with `refusal` while one does; a read that fails is
// the failure `failure`, never "nothing names it".
ActionResult refusedWhileNamed(Database &db, const QString &table, const QString &column,
                               const QString &name, const QString &refusal,
                               const QString &failure);
