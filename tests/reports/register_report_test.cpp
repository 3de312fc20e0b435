/*
 * Checks the register report in its six orders, from the sorting of items to the text of a single
 * line. Tests on the RegisterReport fixture load records from text into a data set, then compare
 * the rendering of what WriteRegisterReport wrote, or look at the sorted items through
 * CollectRegisterItems. The RegisterDetailLine test needs no data set and holds FormatDetailLine
 * against snprintf. Orders tried in turn share one report path, so a rendering has to be taken
 * before the next write.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "report_test_support.h"
#include "reports/register_report.h"

namespace {

using reporttest::LoadDataSet;
using reporttest::ReadText;
using reporttest::RenderReport;
using reporttest::ScratchFolder;

const double kFixtureBalance = 1724.85;

// report is initialised from folder, so folder has to be declared first. TearDown runs before the
// members are destroyed, which closes the data set while folder is still alive. If a fatal
// assertion in LoadDataSet fails during SetUp, GoogleTest skips the test body.
class RegisterReport : public ::testing::Test {
protected:
    void SetUp() override {
        LoadDataSet(folder.Name("Checks"), RecordKind::kCheck, ReadText("fixtures/register.tsv"), &checks);
    }
    void TearDown() override { CloseISAM(&checks); }

    ScratchFolder folder;
    IsamFile checks{};
    const std::string report = folder.Name("Temp");
};

TEST_F(RegisterReport, EveryOrderOfTheFixtureMatchesItsGoldenFile) {
    struct Case {
        RegisterOrder order;
        const char* golden;
        int lastLineIndex;
    };
    // lastLineIndex counts from 0 and includes the closing lines; grouping adds lines of its own,
    // hence 21 by payee against 12 by number for the same data set.
    const Case cases[] = {
        {RegisterOrder::kNumber, "golden/register_number.txt", 12},
        {RegisterOrder::kPayee, "golden/register_payee.txt", 21},
        {RegisterOrder::kDate, "golden/register_date.txt", 12},
        {RegisterOrder::kCategory, "golden/register_category.txt", 17},
        {RegisterOrder::kDbCr, "golden/register_dbcr.txt", 15},
        {RegisterOrder::kTaxItem, "golden/register_tax_item.txt", 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WriteRegisterReport(report.c_str(), c.order, &checks, kFixtureBalance), c.lastLineIndex) << c.golden;
        EXPECT_EQ(RenderReport(report), ReadText(c.golden)) << c.golden;
    }
}

TEST_F(RegisterReport, OnlyTheControlRecordGivesOnlyTheClosingLines) {
    IsamFile empty{};
    LoadDataSet(folder.Name("Empty"), RecordKind::kCheck, ReadText("fixtures/empty_register.tsv"), &empty);
    const std::string balance = "B|Balance =====>      0.00|\n";
    const std::string groupTotal = "B|Group Tot  ==>      0.00  Average ==>      0.00 Monthly Avg ==>      0.00|\n";
    // Orders with groups write a group total even when there is no item, which moves the balance
    // from index 0 to index 1. The averages of such an empty group print as 0.00.
    const std::pair<RegisterOrder, std::string> cases[] = {
        {RegisterOrder::kNumber, balance},
        {RegisterOrder::kDate, balance},
        {RegisterOrder::kPayee, groupTotal + balance},
        {RegisterOrder::kCategory, groupTotal + balance},
        {RegisterOrder::kDbCr, groupTotal + balance},
        {RegisterOrder::kTaxItem, groupTotal + balance},
    };
    for (const auto& [order, expected] : cases) {
        const int lastLineIndex = WriteRegisterReport(report.c_str(), order, &empty, 0.0);
        EXPECT_EQ(lastLineIndex, expected == balance ? 0 : 1) << RegisterOrderTitle(order);
        EXPECT_EQ(RenderReport(report), expected) << RegisterOrderTitle(order);
    }
    CloseISAM(&empty);
}

// Names whose first character sorts before the control record's payee key
// ("..Control Record"): the control record is known by its number, not by
// where it stands.
TEST_F(RegisterReport, PayeesSortingBeforeTheControlRecordAreListed) {
    IsamFile odd{};
    LoadDataSet(folder.Name("Odd"), RecordKind::kCheck,
                "0000\t..Control Record\t-1\t01/02/93\t0\t0\t\tD\t1\t105\t0\n"
                "0101\t Blank\t101\t01/05/93\t0\t1\t\tU\t1\t0\t0\n"
                "0102\t-Dash\t102\t01/05/93\t0\t2\t\tU\t1\t0\t0\n"
                "0103\t(Paren)\t103\t01/05/93\t0\t3\t\tU\t1\t0\t0\n"
                "0104\t&Amp\t104\t01/05/93\t0\t4\t\tU\t1\t0\t0\n",
                &odd);
    for (RegisterOrder order : {RegisterOrder::kNumber, RegisterOrder::kPayee, RegisterOrder::kDate}) {
        std::string numbers;
        for (const CheckRecord& item : CollectRegisterItems(&odd, order)) numbers += std::string(item.number) + " ";
        // Four numbers of four digits, with a space after each, make 20 characters. The length is
        // compared and not the text, because the payee order puts 0104 before 0102.
        EXPECT_EQ(numbers.size(), std::string("0101 0102 0103 0104 ").size()) << RegisterOrderTitle(order) << numbers;
        EXPECT_EQ(numbers.find("0000"), std::string::npos) << RegisterOrderTitle(order);
    }
    std::string payeeOrder;
    for (const CheckRecord& item : CollectRegisterItems(&odd, RegisterOrder::kPayee))
        payeeOrder += item.payee + std::string("|");
    EXPECT_EQ(payeeOrder, " Blank|&Amp|(Paren)|-Dash|");
    CloseISAM(&odd);
}

TEST_F(RegisterReport, ARegisterOfMoreThan1499ItemsIsListedWhole) {
    IsamFile big{};
    std::string tsv = "0000\t..Control Record\t-1\t01/02/93\t0\t0\t\tD\t1\t2000\t0\n";
    for (int n = 1; n <= 1600; ++n) {
        char line[120];
        std::snprintf(line, sizeof line, "%04d\tPayee %d\t%d\t%02d/01/93\t0\t1\t\tU\t1\t0\t0\n", n, n % 7, n,
                      1 + n % 12);
        tsv += line;
    }
    LoadDataSet(folder.Name("Big"), RecordKind::kCheck, tsv, &big);
    struct Case {
        RegisterOrder order;
        int lastLineIndex;  // 1600 detail lines, group closings, the balance
    };
    const Case cases[] = {
        {RegisterOrder::kNumber, 1600}, {RegisterOrder::kPayee, 1600 + 7 * 2 - 1},
        {RegisterOrder::kDate, 1600},   {RegisterOrder::kCategory, 1601},
        {RegisterOrder::kDbCr, 1601},   {RegisterOrder::kTaxItem, 1601},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WriteRegisterReport(report.c_str(), c.order, &big, 0.0), c.lastLineIndex)
            << RegisterOrderTitle(c.order);
        EXPECT_EQ(CollectRegisterItems(&big, c.order).size(), 1600u) << RegisterOrderTitle(c.order);
    }
    // The file is the one left by the last case, the tax item order. For item 1600 the payee is
    // 1600 % 7 = 4 and the month 1 + 1600 % 12 = 5.
    const std::string rendered = RenderReport(report);
    EXPECT_NE(rendered.find("K|1600 05/01/93 Payee 4 "), std::string::npos);
    CloseISAM(&big);
}

// Dates may be stored with one-digit parts ("1/5/93", as the date check
// accepts them); an item may carry no category letter.
TEST_F(RegisterReport, ShortDatesSortByDateAndAMissingCategoryCutsNoLine) {
    IsamFile odd{};
    LoadDataSet(folder.Name("Odd"), RecordKind::kCheck,
                "0000\t..Control Record\t-1\t01/02/93\t0\t0\t\tD\t1\t104\t0\n"
                "0101\tA\t101\t01/06/93\t0\t1\tsix\tU\t1\t0\t0\n"
                "0102\tB\t102\t1/5/93\t0\t2\tfive\t\t1\t0\t0\n"
                "0103\tC\t103\t12/1/92\t0\t3\tone\tU\t1\t0\t0\n",
                &odd);
    std::string dates;
    // Sorted as text, the stored dates would run 01/06/93, 1/5/93, 12/1/92 and give "six five
    // one"; as dates, December 1992 comes first and January 5 precedes January 6.
    for (const CheckRecord& item : CollectRegisterItems(&odd, RegisterOrder::kDate))
        dates += item.memo + std::string(" ");
    EXPECT_EQ(dates, "one five six ");

    EXPECT_EQ(WriteRegisterReport(report.c_str(), RegisterOrder::kCategory, &odd, 0.0), 6);
    EXPECT_EQ(RenderReport(report),
              "K|102  1/5/93   B                            2.00 Y- N five                          |\n"
              "B|Group Tot  ==>      2.00  Average ==>      2.00 Monthly Avg ==>      2.00|\n"
              "K| |\n"
              "K|101  01/06/93 A                            1.00 Y-UN six                           |\n"
              "K|103  12/1/92  C                            3.00 Y-UN one                           |\n"
              "B|Group Tot  ==>      4.00  Average ==>      2.00 Monthly Avg ==>      2.00|\n"
              "B|Balance =====>      0.00|\n");
    CloseISAM(&odd);
}

TEST_F(RegisterReport, TheReportFileIsMadeAfreshForItsOwnerOnly) {
    const std::string other = folder.Name("Other");
    {
        std::FILE* f = std::fopen(other.c_str(), "w");
        std::fputs("keep me", f);
        std::fclose(f);
    }
    // The report path starts out as a link to the other file. The writer has to put a new file in
    // the link's place, since writing through it would overwrite the text checked below.
    ASSERT_EQ(::symlink(other.c_str(), report.c_str()), 0);
    EXPECT_EQ(WriteRegisterReport(report.c_str(), RegisterOrder::kNumber, &checks, kFixtureBalance), 12);
    EXPECT_EQ(ReadText(other), "keep me");

    struct stat info {};
    // lstat looks at the path itself where stat would follow a link, so S_ISREG also shows that
    // the link is gone.
    ASSERT_EQ(::lstat(report.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(RenderReport(report), ReadText("golden/register_number.txt"));

    EXPECT_EQ(WriteRegisterReport(folder.Name("no such folder/Temp").c_str(), RegisterOrder::kNumber, &checks, 0.0),
              -1);
}

// The detail line is made by hand; it has to be the text the layout's printf
// format gives, amounts rounded alike (half cents included), fields at their
// full widths without a NUL, odd numbers, and a line too long cut at 255.
TEST(RegisterDetailLine, IsThePrintfLayoutForEveryKindOfField) {
    // Builds the expected line with snprintf. The %.*s precisions bound the reads, since a full
    // field has no NUL. Voided wins over cleared in the status column, and a hidden payee still
    // takes its 25 columns as padding. The buffer of 256 leaves room for 255 characters and the
    // NUL.
    auto reference = [](const CheckRecord& item, bool showPayee) {
        const std::string_view date = FieldText(item.date);
        const std::string_view payee = showPayee ? FieldText(item.payee) : std::string_view();
        const std::string_view memo = FieldText(item.memo);
        const char category = item.category < ' ' || item.category == 0x7f ? ' ' : item.category;
        char line[256];
        std::snprintf(line, sizeof line, "%-4d %-8.*s %-25.*s %7.2f %c%c%c%c %-30.*s", item.itemNumber,
                      static_cast<int>(date.size()), date.data(), static_cast<int>(payee.size()), payee.data(),
                      item.amount,
                      item.voided != 0    ? '*'
                      : item.cleared != 0 ? 'Y'
                                          : 'N',
                      item.isCredit != 0 ? '+' : '-', category, item.taxItem == 1 ? 'Y' : 'N',
                      static_cast<int>(memo.size()), memo.data());
        return std::string(line);
    };
    CheckRecord item{};
    std::strcpy(item.date, "01/05/93");
    std::strcpy(item.payee, "Grocer");
    std::strcpy(item.memo, "milk");
    item.category = 'F';

    // printf rounds the exact binary value, not the decimal written here. 1.005 is stored a little
    // below the half cent and prints as 1.00, while 0.125 is stored exactly and, as a true tie,
    // goes to the even digit: 0.12 in the default rounding mode. Adding half a cent and cutting
    // would give 0.13. Negative zero keeps its sign.
    const double amounts[] = {0.0,
                              0.005,
                              0.015,
                              0.025,
                              0.125,
                              0.375,
                              1.005,
                              2.675,
                              4.35,
                              1234.565,
                              9999.995,
                              99999.995,
                              1e7 + 0.5,
                              -3.14159,
                              -0.0,
                              1e15,
                              1e300,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::infinity(),
                              std::nan("")};
    for (double amount : amounts) {
        item.amount = amount;
        for (bool showPayee : {true, false})
            EXPECT_EQ(FormatDetailLine(item, showPayee), reference(item, showPayee)) << amount;
    }
    // Every cent and half cent up to 1,000.00, then a sample of them up to 10,000,000.00.
    for (long long halfCents = 0; halfCents <= 2000000000LL; halfCents += halfCents < 200000 ? 1 : 9973) {
        item.amount = static_cast<double>(halfCents) / 200.0;
        const std::string made = FormatDetailLine(item, true);
        const std::string expected = reference(item, true);
        // A plain comparison with a break reports the first mismatch alone, where an EXPECT_EQ
        // could fail hundreds of thousands of times.
        if (made != expected) {
            ADD_FAILURE() << made << " != " << expected;
            break;
        }
    }

    item.amount = 12.5;
    // %-4d pads to four columns but cuts nothing, so 32767 and -32768 push the rest of the line to
    // the right.
    const int16_t numbers[] = {0, 7, 101, 9999, 32767, -1, -32768};
    for (int16_t number : numbers) {
        item.itemNumber = number;
        EXPECT_EQ(FormatDetailLine(item, true), reference(item, true)) << number;
    }
    // Fields filled to their last byte, a voided credit tax item, a control character as category.
    std::memset(item.date, '9', sizeof item.date);
    std::memset(item.payee, 'P', sizeof item.payee);
    std::memset(item.memo, 'M', sizeof item.memo);
    item.voided = 1;
    item.isCredit = 1;
    item.taxItem = 1;
    item.category = '\t';
    EXPECT_EQ(FormatDetailLine(item, true), reference(item, true));
    // 1e300 prints with 301 digits before the point, so the amount alone is longer than 255
    // characters and the line has to be cut.
    item.amount = 1e300;
    EXPECT_EQ(FormatDetailLine(item, true).size(), 255u);
    EXPECT_EQ(FormatDetailLine(item, true), reference(item, true));
}

}  // namespace
