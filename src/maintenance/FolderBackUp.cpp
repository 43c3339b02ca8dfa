/*
 * Settles where a back-up copy goes and whether it may be taken: the path is built in one place,
 * so the test for an existing copy and the copying itself look at the same file.
 */
#include "maintenance/FolderBackUp.h"

#include <QDir>
#include <QFileInfo>

QString FolderBackUp::targetIn(const QString &folder)
{
    return QDir(folder).filePath(fileName());
}

ActionResult FolderBackUp::check(const QString &folder)
{
    if (QFileInfo::exists(targetIn(folder)))
        return ActionResult::refused(QStringLiteral("Warning! Warning! Warning!\n"
                                                    "A backup file is already exist in the "
                                                    "target folder."),
                                     {}, MessageKind::Plain);
    return ActionResult::succeeded();
}

ActionResult FolderBackUp::taken()
{
    return ActionResult::succeeded(QStringLiteral("Backup successfully taken"));
}
