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
