/*
 * Edits the bill terms as one plain text. The constructor loads the stored text into the editor as
 * its last step, and Update hands the whole text to BillTerms and shows the result.
 */
#include "shell/admin/FrmTC.h"

#include "core/AppState.h"
#include "widgets/Controls.h"
#include "widgets/WindowHelpers.h"
#include "shell/admin/BillTerms.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmTC::FrmTC(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_terms(new QPlainTextEdit)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FrmTC"));
    setWindowTitle(QStringLiteral("-::- Terms & Conditions For Bills -::-"));
    paintBackground(this);
    resize(659, 337);

    m_terms->setObjectName(QStringLiteral("TxtTC"));
    // Tab moves on to Update instead of typing a tab character, which the tab order below relies
    // on.
    m_terms->setTabChangesFocus(true);
    QPushButton *update = Controls::button("CmdUpdate", QStringLiteral("&Update"));
    QPushButton *exit = closeButton(this, "CmdExit");

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(update);
    buttons->addWidget(exit);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_terms);
    layout->addLayout(buttons);

    setTabOrder(m_terms, update);
    setTabOrder(update, exit);
    // The database is asked of m_state at each click, so the window holds no handle of its own
    // between saves.
    connect(update, &QPushButton::clicked, this,
            [this] { showResult(this, BillTerms(m_state.db()).save(m_terms->toPlainText())); });

    if (const Loaded<QString> stored = BillTerms(m_state.db()).load(); readOrShow(stored))
        m_terms->setPlainText(*stored);
}
