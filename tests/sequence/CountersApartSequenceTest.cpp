#include "ShopFigures.h"

#include "core/DocumentKinds.h"
#include "core/FileUpgrade.h"
#include "core/Schema.h"
#include "core/Startup.h"
#include "sales/SaleBillStore.h"
#include "support/BooksCheck.h"
#include "support/PartyReports.h"
#include "support/TypedLine.h"
#include "vouchers/VoucherPolicy.h"
#include "vouchers/VoucherStore.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <iostream>
#include <map>
#include <optional>
#include <set>

// Counters as a shop runs them for weeks: the second counter works on a
// copy of the shop's file and goes on with it after each merge, a third
// works from a copy of the second's, and each is merged into the shop now
// and then. Every counter adds documents and changes or deletes the ones it
// shares with the others through their own stores. A model follows each
// document's history at each counter (the changes each made to it, and
// which of the other's it has seen), read from what the document says after
// each step, and after each merge tells what the shop must hold: a document
// changed only at the other counter arrives changed, one changed only here
// stays, one changed at both stays and is named, one deleted at the other
// counter is removed here unless its goods came back here (named then). At
// some seeds the shop and its copy first run as the previous version of the
// program wrote its files, brought up to date and merged.

namespace {

const QString kSecondDoctor = QStringLiteral("DR RAO");

// ---- what a file holds

// A document as a file holds it: its kind's name, its key, and what it
// says: every row of its tables but the numbers a merge may give anew and
// the identity and revision it is known by.
struct Held
{
    const DocumentKinds::Kind *kind = nullptr;
    QString key;
    QString says;
};
using Documents = std::map<QString, Held>; // by identity

bool isBill(const DocumentKinds::Kind &kind)
{
    return kind.header().name == DocumentKinds::of(DocumentKinds::Id::RetailBill).header().name;
}

// How the merge's report names a document held here under `key`.
QString described(const Held &held)
{
    return isBill(*held.kind) ? QStringLiteral("slip %1").arg(held.key)
                              : QStringLiteral("%1 %2").arg(held.kind->name, held.key);
}

// The columns that number a document, or name another's number, and those
// that know it by its identity and revision: a merge may renumber it.
bool numbering(const QString &column)
{
    static const QSet<QString> columns = [] {
        QSet<QString> found{Schema::documentIdentity().toLower(),
                            Schema::documentRevision().toLower()};
        for (const DocumentKinds::Kind &kind : DocumentKinds::kinds()) {
            for (const DocumentKinds::Table &table : kind.tables)
                found.insert(table.key.toLower());
            if (!kind.posting.billNoColumn.isEmpty())
                found.insert(kind.posting.billNoColumn.toLower());
        }
        return found;
    }();
    return columns.contains(column.toLower());
}


// Each row of a table as what it says, by the value of its column `by`.
std::map<QString, QStringList> rowsBy(Sequence &s, const QString &table, const QString &by)
{
    const Rows rows = s.db().select(QStringLiteral("SELECT * FROM %1").arg(Schema::quoteName(table)));
    EXPECT_TRUE(rows.ok()) << table.toStdString() << ": " << rows.error().toStdString();
    std::map<QString, QStringList> found;
    const int byAt = int(rows.columns().indexOf(QRegularExpression(
        QLatin1Char('^') + QRegularExpression::escape(by) + QLatin1Char('$'),
        QRegularExpression::CaseInsensitiveOption)));
    for (int r = 0; r < rows.size(); ++r) {
        const Row row = rows.at(r);
        QStringList fields;
        for (int c = 0; c < row.columnCount(); ++c) {
            if (!numbering(rows.columns().at(c)))
                fields << rows.columns().at(c) + QLatin1Char('=')
                        + (row.isNull(c) ? QStringLiteral("<null>") : row.text(c));
        }
        found[byAt < 0 ? QString() : row.text(byAt)] << fields.join(QLatin1Char('|'));
    }
    for (auto &[value, said] : found)
        said.sort();
    return found;
}

// Every document of every kind a merge brings, by its identity: a
// document of one key says every row of its kind's tables under that key;
// one of several under a key (the returns of one bill) its own row.
Documents documentsOf(Sequence &s)
{
    Documents documents;
    for (const QString &table : DocumentKinds::identityTables()) {
        const auto kind = std::find_if(DocumentKinds::kinds().begin(), DocumentKinds::kinds().end(),
                                       [&table](const DocumentKinds::Kind &k) {
                                           return k.merged() && k.identityTable() == table;
                                       });
        if (kind == DocumentKinds::kinds().end())
            continue;
        const auto own = std::find_if(kind->tables.begin(), kind->tables.end(),
                                      [&table](const DocumentKinds::Table &t) {
                                          return t.name == table;
                                      });
        const QString key = own == kind->tables.end() ? kind->header().key : own->key;
        std::map<QString, std::map<QString, QStringList>> tables;
        for (const DocumentKinds::Table &part : kind->tables)
            tables[part.name] = rowsBy(s, part.name, part.key);
        const std::map<QString, QStringList> byIdentity =
            rowsBy(s, table, Schema::documentIdentity());
        for (const QVariantList &row :
             s.read(QStringLiteral("SELECT ifnull(%1, '(none)'), %2 FROM %3")
                        .arg(Schema::documentIdentity(), Schema::quoteName(key),
                             Schema::quoteName(table)))) {
            const QString identity = row.value(0).toString();
            Held held{&*kind, row.value(1).toString(), QString()};
            if (tables[table][held.key].size() > 1) {
                const auto mine = byIdentity.find(identity);
                held.says = table + QLatin1String(": ")
                    + (mine == byIdentity.end() ? QString() : mine->second.join(QLatin1String(" / ")));
            } else {
                QStringList said;
                for (const DocumentKinds::Table &part : kind->tables)
                    said << part.name + QLatin1String(": ")
                            + tables[part.name][held.key].join(QLatin1String(" / "));
                held.says = said.join(QLatin1Char('\n'));
            }
            documents[identity] = held;
        }
    }
    return documents;
}

// ---- the steps

// A line of a stored bill picked, another quantity typed and the bill
// saved; a refusal (short stock, goods returned) is no step taken.
bool quantityChanged(Sequence &s)
{
    std::optional<OpenedBill> opened = openStoredBill(s);
    if (!opened)
        return false;
    SaleBillStore store(s.db(), *opened->policy);
    SaleLineEditor line;
    if (!storedLinePicked(s, store, opened->bill, line))
        return false;
    typeQuantity(line, QString::number(1 + s.below(6)));
    line.calculate();
    if (!store.addLine(opened->bill, line, s.yes, s.day).done)
        return false;
    return billSaved(store, opened->bill);
}

// A retail bill or estimate saved again for the other doctor.
bool partyChanged(Sequence &s)
{
    std::optional<OpenedBill> opened =
        openStoredBill(s, {SaleBill::Retail, QStringLiteral("ESTIMATE")});
    if (!opened)
        return false;
    SaleBillStore store(s.db(), *opened->policy);
    opened->bill.doctor =
        opened->bill.doctor.trimmed().compare(kSecondDoctor, Qt::CaseInsensitive) == 0 ? s.doctor
                                                                                        : kSecondDoctor;
    return billSaved(store, opened->bill);
}

// A stored voucher saved again under its number with another amount.
bool voucherChanged(Sequence &s)
{
    const std::vector<std::pair<VoucherPolicy, QString>> kinds{
        {VoucherPolicy::journal(), QStringLiteral("Journal")},
        {VoucherPolicy::payment(), QStringLiteral("Payment")},
        {VoucherPolicy::receipt(), QStringLiteral("Receipt")},
        {VoucherPolicy::contra(), QStringLiteral("Contra")}};
    const auto &[policy, table] = s.oneOf(kinds);
    const QStringList numbers =
        s.column(QStringLiteral("SELECT ChequeNo FROM %1 ORDER BY ChequeNo").arg(table));
    if (numbers.isEmpty())
        return false;
    VoucherStore store(s.db(), policy, QStringLiteral("RETAIL"));
    const Loaded<std::optional<StoredVoucher>> stored = store.load(s.oneOf(numbers).toInt());
    if (!stored.ok() || !stored->has_value() || (*stored)->secondAccount.isEmpty())
        return false;
    const StoredVoucher &was = **stored;
    VoucherEntry entry;
    entry.number = QString::number(was.number);
    entry.date = was.date;
    entry.firstAccount = was.firstAccount;
    entry.secondAccount = was.secondAccount;
    entry.amount = entry.secondAmount = was.amount + 10 + s.below(200);
    entry.narration = was.narration;
    if (!store.check(entry).done)
        return false;
    const ActionResult saved = store.save(entry);
    EXPECT_TRUE(saved.done) << saved.message().toStdString();
    return saved.done;
}

const QStringList kNewDocuments{"purchase",     "purchase return", "retail bill",
                                "estimate",     "wholesale bill",  "sale return",
                                "payment",      "receipt",         "other voucher",
                                "common batch bought"};

// What every counter does: new documents, and changes and deletions of
// the ones it holds, through their stores; `changes` false for the new
// documents alone.
Steps counterSteps(bool changes)
{
    Steps every;
    addTradeSteps(every);
    addMergeSteps(every);
    Steps chosen;
    const QStringList changing{"line added to a stored bill", "line removed from a bill",
                               "bill deleted", "purchase line removed"};
    for (const Step &step : every) {
        if (kNewDocuments.contains(step.name) || (changes && changing.contains(step.name)))
            chosen.push_back(step);
    }
    if (changes) {
        // Deletions as often as a line's removal, so that a merge meets them.
        for (Step &step : chosen) {
            if (step.name == QLatin1String("bill deleted"))
                step.weight = 3;
        }
        chosen.push_back({"quantity changed on a bill", 3, quantityChanged});
        chosen.push_back({"party changed on a bill", 2, partyChanged});
        chosen.push_back({"voucher changed", 2, voucherChanged});
    }
    return chosen;
}

// ---- the model

// A document's history at one counter: the change it stands at now and
// every change of it this counter has seen (its own, those it took in).
struct History
{
    QString now;
    std::set<QString> seen;
};

// A counter: its file, each document's history there, the documents it
// deleted (as they stood), and what each document said after its last step.
struct Counter
{
    QString name;
    Sequence *file = nullptr;
    std::map<QString, History> held;
    std::map<QString, History> deleted;
    Documents documents;

    // Every document the file holds now, each new one at a history of its
    // own and each whose rows changed at a new change of this counter; each
    // one gone, deleted here.
    void follow(int &changes)
    {
        const Documents now = documentsOf(*file);
        for (const auto &[identity, document] : now) {
            const auto was = documents.find(identity);
            if (was == documents.end() && !held.count(identity)) {
                held[identity] = {QStringLiteral("made ") + identity, {QStringLiteral("made ") + identity}};
            } else if (was == documents.end() || was->second.says != document.says) {
                const QString change = QStringLiteral("%1 change %2").arg(name).arg(++changes);
                History &history = held[identity];
                history.now = change;
                history.seen.insert(change);
            }
        }
        for (const auto &[identity, document] : documents) {
            if (!now.count(identity) && held.count(identity)) {
                deleted[identity] = held[identity];
                held.erase(identity);
            }
        }
        documents = now;
    }

    // This counter as a copy of `other`'s file and of what it knows.
    void copyOf(const Counter &other)
    {
        file->copyOf(*other.file);
        file->doctor = other.file->doctor;
        file->customer = other.file->customer;
        file->supplier = other.file->supplier;
        file->day = other.file->day;
        held = other.held;
        deleted = other.deleted;
        documents = other.documents;
    }
};

// What a merge must leave of one document.
enum class Fate {
    Stays,      // as it stood here
    Arrives,    // as the other file's says
    ArrivesOrNamed, // either, named when it stays (a kind the merge does not yet restate)
    Removed,    // gone here
    RemovedOrNamed,
    NamedBoth,  // stays, named as changed at both counters
    NotTaken,   // stays, named as changed or removed there but kept here
    Out,        // removed here before: stays out
    Either,     // a return whose bill or purchase changed: in or out
};

// What a counter's history of a document records of a removal at another
// counter it refused while the document stood at `change`: the refusal
// stands, the same removal merged again is not tried again.
QString removalRefusedAt(const QString &change)
{
    return QStringLiteral("removal refused at ") + change;
}

struct Expected
{
    Fate fate;
    QString says;      // what it must say after, where it stays or arrives
    QString theirs;    // what the other file's says
    QString named;     // how the report names it, where it was held here
};

QString fateName(Fate fate)
{
    switch (fate) {
    case Fate::Arrives:
    case Fate::ArrivesOrNamed:
        return QStringLiteral("changed at the other counter only");
    case Fate::Removed:
    case Fate::RemovedOrNamed:
        return QStringLiteral("deleted at the other counter only");
    case Fate::NamedBoth:
        return QStringLiteral("changed at both counters");
    case Fate::NotTaken:
        return QStringLiteral("changed or deleted there, refused here");
    default:
        return QStringLiteral("other");
    }
}

// Whether the older files of the run keep the file's identity, as the
// previous version wrote it (TESSELIN_COUNTERS_APART_FILE_IDENTITY=1), or
// none, as a version older still.
bool olderFilesNamed()
{
    return qEnvironmentVariableIntValue("TESSELIN_COUNTERS_APART_FILE_IDENTITY") == 1;
}

// Whether the report's list names the document.
bool names(const QStringList &list, const QString &document)
{
    return std::any_of(list.begin(), list.end(), [&document](const QString &entry) {
        return entry == document || entry.startsWith(document + QLatin1Char(' '))
            || entry.startsWith(document + QLatin1Char(','))
            || entry.startsWith(document + QLatin1Char(':'));
    });
}

// The kinds whose change coming in the merge may still name rather than
// restate: those that move stock, but the bills.
bool mayBeNamed(const DocumentKinds::Kind &kind)
{
    return !isBill(kind) && kind.stock != DocumentKinds::Stock::None;
}

// Whether the bill on `slip` has returns in the file.
bool returnedIn(Sequence &s, const QString &slip)
{
    return s.column("SELECT count(*) FROM Cust_Replacement WHERE IssueSlipNo = ?", {slip}).value(0)
        != QLatin1String("0");
}

// The identity of the document a return belongs to in its file: a sale
// return's bill; a purchase return's purchases (by supplier and invoice).
QStringList ownersOf(Sequence &s, const QString &identity, const Held &held)
{
    if (held.kind->id == DocumentKinds::Id::SaleReturn)
        return s.column("SELECT i.DocumentIdentity FROM Cust_Replacement r JOIN IssueSlips i"
                        " ON i.IssueSlipNo = r.IssueSlipNo WHERE r.DocumentIdentity = ?",
                        {identity});
    if (held.kind->id == DocumentKinds::Id::PurchaseReturn)
        return s.column("SELECT M.DocumentIdentity FROM Comp_Replacement R JOIN Purchase P"
                        " ON P.SName = R.Supplier AND ifnull(P.InvNo, '') = ifnull(R.IssueSlipNo, '')"
                        " JOIN PurchaseMaster M ON M.PID = P.PID WHERE R.DocumentIdentity = ?",
                        {identity});
    return {};
}

// What the merge of `from` into `into` must leave of each document either
// holds or `from` deleted.
std::map<QString, Expected> expectedOf(Counter &into, Counter &from)
{
    std::map<QString, Expected> expected;
    for (const auto &[identity, history] : into.held) {
        const Held &here = into.documents.at(identity);
        expected[identity] = {Fate::Stays, here.says, QString(), described(here)};
    }
    // Whether the other file's and this file's owner of a return stand alike.
    const auto ownersAlike = [&](const QString &identity, const Held &theirs) {
        const QStringList owners = ownersOf(*from.file, identity, theirs);
        return !owners.isEmpty()
            && std::all_of(owners.begin(), owners.end(), [&](const QString &owner) {
                   const auto here = into.held.find(owner);
                   const auto there = from.held.find(owner);
                   return here != into.held.end() && there != from.held.end()
                       && here->second.now == there->second.now;
               });
    };
    for (const auto &[identity, history] : from.held) {
        const Held &theirs = from.documents.at(identity);
        const auto here = into.held.find(identity);
        if (here == into.held.end()) {
            if (into.deleted.count(identity))
                expected[identity] = {Fate::Out, QString(), theirs.says, QString()};
            else if ((theirs.kind->id == DocumentKinds::Id::SaleReturn
                      || theirs.kind->id == DocumentKinds::Id::PurchaseReturn)
                     && !ownersAlike(identity, theirs))
                expected[identity] = {Fate::Either, theirs.says, theirs.says, QString()};
            else
                expected[identity] = {Fate::Arrives, theirs.says, theirs.says, QString()};
            continue;
        }
        Expected &document = expected[identity];
        document.theirs = theirs.says;
        const History &mine = here->second;
        if (mine.now == history.now || mine.seen.count(history.now))
            continue; // alike, or changed here only
        if (!history.seen.count(mine.now)) {
            document.fate = Fate::NamedBoth;
            continue;
        }
        const Held &held = into.documents.at(identity);
        if (isBill(*held.kind) && returnedIn(*into.file, held.key))
            document.fate = Fate::NotTaken;
        else
            document = {mayBeNamed(*held.kind) ? Fate::ArrivesOrNamed : Fate::Arrives, theirs.says,
                        theirs.says, document.named};
    }
    for (const auto &[identity, history] : from.deleted) {
        const auto here = into.held.find(identity);
        if (here == into.held.end() || from.held.count(identity))
            continue;
        if (here->second.seen.count(removalRefusedAt(here->second.now)))
            continue;
        Expected &document = expected[identity];
        const Held &held = into.documents.at(identity);
        if (!history.seen.count(here->second.now))
            document.fate = Fate::NotTaken;
        else if (isBill(*held.kind) && returnedIn(*into.file, held.key))
            document.fate = Fate::NotTaken;
        else
            document.fate = mayBeNamed(*held.kind) ? Fate::RemovedOrNamed : Fate::Removed;
    }
    return expected;
}

// ---- the run

// Each file holds the parties the steps bill, and both doctors.
void openShop(Sequence &shop)
{
    addBank(shop);
    shop.exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES (?, 'Doctor')", {kSecondDoctor});
}

// The file as the previous version of the program wrote it: its documents
// known by no identity and no revision, no record of those removed, and
// (`fileIdentity` false) the file itself by none, as a version older still;
// then opened by this version, which brings it up to date.
void asThePreviousVersionWroteIt(Sequence &s, bool fileIdentity)
{
    for (const QString &table : DocumentKinds::identityTables()) {
        QStringList columns;
        for (const QString &column : Schema::findTable(table)->columnNames()) {
            if (column != Schema::documentIdentity() && column != Schema::documentRevision())
                columns << Schema::quoteName(column);
        }
        s.exec(QStringLiteral("CREATE TABLE OlderRows AS SELECT %1 FROM %2")
                   .arg(columns.join(QStringLiteral(", ")), Schema::quoteName(table)));
        s.exec(QStringLiteral("DROP TABLE %1").arg(Schema::quoteName(table)));
        s.exec(QStringLiteral("ALTER TABLE OlderRows RENAME TO %1").arg(Schema::quoteName(table)));
    }
    s.exec(QStringLiteral("DROP TABLE %1").arg(DocumentKinds::removedTable()));
    s.exec(QStringLiteral("DELETE FROM %1").arg(DocumentKinds::revisionsTable()));
    if (!fileIdentity)
        s.exec("UPDATE settings SET FileIdentity = NULL");
    s.reopen();
    EXPECT_EQ(FileUpgrade(s.db()).runToEnd(), QString());
}

// Everything a shop's file must show at any time: the books, each ledger
// against its postings, each party report, each stock register against its
// batches.
QStringList shopFaults(Sequence &shop)
{
    return booksFaults(shop.db()) + registerFaults(shop) + batchFaults(shop, ShopFigures::of(shop).figures)
        + postingFaults(shop) + partyReportFaults(shop.db(), partiesOf(shop.db()));
}

// The documents' texts, counted, without their identities.
std::map<QString, int> saysCounted(const Documents &documents)
{
    std::map<QString, int> counted;
    for (const auto &[identity, held] : documents)
        ++counted[held.kind->name + QLatin1Char('\n') + held.says];
    return counted;
}

class CountersApart
{
public:
    CountersApart(quint32 seed, std::map<QString, int> &taken, std::map<QString, int> &decided)
        : m_seed(seed), m_shopFile(seed), m_copyFile(seed + 1), m_thirdFile(seed + 2),
          m_taken(taken), m_decided(decided)
    {
        openShop(m_shopFile);
        m_shop = {QStringLiteral("shop"), &m_shopFile, {}, {}, {}};
        m_copy = {QStringLiteral("copy"), &m_copyFile, {}, {}, {}};
        m_third = {QStringLiteral("third"), &m_thirdFile, {}, {}, {}};
    }

    // `count` steps drawn on the counters, the copy merged in every
    // `merging` of them and at the end, the third counter (taken from the
    // copy after the first merge) every `merging` * 3 / 2; `older`: the
    // shop and its first copy run as the previous version first. The
    // faults found, the run stopped at the first step or merge that shows
    // any.
    QStringList run(int count, int merging, bool older)
    {
        const Steps opening = counterSteps(false);
        const Steps steps = counterSteps(true);
        for (int i = 0; i < 20; ++i) {
            if (!take(m_shop, opening, QStringLiteral("opening step %1").arg(i)))
                return m_faults;
        }
        m_copy.copyOf(m_shop);
        if (older) {
            if (!olderPair(opening))
                return m_faults;
            // The merged file stands at the histories its open gave it.
            m_shop.documents = documentsOf(m_shopFile);
            m_shop.held.clear();
            m_shop.deleted.clear();
            for (const auto &[identity, held] : m_shop.documents)
                m_shop.held[identity] = {QStringLiteral("upgraded ") + identity,
                                         {QStringLiteral("upgraded ") + identity}};
            m_copy.copyOf(m_shop);
        }
        bool third = false;
        for (int i = 0; i < count; ++i) {
            const int drawn = m_shopFile.below(third ? 100 : 75);
            Counter &side = drawn < 40 ? m_shop : drawn < 75 ? m_copy : m_third;
            if (!take(side, steps, QStringLiteral("step %1").arg(i)))
                return m_faults;
            if (i % merging == merging - 1 || i == count - 1) {
                if (!merge(m_copy, i))
                    return m_faults;
                if (!third) {
                    m_third.copyOf(m_copy);
                    m_round << QStringLiteral("the third counter takes a copy of the copy");
                    third = true;
                }
            }
            if (third && (i % (merging * 3 / 2) == merging * 3 / 2 - 1 || i == count - 1)) {
                if (!merge(m_third, i))
                    return m_faults;
            }
        }
        return m_faults;
    }

private:
    bool take(Counter &side, const Steps &steps, const QString &where)
    {
        const Step &step = drawStep(*side.file, steps);
        const QString named =
            QStringLiteral("seed %1, %2 at the %3: %4").arg(m_seed).arg(where, side.name, step.name);
        SCOPED_TRACE(named.toStdString());
        const bool done = step.run(*side.file);
        if (done)
            ++m_taken[step.name];
        side.follow(m_changes);
        m_round << named + (done ? QString() : QStringLiteral(" (not taken)"));
        if (++m_steps % 6 == 0)
            m_shopFile.day = m_shopFile.day.addDays(1);
        m_copyFile.day = m_thirdFile.day = m_shopFile.day;
        const QStringList faults = booksFaults(side.file->db());
        for (const QString &fault : faults)
            m_faults << named + QStringLiteral(": ") + fault;
        return faults.isEmpty() && !::testing::Test::HasFailure();
    }

    // The shop and its copy trade apart as the previous version, each
    // file then opened by this one and the copy merged in: every document
    // of both is there once, those they held when they parted once; the
    // copy is handed out again from the merged file.
    bool olderPair(const Steps &steps)
    {
        for (int i = 0; i < 12; ++i) {
            Counter &side = i % 2 ? m_copy : m_shop;
            if (!take(side, steps, QStringLiteral("previous version step %1").arg(i)))
                return false;
        }
        const Documents shop = documentsOf(m_shopFile);
        const Documents copy = documentsOf(m_copyFile);
        std::map<QString, int> expected = saysCounted(shop);
        for (const auto &[identity, held] : copy) {
            if (!shop.count(identity))
                ++expected[held.kind->name + QLatin1Char('\n') + held.says];
        }
        const bool fileIdentity = olderFilesNamed();
        asThePreviousVersionWroteIt(m_shopFile, fileIdentity);
        asThePreviousVersionWroteIt(m_copyFile, fileIdentity);
        m_round << QStringLiteral("both files as the previous version wrote them%1, brought up to date")
                       .arg(fileIdentity ? QString() : QStringLiteral(" (no file identity)"));
        const QString named = QStringLiteral("seed %1, the merge of the previous version's copy")
                                  .arg(m_seed);
        SCOPED_TRACE(named.toStdString());
        QStringList faults;
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("Counter2.mdb"));
        std::optional<MergeReport> report;
        if (writeMergeFile(m_copyFile, file))
            report = mergeInto(file, faults);
        if (report) {
            const Documents after = documentsOf(m_shopFile);
            const std::map<QString, int> found = saysCounted(after);
            for (const auto &[says, times] : expected) {
                const auto there = found.find(says);
                const int held = there == found.end() ? 0 : there->second;
                if (held != times)
                    faults << QStringLiteral("%1 time(s) expected, %2 held:\n%3")
                                  .arg(times).arg(held).arg(says);
            }
            for (const auto &[says, times] : found) {
                if (!expected.count(says))
                    faults << QStringLiteral("held %1 time(s), neither file's:\n%2").arg(times).arg(says);
            }
            faults << shopFaults(m_shopFile) << againFaults(file, after);
        }
        return finished(named, faults, report);
    }

    // The other counter's file merged into the shop's, each document as
    // the model expects it, the report naming what it must, the books
    // holding; merged again, nothing changes.
    bool merge(Counter &from, int step)
    {
        const QString named = QStringLiteral("seed %1, merge %2 of the %3 after step %4")
                                  .arg(m_seed)
                                  .arg(++m_merges)
                                  .arg(from.name)
                                  .arg(step);
        SCOPED_TRACE(named.toStdString());
        std::map<QString, Expected> expected = expectedOf(m_shop, from);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("Counter2.mdb"));
        QStringList faults;
        std::optional<MergeReport> report;
        if (writeMergeFile(*from.file, file))
            report = mergeInto(file, faults);
        if (!report)
            return finished(named, faults, report);
        const Documents after = documentsOf(m_shopFile);
        for (const auto &[identity, document] : after) {
            if (!expected.count(identity))
                faults << QStringLiteral("%1 (%2): neither file's").arg(described(document), identity);
        }
        for (auto &[identity, document] : expected) {
            if (!document.named.isEmpty() && document.fate != Fate::Stays)
                ++m_decided[fateName(document.fate)];
            faults << documentFaults(identity, document, after, *report, from);
        }
        faults << shopFaults(m_shopFile);
        if (faults.isEmpty())
            faults << againFaults(file, after);
        m_shop.documents = after;
        return finished(named, faults, report);
    }

    // One document after the merge against what the model expects, the
    // model then following what the merge did.
    QStringList documentFaults(const QString &identity, Expected &document, const Documents &after,
                               const MergeReport &report, Counter &from)
    {
        QStringList faults;
        const auto found = after.find(identity);
        const bool held = found != after.end();
        const QString what = QStringLiteral("%1 (%2)").arg(
            held ? described(found->second) : document.named, identity);
        const auto named = [&](MergeReport::Since since) { return names(report.since(since), document.named); };
        const auto says = [&](const QString &wanted, const char *as) {
            if (!held)
                faults << QStringLiteral("%1: missing, expected %2").arg(what, as);
            else if (found->second.says != wanted)
                faults << QStringLiteral("%1: expected %2:\n%3\nthe file holds:\n%4")
                              .arg(what, as, wanted, found->second.says);
        };
        const auto seen = [&] { m_shop.held[identity].seen.insert(from.held[identity].now); };
        const auto taken = [&] {
            const History &theirs = from.held.at(identity);
            History &mine = m_shop.held[identity];
            mine.now = theirs.now;
            mine.seen.insert(theirs.seen.begin(), theirs.seen.end());
        };
        // A removal there of the document as it stood here, refused here.
        const auto refused = [&] {
            History &mine = m_shop.held[identity];
            const auto there = from.deleted.find(identity);
            if (there != from.deleted.end() && there->second.seen.count(mine.now))
                mine.seen.insert(removalRefusedAt(mine.now));
        };
        const auto removed = [&] {
            m_shop.deleted[identity] = m_shop.held[identity];
            m_shop.held.erase(identity);
        };
        switch (document.fate) {
        case Fate::Stays:
            says(document.says, "as it stood here");
            break;
        case Fate::Arrives:
            says(document.says, "as the other counter's");
            if (!document.named.isEmpty() && !named(MergeReport::Since::BroughtIn))
                faults << what + QStringLiteral(": changed at the other counter only, not named"
                                                " as brought in");
            taken();
            break;
        case Fate::ArrivesOrNamed:
            if (held && found->second.says == document.theirs) {
                taken();
            } else {
                says(m_shop.documents.at(identity).says, "as it stood here, or the other's");
                if (!named(MergeReport::Since::NotTaken))
                    faults << what + QStringLiteral(": changed at the other counter, kept here"
                                                    " but not named");
                seen();
            }
            break;
        case Fate::NamedBoth:
            says(document.says, "as it stood here (changed at both counters)");
            if (!named(MergeReport::Since::ChangedAtBoth))
                faults << what + QStringLiteral(": changed at both counters, not named so");
            seen();
            break;
        case Fate::NotTaken:
            says(document.says, "as it stood here (its change or removal there not taken)");
            if (!named(MergeReport::Since::NotTaken))
                faults << what + QStringLiteral(": not taken from the other counter, not named");
            if (from.held.count(identity))
                seen();
            else
                refused();
            break;
        case Fate::Removed:
            if (held)
                faults << what + QStringLiteral(": deleted at the other counter only, still here");
            else if (!named(MergeReport::Since::Removed))
                faults << what + QStringLiteral(": removed, not named as removed");
            removed();
            break;
        case Fate::RemovedOrNamed:
            if (!held)
                removed();
            else if (found->second.says != document.says || !named(MergeReport::Since::NotTaken))
                faults << what + QStringLiteral(": deleted at the other counter, neither removed"
                                                " nor kept as it stood and named");
            else
                refused();
            break;
        case Fate::Out:
            if (held)
                faults << what + QStringLiteral(": removed here, back again");
            break;
        case Fate::Either:
            if (held) {
                says(document.says, "as the other counter's");
                taken();
            }
            break;
        }
        return faults;
    }

    // The same file merged again: it adds nothing, and every document says
    // what it did.
    QStringList againFaults(const QString &file, const Documents &once)
    {
        QStringList faults;
        const ShopFigures figures = ShopFigures::of(m_shopFile);
        const std::optional<MergeReport> again = mergeInto(file, faults);
        if (!again)
            return faults;
        if (again->added() != 0 || !again->since(MergeReport::Since::BroughtIn).isEmpty()
            || !again->since(MergeReport::Since::Removed).isEmpty())
            faults << QStringLiteral("Merged again, it changes the file:\n") + again->text();
        const Documents twice = documentsOf(m_shopFile);
        for (const auto &[identity, document] : once) {
            const auto found = twice.find(identity);
            if (found == twice.end() || found->second.says != document.says)
                faults << QStringLiteral("Merged again, %1 (%2) changed").arg(described(document), identity);
        }
        if (twice.size() != once.size())
            faults << QStringLiteral("Merged again, %1 documents, %2 before").arg(twice.size()).arg(once.size());
        if (ShopFigures::of(m_shopFile).lines() != figures.lines())
            faults << QStringLiteral("Merged again, the reports' figures changed");
        return faults;
    }

    bool finished(const QString &named, const QStringList &faults,
                  const std::optional<MergeReport> &report)
    {
        for (const QString &fault : faults)
            m_faults << named + QStringLiteral(": ") + fault;
        if (!faults.isEmpty()) {
            m_faults << named + QStringLiteral(": the steps so far:\n  ")
                    + m_round.join(QStringLiteral("\n  "));
            if (report)
                m_faults << named + QStringLiteral(": the merge's report:\n") + report->text();
        }
        return faults.isEmpty() && !::testing::Test::HasFailure();
    }

    // The merge's report, or none with its message among `faults`.
    std::optional<MergeReport> mergeInto(const QString &file, QStringList &faults)
    {
        QString error;
        auto other = Database::openReadOnly(file, kMergePassword, &error);
        if (!other) {
            faults << QStringLiteral("The other file does not open: ") + error;
            return std::nullopt;
        }
        const Loaded<MergeReport> merged = DatabaseMerge::run(m_shopFile.db(), *other, {});
        if (!merged.ok()) {
            faults << QStringLiteral("The merge failed: ") + merged.message();
            return std::nullopt;
        }
        return *merged;
    }

    quint32 m_seed;
    Sequence m_shopFile;
    Sequence m_copyFile;
    Sequence m_thirdFile;
    Counter m_shop;
    Counter m_copy;
    Counter m_third;
    std::map<QString, int> &m_taken;
    // How often the model decided each fate of a document both held.
    std::map<QString, int> &m_decided;
    QStringList m_faults;
    QStringList m_round;
    int m_steps = 0;
    int m_merges = 0;
    int m_changes = 0;
};

// The seeded runs of `seeds`: each merge compared with the model of each
// document's history; every step taken and every fate decided somewhere.
// `older`: which seeds begin as two counters of the previous version.
void runCountersApart(const QList<quint32> &seeds, const std::function<bool(quint32)> &older)
{
    std::map<QString, int> taken;
    std::map<QString, int> decided;
    QStringList faults;
    for (const quint32 seed : seeds) {
        CountersApart counters(seed, taken, decided);
        faults << counters.run(stepsFrom("TESSELIN_COUNTERS_APART_STEPS", 72), 24, older(seed));
    }
    QStringList tally;
    for (const auto &[fate, times] : decided)
        tally << QStringLiteral("%1: %2").arg(fate).arg(times);
    std::cout << "Documents both held, by what the merges did: "
              << tally.join(QStringLiteral("; ")).toStdString() << std::endl;
    ASSERT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    for (const Step &step : counterSteps(true))
        EXPECT_GT(taken[step.name], 0) << step.name.toStdString() << " was never taken";
    for (const Fate fate : {Fate::Arrives, Fate::Removed, Fate::NamedBoth, Fate::NotTaken})
        EXPECT_GT(decided[fateName(fate)], 0)
            << "No document both held was " << fateName(fate).toStdString();
}

} // namespace

// Three counters apart. TESSELIN_COUNTERS_APART_SEEDS runs other seeds
// ("1-20"; every third begins as two counters of the previous version),
// TESSELIN_COUNTERS_APART_STEPS more steps (the copy merged every 24, the
// third counter every 36), each seed stopping at its first fault.
TEST(CountersApartSequenceTest, EachMergeTakesWhatEachCounterChangedSinceTheyParted)
{
    // TESSELIN_COUNTERS_APART_OLDER=0 runs every seed as counters of this version.
    const bool older = qEnvironmentVariable("TESSELIN_COUNTERS_APART_OLDER") != QLatin1String("0");
    runCountersApart(seedsFrom("TESSELIN_COUNTERS_APART_SEEDS", {101, 103, 104}),
                     [older](quint32 seed) { return older && seed % 3 == 0; });
}

// Two counters of the previous version first, their files brought up to
// date and merged, then on as the test above.
TEST(CountersApartSequenceTest, TwoCountersOfThePreviousVersionGoOnAfterTheirMerge)
{
    runCountersApart(seedsFrom("TESSELIN_COUNTERS_APART_SEEDS", {102, 105}),
                     [](quint32) { return true; });
}
