// Every registered window opened as the menus open it, on a month's and on
// five years' trade side by side:
//
//   windows_bench [shops folder] [name ...]
//
// Each window is opened through the registry into a document area of
// 1366 x 768 (an offscreen screen), and the clock stops once the events its
// opening posted are handled and any work it started as it opened (a report
// run on opening) has ended: what the user waits for before typing. The
// window is then closed. Boxes are counted and questions answered No (Yes
// to closing a window anyway).
// The first opening, on cold pages, is printed apart from the median of the
// rest; beside the median, the statements of the last opening run again
// through the C API alone ("raw", the database's share of the opening). With names given, only those windows are opened. It prints and never
// judges (aim: each window under 100 ms on five years).

#include "BenchTiming.h"
#include "GeneratedShop.h"

#include "core/AppState.h"
#include "core/StatementTrace.h"
#include "core/Messages.h"
#include "core/widgets/FigureColumns.h"
#include "core/widgets/InputFilter.h"
#include "core/widgets/LongWork.h"
#include "core/widgets/WindowRegistry.h"
#include "shell/ProgramWindows.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int kRounds = 5;

// Every box is counted and every question answered No, so no window waits.
class QuietMessages : public MessageSink
{
public:
    void show(MessageKind, const QString &text, const QString &) override { note(text); }
    Answer ask(const QString &text, const QString &, bool) override
    {
        note(text);
        return closing ? Answer::Yes : Answer::No;
    }
    // While the windows close, a question whether to close anyway is Yes.
    bool closing = false;
    QString take()
    {
        QString said = m_said;
        m_said.clear();
        return said;
    }

private:
    void note(const QString &text)
    {
        if (m_said.isEmpty())
            m_said = text.left(60).simplified();
    }
    QString m_said;
};

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

bool working(const QWidget *window)
{
    return window && !window->findChildren<LongWork *>().isEmpty();
}

struct Opened
{
    BenchTiming::Timing timing;
    QString note;
    // The statements of the last opening, values written in, and what they
    // take run again through the C API alone (below 0 where not run).
    QStringList replay;
    double raw = -1;
};

// Opens and closes `name` kRounds times.
Opened openAndClose(QMdiArea &area, const QString &name, QuietMessages &messages)
{
    Opened opened;
    opened.timing = BenchTiming::firstAndMedian(kRounds, [&](int) {
        const QWidgetList before = QApplication::topLevelWidgets();
        QPointer<QWidget> window;
        double ms = 0;
        {
            StatementTrace trace(appState().db());
            ms = BenchTiming::timed([&] {
                window = WindowRegistry::instance().open(name);
                QDeadlineTimer deadline(60000);
                do
                    settle();
                while (working(window) && !deadline.hasExpired());
            });
            opened.replay = trace.expanded();
        }
        const QString said = messages.take();
        if (opened.note.isEmpty())
            opened.note = said;
        messages.closing = true;
        if (window) {
            if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
                sub->close();
            else
                window->close();
        }
        for (QWidget *shown : QApplication::topLevelWidgets()) {
            if (!before.contains(shown) && shown->isVisible())
                shown->close();
        }
        area.closeAllSubWindows();
        settle();
        messages.take();
        messages.closing = false;
        return ms;
    });
    return opened;
}

std::map<QString, Opened> openAll(BenchTiming::Timing *, GeneratedShop::Span span,
                                  const QString &shops, const QStringList &only,
                                  QuietMessages &messages)
{
    std::map<QString, Opened> figures;
    QTemporaryDir folders;
    std::unique_ptr<AppState> copy = GeneratedShop::openSpanCopy(span, folders.path(), shops);
    if (!copy)
        return figures;
    AppState &state = appState();
    state = std::move(*copy);
    state.LoggedIn = true;
    state.CurrentUser = QStringLiteral("admin");
    state.UserType = QStringLiteral("1");

    QMdiArea area;
    area.resize(1366, 700);
    area.show();
    WindowRegistry::instance().clear();
    WindowRegistry::instance().setHost(
        [&area](QWidget *window) {
            window->setAttribute(Qt::WA_DeleteOnClose);
            QMdiSubWindow *sub = area.addSubWindow(window);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->show();
            area.setActiveSubWindow(sub);
        },
        [](QWidget *window) {
            window->show();
            window->raise();
        });
    registerProgramWindows();
    settle();
    const QStringList names = only.isEmpty() ? WindowRegistry::instance().names() : only;
    for (const QString &name : names) {
        std::fprintf(stderr, "  %s: %s\n", qPrintable(GeneratedShop::spanName(span)),
                     qPrintable(name));
        figures[name] = openAndClose(area, name, messages);
    }
    area.closeAllSubWindows();
    settle();
    {
        BenchTiming::RawConnection raw(state.db().path());
        for (auto &[name, opened] : figures) {
            if (!opened.replay.isEmpty())
                opened.raw = BenchTiming::replayed(raw, opened.replay, qPrintable(name), kRounds);
        }
    }
    WindowRegistry::instance().setHost({}, {});
    WindowRegistry::instance().clear();
    state.DbConnection.reset();
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString shops = GeneratedShop::defaultFolder();
    if (!args.isEmpty() && QDir(args.first()).exists()) {
        shops = QDir(args.takeFirst()).absolutePath();
    }
    InputFilter::install();
    FigureColumns::install();
    QuietMessages messages;
    Messages::setSink(&messages);

    const auto month = openAll(nullptr, GeneratedShop::Span::Month, shops, args, messages);
    const auto years = openAll(nullptr, GeneratedShop::Span::FiveYears, shops, args, messages);

    std::printf("\nwindow open (ms)            month first  month med  raw    5y first    5y med"
                "      raw  5y/month  note\n");
    const auto rawText = [](double ms) {
        return ms < 0 ? QStringLiteral("-") : QString::number(ms, 'f', 2);
    };
    for (const auto &[name, m] : month) {
        const auto y = years.find(name);
        const Opened five = y == years.end() ? Opened{} : y->second;
        std::printf("%-26s %11.1f %10.1f %6s %10.1f %9.1f %8s %8.2fx  %s\n", qPrintable(name),
                    m.timing.first, m.timing.median, qPrintable(rawText(m.raw)),
                    five.timing.first, five.timing.median, qPrintable(rawText(five.raw)),
                    m.timing.median > 0 ? five.timing.median / m.timing.median : 0.0,
                    qPrintable(five.note.isEmpty() ? m.note : five.note));
    }
    Messages::setSink(nullptr);
    return 0;
}
