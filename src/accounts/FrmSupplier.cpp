/*
 * Maintains the suppliers in one window: entry fields at the top, a row of buttons, and a paged
 * list below. Picking a row reads the supplier by name, fills the fields and makes the name the
 * key of the entry form. Saving passes the typed fields, the adding flag and that key to the
 * database class, then reads the supplier again to show what was stored. The form calls back to
 * empty the fields, refresh the list and switch the field frame on or off. Printing loads a report
 * and opens it in a preview.
 */
#include "accounts/FrmSupplier.h"

#include "accounts/SupplierMaster.h"
#include "core/AppState.h"
#include "core/Messages.h"
#include "core/SafeText.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/EntryForm.h"
#include "widgets/PagedList.h"
#include "widgets/ReportPreview.h"
#include "widgets/RowOpening.h"
#include "widgets/WindowHelpers.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kAddressLength = 255;

// The constructor refers to these columns by position: it aligns the amounts by index and builds
// one share of the width for each of the nine captions. A change here has to be carried through to
// both.
const QStringList kSupplierCaptions{
    QStringLiteral("Sr. No."), QStringLiteral("Supplier Name"), QStringLiteral("Contact No."),
    QStringLiteral("Contact Person"), QStringLiteral("TIN No"), QStringLiteral("Address"),
    QStringLiteral("Remarks"), QStringLiteral("Pur. Limit"), QStringLiteral("Op. Bal.")};

QLabel *fieldLabel(const QString &text, QWidget *buddy)
{
    QLabel *label = Controls::caption(text, buddy);
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    label->setFont(bold);
    label->setContentsMargins(6, 0, 6, 0);
    label->setMinimumWidth(120);
    return label;
}

} // namespace

// The purchase limit and the opening balance are plain text boxes, and both travel as text in
// SupplierFields without being converted in this window. The entry form comes after the frame and
// the list because its callbacks use them.
FrmSupplier::FrmSupplier(AppState &state, QWidget *parent)
    : QWidget(parent),
      m_state(state),
      m_frame(new QGroupBox(QStringLiteral("Supplier's Information"))),
      m_name(Controls::lineEdit("TxtName", 50)),
      m_contactPerson(Controls::lineEdit("TxtContactPerson", 50)),
      m_address(new QPlainTextEdit),
      m_contactNo(Controls::lineEdit("TxtContactNo", 50)),
      m_tinNo(Controls::lineEdit("TxtTINNo", 20)),
      m_purchaseLimit(Controls::lineEdit("TxtPurchaseLimit", 20)),
      m_openingBalance(Controls::lineEdit("TxtOpeningBalance", 255)),
      m_remarks(Controls::lineEdit("TxtRemarks", 255)),
      m_save(Controls::button("CmdSave", QStringLiteral("&Update"))),
      m_list(new PagedList(state.db())),
      m_form(new EntryForm(this, {[this] { BlankField(); }, [this] { ShowGrid(); },
                                  [this](bool editing) { m_frame->setEnabled(editing); }}))
{
    setObjectName(QStringLiteral("FrmSupplier"));
    setWindowTitle(QStringLiteral("-::- Supplier Section -::-"));
    setFixedToolWindow(this, 13575, 9045);
    paintBackground(this, ClassFlexGrid::fromBgr(0xEFEADE));

    m_frame->setObjectName(QStringLiteral("FramSupplier"));
    m_address->setObjectName(QStringLiteral("TxtAddress"));
    m_address->setTabChangesFocus(true);
    setMaxLength(m_address, kAddressLength);

    auto *fields = new QGridLayout(m_frame);
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(4);
    fields->addWidget(fieldLabel(QStringLiteral("Name"), m_name), 0, 0);
    fields->addWidget(m_name, 0, 1);
    fields->addWidget(fieldLabel(QStringLiteral("Contact Person"), m_contactPerson), 1, 0);
    fields->addWidget(m_contactPerson, 1, 1);
    // The address and its label cover rows 2 to 4, level with the purchase limit, the opening
    // balance and the remarks on the right. Column 2 stays empty as a gap.
    fields->addWidget(fieldLabel(QStringLiteral("Address"), m_address), 2, 0, 3, 1);
    fields->addWidget(m_address, 2, 1, 3, 1);
    fields->addWidget(fieldLabel(QStringLiteral("Contact No."), m_contactNo), 0, 3);
    fields->addWidget(m_contactNo, 0, 4);
    fields->addWidget(fieldLabel(QStringLiteral("TIN No."), m_tinNo), 1, 3);
    fields->addWidget(m_tinNo, 1, 4);
    fields->addWidget(fieldLabel(QStringLiteral("Purchase Limit"), m_purchaseLimit), 2, 3);
    fields->addWidget(m_purchaseLimit, 2, 4);
    fields->addWidget(fieldLabel(QStringLiteral("Opening Balance"), m_openingBalance), 3, 3);
    fields->addWidget(m_openingBalance, 3, 4);
    fields->addWidget(fieldLabel(QStringLiteral("Remarks"), m_remarks), 4, 3);
    fields->addWidget(m_remarks, 4, 4);
    fields->setColumnMinimumWidth(2, 24);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(4, 1);

    QPushButton *add = Controls::button("CmdAdd", QStringLiteral("&Add"));
    QPushButton *edit = Controls::button("CmdEdit", QStringLiteral("&Edit"));
    QPushButton *cancel = Controls::button("CmdCancel", QStringLiteral("&Cancel"));
    QPushButton *remove = Controls::button("CmdDelete", QStringLiteral("&Delete"));
    QPushButton *print = Controls::button("CmdPrint", QStringLiteral("&Print"));
    QPushButton *exit = Controls::button("CmdExit", QStringLiteral("E&xit"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *push : {add, edit, cancel, m_save, remove, print, exit}) {
        push->setMinimumWidth(90);
        buttons->addWidget(push);
    }
    buttons->addStretch();

    // The suppliers in the order the table keeps them, each picked by its
    // name; the two amounts on the right.
    m_list->setObjectName(QStringLiteral("MSGrid"));
    PagedListModel *suppliers = m_list->list();
    suppliers->setCaptions(kSupplierCaptions);
    // pick() gets the supplier's name back from this column, so it must match the place of the
    // name in listQuery().
    suppliers->setKeyColumn(SupplierMaster::kListKeyColumn);
    // Counted from 0, columns 7 and 8 are the purchase limit and the opening balance.
    for (int c = 0; c < kSupplierCaptions.size(); ++c)
        suppliers->setColumnAlignment(c, (c >= 7 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    suppliers->setWholeOrder(true); // by rowid
    suppliers->setQuery(SupplierMaster::listQuery());
    m_list->list()->setRowNumberColumn(0);
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // As wide as the window allows; as high as what the fields leave.
    m_list->setFixedWidth(ClassFlexGrid::twipsToPixels(m_list, 13215, Qt::Horizontal));
    // Of the width, the number takes a seventeenth, each text an eighth, the
    // purchase limit two fifteenths and "Op. Bal." the rest; each at least as
    // wide as its caption.
    QList<double> shares{1 / 17.0};
    // Columns 1 to 6, from the supplier's name to the remarks. The divisor has to be a
    // floating-point number, as 1 / 8 in integers is 0.
    for (int c = 1; c <= 6; ++c)
        shares << 1 / 8.0;
    shares << 1 / 7.5;
    double taken = 0;
    for (double share : shares)
        taken += share;
    // The last share is whatever is left, so the nine add up to 1: 1/17 + 6/8 + 1/7.5 is about
    // 0.942, which leaves about 0.058. Raising another share by more than that would make this one
    // negative.
    shares << 1 - taken;
    ClassFlexGrid::shareColumns(m_list, shares);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_frame);
    layout->addLayout(buttons);
    layout->addWidget(m_list, 1, Qt::AlignHCenter);

    const QList<QWidget *> tabOrder{m_name,    m_contactPerson, m_address, m_contactNo, m_tinNo,
                                    m_purchaseLimit, m_openingBalance, m_remarks, add, edit,
                                    cancel,    m_save,          remove,    print,       exit,
                                    m_list};
    // Links each widget to the one before it, hence the start at 1. This comes after the layouts,
    // because setTabOrder() needs both widgets in the same window.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    connect(add, &QPushButton::clicked, this, &FrmSupplier::add);
    connect(edit, &QPushButton::clicked, this, &FrmSupplier::edit);
    connect(cancel, &QPushButton::clicked, this, &FrmSupplier::cancel);
    connect(m_save, &QPushButton::clicked, this, &FrmSupplier::save);
    connect(remove, &QPushButton::clicked, this, &FrmSupplier::remove);
    connect(print, &QPushButton::clicked, this, &FrmSupplier::print);
    connect(exit, &QPushButton::clicked, this, [this] { closeWindow(this); });
    // A click or Space shows the supplier; Enter stays the input filter's.
    connect(RowOpening::of(m_list, {RowOpening::By::Click, RowOpening::By::Space}),
            &RowOpening::opened, this, [this](const QModelIndex &index) { pick(index); });
    // From "Remarks" on, Enter presses "Update".
    followFocus(this, [this](QWidget *now) {
        if (now == m_remarks)
            setDefaultButton(this, m_save);
    });

    // Comes last, when the frame and the list that the form's callbacks use are complete.
    m_form->browse();
}

void FrmSupplier::BlankField()
{
    setFields({});
}

// Writes all eight boxes, so nothing of the supplier shown before is left; BlankField() relies on
// this by passing an empty record. A new member has to be added here and in typed().
void FrmSupplier::setFields(const SupplierFields &s)
{
    m_name->setText(s.name);
    m_contactNo->setText(s.contactNo);
    m_contactPerson->setText(s.contactPerson);
    m_tinNo->setText(s.tinNo);
    m_address->setPlainText(s.address);
    m_remarks->setText(s.remarks);
    m_purchaseLimit->setText(s.purchaseLimit);
    m_openingBalance->setText(s.openingBalance);
}

void FrmSupplier::ShowGrid()
{
    m_list->refresh();
}

// Reads the supplier afresh and makes it the form's key, for both pick() and save(). When the read
// fails it returns false before the fields or the key are changed.
bool FrmSupplier::showSupplier(const QString &name)
{
    const auto stored = SupplierMaster(m_state.db()).find(name);
    if (!readOrShow(stored))
        return false;
    // A supplier no longer stored shows its name only.
    SupplierFields gone{};
    gone.name = name;
    setFields(stored->value_or(gone));
    // The key is the name asked for, not the text of the box, so it stays the old name while the
    // user types a new one.
    m_form->picked(name);
    return true;
}

// Shows the supplier of a row, as stored, and returns to browsing.
void FrmSupplier::pick(const QModelIndex &index)
{
    const QVariant name = m_list->keyAt(index);
    // An invalid key ends the test before anything is read. After a failed read the mode is left
    // as it was too, since browse() is not reached.
    if (!name.isValid() || !showSupplier(name.toString()))
        return;
    m_form->browse();
}

void FrmSupplier::add()
{
    // The form is switched first: its callback enables the frame, and a field in a disabled frame
    // cannot take the focus.
    m_form->startAdd();
    m_name->setFocus();
}

void FrmSupplier::edit()
{
    // Trimmed because it becomes the key below: " North Mill " gives "North Mill". A box holding
    // only blanks counts as no supplier chosen.
    const QString name = trimBlanks(m_name->text());
    if (name.isEmpty()) {
        Messages::info(QStringLiteral("Please Select The Supplier from The Grid"));
        return;
    }
    // The change overwrites the row of the name shown.
    m_form->picked(name);
    // The key has to be in place before editing starts, since save() passes it on as the name of
    // the row to change.
    m_form->startEdit();
    m_name->setFocus();
}

void FrmSupplier::cancel()
{
    // Asks nothing first, unlike the ledger window.
    m_form->cancel();
}

// Filled by position in the order of the members of SupplierFields, where the contact number comes
// before the contact person, the reverse of the window's tab order. All eight are texts, so the
// compiler would not notice two of them swapped.
SupplierFields FrmSupplier::typed() const
{
    return SupplierFields{m_name->text(),    m_contactNo->text(),     m_contactPerson->text(),
                          m_tinNo->text(),   m_address->toPlainText(), m_remarks->text(),
                          m_purchaseLimit->text(), m_openingBalance->text()};
}

void FrmSupplier::save()
{
    // Taken before finish(), which can empty the fields through BlankField(); the name would then
    // be lost for reading the supplier again.
    const QString name = trimBlanks(m_name->text());
    // The key tells a change which row is meant: renaming "North Mill" to "South Mill" sends
    // fields named "South Mill" together with the key "North Mill".
    const ActionResult result =
        SupplierMaster(m_state.db()).save(typed(), m_form->isAdding(), m_form->key().toString());
    // The supplier just saved stays on the screen, as stored.
    if (m_form->finish(result))
        showSupplier(name);
}

void FrmSupplier::remove()
{
    if (!Messages::askYesNo(QStringLiteral("Want to delete it??"))) {
        // Answered No the fields are emptied all the same.
        m_form->cancel();
        ShowGrid();
        return;
    }
    // The supplier is chosen by the text in the name box, not by the form's key, and the outcome
    // goes to the form as in save().
    m_form->finish(SupplierMaster(m_state.db()).remove(m_name->text()));
}

void FrmSupplier::print()
{
    // No name is passed, so the supplier in the fields has no influence on the report.
    const Loaded<Print::Report> report = SupplierMaster(m_state.db()).report();
    if (!readOrShow(report))
        return;
    // The preview is kept in a member so that printing again can use the same window.
    ReportPreview::reuse(m_preview, *report, this);
}
