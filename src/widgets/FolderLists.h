#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QComboBox;
class QFileSystemModel;
class QListWidget;
class QModelIndex;
class QSortFilterProxyModel;
class QTreeView;
class QWidget;

// The drive list `Drive1` (the mounted volumes), the folder list `Dir1` (a
// folder tree of the chosen volume) and the file list `File1` (the files of
// the folder chosen in `Dir1`), kept in step. The owning window lays the
// three controls out.
//
// A volume that cannot be read leaves the folder list as it was, without a
// message.
class FolderLists : public QObject
{
    Q_OBJECT
public:
    // Creates the controls as children of `window`, showing `startFolder`.
    // The file list shows the files matching `nameFilters` ("*.jpg"), every
    // file when there are none.
    FolderLists(QWidget *window, const QStringList &nameFilters, const QString &startFolder);

    QComboBox *drives() const { return m_drives; }
    QTreeView *folders() const { return m_folders; }
    QListWidget *files() const { return m_files; }

    // The folder chosen in the folder list.
    QString folder() const { return m_folder; }
    // The full path of the file chosen in the file list; empty when none is.
    QString chosenFile() const;

    void setFolder(const QString &folder);
    // Reads the file list again (after a file was written into the folder).
    void refreshFiles();

signals:
    void fileChosen(const QString &path);

private:
    void driveChosen(int index);
    void folderChosen(const QModelIndex &current);
    QString folderPath(const QModelIndex &index) const;
    QModelIndex folderIndex(const QString &path) const;

    QStringList m_nameFilters;
    QComboBox *m_drives;
    QTreeView *m_folders;
    QListWidget *m_files;
    QFileSystemModel *m_folderModel;
    QSortFilterProxyModel *m_sortedFolders;
    QString m_folder;
    QString m_reveal; // the folder chosen last, kept in sight while the lists are read
};
