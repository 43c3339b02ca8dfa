/*
 * Paints a laid-out report on a paged device, and builds on that to print it, write it to a PDF
 * file or save it under a new name in a folder. The routes meet in paintPages, which lays the
 * report out, gives the device the report's page and scales twips to the device's dots. Positions
 * stay in twips up to the painter's scale, so one layout serves any resolution.
 */
#include "core/print/ReportPainter.h"

#include "core/print/ReportLayout.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPageRanges>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace Print {

namespace {

// Boxes come first and texts last, because later painting covers earlier: a filled box painted
// after its text would hide it.
void paintPage(QPainter &painter, const LaidOutPage &page)
{
    for (const PlacedBox &box : page.boxes) {
        // An invalid colour stands for no fill, so a box may be a bare frame.
        if (box.fill.isValid())
            painter.fillRect(box.rect, box.fill);
        if (box.frame > 0) {
            painter.setPen(QPen(Qt::black, box.frame));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box.rect);
        }
    }
    for (const PlacedRule &rule : page.rules) {
        // Flat caps end the rule at its end points; square ones would lengthen it by half its
        // width at both ends.
        painter.setPen(QPen(Qt::black, rule.width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(rule.line);
    }
    painter.setPen(Qt::black);
    for (const PlacedText &text : page.texts) {
        painter.setFont(text.font);
        painter.drawText(text.rect, int(text.alignment | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextDontClip,
                         text.text);
    }
}

} // namespace

// Signs become blanks and runs of blanks shrink to one: "Sales 01/04" gives "Sales 01 04", and a
// caption of signs alone gives "Report".
QString fileNameOf(const Report &report)
{
    QString name;
    for (const QChar c : report.caption())
        name += c.isLetterOrNumber() ? c : QLatin1Char(' ');
    name = name.simplified();
    return name.isEmpty() ? QStringLiteral("Report") : name;
}

int pageCount(const Report &report)
{
    return int(layOut(report).pages.size());
}

namespace {

// Paints the pages numbered in `chosen` (from 1), or every page when it is
// empty.
bool paintPages(const Report &report, QPagedPaintDevice &device, const QPageRanges &chosen)
{
    const LaidOutReport laidOut = layOut(report);
    // Set before the painter begins, so that the first page already has this size and orientation.
    // The margins are nil because the layout measures from the paper's corner.
    device.setPageLayout(QPageLayout(report.pageSize(), report.orientation(), QMarginsF()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal scaleX = device.logicalDpiX() / TwipsPerInch;
    const qreal scaleY = device.logicalDpiY() / TwipsPerInch;
    bool first = true;
    for (qsizetype i = 0; i < laidOut.pages.size(); ++i) {
        if (!chosen.isEmpty() && !chosen.contains(int(i) + 1))
            continue;
        // Beginning the painter has opened the first page. With pages 3 and 5 chosen, a new page
        // is asked for once, before page 5.
        if (!first && !device.newPage())
            return false;
        first = false;
        // Without the save and restore the scales would multiply from page to page.
        painter.save();
        painter.scale(scaleX, scaleY);
        paintPage(painter, laidOut.pages[i]);
        painter.restore();
    }
    return painter.end();
}

} // namespace

bool paint(const Report &report, QPagedPaintDevice &device)
{
    return paintPages(report, device, QPageRanges());
}

bool print(const Report &report, QPrinter &printer)
{
    // Puts the origin at the paper's corner, where the layout has it, and not at the printer's
    // margins.
    printer.setFullPage(true);
    printer.setDocName(report.caption());
    // The pages picked in the print dialog; the printer leaves that to us.
    return paintPages(report, printer,
                      printer.printRange() == QPrinter::PageRange ? printer.pageRanges()
                                                                  : QPageRanges());
}

Done printToPdf(const Report &report, const QString &path)
{
    // A save file writes beside the target and takes its place at the commit, so a failure leaves
    // an earlier file at this path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Done::failed({}, file.errorString());
    bool painted = false;
    {
        // The writer's scope ends before the file is committed or cancelled, so nothing writes to
        // the file after that.
        QPdfWriter writer(&file);
        writer.setTitle(report.caption());
        writer.setCreator(QStringLiteral("Quorry Tesselin"));
        painted = paint(report, writer);
    }
    if (!painted) {
        file.cancelWriting();
        return Done::failed({}, QStringLiteral("The PDF could not be written."));
    }
    if (!file.commit())
        return Done::failed({}, file.errorString());
    return {};
}

bool hasPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

Loaded<QString> saveInFolder(const Report &report, const QString &folder)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        return Loaded<QString>::failed(
            {}, QStringLiteral("The folder %1 could not be made.")
                    .arg(QDir::toNativeSeparators(folder)));
    const QString base = fileNameOf(report) + QLatin1Char(' ')
        + QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyy_hhmmss"));
    QString path = dir.absoluteFilePath(base + QStringLiteral(".pdf"));
    // A second save within the same second becomes "... (2).pdf", counting on until a name is
    // free. The base holds no percent sign, so the number can fill only its own place.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.absoluteFilePath(QStringLiteral("%1 (%2).pdf").arg(base).arg(n));
    if (const Done written = printToPdf(report, path); !written.ok())
        return written.failure<QString>();
    return path;
}

} // namespace Print
