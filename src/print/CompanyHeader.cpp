/*
 * Turns the company's stored details into the head of a printed page. The details come from the
 * loaded state or from a query made on the spot, are joined into one block of text, and go into a
 * band under the name. A document heading then measures the filled band to place its rule and
 * title, so the company has to be appended first.
 */
#include "print/CompanyHeader.h"

#include "core/AppState.h"
#include "core/Database.h"
#include "print/ReportLayout.h"

#include <QFontMetricsF>

namespace Print {

namespace {

// A value the company information left empty: "NA", or nothing at all in a
// row written some other way.
bool given(const QString &value)
{
    // Trimming serves the test alone, so the value prints with its spaces. The comparison is
    // case-sensitive: " NA " counts as empty, "na" does not.
    const QString trimmed = value.trimmed();
    return !trimmed.isEmpty() && trimmed != QLatin1String("NA");
}

} // namespace

CompanyProfile CompanyProfile::of(const AppState &state)
{
    // The values are matched to the fields by position and are all text, so a swapped pair would
    // still compile; keep the order in which the struct declares them.
    return CompanyProfile{state.CompName,      state.CompAddress, state.CompContactNo,
                          state.CompContactNo1, state.CompMobileNo, state.CompFaxNo,
                          state.CompEmailID,    state.CompWebSite};
}

Loaded<CompanyProfile> CompanyProfile::read(Database &db)
{
    const Rows rows = db.select(QStringLiteral(
        "SELECT CompanyName, ContactNo, ContactNo1, MobileNo, FaxNo, EmailID, WebSite, Address "
        "FROM Companyinfo"));
    if (!rows.ok())
        return Loaded<CompanyProfile>::failed(
            QStringLiteral("The company information could not be read."), rows.error());
    // The query itself worked here, so there is no database error to pass on and the detail stays
    // empty.
    if (rows.isEmpty())
        return Loaded<CompanyProfile>::failed(
            QStringLiteral("The company information is missing from the database."), {});
    const Row row = rows.first();
    return CompanyProfile{row.text(QStringLiteral("CompanyName")), row.text(QStringLiteral("Address")),
                          row.text(QStringLiteral("ContactNo")),   row.text(QStringLiteral("ContactNo1")),
                          row.text(QStringLiteral("MobileNo")),    row.text(QStringLiteral("FaxNo")),
                          row.text(QStringLiteral("EmailID")),     row.text(QStringLiteral("WebSite"))};
}

QString companyAddressBlock(const CompanyProfile &company)
{
    const QString lineBreak = QStringLiteral("\r\n");
    // These two values skip the given() test, so the "Tel.: " line is there even when the number
    // is empty.
    QString block = company.address + lineBreak + QStringLiteral("Tel.: ") + company.contactNo;
    if (given(company.contactNo1))
        block += QStringLiteral(", ") + company.contactNo1;
    if (given(company.mobileNo))
        block += lineBreak + QStringLiteral("Mbl.: ") + company.mobileNo;
    if (given(company.faxNo))
        block += lineBreak + QStringLiteral("Fax No.: ") + company.faxNo;
    if (given(company.emailId))
        block += lineBreak + QStringLiteral("E-Mail : ") + company.emailId;
    if (given(company.webSite))
        block += lineBreak + QStringLiteral("DL No.: ") + company.webSite;
    return block;
}

void companyHeader(Band &band, const CompanyProfile &company)
{
    band.appendText(company.name, font(QStringLiteral("Arial"), 16, true), Qt::AlignHCenter);
    // As tall as its lines, so that what is appended next comes under them;
    // a line too long for the width wraps and the box grows with it.
    const QString block = companyAddressBlock(company);
    const QFont addressFont = font(QStringLiteral("Arial"), 9);
    TextBox &address = band.appendText(block, addressFont, Qt::AlignHCenter, 40);
    // Counting LF alone counts each CR LF once: an address of one line with telephone and mobile
    // lines holds two breaks, hence three lines.
    const qsizetype lines = block.count(QLatin1Char('\n')) + 1;
    address.rect.setHeight(lines * QFontMetricsF(twipsFont(addressFont)).lineSpacing());
    address.grows = true;
}

void companyHeader(Band &band, const AppState &state)
{
    companyHeader(band, CompanyProfile::of(state));
}

Band &documentHeading(Report &report, const CompanyProfile &company, const QString &title)
{
    Band &band = report.addBand();
    companyHeader(band, company);
    // Taken after the company is in, as the height has grown by then. At a height of 1500 the rule
    // lies at 1620, the title spans 1740 to 2100 and the band ends at 2220.
    const qreal below = band.height() + 120;
    band.addRuleAcross(below, 20);
    band.addText(QRectF(0, below + 120, 0, 360), title, font(QStringLiteral("Arial"), 12, true),
                 Qt::AlignHCenter);
    band.setHeight(below + 600);
    return band;
}

void addCaptionedField(Band &band, qreal x, qreal y, qreal width, qreal captionWidth,
                       const QString &caption, const QString &value)
{
    const QString arial = QStringLiteral("Arial");
    band.addText(QRectF(x, y, captionWidth, 300), caption, font(arial, 10, true));
    // With a width of 5000 and a caption of 1500, the value gets 3400. The width must exceed the
    // caption's by more than 100, or nothing is left for the value.
    band.addText(QRectF(x + captionWidth, y, width - captionWidth - 100, 300), value,
                 font(arial, 10));
}

} // namespace Print
