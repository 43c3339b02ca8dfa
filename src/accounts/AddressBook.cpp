/*
 * Keeps the entries of table AddressBook and turns them into lists, searches and printed reports.
 * An entry travels as a list of 25 texts whose positions are fixed by Column and columns();
 * saving, reading and both reports rely on that shared order. A search takes two steps:
 * searchData() offers the values of a kind, and searchQuery() turns a kind and a chosen value into
 * SQL with its bound values, which the caller runs. The reports read the company profile and the
 * entries first and build pages only once both reads succeeded.
 */
#include "accounts/AddressBook.h"

#include "core/NameInUse.h"
#include "core/SafeText.h"
#include "print/CompanyHeader.h"

namespace {

// These are positions in the list of an entry and in a row read with allColumns(). They must match
// the order of columns() exactly: a name inserted in one place only would shift every later value
// into the wrong field. ColumnCount is also the number of values that save() binds.
enum Column {
    CompanyName = 0,
    City = 1,
    State = 2,
    Address = 3,
    Tin = 4,
    ServiceTax = 5,
    Cst = 6,
    Other = 7,
    ContactPerson = 8,
    ContactPNo = 9,
    ContactPerson1 = 10,
    ContactPNo1 = 11,
    ContactNo1 = 12, // to ContactNo8 = 19
    EmailId = 20,
    WebSite = 21,
    FaxNo = 22,
    Transport = 23,
    PrivateMarka = 24,
    ColumnCount = 25
};

// State comes before city here, the reverse of Column, and most fields are left out. The positions
// in Column therefore do not apply to rows read through listQuery() or searchQuery().
const QString kListColumns = QStringLiteral(
    "companyname, state, city, ContactPerson, ContactPNo, ContactNo1, FaxNo, EmailID, websiteaddress");

// This text serves both as a SELECT list in searchData() and as the source of the terms in
// searchCondition(), which splits it at a comma and one space. A different separator would leave
// two names in one term.
const QString kTelephones = QStringLiteral(
    "contactpno, contactpno1, contactno1, contactno2, contactno3, contactno4, contactno5, "
    "contactno6, contactno7, contactno8");

const QString kKindCompany = QStringLiteral("Company Name");
const QString kKindPerson = QStringLiteral("Contact Person");
const QString kKindState = QStringLiteral("State");
const QString kKindCity = QStringLiteral("City");
const QString kKindTelephone = QStringLiteral("Telephone No");

const QString kNotRead = QStringLiteral("The address book could not be read.");
const QString kNotPrinted = QStringLiteral("The address book could not be printed.");

QString allColumns()
{
    return AddressBook::columns().join(QStringLiteral(", "));
}

// The condition of a search of that kind, with one ? for each value bound.
QString searchCondition(const QString &kind, int *placeholders)
{
    *placeholders = 1;
    if (kind == kKindCompany)
        return QStringLiteral("companyname = ?");
    if (kind == kKindCity)
        return QStringLiteral("city = ?");
    if (kind == kKindState)
        return QStringLiteral("state = ?");
    if (kind == kKindTelephone) {
        // A number may stand in any of the telephone columns, so each gets its own "= ?" term. The
        // ten names give ten terms, and *placeholders becomes 10, so that searchQuery() binds the
        // same value ten times.
        QStringList terms;
        for (const QString &column : kTelephones.split(QStringLiteral(", ")))
            terms << column + QStringLiteral(" = ?");
        *placeholders = int(terms.size());
        // The terms are joined without brackets, which is right only while they are the whole
        // WHERE condition. An AND put after them would bind to the last term alone.
        return terms.join(QStringLiteral(" OR "));
    }
    if (kind == kKindPerson) {
        *placeholders = 2;
        return QStringLiteral("contactperson = ? OR contactperson1 = ?");
    }
    *placeholders = 0;
    return {};
}

// Every non-empty value of every row, row by row and column by column.
QStringList nonEmptyValues(const Rows &rows)
{
    QStringList values;
    for (int r = 0; r < rows.size(); ++r) {
        const Row row = rows.at(r);
        for (int c = 0; c < row.columnCount(); ++c) {
            // NULL and empty text are both dropped, so the search never offers a blank choice.
            // Duplicates stay: rows (Anna, Ben) and (Anna, NULL) give Anna, Ben, Anna.
            if (!row.isNull(c) && !row.text(c).isEmpty())
                values << row.text(c);
        }
    }
    return values;
}

// The company's header with a rule under it, at the top of a printed page.
void headerBand(Print::Report &report, const Print::CompanyProfile &company, const QString &title,
                const QString &subtitle)
{
    Print::Band &band = report.addBand();
    Print::companyHeader(band, company);
    // The positions build on the height that companyHeader() has left, so the header has to be
    // added first. With a height of 1000 the rule lies at 1120 and the title starts at 1240.
    const qreal rule = band.height() + 120;
    band.addRuleAcross(rule, 20);
    band.addText(QRectF(0, rule + 120, 0, 360), title, Print::font(QStringLiteral("Arial"), 12, true),
                 Qt::AlignHCenter);
    if (!subtitle.isEmpty())
        band.appendText(subtitle, Print::font(QStringLiteral("Arial"), 10, true), Qt::AlignHCenter);
    band.setHeight(band.height() + 120);
}

// Trims each part and leaves out the blank ones before joining, so a separator stands only between
// two real values. {"Anna", " "} joined with " - " gives "Anna", and a list of blanks gives an
// empty text.
QString joinGiven(const QStringList &parts, const QString &separator)
{
    QStringList given;
    for (const QString &part : parts) {
        if (!part.trimmed().isEmpty())
            given << part.trimmed();
    }
    return given.join(separator);
}

// "Name - number" for a contact person with a telephone number.
QString personLine(const QString &person, const QString &number)
{
    // With one of the two missing the other stands alone, without the dash. With both missing the
    // result is empty, and the outer joinGiven() in the report then drops the whole line.
    return joinGiven({person, number}, QStringLiteral(" - "));
}

QString companyNumbers(const QStringList &values)
{
    // Takes positions 12 to 19, contactno1 to contactno8. The numbers of the two contact persons
    // at 9 and 11 are not among them; the reports print those beside the person.
    return joinGiven(values.mid(ContactNo1, 8), QStringLiteral(", "));
}

// The row must come from a SELECT of allColumns(), because the values are taken by position up to
// ColumnCount.
QStringList valuesOf(const Row &row)
{
    QStringList values;
    for (int c = 0; c < ColumnCount; ++c)
        values << row.text(c);
    return values;
}

} // namespace

const QStringList &AddressBook::columns()
{
    // The order is that of Column. allColumns() puts these names into both the SELECT and the
    // INSERT, so a stored value comes back at the position it was saved from.
    static const QStringList names{
        QStringLiteral("companyname"),    QStringLiteral("city"),        QStringLiteral("state"),
        QStringLiteral("address"),        QStringLiteral("tin"),         QStringLiteral("ServiceTax"),
        QStringLiteral("CST"),            QStringLiteral("Other"),       QStringLiteral("contactperson"),
        QStringLiteral("contactpno"),     QStringLiteral("contactperson1"), QStringLiteral("contactpno1"),
        QStringLiteral("contactno1"),     QStringLiteral("contactno2"),  QStringLiteral("contactno3"),
        QStringLiteral("contactno4"),     QStringLiteral("contactno5"),  QStringLiteral("contactno6"),
        QStringLiteral("contactno7"),     QStringLiteral("contactno8"),  QStringLiteral("EmailID"),
        QStringLiteral("websiteaddress"), QStringLiteral("FaxNo"),       QStringLiteral("Transport"),
        QStringLiteral("PrivateMarka")};
    return names;
}

const QStringList &AddressBook::searchKinds()
{
    static const QStringList kinds{kKindCompany, kKindPerson, kKindState, kKindCity, kKindTelephone};
    return kinds;
}

QString AddressBook::listQuery()
{
    // The rowid at the end settles ties, so entries with equal state, city and name keep a steady
    // order from one listing to the next.
    return QStringLiteral("SELECT ") + kListColumns
           + QStringLiteral(" FROM AddressBook ORDER BY state, city, companyname, rowid");
}

// The name is bound as given, without the trimming that save() and remove() do, so it has to be
// handed over as stored. A failed read and an unknown name stay apart: the first is a failure, the
// second an empty optional.
Loaded<std::optional<QStringList>> AddressBook::entry(const QString &name)
{
    const Rows rows = m_db.select(QStringLiteral("SELECT ") + allColumns()
                                      + QStringLiteral(" FROM AddressBook WHERE companyname = ?"),
                                  {name});
    if (!rows.ok())
        return Loaded<std::optional<QStringList>>::failed(kNotRead, rows.error());
    if (rows.isEmpty())
        return std::optional<QStringList>();
    return std::optional<QStringList>(valuesOf(rows.first()));
}

Loaded<QStringList> AddressBook::cities()
{
    return m_db.readColumn(kNotRead, QStringLiteral("SELECT DISTINCT city FROM AddressBook ORDER BY city"));
}

Loaded<QStringList> AddressBook::states()
{
    return m_db.readColumn(kNotRead, QStringLiteral("SELECT DISTINCT state FROM AddressBook ORDER BY state"));
}

// An empty `editKey` adds a company; otherwise the entry stored under that key is replaced. The
// checks run on the trimmed values, and the first one that fails decides the message.
ActionResult AddressBook::save(const QStringList &typed, const QString &editKey)
{
    QStringList values;
    // value() gives an empty text for a position past the end, so a short list leaves the
    // remaining columns empty instead of failing. Texts beyond ColumnCount are ignored.
    for (int c = 0; c < ColumnCount; ++c)
        values << trimBlanks(typed.value(c));

    const struct
    {
        int column;
        const char *message;
        const char *field;
    } required[] = {
        {CompanyName, "Please Enter Company Name", "TxtCompanyName"},
        {City, "Please Enter City Name", "CmbCity"},
        {State, "Please Enter State Name", "CmbState"},
        {Address, "Please Enter Address", "TxtAddress"},
        {ContactPerson, "Please Enter Contact Person Name", "TxtContactPerson"},
    };
    // The table is walked in its written order, so with several fields empty the user is told of
    // one at a time, the company name first. A field of blanks counts as empty because the values
    // are already trimmed.
    for (const auto &check : required) {
        if (values[check.column].isEmpty())
            return ActionResult::refused(QString::fromLatin1(check.message),
                                         QString::fromLatin1(check.field));
    }

    const QString name = values[CompanyName];
    const QString key = trimBlanks(editKey);
    Save save(m_db, QStringLiteral("The company could not be stored."));
    // Names compare without regard to case, as the table does: a change of
    // case alone keeps the company's own name.
    const Loaded<bool> taken =
        nameInUse(m_db, QStringLiteral("AddressBook"), QStringLiteral("companyname"), name, key);
    if (!taken.ok())
        return taken.result();
    if (*taken)
        return ActionResult::refused(QStringLiteral("Company Name Exist..."));
    // An edit deletes the old row and inserts a full new one, so all 25 values must be in `typed`;
    // a column left out would lose its stored text. The delete has to come before the insert: when
    // the name is unchanged, a later delete would remove the new row too. Both go through the same
    // Save and are committed together.
    if (!key.isEmpty()
        && !save.exec(QStringLiteral("DELETE FROM AddressBook WHERE companyname = ?"), {key}))
        return save.failed();

    // One ? for each column, in step with the names from allColumns() and the values bound below.
    // All three counts come to 25.
    QStringList placeholders;
    for (int c = 0; c < ColumnCount; ++c)
        placeholders << QStringLiteral("?");
    if (!save.exec(QStringLiteral("INSERT INTO AddressBook (") + allColumns()
                       + QStringLiteral(") VALUES (") + placeholders.join(QStringLiteral(", "))
                       + QStringLiteral(")"),
                   QVariantList(values.cbegin(), values.cend())))
        return save.failed();
    return save.commit();
}

ActionResult AddressBook::remove(const QString &name)
{
    Save save(m_db, QStringLiteral("The company could not be deleted."));
    // Stored names were trimmed by save(), so the given name is trimmed as well to match them.
    if (!save.exec(QStringLiteral("DELETE FROM AddressBook WHERE companyname = ?"),
                   {trimBlanks(name)}))
        return save.failed();
    return save.commit();
}

// Gives the values to choose from for one kind of search. City, state and company come sorted and
// without repeats from the database; telephone numbers and persons are gathered from several
// columns, with repeats and in no set order. An unknown kind gives an empty list, not a failure.
Loaded<QStringList> AddressBook::searchData(const QString &kind)
{
    if (kind == kKindCompany) {
        return m_db.readColumn(kNotRead, QStringLiteral("SELECT DISTINCT companyname"
                                                        " FROM AddressBook ORDER BY companyname"));
    }
    if (kind == kKindCity)
        return cities();
    if (kind == kKindState)
        return states();
    QString columns;
    if (kind == kKindTelephone)
        columns = kTelephones;
    else if (kind == kKindPerson)
        columns = QStringLiteral("contactperson, contactperson1");
    else
        return QStringList();
    const Rows rows =
        m_db.select(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM AddressBook"));
    if (!rows.ok())
        return Loaded<QStringList>::failed(kNotRead, rows.error());
    return nonEmptyValues(rows);
}

// Only builds the query; running it is left to the caller. The result is nullopt for an unknown
// kind or a blank text, so a caller must test it before use.
std::optional<AddressBook::Query> AddressBook::searchQuery(const QString &kind, const QString &text)
{
    const QString value = trimBlanks(text);
    int placeholders = 0;
    const QString condition = searchCondition(kind, &placeholders);
    if (condition.isEmpty() || value.isEmpty())
        return std::nullopt;
    // The same value is bound once for each ? in the condition: once for a city, twice for a
    // person, ten times for a telephone number. A mismatch would leave a placeholder without its
    // value.
    QVariantList values;
    for (int i = 0; i < placeholders; ++i)
        values << value;
    return Query{QStringLiteral("SELECT ") + kListColumns + QStringLiteral(" FROM AddressBook WHERE ")
                     + condition + QStringLiteral(" ORDER BY rowid"),
                 values};
}

// Prints the companies of one city or state under headings for each place. An empty optional means
// that the kind or text cannot be grouped by; a place without companies still gives a report, with
// a line that says so.
Loaded<std::optional<Print::Report>> AddressBook::allRecGrouping(const QString &kind,
                                                                 const QString &text)
{
    using Printed = Loaded<std::optional<Print::Report>>;
    const QString value = trimBlanks(text);
    if ((kind != kKindCity && kind != kKindState) || value.isEmpty())
        return std::optional<Print::Report>();
    const auto company = Print::CompanyProfile::read(m_db);
    if (!company.ok())
        return Printed::failed(kNotPrinted, company.message());
    // The column is picked from two fixed texts because a ? can stand for a value but not for a
    // column name. The sort by state and city brings rows of one place together, which the
    // headings below depend on.
    const Rows rows = m_db.select(QStringLiteral("SELECT ") + allColumns()
                                      + QStringLiteral(" FROM AddressBook WHERE ")
                                      + (kind == kKindCity ? QStringLiteral("city = ?")
                                                           : QStringLiteral("state = ?"))
                                      + QStringLiteral(" ORDER BY state, city, companyname"),
                                  {value});
    if (!rows.ok())
        return Printed::failed(kNotPrinted, rows.error());

    Print::Report report(QStringLiteral("Address Book"));
    report.setPage(QPageSize(QPageSize::A4), QPageLayout::Landscape);
    headerBand(report, *company, QStringLiteral("Address Book"), kind + QStringLiteral(" : ") + value);
    Print::Table &table = report.addTable({
        {QStringLiteral("Sr. No."), 700, Qt::AlignRight},
        {QStringLiteral("Company Name"), 2600, Qt::AlignLeft, -1, true},
        {QStringLiteral("Address"), 0, Qt::AlignLeft, -1, true},
        {QStringLiteral("Contact Person"), 2700, Qt::AlignLeft, -1, true},
        {QStringLiteral("Company Contact No."), 2300, Qt::AlignLeft, -1, true},
        {QStringLiteral("e-Mail-ID / Web Site"), 2600, Qt::AlignLeft, -1, true},
        {QStringLiteral("Fax No."), 1400, Qt::AlignLeft, -1, true},
    });
    // Holds the heading of the group now being filled. A new group starts only where the heading
    // differs from the previous row's, so rows out of order would repeat headings.
    QString group;
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList values = valuesOf(rows.at(r));
        // City and state both go into the heading, because a search by city may find places of the
        // same name in different states. An empty part is left out together with its label.
        const QString heading = joinGiven({values[City].isEmpty() ? QString() : QStringLiteral("City : ") + values[City],
                                           values[State].isEmpty() ? QString() : QStringLiteral("State : ") + values[State]},
                                          QStringLiteral("     "));
        // Places compare without regard to case, as the query sorts them.
        if (r == 0 || heading.compare(group, Qt::CaseInsensitive) != 0) {
            table.addGroup(heading);
            group = heading;
        }
        // The serial number comes from the row index, so it runs on through all groups: if the
        // first group ends at 3, the next begins at 4. The cells must keep the order of the
        // table's headings.
        table.addRow({r + 1, values[CompanyName], values[Address],
                      joinGiven({personLine(values[ContactPerson], values[ContactPNo]),
                                 personLine(values[ContactPerson1], values[ContactPNo1])},
                                QStringLiteral("\n")),
                      companyNumbers(values),
                      joinGiven({values[EmailId], values[WebSite]}, QStringLiteral("\n")), values[FaxNo]});
    }
    // The kind completes the sentence in lower case, so a search by city prints "No company of
    // this city is in the address book."
    if (rows.isEmpty()) {
        report.addBand().appendText(QStringLiteral("No company of this %1 is in the address book.")
                                        .arg(kind.toLower()),
                                    Print::font(QStringLiteral("Arial"), 9), Qt::AlignLeft, 120);
    }
    Print::addPageOfPages(report);
    // The report is wrapped in an optional here, so it would be copied without std::move. It must
    // not be used after this point.
    return std::optional<Print::Report>(std::move(report));
}

// Prints one entry as a page of labels and values. The entry is looked up before the company
// profile is read, so an unknown name gives an empty optional without that second read.
Loaded<std::optional<Print::Report>> AddressBook::singleRecord(const QString &name)
{
    using Printed = Loaded<std::optional<Print::Report>>;
    const Loaded<std::optional<QStringList>> stored = entry(name);
    if (!stored.ok())
        return Printed::failed(kNotPrinted, stored.error());
    if (!stored->has_value())
        return std::optional<Print::Report>();
    const std::optional<QStringList> &values = *stored;
    const auto company = Print::CompanyProfile::read(m_db);
    if (!company.ok())
        return Printed::failed(kNotPrinted, company.message());

    Print::Report report(QStringLiteral("Address Book - ") + (*values)[CompanyName]);
    headerBand(report, *company, (*values)[CompanyName], {});
    // The order here is the order on paper and is independent of Column; values are picked by
    // name, so lines can be moved freely.
    const struct
    {
        const char *label;
        QString value;
    } lines[] = {
        {"Address", (*values)[Address]},
        {"City", (*values)[City]},
        {"State", (*values)[State]},
        {"Contact Person", (*values)[ContactPerson]},
        {"Contact No.", (*values)[ContactPNo]},
        {"Contact Person II", (*values)[ContactPerson1]},
        {"Contact No. II", (*values)[ContactPNo1]},
        {"Company Contact No.", companyNumbers(*values)},
        {"e-Mail ID", (*values)[EmailId]},
        {"Web Site Address", (*values)[WebSite]},
        {"Fax No.", (*values)[FaxNo]},
        {"Transport", (*values)[Transport]},
        {"Private Marka", (*values)[PrivateMarka]},
        {"TIN No", (*values)[Tin]},
        {"Service Tax No.", (*values)[ServiceTax]},
        {"GST No.", (*values)[Cst]},
        {"Other", (*values)[Other]},
    };
    Print::Table &table = report.addTable({{QString(), 2800, Qt::AlignLeft, -1, true},
                                           {QString(), 0, Qt::AlignLeft, -1, true}});
    table.setFont(Print::font(QStringLiteral("Arial"), 10));
    table.setRowHeight(360);
    // Blank values get no row, so the sheet shows only what is known of the company, without bare
    // labels.
    for (const auto &line : lines) {
        if (!line.value.trimmed().isEmpty())
            table.addRow({QString::fromLatin1(line.label) + QStringLiteral(" :"), line.value});
    }
    Print::addPageOfPages(report);
    return std::optional<Print::Report>(std::move(report));
}
