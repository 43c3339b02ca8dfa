#include "core/Startup.h"

#include "core/AppState.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool LoadCompanyProfile(AppState &state, QString *error)
{
    Database &db = state.db();
    const Rows company = db.select(QStringLiteral("SELECT * FROM companyinfo"));
    if (!company.ok())
        return fail(error, company.error());
    if (company.isEmpty())
        return fail(error, QStringLiteral("The company information is missing from the database."));
    const Row row = company.first();
    if (row.isNull(QStringLiteral("CompanyName")) || row.isNull(QStringLiteral("CompanyType")))
        return fail(error, QStringLiteral("The company name or type is missing from the "
                                          "company information."));

    const Rows settings = db.select(QStringLiteral("SELECT * FROM settings"));
    if (!settings.ok())
        return fail(error, settings.error());
    if (settings.isEmpty())
        return fail(error, QStringLiteral("The numbering settings are missing from the database."));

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
    const bool wholesale = state.BusinessMode == QLatin1String("WHOLESALE");
    state.SalesMenuVisible = !wholesale;
    state.WholeSalesMenuVisible = wholesale;

    const QString mode = settings.first().text(QStringLiteral("itemnomode"));
    state.ItemNumbering = mode == QLatin1String("MANUAL") ? QStringLiteral("MANUAL")
                                                          : QStringLiteral("AUTO");
    if (state.onProfileLoaded)
        state.onProfileLoaded();
    return true;
}

bool OpenDatabase(AppState &state, QString *error)
{
    const QString path = QDir::current().absoluteFilePath(kDatabaseFileName);
    const bool sameFile = state.DbConnection
        && QFileInfo(state.DbConnection->path()).absoluteFilePath() == path;
    if (!sameFile) {
        QString openError;
        auto db = Database::open(path, kDatabasePassword, &openError);
        if (!db)
            return fail(error, openError);
        state.DbConnection = std::move(db);
    }
    return LoadCompanyProfile(state, error);
}

bool OpenMergeDatabase(AppState &state, const QString &path,
                       const std::function<void(const QString &)> &progress, QString *error)
{
    auto say = [&](const QString &text) {
        if (progress)
            progress(text);
    };
    state.MergeConnection.reset();

    QString openError;
    auto db = Database::open(path, kMergePassword, &openError);
    if (!db)
        return fail(error, openError);
    say(QStringLiteral("Data Base Opened..."));
    say(QStringLiteral("Verifing the data base"));

    static const char *const kTables[] = {
        "companyinfo", "Comp_Replacement", "Cust_Replacement", "BACKLOG", "CUSTOMERS",
        "ISSUESLIPS", "ITEMINFO", "LEDGER", "LOCATION", "lOCATIONiTEM", "MANUALLEDGER",
        "PAYMENT", "PAYMENT_REMINDER", "PO", "PODETAILS", "PRICEHISTORY", "PURCHASEITEMS",
        "PURCHASEMASTER", "SALEITEMS", "SALES", "SETTINGS",
    };
    for (const char *table : kTables) {
        const QString name = QString::fromLatin1(table);
        if (!db->tableExists(name))
            return fail(error, QStringLiteral("The file to merge has no table %1; it is not a "
                                              "database this program can merge.")
                                   .arg(name));
    }
    // The settings row is read as the merge reads it.
    const Rows settings = db->select(QStringLiteral("SELECT * FROM settings WHERE ItemNoPrefix = ?"),
                                     {QStringLiteral("111")});
    if (!settings.ok())
        return fail(error, settings.error());

    say(QStringLiteral("Verification completed..."));
    state.MergeConnection = std::move(db);
    return true;
}
