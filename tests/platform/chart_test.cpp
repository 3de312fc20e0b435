// The chart control: a click on a part of a stacked bar reaches the owner as
// WM_CONTROL with the part's series and category; the chart follows the size
// it is given and shows an empty chart's text as its own.
#include <gtest/gtest.h>

#include <QBarSeries>
#include <QChartView>
#include <QTest>

#include "tests/platform/harness.h"

using namespace harness;

namespace {

const ULONG kChartId = 77;
// OwnerProc overwrites these on each WM_CONTROL, so they hold the latest notification only.
// Nothing resets them between tests.
MPARAM clickedMp1 = nullptr, clickedMp2 = nullptr;

// WM_CONTROL ends here once both parameters are kept. Other messages go on to the default
// procedure.
MRESULT EXPENTRY OwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CONTROL) {
        clickedMp1 = mp1;
        clickedMp2 = mp2;
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Each bar stacks 10 of A below 20 of B, which makes the 30.00 of its label. B therefore fills the
// values from 10 to 30.
CHARTDATA TwoByThree() {
    CHARTDATA data;
    data.kind = CHART_STACKED_BARS;
    data.categories = {"Jan", "Feb", "Mar"};
    data.barLabels = {"30.00", "30.00", "30.00"};
    data.series = {{"A", 0xff0000, {10, 10, 10}, {}, false}, {"B", 0x0000ff, {20, 20, 20}, {}, false}};
    return data;
}

class Chart : public testing::Test {
protected:
    void TearDown() override { DestroyAll(); }
};

}  // namespace

TEST_F(Chart, AClickOnABarsPartTellsTheOwnerItsSeriesAndCategory) {
    Frame f = MakeFrame(OwnerProc);
    HWND chart = 0;
    QPoint where;
    // The steps share chart by reference. An ASSERT inside a step leaves only that lambda, so the
    // next step would still run.
    RunSteps({[&] {
                  chart = WinCreateWindow(f.client, WC_CHART, "", WS_VISIBLE, 0, 0, 400, 300, f.client, HWND_TOP,
                                          kChartId, nullptr, nullptr);
                  ASSERT_NE(chart, 0u);
                  CHARTDATA data = TwoByThree();
                  ASSERT_TRUE(WinSetChartData(chart, &data));
              },
              [&] {
                  auto* view = qobject_cast<QChartView*>(PmWidget(chart));
                  ASSERT_NE(view, nullptr);
                  EXPECT_EQ(view->size(), QSize(400, 300));
                  // The upper part (series B) of February's bar.
                  QAbstractSeries* bars = view->chart()->series().at(0);
                  // Category index 1 is February, and 25 lies within B's stretch from 10 to 30. A
                  // value below 10 would hit series A instead. The chart's position then has to be
                  // mapped into the view, because the click is given in the viewport's
                  // coordinates.
                  const QPointF scene = view->chart()->mapToPosition(QPointF(1, 25), bars);
                  where = view->mapFromScene(scene);
                  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, where);
              }});
    // The first parameter packs the control's id with the notification code, the second the series
    // with the category, both counted from 0.
    EXPECT_EQ(SHORT1FROMMP(clickedMp1), kChartId);
    EXPECT_EQ(SHORT2FROMMP(clickedMp1), CN_PARTCLICKED);
    EXPECT_EQ(SHORT1FROMMP(clickedMp2), 1);  // series B
    EXPECT_EQ(SHORT2FROMMP(clickedMp2), 1);  // February
}

TEST_F(Chart, FollowsTheSizeItIsGivenAndShowsAnEmptyChartsText) {
    Frame f = MakeFrame(OwnerProc);
    HWND chart = 0;
    RunSteps({[&] {
                  chart = WinCreateWindow(f.client, WC_CHART, "", WS_VISIBLE, 0, 0, 100, 100, f.client, HWND_TOP,
                                          kChartId, nullptr, nullptr);
                  // No series is filled in, so the chart counts as empty and its emptyText becomes
                  // the window text read in the next step.
                  CHARTDATA data;
                  data.emptyText = "Nothing here";
                  ASSERT_TRUE(WinSetChartData(chart, &data));
                  // With SWP_SIZE alone the position and the window order are ignored, and only
                  // 320 by 200 takes effect.
                  WinSetWindowPos(chart, HWND_TOP, 0, 0, 320, 200, SWP_SIZE);
              },
              [&] {
                  EXPECT_EQ(PmWidget(chart)->size(), QSize(320, 200));
                  char text[32] = {};
                  WinQueryWindowText(chart, sizeof text, text);
                  EXPECT_STREQ(text, "Nothing here");
                  // Not a chart: no picture to set.
                  CHARTDATA data;
                  EXPECT_FALSE(WinSetChartData(f.client, &data));
              }});
}
