#include "books/AccountStatement.h"

#include "core/ClassDB.h"
#include "core/Numbers.h"
#include "core/StatementTrace.h"
#include "print/ReportLayout.h"
#include "support/DatabaseFixture.h"
#include "support/PrintedReports.h"
#include "support/RefusedReads.h"

#include <QRegularExpression>

#include <vector>

namespace {

const QDate kApril1(2026, 4, 1);
const QDate kMarch31Next(2027, 3, 31);

struct Posting
{
    const char *date; // as stored
    const char *type;
    const char *billType;
    const char *billNo;
    const char *account;
    double debit;
    double credit;
};

class AccountStatementTest : public DatabaseFixture, public PrintedReports, public ::testing::Test
{
protected:
    void account(const QString &name, const QString &group, double opening)
    {
        exec("INSERT INTO LedgerGroup (Name, GroupName, OpeningBal) VALUES (?, ?, ?)",
             {name, group, opening});
    }
    void post(const Posting &p)
    {
        exec("INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccType, AccName,"
             " Debit, Credit) VALUES (?, ?, ?, ?, (SELECT GroupName FROM LedgerGroup"
             " WHERE Name = ?), ?, ?, ?)",
             {p.date, p.type, p.billType, p.billNo, p.account, p.account, p.debit, p.credit});
    }
    // A document's two sides: `debited` debited, `credited` credited.
    void pair(const char *date, const char *type, const char *billType, const char *billNo,
              const char *debited, const char *credited, double amount)
    {
        post({date, type, billType, billNo, debited, amount, 0});
        post({date, type, billType, billNo, credited, 0, amount});
    }

    // The statement's figures, and its lines kept for ledger().
    AccountStatement::Summary build(const QString &name, const QDate &from = kApril1,
                                    const QDate &to = kMarch31Next,
                                    AccountStatement::Span span = AccountStatement::Span::Period)
    {
        const AccountStatement::Criteria criteria{name, from, to, span};
        const Loaded<AccountStatement::Summary> built =
            AccountStatement(db()).summarize(criteria);
        EXPECT_TRUE(built.ok()) << built.message().toStdString();
        if (!built.ok())
            return {};
        const Loaded<QList<QVariantList>> lines =
            AccountStatement(db()).lines(criteria, built->opening);
        EXPECT_TRUE(lines.ok()) << lines.message().toStdString();
        m_lines = lines.ok() ? *lines : QList<QVariantList>();
        return *built;
    }
    // The lines as they read: Date, Type, Account, Vch./Bill No, Debit,
    // Credit, Balance.
    QStringList ledger() const
    {
        QStringList texts;
        for (const QVariantList &line : m_lines) {
            QStringList fields;
            for (int c : {0, 1, 3, 2, 4, 5, 6})
                fields << ClassDB::valueText(line.value(c));
            texts << fields.join(u'|');
        }
        return texts;
    }
    QStringList balances()
    {
        QStringList texts;
        for (const QString &row : ledger())
            texts << row.section(u'|', 6);
        return texts;
    }

    QList<QVariantList> m_lines;
};

} // namespace

// The figures the labels show: opening, running balance, totals, closing and
// its side, each balance rounded to the paisa after each line.
TEST_F(AccountStatementTest, RunningBalanceTotalsAndClosing)
{
    const struct
    {
        const char *what;
        double opening;
        std::vector<Posting> postings;
        QStringList balances;
        const char *openingText, *debit, *credit, *closing, *side;
    } cases[] = {
        {"a debit then a credit past the balance",
         1000,
         {{"2026-04-05", "Journal", "Journal", "1", "Party", 500, 0},
          {"2026-04-06", "Journal", "Journal", "2", "Party", 0, 1700}},
         {"1500", "-200"},
         "1000", "500", "1700", "200", "Cr"},
        {"no postings", 250, {}, {}, "250", "0", "0", "250", "Dr"},
        {"tenths that add up to nothing", 0,
         {{"2026-04-05", "Journal", "Journal", "1", "Party", 0.1, 0},
          {"2026-04-05", "Journal", "Journal", "2", "Party", 0.2, 0},
          {"2026-04-06", "Journal", "Journal", "3", "Party", 0, 0.3}},
         {"0.1", "0.3", "0"}, "0", "0.3", "0.3", "0", "Cr"},
        {"a credit opening", -300, {}, {}, "-300", "0", "0", "300", "Cr"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM LedgerGroup");
        exec("DELETE FROM AccountLedger");
        account("Party", "Sundry Creditors", c.opening);
        for (const Posting &p : c.postings)
            post(p);
        const AccountStatement::Summary summary = build("  Party ");
        EXPECT_EQ(balances(), c.balances);
        EXPECT_EQ(Numbers::numberText(summary.opening), c.openingText);
        EXPECT_EQ(Numbers::numberText(summary.debit), c.debit);
        EXPECT_EQ(Numbers::numberText(summary.credit), c.credit);
        EXPECT_EQ(Numbers::numberText(std::fabs(summary.closing)), c.closing);
        EXPECT_EQ(summary.side(), c.side);
        EXPECT_EQ(summary.group, "Sundry Creditors");
    }
}

// The period counts whole days, To's postings whatever their time; the
// opening brings the postings before From, so the closing is the balance.
TEST_F(AccountStatementTest, APeriodOpensWithWhatCameBefore)
{
    account("Party", "Sundry Debtors", 100);
    post({"2026-04-10", "Journal", "Journal", "1", "Party", 400, 0});
    post({"2026-04-20", "Journal", "Journal", "2", "Party", 0, 50});
    post({"2026-05-01", "Journal", "Journal", "3", "Party", 10, 0});
    post({"2026-05-31 18:00:00", "Journal", "Journal", "4", "Party", 20, 0});
    post({"2026-06-01", "Journal", "Journal", "5", "Party", 1000, 0});

    const AccountStatement::Summary may =
        build("Party", QDate(2026, 5, 1), QDate(2026, 5, 31));
    EXPECT_EQ(may.opening, 450);
    EXPECT_EQ(ledger(), QStringList({"01-May-2026|Journal| |3 |10|0|460",
                                     "31-May-2026|Journal| |4 |20|0|480"}));
    EXPECT_EQ(may.closing, 480);

    // The book takes every posting after the master's opening, whatever the dates.
    const AccountStatement::Summary book = build("Party", QDate(2026, 5, 1), QDate(2026, 5, 1),
                                                 AccountStatement::Span::WholeHistory);
    EXPECT_EQ(book.opening, 100);
    EXPECT_EQ(book.debit, 1430);
    EXPECT_EQ(book.credit, 50);
    EXPECT_EQ(book.closing, book.opening + book.debit - book.credit);
}

// Each line's counter text and one blank: a sale's bill type, "Purchase",
// the other account of a voucher, the blank alone where the voucher has no
// other side.
TEST_F(AccountStatementTest, LinesNameTheirCounterAccount)
{
    account("DR SHARMA", "Sundry Debtors", 0);
    account("Zen", "Sundry Creditors", 0);
    account("Cash", "Cash-in-hand", 0);
    pair("2026-04-05", "Sale", "RETAIL", "R/142", "DR SHARMA", "Sale Account", 52);
    pair("2026-04-05", "Sale", "TAX", "R/142", "DR SHARMA", "Sale Account", 70);
    pair("2026-04-06", "Purchase", "Purchase", "106", "Purchase Account", "Zen", 900);
    pair("2026-04-07", "Payment", "Payment", "100000", "Zen", "Cash", 300);
    post({"2026-04-08", "Journal", "Journal", "100001", "Zen", 5, 0});

    build("DR SHARMA");
    EXPECT_EQ(ledger(), QStringList({"05-Apr-2026|Sale|RETAIL |R/142 |52|0|52",
                                     "05-Apr-2026|Sale|TAX |R/142 |70|0|122"}));
    build("Zen");
    EXPECT_EQ(ledger(), QStringList({"06-Apr-2026|Purchase|Purchase |106 |0|900|-900",
                                     "07-Apr-2026|Payment|Cash |100000 |300|0|-600",
                                     "08-Apr-2026|Journal| |100001 |5|0|-595"}));
    build("Cash");
    EXPECT_EQ(ledger(), QStringList({"07-Apr-2026|Payment|Zen |100000 |0|300|-300"}));
}

// The lines, the opening, the sums and the balance before a line are read
// through the account's index, and the reads run do not grow with the
// postings: no read per line, nothing written.
TEST_F(AccountStatementTest, ReadsWalkTheAccountIndexOnce)
{
    for (const QString &sql : {AccountStatement::linesSql(AccountStatement::Span::Period),
                               AccountStatement::linesSql(AccountStatement::Span::WholeHistory),
                               AccountStatement::openingSql(), AccountStatement::sumsBeforeSql(),
                               AccountStatement::balanceBeforeLineSql(),
                               AccountStatement::linesAfter(AccountStatement::Span::Period).sql,
                               AccountStatement::linesAfter(AccountStatement::Span::WholeHistory)
                                   .sql}) {
        const QString plan = StatementTrace::planOf(db(), sql).join(u'\n');
        EXPECT_TRUE(plan.contains("ixAccountLedgerAccount")) << plan.toStdString();
        EXPECT_FALSE(plan.contains("TEMP B-TREE")) << plan.toStdString();
        EXPECT_FALSE(plan.contains(QRegularExpression("SCAN (TABLE )?AccountLedger")))
            << plan.toStdString();
    }
    account("Party", "Sundry Debtors", 0);
    const auto readsOf = [this](int postings) {
        exec("DELETE FROM AccountLedger");
        for (int i = 0; i < postings; ++i)
            pair("2026-04-05", "Journal", "Journal", QByteArray::number(i).constData(), "Party",
                 "Rent", 10);
        StatementTrace trace(db());
        build("Party");
        build("Party", kApril1, kMarch31Next, AccountStatement::Span::WholeHistory);
        return trace.statements();
    };
    const QStringList few = readsOf(3);
    EXPECT_EQ(readsOf(30), few);
    EXPECT_EQ(ledger().size(), 30);
    for (const QString &sql : few)
        EXPECT_TRUE(sql.startsWith("SELECT")) << sql.toStdString();
}

// The balance before any line, as a page read out of order starts from it,
// is the balance the lines above carry to it: from the kept totals of the
// months before and the postings of its month up to it, lines of one day
// in the order written, across a change of year and after postings removed.
// A page read on after any line (the keyset order) holds the lines below it.
TEST_F(AccountStatementTest, TheBalanceBeforeALineIsWhatTheLinesAboveCarry)
{
    account("Party", "Sundry Debtors", 250);
    const std::vector<Posting> postings = {
        {"2026-03-31", "Journal", "Journal", "1", "Party", 100, 0},
        {"2026-04-01", "Journal", "Journal", "2", "Party", 0, 40.5},
        {"2026-04-01", "Journal", "Journal", "3", "Party", 7.25, 0},
        {"2026-04-01 18:30:00", "Journal", "Journal", "4", "Party", 0, 1},
        {"2026-04-30", "Journal", "Journal", "5", "Party", 12, 0},
        {"2026-05-01", "Journal", "Journal", "6", "Party", 0, 300},
        {"2026-05-01", "Journal", "Journal", "7", "Party", 0.1, 0},
        {"2027-01-15", "Journal", "Journal", "8", "Party", 55, 0},
        {"2026-04-01", "Journal", "Journal", "9", "Party", 3, 0},
        {"2026-04-15", "Journal", "Journal", "10", "Rent", 999, 0},
    };
    for (const Posting &p : postings)
        post(p);
    exec("DELETE FROM AccountLedger WHERE BillNo = '5'");
    for (const AccountStatement::Span span :
         {AccountStatement::Span::WholeHistory, AccountStatement::Span::Period}) {
        const AccountStatement::Summary summary =
            build(" party", QDate(2026, 4, 1), QDate(2026, 12, 31), span);
        ASSERT_EQ(m_lines.size(), span == AccountStatement::Span::Period ? 6 : 8);
        const RunningBalance running = AccountStatement(db()).runningBalance(" party");
        const KeysetOrder after = AccountStatement::linesAfter(span);
        const QVariantList values = AccountStatement::linesValues(
            {" party", QDate(2026, 4, 1), QDate(2026, 12, 31), span});
        for (int i = 0; i < int(m_lines.size()); ++i) {
            QVariantList bound = values;
            for (int c : after.columns)
                bound << m_lines.at(i).value(c);
            const Rows below = db().select(after.sql, bound);
            ASSERT_TRUE(below.ok()) << below.error().toStdString();
            ASSERT_EQ(below.size(), int(m_lines.size()) - i - 1) << i;
            for (int r = 0; r < below.size(); ++r)
                EXPECT_EQ(below.at(r).value(8), m_lines.at(i + 1 + r).value(8)) << i << " " << r;
        }
        double above = summary.opening;
        for (const QVariantList &line : std::as_const(m_lines)) {
            QString error;
            const std::optional<double> before = running.before(line, &error);
            ASSERT_TRUE(before) << error.toStdString();
            EXPECT_EQ(Numbers::numberText(*before), Numbers::numberText(above))
                << line.value(2).toString().toStdString();
            above = line.value(6).toDouble();
        }
        EXPECT_EQ(Numbers::numberText(above), Numbers::numberText(summary.closing));
    }
}

// A statement that cannot be read says so, and what could not be done.
TEST_F(AccountStatementTest, AFailedReadSaysTheLedgerCouldNotBeWorkedOut)
{
    account("Party", "Sundry Debtors", 0);
    post({"2026-04-05", "Journal", "Journal", "1", "Party", 10, 0});
    const RefusedReads refused(db(), "AccountLedger");
    for (const AccountStatement::Span span :
         {AccountStatement::Span::Period, AccountStatement::Span::WholeHistory}) {
        const Loaded<AccountStatement::Summary> built =
            AccountStatement(db()).summarize({"Party", kApril1, kMarch31Next, span});
        ASSERT_FALSE(built.ok());
        EXPECT_TRUE(built.message().startsWith("The ledger could not be worked out."))
            << built.message().toStdString();
    }
    EXPECT_FALSE(AccountStatement(db()).lines({"Party", kApril1, kMarch31Next}, 0).ok());
}

// The printed statement: the party and its group, the period, the opening
// and the closing without sign beside their sides, amounts with two places.
TEST_F(AccountStatementTest, PrintShowsTheStatementWithItsSides)
{
    account("Medi Distributors", "Sundry Creditors", 1000);
    post({"2026-04-05", "Journal", "Journal", "1", "Medi Distributors", 500, 0});
    post({"2026-04-06", "Journal", "Journal", "2", "Medi Distributors", 0, 1700});
    const AccountStatement::Summary summary = build("Medi Distributors");
    Print::CompanyProfile company;
    company.name = QStringLiteral("Quorry Chemists");
    const QString printed =
        printedLines(AccountStatement::printed(company, summary, m_lines)).join(u'\n');
    for (const char *shown : {"Medi Distributors", "(Sundry Creditors)", "01-Apr-2026",
                              "31-Mar-2027", "1000.00 Dr", "500.00", "1700.00", "1500.00",
                              "-200.00", "200.00 Cr"})
        EXPECT_TRUE(printed.contains(QLatin1String(shown))) << shown << "\n"
                                                            << printed.toStdString();
    EXPECT_EQ(AccountStatement::printedBalance(-300), "300.00  Cr");
    EXPECT_EQ(AccountStatement::printedBalance(1000), "1000.00  Dr");
    EXPECT_EQ(AccountStatement::printedBalance(0), "0.00  Cr");
}

// The print of an account of many lines reads them as its pages are laid
// out, the balance carried down them as the list carries it, and prints
// what the lines read whole print.
TEST_F(AccountStatementTest, ThePrintReadsItsLinesAsItsPagesAreLaidOut)
{
    account("Medi Distributors", "Sundry Creditors", 1000);
    for (int n = 0; n < 400; ++n) {
        const QByteArray day = kApril1.addDays(n % 300).toString(Qt::ISODate).toLatin1();
        const QByteArray number = QByteArray::number(n);
        post({day.constData(), "Journal", "Journal", number.constData(), "Medi Distributors",
              n % 2 ? 10.25 + n : 0, n % 2 ? 0 : 7.5 + n});
    }
    const AccountStatement::Summary summary = build("Medi Distributors");
    const Print::Report whole = AccountStatement::printed({}, summary, m_lines);
    const Print::Report read = AccountStatement::printed({}, summary, db());
    const auto &table = std::get<Print::Table>(read.body()[1]);

    Print::PageLayout shown(read, Print::PageLayout::Reading::MayWait);
    shown.layOutTo(0);
    ASSERT_EQ(shown.pages(), 1);
    EXPECT_LT(table.rowsRead(), m_lines.size() / 2);
    EXPECT_EQ(printedLines(read), printedLines(whole));
    EXPECT_EQ(table.rowsRead(), m_lines.size() + 1);
}
