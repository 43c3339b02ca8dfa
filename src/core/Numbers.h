#pragma once

#include <QString>
#include <QVariant>

// Number rules shared by every window and report: one rounding, one reader
// of typed amounts and one way of turning a number into text.
namespace Numbers {

// Rounds half to even at `decimals` places, on the number's decimal value
// (taken to 15 significant digits, so 2.675 is 2.675 and not the binary
// 2.67499999...). roundHalfEven(2.675, 2) == 2.68, roundHalfEven(52.5, 0) == 52.
double roundHalfEven(double value, int decimals = 2);

// Rounds halves away from zero at `decimals` places, on the decimal value as
// roundHalfEven reads it: roundHalfAwayFromZero(0.025, 2) == 0.03,
// roundHalfAwayFromZero(-2.5, 0) == -3.
double roundHalfAwayFromZero(double value, int decimals);

// A number with exactly `decimals` places, halves rounded away from zero
// (roundHalfAwayFromZero): the fixed form of the purchase line's discount,
// tax and taxed total. fixedText(20.475, 2) == "20.48",
// fixedText(-0.125, 2) == "-0.13", fixedText(0, 2) == "0.00".
QString fixedText(double value, int decimals);

// An amount as the printed documents show it: rounded half to even at two
// places (roundHalfEven), then with exactly two decimals. moneyText(2.675)
// == "2.68", moneyText(0.125) == "0.12", moneyText(25) == "25.00".
QString moneyText(double value);

// Reads the number at the start of a text the way a typed amount is read:
// blanks are passed over, a sign, digits, one decimal point and an exponent
// are taken, and reading stops at the first other character.
// "12.5x" -> 12.5, "abc" -> 0, "1,500" -> 1, "-200" -> -200.
double leadingNumber(const QString &text);
// The whole part of `value` read as the number of a slip, a purchase or a
// voucher: from 0 up to 2^53 (every whole number a double holds exactly);
// 0, no document, for a negative value or one past that ("1e20"), which no
// whole number of the file can hold.
qint64 documentNumber(double value);
// A stored field as the database's val() reads it: a number as it is, a
// text by its leading number, Null as nought.
double storedNumber(const QVariant &field);

// A number as the program shows it: at most 15 significant digits and no
// trailing zeros ("12.5", "265.36", "0", "-3").
QString numberText(double value);

// A quantity as a line stores it: as typed, to three decimals, halves to even
// (typedQuantity(1.1255) == 1.126). Whatever stock a line moves is worked out
// from this stored figure, so what it takes and what it gives back agree.
double typedQuantity(double value);

// A stock figure as the program shows it: rounded half to even at two places,
// then as numberText. Stock may hold a fraction of a pack (one tablet of a
// strip of three is a third), which no screen shows past two decimals:
// stockText(2.0 / 3) == "0.67", stockText(10) == "10".
QString stockText(double value);

// Whether a value is a number or a text that reads wholly as one ("12.50"
// yes, "12 tabs" no); a list column is right-aligned when its values do.
bool readsAsNumber(const QVariant &value);

} // namespace Numbers
