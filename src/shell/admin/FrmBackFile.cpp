/*
 * Builds the window for choosing the background picture and hands the choice on. PictureLists owns
 * the logic of drives, folders, files and preview; this window only arranges its widgets. A click
 * on Save passes the chosen file to the shared BackgroundPicture and shows the result.
 */
#include "shell/admin/FrmBackFile.h"

#include "core/AppState.h"
#include "widgets/Controls.h"
#include "widgets/WindowHelpers.h"
#include "shell/admin/BackgroundPicture.h"
#include "shell/admin/PictureLists.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

FrmBackFile::FrmBackFile(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_pictures(new PictureLists(this))
{
    // Closing the window deletes it, so no pointer to it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FrmBackFile"));
    setWindowTitle(QStringLiteral("-::- Back Groud Picture Setting -::-"));
    paintBackground(this);

    QPushButton *save = Controls::button("OKButton", QStringLiteral("&Save"));
    QPushButton *cancel = closeButton(this, "CancelButton", QStringLiteral("&Cancel"));

    auto *frame = new QGroupBox;
    auto *lists = new QVBoxLayout(frame);
    lists->addWidget(m_pictures->drives());
    auto *folderAndFiles = new QHBoxLayout;
    folderAndFiles->addWidget(m_pictures->folders());
    folderAndFiles->addWidget(m_pictures->files());
    lists->addLayout(folderAndFiles);
    m_pictures->picture()->setFixedSize(400, 220);
    lists->addWidget(m_pictures->picture());

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);

    // The tab order is set after the layouts are in place, because Qt accepts it only between
    // widgets of the same window.
    setTabOrder(m_pictures->drives(), m_pictures->folders());
    setTabOrder(m_pictures->folders(), m_pictures->files());
    setTabOrder(m_pictures->files(), save);
    setTabOrder(save, cancel);
    connect(save, &QPushButton::clicked, this, &FrmBackFile::saveClicked);
}

void FrmBackFile::saveClicked()
{
    // An empty AppFolder falls back to the current directory of the process, so the save is handed
    // a folder in either case.
    const QString folder = m_state.AppFolder.isEmpty() ? QDir::currentPath() : m_state.AppFolder;
    showResult(this, BackgroundPicture::instance().save(m_pictures->chosenFile(),
                                                  m_pictures->folderHasPictures(), folder));
}
