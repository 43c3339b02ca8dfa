/*
 * Lists the stored login ids and deletes the chosen one through UserAdmin. The constructor builds
 * the controls and fills the list; OK hands the selected id and the logged-in user's id to
 * deleteUser(), where the rules are checked, and shows what comes back.
 */
#include "shell/admin/FrmDeleteUser.h"

#include "core/AppState.h"
#include "widgets/Controls.h"
#include "widgets/WindowHelpers.h"
#include "shell/admin/UserAdmin.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

FrmDeleteUser::FrmDeleteUser(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_list(new QListWidget)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FrmDeleteUser"));
    setWindowTitle(QStringLiteral("Dialog Caption"));
    paintBackground(this, QColor(0xDE, 0xEA, 0xEF)); // grey, unlike the other windows
    resize(360, 220);

    m_list->setObjectName(QStringLiteral("List1"));
    QPushButton *ok = Controls::button("OKButton", QStringLiteral("&Ok"));
    QPushButton *exit = closeButton(this, "CancelButton");

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(exit);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);

    setTabOrder(m_list, ok);
    setTabOrder(ok, exit);
    setDefaultButton(this, ok);
    passEnterToDefaultButton(this);
    connect(ok, &QPushButton::clicked, this, &FrmDeleteUser::okClicked);

    fillList();
}

void FrmDeleteUser::fillList()
{
    // A failed read returns before clear(), so the list keeps the ids it had.
    const Loaded<QStringList> ids = UserAdmin(m_state.db()).userIds();
    if (!readOrShow(ids))
        return;
    m_list->clear();
    m_list->addItems(*ids);
}

void FrmDeleteUser::okClicked()
{
    const QList<QListWidgetItem *> chosen = m_list->selectedItems();
    // With nothing selected the id is empty, and deleteUser() answers that with a message before
    // it touches the database.
    const QString id = chosen.isEmpty() ? QString() : chosen.first()->text();
    const ActionResult result = UserAdmin(m_state.db()).deleteUser(id, m_state.CurrentUser);
    showResult(this, result);
    // Read again only after a deletion; a refusal leaves the selection where it was.
    if (result.done)
        fillList();
}
