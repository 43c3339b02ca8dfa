#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// What a merge of another shop's file did, table by table: the rows it
// added, the rows present in both whose values it replaced by the other
// file's, the rows present with other values that kept the open database's
// values, and the rows already equal; with the keys of the replaced and the
// kept rows, so that what the merge did not take over is not hidden.
class MergeReport
{
public:
    struct Table
    {
        QString name;
        qint64 added = 0;
        qint64 replaced = 0;
        qint64 kept = 0;
        qint64 equal = 0;
        QStringList replacedKeys;
        QStringList keptKeys;
    };

    // The table's counts, started at zero the first time it is named; the
    // tables stay in the order first named.
    Table &table(const QString &name);
    const Table *find(const QString &name) const;
    const std::vector<Table> &tables() const { return m_tables; }
    // Something else the merge changed (the issue-slip counter).
    void addNote(const QString &note) { m_notes << note; }
    const QStringList &notes() const { return m_notes; }

    // A purchase of the other file brought in on a supplier's invoice this
    // file already held: both stand, each saved as it is.
    struct SharedInvoice
    {
        QString supplier;
        QString invoice;
        QString theirs;    // its id in the other file
        QString here;      // its id here
        QString heldHere;  // the purchases here that held the invoice
    };
    void addSharedInvoice(const SharedInvoice &shared) { m_sharedInvoices.push_back(shared); }
    const std::vector<SharedInvoice> &sharedInvoices() const { return m_sharedInvoices; }

    // A document of the other file left out because the document it belongs
    // to was removed here (a return of a bill or a purchase deleted or
    // reset away): what it is, its number, party and day, and why. Nothing
    // of it came in; the shopkeeper enters it again where it should stand.
    void addLeftOut(const QString &document) { m_leftOut << document; }
    const QStringList &leftOut() const { return m_leftOut; }

    // What became of a document both files held when they parted, told by
    // the revisions each keeps of it; each named by its kind, number, party
    // and day.
    enum class Since {
        // Changed at the other counter only: the other file's came in in
        // place of this file's.
        BroughtIn,
        // Removed at the other counter only: removed here too.
        Removed,
        // Changed at both: this file's kept, the other's differences named
        // below it, for the shopkeeper to enter what should stand.
        ChangedAtBoth,
        // Changed or removed at the other counter, but kept here, and why.
        NotTaken,
    };
    void addSince(Since since, const QString &document) { m_since[int(since)] << document; }
    const QStringList &since(Since since) const { return m_since[int(since)]; }

    qint64 added() const;
    // The report as the "Merge Report" window shows it.
    QString text() const;

private:
    std::vector<Table> m_tables;
    QStringList m_notes;
    std::vector<SharedInvoice> m_sharedInvoices;
    QStringList m_leftOut;
    QStringList m_since[4];
};
