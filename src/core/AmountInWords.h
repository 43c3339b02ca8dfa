#pragma once

#include <QString>

// A rupee amount in English words with the Indian grouping, as the invoices
// and cheques print it: "One Thousand Two Hundred Thirty Four And Fifty Paisa
// Only". Every word ends in a blank, so an amount without paisa has two
// blanks before "Only" ("Two Hundred Fifty  Only").
//
// The amount is first rounded to whole paise (half to even); 100 paise carry
// into a rupee. An amount below one rupee gives "Amount Not Greater Than
// Zero". Crores are spelt with "Crore" ("One Crore  Only"). A value that is
// not a number, or beyond 9e16 rupees, gives the empty text.
QString AmountInWords(double amount);

// The words for a number from 0 to 99: 0 gives the empty text, 7 "Seven ",
// 34 "Thirty Four ". Anything outside 0..99 gives the empty text.
QString TwoDigitWords(int n);
