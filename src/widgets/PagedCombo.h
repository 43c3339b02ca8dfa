#pragma once

#include "core/Database.h"
#include "core/PagedQuery.h"
#include "widgets/Controls.h"

class PagedListModel;
class QComboBox;

// The list of an editable box that grows with the shop's records (order
// numbers, purchase numbers): an open-ended PagedListModel that reads its
// first page as it is set and a page more as the list is scrolled to its
// end, so years of records never hold up a window's opening. A number past
// the page read is typed whole; the box has no completer, which would read
// every page. The box shows the query's first column.
namespace PagedCombo {

// Gives `box` such a list of its own; a page that fails is shown in a box
// once the list has painted.
PagedListModel *attach(QComboBox *box, Database &db);

// Lists `query` in the box given a list by `attach`, as Controls::fillCombo
// fills one: quietly, nothing picked, the typed text emptied or kept. Where
// more rows follow the page, the box is wide enough for a character more
// than the page's longest entry. A failure is shown; false then.
bool relist(QComboBox *box, const PagedQuery &query,
            Controls::KeepText keep = Controls::KeepText::No);

} // namespace PagedCombo
