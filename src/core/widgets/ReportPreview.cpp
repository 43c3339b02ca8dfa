/*
 * Shows a Print::Report in a window of its own, from which it can be printed, saved as a PDF,
 * zoomed or closed. The window keeps one report and one printer: the printer gives the preview its
 * paper, and the pages are painted from the report whenever the view asks. Printing makes a fresh
 * printer each time. Where no printer is installed, both ways of printing save a PDF in the
 * reports folder instead and tell the user.
 */
#include "core/widgets/ReportPreview.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "core/print/ReportPainter.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Saves the report where there is no printer and tells the user where.
bool saveInsteadOfPrinting(const Print::Report &report)
{
    // True here means saved, not printed, and printNow() passes that on: on a machine without a
    // printer its caller gets true once the PDF is written.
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

} // namespace

ReportPreview::ReportPreview(const Print::Report &report, QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_report(report),
      m_printer(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(report.caption());
    // Comes before the view is made, since the view lays its pages out on this printer's paper.
    preparePrinter();

    m_view = new QPrintPreviewWidget(&m_printer, this);
    m_view->setObjectName(QStringLiteral("Pages"));
    // The lambda reads m_report at each painting, so a report put in by setReport() shows without
    // a new connection.
    connect(m_view, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter *printer) { Print::paint(m_report, *printer); });

    auto *tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction *printAction = tools->addAction(QStringLiteral("&Print"), this, &ReportPreview::print);
    printAction->setObjectName(QStringLiteral("CmdPrint"));
    printAction->setShortcut(QKeySequence::Print);
    QAction *pdfAction = tools->addAction(QStringLiteral("Save as P&DF"), this, &ReportPreview::saveAsPdf);
    pdfAction->setObjectName(QStringLiteral("CmdSavePdf"));
    tools->addSeparator();
    QAction *zoomIn = tools->addAction(QStringLiteral("Zoom &In"), m_view, &QPrintPreviewWidget::zoomIn);
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    QAction *zoomOut = tools->addAction(QStringLiteral("Zoom &Out"), m_view, &QPrintPreviewWidget::zoomOut);
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    tools->addAction(QStringLiteral("Page &Width"), m_view, &QPrintPreviewWidget::fitToWidth);
    tools->addAction(QStringLiteral("&Whole Page"), m_view, &QPrintPreviewWidget::fitInView);
    tools->addSeparator();
    QAction *closeAction = tools->addAction(QStringLiteral("&Close"), this, &QWidget::close);
    closeAction->setObjectName(QStringLiteral("CmdExit"));
    // A plain window does not close on Escape by itself; this shortcut does it.
    closeAction->setShortcut(Qt::Key_Escape);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(m_view, 1);
    fitOnScreen();
    m_view->fitToWidth();
}

// Gives the keyboard back to the window the preview was opened from. The base class decides first,
// so a refused close moves no focus. The opener's focusWidget() is the child that last had the
// focus, so the user returns to the same field; without one the opener itself takes it.
void ReportPreview::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    QWidget *opener = parentWidget();
    if (!event->isAccepted() || !opener)
        return;
    opener->window()->activateWindow();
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
    const int border = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // resize() counts the window without its frame and move() counts it with the frame, so the
    // frame is worked out from the style. With a free area of 1366 x 728, a border of 2 and a
    // title bar of 24, the frame is 4 x 28, the size 900 x 700 and the left edge (1366 - 900 - 4)
    // / 2 = 231.
    const QSize frame(2 * border, style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border);
    const QSize size = QSize(900, 1000).boundedTo(free.size() - frame);
    resize(size);
    move(free.left() + (free.width() - size.width() - frame.width()) / 2, free.top());
}

ReportPreview *ReportPreview::open(const Print::Report &report, QWidget *parent)
{
    auto *preview = new ReportPreview(report, parent);
    // The window deletes itself once closed, so a caller who keeps the pointer needs a QPointer,
    // as reuse() takes.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->show();
    preview->raise();
    preview->activateWindow();
    return preview;
}

ReportPreview *ReportPreview::printAndOpen(const Print::Report &report, QWidget *parent)
{
    // The result is not used: the preview opens whether or not the printing succeeded.
    printNow(report);
    return open(report, parent);
}

// Keeps one preview per `shown`. The QPointer turns null when the closed window is deleted, and
// the next call then opens a new one. While the window lives, it takes the new report and `parent`
// plays no part.
ReportPreview *ReportPreview::reuse(QPointer<ReportPreview> &shown, const Print::Report &report,
                                   QWidget *parent)
{
    if (!shown)
        return shown = open(report, parent);
    shown->setReport(report);
    shown->show();
    shown->raise();
    shown->activateWindow();
    return shown;
}

// Prints without a dialog, on the default printer.
bool ReportPreview::printNow(const Print::Report &report)
{
    if (!Print::hasPrinter())
        return saveInsteadOfPrinting(report);
    QPrinter printer(QPrinter::HighResolution);
    if (!Print::print(report, printer)) {
        Messages::warning(QStringLiteral("The report could not be printed on %1.").arg(printer.printerName()));
        return false;
    }
    return true;
}

QString ReportPreview::pdfFolder()
{
    // Without an AppFolder the Reports folder falls under the current directory.
    const QString dataFolder = appState().AppFolder.isEmpty() ? QDir::currentPath() : appState().AppFolder;
    return QDir(dataFolder).absoluteFilePath(QStringLiteral("Reports"));
}

void ReportPreview::setReport(const Print::Report &report)
{
    // The order matters: preparePrinter() reads m_report, and updatePreview() paints on the
    // printer it has set up.
    m_report = report;
    setWindowTitle(report.caption());
    preparePrinter();
    m_view->updatePreview();
}

void ReportPreview::print()
{
    if (!Print::hasPrinter()) {
        saveInsteadOfPrinting(m_report);
        return;
    }
    // A printer apart from m_printer, so what the user picks in the dialog leaves the preview's
    // paper as it is.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_report.caption());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Print %1").arg(m_report.caption()));
    // Keeps the page range in the dialog within the report's own pages.
    dialog.setMinMax(1, Print::pageCount(m_report));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!Print::print(m_report, printer))
        Messages::warning(QStringLiteral("The report could not be printed on %1.").arg(printer.printerName()));
}

void ReportPreview::saveAsPdf()
{
    const QString suggested = QDir(pdfFolder()).absoluteFilePath(Print::fileNameOf(m_report) + QStringLiteral(".pdf"));
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save as PDF"), suggested,
                                                QStringLiteral("PDF files (*.pdf)"));
    if (path.isEmpty())
        return;
    // A name typed without the ending gets it: "Sales" becomes "Sales.pdf", while "Sales.PDF"
    // stays.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    if (const Done written = Print::printToPdf(m_report, path); !written.ok())
        Messages::warning(QStringLiteral("The PDF could not be saved:\n%1").arg(written.message()));
}

void ReportPreview::preparePrinter()
{
    m_printer.setFullPage(true);
    m_printer.setDocName(m_report.caption());
    // The margins are zero, so the blank edges of a page are left to what Print::paint draws.
    m_printer.setPageLayout(QPageLayout(m_report.pageSize(), m_report.orientation(), QMarginsF()));
}
