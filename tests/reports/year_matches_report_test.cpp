// The list of what Find found in every year: the year before each detail
// line, outstanding items in red, the count closing it, and its page header.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_test_support.h"
#include "reports/year_matches_report.h"
#include "support/records.h"

namespace {

using reporttest::RenderReport;
using reporttest::ScratchFolder;

// The year column comes from YearMatch and not from the date: the second match carries 2027 while
// its check is dated 12/30/26. Its cleared flag is left unset, which gives the R line and the N,
// where the cleared check gives K and Y.
TEST(YearMatches, EachMatchAfterItsYearAndTheCountLast) {
    const ScratchFolder folder;
    const std::string report = folder.Name("Temp");
    const std::vector<YearMatch> matches = {
        {2025, true,
         testsupport::MakeCheck(
             {.number = 102, .payee = "Gas Co", .amount = 12.5, .date = "03/02/25", .cleared = true, .category = 'W'})},
        {2027, false,
         testsupport::MakeCheck({.number = 103,
                                 .payee = "Book Club",
                                 .amount = 9.99,
                                 .date = "12/30/26",
                                 .category = 'B',
                                 .memo = "gas money"})},
    };
    // The return value counts matches, not lines: 2 here, although the report has three lines with
    // the closing count.
    EXPECT_EQ(WriteYearMatches(report.c_str(), matches), 2);
    EXPECT_EQ(RenderReport(report),
              "K|2025 102  03/02/25 Gas Co                      12.50 Y-WN                               |\n"
              "R|2027 103  12/30/26 Book Club                    9.99 N-BN gas money                     |\n"
              "B|Found  =====>          2|\n");
    // Writing to the same name again replaces the report. If it appended, the three earlier lines
    // would still be rendered. An empty list still gets its count line.
    EXPECT_EQ(WriteYearMatches(report.c_str(), {}), 0);
    EXPECT_EQ(RenderReport(report), "B|Found  =====>          0|\n");
}

TEST(YearMatches, TheHeaderKeepsThePageNumberInPlace) {
    // The second text is too long for the title, so it has to be cut for the page number to stay
    // at column 70.
    for (const char* text : {"gas", "a text much longer than the title has room for"}) {
        const PageHeader screen = YearMatchesHeader(text, "01/05/27", 0);
        const PageHeader paper = YearMatchesHeader(text, "01/05/27", 12);
        // Both page texts are 9 characters wide, so 70 + 9 gives 79. Page 0 is shown as N/A.
        EXPECT_EQ(screen.title.size(), 79u) << screen.title;
        EXPECT_EQ(screen.title.substr(70), "Page: N/A");
        EXPECT_EQ(paper.title.substr(70), "Page:  12");
        EXPECT_EQ(screen.title.rfind("Date:01/05/27", 0), 0u);
        EXPECT_EQ(screen.columns, "Year Numbr  Date   Payee                      Amount CCCT Memo");
    }
    EXPECT_NE(YearMatchesHeader("gas", "01/05/27", 0).title.find("Found in All Years: \"gas\""), std::string::npos);
}

}  // namespace
