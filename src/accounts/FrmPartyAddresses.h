#pragma once

#include <QDialog>
#include <QString>

struct AppState;
struct ShipToAddress;
class EntryForm;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

// The delivery addresses of one party, at most one per city: lists them, adds
// or replaces the address of a city and deletes one. A window of its own,
// centred on the screen; it picks nothing and hands nothing back.
class FrmPartyAddresses : public QDialog
{
    Q_OBJECT
public:
    // Shows the one ship-to window for `party` (trimmed): modal, returning
    // when it is closed, or without waiting, beside the window that opened
    // it. A window already open takes the new party and keeps its fields.
    // An empty party is refused with a message: false.
    static bool showFor(AppState &state, const QString &party, bool modal,
                        QWidget *opener = nullptr);
    // The open ship-to window, if any.
    static FrmPartyAddresses *openWindow();

    const QString &party() const { return m_party; }
    // Refills the grid with the party's addresses.
    void ShowGrid();

protected:
    bool event(QEvent *event) override;

private:
    FrmPartyAddresses(AppState &state, QWidget *parent);
    void setParty(const QString &party);
    void pick(int row);
    void add();
    void remove();
    void setFields(const ShipToAddress &address);
    void clearFields();
    void centreOnScreen();

    AppState &m_state;
    QString m_party;
    QLineEdit *m_city;
    QLineEdit *m_contactPerson;
    QLineEdit *m_contactNo;
    QPlainTextEdit *m_address;
    QTableWidget *m_grid;
    // The key is the city of the address picked.
    EntryForm *m_form;
    // The last read of the list failed and was shown: the list is read
    // again each time the window comes to the front, and the same failure
    // is not shown again (its box would bring the window back, and so on).
    bool m_listFailed = false;
};
