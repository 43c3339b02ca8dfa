/*
 * Checks money received from a customer, from the entry to the receipt row, its pair of postings,
 * the customer's statement and the chat message. Two stores with different policies work on the
 * same Receipt and AccountLedger tables, so what one saves the other loads, replaces or removes. A
 * save writes the row and both postings as one unit: a refusal or a failure leaves the tables as
 * they were. The statement then reads sales, receipts and returns back as one running balance.
 */
#include "VouchersFixture.h"

#include "vouchers/PartyStatement.h"
#include "vouchers/ReceiptMessage.h"
#include "vouchers/VoucherStore.h"

namespace {

// The customer 'Ram' (Sundry Debtors) beside the fixture's cash and bank.
class ReceiptStoreTest : public VouchersFixture
{
protected:
    ReceiptStoreTest() { account(QStringLiteral("Ram"), QStringLiteral("Sundry Debtors")); }

    // The store of each receipt window.
    VoucherStore vouchers() { return {db(), VoucherPolicy::receipt(), QStringLiteral("RETAIL")}; }
    // Both helpers build a new store on each call, so nothing but the database carries over from
    // one step of a test to the next.
    VoucherStore billReceipts() { return {db(), VoucherPolicy::billReceipt(), QStringLiteral("RETAIL")}; }

    // The first account, Ram, is credited and the second, Cash, is debited. Both amounts are 2500,
    // so a test that changes one has to change the other to keep the pair equal.
    static VoucherEntry ramIntoCash(const QString &number = QStringLiteral("100000"))
    {
        return {number, march5(), QStringLiteral("Ram"), 2500.0,
                QStringLiteral("Cash"), 2500, QStringLiteral("Part payment")};
    }

    QStringList receipts() { return rows(QStringLiteral("SELECT ChequeNo, PayDate, Customer, PayAmt, Description FROM Receipt ORDER BY ChequeNo")); }
    // Receipt rows and postings in one list, so a single comparison notices a change in either
    // table.
    QStringList everything() { return receipts() + postings(); }

    // The debit to the receiving account comes first, then the credit to the party, 2500 on each
    // side.
    const QStringList m_ramIntoCash = {
        "2026-03-05|Receipt|Receipt|100000|Cash-in-hand|Cash|2500|0",
        "2026-03-05|Receipt|Receipt|100000|Sundry Debtors|Ram|0|2500"};
};

} // namespace

TEST_F(ReceiptStoreTest, BothWindowsDrawOnOneSeriesAndPostTheSamePair)
{
    // With nothing stored the series starts at 100000. Asking does not use the number up: the
    // second store is given the same one.
    EXPECT_EQ(*vouchers().nextNumber(), "100000");
    EXPECT_EQ(*billReceipts().nextNumber(), "100000");

    // No balance question, however little the cash account holds.
    EXPECT_EQ(*billReceipts().balanceQuestion(ramIntoCash()), "");
    EXPECT_EQ(*vouchers().balanceQuestion(ramIntoCash()), "");
    const ActionResult saved = billReceipts().save(ramIntoCash());
    ASSERT_TRUE(saved.done) << saved.message().toStdString();
    EXPECT_EQ(receipts(), QStringList{"100000|2026-03-05|Ram|2500|Part payment"});
    EXPECT_EQ(postings(), m_ramIntoCash);
    EXPECT_EQ(*vouchers().nextNumber(), "100001");
    expectBooksBalance(db());

    // The other window loads it with the receiving account from its debit,
    // and saving it unchanged rewrites the same three rows.
    const auto loaded = vouchers().load(100000);
    // ok() tells that the read worked, has_value() that a receipt stands under the number; both
    // must hold before the fields are read.
    ASSERT_TRUE(loaded.ok() && loaded->has_value());
    EXPECT_EQ((*loaded)->firstAccount, "Ram");
    EXPECT_EQ((*loaded)->secondAccount, "Cash");
    EXPECT_EQ((*loaded)->secondAmount, 2500);
    // The second argument is the number of the loaded receipt. It equals the entry's own number,
    // 100000, so this is an edit and nothing is asked; with 0 further down, nothing is loaded and
    // the same entry brings the question.
    EXPECT_EQ(*vouchers().overwriteQuestion(ramIntoCash(), 100000), "");
    ASSERT_TRUE(vouchers().save(ramIntoCash()).done);
    EXPECT_EQ(receipts(), QStringList{"100000|2026-03-05|Ram|2500|Part payment"});
    EXPECT_EQ(postings(), m_ramIntoCash);

    // A second receipt in the add state under the same number is asked
    // about, in either window's words the same.
    EXPECT_EQ(*billReceipts().overwriteQuestion(ramIntoCash(), 0),
              "A Cheque already exist with this Cheque no. Want to update that one");
    VoucherEntry intoBank = ramIntoCash();
    intoBank.secondAccount = QStringLiteral("Bank");
    // Saving under a number in use replaces the receipt: one row remains, and the debit moves from
    // Cash to Bank instead of a second pair being added.
    ASSERT_TRUE(billReceipts().save(intoBank).done);
    EXPECT_EQ(count("Receipt"), 1);
    EXPECT_EQ(postings(),
              QStringList({"2026-03-05|Receipt|Receipt|100000|Bank Accounts|Bank|2500|0",
                           "2026-03-05|Receipt|Receipt|100000|Sundry Debtors|Ram|0|2500"}));
    expectBooksBalance(db());

    ASSERT_TRUE(vouchers().remove(QStringLiteral("100000")).done);
    EXPECT_EQ(everything(), QStringList());
    // The next number follows from what is stored, so removing the only receipt takes the series
    // back to 100000.
    EXPECT_EQ(*billReceipts().nextNumber(), "100000");
    expectBooksBalance(db());
}

TEST_F(ReceiptStoreTest, RefusesWithEachWindowsWords)
{
    // A row holds the policy, the three fields that vary, then the message and the control
    // expected to take the focus. "abc" is refused like an empty number, each policy naming the
    // number in its own words, while the account messages are the same for both.
    const struct
    {
        VoucherPolicy policy;
        QString number, first, second, message, focus;
    } cases[] = {
        {VoucherPolicy::billReceipt(), "", "Ram", "Cash", "Please enter Cheque no.", "TxtRecieptNo"},
        {VoucherPolicy::receipt(), "abc", "Ram", "Cash", "Please enter Voucher no.", "TxtRecieptNo"},
        {VoucherPolicy::billReceipt(), "100000", "Cash", "Cash",
         "Please Select different Accounts for Debit and Credit...", "CmbCustomerCr"},
        {VoucherPolicy::billReceipt(), "100000", "Ram", "Nobody",
         "Please Select Account from the list...", "CmbCustomerCr"},
        {VoucherPolicy::receipt(), "100000", "Ram", "", "Please Select Account from the list...",
         "CmbCustomerCr"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        VoucherStore store(db(), c.policy, QStringLiteral("RETAIL"));
        // The rest of the entry is one that saves, so a refusal can only come from the fields of
        // the case.
        VoucherEntry entry = ramIntoCash(c.number);
        entry.firstAccount = c.first;
        entry.secondAccount = c.second;
        const ActionResult refused = store.save(entry);
        EXPECT_FALSE(refused.done);
        EXPECT_EQ(refused.message(), c.message);
        EXPECT_EQ(refused.focus, c.focus);
    }
    EXPECT_EQ(everything(), QStringList());
}

TEST_F(ReceiptStoreTest, AFailedSecondPostingLeavesEveryTableAsItWas)
{
    // This receipt must be saved before the trigger exists, as its own credit would be refused
    // too.
    ASSERT_TRUE(vouchers().save(ramIntoCash()).done);
    const QStringList before = everything();
    // The credit to the party is written second; refusing it must take the
    // receipt row and the debit with it.
    exec(QStringLiteral("CREATE TRIGGER refuseCredit BEFORE INSERT ON AccountLedger"
                        " WHEN NEW.Credit > 0 BEGIN SELECT RAISE(ABORT, 'ledger locked'); END"));
    // 900 against the stored 2500, so a half-finished replacement would show in the comparison.
    VoucherEntry changed = ramIntoCash();
    changed.amount = 900;
    changed.secondAmount = 900;
    const ActionResult failed = billReceipts().save(changed);
    EXPECT_FALSE(failed.done);
    EXPECT_TRUE(failed.message().contains("ledger locked"));
    EXPECT_EQ(everything(), before);
    EXPECT_FALSE(db().inTransaction());
    expectBooksBalance(db());
}

TEST_F(ReceiptStoreTest, ACustomersStatementRunsOnSalesLessReceipts)
{
    // Writes the sale row alone, without postings, and the statement still shows it. The values
    // are bound in the order of the columns: date, number, slip, amount.
    const auto sale = [this](const QDate &date, const QString &number, double amount, int slip) {
        exec(QStringLiteral("INSERT INTO Sales (Party, BillDate, BillNo, BillType, IssueSlipNo,"
                            " NetAmount) VALUES ('Ram', ?, ?, 'RETAIL', ?, ?)"),
             {Dates::toStored(date), number, slip, amount});
    };
    sale(QDate(2026, 3, 1), QStringLiteral("R-9"), 5000, 7);
    ASSERT_TRUE(vouchers().save({"100000", march5(), "Ram", typed("1500"), "Cash", copied("1500"), ""}).done);

    PartyStatement statement(db(), PartyStatement::Party::Customer);
    Loaded<StatementFigures> figures = statement.rebuild(QStringLiteral("Ram"));
    ASSERT_TRUE(figures.ok()) << figures.message().toStdString();
    EXPECT_EQ(rows(PartyStatement::linesQuery()),
              QStringList({"|Opening Balance| | |0 ||0", "01-Mar-2026|SALE|Sale |R-9 |0 |5000 |5000",
                           "05-Mar-2026|RECEIPT| |100000 |1500 |0 |3500"}));
    // The columns are turned round from a supplier's statement: a sale adds to the credit and a
    // receipt to the debit. 0 + 5000 - 1500 = 3500 owed by him, still shown as "Dr".
    EXPECT_EQ(figures->debit, 1500);
    EXPECT_EQ(figures->credit, 5000);
    EXPECT_EQ(figures->closing, 3500);
    EXPECT_EQ(figures->side, "Dr");

    // Two lines of one date stand in the order they were made, whatever
    // order they were written in.
    sale(QDate(2026, 3, 9), QStringLiteral("R-12"), 40, 12);
    // Slip 11 is written after slip 12, so the order of writing alone would put R-12 first.
    sale(QDate(2026, 3, 9), QStringLiteral("R-11"), 60, 11);
    ASSERT_TRUE(statement.rebuild(QStringLiteral("Ram")).ok());
    const QStringList lines = rows(PartyStatement::linesQuery());
    // The opening, R-9, the receipt and the two new bills. The check is fatal because the next
    // lines index into the list.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[3].startsWith("09-Mar-2026|SALE|Sale |R-11 "));
    EXPECT_TRUE(lines[4].startsWith("09-Mar-2026|SALE|Sale |R-12 "));

    // Goods of R-9 returned on the 9th lower what he owes as his account
    // shows it, after that day's bills; the strip goes back into its batch.
    exec(QStringLiteral("INSERT INTO ItemInfo (Category, ItemCode, Description, Quantity)"
                        " VALUES ('TAB', 'P1', 'PARACIP 500', 1)"));
    exec(QStringLiteral("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity)"
                        " VALUES ('2027-01-01', 'B1', 'P1', 1)"));
    exec(QStringLiteral("INSERT INTO Cust_Replacement (IssueSlipNo, ItemCode, BatchNo, Quantity, Rate,"
                        " Customer, Rep_Date, Total)"
                        " VALUES (7, 'P1', 'B1', 1, 45, 'RAM', '2026-03-09', 45)"));
    // The return's pair: 45 credited to Ram and 45 debited to the sale account, so the books still
    // balance. His credit appears in the debit column of the statement.
    exec(QStringLiteral("INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccType,"
                        " AccName, Debit, Credit) VALUES"
                        " ('2026-03-09', 'Sale', 'Sale Return', 'RETAIL R-9', 'Sundry Debtors', 'Ram', 0, 45),"
                        " ('2026-03-09', 'Sale', 'Sale Return', 'RETAIL R-9', 'Sale Accounts',"
                        " 'Sale Accounts', 45, 0)"));
    figures = statement.rebuild(QStringLiteral("Ram"));
    ASSERT_TRUE(figures.ok()) << figures.message().toStdString();
    const QStringList withReturn = rows(PartyStatement::linesQuery());
    ASSERT_EQ(withReturn.size(), 6);
    // 3500 + 60 + 40 - 45 = 3555, and the debit total grows from 1500 to 1545.
    EXPECT_EQ(withReturn[5], "09-Mar-2026|SALE RETURN|Sale Return |RETAIL R-9 |45 |0 |3555");
    EXPECT_EQ(figures->closing, 3555);
    EXPECT_EQ(figures->debit, 1545);
    expectBooksBalance(db());
}

TEST_F(ReceiptStoreTest, TheChatAddressCarriesTheNumberAndTheEncodedMessage)
{
    account(QStringLiteral("Ram & Sons"), QStringLiteral("Sundry Debtors"));
    exec(QStringLiteral("UPDATE LedgerGroup SET MobileNo = '98765-43210' WHERE Name = 'Ram & Sons'"));
    const Loaded<QString> mobile = ReceiptMessage::mobileOf(db(), QStringLiteral("Ram & Sons"));
    ASSERT_TRUE(mobile.ok());
    // The dash is dropped from the stored number, and the address below puts 91 before the ten
    // digits.
    EXPECT_EQ(*mobile, "9876543210");
    const QString address = ReceiptMessage::address(
        *mobile, {QStringLiteral("Ram & Sons"), "Debit", "Credit", "3500", "Dr"});
    EXPECT_TRUE(address.startsWith("https://wa.me/919876543210?text=Hi"));
    // A bare & would end the text parameter and cut the message off at "Ram", so it has to travel
    // as %26.
    EXPECT_TRUE(address.contains("Ram%20%26%20Sons"));
    EXPECT_FALSE(address.mid(address.indexOf('?')).contains(' '));

    // No number, no address.
    EXPECT_EQ(*ReceiptMessage::mobileOf(db(), QStringLiteral("Ram")), "");
    // An account without a number and a name without an account both give an empty string, not an
    // error.
    EXPECT_EQ(*ReceiptMessage::mobileOf(db(), QStringLiteral("Nobody")), "");
    EXPECT_EQ(ReceiptMessage::address(QString(), {QStringLiteral("Ram"), "", "", "0", "0"}), "");
}
