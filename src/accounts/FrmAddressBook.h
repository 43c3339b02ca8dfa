#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

struct AppState;
class QAbstractButton;
class QComboBox;
class QFrame;
class QPushButton;
class QTableWidget;
class QTimer;
class ReportPreview;
class Rows;

// The address book: companies with their addresses, registration numbers,
// contact persons and telephone numbers, listed, searched, changed and
// printed.
class FrmAddressBook : public QWidget
{
    Q_OBJECT
public:
    explicit FrmAddressBook(AppState &state, QWidget *parent = nullptr);

    // Empties the 25 fields and forgets the company being edited.
    void BlankMe();
    // Refills the list of every company.
    void ShowGrid();
    // Fills the fields from a company's 25 stored values.
    void showData(const QStringList &values);
    // Refills the result list of the search panel from the search.
    void ShowGrid1();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *field(int column) const { return m_fields.at(column); }
    QString fieldText(int column) const;
    void setFieldText(int column, const QString &text);
    void fillPlaceLists();
    void pick(int row);
    void add();
    void edit();
    void cancel();
    void save();
    void remove();
    void openSearch();
    void closeSearch();
    void chooseKind();
    void searchDataChanged();
    void printSearch();
    void showList(QTableWidget *grid, const Rows &rows);

    AppState &m_state;
    QList<QWidget *> m_fields; // in the table's column order
    QComboBox *m_cityBox;
    QComboBox *m_stateBox;
    QFrame *m_main;
    QFrame *m_buttons;
    QTableWidget *m_grid;
    QPushButton *m_update;
    QFrame *m_search;
    QComboBox *m_searchBy;
    QComboBox *m_searchData;
    QTableWidget *m_results;
    QTimer *m_searchDelay;
    QPointer<QAbstractButton> m_cancelBeforeSearch;
    QPointer<ReportPreview> m_preview;

    // -1 while the fields hold a new company, 0 while they hold a picked one;
    // the stored name of the company being edited (empty: the next save adds).
    int m_addMode = -1;
    QString m_editKey;
    // The search of the result list: its kind and its text.
    QString m_searchKind;
    QString m_searchText;
};
