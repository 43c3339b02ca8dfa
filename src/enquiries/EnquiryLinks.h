#pragma once

#include "core/LinkedDocument.h"
#include "enquiries/EnquiryPolicy.h"

#include <QVariant>

// The document an enquiry's row names, for the one document opener: a
// purchase by its id; a sale bill by its issue slip, which opens in the
// window that sold it, as from any ledger or book. A row without a whole
// number there (the totals row) and a row of the item enquiry name none.
namespace EnquiryLinks {

// `id`: the row's field in its layout's document column.
LinkedDocument documentOf(const EnquiryPolicy &policy, const QVariant &id);

} // namespace EnquiryLinks
