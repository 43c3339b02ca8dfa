#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// Reads a PDF back with poppler's pdftotext, as the tests check what was
// printed.
namespace PdfText {

// The text of each page, laid out as on paper (pdftotext -layout).
QStringList pages(const QString &pdfPath);

// The printed lines of a page's text, blanks run together, empty lines left
// out.
QStringList lines(const QString &pageText);

struct Word
{
    QString text;
    QRectF box; // points from the page's top-left corner
};

struct Page
{
    QSizeF size; // points
    QList<Word> words;
};

// Every word with its place (pdftotext -bbox).
QList<Page> words(const QString &pdfPath);

} // namespace PdfText
