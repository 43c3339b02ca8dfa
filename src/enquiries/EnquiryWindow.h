#pragma once

#include "widgets/OpenedWithValues.h"
#include "widgets/ReportForm.h"
#include "enquiries/EnquiryPolicy.h"
#include "enquiries/EnquiryQuery.h"

#include <QList>

#include <memory>

struct AppState;

// The enquiry window: a summary or details list of stored documents under a
// period and up to six filters whose values are ticked in a pick list, its
// totals row, its export, and Enter or a double click opening the document
// behind a row (or, in the item enquiry, Enter correcting a batch's stock).
// What it lists is its policy's; its kind is fixed when it is made, whatever
// an opener hands it later.
class EnquiryWindow : public ReportForm, public OpenedWithValues
{
    Q_OBJECT
public:
    // `policy`: the window's first; a window with policies of several kinds
    // (the side bar's) takes the one of the kind its first opening hands it.
    EnquiryWindow(AppState &state, const EnquiryPolicy &policy, QWidget *parent = nullptr);

    QList<QLatin1String> valuesTaken() const override;
    void openWith(const QVariantMap &values) override;

    const EnquiryPolicy &policy() const;
    // The layout of the option chosen now.
    EnquiryLayout layout() const;

private:
    // What the description reads, made before the window and shared with it.
    struct Held;
    EnquiryWindow(AppState &state, std::shared_ptr<Held> held, QWidget *parent);
    static Description description(AppState &state, const std::shared_ptr<Held> &held);

    // "&Show": the list of the layout chosen.
    void showList();
    void openListed(int row, RowOpening::By by);
    void correctStock(int row);

    AppState &m_state;
    std::shared_ptr<Held> m_held;
    bool m_kindTaken = false;
};
