/*
 * Checks the texts that popups show for numbers, dates and times against tables of expected
 * results.
 */
#include "popups/frame/popup_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace marquent {
namespace {

// Extra digits are cut, not rounded: -1.75 with one decimal gives -1.7. If only zeros remain after
// the point but digits were wanted, as for 2.05 with one decimal, the whole number stands alone,
// and -0.04 loses its sign too. NaN and infinity give 0.
TEST(PopupText, NumbersAreCutAndKeepTheirSign) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0, 3, "0"},       {2, 3, "2"},
        {2.05, 1, "2"},    {2.0509, 3, "2.050"},
        {-0.5, 1, "-0.5"}, {-0.25, 3, "-0.250"},
        {-0.04, 1, "0"},   {-1.75, 1, "-1.7"},
        {-0.0004, 3, "0"}, {123456.789, 1, "123456.7"},
        {NAN, 3, "0"},     {-INFINITY, 1, "0"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(vFormatValue(each.value, each.decimals), each.text) << each.value;
    // FixedNumberText keeps its three decimals even for a whole number.
    EXPECT_EQ(FixedNumberText(-0.5), "-0.500");
    EXPECT_EQ(FixedNumberText(3), "3.000");
}

TEST(PopupText, DatesShowTheYearOfTheCentury) {
    const struct {
        int year;
        const char* text;
    } cases[] = {{1999, "12/31/99"}, {2000, "12/31/00"}, {2026, "12/31/26"}, {2107, "12/31/07"}};
    for (const auto& each : cases) {
        std::tm local{.tm_sec = 5, .tm_min = 4, .tm_hour = 3, .tm_mday = 31, .tm_mon = 11};
        local.tm_year = each.year - 1900;
        // With -1, mktime finds out for itself whether summer time applies, so the hour stays 3 in
        // any time zone.
        local.tm_isdst = -1;
        const std::time_t time = std::mktime(&local);
        EXPECT_EQ(DateText(time), each.text) << each.year;
        EXPECT_EQ(ClockText(time), "03:04:05");
    }
}

}  // namespace
}  // namespace marquent
