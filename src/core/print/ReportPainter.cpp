#include "core/print/ReportPainter.h"

#include "core/print/ReportLayout.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace Print {

namespace {

void paintPage(QPainter &painter, const LaidOutPage &page)
{
    for (const PlacedBox &box : page.boxes) {
        if (box.fill.isValid())
            painter.fillRect(box.rect, box.fill);
        if (box.frame > 0) {
            painter.setPen(QPen(Qt::black, box.frame));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box.rect);
        }
    }
    for (const PlacedRule &rule : page.rules) {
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

bool paint(const Report &report, QPagedPaintDevice &device)
{
    const LaidOutReport laidOut = layOut(report);
    device.setPageLayout(QPageLayout(report.pageSize(), report.orientation(), QMarginsF()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal scaleX = device.logicalDpiX() / TwipsPerInch;
    const qreal scaleY = device.logicalDpiY() / TwipsPerInch;
    for (qsizetype i = 0; i < laidOut.pages.size(); ++i) {
        if (i > 0 && !device.newPage())
            return false;
        painter.save();
        painter.scale(scaleX, scaleY);
        paintPage(painter, laidOut.pages[i]);
        painter.restore();
    }
    return painter.end();
}

bool print(const Report &report, QPrinter &printer)
{
    printer.setFullPage(true);
    printer.setDocName(report.caption());
    return paint(report, printer);
}

bool printToPdf(const Report &report, const QString &path, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    bool painted = false;
    {
        QPdfWriter writer(&file);
        writer.setTitle(report.caption());
        writer.setCreator(QStringLiteral("Quorry Tesselin"));
        painted = paint(report, writer);
    }
    if (!painted) {
        file.cancelWriting();
        if (error)
            *error = QStringLiteral("The PDF could not be written.");
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool hasPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

QString saveInFolder(const Report &report, const QString &folder, QString *error)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) {
        if (error)
            *error = QStringLiteral("The folder %1 could not be made.").arg(QDir::toNativeSeparators(folder));
        return {};
    }
    const QString base = fileNameOf(report) + QLatin1Char(' ')
        + QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyy_hhmmss"));
    QString path = dir.absoluteFilePath(base + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.absoluteFilePath(QStringLiteral("%1 (%2).pdf").arg(base).arg(n));
    if (!printToPdf(report, path, error))
        return {};
    return path;
}

} // namespace Print
