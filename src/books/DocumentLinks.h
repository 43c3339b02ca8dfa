#pragma once

#include "core/Database.h"
#include "core/LinkedDocument.h"
#include "core/Loaded.h"
#include "core/WindowOpening.h"
#include "sales/BillSlips.h"

#include <QStringList>

// Where the document behind a row of a ledger, a book, a statement or an
// enquiry opens, from the document as its postings name it (Type, BillType,
// BillNo), the row's account and its day, or a sale bill's issue slip: a
// purchase by its id in "FrmPurchase"; a sale bill by its slip (or the slip
// of its type and number), in the window that sold it (BillPolicy::soldBy),
// wherever the row stands; a voucher in its window (VoucherOpenings), as the
// stored voucher of the row's number or as the list of the row's account's
// vouchers on the row's day. A row whose document no window shows (a stock
// row, a bill or purchase no longer stored) opens nothing; a sale return
// opens nothing and says where it opens.
class DocumentLinks
{
public:
    // How one list's rows open their documents.
    struct Options
    {
        // The posting types whose rows open their document; a row of another
        // type opens nothing.
        QStringList kinds = everyKind();
        // Purchases and sale bills are shown there and cannot be changed.
        bool readOnly = false;
        // The voucher types opened as the stored voucher of the row's number.
        // A voucher of another type opens as the list of the row's account's
        // vouchers on the row's day, the account locked: "Date Wise" for
        // payments and receipts, "Account Wise" for the others.
        QStringList byNumber;
    };

    // The posting types of AccountLedger rows: 'Purchase', 'Sale',
    // 'Payment', 'Receipt', 'Journal', 'Contra', 'DebitNote', 'CreditNote'.
    static QStringList everyKind();

    DocumentLinks(Database &db, Options options) : m_db(db), m_options(std::move(options)) {}

    // The window the row's document opens in, with its values; an opening of
    // no window when the document opens nothing.
    Loaded<WindowOpening> target(const LinkedDocument &linked) const;

private:
    Loaded<WindowOpening> purchase(const QString &number) const;
    Loaded<WindowOpening> saleBill(const QString &billType, const QString &billNo) const;
    Loaded<WindowOpening> saleSlip(qint64 slip) const;
    Loaded<WindowOpening> opening(const Loaded<std::optional<BillSlips::SoldBill>> &sold) const;
    WindowOpening voucher(const QString &type, const LinkedDocument &linked) const;

    Database &m_db;
    Options m_options;
};
