/*
 * Checks the payee report from end to end: payee records in text form become a data set,
 * WritePayeeReport turns it into a report line file, and RenderReport turns that file into one
 * string to compare. The writer returns the index of the last line, counted from 0, so two lines
 * give 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "report_test_support.h"
#include "reports/payee_report.h"

namespace {

using reporttest::LoadDataSet;
using reporttest::ReadText;
using reporttest::RenderReport;
using reporttest::ScratchFolder;

TEST(PayeeReport, EveryPayeeInNameOrderThenTheTotalDebt) {
    ScratchFolder folder;
    IsamFile payees{};
    LoadDataSet(folder.Name("Payees"), RecordKind::kPayee, ReadText("fixtures/payees.tsv"), &payees);
    const std::string report = folder.Name("Temp");
    EXPECT_EQ(WritePayeeReport(report.c_str(), &payees), 5);
    EXPECT_EQ(RenderReport(report), ReadText("golden/payee.txt"));
    CloseISAM(&payees);
}

TEST(PayeeReport, NoPayeesGiveTheUnderlineAndAZeroTotal) {
    ScratchFolder folder;
    IsamFile payees{};
    LoadDataSet(folder.Name("Payees"), RecordKind::kPayee, "", &payees);
    const std::string report = folder.Name("Temp");
    EXPECT_EQ(WritePayeeReport(report.c_str(), &payees), 1);
    EXPECT_EQ(RenderReport(report),
              "B|                          ==========|\n"
              "B|Total Debt:                     0.00|\n");
    CloseISAM(&payees);

    // A data set that could not be opened reads like an empty one.
    IsamFile closed{};
    // The report path is used again, so the text matches only if this run replaces the lines of
    // the run before.
    EXPECT_EQ(WritePayeeReport(report.c_str(), &closed), 1);
    EXPECT_EQ(RenderReport(report),
              "B|                          ==========|\n"
              "B|Total Debt:                     0.00|\n");
}

}  // namespace
