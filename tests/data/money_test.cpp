/*
 * Checks that sums kept through AddCents and single values put through RoundToCent land on whole
 * cents, and that a zero result carries no minus sign.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "data/money.h"

namespace {

std::string TwoDecimals(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

TEST(RoundToCent, ABalanceKeptByAddingAndTakingAwayNeverReadsMinusZero) {
    struct Case {
        std::vector<double> changes;  // deposits +, withdrawals -
        const char* shown;
    };
    // In plain doubles 0.30 - 0.10 - 0.20 ends near -2.8e-17, which "%.2f" prints as "-0.00", so
    // the first row holds only if the sum is rounded on the way.
    const Case cases[] = {
        {{0.30, -0.10, -0.20}, "0.00"}, {{0.10, 0.20, -0.30}, "0.00"},       {{-0.10, -0.20, 0.30}, "0.00"},
        {{1.10, 2.20, -3.30}, "0.00"},  {{0.07, 0.07, 0.07, -0.21}, "0.00"}, {{100.00, -33.33, -33.33, -33.34}, "0.00"},
        {{0.10, 0.20}, "0.30"},         {{19.99, 0.01, -5.00}, "15.00"},     {{-0.01}, "-0.01"},
        {{-0.30, 0.10}, "-0.20"},
    };
    for (const Case& c : cases) {
        double balance = 0.0;
        for (double change : c.changes) balance = AddCents(balance, change);
        EXPECT_EQ(TwoDecimals(balance), c.shown);
        // The stored balance is the double nearest its cent value.
        EXPECT_EQ(balance, std::round(balance * 100.0) / 100.0 + 0.0);
        // -0.0 == 0.0 is true, so the comparison above cannot see the sign of a zero; signbit can.
        EXPECT_FALSE(balance == 0.0 && std::signbit(balance));
    }
}

TEST(RoundToCent, DriftAndNegativeZeroComeBackToTheCent) {
    const std::pair<double, const char*> cases[] = {
        {-0.0, "0.00"},
        {-1e-12, "0.00"},
        {-0.004, "0.00"},
        {0.30000000000000004, "0.30"},
        {2993.7399999999998, "2993.74"},
        {-12.5, "-12.50"},
        {0.005, "0.01"},
        {-0.005, "-0.01"},
    };
    // Half a cent goes away from zero (0.005 to 0.01, -0.005 to -0.01), while -0.004 becomes a
    // zero without a sign.
    for (const auto& [value, shown] : cases) EXPECT_EQ(TwoDecimals(RoundToCent(value)), shown) << value;
    EXPECT_FALSE(std::signbit(RoundToCent(-0.0)));
}

}  // namespace
