#pragma once

#include "core/Loaded.h"
#include "print/Report.h"

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// The address of one ledger account as an envelope carries it.
struct EnvelopeAddress
{
    QString name;
    QString address;
    QString city;
};

// Envelopes addressed to ledger accounts: the names to pick from, the
// address of a name and the envelope itself.
class EnvelopePrint
{
public:
    explicit EnvelopePrint(Database &db) : m_db(db) {}

    // The name of every ledger account, whatever its group, in ascending
    // order.
    Loaded<QStringList> accountNames();

    // The accounts of that name (compared without regard to case, the text
    // as given, blanks included).
    Loaded<QList<EnvelopeAddress>> addresses(const QString &name);

    // One address block per account, on a DL envelope fed long edge first:
    // the name in bold, each line of the address and the city under it, the
    // block 4.7 in right of the left margin and one inch below the top.
    static Print::Report report(const QList<EnvelopeAddress> &addresses);

private:
    Database &m_db;
};
