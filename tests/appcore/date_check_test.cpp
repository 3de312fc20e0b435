#include <gtest/gtest.h>

#include "appcore/dialog_utils.h"

namespace {

struct DateCase {
    const char* text;
    int invalid;
};

TEST(DateIsInvalid, AcceptsMonthDayYearAndNothingElse) {
    const DateCase cases[] = {
        {"12/31/94", 0}, {"2/3/94", 0},   {" 2/ 3/94", 0}, {"02/30/94", 0},  // no month-length check
        {"01/01/01", 0}, {"12/31/99", 0}, {"1/1/1", 0},    {"12/31/94xyz", 0},  // text after the year is ignored
        {"13/01/94", 1}, {"00/10/94", 1}, {"12/32/94", 1}, {"12/00/94", 1},
        {"12/31/00", 1},  // year 00 is refused
        {"12/5", 1},     {"", 1},         {"ab/cd/ef", 1}, {"12-31-94", 1},
        {"123/1/94", 1},  // at most two digits a number
    };
    for (const DateCase& c : cases) {
        EXPECT_EQ(DateIsInvalid(c.text), c.invalid) << '"' << c.text << '"';
    }
}

}  // namespace
