#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

class QWidget;

// F5 in a field opens the master window its values come from: the ledger
// accounts from the doctor box, the tax master from a tax type, a party's
// addresses from the bill-to box. The window is opened by its registered
// name through the window registry; a step of the caller's may first give
// the values handed to it (the party whose addresses to show). A disabled
// field opens nothing. Every other key stays with the field and the input
// filter.
class MasterLookup : public QObject
{
    Q_OBJECT
public:
    // The values handed to the window, asked for at each F5.
    using Values = std::function<QVariantMap()>;

    MasterLookup(QWidget *field, QString registryName, Values values);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_field;
    QString m_registryName;
    Values m_values;
};

// Marks `field` so that F5 released in it opens the window registered as
// `registryName`, handing it what `values` gives (nothing when empty).
// Marking a field again replaces its mark.
void markLookup(QWidget *field, const QString &registryName, MasterLookup::Values values = {});
