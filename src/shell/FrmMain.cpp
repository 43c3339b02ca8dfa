#include "shell/FrmMain.h"

#include "core/AppState.h"
#include "core/CompanyType.h"
#include "core/Dates.h"
#include "core/Messages.h"
#include "widgets/BackupWork.h"
#include "widgets/OpenedWithValues.h"
#include "widgets/WindowHelpers.h"
#include "widgets/WindowRegistry.h"
#include "shell/DesktopPrograms.h"
#include "shell/ExitBackup.h"
#include "shell/FinancialYear.h"
#include "shell/FrmLogin.h"
#include "shell/KeyboardLocks.h"
#include "shell/ShellArt.h"
#include "shell/VoucherReportCopy.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The document area, with the background picture centred behind the child
// windows.
class BackgroundArea : public QMdiArea
{
public:
    using QMdiArea::QMdiArea;

    void setPicture(const QImage &picture, bool fill)
    {
        m_picture = picture;
        m_fill = fill;
        m_scaled = QPixmap();
        viewport()->update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(viewport());
        painter.fillRect(event->rect(), background());
        if (m_picture.isNull())
            return;
        const QSize area = viewport()->size();
        const QSize wanted = m_picture.size().scaled(
            area, m_fill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
        if (m_scaled.size() != wanted)
            m_scaled = QPixmap::fromImage(
                m_picture.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        const QPoint at((area.width() - wanted.width()) / 2, (area.height() - wanted.height()) / 2);
        painter.drawPixmap(at, m_scaled);
    }

private:
    QImage m_picture;
    bool m_fill = false;
    QPixmap m_scaled;
};

// Status-bar panels in pixels (twips / 15), numbered from 1.
const int kPanelWidths[] = {96, 96, 112, 96, 96, 96, 96, 96, 163};

const char *const kSideBarStyle = R"(
QToolBox#OutLookBar1, QToolBox#OutLookBar1 QScrollArea, QWidget#OutLookBar1Page {
    background: #34495e; border: none;
}
QToolBox#OutLookBar1 QScrollArea {
    qproperty-horizontalScrollBarPolicy: ScrollBarAlwaysOff;
}
QToolBox#OutLookBar1::tab {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f3f5f7, stop:1 #d2dae2);
    border: 1px solid #8b9bab; border-radius: 2px;
    color: #1f2d3a; font-weight: bold; padding-left: 3px;
}
QToolBox#OutLookBar1::tab:selected {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fdf3d8, stop:1 #f0d58e);
}
QToolBox#OutLookBar1 QToolButton {
    color: #ffffff; background: transparent; border: 1px solid transparent;
    border-radius: 4px; padding: 3px;
}
QToolBox#OutLookBar1 QToolButton:hover { background: #46627d; border-color: #6d8aa6; }
QToolBox#OutLookBar1 QToolButton:pressed { background: #2a3b4c; }
QToolBox#OutLookBar1 QToolButton:disabled { color: #8796a5; }
)";

bool needsWindow(const MenuItem &item)
{
    return item.command == MenuCommand::OpenWindow || item.command == MenuCommand::VoucherCopy;
}

bool available(const MenuItem &item)
{
    return !needsWindow(item) || WindowRegistry::instance().has(QLatin1String(item.window));
}

} // namespace

FrmMain::FrmMain(AppState &state, QWidget *parent)
    : QMainWindow(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("Quorry Tesselin"));
    setWindowIcon(ShellArt::programIcon());

    auto *area = new BackgroundArea;
    area->setObjectName(QStringLiteral("MDIArea"));
    area->setPicture(ShellArt::backgroundPicture(), true);
    m_mdi = area;
    // A window larger than the area (a small screen, a window manager that
    // does not maximise the program) is scrolled to, never cut.
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A window keeps its own size when it comes to the front of a maximised
    // one: a small window of fixed size is not spread over the area.
    m_mdi->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    // A window that closes hands the keyboard to the one used before it (a
    // voucher opened from a ledger back to the ledger), not to the oldest.
    m_mdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    // A sub-window coming to the front gives the focus back to the control
    // that had it, or to the first of its chain even when that one is
    // disabled (the fields of a window in its browse state): then nothing
    // has it, and neither Enter nor Esc reaches the window.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow *sub) {
        if (sub && sub->widget())
            focusFirstField(sub->widget());
    });
    setCentralWidget(m_mdi);

    buildMenus();
    buildSideBar();
    buildStatusBar();

    // Restored size 15210 x 8175 twips, centred; the program shows it maximised.
    resize(1014, 545);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    WindowRegistry::instance().setHost([this](QWidget *window) { hostWindow(window); },
                                       [this](QWidget *window) { raiseWindow(window); });
    m_state.onProfileLoaded = [this] { refreshMenus(); };
    qApp->installEventFilter(this);
    refreshMenus();
    refreshStatusBar();
}

FrmMain::~FrmMain()
{
    qApp->removeEventFilter(this);
    m_state.onProfileLoaded = nullptr;
    WindowRegistry::instance().setHost({}, {});
}

void FrmMain::buildMenus()
{
    QHash<QString, QMenu *> menus;
    for (const MenuItem &item : MainMenus::items()) {
        const QString name = QLatin1String(item.name);
        const QString caption = QLatin1String(item.caption);
        QAction *action = nullptr;
        if (item.command == MenuCommand::SubMenu) {
            QMenu *menu = item.menu ? menus.value(QLatin1String(item.menu))->addMenu(caption)
                                    : menuBar()->addMenu(caption);
            menu->setObjectName(name);
            menus.insert(name, menu);
            action = menu->menuAction();
        } else if (item.command == MenuCommand::Separator) {
            action = menus.value(QLatin1String(item.menu))->addSeparator();
        } else {
            action = menus.value(QLatin1String(item.menu))->addAction(caption);
            if (*item.shortcut)
                action->setShortcut(QKeySequence(QLatin1String(item.shortcut)));
            connect(action, &QAction::triggered, this, [this, name] { runMenuItem(name); });
        }
        action->setObjectName(name);
        m_actions.insert(name, action);
    }
    // The wholesale bill's key, where the company bills at the retail
    // counter: a word instead of nothing.
    m_noWholesale = new QAction(this);
    m_noWholesale->setObjectName(QStringLiteral("noWholesaleBill"));
    m_noWholesale->setShortcut(QKeySequence(Qt::Key_F8));
    m_noWholesale->setEnabled(false);
    addAction(m_noWholesale);
    connect(m_noWholesale, &QAction::triggered, this, [] {
        Messages::info(QStringLiteral("This company bills at the retail counter: a wholesale bill "
                                      "(Whole Sales, F8) opens only in a WHOLESALE company. "
                                      "Sales (F7) opens the retail bill."));
    });
}

void FrmMain::buildSideBar()
{
    m_sideBar = new QToolBox;
    m_sideBar->setObjectName(QStringLiteral("OutLookBar1"));
    m_sideBar->setStyleSheet(QLatin1String(kSideBarStyle));
    const QStringList groups = MainMenus::groupCaptions();
    for (int group = 1; group <= groups.size(); ++group) {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("OutLookBar1Page"));
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(4, 6, 4, 6);
        layout->setSpacing(4);
        for (const SideBarItem &entry : MainMenus::sideBarItems()) {
            if (entry.group != group)
                continue;
            auto *button = new QToolButton;
            button->setObjectName(QStringLiteral("OutLookBar1_%1_%2").arg(group).arg(entry.item));
            button->setText(QLatin1String(entry.caption));
            button->setIcon(ShellArt::sideBarIcon(QLatin1String(entry.icon)));
            button->setIconSize(QSize(36, 36));
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            button->setFocusPolicy(Qt::NoFocus);
            const int item = entry.item;
            connect(button, &QToolButton::clicked, this,
                    [this, group, item] { runSideBarItem(group, item); });
            layout->addWidget(button);
            m_sideBarButtons.insert(button->objectName(), button);
        }
        layout->addStretch();
        m_sideBar->addItem(page, groups.at(group - 1));
    }
    m_sideBar->setCurrentIndex(1); // "Trnansaction" is open at start

    m_sideBarDock = new QDockWidget;
    m_sideBarDock->setObjectName(QStringLiteral("Picture1"));
    m_sideBarDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_sideBarDock->setTitleBarWidget(new QWidget);
    m_sideBarDock->setWidget(m_sideBar);
    m_sideBarDock->setFixedWidth(140);
    addDockWidget(Qt::LeftDockWidgetArea, m_sideBarDock);
    // The side bar's width is fixed, so no handle is drawn beside it.
    setStyleSheet(QStringLiteral("QMainWindow::separator { width: 1px; background: #2a3b4c; }"));
    // Hidden until the first good login.
    m_sideBarDock->hide();
}

void FrmMain::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    const QStringList texts = {QStringLiteral("User Name: "), QString(),
                               QStringLiteral("Time Log-in:"), QString(), QString(),
                               QStringLiteral("CAPS"), QStringLiteral("NUM"),
                               QStringLiteral("INS"),
                               QStringLiteral("Quorry Tesselin %1").arg(QStringLiteral(
                                   QT_STRINGIFY(TESSELIN_VERSION)))};
    for (int i = 0; i < 9; ++i) {
        auto *panel = new QLabel(texts.at(i));
        panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i + 1));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setMinimumWidth(kPanelWidths[i]);
        panel->setContentsMargins(4, 0, 4, 0);
        if (i >= 4 && i <= 7)
            panel->setAlignment(Qt::AlignCenter);
        bar->addWidget(panel, i == 8 ? 1 : 0);
        m_panels << panel;
    }
    m_panels.at(1)->setToolTip(QStringLiteral("waiting..."));
    m_panels.at(3)->setToolTip(QStringLiteral("waiting..."));
    QFont bold = m_panels.at(1)->font();
    bold.setBold(true);
    m_panels.at(1)->setFont(bold);
    refreshKeyboardPanels();
}

QLabel *FrmMain::statusPanel(int number) const
{
    return number >= 1 && number <= m_panels.size() ? m_panels.at(number - 1) : nullptr;
}

QToolButton *FrmMain::sideBarButton(int group, int item) const
{
    return m_sideBarButtons.value(QStringLiteral("OutLookBar1_%1_%2").arg(group).arg(item));
}

void FrmMain::setBackgroundPicture(const QImage &picture)
{
    static_cast<BackgroundArea *>(m_mdi)->setPicture(picture, false);
}

void FrmMain::applyLoggedOffMenus()
{
    m_menus.applyLoggedOffMenus(m_state);
    refreshMenus();
    refreshStatusBar();
}

void FrmMain::applyLoginMenus()
{
    m_menus.applyLoginMenus(m_state);
    refreshMenus();
    refreshStatusBar();
}

void FrmMain::refreshMenus()
{
    m_menus.applyCompanyType(m_state);
    for (const MenuItem &item : MainMenus::items()) {
        const QString name = QLatin1String(item.name);
        QAction *action = m_actions.value(name);
        if (!action)
            continue;
        action->setVisible(m_menus.isVisible(name));
        // A shortcut acts only while its item and every menu above it are
        // shown, and only when there is a window to open.
        if (item.command != MenuCommand::SubMenu && item.command != MenuCommand::Separator)
            action->setEnabled(m_menus.isShown(name) && available(item));
    }
    // Where the wholesale bill's item would act but for the company's type.
    m_noWholesale->setEnabled(m_state.companyType() != CompanyType::Wholesale
                              && m_menus.isShown(QStringLiteral("mnusales"))
                              && !m_menus.isVisible(QStringLiteral("mnuWholeSales")));
    // The side bar works for every logged-in user, and for nobody else.
    for (const SideBarItem &entry : MainMenus::sideBarItems()) {
        QToolButton *button = sideBarButton(entry.group, entry.item);
        const MenuItem *actsAs = MainMenus::sideBarAction(entry, m_state.BusinessMode);
        const bool opens = actsAs ? available(*actsAs)
                                  : WindowRegistry::instance().has(QLatin1String(entry.window));
        button->setEnabled(m_state.LoggedIn && opens);
    }
}

void FrmMain::refreshStatusBar()
{
    m_panels.at(1)->setText(m_state.StatusBarUser);
    m_panels.at(3)->setText(m_state.LoginTime);
    m_panels.at(4)->setText(Dates::display(QDate::currentDate()));
}

void FrmMain::refreshKeyboardPanels()
{
    const KeyboardLocks locks = KeyboardLocks::current();
    auto mark = [](QLabel *panel, bool on) { panel->setEnabled(on); };
    mark(m_panels.at(5), locks.capsLock);
    mark(m_panels.at(6), locks.numLock);
    mark(m_panels.at(7), m_insertMode);
    m_panels.at(4)->setText(Dates::display(QDate::currentDate()));
}

void FrmMain::runMenuItem(const QString &name)
{
    if (const MenuItem *item = MainMenus::find(name))
        run(*item);
}

void FrmMain::runSideBarItem(int group, int item)
{
    const SideBarItem *entry = MainMenus::findSideBarItem(group, item);
    if (!entry || !m_state.LoggedIn)
        return;
    if (const MenuItem *actsAs = MainMenus::sideBarAction(*entry, m_state.BusinessMode))
        run(*actsAs);
    else
        openWindow(entry->window, entry->reportKind);
    if (entry->thenWindow)
        openWindow(entry->thenWindow, entry->thenReportKind);
}

void FrmMain::run(const MenuItem &item)
{
    switch (item.command) {
    case MenuCommand::OpenWindow:
        if (QWidget *window = openWindow(item.window, item.reportKind);
            window && item.captionAfter)
            window->setWindowTitle(QLatin1String(item.captionAfter));
        break;
    case MenuCommand::VoucherCopy: {
        const ActionResult copied = m_state.DbConnection
            ? VoucherReportCopy::fill(m_state.db(), QLatin1String(item.voucherType))
            : ActionResult::failed(QStringLiteral("The database is not open."));
        if (!copied.done) {
            showResult(this, copied);
            break;
        }
        openWindow(item.window);
        break;
    }
    case MenuCommand::Login:
        showLogin(false);
        break;
    case MenuCommand::LogOff:
        logOff();
        break;
    case MenuCommand::Exit:
        end(0);
        break;
    case MenuCommand::Update:
        if (DesktopPrograms::startUpdater(DesktopPrograms::updaterPath()))
            end(0);
        break;
    case MenuCommand::Keyboard:
        DesktopPrograms::startKeyboard();
        break;
    case MenuCommand::SubMenu:
    case MenuCommand::Separator:
    case MenuCommand::Nothing:
        break;
    }
}

QWidget *FrmMain::openWindow(const char *name, const char *reportKind)
{
    WindowRegistry &registry = WindowRegistry::instance();
    const QString window = QLatin1String(name);
    if (!registry.has(window))
        return nullptr;
    QVariantMap values;
    if (reportKind)
        values.insert(OpenValue::ReportKind, QLatin1String(reportKind));
    return registry.open(window, values);
}

void FrmMain::hostWindow(QWidget *window)
{
    const bool maximised = window->windowState() & Qt::WindowMaximized;
    // The size the window gave itself, else the size its layout asks for.
    const QSize wanted =
        window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow *sub = m_mdi->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    const QSize area = m_mdi->viewport()->size();
    // Never smaller than its fields and captions need, even where the area is
    // smaller (the area then scrolls): a squeezed window cuts its captions.
    sub->setMinimumSize(sub->minimumSizeHint());
    sub->resize(wanted.grownBy(sub->contentsMargins()).boundedTo(area).expandedTo(
        sub->minimumSize()));
    // Each child window opens centred in the document area.
    sub->move(qMax(0, (area.width() - sub->width()) / 2),
              qMax(0, (area.height() - sub->height()) / 2));
    if (maximised)
        sub->showMaximized();
    else
        sub->show();
    m_mdi->setActiveSubWindow(sub);
}

void FrmMain::raiseWindow(QWidget *window)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    if (!sub) {
        window->show();
        window->raise();
        window->activateWindow();
        return;
    }
    if (sub->isMinimized())
        sub->showNormal();
    sub->show();
    m_mdi->setActiveSubWindow(sub);
    sub->raise();
}

void FrmMain::requestLogin()
{
    if (m_state.LoggedIn || m_ending || m_loginRequested)
        return;
    // Shown after the event that asked for it, never inside a resize.
    m_loginRequested = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_loginRequested = false;
            if (!m_state.LoggedIn && !m_ending && isVisible())
                showLogin(true);
        },
        Qt::QueuedConnection);
}

void FrmMain::showLogin(bool modal)
{
    if (m_ending)
        return;
    if (m_login) {
        m_login->raise();
        m_login->activateWindow();
        return;
    }
    auto *login = new FrmLogin(m_state, this);
    if (const Done loaded = login->load(); !loaded.ok()) {
        delete login;
        m_ending = true;
        Messages::critical(loaded.message());
        end(1);
        return;
    }
    m_login = login;
    connect(login, &FrmLogin::loggedIn, this, &FrmMain::completeLogin);
    connect(login, &FrmLogin::cancelled, this, [this] { end(0); });
    login->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    login->show();
    login->raise();
    login->activateWindow();
}

void FrmMain::completeLogin(const LoginCheck::Result &good)
{
    LoginCheck::begin(m_state, good, QTime::currentTime());
    m_sideBarDock->show();
    applyLoginMenus();
    FinancialYear::run(m_state, QDate::currentDate());
    if (!isVisible())
        showMaximized();
    // Every login ends with the stock near or past its expiry.
    openWindow("frmReports", "Exp. Report");
}

void FrmMain::logOff()
{
    // Open windows stay open; the side bar stays in sight but does nothing
    // until the next login.
    applyLoggedOffMenus();
}

void FrmMain::end(int exitCode)
{
    m_ending = true;
    emit endProgram(exitCode);
}

bool FrmMain::closeChildWindows()
{
    // The front window is asked first; the first that refuses stops the close.
    const QList<QMdiSubWindow *> windows = m_mdi->subWindowList(QMdiArea::StackingOrder);
    QList<QPointer<QMdiSubWindow>> open(windows.cbegin(), windows.cend());
    for (auto it = open.crbegin(); it != open.crend(); ++it) {
        if (*it && !(*it)->close())
            return false;
    }
    return true;
}

void FrmMain::closeEvent(QCloseEvent *event)
{
    if (m_ending) {
        event->accept();
        return;
    }
    if (!closeChildWindows()) {
        event->ignore();
        return;
    }
    if (Messages::askYesNo(QStringLiteral("Do you want Backup?"), QStringLiteral("Backup"))) {
        // The copy runs under its progress dialog; the program ends after it.
        const Loaded<QString> target = ExitBackup::prepare(m_state, QDateTime::currentDateTime());
        const LongWork::Result copied = target.ok()
            ? LongWork::run(this, backupWork(m_state.db(), *target))
            : LongWork::Result{true, LongWork::Status::Failed, target.message()};
        if (copied.status == LongWork::Status::Done)
            Messages::info(QStringLiteral("Backup Completed"));
        else if (copied.status == LongWork::Status::Failed)
            Messages::critical(QStringLiteral("The back-up was not made.\n") + copied.message,
                               QStringLiteral("Backup"));
    }
    event->accept();
    end(0);
}

void FrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    requestLogin();
}

void FrmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        requestLogin();
    else if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        refreshKeyboardPanels();
        // Back from a message box, the focus returns to the control that had
        // it; a save may have closed that one meanwhile, and then the front
        // window gives it to its first control that can take it.
        QTimer::singleShot(0, this, [this] {
            QMdiSubWindow *sub = m_mdi->activeSubWindow();
            if (isActiveWindow() && sub && sub->widget()
                && !sub->isAncestorOf(QApplication::focusWidget()))
                focusFirstField(sub->widget());
        });
    }
}

void FrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    requestLogin();
}

bool FrmMain::eventFilter(QObject *watched, QEvent *event)
{
    // A key event reaches the window object once, before any widget.
    if (watched->isWindowType()
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Insert
            && !key->isAutoRepeat())
            m_insertMode = !m_insertMode;
        if (event->type() == QEvent::KeyRelease
            && (key->key() == Qt::Key_CapsLock || key->key() == Qt::Key_NumLock
                || key->key() == Qt::Key_Insert))
            refreshKeyboardPanels();
    }
    return QMainWindow::eventFilter(watched, event);
}
