#pragma once

#include <QString>

// Trims the leading and trailing blanks of `value` in place (the caller's
// text changes) and returns the trimmed text. With `clean`, the returned text
// also has every apostrophe turned into a backtick and every opening square
// bracket and double quote removed; `value` keeps its characters. A null text
// gives the empty text.
QString SafeText(QString &value, bool clean);

// Leading and trailing blanks removed; tabs and line breaks are kept.
QString trimBlanks(const QString &text);

// `text` cut to at most `maxLength` UTF-16 units (the length a field counts)
// without halving a character: a character of two units (an emoji) that the
// cut would split is left out whole, as is half of one already split at the
// end, so no broken character is ever stored.
QString cutToLength(const QString &text, qsizetype maxLength);
