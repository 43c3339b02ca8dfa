#pragma once

#include "core/ActionResult.h"
#include "core/Loaded.h"

#include <QString>

class Database;

// The terms and conditions printed at the foot of every invoice: the text of
// table TC.
class BillTerms
{
public:
    explicit BillTerms(Database &db) : m_db(db) {}

    // The stored text (the last row's, should there be several); empty when
    // there is none.
    Loaded<QString> load();
    // Stores the text without its leading and trailing blanks; line breaks,
    // also at the end, are kept. Every row takes it; an empty table gets its
    // row.
    ActionResult save(const QString &text);

private:
    Database &m_db;
};
