#include <gtest/gtest.h>

#include "appcore/entry_rules.h"

namespace {

struct AmountCase {
    const char* text;
    AmountCheck check;
    double amount;
};

TEST(CheckAmount, DigitsAndPointsOnlyThenTheLeadingNumberAboveZero) {
    const AmountCase cases[] = {
        {"25", AmountCheck::kOk, 25.0},
        {"12.50", AmountCheck::kOk, 12.5},
        {"12.5.3", AmountCheck::kOk, 12.5},
        {".5", AmountCheck::kOk, 0.5},
        {"99999.99", AmountCheck::kOk, 99999.99},
        {"", AmountCheck::kEmpty, 0.0},
        {".", AmountCheck::kNotPositive, 0.0},
        {"0", AmountCheck::kNotPositive, 0.0},
        {"0.00", AmountCheck::kNotPositive, 0.0},
        {"-5", AmountCheck::kNotNumeric, 0.0},
        {"+5", AmountCheck::kNotNumeric, 0.0},
        {"1,000", AmountCheck::kNotNumeric, 0.0},
        {"1 000", AmountCheck::kNotNumeric, 0.0},
        {" 5", AmountCheck::kNotNumeric, 0.0},
        {"$5", AmountCheck::kNotNumeric, 0.0},
        {"1e5", AmountCheck::kNotNumeric, 0.0},
    };
    for (const AmountCase& c : cases) {
        double amount = -1.0;
        EXPECT_EQ(CheckAmount(c.text, &amount), c.check) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(amount, c.amount) << '"' << c.text << '"';
    }
    EXPECT_STREQ(AmountMessage(AmountCheck::kEmpty), "Amount must be entered");
    EXPECT_STREQ(AmountMessage(AmountCheck::kNotNumeric), "Amount must be numeric");
    EXPECT_STREQ(AmountMessage(AmountCheck::kNotPositive), "Amount must be > 0");
}

TEST(CheckCorrectedAmount, BlanksAllowedAndSkipped) {
    const AmountCase cases[] = {
        {"    50.00", AmountCheck::kOk, 50.0},  // as the window shows a stored amount
        {"45", AmountCheck::kOk, 45.0},
        {"   ", AmountCheck::kNotPositive, 0.0},
        {".", AmountCheck::kNotPositive, 0.0},
        {"", AmountCheck::kEmpty, 0.0},
        {" -5", AmountCheck::kNotNumeric, 0.0},
        {"5,00", AmountCheck::kNotNumeric, 0.0},
    };
    for (const AmountCase& c : cases) {
        double amount = -1.0;
        EXPECT_EQ(CheckCorrectedAmount(c.text, &amount), c.check) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(amount, c.amount) << '"' << c.text << '"';
    }
}

TEST(ParseCheckNumber, LeadingNumberWithOptionalSign) {
    const std::pair<const char*, int> cases[] = {
        {"101", 101}, {"  42", 42}, {"7abc", 7}, {"-5", -5}, {"0", 0}, {"", 0}, {"abc", 0}, {"9999", 9999},
    };
    for (const auto& [text, number] : cases) EXPECT_EQ(ParseCheckNumber(text), number) << '"' << text << '"';
}

TEST(IsMiscPayee, FirstFourLettersInAnyCase) {
    EXPECT_TRUE(IsMiscPayee("misc"));
    EXPECT_TRUE(IsMiscPayee("Misc"));
    EXPECT_TRUE(IsMiscPayee("MISC"));
    EXPECT_TRUE(IsMiscPayee("Miscellaneous"));
    EXPECT_FALSE(IsMiscPayee("MIS"));
    EXPECT_FALSE(IsMiscPayee(""));
    EXPECT_FALSE(IsMiscPayee("Mist"));
    EXPECT_FALSE(IsMiscPayee(" misc"));
}

}  // namespace
