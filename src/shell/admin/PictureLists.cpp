/*
 * Passes folder and file queries on to FolderLists and previews the chosen JPEG in a label.
 * Choosing a file draws the preview before fileChosen is emitted.
 */
#include "shell/admin/PictureLists.h"

#include "widgets/FolderLists.h"

#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>

PictureLists::PictureLists(QWidget *window)
    : QObject(window),
      m_lists(new FolderLists(window, {QStringLiteral("*.jpg")}, QDir::currentPath())),
      m_picture(new QLabel(window))
{
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFrameShape(QFrame::StyledPanel);
    connect(m_lists, &FolderLists::fileChosen, this, [this](const QString &path) {
        showPicture(path);
        emit fileChosen(path);
    });
}

QComboBox *PictureLists::drives() const
{
    return m_lists->drives();
}

QTreeView *PictureLists::folders() const
{
    return m_lists->folders();
}

QListWidget *PictureLists::files() const
{
    return m_lists->files();
}

QString PictureLists::folder() const
{
    return m_lists->folder();
}

QString PictureLists::chosenFile() const
{
    return m_lists->chosenFile();
}

bool PictureLists::folderHasPictures() const
{
    // Counts names that match *.jpg; a file that cannot be decoded counts too.
    return m_lists->files()->count() > 0;
}

void PictureLists::setFolder(const QString &folder)
{
    m_lists->setFolder(folder);
}

void PictureLists::showPicture(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // A camera's picture is decoded at the size of the preview, not in full:
    // the preview follows every arrow key in the file list.
    QSize room = m_picture->contentsRect().size();
    // Scaling is applied before the rotation, so for a picture lying on its side the room is
    // swapped too: 200 x 100 becomes 100 x 200. A turn of 270 degrees also contains this flag.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        room.transpose();
    const QSize stored = reader.size();
    // A 4000 x 3000 picture in a 200 x 100 room is decoded at 133 x 100; a smaller one keeps its
    // size.
    if (stored.isValid() && (stored.width() > room.width() || stored.height() > room.height()))
        reader.setScaledSize(stored.scaled(room, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    // Clearing keeps the previous picture from standing for an unreadable file.
    if (image.isNull()) {
        m_picture->clear();
        return;
    }
    m_picture->setPixmap(QPixmap::fromImage(image));
}
