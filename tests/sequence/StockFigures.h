#pragma once

#include "Sequence.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

struct PurchaseHeader;

// The stock documents a case makes beside ShopFigures' purchases and bills,
// and each item's stock register as the figures a shopkeeper reads.

// An opening batch typed into the item master (at a rate of 20, expiring
// 2027-09-01), the item's stock with it.
void openingBatch(Sequence &shop, const QString &category, const QString &code,
                  const QString &batch, double quantity);
// A voucher of the balm made at the works on `day`, saved.
void produce(Sequence &shop, const QDate &day, qint64 voucher, double quantity);
// The purchase of `pid` opened in its window, its header changed by
// `change` (the supplier, the order) and saved again.
void purchaseHeaderSaved(Sequence &shop, qint64 pid,
                         const std::function<void(PurchaseHeader &)> &change);
// Goods of a batch of the bill on `slip` returned on `day`.
void returnSold(Sequence &shop, const QDate &day, qint64 slip, const QString &batch,
                double quantity);
// The first line of the shop's purchase of `pid` removed, as the purchase
// window removes it (the purchase goes with its only line).
void removeThePurchase(Sequence &shop, qint64 pid);
// Goods of a batch returned to the shop's supplier on `day`, on a slip of
// their own, or on return slip `slip` beside its lines.
void returnBought(Sequence &shop, const QDate &day, const QString &batch, double quantity,
                  qint64 slip = 0);

// Four figures of a register as one line: "opening + in - out = closing",
// each to three places.
QString registerLine(double opening, double in, double out, double closing);

// Each item's register ("category/code" -> its line) as the stock register
// reads it (StockRegister::figures, what its window shows).
std::map<QString, QString> registerLines(Sequence &shop);

// The same four figures summed by the test from the file's own rows: the
// opening rows; in, the purchase lines with their free goods, the goods
// returned against a bill line of the item, production made; out, the
// bill lines, the goods returned to the supplier of a batch the item was
// bought in, production's takings; the closing stock, the item code's
// batch rows. A retail bill's line counts in packs of its unit. (A code kept
// in two categories is summed whole in each: the cases keep none in stock.)
std::map<QString, QString> summedRegisterLines(Sequence &shop);

// Each stock row, batch or godown ("code/batch/place"), and its quantity.
std::map<QString, double> stockRows(Sequence &shop);
