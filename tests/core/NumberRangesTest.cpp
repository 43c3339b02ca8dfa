/*
 * Runs typed text through the number checks and compares each outcome with the one expected. A
 * check returns an empty optional when the text is acceptable, otherwise an ActionResult carrying
 * the message and the box to focus. Two tables drive single checks, one for the limits of each
 * kind and one for blank or malformed text; the last test covers several boxes checked in order.
 */
#include "core/NumberRanges.h"

#include <gtest/gtest.h>

using NumberRanges::Kind;

namespace {

struct RangeCase
{
    // Kept as text because decimal places count too: as a Quantity, 1.234 holds but 1.2345 is
    // refused, while an Amount takes 12.345.
    const char *typed;
    Kind kind;
    bool holds;
};

// The edges of each range, a figure past them, and the places each keeps.
const RangeCase kRanges[] = {
    {"0", Kind::Amount, true},
    {"999999999.99", Kind::Amount, true},
    {"999999999.994", Kind::Amount, true}, // rounds to the largest amount
    {"1000000000", Kind::Amount, false},
    {"1e20", Kind::Amount, false},
    {"-5", Kind::Amount, false},
    {"12.345", Kind::Amount, true},
    {"-999999999.99", Kind::SignedAmount, true},
    {"-1e20", Kind::SignedAmount, false},
    {"9999999", Kind::Quantity, true},
    {"10000000", Kind::Quantity, false},
    {"0", Kind::Quantity, true},
    {"-5", Kind::Quantity, false},
    {"1.234", Kind::Quantity, true},
    {"1.2345", Kind::Quantity, false},
    {"0", Kind::LineQuantity, false},
    {"0.001", Kind::LineQuantity, true},
    {"-5", Kind::LineQuantity, false},
    {"-5", Kind::SignedQuantity, true},
    {"-10000000", Kind::SignedQuantity, false},
    {"-1.2345", Kind::SignedQuantity, false},
    {"100", Kind::Percentage, true},
    {"100.01", Kind::Percentage, false},
    {"-0.5", Kind::Percentage, false},
    {"12.5", Kind::Percentage, true},
    {"1", Kind::Factor, true},
    {"0", Kind::Factor, false},
    {"2.5", Kind::Factor, false},
    {"-10", Kind::Factor, false},
    {"10000000", Kind::Factor, false},
};

} // namespace

TEST(NumberRanges, EachKindHoldsOnlyItsRange)
{
    for (const RangeCase &c : kRanges) {
        // Presence is left to its default here; no row is blank, so the outcome rests on the
        // number and its kind.
        const std::optional<ActionResult> refused = NumberRanges::refusal(
            {QString::fromLatin1(c.typed), c.kind, QStringLiteral("No."), QStringLiteral("Box")});
        EXPECT_EQ(!refused, c.holds) << c.typed << " kind " << int(c.kind);
    }
}

TEST(NumberRanges, ATextThatIsNoNumberIsRefusedWithTheFieldAndItsFocus)
{
    using NumberRanges::Presence;
    const struct
    {
        const char *typed;
        // Decides only the blank rows: empty text holds when Optional and is refused when
        // Required. Spaces around a number do no harm, as " 12.5 " shows.
        Presence presence;
        bool holds;
    } cases[] = {
        {"abc", Presence::Optional, false},  {"12 tabs", Presence::Optional, false},
        {"1,500", Presence::Optional, false}, {"12.5x", Presence::Optional, false},
        {"", Presence::Optional, true},       {"  ", Presence::Optional, true},
        {"", Presence::Required, false},      {" 12.5 ", Presence::Required, true},
    };
    for (const auto &c : cases) {
        const std::optional<ActionResult> refused = NumberRanges::refusal(
            {QString::fromLatin1(c.typed), Kind::Amount,
             NumberRanges::validMessage(QStringLiteral("Sale Price")), QStringLiteral("TxtRate"),
             c.presence});
        // A mismatch ends the test here, so later rows do not run.
        ASSERT_EQ(!refused, c.holds) << '"' << c.typed << '"';
        if (refused) {
            EXPECT_FALSE(refused->done);
            EXPECT_EQ(refused->message(), QStringLiteral("Please enter a valid Sale Price."));
            EXPECT_EQ(refused->focus, QStringLiteral("TxtRate"));
        }
    }
}

TEST(NumberRanges, TheFirstBoxOutOfRangeIsTheOneRefused)
{
    // 5 holds as a line quantity, 101 is over the percentage limit of 100, and abc would be
    // refused too but comes later, so B is reported.
    const std::optional<ActionResult> refused = NumberRanges::firstRefusal(
        {{QStringLiteral("5"), Kind::LineQuantity, QStringLiteral("Quantity"), QStringLiteral("A")},
         {QStringLiteral("101"), Kind::Percentage, QStringLiteral("Discount"), QStringLiteral("B")},
         {QStringLiteral("abc"), Kind::Amount, QStringLiteral("Rate"), QStringLiteral("C")}});
    // Must stop on an empty result, since the lines below dereference it.
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message(), QStringLiteral("Discount"));
    EXPECT_EQ(refused->focus, QStringLiteral("B"));
}
