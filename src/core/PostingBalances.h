#pragma once

#include "core/Postings.h"

#include <QString>
#include <QVariantList>

// What postings leave on each account before they are removed, for a carry
// into the opening balances: an SQL SELECT of AccName, AccType and their
// debits less credits, grouped by account and group.
namespace Postings {

// Of the documents `documents` names (a SELECT of Type, BillType and BillNo,
// as removeDocuments takes it; a document named twice counts once), found
// through ixAccountLedgerDocument.
QString balancesOfDocumentsSql(const QString &documents);
// Of every document of a type, or of a type and bill type; appends the
// values it binds to `values`.
QString balancesOfTypeSql(const DocumentType &documents, QVariantList &values);

} // namespace Postings
