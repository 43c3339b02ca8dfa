#pragma once

#include <QObject>
#include <QString>

class FolderLists;
class QComboBox;
class QLabel;
class QListWidget;
class QTreeView;
class QWidget;

// The drive list `Drive1`, the folder list `Dir1` and the file list `File1`
// (FolderLists) through which a JPEG picture is chosen, and the box
// `Picture1` that shows it. The owning window lays the four controls out;
// this keeps them in step.
class PictureLists : public QObject
{
    Q_OBJECT
public:
    // Creates the controls as children of `window`, starting at the current
    // folder.
    explicit PictureLists(QWidget *window);

    QComboBox *drives() const;
    QTreeView *folders() const;
    QListWidget *files() const;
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
    FolderLists *m_lists;
    QLabel *m_picture;
};
