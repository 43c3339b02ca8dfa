#include "books/AccountStatement.h"

#include "core/AmountRules.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/Postings.h"
#include "core/SafeText.h"
#include "core/WorkTable.h"
#include "core/print/Report.h"

#include <cmath>

namespace {

const QString kNotBuilt = QStringLiteral("The ledger could not be worked out.");
const QString kSale = QStringLiteral("Sale");
const QString kPurchase = QStringLiteral("Purchase");
// Lines written in one step of the work.
constexpr int kLinesPerStep = 2000;

const QStringList kColumns = {QStringLiteral("Date"),   QStringLiteral("Particulars"),
                              QStringLiteral("Details"), QStringLiteral("VchNo"),
                              QStringLiteral("Debit"),  QStringLiteral("Credit"),
                              QStringLiteral("srno")};

// The account's postings, in date order then as written, with the counter
// text of each: a sale's bill type, "Purchase", or the other account of the
// same document.
QString linesSelect(const QString &where)
{
    return QStringLiteral(
               "SELECT l.BillDate, l.Type, l.BillType, l.BillNo, l.AccType, l.Debit, l.Credit,"
               " CASE WHEN l.Type = ? COLLATE BINARY THEN l.BillType"
               " WHEN l.Type = ? COLLATE BINARY THEN ?"
               " ELSE (SELECT o.AccName FROM AccountLedger o"
               " WHERE o.Type = l.Type AND o.BillType = l.BillType AND o.BillNo = l.BillNo"
               " AND o.AccName <> l.AccName LIMIT 1) END"
               " FROM AccountLedger l INDEXED BY ixAccountLedgerAccount"
               " WHERE l.AccName = ?%1 ORDER BY l.BillDate, l.rowid")
        .arg(where);
}

QVariantList linesValues(const AccountStatement::Criteria &criteria, const QString &account)
{
    QVariantList values{kSale, kPurchase, kPurchase, account};
    if (criteria.span == AccountStatement::Span::Period)
        values << Dates::dayRange(criteria.from, criteria.to).values();
    return values;
}

QString withBlank(const QString &text)
{
    return text + QLatin1Char(' ');
}

} // namespace

QString AccountStatement::Summary::sideOf(double balance)
{
    return balance > 0 ? QStringLiteral("Dr") : QStringLiteral("Cr");
}

QString AccountStatement::linesSql(Span span)
{
    return linesSelect(span == Span::Period
                           ? QStringLiteral(" AND ") + Dates::DayRange::where(QStringLiteral("l.BillDate"))
                           : QString());
}

QString AccountStatement::countSql(Span span)
{
    return QStringLiteral("SELECT count(*) FROM AccountLedger INDEXED BY ixAccountLedgerAccount"
                          " WHERE AccName = ?")
        + (span == Span::Period ? QStringLiteral(" AND ")
                   + Dates::DayRange::where(QStringLiteral("BillDate"))
                                : QString());
}

QString AccountStatement::openingSql()
{
    return Postings::balanceBeforeSql();
}

// The statement worked out a bounded number of lines a call, inside a Save
// of its own that it commits at the end; destroyed before that, it rolls
// back and the last statement stays.
struct AccountStatement::Builder
{
    Builder(Database &db, Criteria criteria) : m_db(db), m_criteria(std::move(criteria)) {}

    WorkStep step(WorkProgress &progress)
    {
        if (!m_save)
            return begin(progress) ? WorkStep::More : failed(progress);
        for (int i = 0; i < kLinesPerStep; ++i) {
            if (!m_lines.next())
                return m_lines.error().isEmpty() ? finish(progress)
                                                 : failed(progress, m_lines.error());
            if (!addLine())
                return failed(progress);
        }
        progress.setDone(summary.lines);
        return WorkStep::More;
    }

    Summary summary;

private:
    bool begin(WorkProgress &progress)
    {
        m_save = std::make_unique<Save>(m_db, kNotBuilt);
        m_ledger = std::make_unique<WorkTable>(*m_save, QStringLiteral("Ledger"), kColumns);
        if (!m_save->ok())
            return false;
        const QString account = trimBlanks(m_criteria.account);
        summary.account = account;
        summary.from = m_criteria.from;
        summary.to = m_criteria.to;

        const Rows master = m_save->select(
            QStringLiteral("SELECT OpeningBal, GroupName FROM LedgerGroup WHERE Name = ?"),
            {account});
        if (!master.ok())
            return false;
        if (!master.isEmpty()) {
            summary.opening = Numbers::leadingNumber(master.at(0).value(0).toString());
            summary.group = master.at(0).value(1).toString();
        }
        if (m_criteria.span == Span::Period) {
            // The kept totals of the months before From's month and the
            // postings of that month before From.
            const QString from = Dates::dayRange(m_criteria.from, m_criteria.to).from;
            const Scalar before =
                m_save->scalar(openingSql(), {account, Postings::monthOf(from), from});
            if (!before.ok())
                return false;
            summary.opening += before.value().toDouble();
        }
        summary.opening = Numbers::roundHalfEven(summary.opening, 2);
        m_balance = summary.opening;

        const QVariantList values = linesValues(m_criteria, account);
        // How many lines there are to write, from the account's index alone.
        const Scalar count = m_save->scalar(countSql(m_criteria.span), values.mid(3));
        if (!count.ok())
            return false;
        progress.setStep(QStringLiteral("Writing the ledger of ") + account);
        progress.setTotal(count.value().toLongLong());

        m_lines = m_db.prepare(linesSql(m_criteria.span));
        if (!m_lines.isValid())
            return m_save->fail();
        m_lines.bindAll(values);
        return true;
    }

    bool addLine()
    {
        const QString type = m_lines.text(1);
        const double debit = m_lines.number(5);
        const double credit = m_lines.number(6);
        m_balance = AmountRules::runningBalance(m_balance, debit, credit, AmountRules::Side::Debit);
        m_debit += debit;
        m_credit += credit;
        if (!m_lines.isNull(4))
            m_group = m_lines.text(4);
        ++summary.lines;
        // A posting without its other side has no counter account: its
        // Details is the blank alone, as after any counter text.
        const QString counter = m_lines.text(7);
        // Lines of one day follow each other: the day is shown once.
        const QString stored = m_lines.text(0);
        if (stored != m_storedDay) {
            m_storedDay = stored;
            m_shownDay = Dates::display(Dates::fromStored(stored));
        }
        return m_ledger->add({m_shownDay, type, withBlank(counter),
                              withBlank(m_lines.text(3)),
                              withBlank(Numbers::numberText(debit)),
                              withBlank(Numbers::numberText(credit)), m_balance});
    }

    WorkStep finish(WorkProgress &progress)
    {
        summary.debit = Numbers::roundHalfEven(m_debit, 2);
        summary.credit = Numbers::roundHalfEven(m_credit, 2);
        summary.closing = m_balance;
        if (!m_group.isEmpty())
            summary.group = m_group;
        progress.setDone(summary.lines);
        m_lines = Statement();
        const ActionResult committed = m_save->commit();
        if (!committed.done) {
            progress.setMessage(committed.message());
            return WorkStep::Failed;
        }
        return WorkStep::Done;
    }

    WorkStep failed(WorkProgress &progress, const QString &error = {})
    {
        if (!error.isEmpty())
            m_save->fail(error);
        progress.setMessage(m_save ? m_save->failed().message() : kNotBuilt);
        return WorkStep::Failed;
    }

    Database &m_db;
    Criteria m_criteria;
    std::unique_ptr<Save> m_save;
    std::unique_ptr<WorkTable> m_ledger;
    Statement m_lines;
    double m_balance = 0;
    double m_debit = 0;
    double m_credit = 0;
    QString m_group;
    QString m_storedDay;
    QString m_shownDay;
};

Loaded<AccountStatement::Summary> AccountStatement::build(const Criteria &criteria)
{
    Builder builder(m_db, criteria);
    WorkProgress progress;
    for (;;) {
        switch (builder.step(progress)) {
        case WorkStep::More:
            continue;
        case WorkStep::Done:
            return builder.summary;
        case WorkStep::Failed:
            return Loaded<Summary>::failed(progress.message(), QString());
        }
    }
}

ReportRun AccountStatement::run(const Criteria &criteria, std::shared_ptr<Summary> summary)
{
    ReportRun run;
    run.sql = rowsSql();
    auto builder = std::make_shared<Builder>(m_db, criteria);
    run.work = [builder, summary](WorkProgress &progress) {
        const WorkStep done = builder->step(progress);
        if (done == WorkStep::Done)
            *summary = builder->summary;
        return done;
    };
    return run;
}

QString AccountStatement::rowsSql()
{
    return QStringLiteral(
        "SELECT Date, Particulars, VchNo, Details, Debit, Credit, srno FROM Ledger ORDER BY rowid");
}

QStringList AccountStatement::captions()
{
    return QStringLiteral("Date|Type|Vch./Bill No|Account|Debit|Credit|Balance").split(u'|');
}

QList<int> AccountStatement::widthsTwips(int gridWidth)
{
    const auto part = [gridWidth](int share) { return int(std::lround(double(gridWidth) / share)); };
    return {part(9), part(7), part(9), part(4), part(9), part(9), part(9)};
}

DocumentLinks::Options AccountStatement::ledgerLinks()
{
    DocumentLinks::Options options;
    options.byNumber = {QStringLiteral("Payment"), QStringLiteral("Receipt"),
                        QStringLiteral("Journal")};
    return options;
}

DocumentLinks::Options AccountStatement::bookLinks()
{
    // Every voucher of the book is stored, and opens as the ledger opens it.
    DocumentLinks::Options options = ledgerLinks();
    options.readOnly = true;
    return options;
}

QString AccountStatement::printedBalance(double balance)
{
    return Numbers::moneyText(std::fabs(balance)) + QStringLiteral("  ")
        + Summary::sideOf(balance);
}

Print::Report AccountStatement::printed(const Print::CompanyProfile &company,
                                        const Summary &summary, const QList<QVariantList> &rows)
{
    using namespace Print;
    const QString arial = QStringLiteral("Arial");
    const QFont plain = font(arial, 10);
    const QFont bold = font(arial, 10, true);
    Report report(QStringLiteral("Ledger"));
    Band &head = report.addBand();
    companyHeader(head, company);
    head.appendText(QStringLiteral("Ledger"), font(arial, 14, true), Qt::AlignHCenter, 120);
    head.appendText(summary.account, font(arial, 12, true), Qt::AlignLeft, 120);
    head.appendText(QStringLiteral("(") + summary.group + QStringLiteral(")"), plain,
                    Qt::AlignLeft, 40);
    head.appendText(QStringLiteral("From : ") + Dates::display(summary.from)
                        + QStringLiteral("    To : ") + Dates::display(summary.to),
                    plain, Qt::AlignLeft, 40);
    head.appendText(QStringLiteral("Opening Balance : ") + printedBalance(summary.opening), bold,
                    Qt::AlignRight, 40);

    const auto amount = [](const QString &caption, qreal width) {
        return Column{caption, width, Qt::AlignRight, 2};
    };
    const QStringList names = captions();
    Table &table = report.addTable({{names.at(0), 1250},
                                    {names.at(1), 1100},
                                    {names.at(2), 1300},
                                    {names.at(3), 0},
                                    amount(names.at(4), 1250),
                                    amount(names.at(5), 1250),
                                    amount(names.at(6), 1350)});
    table.setFont(font(arial, 9));
    table.setHeaderFill(QColor(0xE0, 0xE0, 0xE0));
    for (const QVariantList &row : rows) {
        QVariantList cells;
        for (int c = 0; c < 4; ++c)
            cells << trimBlanks(row.value(c).toString());
        for (int c = 4; c < 7; ++c)
            cells << Numbers::leadingNumber(row.value(c).toString());
        table.addRow(cells);
    }
    table.addTotal({QStringLiteral("Total"), QString(), QString(), QString(), summary.debit,
                    summary.credit, QVariant()});

    Band &foot = report.addBand();
    foot.appendText(QStringLiteral("Closing Balance : ") + printedBalance(summary.closing), bold,
                    Qt::AlignRight, 120);
    addPageOfPages(report);
    return report;
}
