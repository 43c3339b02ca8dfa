#include "widgets/FolderLists.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QListWidget>
#include <QSortFilterProxyModel>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeView>

FolderLists::FolderLists(QWidget *window, const QStringList &nameFilters,
                         const QString &startFolder)
    : QObject(window),
      m_nameFilters(nameFilters),
      m_drives(new QComboBox(window)),
      m_folders(new QTreeView(window)),
      m_files(new QListWidget(window)),
      m_folderModel(new QFileSystemModel(this)),
      m_sortedFolders(new QSortFilterProxyModel(this))
{
    m_drives->setObjectName(QStringLiteral("Drive1"));
    m_folders->setObjectName(QStringLiteral("Dir1"));
    m_files->setObjectName(QStringLiteral("File1"));

    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady())
            roots << volume.rootPath();
    }
    const QString startRoot = QStorageInfo(startFolder).rootPath();
    if (!roots.contains(startRoot))
        roots << startRoot;
    roots.removeDuplicates();
    roots.sort();
    m_drives->addItems(roots);
    m_drives->setCurrentIndex(int(roots.indexOf(startRoot)));

    // The folders are read in the background and shown by name.
    m_folderModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_sortedFolders->setSourceModel(m_folderModel);
    m_sortedFolders->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_sortedFolders->sort(0);
    m_folders->setModel(m_sortedFolders);
    for (int column = 1; column < m_folderModel->columnCount(); ++column)
        m_folders->hideColumn(column);
    m_folders->setHeaderHidden(true);

    // The chosen folder comes into sight again as each folder above it is
    // read and sorted.
    connect(m_folderModel, &QFileSystemModel::directoryLoaded, this, [this](const QString &path) {
        if (!m_reveal.startsWith(path))
            return;
        QTimer::singleShot(0, this, [this] {
            m_folders->scrollTo(m_folders->currentIndex(), QAbstractItemView::PositionAtCenter);
        });
    });
    connect(m_drives, &QComboBox::activated, this, &FolderLists::driveChosen);
    connect(m_folders->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FolderLists::folderChosen);
    connect(m_files, &QListWidget::currentTextChanged, this, [this](const QString &name) {
        if (!name.isEmpty())
            emit fileChosen(QDir(m_folder).filePath(name));
    });

    setFolder(startFolder);
}

QString FolderLists::folderPath(const QModelIndex &index) const
{
    return m_folderModel->filePath(m_sortedFolders->mapToSource(index));
}

QModelIndex FolderLists::folderIndex(const QString &path) const
{
    return m_sortedFolders->mapFromSource(m_folderModel->index(path));
}

void FolderLists::driveChosen(int index)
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

void FolderLists::folderChosen(const QModelIndex &current)
{
    if (!current.isValid())
        return;
    m_folder = folderPath(current);
    refreshFiles();
}

void FolderLists::refreshFiles()
{
    m_files->clear();
    m_files->addItems(
        QDir(m_folder).entryList(m_nameFilters, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

QString FolderLists::chosenFile() const
{
    const QListWidgetItem *chosen = m_files->currentItem();
    return chosen && chosen->isSelected() ? QDir(m_folder).filePath(chosen->text()) : QString();
}

void FolderLists::setFolder(const QString &path)
{
    const QString folder = QDir(path).absolutePath();
    m_folderModel->setRootPath(folder); // reads the folders down to it
    m_reveal = folder;
    m_folders->setRootIndex(folderIndex(QStorageInfo(folder).rootPath()));
    const QModelIndex index = folderIndex(folder);
    m_folders->expand(index);
    m_folders->setCurrentIndex(index);
    // Scrolling lays the whole tree out and sorts each level read so far
    // (tens of milliseconds on a full disk): a list not yet shown is
    // scrolled as its folders are read, once it shows (directoryLoaded).
    if (m_folders->isVisible())
        m_folders->scrollTo(index);
    folderChosen(index);
}
