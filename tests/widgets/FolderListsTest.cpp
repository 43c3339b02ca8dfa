/*
 * Checks FolderLists against real temporary folders: the volume shown, the files listed, the file
 * chosen and a refresh. The tests read the list through a helper that keeps row order, so sorting
 * is checked along with content. The second test plays a user picking a volume that does not
 * exist.
 */
#include "widgets/FolderLists.h"
#include "support/ScriptedMessages.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

void write(const QString &path)
{
    QFile file(path);
    // A failed ASSERT leaves only this helper; the calling test goes on without the file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

QStringList listed(const FolderLists &lists)
{
    QStringList names;
    for (int row = 0; row < lists.files()->count(); ++row)
        names << lists.files()->item(row)->text();
    return names;
}

} // namespace

TEST(FolderLists, ListTheStartFolderOnItsVolumeAndItsFilesByPattern)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkdir("Sub");
    for (const char *name : {"b.txt", "a.TXT", "c.jpg"})
        write(folder.filePath(name));
    QWidget window;
    FolderLists every(&window, {}, folder.path());
    // The pattern ignores case, so *.txt also takes a.TXT.
    FolderLists texts(&window, {"*.txt"}, folder.path());
    EXPECT_EQ(every.folder(), folder.path());
    EXPECT_EQ(every.drives()->currentText(), QStorageInfo(folder.path()).rootPath());
    // The folder Sub is not listed, and a.TXT comes first although b.txt was written before it.
    EXPECT_EQ(listed(every), QStringList({"a.TXT", "b.txt", "c.jpg"}));
    EXPECT_EQ(listed(texts), QStringList({"a.TXT", "b.txt"}));
    EXPECT_EQ(every.chosenFile(), "");
    every.files()->setCurrentRow(2);
    EXPECT_EQ(every.chosenFile(), folder.filePath("c.jpg"));

    write(folder.filePath("d.txt"));
    texts.refreshFiles();
    EXPECT_EQ(listed(texts), QStringList({"a.TXT", "b.txt", "d.txt"}));
}

TEST(FolderLists, AVolumeThatCannotBeReadLeavesTheFolderAsItWasSilently)
{
    ScriptedMessages messages;
    QTemporaryDir folder;
    write(folder.filePath("kept.txt"));
    QWidget window;
    FolderLists lists(&window, {}, folder.path());
    lists.drives()->addItem("/no/such/volume");
    const int gone = lists.drives()->count() - 1;
    lists.drives()->setCurrentIndex(gone);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits it
    // by hand.
    emit lists.drives()->activated(gone);
    EXPECT_EQ(lists.folder(), folder.path());
    EXPECT_EQ(listed(lists), QStringList{"kept.txt"});
    EXPECT_TRUE(messages.shown().isEmpty());
}
