#pragma once

#include <QString>
#include <QWidget>

struct AppState;
struct AccountGroup;
class EntryForm;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The account groups: adds a group of the user's own, and changes or deletes
// one picked from the grid. The built-in groups are listed and stay as they
// are.
class frmNewGroup : public QWidget
{
    Q_OBJECT
public:
    explicit frmNewGroup(AppState &state, QWidget *parent = nullptr);

    // Refills the grid with every group.
    void ShowGrid();
    // Lists every group as a choice of parent.
    void loadGroup();
    // Empties the name, alias and parent; the primary choice stays.
    void blank();

    // The group picked for editing; empty while a new group is entered.
    QString picked() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void primaryChanged(const QString &text);
    void pick(int row);
    void setFields(const AccountGroup &group);
    void save();
    void remove();
    void cancel();
    // The buttons of the mode: adding shows "&Save" and "E&xit" with Delete
    // hidden; editing a picked group "&Update" and "&Cancel" with Delete.
    void showMode();
    // An empty form for a new group.
    void startAgain();
    void sizeColumns();

    AppState &m_state;
    QLineEdit *m_name;
    QLineEdit *m_alias;
    QComboBox *m_primary;
    QComboBox *m_under;
    QPushButton *m_delete;
    QPushButton *m_save;
    QPushButton *m_cancel;
    QTableWidget *m_grid;
    // Adding a group, or editing the one picked (its name the key); the
    // window is never only browsing.
    EntryForm *m_form;
};
