/*
 * Turns the shared frmPayment window into the one for customer receipts: it adds no behaviour and
 * only hands the base the receipt voucher policy and a customer statement with its own captions,
 * colour and button style.
 */
#include "vouchers/FrmReceiptS.h"

namespace {

const QStringList kReceiptCaptions = {
    QStringLiteral("Sr."),         QStringLiteral("Date"),          QStringLiteral("Particulars"),
    QStringLiteral("Type"),        QStringLiteral("Vch./Bill No."), QStringLiteral("Rec. Amt."),
    QStringLiteral("Sale Amt."),   QStringLiteral("Balance")};

} // namespace

FrmReceiptS::FrmReceiptS(AppState &state, QWidget *parent)
    : frmPayment(state, VoucherPolicy::receipt(),
                 Statement{PartyStatement::Party::Customer, kReceiptCaptions,
                           QStringLiteral("#C0FFC0"),
                           QStringLiteral("QPushButton { background: #00FF00; font: bold 9pt Arial; }"),
                           false},
                 parent)
{
}
