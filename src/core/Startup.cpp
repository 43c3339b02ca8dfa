#include "core/Startup.h"

#include "core/AppState.h"
#include "core/CompanyType.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Whether another program holds the lock a save takes on the file (SQLite's
// reserved, pending and shared bytes, write-locked by a program between the
// start and the end of its save): its journal is then a save under way, not
// one that was cut off. The test takes no lock and changes none; the file is
// not open otherwise in this program (the merge's connection was let go).
bool savingElsewhere(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000000; // the pending byte, then the reserved and the shared ones
    lock.l_len = 2 + 510;
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

// A profile that cannot be used: not a failed read, the rows are not there.
Done missing(const QString &what)
{
    return Done::failed(what, {});
}

} // namespace

Done LoadCompanyProfile(AppState &state)
{
    const QString failure = QStringLiteral("The company information could not be read.");
    Database &db = state.db();
    const Rows company = db.select(QStringLiteral("SELECT * FROM companyinfo"));
    if (!company.ok())
        return Done::failed(failure, company.error());
    if (company.isEmpty())
        return missing(QStringLiteral("The company information is missing from the database."));
    const Row row = company.first();
    if (row.isNull(QStringLiteral("CompanyName")) || row.isNull(QStringLiteral("CompanyType")))
        return missing(QStringLiteral("The company name or type is missing from the "
                                      "company information."));

    const Rows settings = db.select(QStringLiteral("SELECT * FROM settings"));
    if (!settings.ok())
        return Done::failed(failure, settings.error());
    if (settings.isEmpty())
        return missing(QStringLiteral("The numbering settings are missing from the database."));

    state.CompName = row.text(QStringLiteral("CompanyName"));
    state.CompContactNo = row.text(QStringLiteral("ContactNo"));
    state.CompContactNo1 = row.text(QStringLiteral("ContactNo1"));
    state.CompMobileNo = row.text(QStringLiteral("MobileNo"));
    state.CompFaxNo = row.text(QStringLiteral("FaxNo"));
    state.CompEmailID = row.text(QStringLiteral("EmailID"));
    state.CompWebSite = row.text(QStringLiteral("WebSite"));
    state.CompAddress = row.text(QStringLiteral("Address"));
    state.CompLogoPath = row.text(QStringLiteral("LogoPath"));
    state.BusinessMode = row.text(QStringLiteral("CompanyType"));

    // Only "WHOLESALE" exactly makes a wholesale company; exactly one of the
    // two sale menu items is shown.
    const bool wholesale = companyTypeOf(state.BusinessMode) == CompanyType::Wholesale;
    state.SalesMenuVisible = !wholesale;
    state.WholeSalesMenuVisible = wholesale;

    const QString mode = settings.first().text(QStringLiteral("itemnomode"));
    state.ItemNumbering = mode == QLatin1String("MANUAL") ? QStringLiteral("MANUAL")
                                                          : QStringLiteral("AUTO");
    if (state.onProfileLoaded)
        state.onProfileLoaded();
    return {};
}

Done OpenDatabase(AppState &state)
{
    const QString path = QDir::current().absoluteFilePath(kDatabaseFileName);
    const bool sameFile = state.DbConnection
        && QFileInfo(state.DbConnection->path()).absoluteFilePath() == path;
    if (!sameFile) {
        QString openError;
        auto db = Database::open(path, kDatabasePassword, &openError);
        if (!db)
            return Done::failed({}, openError);
        state.DbConnection = std::move(db);
    }
    return LoadCompanyProfile(state);
}

Done OpenMergeDatabase(AppState &state, const QString &path,
                       const std::function<void(const QString &)> &progress)
{
    auto say = [&](const QString &text) {
        if (progress)
            progress(text);
    };
    state.MergeConnection.reset();

    const QFileInfo chosen(path);
    const QString shown = QDir::toNativeSeparators(chosen.absoluteFilePath());
    if (state.DbConnection
        && chosen.canonicalFilePath() == QFileInfo(state.DbConnection->path()).canonicalFilePath()
        && chosen.exists())
        return Done::failed({}, QStringLiteral("\"%1\" is the open database itself; choose the "
                                              "file of the other shop to merge into it.")
                                    .arg(shown));
    // A journal beside the file holds a save under way, while the program
    // saving holds its lock, or else one that was cut off: only a program
    // that may write the file puts that back, and a file opened just to be
    // read cannot.
    const QString journal = QDir::toNativeSeparators(chosen.absoluteFilePath() + QStringLiteral("-journal"));
    if (QFileInfo(path + QStringLiteral("-journal")).size() > 0 && savingElsewhere(path))
        return Done::failed({}, QStringLiteral("\"%1\" is being saved to by another program just now "
                                              "(its journal \"%2\" lies beside it while it saves). "
                                              "Merge it once that program has finished its save.")
                                    .arg(shown, journal));
    if (QFileInfo(path + QStringLiteral("-journal")).size() > 0)
        return Done::failed({}, QStringLiteral("\"%1\" holds a save that was cut off before it "
                                              "finished (its journal \"%2\" lies beside it). "
                                              "Open it once in the program of its shop, which "
                                              "puts it back as it was before that save, then "
                                              "merge it.")
                                    .arg(shown, journal));

    QString openError;
    // Only read: the other file is never written, and one on a
    // write-protected medium merges.
    auto db = Database::openReadOnly(path, kMergePassword, &openError);
    if (!db)
        return Done::failed({}, openError);
    say(QStringLiteral("Data Base Opened..."));
    say(QStringLiteral("Verifing the data base"));

    static const char *const kTables[] = {
        "companyinfo", "Comp_Replacement", "Cust_Replacement", "BACKLOG", "CUSTOMERS",
        "ISSUESLIPS", "ITEMINFO", "LEDGER", "LOCATION", "lOCATIONiTEM", "MANUALLEDGER",
        "PAYMENT", "PAYMENT_REMINDER", "PO", "PODETAILS", "PRICEHISTORY", "PURCHASEITEMS",
        "PURCHASEMASTER", "SALEITEMS", "SALES", "SETTINGS",
    };
    const QString failure = QStringLiteral("The file to merge could not be read.");
    const Loaded<QStringList> tables = db->readColumn(
        failure, QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')"));
    if (!tables.ok())
        return tables.failure<void>();
    for (const char *table : kTables) {
        const QString name = QString::fromLatin1(table);
        if (!tables->contains(name, Qt::CaseInsensitive))
            return missing(QStringLiteral("The file to merge has no table %1; it is not a "
                                          "database this program can merge.")
                               .arg(name));
    }
    // The settings row is read as the merge reads it.
    const Rows settings = db->select(QStringLiteral("SELECT * FROM settings WHERE ItemNoPrefix = ?"),
                                     {QStringLiteral("111")});
    if (!settings.ok())
        return Done::failed(failure, settings.error());

    say(QStringLiteral("Verification completed..."));
    state.MergeConnection = std::move(db);
    return {};
}
