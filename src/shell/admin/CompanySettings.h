#pragma once

#include "core/ActionResult.h"
#include "core/CompanyType.h"
#include "core/Loaded.h"

#include <QString>

#include <array>

struct AppState;

// How one kind of document is numbered: the mode chosen, and the prefix and
// starting number as the boxes show them.
enum class NumberingMode { None, Auto, Manual };

struct NumberingEntry
{
    NumberingMode mode = NumberingMode::None;
    QString prefix;
    QString start;
};

// The kinds, in the order the save checks them.
enum NumberingKind {
    ItemCodes,
    TaxInvoices,
    RetailInvoices,
    Estimates,
    Quotations,
    SaleOrders,
    PurchaseOrders,
    Purchases,
    NumberingKindCount
};

// One kind: its row of the window (object names and captions) and the
// numbering series of settings it shows (DocumentKinds::seriesNamed, which
// names its mode, prefix and start columns). Every kind but the item codes
// stores its starting number less one.
struct NumberingKindInfo
{
    const char *modeLabel;
    const char *autoOption;
    const char *manualOption;
    const char *prefixLabel;
    const char *prefixBox;
    const char *startBox;
    const char *series;
    const char *refusal; // shown when an AUTO start is not a number above 0
    bool storedLessOne;
    bool shown; // the rows after the retail invoices stay hidden
};

// The company profile and the numbering settings as the company information
// window shows them: texts as in the boxes, untrimmed.
struct CompanyForm
{
    QString companyName;
    QString contactNo;
    QString contactNo1; // WhatsApp number
    QString mobileNo;
    QString faxNo;
    QString emailId;
    QString webSite; // the drug-licence number
    QString address;
    QString logoPath; // the stored picture, or the one chosen since; "NA" or empty for none
    CompanyType type = CompanyType::None;
    std::array<NumberingEntry, NumberingKindCount> numbering;
};

// Loads and saves the one companyinfo row and the one settings row. The save
// checks both halves first, then writes both rows in one transaction and
// keeps the issue-slip counter; only after the commit does it set the
// business mode and the item numbering mode of the running program.
class CompanySettings
{
public:
    explicit CompanySettings(AppState &state) : m_state(state) {}

    static const NumberingKindInfo &kind(int kind);

    // An empty form (no type, no mode) when the rows are missing.
    Loaded<CompanyForm> load();

    // On success `form` becomes what the boxes show afterwards: empty
    // optional texts read "NA", a MANUAL kind a blank prefix and start "0".
    // A refusal or a failure leaves the form, the database and the state as
    // they were.
    ActionResult save(CompanyForm &form);

private:
    AppState &m_state;
};
