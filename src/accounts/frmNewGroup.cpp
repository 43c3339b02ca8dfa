/*
 * Lets the user add, change and delete account groups in one small window with the existing groups
 * in a grid below the fields. The EntryForm holds the mode, adding or editing, and the name of the
 * group being edited; the buttons follow its mode signal. Picking a row reads the group afresh
 * from the store, fills the fields and switches to editing. Save and delete pass the store's
 * result to the EntryForm, and a finished one leads back to an empty form for a new group.
 */
#include "accounts/frmNewGroup.h"

#include "accounts/AccountGroupStore.h"
#include "core/AccountGroups.h"
#include "core/AppState.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/EntryForm.h"
#include "widgets/InputFilter.h"
#include "widgets/RowOpening.h"
#include "widgets/WindowHelpers.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kYes = QStringLiteral("Yes");

} // namespace

// The EntryForm is given blank() and ShowGrid() to call, and both use the widgets. It is declared
// last in the class, so it is created after the widgets those two functions touch.
frmNewGroup::frmNewGroup(AppState &state, QWidget *parent)
    : QWidget(parent),
      m_state(state),
      m_name(Controls::lineEdit("txtgName")),
      m_alias(Controls::lineEdit("txtAlias")),
      m_primary(Controls::typedCombo("Combo1")),
      m_under(Controls::typedCombo("cmbUnder")),
      m_delete(Controls::button("cmdDeldete", QStringLiteral("&Delete"))),
      m_save(Controls::button("cmdSave", QStringLiteral("&Save"))),
      m_cancel(Controls::button("cmdCancel", QStringLiteral("E&xit"))),
      m_grid(new QTableWidget),
      m_form(new EntryForm(this, {[this] { blank(); }, [this] { ShowGrid(); }, {}}))
{
    setObjectName(QStringLiteral("frmNewGroup"));
    setWindowTitle(QStringLiteral("New Group"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    paintBackground(this);
    setFixedToolWindow(this, 8385, 7965);

    m_grid->setObjectName(QStringLiteral("Grid"));

    QFont bold = m_primary->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    m_primary->setFont(bold);
    m_primary->addItems({kYes, QStringLiteral("No")});
    // The names may hold an apostrophe: every value is bound, never quoted.
    for (QWidget *field : {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_alias),
                           static_cast<QWidget *>(m_primary), static_cast<QWidget *>(m_under)})
        InputFilter::keepApostrophe(field);

    auto *frame = new QGroupBox;
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Group Name  :"), m_name);
    form->addRow(QStringLiteral("(alias)      :"), m_alias);
    form->addRow(QStringLiteral("Primary Group :"), m_primary);
    form->addRow(QStringLiteral("Under    :"), m_under);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_delete);
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addLayout(form);
    frameLayout->addLayout(buttons);

    m_grid->setColumnCount(4);
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Alias"), QStringLiteral("Primary"),
         QStringLiteral("Under Group")});
    // The header items exist only once the labels have been set; before that this call would
    // return a null pointer.
    m_grid->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ClassFlexGrid::setPickList(m_grid);
    ClassFlexGrid::setOneLineRows(m_grid);

    // The widgets were made without a parent. Putting them into layouts that belong to the window
    // gives them one, and with it an owner that deletes them.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(m_grid, 1);

    // Qt needs both widgets of a pair to be in the same window, so the order is set after the
    // layouts are in place. Each call continues from the widget the last one ended with; a new
    // field has to be linked in on both sides.
    setTabOrder(m_name, m_alias);
    setTabOrder(m_alias, m_primary);
    setTabOrder(m_primary, m_under);
    setTabOrder(m_under, m_delete);
    setTabOrder(m_delete, m_save);
    setTabOrder(m_save, m_cancel);
    setTabOrder(m_cancel, m_grid);

    connect(m_primary, &QComboBox::currentTextChanged, this, &frmNewGroup::primaryChanged);
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) { pick(row); });
    // Enter on a row does the same as a click on it, through the same pick().
    connect(RowOpening::of(m_grid, {RowOpening::By::Enter}), &RowOpening::opened, this,
            [this](const QModelIndex &index) { pick(index.row()); });
    connect(m_save, &QPushButton::clicked, this, &frmNewGroup::save);
    connect(m_delete, &QPushButton::clicked, this, &frmNewGroup::remove);
    connect(m_cancel, &QPushButton::clicked, this, &frmNewGroup::cancel);

    // Connected before startAdd() below, so that a mode change signalled there already sets the
    // buttons.
    connect(m_form, &EntryForm::modeChanged, this, &frmNewGroup::showMode);

    m_primary->setCurrentText(kYes);
    // The combo signals only a change of text, and it may show "Yes" already. The direct call
    // makes sure the parent box starts out empty and disabled.
    primaryChanged(kYes);
    ShowGrid();
    m_form->startAdd();
}

QString frmNewGroup::picked() const
{
    return m_form->key().toString();
}

void frmNewGroup::showEvent(QShowEvent *event)
{
    // The viewport gets its real width when the window is laid out for showing, so the widths
    // worked out in the constructor are replaced here.
    QWidget::showEvent(event);
    sizeColumns();
}

void frmNewGroup::sizeColumns()
{
    // A third, an eighth, a 7.6th and a third of the grid's width.
    const double width = m_grid->viewport()->width();
    // With a viewport 600 wide the columns get 200, 75, 79 and 200, together 554, so some room
    // stays free on the right.
    m_grid->setColumnWidth(0, qRound(width / 3));
    m_grid->setColumnWidth(1, qRound(width / 8));
    m_grid->setColumnWidth(2, qRound(width / 7.6));
    m_grid->setColumnWidth(3, qRound(width / 3));
}

void frmNewGroup::ShowGrid()
{
    const Rows groups = AccountGroupStore(m_state.db()).groups();
    // After a failed read the grid is not refilled and keeps the rows it had.
    if (groups.ok())
        ClassFlexGrid::fillGrid(m_grid, groups);
    else
        showReadFailure(QStringLiteral("The account groups could not be listed.\n\n")
                        + groups.error());
    // New rows can bring up a scroll bar, which narrows the viewport the widths are taken from.
    sizeColumns();
}

// Adds to whatever the box holds, so the caller has to clear it first or the names would appear
// twice. A failed read adds nothing.
void frmNewGroup::loadGroup()
{
    if (const auto groups = AccountGroups::allGroups(m_state.db()); readOrShow(groups))
        m_under->addItems(*groups);
}

void frmNewGroup::blank()
{
    m_name->clear();
    m_alias->clear();
    m_under->setCurrentIndex(-1);
    // Needed besides the index: a typed text can stand in the box while the index is already -1,
    // and setting -1 again would then leave it there.
    m_under->clearEditText();
}

// Runs on each change of the text, also while typing. Only the exact text "Yes" counts as primary,
// so "Ye" already opens the parent box and a lower-case "yes" does so too.
void frmNewGroup::primaryChanged(const QString &text)
{
    if (text == kYes) {
        m_under->clear();
        m_under->setEnabled(false);
        return;
    }
    // The parents are listed once when the group stops being primary; typing
    // on in the box keeps them.
    if (!m_under->isEnabled() || m_under->count() == 0) {
        // Also reached when the box is enabled but empty, so a list that could not be read is
        // tried again at the next change.
        m_under->clear();
        m_under->setEnabled(true);
        loadGroup();
        // Qt selects the first entry added to an empty combo. This takes the selection back, so
        // that no parent appears chosen by itself.
        m_under->setCurrentIndex(-1);
        m_under->clearEditText();
    }
}

// Shows the group of a row, read by its name (the list's first column) as it
// is stored, for editing. A group no longer stored is not shown.
void frmNewGroup::pick(int row)
{
    // An invalid model index has row -1, and the grid may have no rows at all.
    if (row < 0 || row >= m_grid->rowCount())
        return;
    const QString name = ClassFlexGrid::cellText(m_grid, row, 0);
    const auto stored = AccountGroupStore(m_state.db()).find(name);
    if (!readOrShow(stored) || !stored->has_value())
        return;
    setFields(**stored);
    // The name as listed becomes the key. The name field can then be edited, and save() still
    // knows which group is meant.
    m_form->picked(name, EntryForm::PickWhileAdding::Edit);
}

void frmNewGroup::setFields(const AccountGroup &group)
{
    m_name->setText(group.name);
    m_alias->setText(group.alias);
    // The primary choice runs its switch before the parent is shown.
    m_primary->setCurrentText(group.primary);
    // An editable combo takes the text even if its list has no such entry, so the stored parent is
    // shown when the list could not be read.
    m_under->setCurrentText(group.under);
}

void frmNewGroup::showMode()
{
    const bool editing = m_form->isEditing();
    m_save->setText(editing ? QStringLiteral("&Update") : QStringLiteral("&Save"));
    m_delete->setVisible(editing);
    m_cancel->setText(editing ? QStringLiteral("&Cancel") : QStringLiteral("E&xit"));
}

void frmNewGroup::save()
{
    // An empty picked() tells the store that this is a new group. The texts go over as typed; the
    // result says whether they were accepted.
    const ActionResult result = AccountGroupStore(m_state.db())
                                    .save(picked(), {m_name->text(), m_alias->text(),
                                                     m_primary->currentText(),
                                                     m_under->currentText()});
    // Unless the form reports the save as finished, the fields are left alone here and can be
    // corrected.
    if (m_form->finish(result))
        startAgain();
}

void frmNewGroup::remove()
{
    AccountGroupStore store(m_state.db());
    // Asked before the question, so the user does not confirm a delete that would then be refused.
    const ActionResult check = store.checkDelete(m_name->text());
    if (!check.done) {
        showResult(this, check);
        return;
    }
    if (!Messages::askYesNo(QStringLiteral("Want to Delete Group?")))
        return;
    if (m_form->finish(store.remove(m_name->text())))
        startAgain();
}

void frmNewGroup::startAgain()
{
    m_form->startAdd();
    m_name->setFocus();
}

// Decides by the same mode as the button's caption: "Cancel" gives up the edit and returns to an
// empty form, "Exit" closes the window.
void frmNewGroup::cancel()
{
    if (m_form->isEditing())
        m_form->startAdd();
    else
        closeWindow(this);
}
