// Every registered window opened as the menus open it, on a month's and on
// five years' trade side by side:
//
//   windows_bench [shops folder] [name ...]
//
// Both shops are open at once, and each window is opened on one, then on the
// other, the shop that goes first changing every round (and the first
// round's from one window to the next), so neither shop's figures gain from
// what the process has opened before them. Each window is opened through the
// registry into a document area of 1366 x 768 (an offscreen screen), and the
// clock stops once the events its opening posted are handled and any work it
// started as it opened (a report run on opening) has ended: what the user
// waits for before typing. The window is then closed. Boxes are counted and
// questions answered No (Yes to closing a window anyway).
// The first opening on each shop, on cold pages, is printed apart from the
// median of the rest; beside the median, the statements of the last opening
// run again through the C API alone ("raw", the database's share of the
// opening). With names given, only those windows are opened. It prints and
// never judges (aim: each window under 100 ms on five years, within 1.5x of
// the month).

#include "BenchTiming.h"
#include "GeneratedShop.h"

#include "core/AppState.h"
#include "core/StatementTrace.h"
#include "core/Messages.h"
#include "widgets/FigureColumns.h"
#include "widgets/InputFilter.h"
#include "widgets/LongWork.h"
#include "widgets/WindowRegistry.h"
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

constexpr int kRounds = 7;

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

struct Opening
{
    double ms = 0;
    QString said;
    QStringList replay;
};

// Opens `name` once on the shop in use, waits for it to be ready, and closes
// it with whatever it opened.
Opening openAndClose(QMdiArea &area, const QString &name, QuietMessages &messages)
{
    Opening opening;
    const QWidgetList before = QApplication::topLevelWidgets();
    QPointer<QWidget> window;
    {
        StatementTrace trace(appState().db());
        opening.ms = BenchTiming::timed([&] {
            window = WindowRegistry::instance().open(name);
            QDeadlineTimer deadline(60000);
            do
                settle();
            while (working(window) && !deadline.hasExpired());
        });
        opening.replay = trace.expanded();
    }
    opening.said = messages.take();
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
    return opening;
}

// A shop open for the whole run, its state put in place of the program's
// while its windows open.
struct Shop
{
    std::unique_ptr<AppState> state;
    std::map<QString, Opened> figures;
};

class Shops
{
public:
    bool open(const QString &folders, const QString &shops)
    {
        for (const auto span : {GeneratedShop::Span::Month, GeneratedShop::Span::FiveYears}) {
            std::unique_ptr<AppState> state = GeneratedShop::openSpanCopy(span, folders, shops);
            if (!state)
                return false;
            state->LoggedIn = true;
            state->CurrentUser = QStringLiteral("admin");
            state->UserType = QStringLiteral("1");
            m_shops.push_back(Shop{std::move(state), {}});
        }
        return true;
    }
    Shop &operator[](size_t i) { return m_shops[i]; }
    size_t size() const { return m_shops.size(); }

    // Puts shop `i`'s state in place of the program's (the one in place
    // before goes back to its shop).
    void use(size_t i)
    {
        if (m_inUse == i)
            return;
        if (m_inUse < m_shops.size())
            std::swap(appState(), *m_shops[m_inUse].state);
        std::swap(appState(), *m_shops[i].state);
        m_inUse = i;
        QDir::setCurrent(appState().AppFolder);
    }
    // Gives every shop its state back, the program's left without one.
    void putBack()
    {
        if (m_inUse < m_shops.size())
            std::swap(appState(), *m_shops[m_inUse].state);
        m_inUse = size_t(-1);
    }

private:
    std::vector<Shop> m_shops;
    size_t m_inUse = size_t(-1);
};

// Opens every window (or those named) kRounds times on each shop, the
// shops taking turns.
void openAll(Shops &shops, const QStringList &only, QuietMessages &messages)
{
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
    for (qsizetype w = 0; w < names.size(); ++w) {
        const QString &name = names[w];
        std::fprintf(stderr, "  %s\n", qPrintable(name));
        std::vector<std::vector<double>> times(shops.size());
        for (int round = 0; round < kRounds; ++round) {
            for (size_t turn = 0; turn < shops.size(); ++turn) {
                const size_t s = (turn + size_t(round) + size_t(w)) % shops.size();
                shops.use(s);
                Opening opening = openAndClose(area, name, messages);
                Opened &opened = shops[s].figures[name];
                times[s].push_back(opening.ms);
                if (opened.note.isEmpty())
                    opened.note = opening.said;
                opened.replay = std::move(opening.replay);
            }
        }
        for (size_t s = 0; s < shops.size(); ++s) {
            Opened &opened = shops[s].figures[name];
            opened.timing.first = times[s].front();
            opened.timing.median =
                BenchTiming::median(std::vector<double>(times[s].begin() + 1, times[s].end()));
        }
    }
    area.closeAllSubWindows();
    settle();
    shops.putBack();
    WindowRegistry::instance().setHost({}, {});
    WindowRegistry::instance().clear();
    for (size_t s = 0; s < shops.size(); ++s) {
        BenchTiming::RawConnection raw(shops[s].state->db().path());
        for (auto &[name, opened] : shops[s].figures) {
            if (!opened.replay.isEmpty())
                opened.raw = BenchTiming::replayed(raw, opened.replay, qPrintable(name), kRounds);
        }
    }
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

    // The copies stand beside the program, as a shop's file stands in its
    // own folder: the company and back-up windows list every folder down to
    // the current one, and the system's temporary folder, crowded with other
    // programs' files, made them 2-3x slower than in a shop's folder.
    QTemporaryDir folders(QDir(QCoreApplication::applicationDirPath())
                              .filePath(QStringLiteral("windows-XXXXXX")));
    Shops open;
    if (!open.open(folders.path(), shops))
        return 1;
    openAll(open, args, messages);
    const auto &month = open[0].figures;
    const auto &years = open[1].figures;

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
