#pragma once

#include <QObject>
#include <QString>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QModelIndex;
class QSortFilterProxyModel;
class QTreeView;
class QWidget;

// The drive list `Drive1`, the folder list `Dir1` and the file list `File1`
// through which a JPEG picture is chosen, and the box `Picture1` that shows
// it. The owning window lays the four controls out; this keeps them in step.
class PictureLists : public QObject
{
    Q_OBJECT
public:
    // Creates the controls as children of `window`, starting at the current
    // folder.
    explicit PictureLists(QWidget *window);

    QComboBox *drives() const { return m_drives; }
    QTreeView *folders() const { return m_folders; }
    QListWidget *files() const { return m_files; }
    QLabel *picture() const { return m_picture; }

    QString folder() const;
    // The full path of the chosen file; empty when none is chosen.
    QString chosenFile() const;
    // Whether the folder holds any file the list offers.
    bool folderHasPictures() const;

    void setFolder(const QString &folder);
    // Shows a picture in the box, made smaller to fit when it is larger;
    // the box stays empty when the file cannot be read as a picture.
    void showPicture(const QString &path);

signals:
    void fileChosen(const QString &path);

private:
    void driveChosen(int index);
    void folderChosen(const QModelIndex &current);
    QString folderPath(const QModelIndex &index) const;
    QModelIndex folderIndex(const QString &path) const;

    QComboBox *m_drives;
    QTreeView *m_folders;
    QListWidget *m_files;
    QLabel *m_picture;
    QFileSystemModel *m_folderModel;
    QSortFilterProxyModel *m_sortedFolders;
    QString m_folder;
    QString m_reveal; // the folder chosen last, kept in sight while the lists are read
};
