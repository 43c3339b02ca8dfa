/*
 * Converts the company profile and the numbering settings between their database rows and a
 * CompanyForm, in both directions. One table of numbering kinds drives the second half: an entry
 * names the boxes of the window and a series, and the series gives the columns that load reads and
 * save writes. Save collects each row as a map from lower-case column names to values, which is
 * then put into the order of the schema for the insert. Load and save must stay mirror images,
 * because for seven of the eight kinds the stored starting number differs by one from the shown
 * one.
 */
#include "shell/admin/CompanySettings.h"

#include "core/AppState.h"
#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/Numbers.h"
#include "core/SafeText.h"
#include "core/Schema.h"
#include "core/Startup.h"

#include <QHash>

#include <cmath>

namespace {

// Indexed by NumberingKind, so the rows must stand in the order of that enum. The two flags at the
// end are storedLessOne and shown.
const NumberingKindInfo kKinds[NumberingKindCount] = {
    {"Item Numbering Mode", "OptAuto", "OptManual", " Prefix", "TxtItemPrefix", "TxtItemStartno",
     "item code", "Please enter valid item no. starting point", false, true},
    {"Tax Invoice No. Mode", "OptSalesAuto", "OptSalesManual", " Prefix", "TxtSalePrefix",
     "TxtSaleStartNo", "TAX", "Please enter valid Sale no. starting point", true, true},
    {"Retail Invoice No. Mode", "OptRetailAuto", "OptRetailManual", " Prefix", "TxtRetailPrefix",
     "TxtRetailStartNo", "RETAIL", "Please enter valid Retail Invoice Initial No.", true, true},
    {"Estimate No. Mode", "OptEstimateAuto", "OptEstimateManual", "Estimate No. Prefix",
     "TxtEstimatePrefix", "TxtEstimateStartNo", "ESTIMATE",
     "Please enter valid Estimate Initial No.", true, false},
    {"Quotation No. Mode", "OptQuotationAuto", "OptQuotationManual", "Quotation No. Prefix",
     "TxtQuotationPrefix", "TxtQuotationStartNo", "quotation",
     "Please enter valid Quotation Initial No.", true, false},
    {"Sale Order No. Mode", "OptSOAuto", "OptSOManual", "Sale Order No. Prefix", "TxtSOPrefix",
     "TxtSOStartNo", "sale order", "Please enter valid Sale Order Initial No.", true, false},
    {"Purchase Order No. Mode", "OptPOAuto", "OptPOManual", "Purchase Order No. Prefix",
     "TxtPOPrefix", "TxtPOStartNo", "purchase order",
     "Please enter valid Purchase Order Initial No.", true, false},
    {"Purchase Numbering Mode", "OptPurAuto", "OptPurManual", "Purchase No. Prefix",
     "TxtPurPrefix", "TxtPurStartNo", "purchase",
     "Please enter valid purchase no. starting point", true, false},
};

// The series of settings a kind shows, as the document register describes it.
const DocumentKinds::Series &seriesOf(const NumberingKindInfo &info)
{
    // The result is dereferenced at once, so a series name in kKinds has to be one the document
    // register knows.
    return *DocumentKinds::seriesNamed(QLatin1String(info.series));
}

const QString kNA = QStringLiteral("NA");

QString name(const char *text)
{
    return QString::fromLatin1(text);
}

// An optional text of the profile as stored: trimmed, "NA" when empty.
QString optional(const QString &text)
{
    const QString trimmed = trimBlanks(text);
    return trimmed.isEmpty() ? kNA : trimmed;
}

// Its box after the save: as typed, or "NA" when it was empty.
QString optionalShown(const QString &text)
{
    // The text comes back untrimmed on purpose of the box: " 12 " stays as typed there, while
    // optional() stores "12".
    return trimBlanks(text).isEmpty() ? kNA : text;
}

// A starting number as typed: its leading number, which must be a whole
// number above 0 that the column can hold.
bool startNumber(const QString &text, qint64 *value)
{
    const double number = Numbers::leadingNumber(text);
    // The upper limit is the largest signed 32-bit integer. The floor test turns away fractions
    // such as 2.5, and `value` is written only when the number passes, so a caller's default
    // survives a refusal.
    if (!std::isfinite(number) || number <= 0 || number > 2147483647.0
        || std::floor(number) != number)
        return false;
    *value = qint64(number);
    return true;
}

// Values in the column order of `table`, taken from `byColumn` (keys in
// lower case).
QVariantList inTableOrder(const char *table, const QHash<QString, QVariant> &byColumn)
{
    QVariantList values;
    // The insert binds by position, so the schema decides the order here. A column without a key
    // in the map yields an invalid QVariant, which Qt binds as NULL. Keys that are not in lower
    // case would be missed in the same way.
    for (const QString &column : Schema::findTable(name(table))->columnNames())
        values << byColumn.value(column.toLower());
    return values;
}

} // namespace

const NumberingKindInfo &CompanySettings::kind(int kind)
{
    return kKinds[kind];
}

// Each table is read on its own: a failed read ends the load, while a missing row leaves its half
// of the form at the defaults.
Loaded<CompanyForm> CompanySettings::load()
{
    CompanyForm form;
    Database &db = m_state.db();
    const QString failure = QStringLiteral("The company information could not be read.");

    const Rows company = db.select(QStringLiteral("SELECT * FROM companyinfo"));
    if (!company.ok())
        return Loaded<CompanyForm>::failed(failure, company.error());
    if (!company.isEmpty()) {
        const Row row = company.first();
        form.companyName = row.text(QStringLiteral("CompanyName"));
        form.contactNo = row.text(QStringLiteral("ContactNo"));
        form.contactNo1 = row.text(QStringLiteral("ContactNo1"));
        form.mobileNo = row.text(QStringLiteral("MobileNo"));
        form.faxNo = row.text(QStringLiteral("FaxNo"));
        form.emailId = row.text(QStringLiteral("EmailID"));
        form.webSite = row.text(QStringLiteral("WebSite"));
        form.address = row.text(QStringLiteral("Address"));
        form.logoPath = row.text(QStringLiteral("LogoPath"));
        // Whatever is not recognised as wholesale becomes retail, so a stored row always gives the
        // form a type and None is left to mean that there is no row.
        form.type = companyTypeOf(row.text(QStringLiteral("CompanyType"))) == CompanyType::Wholesale
            ? CompanyType::Wholesale
            : CompanyType::Retail;
    }

    const Rows settings = db.select(QStringLiteral("SELECT * FROM settings"));
    if (!settings.ok())
        return Loaded<CompanyForm>::failed(failure, settings.error());
    if (!settings.isEmpty()) {
        const Row row = settings.first();
        for (int k = 0; k < NumberingKindCount; ++k) {
            const NumberingKindInfo &info = kKinds[k];
            const DocumentKinds::Series &series = seriesOf(info);
            NumberingEntry &entry = form.numbering[k];
            // The match is exact. Any other stored text, an empty one included, shows the kind as
            // Manual, with fixed texts instead of the stored prefix and number.
            if (row.text(series.mode) == QLatin1String("AUTO")) {
                entry.mode = NumberingMode::Auto;
                entry.prefix = row.text(series.prefix);
                // Undoes the subtraction made by save: a tax invoice start stored as 99 is shown
                // as 100, while an item code start stored as 100 is shown as 100. A NULL leaves
                // the box empty.
                if (!row.isNull(series.start))
                    entry.start = Numbers::numberText(row.number(series.start)
                                                      + (info.storedLessOne ? 1 : 0));
            } else {
                entry.mode = NumberingMode::Manual;
                entry.prefix = kNA;
                entry.start = QStringLiteral("0");
            }
        }
    }
    return form;
}

// The refusals come before the transaction is opened, and each one carries the object name of the
// control it concerns. The order of the checks decides which message the user sees first when
// several entries are wrong.
ActionResult CompanySettings::save(CompanyForm &form)
{
    // The profile half.
    const QString companyName = trimBlanks(form.companyName);
    if (companyName.isEmpty())
        return ActionResult::refused(QStringLiteral("Please Enter Valid Company Name"),
                                     QStringLiteral("TxtCompanyName"));
    if (form.type == CompanyType::None)
        return ActionResult::refused(QStringLiteral("Please Select valid company type..."),
                                     QStringLiteral("OptManufacturing"));
    const QString businessMode = form.type == CompanyType::Wholesale
        ? QStringLiteral("WHOLESALE")
        : QStringLiteral("RETAIL");
    const QString contactNo = trimBlanks(form.contactNo);
    if (contactNo.isEmpty())
        return ActionResult::refused(QStringLiteral("Please Enter Valid Contact-No."),
                                     QStringLiteral("TxtContactNo"));

    // The numbering half.
    if (form.numbering[ItemCodes].mode == NumberingMode::None)
        return ActionResult::refused(QStringLiteral("Please select Item No. Type. Auto or Manual"),
                                     QStringLiteral("OptAuto"));
    // The corrections below go into a copy, so a refusal at a later kind leaves the caller's form
    // as it was. The copy replaces the original only at the very end.
    std::array<NumberingEntry, NumberingKindCount> shown = form.numbering;
    QHash<QString, QVariant> settings;
    for (int k = 0; k < NumberingKindCount; ++k) {
        const NumberingKindInfo &info = kKinds[k];
        NumberingEntry &entry = shown[k];
        qint64 start = 0;
        QString mode;
        if (entry.mode == NumberingMode::Auto) {
            // A blank prefix is allowed. The box gets a single space, and the trim below turns
            // that into an empty text for the column.
            if (trimBlanks(entry.prefix).isEmpty())
                entry.prefix = QStringLiteral(" ");
            // The starting number is checked for AUTO kinds only, so what stands in the box of a
            // manual kind can never block the save.
            if (!startNumber(entry.start, &start))
                return ActionResult::refused(name(info.refusal), name(info.startBox));
            mode = QStringLiteral("AUTO");
        } else {
            // This branch also takes the mode None. Only the item codes are refused without a
            // choice above; any other kind left open is saved as MANUAL.
            entry.mode = NumberingMode::Manual;
            entry.prefix = QStringLiteral(" ");
            entry.start = QStringLiteral("0");
            mode = QStringLiteral("MANUAL");
        }
        const DocumentKinds::Series &series = seriesOf(info);
        settings.insert(series.mode.toLower(), mode);
        settings.insert(series.prefix.toLower(), trimBlanks(entry.prefix));
        // For a kind with storedLessOne, a typed 100 is stored as 99. A MANUAL kind still has
        // start 0 here and so stores -1, which load does not show, since it gives "0" for manual
        // kinds.
        settings.insert(series.start.toLower(),
                        info.storedLessOne ? start - 1 : start);
    }

    const QHash<QString, QVariant> company = {
        {QStringLiteral("companyname"), companyName},
        {QStringLiteral("contactno"), contactNo},
        {QStringLiteral("contactno1"), optional(form.contactNo1)},
        {QStringLiteral("mobileno"), optional(form.mobileNo)},
        {QStringLiteral("faxno"), optional(form.faxNo)},
        {QStringLiteral("emailid"), optional(form.emailId)},
        {QStringLiteral("website"), optional(form.webSite)},
        {QStringLiteral("address"), optional(form.address)},
        {QStringLiteral("logopath"), optional(form.logoPath)},
        {QStringLiteral("companytype"), businessMode},
        {QStringLiteral("status"), QStringLiteral("1")},
    };

    Save save(m_state.db(), QStringLiteral("The company information could not be saved."));
    // Deleting and inserting works alike with and without an earlier row, and leaves exactly one
    // row behind. Both steps belong to the transaction of `save`, so the old row is not lost if
    // the insert fails.
    if (!save.exec(QStringLiteral("DELETE FROM companyinfo"))
        || !save.exec(Schema::insertStatement(*Schema::findTable(QStringLiteral("Companyinfo"))),
                      inTableOrder("Companyinfo", company)))
        return save.failed();

    // The issue-slip counter belongs to the bills, and the identity to the
    // file; the row keeps them. With no row yet the counter starts as in a
    // new database.
    const Rows counter =
        save.select(QStringLiteral("SELECT issueslipno, FileIdentity FROM settings"));
    // This read has to come before the DELETE on settings, which would take both values with it.
    if (!counter.ok())
        return save.failed();
    settings.insert(QStringLiteral("issueslipno"),
                    counter.isEmpty() ? QVariant(1) : counter.first().value(0));
    // Without an earlier row the key stays out of the map, and inTableOrder then supplies an empty
    // value for the column.
    if (!counter.isEmpty())
        settings.insert(QStringLiteral("fileidentity"), counter.first().value(1));

    if (!save.exec(QStringLiteral("DELETE FROM settings"))
        || !save.exec(Schema::insertStatement(*Schema::findTable(QStringLiteral("settings"))),
                      inTableOrder("settings", settings)))
        return save.failed();
    const ActionResult saved = save.commit(QStringList{
        QStringLiteral("Company Iformation Updated!!!"), QStringLiteral("Settings Updated!!!")});
    // A failed commit returns here, before the running program takes over modes that the database
    // does not hold.
    if (!saved.done)
        return saved;

    m_state.BusinessMode = businessMode;
    // Read back from the map just written, so the state holds the same "AUTO" or "MANUAL" as the
    // row.
    m_state.ItemNumbering = settings.value(seriesOf(kKinds[ItemCodes]).mode.toLower()).toString();
    // The profile every print and window reads follows at once, so the next
    // bill printed carries the new name and address.
    if (const Done reloaded = LoadCompanyProfile(m_state); !reloaded.ok())
        return reloaded.result();
    form.contactNo1 = optionalShown(form.contactNo1);
    form.mobileNo = optionalShown(form.mobileNo);
    form.faxNo = optionalShown(form.faxNo);
    form.emailId = optionalShown(form.emailId);
    form.webSite = optionalShown(form.webSite);
    form.address = optionalShown(form.address);
    // The logo path uses optional() and not optionalShown(), so the form carries the trimmed path
    // exactly as it was stored.
    form.logoPath = optional(form.logoPath);
    form.numbering = shown;
    return saved;
}
