#include "shell/admin/PictureLists.h"

#include "core/Database.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QSortFilterProxyModel>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeView>

namespace {
const QStringList kPattern = {QStringLiteral("*.jpg")};

QStringList pictures(const QString &folder)
{
    return QDir(folder).entryList(kPattern, QDir::Files, QDir::Name | QDir::IgnoreCase);
}
} // namespace

PictureLists::PictureLists(QWidget *window)
    : QObject(window),
      m_drives(new QComboBox(window)),
      m_folders(new QTreeView(window)),
      m_files(new QListWidget(window)),
      m_picture(new QLabel(window)),
      m_folderModel(new QFileSystemModel(this)),
      m_sortedFolders(new QSortFilterProxyModel(this))
{
    m_drives->setObjectName(QStringLiteral("Drive1"));
    m_folders->setObjectName(QStringLiteral("Dir1"));
    m_files->setObjectName(QStringLiteral("File1"));
    m_picture->setObjectName(QStringLiteral("Picture1"));

    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady())
            roots << volume.rootPath();
    }
    const QString currentRoot = QStorageInfo(QDir::currentPath()).rootPath();
    if (!roots.contains(currentRoot))
        roots << currentRoot;
    roots.removeDuplicates();
    roots.sort();
    m_drives->addItems(roots);
    m_drives->setCurrentIndex(int(roots.indexOf(currentRoot)));

    // The folders are read in the background and shown by name.
    m_folderModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_sortedFolders->setSourceModel(m_folderModel);
    m_sortedFolders->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_sortedFolders->sort(0);
    m_folders->setModel(m_sortedFolders);
    for (int column = 1; column < m_folderModel->columnCount(); ++column)
        m_folders->hideColumn(column);
    m_folders->setHeaderHidden(true);

    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFrameShape(QFrame::StyledPanel);

    // The chosen folder comes into sight again as each folder above it is
    // read and sorted.
    connect(m_folderModel, &QFileSystemModel::directoryLoaded, this, [this](const QString &path) {
        if (!m_reveal.startsWith(path))
            return;
        QTimer::singleShot(0, this, [this] {
            m_folders->scrollTo(m_folders->currentIndex(), QAbstractItemView::PositionAtCenter);
        });
    });
    connect(m_drives, &QComboBox::activated, this, &PictureLists::driveChosen);
    connect(m_folders->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &PictureLists::folderChosen);
    connect(m_files, &QListWidget::currentTextChanged, this, [this](const QString &name) {
        if (name.isEmpty())
            return;
        const QString path = QDir(m_folder).filePath(name);
        showPicture(path);
        emit fileChosen(path);
    });

    setFolder(QDir::currentPath());
}

QString PictureLists::folderPath(const QModelIndex &index) const
{
    return m_folderModel->filePath(m_sortedFolders->mapToSource(index));
}

QModelIndex PictureLists::folderIndex(const QString &path) const
{
    return m_sortedFolders->mapFromSource(m_folderModel->index(path));
}

void PictureLists::driveChosen(int index)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString root = m_drives->itemText(index);
    const QString current = QDir::currentPath();
    // The current folder when it lies on that drive, else the drive's top.
    const QString target = QStorageInfo(current).rootPath() == root ? current : root;
    if (QDir(target).isReadable())
        setFolder(target);
    QApplication::restoreOverrideCursor();
}

void PictureLists::folderChosen(const QModelIndex &current)
{
    if (!current.isValid())
        return;
    m_folder = folderPath(current);
    m_files->clear();
    m_files->addItems(pictures(m_folder));
}

QString PictureLists::folder() const
{
    return m_folder;
}

QString PictureLists::chosenFile() const
{
    const QListWidgetItem *chosen = m_files->currentItem();
    return chosen && chosen->isSelected() ? QDir(m_folder).filePath(chosen->text()) : QString();
}

bool PictureLists::folderHasPictures() const
{
    return m_files->count() > 0;
}

void PictureLists::setFolder(const QString &path)
{
    const QString folder = QDir(path).absolutePath();
    m_folderModel->setRootPath(folder); // reads the folders down to it
    m_reveal = folder;
    m_folders->setRootIndex(folderIndex(QStorageInfo(folder).rootPath()));
    const QModelIndex index = folderIndex(folder);
    m_folders->expand(index);
    m_folders->setCurrentIndex(index);
    m_folders->scrollTo(index);
    folderChosen(index);
}

void PictureLists::showPicture(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // A camera's picture is decoded at the size of the preview, not in full:
    // the preview follows every arrow key in the file list.
    QSize room = m_picture->contentsRect().size();
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        room.transpose();
    const QSize stored = reader.size();
    if (stored.isValid() && (stored.width() > room.width() || stored.height() > room.height()))
        reader.setScaledSize(stored.scaled(room, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull()) {
        m_picture->clear();
        return;
    }
    m_picture->setPixmap(QPixmap::fromImage(image));
}
