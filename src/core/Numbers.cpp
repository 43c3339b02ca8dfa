/*
 * Rounds, reads and prints the figures of the program. Both rounding rules share one routine that
 * works on decimal digits instead of the binary value, and the money, quantity and stock helpers
 * build on it. Reading comes in two strengths: leadingNumber takes what it can from the start of a
 * text and falls back to 0, while readsAsNumber accepts a text only as a whole, so strict callers
 * ask it first.
 */
#include "core/Numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

namespace Numbers {

namespace {

enum class Halves { ToEven, AwayFromZero };

// Rounds at `decimals` places on the number's decimal value, taken to 15
// significant digits, so that the binary error of 2.675 never decides a half.
double roundDecimal(double value, int decimals, Halves halves)
{
    if (!std::isfinite(value) || value == 0.0)
        return value;
    // A figure that already stands at `decimals` places (a whole quantity,
    // 2.5 packs) is the double nearest some k / 10^decimals of at most 15
    // digits: its digits beyond those places are all 0, so it is its own
    // rounding, found without writing it out (which a query over thousands
    // of rows would do for each).
    static constexpr double kScales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals >= 0 && decimals < int(std::size(kScales))) {
        const double scale = kScales[decimals];
        const double scaled = value * scale;
        if (std::fabs(scaled) < 1e15 && scaled == std::trunc(scaled) && scaled / scale == value)
            return value;
    }

    // 15 significant digits: d.dddddddddddddde±XX
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string digits;
    digits.reserve(15);
    const char *p = buf;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            digits.push_back(*p);
    }
    // The scan stopped at the "e", so the exponent starts one character on.
    const int exponent = std::atoi(p + 1);
    const bool negative = value < 0;

    // The value is 0.d1d2...d15 * 10^(exponent + 1); keep the digits in front
    // of the place we round at.
    const int keep = exponent + 1 + decimals;
    // All 15 digits lie in front of the rounding place, so nothing is left to round.
    if (keep >= static_cast<int>(digits.size()))
        return value;
    // The first digit lies at least two places beyond the rounding place, so the value is under a
    // tenth of a unit there and cannot round up.
    if (keep < 0)
        return negative ? -0.0 : 0.0;

    // For 2.675 at 2 places the digits are 2675 and zeros and `keep` is 3: kept is "267" and next
    // is '5'. The 7 is odd, so both rules give 2.68. For 0.125 kept is "12", so half-even gives
    // 0.12 and away from zero 0.13.
    std::string kept = digits.substr(0, keep);
    const char next = digits[keep];
    bool restNonZero = false;
    for (size_t i = keep + 1; i < digits.size(); ++i)
        restNonZero = restNonZero || digits[i] != '0';
    const bool lastOdd = !kept.empty() && ((kept.back() - '0') % 2 == 1);
    const bool up = halves == Halves::AwayFromZero
                        ? next >= '5'
                        : next > '5' || (next == '5' && (restNonZero || lastOdd));

    // Nothing is kept when the first digit is the one that decides: 0.006 at 2 places starts from
    // "0" and goes up to 0.01.
    if (kept.empty())
        kept = "0";
    // A run of nines carries leftwards: 9.996 keeps "999", which turns to "000" and gains a
    // leading 1, giving 1000e-2, or 10.
    if (up) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[i] == '9') {
            kept[i] = '0';
            --i;
        }
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i];
    }
    // Reading the result back from decimal text gives the nearest double, without the error that
    // scaling by a power of ten could add.
    const std::string text = kept + "e" + std::to_string(-decimals);
    const double result = std::strtod(text.c_str(), nullptr);
    return negative ? -result : result;
}

} // namespace

double roundHalfEven(double value, int decimals)
{
    return roundDecimal(value, decimals, Halves::ToEven);
}

double roundHalfAwayFromZero(double value, int decimals)
{
    return roundDecimal(value, decimals, Halves::AwayFromZero);
}

QString moneyText(double value)
{
    // Rounded first, because formatting alone would decide a half on the binary value.
    return QString::number(roundHalfEven(value, 2), 'f', 2);
}

QString fixedText(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString::number(0.0, 'f', decimals);
    const double rounded = roundHalfAwayFromZero(value, decimals);
    // A value that rounds to nothing shows no sign.
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', decimals);
}

// Blanks are skipped even between digits, so "1 234.5 kg" reads as 1234.5, while "1,500" stops at
// the comma and reads as 1. A sign counts only before the first digit or point.
double leadingNumber(const QString &text)
{
    std::string number;
    number.reserve(text.size());
    bool seenDigit = false, seenPoint = false, seenSign = false;
    int i = 0;
    const int n = text.size();
    auto isBlank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };

    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (isBlank(c))
            continue;
        if (!seenSign && !seenDigit && !seenPoint && (c == u'-' || c == u'+')) {
            seenSign = true;
            number.push_back(char(c.unicode()));
        } else if (c >= u'0' && c <= u'9') {
            seenDigit = true;
            number.push_back(char(c.unicode()));
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
            number.push_back('.');
        } else {
            break;
        }
    }
    // An exponent counts only when digits follow it.
    if (seenDigit && i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        std::string exponent = "e";
        int j = i + 1;
        while (j < n && isBlank(text.at(j)))
            ++j;
        if (j < n && (text.at(j) == u'-' || text.at(j) == u'+'))
            exponent.push_back(char(text.at(j++).unicode()));
        bool expDigits = false;
        for (; j < n; ++j) {
            const QChar c = text.at(j);
            if (isBlank(c))
                continue;
            if (c < u'0' || c > u'9')
                break;
            expDigits = true;
            exponent.push_back(char(c.unicode()));
        }
        // Without digits the exponent is dropped and the number before it stands: "12e" reads as
        // 12.
        if (expDigits)
            number += exponent;
    }
    if (!seenDigit)
        return 0.0;
    const double value = std::strtod(number.c_str(), nullptr);
    // A figure too large for a double, such as "1e999", reads as 0.
    return std::isfinite(value) ? value : 0.0;
}

qint64 documentNumber(double value)
{
    constexpr double kLargest = 9007199254740992.0; // 2^53
    // Up to 2^53 a double holds every whole number exactly. The check comes before the cast, which
    // is undefined for a value the integer cannot hold; a fraction is cut off, so 142.9 gives 142.
    if (!std::isfinite(value) || value < 0 || value > kLargest)
        return 0;
    return static_cast<qint64>(value);
}

QString numberText(double value)
{
    if (value == 0.0 || !std::isfinite(value))
        return QStringLiteral("0");
    // Fifteen digits hide the binary error, so 0.1 + 0.2 prints as 0.3, and trailing zeros are
    // left out.
    return QString::number(value, 'g', 15);
}

double typedQuantity(double value)
{
    // NumberRanges compares the result with its input to find a fourth decimal: 1.2345 comes back
    // as 1.234 and so differs.
    return roundHalfEven(value, 3);
}

QString stockText(double value)
{
    return numberText(roundHalfEven(value, 2));
}

double storedNumber(const QVariant &field)
{
    // Numeric fields are converted directly; other types go through their text, so "12 tabs"
    // counts as 12 and null as 0.
    switch (field.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        return field.toDouble();
    default:
        return field.isNull() ? 0.0 : leadingNumber(field.toString());
    }
}

bool readsAsNumber(const QVariant &value)
{
    if (!value.isValid())
        return false;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return true;
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return false;
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok && std::isfinite(number);
}

} // namespace Numbers
