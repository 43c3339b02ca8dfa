#pragma once

#include "core/Database.h"

// What tests reach inside a connection: the raw handle, to install a busy
// handler or an authorizer that makes a step fail on purpose.
struct DatabaseInternals
{
    static sqlite3 *handle(Database &db) { return db.handle(); }
};
