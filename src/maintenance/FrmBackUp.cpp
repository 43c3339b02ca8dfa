/*
 * Runs the back-up window, whose caption picks its mode: under the back-up caption the first
 * button copies the open database into the chosen folder and then swaps the lists for the reset
 * offer, under the merge caption it merges the chosen file. Copy, reset and rebuild go through
 * LongWork::run, and its Result decides which message follows. The text of the first button is
 * state too: once it reads Exit, a click closes the window. The merge options lie over the lists
 * and lock them until their own Ok.
 */
#include "maintenance/FrmBackUp.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "widgets/BackupWork.h"
#include "widgets/Controls.h"
#include "widgets/FolderLists.h"
#include "widgets/InputFilter.h"
#include "widgets/LongWork.h"
#include "widgets/WindowHelpers.h"
#include "maintenance/FolderBackUp.h"
#include "maintenance/PeriodResetFrame.h"
#include "maintenance/RebuildWork.h"
#include "maintenance/Rebuilds.h"
#include "maintenance/MergeRun.h"
#include "maintenance/ResetWork.h"
#include "maintenance/SelectiveReset.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <utility>

namespace {

// Both captions are compared as well as shown: okClicked and inMergeMode tell the mode from
// windowTitle(), so a caption set by the opener has to match to the letter.
const QString kBackUpCaption = QStringLiteral("Data Back Up Section");
const QString kMergeCaption = QStringLiteral("-::- Data Base Merge -::-");
const QString kBackupButton = QStringLiteral("&Backup");
// Doubles as a mark that the work is done: okClicked compares the first button's text with it.
const QString kExitButton = QStringLiteral("Exit");

// The picture down the left edge: a database and the copy taken of it.
QPixmap backUpPicture(const QSize &size)
{
    QPixmap picture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(24, 52, 110));
    sky.setColorAt(1, QColor(96, 150, 210));
    // A new pixmap holds undefined pixels, so the gradient has to cover the whole of it before
    // anything else is drawn.
    painter.fillRect(picture.rect(), sky);

    // Draws a cylinder inside the box: a body with a rounded foot, a lid a fifth of the box high
    // and two bands. In the picture of 140 by 380 a box is 84 wide and 106.4 high, which makes the
    // lid 21.28 high.
    const auto drum = [&painter](const QRectF &box, const QColor &colour) {
        const qreal lid = box.height() / 5;
        QPainterPath body;
        body.moveTo(box.left(), box.top() + lid / 2);
        body.lineTo(box.left(), box.bottom() - lid / 2);
        // arcTo counts in degrees, counter-clockwise from three o'clock: from 180 over 180 it runs
        // from the left edge through the foot to the right edge, where the line up the right side
        // goes on.
        body.arcTo(QRectF(box.left(), box.bottom() - lid, box.width(), lid), 180, 180);
        body.lineTo(box.right(), box.top() + lid / 2);
        painter.setPen(QPen(colour.darker(160), 2));
        painter.setBrush(colour);
        painter.drawPath(body);
        // The lid comes after the body because it hides the straight upper edge of the body's
        // fill.
        painter.setBrush(colour.lighter(130));
        painter.drawEllipse(QRectF(box.left(), box.top(), box.width(), lid));
        for (int band = 1; band < 3; ++band) {
            // The bands cut the body in thirds. For a box 100 high with its top at 0 the lid is
            // 20, so the bands lie around 10 + 80 / 3 = 36.7 and 10 + 160 / 3 = 63.3.
            const qreal y = box.top() + lid / 2 + band * (box.height() - lid) / 3;
            painter.setBrush(Qt::NoBrush);
            // drawArc counts in sixteenths of a degree, unlike arcTo above: 180 * 16 is half a
            // turn, here the lower half of the ellipse.
            painter.drawArc(QRectF(box.left(), y - lid / 2, box.width(), lid), 180 * 16,
                            180 * 16);
        }
    };
    const qreal w = size.width();
    const qreal h = size.height();
    // Places are shares of the picture's size. The upper drum ends at 0.40 of the height and the
    // lower one starts at 0.60; the arrow, from 0.43 to 0.57, fits the gap between them.
    drum(QRectF(w * 0.2, h * 0.12, w * 0.6, h * 0.28), QColor(230, 180, 60));
    drum(QRectF(w * 0.2, h * 0.6, w * 0.6, h * 0.28), QColor(120, 200, 120));

    // The arrow from the database down to its copy.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 250, 250));
    const qreal x = w / 2;
    QPainterPath arrow;
    arrow.moveTo(x - w * 0.06, h * 0.43);
    arrow.lineTo(x + w * 0.06, h * 0.43);
    arrow.lineTo(x + w * 0.06, h * 0.5);
    arrow.lineTo(x + w * 0.14, h * 0.5);
    arrow.lineTo(x, h * 0.57);
    arrow.lineTo(x - w * 0.14, h * 0.5);
    arrow.lineTo(x - w * 0.06, h * 0.5);
    arrow.closeSubpath();
    painter.drawPath(arrow);
    return picture;
}

// The box is made without a parent; the layout it is added to hands it to its frame, which owns it
// from then on.
QCheckBox *checkBox(const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(QLatin1String(name));
    return box;
}

using Controls::frame;

} // namespace

// Builds all the views at once and leaves only the lists visible. The lists start in AppFolder, or
// in the current directory when that is empty.
FrmBackUp::FrmBackUp(AppState &state, QWidget *parent)
    : QWidget(parent),
      m_state(state),
      m_lists(new FolderLists(this, {},
                              state.AppFolder.isEmpty() ? QDir::currentPath() : state.AppFolder))
{
    // Closing also deletes the window, so an opener must not use a plain pointer to it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FrmBackUp"));
    // The title change reaches changeEvent at once, while the frames are not built yet. The
    // back-up caption is not the merge one, so showMergeOptions is not called on them too early.
    setWindowTitle(kBackUpCaption);
    paintBackground(this);

    auto *image = new QLabel;
    image->setObjectName(QStringLiteral("Image1"));
    image->setFixedSize(140, 380);
    image->setPixmap(backUpPicture(image->size()));

    // The list frame: the lists, the back-up and the four rebuilds.
    m_listFrame = frame("Frame1");
    m_ok = Controls::button("CmdOK", kBackupButton);
    m_exit = Controls::button("CmdCancel", QStringLiteral("E&xit"));
    // Esc closes the window as Exit does, while Exit may be pressed.
    setCancelButton(this, m_exit);
    // The four rebuild buttons sit in the list frame, so disabling that frame locks them together
    // with the lists.
    QPushButton *stock = Controls::button("cmdStock", QStringLiteral("&Sock Refresh"));
    QPushButton *mrp = Controls::button("btnMRP", QStringLiteral("&MRP Reset"));
    QPushButton *priceHistory = Controls::button("Command2", QStringLiteral("Reset &Price History"));
    QPushButton *expiry = Controls::button("Command3", QStringLiteral("Reset &Exp Date"));
    {
        auto *grid = new QGridLayout(m_listFrame);
        grid->addWidget(m_lists->drives(), 0, 0);
        grid->addWidget(m_lists->folders(), 1, 0);
        grid->addWidget(m_lists->files(), 0, 1, 2, 1);
        // Spare height goes to the row of the folders; the files span both rows and grow with it.
        grid->setRowStretch(1, 1);
        auto *buttons = new QGridLayout;
        buttons->addWidget(m_ok, 0, 0);
        buttons->addWidget(m_exit, 0, 1);
        buttons->addWidget(stock, 1, 0);
        buttons->addWidget(mrp, 1, 1);
        buttons->addWidget(priceHistory, 2, 0);
        buttons->addWidget(expiry, 2, 1);
        grid->addLayout(buttons, 2, 0, 1, 2);
    }

    // The reset frame, in the same place, shown after a back-up.
    m_resetFrame = frame("FrameDelete", QStringLiteral("-::- Back Up Options -::-"));
    m_resetDataBase = checkBox("ResetDataBase", QStringLiteral("-::- Reset The Data Base -::-"));
    m_resetOptions = frame("Frame4", QStringLiteral("-::- Resetting Options -::-"));
    m_delCashInHand = checkBox("delCashInHand", QStringLiteral("Delete Cash In Hand"));
    m_delItems = checkBox("delItems", QStringLiteral("Delete Item Informations"));
    m_delRet = checkBox("delRet", QStringLiteral("Delete Return Informations"));
    m_delJournal = checkBox("delJournal", QStringLiteral("Delete Journal Informations"));
    m_delRec = checkBox("delRec", QStringLiteral("Delete Receipt Informations"));
    m_delSales = checkBox("DelSales", QStringLiteral("Delete All Sales Record"));
    m_deleteAll = checkBox("DeleteAll", QStringLiteral("Delete All Type Entry"));
    m_delAllLedger = checkBox("DelAllLedger", QStringLiteral("Delete  All Ledger Informations"));
    m_delPur = checkBox("delPur", QStringLiteral("Delete Purchase Records"));
    m_delPay = checkBox("delPay", QStringLiteral("Delete Payment Informations"));
    m_updBillSer = checkBox("updBillSer", QStringLiteral("Update Bill Series"));
    m_keepPHist = checkBox("KeepPHist", QStringLiteral("Keep Price History"));
    QPushButton *reset = Controls::button("CmdDelete", QStringLiteral("&Reset Database"));
    QPushButton *cancel = Controls::button("Command1", QStringLiteral("&Cancel"));
    {
        // The two lists are walked with one index that runs to left.size(), so both need the same
        // length. A box added to one column needs a partner in the other.
        const QList<QCheckBox *> left = {m_delCashInHand, m_delItems, m_delRet,
                                         m_delJournal,    m_delRec,   m_delSales};
        const QList<QCheckBox *> right = {m_deleteAll, m_delAllLedger, m_delPur,
                                          m_delPay,    m_updBillSer,   m_keepPHist};
        auto *options = new QGridLayout(m_resetOptions);
        for (int row = 0; row < left.size(); ++row) {
            options->addWidget(left[row], row, 0);
            options->addWidget(right[row], row, 1);
        }
        // Matches the outer tick, which starts cleared; resetTicked keeps the two together from
        // then on.
        m_resetOptions->setEnabled(false);
        auto *layout = new QVBoxLayout(m_resetFrame);
        layout->addWidget(m_resetDataBase);
        layout->addWidget(m_resetOptions);
        layout->addStretch();
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(reset);
        buttons->addWidget(cancel);
        layout->addLayout(buttons);
        m_resetFrame->hide();
    }

    buildMergeFrame();

    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("LblMsg"));
    m_message->setFrameShape(QFrame::Panel);
    m_message->setFrameShadow(QFrame::Sunken);
    m_message->setMinimumHeight(22);

    // The older reset for a new period; no action of the window shows it.
    m_periodReset = new PeriodResetFrame(state, m_message, this);
    // The period frame is closed by the same slot as the merge options, because both lock the same
    // widgets.
    connect(m_periodReset, &PeriodResetFrame::closed, this, &FrmBackUp::mergeOptionsDone);

    auto *layout = new QGridLayout(this);
    layout->addWidget(image, 0, 0);
    // The list frame and the reset frame share one cell of the grid; showResetOffer shows the one
    // and hides the other, so they do not overlap.
    layout->addWidget(m_listFrame, 0, 1);
    layout->addWidget(m_resetFrame, 0, 1);
    layout->addWidget(m_message, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    setFixedToolWindow(this, 9600, 6600);

    // Each call puts its second widget right behind its first, so the pairs form a chain and have
    // to be made in this order.
    setTabOrder(m_lists->drives(), m_lists->folders());
    setTabOrder(m_lists->folders(), m_lists->files());
    setTabOrder(m_lists->files(), m_ok);
    setTabOrder(m_ok, m_exit);
    setTabOrder(m_exit, stock);
    setTabOrder(stock, mrp);
    setTabOrder(mrp, priceHistory);
    setTabOrder(priceHistory, expiry);
    // The window opens in the folders: the drive list would drop its list
    // down as it took the focus.
    m_lists->folders()->setFocus(Qt::OtherFocusReason);
    // The reset frame has a chain of its own. After the loop previous is the last box,
    // m_keepPHist, and the reset button follows it.
    QWidget *previous = m_resetDataBase;
    for (QCheckBox *box : {m_delCashInHand, m_delItems, m_delRet, m_delJournal, m_delRec,
                           m_delSales, m_deleteAll, m_delAllLedger, m_delPur, m_delPay,
                           m_updBillSer, m_keepPHist}) {
        setTabOrder(previous, box);
        previous = box;
    }
    setTabOrder(previous, reset);
    setTabOrder(reset, cancel);

    connect(m_ok, &QPushButton::clicked, this, &FrmBackUp::okClicked);
    connect(m_exit, &QPushButton::clicked, this, [this] { closeWindow(this); });
    connect(cancel, &QPushButton::clicked, this, [this] { closeWindow(this); });
    // The window's own Exit is hidden with the lists: on the reset offer Esc
    // is its "&Cancel", as the keyboard leaves any window.
    InputFilter::onEscape(m_resetFrame, [this] { closeWindow(this); });
    connect(m_resetDataBase, &QCheckBox::toggled, this, &FrmBackUp::resetTicked);
    connect(reset, &QPushButton::clicked, this, &FrmBackUp::resetClicked);
    // One method serves the four buttons; they differ only in the kind they hand over.
    connect(stock, &QPushButton::clicked, this, [this] { rebuild(RebuildKind::Stock); });
    connect(mrp, &QPushButton::clicked, this, [this] { rebuild(RebuildKind::Mrp); });
    connect(priceHistory, &QPushButton::clicked, this,
            [this] { rebuild(RebuildKind::PriceHistory); });
    connect(expiry, &QPushButton::clicked, this, [this] { rebuild(RebuildKind::Expiry); });
}

// Builds the box with the merge's one option. It goes into no layout of the window, so
// placeMergeOptions has to set its place and size.
void FrmBackUp::buildMergeFrame()
{
    // The merge options lie over the lists until "Ok" is pressed.
    m_mergeFrame = frame("FramMerge", QStringLiteral("-::- Merging The Backup Data -::-"));
    m_mergeFrame->setParent(this);
    // A child widget paints no background of its own by default, and the lists would show through.
    m_mergeFrame->setAutoFillBackground(true);
    QGroupBox *mergeOptions = frame("Frame3", QStringLiteral("-::- Options -::-"));
    m_changeRates = checkBox(
        "ChkChangeRateDiscount",
        QStringLiteral("Change rate, discount according to current data base"));
    QPushButton *mergeOk = Controls::button("CmdMergeData", QStringLiteral("Ok"));
    {
        auto *options = new QVBoxLayout(mergeOptions);
        options->addWidget(m_changeRates);
        auto *layout = new QVBoxLayout(m_mergeFrame);
        layout->addWidget(mergeOptions);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(mergeOk);
        layout->addLayout(buttons);
        m_mergeFrame->hide();
    }
    setTabOrder(m_changeRates, mergeOk);
    // This Ok starts no merge: it gives the lists back, and the merge starts with the window's
    // first button.
    connect(mergeOk, &QPushButton::clicked, this, &FrmBackUp::mergeOptionsDone);
}

QString FrmBackUp::folder() const
{
    return m_lists->folder();
}

QString FrmBackUp::chosenFile() const
{
    return m_lists->chosenFile();
}

// The caption is the only record of the mode, so the answer can change while the window is open.
bool FrmBackUp::inMergeMode() const
{
    return windowTitle() == kMergeCaption;
}

// Activation comes by two routes: events of the window itself, judged by activatedAnew, and the
// state signal of the sub-window it is put into. The connection is unique because the parent can
// change more than once, and a second one would run the slot twice for each change. Every event
// still goes on to QWidget.
bool FrmBackUp::event(QEvent *event)
{
    // Back from a message box (a refusal, "MERGED SuccesfuLLy") or the
    // progress of long work the window was never left: the lists stay as the
    // user has them and the window where he put it.
    if (activatedAnew(this, event)) {
        activated();
    } else if (event->type() == QEvent::ParentChange) {
        // Inside the main window the activation is the sub-window's.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            connect(sub, &QMdiSubWindow::windowStateChanged, this,
                    &FrmBackUp::subWindowStateChanged, Qt::UniqueConnection);
    }
    return QWidget::event(event);
}

// Going out notes in m_behindBox whether a modal box is the cause, and coming back uses the note.
// A message box opens: the note is true, and on return activated() is skipped. The user clicks
// another sub-window: the note is false, and on return activated() runs.
void FrmBackUp::subWindowStateChanged(Qt::WindowStates before, Qt::WindowStates now)
{
    // The main window's area puts every sub-window out while a box has the
    // keyboard and back after it: only a sub-window left for another is
    // activated anew.
    if (before.testFlag(Qt::WindowActive) && !now.testFlag(Qt::WindowActive)) {
        const QWidget *box = QApplication::activeModalWidget();
        // A modal window that is this one or contains it does not count as a box in front of it.
        m_behindBox = box && box != this && !box->isAncestorOf(this);
    } else if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive)) {
        // Reads and clears the note in one step, so one box excuses one return and not the next.
        if (!std::exchange(m_behindBox, false))
            activated();
    }
}

// Both routes of activation end here. In merge mode the options come up again on each new
// activation, even after their Ok has closed them.
void FrmBackUp::activated()
{
    CenterInMainWindow(this);
    if (inMergeMode())
        showMergeOptions();
}

// Setting the merge caption is enough to bring up the options; no further activation is needed.
void FrmBackUp::changeEvent(QEvent *event)
{
    // The opener gives the caption of merge mode after the window was shown.
    if (event->type() == QEvent::WindowTitleChange && inMergeMode())
        showMergeOptions();
    QWidget::changeEvent(event);
}

// The merge options are in no layout, so a new size of the window has to place them again. The
// base class goes first.
void FrmBackUp::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeMergeOptions();
}

void FrmBackUp::placeMergeOptions()
{
    // Over the foot of the list frame, its buttons covered whole: the frame
    // is locked meanwhile.
    const QRect lists = m_listFrame->geometry().adjusted(6, 6, -6, -6);
    const int height = m_mergeFrame->sizeHint().height();
    // For a list frame at 150, 10 of 400 by 300 and a hint of 90, the inset rectangle starts at x
    // 156, is 388 wide and has its bottom at 303; the options then lie at y 213, 90 high.
    m_mergeFrame->setGeometry(lists.x(), lists.bottom() - height, lists.width(), height);
}

// Can run again while the options are already up, as when a new caption is followed by an
// activation: each step only sets a state, and the focus stays if it is inside already.
void FrmBackUp::showMergeOptions()
{
    placeMergeOptions();
    m_mergeFrame->show();
    // The list frame became a child of the window later than this one and would lie above it
    // without the raise.
    m_mergeFrame->raise();
    // The two buttons are disabled by themselves and not only through their frame. Enabling the
    // frame alone would leave them off, so mergeOptionsDone has to enable all three.
    m_ok->setEnabled(false);
    m_exit->setEnabled(false);
    m_listFrame->setEnabled(false);
    // The lists and buttons that held the focus are locked: the keyboard
    // goes to the options, so their Alt keys and Enter reach them.
    if (!m_mergeFrame->isAncestorOf(focusWidget()))
        m_changeRates->setFocus(Qt::OtherFocusReason);
}

void FrmBackUp::offerPeriodReset()
{
    m_periodReset->move(m_listFrame->geometry().topLeft());
    m_periodReset->show();
    m_periodReset->raise();
    m_ok->setEnabled(false);
    m_exit->setEnabled(false);
    m_listFrame->setEnabled(false);
}

void FrmBackUp::mergeOptionsDone()
{
    m_mergeFrame->hide();
    m_ok->setEnabled(true);
    m_exit->setEnabled(true);
    // Has to come before the focus is set: a widget in a disabled frame cannot take it.
    m_listFrame->setEnabled(true);
    // Back in the folders, where the window opens.
    if (!m_listFrame->isAncestorOf(focusWidget()))
        m_lists->folders()->setFocus(Qt::OtherFocusReason);
}

// The button's text is asked before the caption, because the caption still names the mode after
// the work is done, and a click would otherwise copy or merge again.
void FrmBackUp::okClicked()
{
    if (m_ok->text() == kExitButton) {
        closeWindow(this);
        return;
    }
    if (windowTitle() == kBackUpCaption) {
        backUp();
    } else if (inMergeMode()) {
        // The option is read once, as the merge starts.
        if (runMerge(this, m_state, m_lists->chosenFile(), m_changeRates->isChecked(), m_message))
            m_ok->setText(kExitButton);
    }
}

// Checks the folder, copies, reports and only then offers the reset, so the offer is never reached
// without a finished copy.
void FrmBackUp::backUp()
{
    // Qt keeps override cursors on a stack, so each way out of this method has to restore exactly
    // once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Read once, so the check and the copy use the same folder.
    const QString folder = m_lists->folder();
    const ActionResult allowed = FolderBackUp::check(folder);
    if (!allowed.done) {
        QApplication::restoreOverrideCursor();
        showResult(this, allowed);
        return;
    }
    const LongWork::Result copied =
        LongWork::run(this, backupWork(m_state.db(), FolderBackUp::targetIn(folder)));
    if (copied.status != LongWork::Status::Done) {
        // No reset is offered without a good copy; the lists stay for
        // another try.
        QApplication::restoreOverrideCursor();
        // Only work that started and then failed gets a message here; a copy that was cancelled or
        // never started ends without one.
        if (copied.started && copied.status == LongWork::Status::Failed)
            showResult(this, ActionResult::failed(copied.message));
        return;
    }
    // The copy is new to the folder, so the list of files is brought up to date after it.
    m_lists->refreshFiles();
    showResult(this, FolderBackUp::taken());
    QApplication::restoreOverrideCursor();
    showResetOffer();
    // The button is hidden with the lists by now, but its text still keeps okClicked from copying
    // a second time.
    m_ok->setText(kExitButton);
}

// Swaps the two frames in their common cell. The focus goes into the reset frame because Esc is
// listened for there.
void FrmBackUp::showResetOffer()
{
    m_resetFrame->show();
    m_listFrame->hide();
    m_resetDataBase->setFocus(Qt::OtherFocusReason);
}

void FrmBackUp::resetTicked(bool ticked)
{
    // The ticks inside stay as they are either way, and count when the
    // reset runs.
    m_resetOptions->setEnabled(ticked);
    // The group has to be enabled before this, as a box in a disabled group takes no focus.
    if (ticked)
        m_deleteAll->setFocus(Qt::OtherFocusReason);
}

// isChecked gives the tick whether or not the box is enabled, so the outer tick plays no part
// here. A new box needs its line in this method, or its tick never reaches resetWork.
ResetOptions FrmBackUp::resetOptions() const
{
    ResetOptions options;
    options.allPostings = m_deleteAll->isChecked();
    options.sales = m_delSales->isChecked();
    options.purchases = m_delPur->isChecked();
    options.ledgers = m_delAllLedger->isChecked();
    options.payments = m_delPay->isChecked();
    options.receipts = m_delRec->isChecked();
    options.journals = m_delJournal->isChecked();
    options.items = m_delItems->isChecked();
    options.keepPriceHistory = m_keepPHist->isChecked();
    options.billSeries = m_updBillSer->isChecked();
    options.cashInHand = m_delCashInHand->isChecked();
    options.returns = m_delRet->isChecked();
    return options;
}

// The options are read after the question is answered with yes, as the work is made. A reset that
// never started returns without a message, since its status then tells nothing to report;
// otherwise each outcome has its own box. The window stays open, so another reset can follow.
void FrmBackUp::resetClicked()
{
    if (!Messages::askYesNoPlain(QStringLiteral("Want to Delete all Selected fields?")))
        return;
    const LongWork::Result reset = LongWork::run(this, resetWork(m_state.db(), resetOptions()));
    if (!reset.started)
        return;
    switch (reset.status) {
    case LongWork::Status::Done:
        Messages::plain(reset.message);
        break;
    case LongWork::Status::Failed:
        Messages::critical(reset.message);
        break;
    case LongWork::Status::Cancelled:
        Messages::info(QStringLiteral("The reset was stopped; nothing was deleted."));
        break;
    }
}

// The common path of the four rebuild buttons. A kind with an empty question starts without
// asking; for the others anything but yes ends here. While it runs, the work reports its rows into
// the message line at the foot of the window.
void FrmBackUp::rebuild(RebuildKind kind)
{
    const QString question = Rebuilds::question(kind);
    if (!question.isEmpty() && !Messages::askYesNoPlain(question))
        return;
    // The list frame holds every button the window shows meanwhile: locked
    // together, none starts anything until the rebuild has ended.
    LongWork::Work work =
        rebuildWork(m_state.db(), kind, [this](const QString &row) { m_message->setText(row); });
    // Has to be set before the next line, which moves the work away; it must not be used after
    // that.
    work.starter = m_listFrame;
    const LongWork::Result rebuilt = LongWork::run(this, std::move(work));
    // With these cases gone the last branch below stands for a failure, so a new status would need
    // a branch of its own.
    if (!rebuilt.started || rebuilt.status == LongWork::Status::Cancelled)
        return;
    if (rebuilt.status == LongWork::Status::Done)
        Messages::plain(rebuilt.message);
    else
        Messages::critical(rebuilt.message);
}
