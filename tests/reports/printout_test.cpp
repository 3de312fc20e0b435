/*
 * Checks what goes to paper: the page headers of the two reports, and how a report line file is
 * cut into pages. Printed() writes numbered lines with ReportLineWriter, sends the file through
 * PrintReportLines and returns the bytes that came out, which are compared with text put together
 * from headers and Lines(). Finish() comes before the file is opened, and its result, the index of
 * the last line, tells the printing where to stop.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "report_test_support.h"
#include "reports/payee_report.h"
#include "reports/printout.h"
#include "reports/register_report.h"
#include "reports/report_file.h"

namespace {

using reporttest::ScratchFolder;

TEST(PageHeaders, TheScreenSaysNAAndPaperCarriesThePageNumber) {
    // Page 0 stands for the screen and gives N/A. The register title sets the number right-aligned
    // in four columns, so 2 and 12 end at the same place; the payee title puts it straight after
    // the colon.
    const std::pair<PageHeader, const char*> cases[] = {
        {RegisterHeader(RegisterOrder::kNumber, "03/15/93", 0),
         "Date:03/15/93              Check Register(by Number)                Page: N/A"},
        {RegisterHeader(RegisterOrder::kTaxItem, "03/15/93", 2),
         "Date:03/15/93              Check Register(by Tax Item)              Page:   2"},
        {RegisterHeader(RegisterOrder::kCategory, "03/15/93", 12),
         "Date:03/15/93              Check Register(by Category)              Page:  12"},
        {PayeeHeader("03/15/93", 0), "Date:03/15/93                    Payee Report                       Page: N/A"},
        {PayeeHeader("03/15/93", 2), "Date:03/15/93                    Payee Report                       Page:2"},
        {PayeeHeader("03/15/93", 12), "Date:03/15/93                    Payee Report                       Page:12"},
    };
    for (const auto& [header, title] : cases) EXPECT_EQ(header.title, title);

    const PageHeader reg = RegisterHeader(RegisterOrder::kPayee, "03/15/93", 1);
    EXPECT_EQ(reg.columns, "Numbr  Date   Payee                      Amount CCCT Memo");
    EXPECT_EQ(reg.rule, std::string(79, '-'));
    const PageHeader pay = PayeeHeader("03/15/93", 1);
    EXPECT_EQ(pay.columns, "Payee Name                  Amt Paid Description");
    EXPECT_EQ(pay.rule, std::string(80, '-'));
}

// A report of LINES lines "line 1" ... printed under a small header.
std::string Printed(int lines) {
    ScratchFolder folder;
    const std::string path = folder.Name("Temp");
    ReportLineWriter writer(path.c_str());
    // The colours alternate, yet the expected output holds the bare text: colour leaves no trace
    // in the printed bytes.
    for (int i = 1; i <= lines; ++i) writer.Append("line " + std::to_string(i), i % 2 ? kReportRed : kReportBlue);
    const int lastLineIndex = writer.Finish();
    EXPECT_EQ(lastLineIndex, lines - 1);

    std::FILE* report = std::fopen(path.c_str(), "rb");
    std::string out;
    const bool complete = PrintReportLines(
        report, lastLineIndex,
        [](int page) {
            return PageHeader{"T" + std::to_string(page), "C", "R"};
        },
        [&out](std::string_view bytes) { out += bytes; });
    EXPECT_TRUE(complete);
    std::fclose(report);
    return out;
}

std::string Lines(int from, int to) {
    std::string out;
    for (int i = from; i <= to; ++i) out += "line " + std::to_string(i) + "\n\r";
    return out;
}

TEST(PrintReportLines, FiftyThreeLinesAPageAndAFormFeedBeforeEveryPageButTheFirst) {
    const std::string header1 = "T1\n\r\n\rC\n\rR\n\r";
    const std::string header2 = "\fT2\n\r\n\rC\n\rR\n\r";
    const std::string header3 = "\fT3\n\r\n\rC\n\rR\n\r";
    EXPECT_EQ(Printed(1), header1 + "line 1\n\r");
    EXPECT_EQ(Printed(53), header1 + Lines(1, 53));
    EXPECT_EQ(Printed(54), header1 + Lines(1, 53) + header2 + "line 54\n\r");
    EXPECT_EQ(Printed(107), header1 + Lines(1, 53) + header2 + Lines(54, 106) + header3 + "line 107\n\r");
}

TEST(PrintReportLines, AReportFileShorterThanItsIndexSaysSo) {
    ScratchFolder folder;
    const std::string path = folder.Name("Temp");
    ReportLineWriter writer(path.c_str());
    writer.Append("only", kReportBlack);
    ASSERT_EQ(writer.Finish(), 0);
    std::FILE* report = std::fopen(path.c_str(), "rb");
    std::string out;
    EXPECT_FALSE(PrintReportLines(
        report, 3,
        [](int) {
            return PageHeader{"T", "C", "R"};
        },
        [&out](std::string_view bytes) { out += bytes; }));
    EXPECT_EQ(out, "T\n\r\n\rC\n\rR\n\ronly\n\r");
    std::fclose(report);
}

}  // namespace
