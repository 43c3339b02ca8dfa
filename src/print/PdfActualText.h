#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// Devanagari is drawn in glyphs that do not read back as its characters: a
// half form or a conjunct stands for several of them and has no character of
// its own, and the vowel sign "ि" is drawn before the consonant it follows.
// A PDF reader (a search, a copy, pdftotext) then reads "मे डकल" for
// "मेडिकल". A PDF gives such glyphs their characters as ActualText marked
// content; Qt writes none, so the print layer adds it to the PDF Qt wrote.
namespace Print {

// The PDF with the texts of `actualTexts` laid over the last text objects
// (BT ... ET) of each page: the i-th list holds, for page i, the texts of
// that page's last text objects in the order they were drawn (an empty list
// leaves the page alone). The change is appended as an incremental update,
// so what Qt wrote stays byte for byte. A PDF not laid out as Qt writes it is
// given back unchanged: its text then reads as the glyphs do.
QByteArray withActualText(const QByteArray &pdf, const QList<QStringList> &actualTexts);

} // namespace Print
