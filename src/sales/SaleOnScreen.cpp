#include "sales/SaleOnScreen.h"

#include <utility>

namespace {

const QString kHint = QStringLiteral("LblMessage");
const QString kMessage = QStringLiteral("LblMsg");
const QString kTaxHint = QStringLiteral("Press F5 to add new or edit existing Tax Type");
const QString kAccountHint = QStringLiteral("Press F5 to add new or edit existing Account ...");
const QString kUnitHint = QStringLiteral("Press F5 to add new or edit existing Unit ...");
const QString kNoRow = QStringLiteral("Please select data");

} // namespace

SaleOnScreen::SaleOnScreen(Database &db, const BillPolicy &policy)
    : line(SaleBillStore(db, policy).newLine()), m_db(db), m_policy(policy)
{
}

ScreenChanges SaleOnScreen::take()
{
    return std::exchange(m_changes, {});
}

const QList<BoxReaction<SaleOnScreen>> &SaleOnScreen::reactions()
{
    using S = SaleOnScreen;
    using E = BoxEvent;
    static const QList<BoxReaction<S>> table{
        {"TxtRate", E::Changed, &S::calculate},
        {"txtDisVal", E::Changed, &S::calculate},
        {"txtFreeQty", E::Changed, &S::calculate},
        {"TxtQuantity", E::Changed, &S::calculate},
        {"TxtQuantity", E::Changed, &S::remQty},
        {"TxtQuantity", E::Entered, &S::remQty},
        {"CmbUnit", E::Changed, &S::unitChanged},
        {"CmbmTaxType", E::Changed, &S::lineTaxChanged},
        {"TxtDiscount", E::Changed, &S::calGrandTotal},
        {"TxtTotalDiscount", E::Changed, &S::calGrandTotal},
        {"TxtOctroi", E::Changed, &S::calGrandTotal},
        {"CmbTaxType", E::Changed, &S::billTaxChanged},
        {"CmbTaxType", E::Entered, &S::taxTypeEntered},
        {"CmbTaxType", E::FocusLost, &S::hintHidden},
        {"TxtIssueSlip", E::Left, &S::slipLeft},
    };
    return table;
}

const QList<BoxReaction<SaleOnScreen>> &SaleOnScreen::retailReactions()
{
    using S = SaleOnScreen;
    using E = BoxEvent;
    // The doctor's box left is the window's own: a refusal takes the focus
    // back once the box has lost it.
    static const QList<BoxReaction<S>> table{
        {"TxtPayment", E::Changed, &S::paymentChanged},
        {"CmbCustomer", E::Entered, &S::doctorEntered},
        {"CmbCustomer", E::FocusLost, &S::hintHidden},
        {"TxtBillTo", E::FocusLost, &S::hintHidden},
    };
    return table;
}

const QList<BoxReaction<SaleOnScreen>> &SaleOnScreen::wholesaleReactions()
{
    using S = SaleOnScreen;
    using E = BoxEvent;
    static const QList<BoxReaction<S>> table{
        {"CmbCustomer", E::Entered, &S::customerEntered},
        {"CmbCustomer", E::Changed, &S::customerChanged},
        {"CmbUnit", E::Entered, &S::unitEntered},
        {"CmbUnit", E::FocusLost, &S::hintHidden},
    };
    return table;
}

bool SaleOnScreen::read(const ReadFailure &failure, bool ok)
{
    if (!ok)
        m_changes.failures.append(failure.message());
    return ok;
}

void SaleOnScreen::hint(const QString &text)
{
    m_changes.texts.append({kHint, text});
    m_changes.shown.append({kHint, true});
}

void SaleOnScreen::hintHidden()
{
    m_changes.shown.append({kHint, false});
}

void SaleOnScreen::setChanging(bool allowed)
{
    m_changing = allowed;
    m_changes.parts |= Changing;
}

void SaleOnScreen::calculate()
{
    line.calculate();
    m_changes.parts |= Line;
}

void SaleOnScreen::remQty()
{
    if (read(store().remQty(line)))
        m_changes.parts |= Line;
}

void SaleOnScreen::unitChanged()
{
    // The rate of a sub-unit comes while the item name is being typed or the
    // clerk types the unit himself; otherwise (a line opened or picked from
    // the grid) a line priced by the pack rule is worked out again, while a
    // line priced in the unit as typed stands.
    if (searchTyping || unitTyping) {
        if (!read(store().unitRate(line)))
            return;
    } else if (m_policy.pricing.packs) {
        line.calculate();
    }
    m_changes.parts |= Line;
}

void SaleOnScreen::lineTaxChanged()
{
    if (read(store().takeLineTax(line)))
        m_changes.parts |= Line;
}

void SaleOnScreen::calGrandTotal()
{
    store().calGrandTotal(bill);
    m_changes.parts |= Totals;
}

void SaleOnScreen::billTaxChanged()
{
    if (!read(store().takeBillTax(bill)))
        return;
    m_changes.texts.append({QStringLiteral("LblTax"), bill.taxDescription});
    calGrandTotal();
}

void SaleOnScreen::taxTypeEntered()
{
    hint(kTaxHint);
}

void SaleOnScreen::slipLeft()
{
    // The box is off while a bill is shown for reading: leaving it (as it
    // is turned off) changes nothing of that.
    loadSlip(bill.issueSlip);
}

void SaleOnScreen::doctorEntered()
{
    hint(kAccountHint);
    // The doctor is picked afresh each time: one added meanwhile is listed.
    const Loaded<QStringList> doctors = store().parties();
    if (!read(doctors))
        return;
    m_parties = *doctors;
    m_changes.parts |= Parties;
}

ActionResult SaleOnScreen::doctorLeft()
{
    hintHidden();
    const Loaded<SaleBillStore::DoctorCheck> check = store().checkDoctor(bill.doctor);
    if (!read(check))
        return {};
    if (!check->accepted)
        return ActionResult::refused(check->message);
    if (!check->message.isEmpty()) {
        m_changes.texts.append({kMessage, check->message});
        m_changes.shown.append({kMessage, true});
    }
    return ActionResult::succeeded();
}

void SaleOnScreen::paymentChanged()
{
    bill.totals.paymentChanged();
    m_changes.parts |= Totals;
}

void SaleOnScreen::fullPaid()
{
    bill.totals.fullPaid();
    m_changes.parts |= Totals;
}

void SaleOnScreen::patientPicked(const QVariantList &fields)
{
    if (fields.size() >= 5) {
        const std::pair<QString *, const char *> boxes[] = {{&bill.patient, "txtPatient"},
                                                            {&bill.age, "txtAge"},
                                                            {&bill.mobileNo, "txtMobileNo"},
                                                            {&bill.billTo, "TxtBillTo"}};
        int field = 1;
        for (const auto &[held, box] : boxes) {
            *held = fields.at(field++).toString();
            m_changes.texts.append({QLatin1String(box), *held});
        }
    }
    m_changes.focus = QStringLiteral("TxtDescription");
}

void SaleOnScreen::customerEntered()
{
    m_changes.shown.append({kHint, true});
    // The customers are listed afresh: one added meanwhile is there.
    const Loaded<QStringList> customers = store().parties();
    if (!read(customers))
        return;
    m_parties = *customers;
    m_changes.parts |= Parties;
}

void SaleOnScreen::customerChanged()
{
    const Loaded<std::optional<QString>> details = store().chooseCustomer(bill, line, bill.doctor);
    if (!read(details) || !*details)
        return;
    calculate();
    hint(**details);
}

void SaleOnScreen::unitEntered()
{
    hint(kUnitHint);
}

void SaleOnScreen::clearLine()
{
    line.clear();
    m_changes.parts |= Line | MessageCleared;
}

void SaleOnScreen::cancelLine()
{
    line.cancel();
    m_changes.parts |= Line | MessageCleared;
}

void SaleOnScreen::fillTaxLists()
{
    const Loaded<QStringList> taxes = store().taxTypes();
    if (read(taxes)) {
        m_taxTypes = *taxes;
        m_changes.parts |= TaxLists;
        // The line's list shows its first tax type, or none.
        line.taxType = taxes->isEmpty() ? QString() : taxes->first();
    }
    lineTaxChanged();
}

ActionResult SaleOnScreen::newInvoice(const QString &user)
{
    clearLine();
    // A bill of another type shown last leaves its type behind where the
    // window bills one type.
    if (!m_policy.newBillType.isEmpty())
        bill.billType = m_policy.newBillType;
    const ActionResult result = store().newInvoice(bill, user);
    // What the numbering cleared stays cleared; the numbers stay.
    m_changes.parts |= Bill;
    if (!result.done)
        return result;
    if (!m_policy.newBillKeepsTax)
        bill.taxType.clear();
    m_keepsBillTax = m_policy.newBillKeepsTax;
    fillTaxLists();
    setChanging(true);
    m_changes.enabled.append({QStringLiteral("TxtBillNo"), false});
    m_changes.enabled.append({QStringLiteral("CmbTaxType"), false});
    m_changes.focus = QStringLiteral("DTPDate");
    m_changes.stored = true;
    m_linesUnsaved = false;
    return result;
}

bool SaleOnScreen::showLoaded(const Loaded<SaleBill> &loaded)
{
    if (!read(loaded))
        return false;
    bill = *loaded;
    // A line picked from the bill shown before is no line of this one.
    cancelLine();
    loadOrder();
    m_changes.parts |= Bill;
    m_changes.stored = true;
    m_linesUnsaved = false;
    return true;
}

bool SaleOnScreen::loadSlip(qint64 slip)
{
    if (showLoaded(store().load(bill, slip)))
        return true;
    m_changes.texts.append({QStringLiteral("TxtIssueSlip"), QString::number(slip)});
    return false;
}

void SaleOnScreen::openSlip(qint64 slip, bool readOnly)
{
    if (loadSlip(slip))
        setChanging(!readOnly);
}

void SaleOnScreen::openBillNo(const QString &billNo)
{
    // A number no bill carries keeps the number shown.
    bill.billNo = billNo;
    if (!showLoaded(store().loadByBillNo(bill, billNo)))
        m_changes.texts.append({QStringLiteral("TxtBillNo"), billNo});
}

void SaleOnScreen::loadOrder()
{
    const Loaded<std::optional<SaleBillStore::SaleOrder>> order = store().LoadSO(bill);
    if (!read(order))
        return;
    m_order = *order;
    m_changes.parts |= Order;
}

void SaleOnScreen::takeSaleOrder(const QString &number)
{
    bill.saleOrder = number;
    loadOrder();
    m_changes.texts.append({QStringLiteral("CmbCustomer"), bill.doctor});
    m_changes.parts |= Grid;
}

ActionResult SaleOnScreen::itemPicked(const QVariantList &fields)
{
    SaleBillStore bills = store();
    if (!m_policy.pickLooksUpItem) {
        const Loaded<bool> picked = bills.pickBatch(line, fields);
        m_changes.parts |= Line;
        if (!read(picked))
            return {};
        m_changes.focus = QStringLiteral("TxtQuantity");
        return *picked ? ActionResult::succeeded() : ActionResult::refused(kNoRow);
    }
    if (!line.pickBatch(fields)) {
        m_changes.parts |= Line;
        return ActionResult::refused(kNoRow);
    }
    if (!read(bills.takeLineTax(line)))
        return {};
    // The doctor's last price and the item's own figures come only while
    // the item name is being typed; a pick has left it.
    if (searchTyping && !read(bills.lookUpItem(line, bill.doctor)))
        return {};
    if (!read(bills.remQty(line)))
        return {};
    m_changes.parts |= Line;
    m_changes.focus = QStringLiteral("TxtQuantity");
    return ActionResult::succeeded();
}

void SaleOnScreen::pickLine(int row)
{
    if (!read(store().pickLine(bill, row, line)))
        return;
    m_changes.shown.append({QStringLiteral("ItemListView"), false});
    m_changes.parts |= Line;
}

ActionResult SaleOnScreen::addLine(const SaleBillStore::Ask &ask)
{
    const QDate typed = line.expiry;
    const qint64 slip = bill.issueSlip;
    const ActionResult result = store().addLine(bill, line, ask);
    // A refused line shows the batch's expiry it was checked against.
    if (!result.done && line.expiry != typed)
        m_changes.parts |= Line;
    // Numbered again, the bill shows its new numbers whether or not its
    // line was taken.
    if (bill.issueSlip != slip)
        m_changes.parts |= Bill;
    return result;
}

ActionResult SaleOnScreen::deleteLine(const SaleBillStore::Ask &ask)
{
    // The stored header is written again with the lines that remain.
    return store().deleteLine(bill, line, ask);
}

void SaleOnScreen::afterLineChange(const ActionResult &result)
{
    // Stored and posted at what its lines make, the bill is shown again; its
    // payment, notes and print wait for "&Save".
    if (result.done) {
        m_changes.parts |= MessageCleared | Bill | Line;
        m_linesUnsaved = true;
    }
}

ActionResult SaleOnScreen::takeOrderLine(int row, const SaleBillStore::Ask &ask)
{
    if (!m_order)
        return {};
    const ActionResult result = store().takeOrderLine(bill, *m_order, row, line, ask);
    m_changes.parts |= Line;
    return result;
}

ActionResult SaleOnScreen::save()
{
    const ActionResult result = store().save(bill);
    if (result.done) {
        m_changes.parts |= Bill;
        m_changes.stored = true;
        m_linesUnsaved = false;
    }
    return result;
}

QString SaleOnScreen::closeQuestion(const QString &question) const
{
    // A bill is in the books from its first line: leaving it unsaved loses
    // only what was typed since, and the clerk is told where it stays.
    if (!m_linesUnsaved || bill.lines.empty() || bill.issueSlip <= 0)
        return question;
    return QStringLiteral("Bill %1 is not saved; it stays on slip %2 as its lines left it,"
                          " in the books and the reports.\n%3")
        .arg(bill.billNo.trimmed(), QString::number(bill.issueSlip), question);
}
