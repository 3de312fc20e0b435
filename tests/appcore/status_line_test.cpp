// The status line keeps its layout for every balance.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "appcore/status_line.h"
#include "isam/isam.h"

namespace {

TEST(StatusLine, ShowsTheRunningValues) {
    EXPECT_EQ(StatusLineText(125.5, 104, 3), "Balance:    125.50 Next suggested check:  104 (6003)");
    // A balance that rounds to zero must lose its minus sign: -0.004 shows as 0.00. The number in
    // brackets is 6000 plus the counter.
    EXPECT_EQ(StatusLineText(-0.004, 100, 1), "Balance:      0.00 Next suggested check:  100 (6001)");
}

TEST(StatusLine, EveryBalanceTakesTheSameNineCharacters) {
    // A balance is scaled once two decimals no longer fit nine characters: 999999.99 just fits,
    // 1000000.00 has ten and becomes 1000.00K. Past the T scale an exponent is used, and a minus
    // sign costs a decimal there: -1.7e+308 against 1.80e+308.
    const struct {
        double balance;
        const char* shown;
    } kCases[] = {
        {999999.99, "999999.99"},
        {-99999.99, "-99999.99"},
        {1000000.00, " 1000.00K"},
        {-100000.00, " -100.00K"},
        {1234567890.12, " 1234.57M"},
        {-1234567890.12, "-1234.57M"},
        {99999999999999.0, "  100.00T"},
        {1.5e15, " 1500.00T"},
        {1.5e17, " 1.50e+17"},
        {-1.5e16, " -1.5e+16"},
        {-1.5e15, "-1500.00T"},
        {-1.7e308, "-1.7e+308"},
        {std::numeric_limits<double>::max(), "1.80e+308"},
    };
    const std::string reference = StatusLineText(0.0, 100, 1);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.balance);
        EXPECT_EQ(StatusLineBalance(c.balance), c.shown);
        // 5999 and 3999 are the highest numbers of their ranges, so the widest of them meets each
        // balance here.
        const std::string line = StatusLineText(c.balance, 5999, 3999);
        EXPECT_EQ(line.size(), reference.size());
        EXPECT_EQ(line.find("Next suggested check:"), reference.find("Next suggested check:"));
    }
}

TEST(StatusLine, TheErrorStateSaysWhy) {
    EXPECT_EQ(StatusLineErrorText(ISAM_DISK_FULL), "No register: The disk is full; make room and try again");
    // Every status fits the 80 characters of a line.
    for (int16_t status = ISAM_NOT_FOUND; status <= ISAM_TOO_MANY_OPEN; ++status)
        EXPECT_LE(StatusLineErrorText(status).size(), 80U) << status;
}

}  // namespace
