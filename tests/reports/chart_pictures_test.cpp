// The two charts of a year: the pictures made from a small register, and
// each kind drawn offscreen compared with its reference picture.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ledger/check_register.h"
#include "ledger/ledger_item.h"
#include "ledger/year_summary.h"
#include "reports/chart_pictures.h"
#include "reports/statement_points.h"
#include "statements/import_sets.h"
#include "support/records.h"
#include "support/scratch_folder.h"

namespace {

LedgerItem Item(int number, ItemDate date, char category, Cents amount, bool credit = false, bool voided = false,
                bool cleared = false) {
    LedgerItem item;
    item.number = number;
    item.date = date;
    item.category = category;
    item.amount = amount;
    item.isCredit = credit;
    item.voided = voided;
    item.cleared = cleared;
    return item;
}

// Groceries and utilities over three months of 1993, a voided check, a
// deposit and an item of the year before.
Register SmallRegister() {
    std::vector<LedgerItem> items = {
        Item(6001, {1993, 1, 2}, 'D', 100000, true, false, true),
        Item(101, {1993, 1, 5}, 'U', 4510, false, false, true),
        Item(102, {1993, 1, 15}, 'G', 12500),
        Item(103, {1993, 2, 4}, 'U', 5235),
        Item(104, {1993, 2, 6}, 'U', 1800, false, true),
        Item(105, {1993, 2, 20}, 'G', 9840),
        Item(106, {1993, 3, 11}, 'G', 14000),
        Item(107, {1992, 12, 30}, 'G', 999),
    };
    return BuildRegister(100000 - 4510 - 12500 - 5235 - 9840 - 14000 - 999, items);
}

CategoryNames Names() {
    CategoryNames names{};
    names['G' - 'A'] = "Groceries";
    names['U' - 'A'] = "Utilities";
    return names;
}

TEST(SpendingChart, StacksEachCategorysDebitsAMonthWithTheMonthsTotalAbove) {
    const Register reg = SmallRegister();
    const SpendingPicture picture = SpendingChart(MonthlyCategoryDebits(reg, 1993), Names(), 1993, true);
    const CHARTDATA& chart = picture.chart;
    EXPECT_EQ(chart.kind, CHART_STACKED_BARS);
    EXPECT_TRUE(chart.emptyText.empty());
    ASSERT_EQ(chart.categories.size(), 12u);
    EXPECT_EQ(chart.categories[0], "Jan");
    // The deposit's category has no debits and is no part; the voided check
    // and the year before count nowhere.
    ASSERT_EQ(picture.letters, (std::vector<char>{'G', 'U'}));
    ASSERT_EQ(chart.series.size(), 2u);
    EXPECT_EQ(chart.series[0].name, "G Groceries");
    EXPECT_DOUBLE_EQ(chart.series[0].values[1], 98.40);
    EXPECT_DOUBLE_EQ(chart.series[1].values[1], 52.35);
    EXPECT_DOUBLE_EQ(chart.series[1].values[2], 0.0);
    EXPECT_EQ(chart.series[1].rgb, CategoryColour('U'));
    ASSERT_EQ(chart.barLabels.size(), 12u);
    EXPECT_EQ(chart.barLabels[0], "170.10");
    EXPECT_EQ(chart.barLabels[1], "150.75");
    EXPECT_EQ(chart.barLabels[3], "");
}

TEST(SpendingChart, ACategoryKeepsItsColourWhicheverCategoriesStandBesideIt) {
    Register onlyUtilities = BuildRegister(0, {Item(101, {1993, 1, 5}, 'U', 4510)});
    const SpendingPicture alone = SpendingChart(MonthlyCategoryDebits(onlyUtilities, 1993), Names(), 1993, true);
    const SpendingPicture both = SpendingChart(MonthlyCategoryDebits(SmallRegister(), 1993), Names(), 1993, true);
    ASSERT_EQ(alone.chart.series.size(), 1u);
    EXPECT_EQ(alone.chart.series[0].rgb, both.chart.series[1].rgb);
    EXPECT_NE(CategoryColour('G'), CategoryColour('H'));
}

TEST(Charts, AnEmptyYearShowsItsTextInPlaceOfAFrame) {
    const Register reg = SmallRegister();
    const SpendingPicture spending = SpendingChart(MonthlyCategoryDebits(reg, 1994), Names(), 1994, false);
    EXPECT_EQ(spending.chart.emptyText, "No items in this year");
    EXPECT_TRUE(spending.chart.series.empty());
    const CHARTDATA balance = BalanceChart(DailyBalances(reg, 1994), {}, 1994, false);
    EXPECT_EQ(balance.emptyText, "No items in this year");
    EXPECT_TRUE(balance.series.empty());
}

TEST(BalanceChart, TwoLinesADayAndTheStatementsOfTheYearAsPoints) {
    const Register reg = SmallRegister();
    const CHARTDATA chart = BalanceChart(DailyBalances(reg, 1993), {{{1993, 2, 28}, 123456}}, 1993, true);
    EXPECT_EQ(chart.kind, CHART_LINES);
    ASSERT_EQ(chart.series.size(), 3u);
    ASSERT_EQ(chart.series[0].values.size(), 365u);
    EXPECT_DOUBLE_EQ(chart.series[0].xs[31], 31.0);  // February 1
    // The uncleared check of December 1992 keeps the cleared balance above
    // the running one; from January 15 the uncleared check 102 as well.
    EXPECT_NEAR(chart.series[1].values[4] - chart.series[0].values[4], 9.99, 1e-9);
    EXPECT_NEAR(chart.series[1].values[14] - chart.series[0].values[14], 9.99 + 125.00, 1e-9);
    EXPECT_NEAR(chart.series[0].values[364], 529.16, 1e-9);
    EXPECT_TRUE(chart.series[2].pointsOnly);
    ASSERT_EQ(chart.series[2].values.size(), 1u);
    EXPECT_DOUBLE_EQ(chart.series[2].xs[0], 31.0 + 27.0);
    EXPECT_DOUBLE_EQ(chart.series[2].values[0], 1234.56);
    ASSERT_EQ(chart.ticks.size(), 12u);
    EXPECT_DOUBLE_EQ(chart.ticks[2], 59.0);  // March 1 of a common year
}

// A click on February's groceries lists February's grocery debits of that
// year alone, in the records' order.
TEST(SpendingChart, APartStandsForItsMonthsDebitsOfItsCategory) {
    using testsupport::MakeCheck;
    const std::vector<CheckRecord> records = {
        MakeCheck({.number = 105, .payee = "Mart", .amount = 98.40, .date = "02/20/93", .category = 'G'}),
        MakeCheck({.number = 103, .payee = "Gas Co", .amount = 52.35, .date = "02/04/93", .category = 'U'}),
        MakeCheck(
            {.number = 104, .payee = "Mart", .amount = 18.00, .date = "02/06/93", .voided = true, .category = 'G'}),
        MakeCheck(
            {.number = 6002, .payee = "Refund", .amount = 5.00, .date = "02/08/93", .credit = true, .category = 'G'}),
        MakeCheck({.number = 106, .payee = "Mart", .amount = 140.00, .date = "03/11/93", .category = 'G'}),
        MakeCheck({.number = 90, .payee = "Mart", .amount = 9.99, .date = "02/27/92", .category = 'G'}),
        MakeCheck({.number = 102, .payee = "Mart", .amount = 12.50, .date = "02/01/93", .category = 'G'}),
    };
    const std::vector<CheckRecord> part = SpendingPartItems(records, 1993, 2, 'G');
    ASSERT_EQ(part.size(), 2u);
    EXPECT_EQ(ItemFromRecord(part[0]).number, 105);
    EXPECT_EQ(ItemFromRecord(part[1]).number, 102);
}

ImportedStatementRecord Statement(const char* hash, const char* periodEnd, double balance, bool hasBalance = true) {
    ImportedStatementRecord r{};
    std::snprintf(r.fileHash, sizeof r.fileHash, "%s", hash);
    std::snprintf(r.periodEnd, sizeof r.periodEnd, "%s", periodEnd);
    r.balance = balance;
    r.hasBalance = hasBalance ? 1 : 0;
    return r;
}

// The imports' data set of statements, in key (file hash) order, which is
// not their date order: two balances of 1993, one statement of 1993 that
// gave none, and one of December 1992.
TEST(StatementPoints, TheBalancesOfTheStatementsEndingInTheYearInDateOrder) {
    testsupport::ScratchFolder folder("pennant-chart");
    const std::string name = folder.Name("ChecksStm");
    ASSERT_EQ(CreateISAM(name.c_str(), &kImportedStatementDescriptor), ISAM_OK);
    IsamFile file{};
    ASSERT_EQ(OpenISAM(&file, name.c_str()), ISAM_OK);
    for (const ImportedStatementRecord& r :
         {Statement("1a", "03/31/93", 1502.07), Statement("2b", "02/28/93", 1234.56),
          Statement("3c", "01/31/93", 0.0, false), Statement("4d", "12/31/92", 999.99)})
        ASSERT_EQ(StoreISAM(&file, &r), ISAM_OK);
    ASSERT_EQ(CloseISAM(&file), ISAM_OK);
    ASSERT_EQ(SyncISAM(), ISAM_OK);

    std::vector<StatementPoint> points;
    ASSERT_EQ(StatementPointsOfYear(name, 1993, &points), ISAM_OK);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].date, (ItemDate{1993, 2, 28}));
    EXPECT_EQ(points[0].balance, 123456);
    EXPECT_EQ(points[1].date, (ItemDate{1993, 3, 31}));
    EXPECT_EQ(points[1].balance, 150207);

    // An account that never imported has no data set of statements: no points.
    ASSERT_EQ(StatementPointsOfYear(folder.Name("OtherStm"), 1993, &points), ISAM_OK);
    EXPECT_TRUE(points.empty());
}

// Drawn offscreen, a chart matches its reference picture but for small
// differences (font hinting, antialiasing): no pixel far off in more than
// one pixel in a hundred. PENNANT_CHART_REFERENCES=1 writes the references.
void ExpectLooksLike(const CHARTDATA& chart, const std::string& reference) {
    const std::string path = std::string(REPORT_TEST_DIR) + "/charts/" + reference;
    // Kept when the picture is off, for the drawn one to be looked at.
    testsupport::ScratchFolder folder("pennant-chart");
    folder.KeepWhen([] { return ::testing::Test::HasFailure(); });
    const std::string drawn = folder.path() + "/" + reference;
    ASSERT_TRUE(PmRenderChartImage(&chart, 640, 400, drawn.c_str()));
    if (std::getenv("PENNANT_CHART_REFERENCES") != nullptr) {
        ASSERT_TRUE(QImage(QString::fromStdString(drawn)).save(QString::fromStdString(path)));
    }
    const QImage want = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    const QImage got = QImage(QString::fromStdString(drawn)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(want.isNull()) << path;
    ASSERT_EQ(got.size(), want.size());
    long off = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) {
            const QRgb a = got.pixel(x, y), b = want.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > 48 || std::abs(qGreen(a) - qGreen(b)) > 48 ||
                std::abs(qBlue(a) - qBlue(b)) > 48)
                ++off;
        }
    EXPECT_LE(off, static_cast<long>(got.width()) * got.height() / 100)
        << off << " pixels differ from " << path << "; drawn: " << drawn;
}

TEST(ChartPicture, SpendingByCategoryLooksAsItsReference) {
    const Register reg = SmallRegister();
    ExpectLooksLike(SpendingChart(MonthlyCategoryDebits(reg, 1993), Names(), 1993, true).chart, "spending.png");
}

TEST(ChartPicture, BalanceOverTimeLooksAsItsReference) {
    const Register reg = SmallRegister();
    ExpectLooksLike(BalanceChart(DailyBalances(reg, 1993), {{{1993, 2, 28}, 80000}}, 1993, true), "balance.png");
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    WinInitialize(0);
    return RUN_ALL_TESTS();
}
