#include "shell/admin/PictureLists.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QStorageInfo>
#include <QTreeView>

namespace {
const QStringList kPattern = {QStringLiteral("*.jpg")};
}

PictureLists::PictureLists(QWidget *window)
    : QObject(window),
      m_drives(new QComboBox(window)),
      m_folders(new QTreeView(window)),
      m_files(new QListView(window)),
      m_picture(new QLabel(window)),
      m_folderModel(new QFileSystemModel(this)),
      m_fileModel(new QFileSystemModel(this))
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

    m_folderModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_folderModel->setRootPath(QDir::rootPath());
    m_folders->setModel(m_folderModel);
    for (int column = 1; column < m_folderModel->columnCount(); ++column)
        m_folders->hideColumn(column);
    m_folders->setHeaderHidden(true);

    m_fileModel->setFilter(QDir::Files);
    m_fileModel->setNameFilters(kPattern);
    m_fileModel->setNameFilterDisables(false);
    m_files->setModel(m_fileModel);

    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFrameShape(QFrame::StyledPanel);

    connect(m_drives, &QComboBox::activated, this, &PictureLists::driveChosen);
    connect(m_folders->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    m_files->setRootIndex(m_fileModel->setRootPath(m_folderModel->filePath(current)));
            });
    connect(m_files->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (!current.isValid())
                    return;
                const QString path = m_fileModel->filePath(current);
                showPicture(path);
                emit fileChosen(path);
            });

    setFolder(QDir::currentPath());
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

QString PictureLists::folder() const
{
    return m_fileModel->rootPath();
}

QString PictureLists::chosenFile() const
{
    const QModelIndex current = m_files->currentIndex();
    return current.isValid() && m_fileModel->rootPath() == m_fileModel->filePath(current.parent())
        ? m_fileModel->filePath(current)
        : QString();
}

bool PictureLists::folderHasPictures() const
{
    return !QDir(folder()).entryList(kPattern, QDir::Files).isEmpty();
}

void PictureLists::setFolder(const QString &path)
{
    const QString folder = QDir(path).absolutePath();
    const QModelIndex index = m_folderModel->index(folder);
    m_folders->setRootIndex(m_folderModel->index(QStorageInfo(folder).rootPath()));
    m_folders->expand(index);
    m_folders->setCurrentIndex(index);
    m_folders->scrollTo(index);
    m_files->setRootIndex(m_fileModel->setRootPath(folder));
}

void PictureLists::showPicture(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        m_picture->clear();
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    const QSize room = m_picture->contentsRect().size();
    if (pixmap.width() > room.width() || pixmap.height() > room.height())
        pixmap = pixmap.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_picture->setPixmap(pixmap);
}
