/*
 * Writes an amount as rupees and paise in words, counting in crores, lakhs, thousands and
 * hundreds. The amount is rounded once to whole paise and split; rupeeWords cuts the rupees into
 * parts, and TwoDigitWords names each part below 100.
 */
#include "core/AmountInWords.h"

#include "core/Numbers.h"

#include <cmath>

namespace {

// Indexed by the number itself. Zero is empty, so 20 reads "Twenty " with nothing after it.
const char *const kUnits[20] = {
    "",         "One ",     "Two ",       "Three ",    "Four ",
    "Five ",    "Six ",     "Seven ",     "Eight ",    "Nine ",
    "Ten ",     "Eleven ",  "Twelve ",    "Thirteen ", "Fourteen ",
    "Fifteen ", "Sixteen ", "Seventeen ", "Eighteen ", "Nineteen ",
};

const char *const kTens[10] = {
    "", "", "Twenty ", "Thirty ", "Forty ", "Fifty ", "Sixty ", "Seventy ", "Eighty ", "Ninety ",
};

constexpr qint64 kCrore = 10000000;
constexpr qint64 kLakh = 100000;

// The words of a whole number of rupees (greater than 0).
QString rupeeWords(qint64 r)
{
    QString words;
    // The crores can exceed 99, so they go through this function again; the smaller parts cannot.
    // 123456789 splits into 12 crore, 34 lakhs, 56 thousand, 7 hundred and 89.
    if (r >= kCrore) {
        words += rupeeWords(r / kCrore) + QStringLiteral("Crore ");
        r %= kCrore;
    }
    if (r >= kLakh) {
        words += TwoDigitWords(int(r / kLakh)) + QStringLiteral("Lakhs ");
        r %= kLakh;
    }
    if (r >= 1000) {
        words += TwoDigitWords(int(r / 1000)) + QStringLiteral("Thousand ");
        r %= 1000;
    }
    if (r >= 100) {
        words += TwoDigitWords(int(r / 100)) + QStringLiteral("Hundred ");
        r %= 100;
    }
    if (r >= 1)
        words += TwoDigitWords(int(r));
    return words;
}

} // namespace

QString TwoDigitWords(int n)
{
    if (n < 0 || n > 99)
        return {};
    QString words;
    if (n > 19) {
        words += QLatin1String(kTens[n / 10]);
        n %= 10;
    }
    words += QLatin1String(kUnits[n]);
    return words;
}

QString AmountInWords(double amount)
{
    static const QString notGreater = QStringLiteral("Amount Not Greater Than Zero");
    // Whole paise, once: 0.995 is one rupee, 250.0000001 is 250 rupees.
    const double paiseValue = Numbers::roundHalfEven(amount, 2) * 100.0;
    // The limit keeps the paise within a qint64 for llround.
    if (!std::isfinite(paiseValue) || paiseValue > 9.0e18)
        return {}; // no amount the program handles comes near this
    // Past this check there is at least one whole rupee, as rupeeWords requires.
    if (paiseValue < 100.0)
        return notGreater;
    // 1250.50 becomes 125050 paise, then 1250 rupees and 50 paise.
    const qint64 paise = std::llround(paiseValue);
    const qint64 rupees = paise / 100;
    const int fraction = int(paise % 100);

    QString words = rupeeWords(rupees);
    if (fraction > 0)
        words += QStringLiteral("And ") + TwoDigitWords(fraction) + QStringLiteral("Paisa");
    return words + QStringLiteral(" Only");
}
