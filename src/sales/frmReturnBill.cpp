/*
 * Deletes the bill chosen by client and slip: the base class supplies the date, client and slip,
 * and okClicked() asks first, then passes client and slip to BillDeletion and shows its result.
 */
#include "sales/frmReturnBill.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "widgets/WindowHelpers.h"
#include "sales/BillDeletion.h"

#include <QComboBox>

frmReturnBill::frmReturnBill(AppState &state, QWidget *parent)
    : SlipChoiceWindow(state, BillSlips::Kind::Billed, QStringLiteral("&Delete"), parent)
{
    setObjectName(QStringLiteral("frmReturnBill"));
    setWindowTitle(QStringLiteral("-::- Delete Bills -::-"));
    setFixedToolWindow(this, 10440, 1260);
}

void frmReturnBill::okClicked()
{
    // With an empty date the call ends before the question, and the boxes stay as they are.
    if (dateText().isEmpty())
        return;
    if (Messages::askYesNoPlain(QStringLiteral("Want to Delete this Record?")))
        showResult(this, BillDeletion(m_state.db()).deleteBill(client(), slipText()));
    // Yes or No, the window starts again from an empty client box.
    fillClients();
    clientBox()->setFocus();
}
