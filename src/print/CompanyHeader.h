#pragma once

#include "core/Loaded.h"
#include "print/Report.h"

#include <QString>

struct AppState;
class Database;

namespace Print {

// The company as its printed reports head it (table Companyinfo). The
// company information window keeps "NA" in an optional value left empty.
struct CompanyProfile
{
    QString name;
    QString address;
    QString contactNo;
    QString contactNo1;
    QString mobileNo;
    QString faxNo;
    QString emailId;
    QString webSite; // the drug-licence number

    // As loaded when the database was opened.
    static CompanyProfile of(const AppState &state);
    // As stored now. A missing row fails too: no report can be headed
    // without it.
    static Loaded<CompanyProfile> read(Database &db);
};

// The lines under the company's name: the address, then "Tel.: " and the
// contact number; then, each only when it holds a value other than "NA",
// ", " and the second contact number on the same line, and the lines
// "Mbl.: ", "Fax No.: ", "E-Mail : " and "DL No.: " with their values (the
// column WebSite holds the drug-licence number, as the company information
// window captions it). Lines are broken by CR LF.
QString companyAddressBlock(const CompanyProfile &company);

// The company's name in large bold type and its address block under it,
// both centred across the band, appended under what the band holds.
void companyHeader(Band &band, const CompanyProfile &company);
void companyHeader(Band &band, const AppState &state);

// The head of a printed document, in a new band of `report`: the company
// (companyHeader), a rule across under it and `title` centred under the
// rule. The band ends a little under the title, so a field placed at its
// height() starts the document's own lines.
Band &documentHeading(Report &report, const CompanyProfile &company, const QString &title);

// A caption in bold Arial 10 with its value beside it in plain type, one line
// of 300 twips at (x, y): the caption takes `captionWidth`, the value the
// rest of `width` less a gap of 100 twips at its right.
void addCaptionedField(Band &band, qreal x, qreal y, qreal width, qreal captionWidth,
                       const QString &caption, const QString &value);

} // namespace Print
