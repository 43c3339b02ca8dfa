#include "support/PdfText.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString run(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (poppler-utils) failed: " << process.errorString().toStdString()
                      << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString unescaped(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

} // namespace

namespace PdfText {

QStringList pages(const QString &pdfPath)
{
    QStringList result = run({QStringLiteral("-layout"), pdfPath, QStringLiteral("-")})
                             .split(QLatin1Char('\f'));
    if (!result.isEmpty() && result.last().trimmed().isEmpty())
        result.removeLast(); // after the last page's form feed
    return result;
}

QStringList lines(const QString &pageText)
{
    QStringList result;
    for (const QString &line : pageText.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            result << line.simplified();
    }
    return result;
}

QList<Page> words(const QString &pdfPath)
{
    const QString html = run({QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
    static const QRegularExpression pageTag(
        QString::fromLatin1(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    static const QRegularExpression wordTag(QString::fromLatin1(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    static const QRegularExpression anyTag(QString::fromLatin1(R"re(<page [^>]*>|<word [^>]*>[^<]*</word>)re"));
    QList<Page> result;
    for (auto it = anyTag.globalMatch(html); it.hasNext();) {
        const QString tag = it.next().captured(0);
        if (const auto page = pageTag.match(tag); page.hasMatch()) {
            result.append(Page{QSizeF(page.captured(1).toDouble(), page.captured(2).toDouble()), {}});
        } else if (const auto word = wordTag.match(tag); word.hasMatch() && !result.isEmpty()) {
            const QPointF topLeft(word.captured(1).toDouble(), word.captured(2).toDouble());
            const QPointF bottomRight(word.captured(3).toDouble(), word.captured(4).toDouble());
            result.last().words.append(Word{unescaped(word.captured(5)), QRectF(topLeft, bottomRight)});
        }
    }
    return result;
}

} // namespace PdfText
