#pragma once

#include <QFont>
#include <QString>

// Hindi names (shops, parties, items) are typed in Devanagari, which none of
// the Latin families the windows and reports name can draw. Every font of the
// program falls back on one Devanagari family for those characters, the same
// on screen and on paper, so that a PDF always embeds the same font for them.
namespace Print {

// Lohit Devanagari, from the fonts-lohit-deva package the install script brings.
inline const QString DevanagariFamily = QStringLiteral("Lohit Devanagari");

// `font` with the Devanagari family behind its own. The font's family is
// named as this computer resolves it ("Arial" is Liberation Sans on Debian):
// a family list starts with its first installed family, and "Arial" itself
// is seldom installed.
QFont withDevanagari(QFont font);

} // namespace Print
