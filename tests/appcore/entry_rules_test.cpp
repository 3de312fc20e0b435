/*
 * Checks what a user may type for an amount, a check number and a payee, table by table. The
 * amount and check-number tables give the text, the expected verdict and the value handed back
 * through a pointer. The message tests tie the refusing verdicts to the words the user sees.
 * ParseCheckNumber is the lenient counterpart: it gives back a number for texts that
 * CheckCheckNumber refuses.
 */
#include <gtest/gtest.h>

#include "appcore/entry_rules.h"

namespace {

struct AmountCase {
    const char* text;
    AmountCheck check;
    double amount;
};

TEST(CheckAmount, DigitsWithAtMostOnePointAndTwoDecimals) {
    // A lone point passes the form test and fails as an amount of 0, so "." gives kNotPositive
    // where "12.5.3" gives kNotNumeric.
    const AmountCase cases[] = {
        {"25", AmountCheck::kOk, 25.0},
        {"12.50", AmountCheck::kOk, 12.5},
        {"12.5", AmountCheck::kOk, 12.5},
        {"12.", AmountCheck::kOk, 12.0},
        {".5", AmountCheck::kOk, 0.5},
        {"0.01", AmountCheck::kOk, 0.01},
        {"99999.99", AmountCheck::kOk, 99999.99},
        {"", AmountCheck::kEmpty, 0.0},
        {".", AmountCheck::kNotPositive, 0.0},
        {"0", AmountCheck::kNotPositive, 0.0},
        {"0.00", AmountCheck::kNotPositive, 0.0},
        {"12.5.3", AmountCheck::kNotNumeric, 0.0},  // a second point
        {"1.999", AmountCheck::kNotNumeric, 0.0},   // a third decimal
        {"0.001", AmountCheck::kNotNumeric, 0.0},
        {"1e5", AmountCheck::kNotNumeric, 0.0},
        {"-5", AmountCheck::kNotNumeric, 0.0},
        {"+5", AmountCheck::kNotNumeric, 0.0},
        {"1,000", AmountCheck::kNotNumeric, 0.0},
        {"1 000", AmountCheck::kNotNumeric, 0.0},
        {" 5", AmountCheck::kNotNumeric, 0.0},
        {"$5", AmountCheck::kNotNumeric, 0.0},
    };
    for (const AmountCase& c : cases) {
        // Starting at -1 shows that the function writes the amount on refusal too, as 0.0.
        double amount = -1.0;
        EXPECT_EQ(CheckAmount(c.text, &amount), c.check) << '"' << c.text << '"';
        // Stored to the cent: the double nearest the cent value, exactly.
        EXPECT_EQ(amount, c.amount) << '"' << c.text << '"';
    }
    EXPECT_STREQ(AmountMessage(AmountCheck::kEmpty), "Amount must be entered");
    EXPECT_STREQ(AmountMessage(AmountCheck::kNotNumeric), "Amount must be numeric");
    EXPECT_STREQ(AmountMessage(AmountCheck::kNotPositive), "Amount must be > 0");
}

TEST(CheckCorrectedAmount, TheSameWithBlanksAroundIt) {
    // Blanks alone count as an entry worth zero, not as a missing one: "   " gives kNotPositive
    // and only "" gives kEmpty. CheckCheckNumber differs here and calls both of them empty.
    const AmountCase cases[] = {
        {"    50.00", AmountCheck::kOk, 50.0},  // as the window shows a stored amount
        {"45", AmountCheck::kOk, 45.0},
        {" 45.10 ", AmountCheck::kOk, 45.1},
        {"   ", AmountCheck::kNotPositive, 0.0},
        {".", AmountCheck::kNotPositive, 0.0},
        {"", AmountCheck::kEmpty, 0.0},
        {"   12.5.3", AmountCheck::kNotNumeric, 0.0},
        {"  1.999", AmountCheck::kNotNumeric, 0.0},
        {"1 000", AmountCheck::kNotNumeric, 0.0},  // a blank inside
        {" -5", AmountCheck::kNotNumeric, 0.0},
        {"5,00", AmountCheck::kNotNumeric, 0.0},
    };
    for (const AmountCase& c : cases) {
        double amount = -1.0;
        EXPECT_EQ(CheckCorrectedAmount(c.text, &amount), c.check) << '"' << c.text << '"';
        EXPECT_EQ(amount, c.amount) << '"' << c.text << '"';
    }
}

TEST(CheckCheckNumber, DigitsOnlyFrom1To5999) {
    struct Case {
        const char* text;
        CheckNumberCheck check;
        int number;
    };
    // Leading zeros are dropped, so 0012 gives 12. The 14-digit text does not fit a 32-bit int; it
    // has to come back as out of range, not wrap round to a number that might pass.
    const Case cases[] = {
        {"101", CheckNumberCheck::kOk, 101},
        {"1", CheckNumberCheck::kOk, 1},
        {"5999", CheckNumberCheck::kOk, 5999},
        {" 42 ", CheckNumberCheck::kOk, 42},
        {"0012", CheckNumberCheck::kOk, 12},
        {"", CheckNumberCheck::kEmpty, 0},
        {"   ", CheckNumberCheck::kEmpty, 0},
        {"12a", CheckNumberCheck::kNotDigits, 0},
        {"-5", CheckNumberCheck::kNotDigits, 0},
        {"+5", CheckNumberCheck::kNotDigits, 0},
        {"1 2", CheckNumberCheck::kNotDigits, 0},
        {"0", CheckNumberCheck::kOutOfRange, 0},
        {"6000", CheckNumberCheck::kOutOfRange, 0},  // the non-check series
        {"6001", CheckNumberCheck::kOutOfRange, 0},
        {"9999", CheckNumberCheck::kOutOfRange, 0},
        {"12345678901234", CheckNumberCheck::kOutOfRange, 0},
    };
    for (const Case& c : cases) {
        // As with the amounts, a refused text must set the number to 0, not leave the -1.
        int number = -1;
        EXPECT_EQ(CheckCheckNumber(c.text, &number), c.check) << '"' << c.text << '"';
        EXPECT_EQ(number, c.number) << '"' << c.text << '"';
    }
    EXPECT_STREQ(CheckNumberMessage(CheckNumberCheck::kEmpty), "Check number must be entered");
    EXPECT_STREQ(CheckNumberMessage(CheckNumberCheck::kNotDigits), "Check number must be digits only");
    EXPECT_STREQ(CheckNumberMessage(CheckNumberCheck::kOutOfRange), "Check numbers run from 1 to 5999");
}

TEST(ParseCheckNumber, AnItemNumberIsTheLeadingNumberWithOptionalSign) {
    // Reading stops at the first character that is no digit, so 7abc gives 7, and the upper limit
    // of 5999 does not apply. A result of 0 is ambiguous: "0", "" and "abc" all give it.
    const std::pair<const char*, int> cases[] = {
        {"101", 101}, {"  42", 42}, {"7abc", 7}, {"-5", -5}, {"0", 0}, {"", 0}, {"abc", 0}, {"9999", 9999},
    };
    for (const auto& [text, number] : cases) EXPECT_EQ(ParseCheckNumber(text), number) << '"' << text << '"';
}

TEST(IsMiscPayee, FirstFourLettersInAnyCase) {
    EXPECT_TRUE(IsMiscPayee("misc"));
    EXPECT_TRUE(IsMiscPayee("Misc"));
    EXPECT_TRUE(IsMiscPayee("MISC"));
    // Only the start of the name counts, so longer names match as well, but a leading blank is not
    // skipped.
    EXPECT_TRUE(IsMiscPayee("Miscellaneous"));
    EXPECT_FALSE(IsMiscPayee("MIS"));
    EXPECT_FALSE(IsMiscPayee(""));
    EXPECT_FALSE(IsMiscPayee("Mist"));
    EXPECT_FALSE(IsMiscPayee(" misc"));
}

}  // namespace
