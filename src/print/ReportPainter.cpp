#include "print/ReportPainter.h"

#include "print/PdfActualText.h"
#include "print/ReportLayout.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGlyphRun>
#include <QPageRanges>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTextLayout>

#include <cmath>
#include <optional>

namespace Print {

namespace {

// Whether the text holds characters of a script whose glyphs do not read back
// as its characters (Devanagari); Latin and the common signs do.
bool readsBackWrong(const QString &text)
{
    for (const char32_t c : QStringView(text).toUcs4()) {
        switch (QChar::script(c)) {
        case QChar::Script_Common:
        case QChar::Script_Inherited:
        case QChar::Script_Latin:
            continue;
        default:
            return true;
        }
    }
    return false;
}

// The glyph run of `runs` that draws `part` (a run of the same line's glyphs
// of one cluster of characters); -1 when none does.
qsizetype runHolding(const QList<QGlyphRun> &runs, const QGlyphRun &part)
{
    if (part.positions().isEmpty())
        return -1;
    const QPointF first = part.positions().constFirst();
    for (qsizetype k = 0; k < runs.size(); ++k) {
        if (runs[k].rawFont() != part.rawFont())
            continue;
        for (const QPointF &at : runs[k].positions()) {
            if (std::abs(at.x() - first.x()) < 0.5 && std::abs(at.y() - first.y()) < 0.5)
                return k;
        }
    }
    return -1;
}

// Draws one line of text where drawText would, one glyph run (one PDF text
// object) at a time, and gives the characters each drawn run stands for.
QStringList drawByRuns(QPainter &painter, const PlacedText &placed)
{
    QTextLayout layout(placed.text, placed.font, painter.device());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(placed.rect.width());
    line.setPosition(QPointF(0, 0));
    layout.endLayout();

    qreal x = placed.rect.left();
    if (placed.alignment & Qt::AlignRight)
        x = placed.rect.right() - line.horizontalAdvance();
    else if (placed.alignment & Qt::AlignHCenter)
        x += (placed.rect.width() - line.horizontalAdvance()) / 2;

    // Each cluster of characters (a syllable: "स्टो") goes to the run that
    // draws its first glyph.
    const QList<QGlyphRun> runs = line.glyphRuns();
    QStringList texts(runs.size());
    qsizetype last = 0;
    for (int start = 0; start < placed.text.size();) {
        const int end = std::max(start + 1, layout.nextCursorPosition(start));
        const QList<QGlyphRun> parts = line.glyphRuns(start, end - start);
        const qsizetype k = parts.isEmpty() ? -1 : runHolding(runs, parts.constFirst());
        if (k >= 0)
            last = k;
        if (!texts.isEmpty())
            texts[last] += placed.text.mid(start, end - start);
        start = end;
    }

    QStringList drawn;
    for (qsizetype k = 0; k < runs.size(); ++k) {
        if (runs[k].glyphIndexes().isEmpty())
            continue;
        painter.drawGlyphRun(QPointF(x, placed.rect.top()), runs[k]);
        drawn << texts[k];
    }
    return drawn;
}

// Paints a page; gives the characters of the page's last text objects, drawn
// by runs, in the order drawn (see PdfActualText.h).
QStringList paintPage(QPainter &painter, const LaidOutPage &page)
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
    QList<const PlacedText *> byRuns;
    for (const PlacedText &text : page.texts) {
        if (readsBackWrong(text.text)) {
            byRuns << &text;
            continue;
        }
        painter.setFont(text.font);
        painter.drawText(text.rect, int(text.alignment | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextDontClip,
                         text.text);
    }
    // Last, so that their text objects are the page's last ones.
    QStringList actualTexts;
    for (const PlacedText *text : byRuns)
        actualTexts << drawByRuns(painter, *text);
    return actualTexts;
}

} // namespace

void drawPage(QPainter &painter, const LaidOutPage &page)
{
    paintPage(painter, page);
}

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
// empty. Gives, page by page, the characters of the text objects that need
// them in a PDF (see PdfActualText.h); none when the device cannot be
// painted on.
std::optional<QList<QStringList>> paintPages(const Report &report, QPagedPaintDevice &device,
                                             const QPageRanges &chosen)
{
    const LaidOutReport laidOut = layOut(report);
    device.setPageLayout(QPageLayout(report.pageSize(), report.orientation(), QMarginsF()));
    QPainter painter;
    if (!painter.begin(&device))
        return std::nullopt;
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal scaleX = device.logicalDpiX() / TwipsPerInch;
    const qreal scaleY = device.logicalDpiY() / TwipsPerInch;
    QList<QStringList> actualTexts;
    for (qsizetype i = 0; i < laidOut.pages.size(); ++i) {
        if (!chosen.isEmpty() && !chosen.contains(int(i) + 1))
            continue;
        if (!actualTexts.isEmpty() && !device.newPage())
            return std::nullopt;
        painter.save();
        painter.scale(scaleX, scaleY);
        actualTexts << paintPage(painter, laidOut.pages[i]);
        painter.restore();
    }
    if (!painter.end())
        return std::nullopt;
    return actualTexts;
}

} // namespace

bool paint(const Report &report, QPagedPaintDevice &device)
{
    return paintPages(report, device, QPageRanges()).has_value() && report.failure().isEmpty();
}

bool print(const Report &report, QPrinter &printer)
{
    printer.setFullPage(true);
    printer.setDocName(report.caption());
    // The pages picked in the print dialog; the printer leaves that to us.
    return paintPages(report, printer,
                      printer.printRange() == QPrinter::PageRange ? printer.pageRanges()
                                                                  : QPageRanges())
               .has_value()
        && report.failure().isEmpty();
}

Done printToPdf(const Report &report, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Done::failed({}, file.errorString());
    QByteArray pdf;
    std::optional<QList<QStringList>> actualTexts;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(report.caption());
        writer.setCreator(QStringLiteral("Quorry Tesselin"));
        actualTexts = paintPages(report, writer, QPageRanges());
    }
    if (!actualTexts) {
        file.cancelWriting();
        return Done::failed({}, QStringLiteral("The PDF could not be written."));
    }
    // A report whose rows could not all be read is never saved as though whole.
    if (const QString failure = report.failure(); !failure.isEmpty()) {
        file.cancelWriting();
        return Done::failed({}, failure);
    }
    const QByteArray whole = withActualText(pdf, *actualTexts);
    if (file.write(whole) != whole.size() || !file.commit())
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
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.absoluteFilePath(QStringLiteral("%1 (%2).pdf").arg(base).arg(n));
    if (const Done written = printToPdf(report, path); !written.ok())
        return written.failure<QString>();
    return path;
}

} // namespace Print
