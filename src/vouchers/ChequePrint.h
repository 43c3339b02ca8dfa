#pragma once

#include "core/ActionResult.h"
#include "print/Report.h"

#include <QDate>
#include <QString>

#include <optional>

// A cheque for the voucher on screen, as every voucher window prints it: the
// date, the payee, the amount in words and in figures at their places on a
// cheque leaf of 8 by 3.5 inches.
class ChequePrint
{
public:
    struct Cheque
    {
        QDate date;
        QString payee;                // as typed, untrimmed
        std::optional<double> amount; // as the box reads it: none when empty, NaN for no number
    };

    // Why no cheque can be printed, with the box that takes the focus; a
    // success without a message when one can.
    static ActionResult check(const Cheque &cheque);

    // "-::- Cheque Payment -::-": the four texts on the cheque page.
    static Print::Report report(const Cheque &cheque);
};
