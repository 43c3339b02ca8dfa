#pragma once

#include "core/widgets/OpenedWithValues.h"
#include "enquiries/EnquiryPolicy.h"
#include "enquiries/EnquiryQuery.h"
#include "enquiries/PickList.h"

#include <QList>
#include <QWidget>

struct AppState;
class PagedList;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class PickTickModel;
class QVariant;

// The enquiry window: a summary or details list of stored documents under a
// period and up to six filters whose values are ticked in a pick list, its
// totals row, its export, and Enter or a double click opening the document
// behind a row. What it lists is its policy's; its kind is fixed when it is
// made, whatever an opener hands it later.
class EnquiryWindow : public QWidget, public OpenedWithValues
{
    Q_OBJECT
public:
    static constexpr int kSlots = 6;

    // `policy`: the window's first; a window with policies of several kinds
    // (the side bar's) takes the one of the kind its first opening hands it.
    EnquiryWindow(AppState &state, const EnquiryPolicy &policy, QWidget *parent = nullptr);

    QList<QLatin1String> valuesTaken() const override;
    void openWith(const QVariantMap &values) override;

    // The number of the option button selected.
    int option() const;
    const EnquiryPolicy &policy() const { return *m_policy; }
    const EnquiryLayout &layout() const { return m_layout; }
    EnquiryCriteria criteria() const;

    // "&Show": the list of the criteria under long work. False when nothing
    // started.
    bool showList();
    // The export of the list as shown.
    bool exportList();
    // The document behind the current row.
    void openCurrent();
    // The stock correction of the current row's batch.
    void correctStock();
    // The heading of the export.
    QString heading() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void setUp();
    void takePolicy(const EnquiryPolicy &policy);
    // A field of the current row of the list, as shown, and its row.
    QVariant currentField(int column) const;
    QList<FilterSlot> filterSlots() const;
    void setSlot(int i, const FilterSlot &slot);
    // The chosen values of slot i (its tick aside), shown in its box.
    void setChosen(int i, const FilterSlot &chosen);
    void showPickList(int i);
    void selectAll();
    void takeTicked();

    AppState &m_state;
    const EnquiryPolicy *m_policy;
    bool m_kindTaken = false;
    EnquiryLayout m_layout;
    EnquiryLayout m_shown; // the layout of the rows on show
    int m_activeFilter = 0;
    bool m_typing = false;
    bool m_filling = false;

    QList<QRadioButton *> m_options; // in the policy's order
    QList<QCheckBox *> m_switches;   // the policy's switches
    QCheckBox *m_dated = nullptr;
    QComboBox *m_dateCaption = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QPushButton *m_show = nullptr;
    QPushButton *m_print = nullptr;
    QList<QWidget *> m_slotBoxes;
    QList<QCheckBox *> m_checks;
    QList<QComboBox *> m_values;
    QList<FilterSlot> m_chosen = QList<FilterSlot>(kSlots); // per slot, its tick aside
    QLabel *m_title = nullptr;
    PagedList *m_list = nullptr;
    QFrame *m_pickFrame = nullptr;
    QCheckBox *m_selectAll = nullptr;
    PagedList *m_pickList = nullptr;
    PickTicks m_ticks;
    PickTickModel *m_pickTicks = nullptr;
    QPushButton *m_take = nullptr;
};
