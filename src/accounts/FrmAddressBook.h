#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

struct AppState;
class EntryForm;
class PagedList;
class QAbstractButton;
class QComboBox;
class QFrame;
class QModelIndex;
class QPushButton;
class QTimer;
class ReportPreview;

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
    // Reads the list of every company again, keeping its place.
    void ShowGrid();
    // Fills the fields from a company's 25 stored values; the next save
    // replaces that company.
    void showData(const QStringList &values);
    // Lists the companies of the search in the search panel.
    void ShowGrid1();

private:
    QWidget *field(int column) const { return m_fields.at(column); }
    QString fieldText(int column) const;
    void setFieldText(int column, const QString &text);
    void buildEntryArea();
    void buildSearchPanel();
    void fillPlaceLists();
    void pick(const QModelIndex &index);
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

    AppState &m_state;
    QList<QWidget *> m_fields; // in the table's column order
    QComboBox *m_cityBox;
    QComboBox *m_stateBox;
    QFrame *m_main;
    QFrame *m_buttons;
    PagedList *m_grid;
    QPushButton *m_update;
    QFrame *m_search;
    QComboBox *m_searchBy;
    QComboBox *m_searchData;
    PagedList *m_results;
    QTimer *m_searchDelay;
    QPointer<QAbstractButton> m_cancelBeforeSearch;
    QPointer<ReportPreview> m_preview;

    // The key is the stored name of the company being edited: while the
    // form is not adding and a key is kept, a save replaces that company;
    // otherwise it adds one.
    EntryForm *m_form;
    // The search of the result list: its kind and its text.
    QString m_searchKind;
    QString m_searchText;
};
