/*
 * Runs a table of typed dates through NormalizeDate and DateIsInvalid and checks that the two
 * agree on each. A row pairs the typed text with the form to be stored, and a null there turns the
 * expectations round. One loop tests both outcomes, so a new case is only a new row.
 */
#include <gtest/gtest.h>

#include <string>

#include "appcore/dialog_utils.h"

namespace {

struct DateCase {
    const char* text;
    const char* stored;  // nullptr: refused
};

TEST(NormalizeDate, ARealCalendarDateStoredAsMmDdYy) {
    const DateCase cases[] = {
        {"12/31/94", "12/31/94"},   {"1/5/26", "01/05/26"},
        {"01/05/2026", "01/05/26"}, {" 2/ 3/94", "02/03/94"},
        {"01/05/26  ", "01/05/26"},                            // blanks after the year
        {"1/1/1", "01/01/01"},      {"02/29/28", "02/29/28"},  // a leap year
        {"02/29/2028", "02/29/28"}, {"02/28/27", "02/28/27"},
        {"04/30/26", "04/30/26"},   {"12/31/1999", "12/31/99"},
        {"02/30/26", nullptr},  // no such day in the month
        {"09/31/26", nullptr},      {"02/29/27", nullptr},
        {"02/29/1927", nullptr},    {"13/01/94", nullptr},
        {"00/10/94", nullptr},      {"12/32/94", nullptr},
        {"12/00/94", nullptr},      {"12/31/00", nullptr},  // year 00 is refused, in either form
        {"12/31/2000", nullptr},    {"12/31/2100", nullptr},
        {"12/31/1900", nullptr},    {"12/31/199", nullptr},  // three digits are no year
        {"12/31/94xyz", nullptr},                            // nothing may follow the year
        {"12/5", nullptr},          {"", nullptr},
        {"ab/cd/ef", nullptr},      {"12-31-94", nullptr},
        {"123/1/94", nullptr},
    };
    for (const DateCase& c : cases) {
        // Eight characters and the end mark fill the nine bytes. The starting word shows that a
        // refused text, such as 02/30/26, leaves the caller's buffer as it was.
        char date[9] = "unset";
        const bool taken = NormalizeDate(c.text, date);
        EXPECT_EQ(taken, c.stored != nullptr) << '"' << c.text << '"';
        // DateIsInvalid answers the other way round: 0 for a date that is taken, 1 for one
        // refused.
        EXPECT_EQ(DateIsInvalid(c.text), c.stored != nullptr ? 0 : 1) << '"' << c.text << '"';
        EXPECT_EQ(std::string(date), c.stored != nullptr ? c.stored : "unset") << '"' << c.text << '"';
    }
}

}  // namespace
