/*
 * Lists matching patients under the patient box while the user types there. The base list gets two
 * callbacks, one that builds the query from the typed text and one that reads m_typing to tell
 * whether typing is under way. typingStarts must run when the box takes the focus, as it both sets
 * that flag and places the list.
 */
#include "sales/PatientPickList.h"

#include "widgets/ClassFlexGrid.h"
#include "sales/SaleBillLookUps.h"

#include <QLineEdit>

namespace {

const QStringList kCaptions{"Sr.", "Name", "Age", "Mobile", "Address", "Due"};
const QList<int> kWidths{500, 3200, 800, 1500, 3200, 1000};
constexpr int kWidth = 11000;
constexpr int kHeight = 5000;

} // namespace

PatientPickList::PatientPickList(Database &db, QLineEdit *patient, QWidget *panel)
    : TypeAheadList(
          db, patient,
          [](const QString &typed) {
              return Query{SaleBillLookUps::patientSearchSql(),
                           SaleBillLookUps::patientSearchValues(typed)};
          },
          [this] { return m_typing; }, panel),
      m_patient(patient)
{
    setObjectName(QStringLiteral("patientListView"));
    list()->setCaptions(kCaptions);
    list()->setRowNumberColumn(0);
    // Each listing lays the columns out afresh.
    connect(list(), &QAbstractItemModel::modelReset, this, [this] { setColumnWidths(kWidths); });
}

void PatientPickList::typingStarts()
{
    m_typing = true;
    QWidget *panel = parentWidget();
    // mapTo needs the panel to be an ancestor of the patient box.
    const QPoint under = m_patient->mapTo(panel, QPoint(0, m_patient->height()));
    const int width = qMin(ClassFlexGrid::twipsToPixels(panel, kWidth), panel->width());
    const int height = qMin(ClassFlexGrid::twipsToPixels(panel, kHeight, Qt::Vertical),
                            panel->height() - under.y());
    // The width was capped at the panel's first, so the upper bound here cannot fall below 0; a
    // box near the right edge shifts the list left.
    setGeometry(qBound(0, under.x(), panel->width() - width), under.y(), width, height);
}
