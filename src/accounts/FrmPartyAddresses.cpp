/*
 * Shows and changes the delivery addresses of one party in a single shared dialog. showFor()
 * creates the dialog or takes the one already open, gives it the party and shows it modally or
 * beside the other windows. A clicked row of the grid is read again from the database by party and
 * city into the fields; Add and Delete then act on the party and the city in the box. Their
 * results go to the entry form, whose callbacks clear the fields and refill the grid.
 */
#include "accounts/FrmPartyAddresses.h"

#include "accounts/PartyAddresses.h"
#include "core/AppState.h"
#include "core/Messages.h"
#include "core/SafeText.h"
#include "widgets/ClassFlexGrid.h"
#include "widgets/Controls.h"
#include "widgets/EntryForm.h"
#include "widgets/WindowHelpers.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The dialog deletes itself when closed, and the QPointer then turns null by itself. A null
// pointer here therefore means that no window exists and showFor() has to create one.
QPointer<FrmPartyAddresses> &shared()
{
    static QPointer<FrmPartyAddresses> window;
    return window;
}

} // namespace

bool FrmPartyAddresses::showFor(AppState &state, const QString &partyText, bool modal,
                                QWidget *opener)
{
    const QString party = trimBlanks(partyText);
    if (party.isEmpty()) {
        Messages::info(QStringLiteral("Please select a party first."));
        return false;
    }
    QPointer<FrmPartyAddresses> &window = shared();
    // The opener's top-level window becomes the parent only when the dialog is created. A dialog
    // that is already open keeps its first parent, whoever asks for it next.
    if (!window)
        window = new FrmPartyAddresses(state, opener ? opener->window() : nullptr);
    window->setParty(party);
    if (modal) {
        // A change of modality takes effect only when a window is shown again, and this one may
        // already be open without being modal, so it is hidden first.
        window->hide();
        window->setWindowModality(Qt::ApplicationModal);
        window->centreOnScreen();
        // Waits until the dialog is closed. With WA_DeleteOnClose set, QDialog deletes itself at
        // the end of exec(), so the window must not be used after this line.
        window->exec();
        return true;
    }
    // A window that is already visible keeps its place and its modality; one just created is
    // centred first.
    if (!window->isVisible()) {
        window->setWindowModality(Qt::NonModal);
        window->centreOnScreen();
    }
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

FrmPartyAddresses *FrmPartyAddresses::openWindow()
{
    return shared().data();
}

// Only showFor() creates the dialog, which keeps it to one window. The form's third callback is
// left empty because there is no frame to switch, so this window never disables its fields itself.
FrmPartyAddresses::FrmPartyAddresses(AppState &state, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_state(state),
      m_city(Controls::lineEdit("TxtShipCity", PartyAddresses::kCityLength)),
      m_contactPerson(Controls::lineEdit("TxtContactPerson", PartyAddresses::kContactLength)),
      m_contactNo(Controls::lineEdit("TxtContactNo", PartyAddresses::kContactLength)),
      m_address(new QPlainTextEdit),
      m_grid(new QTableWidget),
      m_form(new EntryForm(this, {[this] { clearFields(); }, [this] { ShowGrid(); }, {}}))
{
    setObjectName(QStringLiteral("FrmPartyAddresses"));
    setAttribute(Qt::WA_DeleteOnClose);
    setSizeGripEnabled(false);
    paintBackground(this);
    setFixedSize(ClassFlexGrid::twipsToPixels(this, 9960),
                 ClassFlexGrid::twipsToPixels(this, 6675, Qt::Vertical));

    m_address->setObjectName(QStringLiteral("TxtShipTo"));
    m_address->setTabChangesFocus(true);
    setMaxLength(m_address, PartyAddresses::kAddressLength);
    m_grid->setObjectName(QStringLiteral("GridShipTo"));

    auto *add = Controls::button("CmdNew", QStringLiteral("Add"));
    auto *remove = Controls::button("CmdDel", QStringLiteral("Delete"));
    auto *ok = Controls::button("CMDOK", QStringLiteral("OK"));
    // Enter in a field moves on, never presses a button of its own accord.
    for (QPushButton *b : {add, remove, ok}) {
        b->setMinimumWidth(80);
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would
        // then click one of them.
        b->setAutoDefault(false);
    }

    QFont labelFont(QStringLiteral("Verdana"));
    labelFont.setPointSizeF(8.25);
    const auto label = [&labelFont](const QString &text) {
        auto *caption = new QLabel(text);
        caption->setFont(labelFont);
        return caption;
    };

    // The fields in a rounded frame: city and contacts at the left, the
    // address at the right with the buttons under it.
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("shipToFrame"));
    frame->setStyleSheet(QStringLiteral(
        "QFrame#shipToFrame { border: 1px solid #808080; border-radius: 10px; }"));
    auto *fields = new QGridLayout(frame);
    fields->setContentsMargins(12, 10, 12, 10);
    fields->addWidget(label(QStringLiteral("City Name")), 0, 0);
    fields->addWidget(m_city, 0, 1);
    fields->addWidget(label(QStringLiteral("Contact Person")), 1, 0);
    fields->addWidget(m_contactPerson, 1, 1);
    fields->addWidget(label(QStringLiteral("Contact No.")), 2, 0);
    fields->addWidget(m_contactNo, 2, 1);
    fields->addWidget(label(QStringLiteral("Address")), 0, 2, Qt::AlignTop);
    // Spans rows 0 to 2, level with the three line edits on the left; the buttons follow in row 3
    // of the same column.
    fields->addWidget(m_address, 0, 3, 3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addWidget(ok);
    fields->addLayout(buttons, 3, 3);
    fields->setColumnStretch(1, 2);
    fields->setColumnStretch(3, 3);
    fields->setColumnMinimumWidth(2, 60);
    // Three single-line fields and 12 pixels for the gaps: a height of 24 gives 24 * 3 + 12 = 84.
    m_address->setFixedHeight(m_city->sizeHint().height() * 3 + 12);

    m_grid->setColumnCount(4);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("City"), QStringLiteral("Address"),
                                       QStringLiteral("Person"), QStringLiteral("Contact No.")});
    for (int column : {0, 1, 3}) {
        m_grid->horizontalHeaderItem(column)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        ClassFlexGrid::setColumnAlignment(m_grid, column, Qt::AlignLeft | Qt::AlignVCenter);
    }
    ClassFlexGrid::setColumnAlignment(m_grid, 2, Qt::AlignCenter);
    ClassFlexGrid::setPickList(m_grid);
    ClassFlexGrid::setOneLineRows(m_grid);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(m_grid, 1);

    setTabOrder(m_city, m_contactPerson);
    setTabOrder(m_contactPerson, m_contactNo);
    setTabOrder(m_contactNo, m_address);
    setTabOrder(m_address, add);
    setTabOrder(add, remove);
    setTabOrder(remove, ok);
    setTabOrder(ok, m_grid);

    connect(add, &QPushButton::clicked, this, &FrmPartyAddresses::add);
    connect(remove, &QPushButton::clicked, this, &FrmPartyAddresses::remove);
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) { pick(row); });
}

// The party has to be stored before ShowGrid() runs, because the query uses the member.
void FrmPartyAddresses::setParty(const QString &party)
{
    m_party = party;
    setWindowTitle(QStringLiteral("-::- City Wise Party Address -::- ") + party);
    ShowGrid();
}

// Centres on the parent's screen, or on the dialog's own when it has no parent, within the area
// left free by taskbars. The origin of that area counts on a second screen: starting at x 1920 and
// 1920 wide, it puts a dialog of 660 at 1920 + (1920 - 660) / 2 = 2550.
void FrmPartyAddresses::centreOnScreen()
{
    QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

bool FrmPartyAddresses::event(QEvent *event)
{
    // Each time it becomes the active window the list is read afresh.
    if (event->type() == QEvent::WindowActivate)
        ShowGrid();
    // Passed on in every case, so that QDialog still does its own work on the activation.
    return QDialog::event(event);
}

void FrmPartyAddresses::ShowGrid()
{
    const Rows addresses = PartyAddresses(m_state.db()).list(m_party);
    // On failure the method returns before the grid is filled, so the rows read earlier stay
    // visible.
    if (!addresses.ok()) {
        if (!m_listFailed)
            showReadFailure(QStringLiteral("The addresses could not be listed.\n\n")
                            + addresses.error());
        m_listFailed = true;
        return;
    }
    // A good read clears the mark, so a later failure is shown again.
    m_listFailed = false;
    ClassFlexGrid::fillGrid(m_grid, addresses);
    // Dividing by slightly more than four leaves a small rest at the right: a viewport of 820
    // gives four columns of 200 and 20 to spare.
    const int width = qRound(m_grid->viewport()->width() / 4.1);
    for (int c = 0; c < 4; ++c)
        m_grid->setColumnWidth(c, width);
}

// Shows the address of a row, read by its city (the list's first column) as
// it is stored; when it cannot be read the fields stay as they were.
void FrmPartyAddresses::pick(int row)
{
    if (row < 0 || row >= m_grid->rowCount())
        return;
    const QString city = ClassFlexGrid::cellText(m_grid, row, 0);
    const auto stored = PartyAddresses(m_state.db()).find(m_party, city);
    if (!readOrShow(stored))
        return;
    // If the address was deleted after the list was read, the city stands alone and the other
    // three fields are emptied.
    setFields(stored->value_or(ShipToAddress{city, {}, {}, {}}));
    m_form->picked(city);
}

void FrmPartyAddresses::setFields(const ShipToAddress &address)
{
    m_city->setText(address.city);
    m_address->setPlainText(address.address);
    m_contactPerson->setText(address.contactPerson);
    m_contactNo->setText(address.contactNo);
}

void FrmPartyAddresses::clearFields()
{
    setFields({});
}

void FrmPartyAddresses::add()
{
    // The record is filled by position: city, address, contact person, contact number. No earlier
    // city is passed, so the one typed decides which address is written: after picking "Pune" and
    // typing "Delhi", the call names Delhi only.
    const ActionResult result = PartyAddresses(m_state.db())
                                    .save(m_party, {m_city->text(), m_address->toPlainText(),
                                                    m_contactPerson->text(),
                                                    m_contactNo->text()});
    // The focus returns to the city for the next entry only after a success.
    if (m_form->finish(result))
        m_city->setFocus();
}

void FrmPartyAddresses::remove()
{
    // Deletes by the city as it reads in the box. After No, the grid is read again and this method
    // leaves the fields alone.
    if (Messages::askYesNo(QStringLiteral("Really want to delete it...")))
        m_form->finish(PartyAddresses(m_state.db()).remove(m_party, m_city->text()));
    else
        ShowGrid();
}
