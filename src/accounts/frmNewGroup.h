#pragma once

#include <QString>
#include <QWidget>

struct AppState;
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
    const QString &picked() const { return m_picked; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void primaryChanged(const QString &text);
    void pick(int row);
    void save();
    void remove();
    void cancel();
    // Back to adding: "&Save", "E&xit", Delete hidden.
    void addMode();
    // After a save or a delete: an empty form for a new group, the list read
    // again.
    void startAgain();
    void sizeColumns();

    AppState &m_state;
    QString m_picked;
    QLineEdit *m_name;
    QLineEdit *m_alias;
    QComboBox *m_primary;
    QComboBox *m_under;
    QPushButton *m_delete;
    QPushButton *m_save;
    QPushButton *m_cancel;
    QTableWidget *m_grid;
};
