/*
 * Lets the user pick a criterion for sale bills and deletes the bills it matches. The constructor
 * lays the boxes of the different criteria over one another in one row, and fitCriteria adjusts
 * them to the font in use. From then on the text of the option combo steers the window:
 * showCriteria shows the boxes that option needs, and refreshClicked packs the option and the
 * boxes' values into a Criteria. BillsByCriteria turns that into steps, which run as one long work
 * once the question is answered with yes and the safety copy is taken.
 */
#include "maintenance/FrmRefreshData.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "widgets/Controls.h"
#include "widgets/WindowHelpers.h"
#include "maintenance/BillsByCriteria.h"
#include "maintenance/SteppedChange.h"
#include "maintenance/SteppedWork.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The height of the boxes and the captions beside them, in twips.
constexpr int kBoxHeight = 315;

QFont buttonFont()
{
    QFont font(QStringLiteral("Arial"), 9);
    font.setBold(true);
    return font;
}

// Returns the widget under its own type, so a member can be set in the same statement. The parent
// comes first because setParent moves a widget to (0, 0) of its new parent, which would undo an
// earlier placing.
template <typename W>
W *placed(W *widget, QWidget *parent, int left, int top, int width, int height)
{
    widget->setParent(parent);
    placeInTwips(widget, left, top, width, height);
    return widget;
}

// The places are given for the old fonts: a caption is as wide as its text
// and as high as the boxes beside it, so that none is shown cut.
QLabel *placedCaption(const char *name, const QString &text, QWidget *parent, int left, int top)
{
    // The width of 0 is only a start; the resize below takes the real one from the text.
    QLabel *label = placed(Controls::namedLabel(name, text), parent, left, top, 0, kBoxHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->resize(label->sizeHint().width(), label->height());
    return label;
}

} // namespace

FrmRefreshData::FrmRefreshData(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state)
{
    // The window is made with new and no parent in registerMaintenanceWindows, so closing it is
    // what frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FrmRefreshData"));
    setWindowTitle(QStringLiteral("-::- Refresh Data -::-"));
    paintBackground(this, QColor(0xDE, 0xEA, 0xEF));

    QGroupBox *frame = placed(Controls::frame("Frame1"), this, 120, 120, 8775, 975);
    placedCaption("Label1", QStringLiteral("Option"), frame, 240, 240);
    m_option = placed(Controls::typedCombo("CmbOption"), frame, 840, 240, 3015, 315);
    Controls::fillCombo(m_option, BillsByCriteria::listedOptions());
    m_label1 = placedCaption("Lbl1", QStringLiteral("Client Name"), frame, 3960, 240);
    m_customer = placed(Controls::typedCombo("CmbCustomer"), frame, 5040, 240, 3015, 315);
    m_first = placed(Controls::lineEdit("Txt1"), frame, 4920, 240, 1455, 315);
    m_from = placed(Controls::dateBox("DTP1"), frame, 4920, 240, 1455, 315);
    m_label2 = placedCaption("Lbl2", QStringLiteral("To"), frame, 6480, 240);
    m_to = placed(Controls::dateBox("DTP2"), frame, 6720, 240, 1335, 315);
    m_clientLabel = placedCaption("LblClient", QStringLiteral("Client Name"), frame, 3960, 600);
    m_client = placed(Controls::typedCombo("CmbClient"), frame, 4920, 600, 3135, 315);
    // The last number lies on the window itself, over the To date.
    m_last = placed(Controls::lineEdit("Txt2"), this, 6840, 360, 1455, 315);
    m_refresh = placed(Controls::button("CmdRefresh", QStringLiteral("Refresh")), this, 9000,
                       240, 1095, 375);
    QPushButton *exit = placed(closeButton(this, "CmdExit"), this, 9000, 600, 1095, 375);
    m_refresh->setFont(buttonFont());
    exit->setFont(buttonFont());
    setFixedToolWindow(this, 10200, 1200);
    // Needs all the boxes placed already, as it moves them relative to one another.
    fitCriteria(frame);

    for (QWidget *hidden : std::initializer_list<QWidget *>{
             m_from, m_to, m_label1, m_label2, m_first, m_last, m_clientLabel, m_client})
        hidden->hide();

    // Each call puts its second widget right after its first, so the chain must be built from
    // front to back. Hidden boxes are passed over by the Tab key.
    setTabOrder(m_option, m_customer);
    setTabOrder(m_customer, m_first);
    setTabOrder(m_first, m_from);
    setTabOrder(m_from, m_to);
    setTabOrder(m_to, m_last);
    setTabOrder(m_last, m_client);
    setTabOrder(m_client, m_refresh);
    setTabOrder(m_refresh, exit);

    // Connected last, so that filling the combo above cannot call showCriteria while its widgets
    // are still unset. Typing arrives through editTextChanged; activated also comes when the same
    // entry is chosen again. One choice can send both, so showCriteria must bear running twice.
    connect(m_option, &QComboBox::editTextChanged, this, &FrmRefreshData::showCriteria);
    connect(m_option, &QComboBox::activated, this, &FrmRefreshData::showCriteria);
    connect(m_refresh, &QPushButton::clicked, this, &FrmRefreshData::refreshClicked);
}

// The places are given for the old fonts: each date is made wide enough for
// its text here and the boxes beside the captions moved along, so that no
// caption or date is shown cut.
void FrmRefreshData::fitCriteria(QWidget *frame)
{
    const auto widen = [](QWidget *box) {
        box->resize(qMax(box->width(), box->sizeHint().width()), box->height());
    };
    // Moves a box only to the right, never back. As right() is the last pixel inside a widget, a
    // gap of 4 leaves 3 free: a caption at 100, 50 wide, ends at 149 and the box starts at 153.
    const auto after = [](QWidget *box, const QWidget *left, int gap) {
        box->move(qMax(box->x(), left->geometry().right() + gap), box->y());
    };
    widen(m_from);
    widen(m_to);
    // Goes from left to right: the caption must clear the widened From date before the To date is
    // placed after it.
    after(m_label2, m_from, 6);
    after(m_to, m_label2, 4);
    // Taken before the move, so that the box gives up width and keeps its right edge: with the
    // edge at 536 and a new left of 340, it becomes 197 wide.
    const int right = m_client->geometry().right();
    after(m_client, m_clientLabel, 4);
    m_client->resize(right - m_client->x() + 1, m_client->height());
    after(m_customer, m_label1, 4);
    // The last number stands where the To date stands.
    m_last->move(frame->mapTo(this, m_to->pos()));
}

void FrmRefreshData::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    CenterInMainWindow(this);
}

// Runs at each change of the option's text, so also on half-typed text that names no option; the
// return below then ends it before any criterion's boxes are shown.
void FrmRefreshData::showCriteria()
{
    const QString option = m_option->currentText();
    for (QWidget *hidden : std::initializer_list<QWidget *>{m_from, m_to, m_label2, m_first,
                                                             m_last, m_customer})
        hidden->hide();
    m_label1->show();
    const bool byName = option == BillsByCriteria::customerWise();
    const bool byClientAndDate = option == BillsByCriteria::clientAndDateWise();
    const bool byDate = option == BillsByCriteria::dateWise();
    const bool byNumber = option == BillsByCriteria::estimateNoWise();
    if (byName || byClientAndDate) {
        // One read of the names serves both combos.
        const Loaded<QStringList> names = BillsByCriteria::slipNames(m_state.db());
        Controls::fillComboOrShow(m_customer, names, Controls::KeepText::Yes);
        Controls::fillComboOrShow(m_client, names, Controls::KeepText::Yes);
    }
    if (!(byName || byClientAndDate || byDate || byNumber))
        return;
    // The first caption is shared: it names the client combo, or begins a "From ... To" pair of
    // dates or of numbers.
    m_label1->setText(byName ? QStringLiteral("Client Name") : QStringLiteral("From"));
    if (!byName) {
        m_label2->setText(QStringLiteral("To"));
        m_label2->show();
    }
    m_customer->setVisible(byName);
    m_from->setVisible(byDate || byClientAndDate);
    m_to->setVisible(byDate || byClientAndDate);
    m_first->setVisible(byNumber);
    m_last->setVisible(byNumber);
    m_clientLabel->setVisible(byClientAndDate);
    m_client->setVisible(byClientAndDate);
}

// Everything that can end the deletion early comes before the work starts: a missing option,
// criteria that give no steps, a "no", or a safety copy not taken.
void FrmRefreshData::refreshClicked()
{
    if (m_option->currentText().isEmpty()) {
        Messages::info(QStringLiteral("Please Choose Option First..."));
        m_option->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Hidden boxes are read too; the option tells which values count.
    BillsByCriteria::Criteria criteria;
    criteria.option = m_option->currentText();
    criteria.customer = m_customer->currentText();
    criteria.client = m_client->currentText();
    criteria.from = m_from->date();
    criteria.to = m_to->date();
    criteria.firstNumber = m_first->text();
    criteria.lastNumber = m_last->text();
    std::optional<std::vector<SteppedChange::Step>> steps = BillsByCriteria::stepsFor(criteria);
    if (!steps)
        return;
    if (!Messages::askYesNo(QStringLiteral("Really Want to continue...")))
        return;
    if (!safetyCopyTaken(m_state))
        return;
    Database &db = m_state.db();
    // The steps are moved out here, so they must not be used after this.
    auto change = std::make_shared<SteppedChange>(db, std::move(*steps),
                                                  BillsByCriteria::failure(), QString());
    LongWork::Work work = steppedWork(db, change, QStringLiteral("bill deletion"),
                                      QStringLiteral("Refresh Data"));
    work.starter = m_refresh;
    const LongWork::Result deleted = LongWork::run(this, std::move(work));
    if (!deleted.started)
        return;
    // Any other status ends without a message from here.
    if (deleted.status == LongWork::Status::Failed)
        Messages::critical(deleted.message);
    else if (deleted.status == LongWork::Status::Cancelled)
        Messages::info(QStringLiteral("The deletion was stopped; nothing was deleted."));
}
