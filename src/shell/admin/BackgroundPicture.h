#pragma once

#include "core/ActionResult.h"
#include "core/Loaded.h"

#include <QObject>
#include <QString>

// The picture behind the child windows of the main window: back.jpg in the
// data folder. Choosing a new one copies it there and announces it, so the
// main window can show it at once:
//     connect(&BackgroundPicture::instance(), &BackgroundPicture::changed, ...)
class BackgroundPicture : public QObject
{
    Q_OBJECT
public:
    static BackgroundPicture &instance();

    // <folder>/back.jpg
    static QString path(const QString &folder);

    // Copies `source` over back.jpg of `folder`. The old picture stays until
    // the new one is written whole. Emits changed() on success.
    Done install(const QString &source, const QString &folder);

    // The Save of the picture window: `chosen` is the file picked in the
    // list (empty when none), `listHasFiles` whether the list offers any.
    ActionResult save(const QString &chosen, bool listHasFiles, const QString &folder);

signals:
    void changed(const QString &path);
};
