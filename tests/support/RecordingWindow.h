#pragma once

#include "widgets/OpenedWithValues.h"

#include <QLatin1String>
#include <QList>
#include <QVariantMap>
#include <QWidget>

// A window registered in a test in place of the one a link opens: it takes
// the values named and notes the values of each opening, in order.
class RecordingWindow : public QWidget, public OpenedWithValues
{
public:
    RecordingWindow(QList<QLatin1String> taken, QList<QVariantMap> &opened)
        : m_taken(std::move(taken)), m_opened(opened)
    {
    }
    QList<QLatin1String> valuesTaken() const override { return m_taken; }
    void openWith(const QVariantMap &values) override { m_opened.append(values); }

private:
    QList<QLatin1String> m_taken;
    QList<QVariantMap> &m_opened;
};
