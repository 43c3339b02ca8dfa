#pragma once

#include "MaintenanceFixture.h"

#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/Startup.h"
#include "maintenance/merge/DatabaseMerge.h"

#include <memory>

// An open shop and a merge file beside it: rows are written into both, then
// the file is merged as the program merges it, read-only. The merge file
// gives its documents (and its opening rows and corrections) no identities,
// as a file of an older program did, so that a document written into both
// is the same one by what it says; a test of the identities has it give
// them (otherGivesIdentities).
class MergeFixture : public MaintenanceFixture
{
protected:
    MergeFixture() : m_otherPath(m_database.writeMergeFile("Other.mdb"))
    {
        for (const QString &table :
             DocumentKinds::identityTables() + DocumentKinds::rowIdentityTables())
            otherExec(QStringLiteral("DROP TRIGGER tr%1IdentityGiven").arg(table));
    }

    // The merge file gives each document it stores an identity of its own.
    void otherGivesIdentities()
    {
        for (const QString &statement : DocumentKinds::identityStatements())
            otherExec(statement);
    }

    // A connection of its own that writes the merge file's rows.
    Database &other()
    {
        if (!m_writer) {
            QString error;
            m_writer = Database::open(m_otherPath, kMergePassword, &error);
            EXPECT_TRUE(m_writer) << error.toStdString();
        }
        return *m_writer;
    }

    void otherExec(const QString &sql, const QVariantList &values = {})
    {
        EXPECT_TRUE(other().exec(sql, values))
            << sql.toStdString() << ": " << other().lastError().toStdString();
    }

    // The merge file as the merge opens it; the writer is closed first.
    std::unique_ptr<Database> readOnlyOther()
    {
        m_writer.reset();
        QString error;
        auto opened = Database::openReadOnly(m_otherPath, kMergePassword, &error);
        EXPECT_TRUE(opened) << error.toStdString();
        return opened;
    }

    Loaded<MergeReport> merge(const std::function<bool(const WorkProgress &)> &progress = {})
    {
        auto source = readOnlyOther();
        return DatabaseMerge::run(db(), *source, {}, progress);
    }

    // With "Change rate, discount according to current data base" ticked or not.
    Loaded<MergeReport> mergeWith(bool changeRateDiscount)
    {
        auto source = readOnlyOther();
        return DatabaseMerge::run(db(), *source, DatabaseMerge::Options{changeRateDiscount});
    }

    QString m_otherPath;
    std::unique_ptr<Database> m_writer;
};
