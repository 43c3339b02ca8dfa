/*
 * Shows a report on screen page by page and sends it to a printer or a PDF. ReportPreview owns the
 * report and a PageLayout that reads it; the scrolled view and the strip inside it only borrow
 * that layout, so they are handed null before it is replaced. Pages come into being from three
 * sides: a timer that works in short slices, a paint that meets a page not yet laid out, and the
 * End key. After a timer slice or End the strip is resized to the pages now known, which moves the
 * scroll range and the page label. Printing and PDF output work from the report, not from the
 * preview's layout.
 */
#include "widgets/ReportPreview.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "print/ReportLayout.h"
#include "print/ReportPainter.h"
#include "widgets/InputFilter.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Saves the report where there is no printer and tells the user where.
bool saveInsteadOfPrinting(const Print::Report &report)
{
    // The result holds either the path or a message. Both outcomes open a box, so the caller needs
    // to tell the user nothing more.
    const Loaded<QString> path = Print::saveInFolder(report, ReportPreview::pdfFolder());
    if (!path.ok()) {
        Messages::warning(QStringLiteral("No printer is installed, and the report could not be saved as a PDF:\n%1")
                              .arg(path.message()));
        return false;
    }
    Messages::info(QStringLiteral("No printer is installed. The report is saved as:\n%1")
                       .arg(QDir::toNativeSeparators(*path)));
    return true;
}

// Pixels around and between the pages.
constexpr int kPageGap = 12;
// The pages after the first are laid out this long at a time while the
// program waits for the user.
constexpr int kLayOutSliceMs = 10;
// While another piece of work holds the database, the rows still to read
// wait this long between tries.
constexpr int kWaitForRowsMs = 100;
// Zooming out divides by the same step, so one step in and one out cancel unless the clamp in
// setScale cuts in: 0.9 goes to 1.0 instead of 1.125, and back out to 0.8.
constexpr qreal kZoomStep = 1.25;

// The pages one under another, each laid out when it first shows and drawn
// only while it does.
class PageStrip : public QWidget
{
public:
    using QWidget::QWidget;

    void showPages(Print::PageLayout *layout)
    {
        m_layout = layout;
        fitToPages();
        update();
    }
    qreal scale() const { return m_scale; }
    void setScale(qreal pixelsPerTwip)
    {
        // The lower bound also catches a negative scale from Pages::fit: a viewport 30 wide less a
        // 16 pixel bar and two gaps of 12 gives -10. At 0.05 a twip, an inch of 1440 twips is 72
        // pixels.
        m_scale = std::clamp(pixelsPerTwip, 0.01, 1.0);
        fitToPages();
        update();
    }
    // As tall as the pages laid out, and one more while more are to come;
    // a page that showed before it was laid out is drawn now it may be.
    void fitToPages()
    {
        if (!m_layout) {
            resize(0, 0);
            return;
        }
        const QSize page = pageSize();
        const int pages = m_layout->pages() + (m_layout->finished() ? 0 : 1);
        // With pages of 600 x 800, three laid out and more to come, this is 624 wide and 4 * 812 +
        // 12 = 3260 high.
        resize(page.width() + 2 * kPageGap, pages * (page.height() + kPageGap) + kPageGap);
        // The resize alone may not repaint: with three pages laid out the strip is already four
        // high, and if the fourth proves the last, its size stays the same. The update here is
        // what draws the page that was missing.
        if (m_missing >= 0 && (m_missing < m_layout->pages() || m_layout->finished())) {
            m_missing = -1;
            update();
        }
    }
    // The page (from 0) at the point `y` of the strip, the gap above it
    // counted as its.
    int pageAt(int y) const
    {
        if (!m_layout)
            return 0;
        // With pages 800 high, 0 to 811 is page 0 and 812 is page 1. The result can be past the
        // last page laid out, so callers must limit it.
        return std::max(0, y / (pageSize().height() + kPageGap));
    }
    // The top of the gap above the page, so scrolling here leaves that gap in view. Needs a
    // layout, as pageSize reads the paper from it.
    int pageTop(int index) const { return index * (pageSize().height() + kPageGap); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().color(QPalette::Dark));
        if (!m_layout)
            return;
        const QSize page = pageSize();
        const int step = page.height() + kPageGap;
        // Here the gap above page 0 is taken off first, so a gap between two pages counts with the
        // page before it, unlike in pageAt. With a step of 812, row 823 still gives page 0 and row
        // 824 gives page 1.
        const int first = std::max(0, (event->rect().top() - kPageGap) / step);
        const int last = std::max(0, (event->rect().bottom() - kPageGap) / step);
        for (int i = first; i <= last; ++i) {
            // Laying out inside the paint lets a page far down show without waiting for the timer.
            // The strip's height is left alone here; the next fitToPages brings it up to date.
            m_layout->layOutTo(i);
            // Either the report ends before this page or its rows must be waited for. Only the
            // second is remembered, for fitToPages to repaint; the pages after it cannot be ready
            // either, so the loop ends.
            if (i >= m_layout->pages()) {
                if (!m_layout->finished())
                    m_missing = i;
                break;
            }
            const QRect at(kPageGap, kPageGap + i * step, page.width(), page.height());
            painter.fillRect(at, Qt::white);
            // Clip, shift and scale belong to one page; without the restore below, the next page
            // would be shifted and scaled on top of this one.
            painter.save();
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            painter.setClipRect(at);
            // The shift comes before the scale so that it counts in pixels; after it, drawPage
            // works in the paper's own units.
            painter.translate(at.topLeft());
            painter.scale(m_scale, m_scale);
            Print::drawPage(painter, m_layout->page(i));
            painter.restore();
        }
    }

private:
    // Rounded up so that the part of a pixel at the right and lower edge is kept: 11906 twips at
    // 0.05 is 595.3, so 596 pixels. Must not be called without a layout.
    QSize pageSize() const
    {
        const QSizeF paper = m_layout->paperSize();
        return QSize(int(std::ceil(paper.width() * m_scale)),
                     int(std::ceil(paper.height() * m_scale)));
    }

    // Borrowed from ReportPreview, which passes null before it lets the layout go.
    Print::PageLayout *m_layout = nullptr;
    qreal m_scale = 0.05;
    // A page that showed while its rows could not be read yet; -1: none.
    int m_missing = -1;
};

} // namespace

// The pages in a scrolled area, fitted to its width unless zoomed.
class ReportPreview::Pages : public QScrollArea
{
public:
    explicit Pages(QWidget *parent) : QScrollArea(parent), m_strip(new PageStrip)
    {
        // The scrolled area owns the strip from here on. It does not resize the strip, so the
        // strip's own resize calls decide how far one can scroll.
        setWidget(m_strip);
        setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        setBackgroundRole(QPalette::Dark);
    }

    PageStrip *strip() const { return m_strip; }
    void showPages(Print::PageLayout *layout)
    {
        // Set before the strip changes size: that may move the scroll bar, whose signal leads back
        // into shownPage, which reads this pointer.
        m_layout = layout;
        m_strip->showPages(layout);
        fit();
    }
    void zoom(qreal by)
    {
        // Otherwise the next resize of the window would fit the pages again and undo the zoom. The
        // zoom also outlasts a change of report, since fit() then does nothing.
        m_fit = Fit::None;
        m_strip->setScale(m_strip->scale() * by);
    }
    void fitToWidth()
    {
        m_fit = Fit::Width;
        fit();
    }
    void fitInView()
    {
        m_fit = Fit::Page;
        fit();
    }
    // The page at the top of the view, from 0; the last one laid out once
    // the view is scrolled to the end.
    int shownPage() const
    {
        // The last page's top may never reach the top of the view. Three pages of 800 in a view of
        // 1000 make a strip of 2448 that scrolls to 1448 at most, where pageAt gives page 1
        // although page 2 is at the end.
        const QScrollBar *bar = verticalScrollBar();
        if (m_layout && bar->maximum() > 0 && bar->value() == bar->maximum())
            return m_layout->pages() - 1;
        return m_strip->pageAt(bar->value());
    }
    void showPage(int index)
    {
        verticalScrollBar()->setValue(m_strip->pageTop(index));
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        fit();
    }

private:
    enum class Fit { Width, Page, None };

    void fit()
    {
        if (!m_layout || m_fit == Fit::None)
            return;
        const QSizeF paper = m_layout->paperSize();
        // Taken off whether the bar shows or not, so there is room for it when the strip grows
        // tall enough to need one. A viewport of 900 with a bar of 16 leaves 900 - 16 - 24 = 860
        // pixels for the page.
        const int bar = verticalScrollBar()->sizeHint().width();
        qreal scale = (viewport()->width() - bar - 2 * kPageGap) / paper.width();
        // The smaller scale wins, so the page fits both ways, with one gap above and one below.
        if (m_fit == Fit::Page)
            scale = std::min(scale, (viewport()->height() - 2 * kPageGap) / paper.height());
        m_strip->setScale(scale);
    }

    PageStrip *m_strip;
    Print::PageLayout *m_layout = nullptr;
    Fit m_fit = Fit::Width;
};

// Qt::Window makes this a window of its own even with a parent; the parent still owns it.
ReportPreview::ReportPreview(const Print::Report &report, QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_report(report)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(report.caption());

    m_view = new Pages(this);
    m_view->setObjectName(QStringLiteral("Pages"));
    // Each slice asks for the next one through layOutLater, so the timer falls silent by itself
    // once the layout is finished.
    m_layingOut.setSingleShot(true);
    connect(&m_layingOut, &QTimer::timeout, this, &ReportPreview::layOutMore);

    auto *tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction *printAction = tools->addAction(QStringLiteral("&Print"), this, &ReportPreview::print);
    printAction->setObjectName(QStringLiteral("CmdPrint"));
    printAction->setShortcut(QKeySequence::Print);
    QAction *pdfAction = tools->addAction(QStringLiteral("Save as P&DF"), this, &ReportPreview::saveAsPdf);
    pdfAction->setObjectName(QStringLiteral("CmdSavePdf"));
    tools->addSeparator();
    QAction *zoomIn = tools->addAction(QStringLiteral("Zoom &In"), this,
                                       [this] { m_view->zoom(kZoomStep); });
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    QAction *zoomOut = tools->addAction(QStringLiteral("Zoom &Out"), this,
                                        [this] { m_view->zoom(1 / kZoomStep); });
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    tools->addAction(QStringLiteral("Page &Width"), this, [this] { m_view->fitToWidth(); });
    tools->addAction(QStringLiteral("&Whole Page"), this, [this] { m_view->fitInView(); });
    tools->addSeparator();
    m_pageOfPages = new QLabel(tools);
    m_pageOfPages->setObjectName(QStringLiteral("PageOfPages"));
    m_pageOfPages->setContentsMargins(8, 0, 8, 0);
    tools->addWidget(m_pageOfPages);
    tools->addSeparator();
    QAction *closeAction = tools->addAction(QStringLiteral("&Close"), this, &QWidget::close);
    closeAction->setObjectName(QStringLiteral("CmdExit"));
    InputFilter::onEscape(this, [this] { close(); });
    // Page Up and Page Down are the scrolled area's; Home and End go to the
    // first and the last page, the last once every page is laid out.
    auto *first = new QAction(this);
    first->setShortcuts({QKeySequence(Qt::Key_Home), QKeySequence(Qt::CTRL | Qt::Key_Home)});
    connect(first, &QAction::triggered, this, [this] { m_view->showPage(0); });
    auto *last = new QAction(this);
    last->setShortcuts({QKeySequence(Qt::Key_End), QKeySequence(Qt::CTRL | Qt::Key_End)});
    connect(last, &QAction::triggered, this, &ReportPreview::showLastPage);
    // The shortcuts work only once the actions belong to a widget; these two have no button on the
    // toolbar.
    addActions({first, last});
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ReportPreview::showPageOfPages);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(m_view, 1);
    fitOnScreen();
    // Must come last, as it uses the view, the label and the timer set up above.
    layOut();
}

// Defined here because the unique_ptr needs the whole PageLayout to delete it. Members go in
// reverse order of declaration: the timer first, then the layout, then the report it reads.
ReportPreview::~ReportPreview() = default;

void ReportPreview::layOut()
{
    // The strip lets go of the old layout before the report it reads goes.
    m_layingOut.stop();
    m_view->showPages(nullptr);
    m_failureTold = false;
    m_layout = std::make_unique<Print::PageLayout>(m_report, Print::PageLayout::Reading::MayWait);
    // May come back without a page when the rows have to be waited for; the timer started by
    // layOutLater then tries again.
    m_layout->layOutTo(0);
    m_view->showPages(m_layout.get());
    layOutLater();
}

void ReportPreview::layOutMore()
{
    // Relies on there being a layout: whoever drops it stops the timer first.
    m_layout->layOutFor(kLayOutSliceMs);
    m_view->strip()->fitToPages();
    if (m_layout->finished()) {
        // The pages shown name their number of pages now.
        m_view->strip()->update();
    }
    layOutLater();
}

void ReportPreview::layOutLater()
{
    showPageOfPages();
    if (!m_layout->finished()) {
        // A wait of 0 fires once pending events are handled, so input and painting get their turn
        // between slices. While rows are held up, the longer wait keeps the program from spinning.
        m_layingOut.start(m_layout->waiting() ? kWaitForRowsMs : 0);
        return;
    }
    const QString failure = m_report.failure();
    if (!failure.isEmpty() && !m_failureTold) {
        // Set before the box opens, so that coming here again shows no second one. That does
        // happen: after End finishes the layout, a timer started earlier still fires once.
        m_failureTold = true;
        Messages::warning(failure);
    }
}

void ReportPreview::showPageOfPages()
{
    if (!m_layout) {
        m_pageOfPages->clear();
        return;
    }
    // The strip has room for one page not yet laid out, and the view can stand on it. With three
    // pages laid out, pageAt gives 3, which is held to 2 and reads as page 3.
    const int shown = std::min(m_view->shownPage(), std::max(0, m_layout->pages() - 1));
    m_pageOfPages->setText(
        QStringLiteral("Page %1 of %2")
            .arg(shown + 1)
            .arg(m_layout->finished() ? QString::number(m_layout->pages()) : QStringLiteral("\u2026")));
}

void ReportPreview::showLastPage()
{
    if (!m_layout)
        return;
    // No page has this number, so the call runs on until the report ends or its rows must be
    // waited for, and the window does not respond meanwhile.
    m_layout->layOutTo(std::numeric_limits<int>::max());
    // Must come before showPage: a scroll bar cuts a value down to its maximum, which grows only
    // with the strip.
    m_view->strip()->fitToPages();
    // The timer is still pending from the last layOutLater, so returning without a new start does
    // not halt the work.
    if (!m_layout->finished()) {
        // Waiting for its rows: as far as is laid out.
        m_view->showPage(m_layout->pages());
        return;
    }
    m_view->strip()->update();
    m_view->showPage(m_layout->pages() - 1);
    layOutLater();
}

int ReportPreview::pagesLaidOut() const
{
    return m_layout ? m_layout->pages() : 0;
}

bool ReportPreview::laidOut() const
{
    return m_layout && m_layout->finished();
}

void ReportPreview::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    QWidget *opener = parentWidget();
    // A refused close leaves the window open, so the focus stays with it.
    if (!event->isAccepted() || !opener)
        return;
    opener->window()->activateWindow();
    // The opener remembers which of its widgets last had the focus, so the user carries on in the
    // same field.
    if (QWidget *last = opener->focusWidget())
        last->setFocus();
    else
        opener->setFocus();
}

void ReportPreview::fitOnScreen()
{
    // A page at its width wants 900 x 1000 pixels; a laptop's screen of 768
    // rows holds less. The window, its title bar included, stays on the
    // screen's free area, at its top and in the middle.
    QScreen *shownOn = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!shownOn)
        return;
    const QRect free = shownOn->availableGeometry();
    // The real frame is known only once the window is shown, so the style's measures stand in for
    // it.
    const int border = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QSize frame(2 * border, style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border);
    // On a free area of 1366 x 728 with a border of 1 and a title bar of 24, the frame takes 2 x
    // 26, the window becomes 900 x 702, and its left edge lies (1366 - 900 - 2) / 2 = 232 in.
    const QSize size = QSize(900, 1000).boundedTo(free.size() - frame);
    resize(size);
    move(free.left() + (free.width() - size.width() - frame.width()) / 2, free.top());
}

ReportPreview *ReportPreview::open(const Print::Report &report, QWidget *parent)
{
    auto *preview = new ReportPreview(report, parent);
    // The window deletes itself, so a caller that keeps the pointer should hold it in a QPointer,
    // as reuse does.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->show();
    preview->raise();
    preview->activateWindow();
    return preview;
}

ReportPreview *ReportPreview::printAndOpen(const Print::Report &report, QWidget *parent)
{
    printNow(report);
    return open(report, parent);
}

ReportPreview *ReportPreview::reuse(QPointer<ReportPreview> &shown, const Print::Report &report,
                                   QWidget *parent)
{
    // The QPointer turns null when the window is deleted, which is how a closed preview is told
    // from an open one. For an open one `parent` is not used.
    if (!shown)
        return shown = open(report, parent);
    shown->setReport(report);
    shown->show();
    shown->raise();
    shown->activateWindow();
    return shown;
}

bool ReportPreview::printNow(const Print::Report &report)
{
    if (!Print::hasPrinter())
        return saveInsteadOfPrinting(report);
    // Built without a name, so it stands for the system's default printer.
    QPrinter printer(QPrinter::HighResolution);
    if (!Print::print(report, printer)) {
        Messages::warning(QStringLiteral("The report could not be printed on %1.").arg(printer.printerName()));
        return false;
    }
    return true;
}

QString ReportPreview::pdfFolder()
{
    // Without a data folder the current directory takes its place. Only the path is put together
    // here; no folder is made.
    const QString dataFolder = appState().AppFolder.isEmpty() ? QDir::currentPath() : appState().AppFolder;
    return QDir(dataFolder).absoluteFilePath(QStringLiteral("Reports"));
}

void ReportPreview::setReport(const Print::Report &report)
{
    // The order matters: the layout reads m_report, so the timer, the view's pointers and the
    // layout itself must be gone before the report is overwritten.
    m_layingOut.stop();
    m_view->showPages(nullptr);
    m_layout.reset();
    m_report = report;
    setWindowTitle(report.caption());
    layOut();
}

void ReportPreview::print()
{
    if (!Print::hasPrinter()) {
        saveInsteadOfPrinting(m_report);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_report.caption());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Print %1").arg(m_report.caption()));
    // Counted from the report, since the preview's layout may still be unfinished and would give
    // too low an upper limit.
    dialog.setMinMax(1, Print::pageCount(m_report));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!Print::print(m_report, printer)) {
        // A failure the report itself names, such as rows that could not be read, tells more than
        // the printer's name, so it is preferred.
        const QString failure = m_report.failure();
        Messages::warning(failure.isEmpty()
                              ? QStringLiteral("The report could not be printed on %1.").arg(printer.printerName())
                              : failure);
    }
}

void ReportPreview::saveAsPdf()
{
    const QString suggested = QDir(pdfFolder()).absoluteFilePath(Print::fileNameOf(m_report) + QStringLiteral(".pdf"));
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save as PDF"), suggested,
                                                QStringLiteral("PDF files (*.pdf)"));
    // An empty path means that the user cancelled.
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    // Only a failure is told; a PDF that was written raises no box.
    if (const Done written = Print::printToPdf(m_report, path); !written.ok())
        Messages::warning(QStringLiteral("The PDF could not be saved:\n%1").arg(written.message()));
}
