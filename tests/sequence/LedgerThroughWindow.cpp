/*
 * Edits an account through the real window's clicks and keys; a failed ASSERT here ends only this
 * helper, and the calling test runs on.
 */
#include "LedgerThroughWindow.h"

#include "accounts/FrmLedgerEntry.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"
#include "widgets/PagedList.h"

#include <QTest>

int listRowOf(PagedList *list, int column, const QString &value)
{
    for (int r = 0; r < list->list()->dataRowCount(); ++r) {
        for (int c = 0; c < list->model()->columnCount(); ++c) {
            // A negative column matches in any cell; a column past the last matches none, giving
            // -1.
            if ((column < 0 || c == column) && list->model()->index(r, c).data().toString() == value)
                return r;
        }
    }
    return -1;
}

void editInTheLedgerWindow(Sequence &shop, const QString &account,
                           const std::vector<std::pair<const char *, QString>> &typed)
{
    ScriptedMessages messages;
    FrmLedgerEntry window(shop.state());
    ASSERT_TRUE(activate(&window));
    auto *list = child<PagedList>(&window, "MSGrid");
    const int row = listRowOf(list, 1, account);
    ASSERT_GE(row, 0) << account.toStdString();
    const QModelIndex cell = list->model()->index(row, 1);
    // The row must be in view first: visualRect of a row scrolled out lies outside the viewport,
    // and the click would miss it.
    list->scrollTo(cell);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
    ASSERT_EQ(window.oldLedgerName(), account);
    click(&window, "CmdEdit");
    for (const auto &[box, value] : typed)
        type(&window, box, value);
    // Typed after the caller's boxes, so these two replace any city or address given in `typed`.
    type(&window, "TxtCity", QStringLiteral("Pune"));
    type(&window, "TxtAddress", QStringLiteral("Main Road"));
    click(&window, "CmdSave");
    EXPECT_EQ(messages.shown(), QStringList{QStringLiteral("Updated")});
}
