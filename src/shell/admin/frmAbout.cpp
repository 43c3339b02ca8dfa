/*
 * Scrolls the credits in a black box under the product name. m_scroll holds the position, tick()
 * advances it, and eventFilter() paints the text there. restartScroll() sets it going when the
 * window is shown or activated; the constructor only measures the text and leaves the timer
 * stopped.
 */
#include "shell/admin/frmAbout.h"

#include "widgets/InputFilter.h"
#include "widgets/WindowHelpers.h"

#include <QEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// At 25 ms elapsed a tick still waits; at 26 it steps.
constexpr int kStepMs = 25; // a step is due once more than this has passed

QLabel *label(const QString &text, const QString &family, double points, const QColor &colour)
{
    auto *l = new QLabel(text);
    QFont font(family);
    font.setPointSizeF(points);
    l->setFont(font);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, colour);
    l->setPalette(palette);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

QString frmAbout::credits()
{
    const QString separator = QStringLiteral(" $$$$$$$$$$$$$$$$$$$$$$$$$$ ");
    // The empty entries become blank lines and count towards the height of the text.
    return QStringList{
        QStringLiteral("     Developed and Marketed By     "),
        QStringLiteral("Quorry Software Works"),
        QStringLiteral(" "),
        QStringLiteral("Contact : +91 22 4000 1000"),
        QStringLiteral("E-Mail : sales@quorry.example"),
        QStringLiteral("website : www.quorry.example"),
        QString(),
        QString(),
        separator,
        QStringLiteral("Program Developed by :"),
        QStringLiteral("Quorry Tesselin Team"),
        QStringLiteral("Mobile : +91 98200 01000"),
        QStringLiteral("support@quorry.example"),
        QStringLiteral("www.quorry.example/tesselin"),
        separator,
        QString(),
        QString(),
    }
        .join(QLatin1Char('\n'));
}

frmAbout::frmAbout(QWidget *parent) : QWidget(parent), m_box(new QWidget)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    // Customising with the title bar alone leaves out the usual title buttons, so Esc is the way
    // out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAttribute(Qt::WA_DeleteOnClose);
    // Lets the window itself take the focus in showEvent(), so that it receives the Esc key.
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(441, 332);
    paintBackground(this, Qt::black);
    InputFilter::onEscape(this, [this] { closeWindow(this); });

    QLabel *title = label(QStringLiteral("Quorry Tesselin"), QStringLiteral("Times New Roman"),
                          21.75, Qt::red);
    title->setObjectName(QStringLiteral("Label1"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setItalic(true);
    title->setFont(titleFont);

    m_box->setObjectName(QStringLiteral("picScroll"));
    m_box->setFixedSize(425, 241);
    QFont creditsFont(QStringLiteral("Arial Narrow"));
    creditsFont.setItalic(true);
    creditsFont.setPointSize(16);
    m_box->setFont(creditsFont);
    // m_box is a plain QWidget; the filter paints for it, which spares a subclass with its own
    // paintEvent().
    m_box->installEventFilter(this);

    QLabel *hint = label(QStringLiteral("Press Esc for exit"), QStringLiteral("Times New Roman"),
                         12, Qt::white);
    hint->setObjectName(QStringLiteral("Label3"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(title);
    layout->addWidget(m_box, 0, Qt::AlignHCenter);
    layout->addWidget(hint, 0, Qt::AlignRight);

    // A coarse timer may fire some percent early or late, which matters at this interval. The
    // extra millisecond puts a normal timeout just past the limit tested in tick().
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kStepMs + 1);
    connect(&m_timer, &QTimer::timeout, this, &frmAbout::tick);

    m_scroll.boxHeight = m_box->height();
    // Measured with the font, width and flags that eventFilter() draws with; if one of them
    // changed on one side only, the wrapped text would no longer fit its height. The rectangle
    // starts at height 0 and the result grows to what the text needs.
    m_scroll.textHeight =
        QFontMetrics(creditsFont)
            .boundingRect(QRect(0, 0, m_box->width(), 0),
                          Qt::AlignHCenter | Qt::TextWordWrap, credits())
            .height();
    // The credits start at the bottom edge, so the box height has to be set first.
    m_scroll.restart();
}

void frmAbout::restartScroll()
{
    m_scroll.restart();
    // Starting the clock and the timer again gives the first step its full wait.
    m_sinceStep.start();
    m_timer.start();
    m_box->update();
}

void frmAbout::tick()
{
    // A late tick still makes a single step: after 80 ms the text moves once, not three times, so
    // it slows down rather than jumps.
    if (m_sinceStep.isValid() && m_sinceStep.elapsed() <= kStepMs)
        return;
    m_scroll.step();
    m_sinceStep.start();
    m_box->update();
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // A painter may be opened on m_box here because the filter runs while the box's paint event is
    // being delivered. Returning true ends that event, so the box does not paint itself
    // afterwards.
    if (watched == m_box && event->type() == QEvent::Paint) {
        QPainter painter(m_box);
        painter.fillRect(m_box->rect(), Qt::black);
        painter.setPen(Qt::white);
        painter.setFont(m_box->font());
        painter.drawText(QRect(0, m_scroll.top, m_box->width(), m_scroll.textHeight),
                         Qt::AlignHCenter | Qt::TextWordWrap, credits());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool frmAbout::event(QEvent *event)
{
    // Covers the window standing on its own; inside a sub-window, showEvent() watches the frame's
    // state as well.
    if (event->type() == QEvent::WindowActivate)
        restartScroll();
    return QWidget::event(event);
}

void frmAbout::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (isWindow() && screen()) {
        // On its own it stands in the middle of the screen.
        QRect place = frameGeometry();
        // The frame geometry is centred, so the title bar counts as part of the window.
        place.moveCenter(screen()->availableGeometry().center());
        move(place.topLeft());
    }
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    // The flag keeps a second show from connecting again, which would restart the credits several
    // times for one activation.
    if (frame && !m_followsFrame) {
        // In a sub-window of the main window: activation starts the credits anew.
        m_followsFrame = true;
        connect(frame, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates before, Qt::WindowStates now) {
                    // Only the change from inactive to active counts; maximising a frame that is
                    // already active does not restart the text.
                    if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive))
                        restartScroll();
                });
    }
    setFocus(Qt::OtherFocusReason);
    restartScroll();
}
