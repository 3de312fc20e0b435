// Drawing: the retained fills and text runs, opaque clipped strings, paint
// cycles, scrolling a window's contents, and the fixed-pitch fonts.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <cstring>
#include <string>

#include "tests/platform/harness.h"

using harness::RunSteps;

namespace {

class Drawing : public testing::Test {
protected:
    void SetUp() override {
        f = harness::MakeFrame();
        RunSteps({});  // the first paint
        ps = WinGetPS(f.client);
    }
    void TearDown() override {
        WinReleasePS(ps);
        harness::DestroyAll();
    }

    void Text(LONG x, LONG y, const char* text) {
        POINTL at{x, y};
        GpiCharStringAt(ps, &at, static_cast<LONG>(std::strlen(text)), text);
    }
    void Opaque(LONG x, LONG y, RECTL band, const char* text) {
        POINTL at{x, y};
        GpiCharStringPosAt(ps, &at, &band, CHS_OPAQUE | CHS_CLIP, static_cast<LONG>(std::strlen(text)), text, nullptr);
    }
    // The texts the client shows, top to bottom as drawn.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        for (const PmTextRun& r : PmShownTexts(f.frame)) out.push_back(r.text);
        return out;
    }
    // Columns of the client that hold dark pixels in the row band [top, bottom) (widget rows).
    std::pair<int, int> InkColumns(int top, int bottom) {
        QImage image = PmWidget(f.client)->grab().toImage();
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = top; y < bottom; ++y)
                if (qGray(image.pixel(x, y)) < 128) {
                    if (first < 0) first = x;
                    last = x;
                }
        return {first, last};
    }

    // Whether the band [top, bottom) (client rows) holds dark pixels in what
    // the window has put on the screen (its backing store, not a fresh paint).
    bool InkOnScreen(int top, int bottom) {
        QWidget* client = PmWidget(f.client);
        QWidget* window = client->window();
        QPoint at = client->mapTo(window, QPoint(0, top));
        QImage image = QGuiApplication::primaryScreen()
                           ->grabWindow(window->winId(), at.x(), at.y(), client->width(), bottom - top)
                           .toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) return true;
        return false;
    }
    // Whether a paint of only REGION (client pixels) puts dark pixels in it.
    bool InkWhenPainting(const QRect& region) {
        QImage image(region.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        PmWidget(f.client)->render(&image, QPoint(), QRegion(region));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) return true;
        return false;
    }

    harness::Frame f;
    HPS ps = 0;
};

}  // namespace

TEST_F(Drawing, LaterFillsCoverRunsAndOpaqueStringsReplaceTheirBand) {
    Text(10, 200, "first");
    Text(10, 185, "second");
    RECTL over{0, 180, 300, 195};
    WinFillRect(ps, &over, CLR_BACKGROUND);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"first"}));
    // Rows 12 apart whose opaque bands overlap by two pixels both stay.
    Opaque(5, 100, RECTL{0, 96, 300, 110}, "row one");
    Opaque(5, 88, RECTL{0, 84, 300, 98}, "row two");
    Opaque(5, 100, RECTL{0, 96, 300, 110}, "row ONE");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"first", "row two", "row ONE"}));
    // The progress overwrite: the band from 3 below to 9 above the baseline.
    Text(1, 60, "Loading payee 1");
    Opaque(1, 60, RECTL{1, 57, 300, 69}, "Loading payee 2");
    EXPECT_EQ(Shown().back(), "Loading payee 2");
    EXPECT_EQ(Shown().size(), 4u);
}

TEST_F(Drawing, APaintWipesTheInvalidAreaAndBeginPaintOutsideItDrawsNothing) {
    Text(10, 50, "stays");
    Text(10, 150, "goes");
    RECTL top{0, 100, 640, 480};
    WinInvalidateRect(f.client, &top, FALSE);
    RunSteps({});
    EXPECT_EQ(Shown(), (std::vector<std::string>{"stays"}));
    RECTL area{1, 1, 1, 1};
    HPS paint = WinBeginPaint(f.client, NULLHANDLE, &area);
    EXPECT_EQ(area.xRight - area.xLeft, 0) << "nothing is invalid";
    POINTL at{10, 20};
    GpiCharStringAt(paint, &at, 5, "never");
    WinEndPaint(paint);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"stays"}));
    // On WM_SIZE a window draws first and validates after: its drawing stays,
    // and no WM_PAINT follows.
    WinInvalidateRect(f.client, nullptr, FALSE);
    Text(10, 80, "drawn on WM_SIZE");
    paint = WinBeginPaint(f.client, NULLHANDLE, &area);
    EXPECT_EQ(area.yTop - area.yBottom, PmWidget(f.client)->height());
    WinEndPaint(paint);
    harness::seen.clear();
    RunSteps({});
    EXPECT_TRUE(harness::Logged("WM_PAINT").empty());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"stays", "drawn on WM_SIZE"}));
}

// The driver's step times tell how long the register's window painted: the
// time is kept for the window that painted, and only while it paints.
TEST_F(Drawing, PaintingTimeIsCountedForTheWindowThatPainted) {
    const HWND other = WinCreateWindow(f.frame, WC_STATIC, "never painted", 0, 0, 0, 10, 10, f.frame, HWND_TOP, 4711,
                                       nullptr, nullptr);
    RunSteps({});
    const long long before = PmPaintMicroseconds(f.client);
    RunSteps({});
    EXPECT_EQ(PmPaintMicroseconds(f.client), before) << "nothing was painted";
    for (int i = 0; i < 40; ++i) Text(10, 10 + i * 10, "a line of text for the client to draw again");
    WinInvalidateRect(f.client, nullptr, FALSE);
    RunSteps({});
    EXPECT_GT(PmPaintMicroseconds(f.client), before);
    EXPECT_EQ(PmPaintMicroseconds(other), 0);
}

TEST_F(Drawing, ScrollingMovesTheRowsInsideTheClipAndLeavesTheRest) {
    // A header at 300 and rows at 280, 268, 256 (a one-line scroll of 12).
    Text(5, 300, "header");
    for (auto [y, text] : {std::pair{280, "r1"}, {268, "r2"}, {256, "r3"}})
        Opaque(5, y, RECTL{0, y - 4, 400, y + 10}, text);
    RECTL scroll{0, 256, 404, 294}, clip{0, 247, 402, 293};
    RECTL exposed;
    WinScrollWindow(f.client, 0, 12, &scroll, &clip, NULLHANDLE, &exposed, 0);
    std::vector<PmTextRun> runs = PmShownTexts(f.frame);
    std::vector<std::pair<LONG, std::string>> at;
    at.reserve(runs.size());
    for (const PmTextRun& r : runs) at.emplace_back(r.y, r.text);
    EXPECT_EQ(at, (std::vector<std::pair<LONG, std::string>>{{300, "header"}, {280, "r2"}, {268, "r3"}}));
    EXPECT_EQ(exposed.yBottom, 256);
    EXPECT_EQ(exposed.yTop, 268);
}

TEST_F(Drawing, TheCourierFontTheProgramLooksForDrawsEightPixelsACharacter) {
    LONG count = 0;
    LONG total = GpiQueryFonts(ps, QF_PUBLIC | QF_PRIVATE, "Courier", &count, 0, nullptr);
    ASSERT_GT(total, 1);
    count = std::min<LONG>(total, 19);
    std::vector<FONTMETRICS> fonts(static_cast<size_t>(count));
    EXPECT_EQ(GpiQueryFonts(ps, QF_PUBLIC | QF_PRIVATE, "Courier", &count, sizeof(FONTMETRICS), fonts.data()), 0);
    const FONTMETRICS* pick = nullptr;
    for (const FONTMETRICS& m : fonts)
        if (!pick && m.lAveCharWidth == 8 && m.lMaxBaselineExt == 10) pick = &m;
    ASSERT_NE(pick, nullptr);
    EXPECT_NE(&fonts[0], pick) << "the program has to look for it";
    EXPECT_TRUE(GpiLoadFonts(1, "C:\\OS2\\DLL\\COURIER.FON"));
    EXPECT_FALSE(GpiLoadFonts(1, "HELV.FON"));
    FATTRS attrs{};
    attrs.usRecordLength = sizeof attrs;
    attrs.lMatch = pick->lMatch;
    std::memcpy(attrs.szFacename, pick->szFacename, sizeof attrs.szFacename);
    attrs.lMaxBaselineExt = 10;
    attrs.lAveCharWidth = 8;
    attrs.fsFontUse = FATTR_FONTUSE_NOMIX;
    STR8 name{{'I', 'N', 'Q', 'U', 'I', 'R', 'Y', ' '}};
    EXPECT_EQ(GpiCreateLogFont(ps, &name, 1, &attrs), FONT_MATCH);
    EXPECT_TRUE(GpiSetCharSet(ps, 1));
    FONTMETRICS now;
    GpiQueryFontMetrics(ps, sizeof now, &now);
    EXPECT_EQ(now.lAveCharWidth, 8);
    EXPECT_EQ(now.lMaxBaselineExt, 10);
    int height = PmWidget(f.client)->height();
    Text(0, height - 40, "MMMMMMMMMMMMMMMMMMMM");
    auto [first, last] = InkColumns(20, 45);
    EXPECT_GE(first, 0);
    EXPECT_LE(last, 20 * 8);
    EXPECT_GE(last, 19 * 8);
    EXPECT_TRUE(GpiSetCharSet(ps, LCID_DEFAULT));
    EXPECT_TRUE(GpiDeleteSetId(ps, 1));
    EXPECT_TRUE(GpiUnloadFonts(1, "C:\\OS2\\DLL\\COURIER.FON"));
    EXPECT_FALSE(GpiUnloadFonts(1, "COURIER.FON"));
}

TEST_F(Drawing, TheDefaultFontIsFixedPitchEightPixelsWide) {
    FONTMETRICS m;
    ASSERT_TRUE(GpiQueryFontMetrics(ps, sizeof m, &m));
    EXPECT_EQ(m.lAveCharWidth, 8);
    int height = PmWidget(f.client)->height();
    Text(8, height - 60, "iiiiiiiiii");
    Text(8, height - 80, "WWWWWWWWWW");
    EXPECT_LE(InkColumns(40, 65).second, 8 + 10 * 8);
    auto [first, last] = InkColumns(60, 85);
    EXPECT_GE(last, 8 + 9 * 8);
    EXPECT_LE(last, 8 + 10 * 8);
}

// A long operation's progress lines: a wipe and the line drawn after it are
// on the screen before the calls return, before any silent work that
// follows; of a burst of drawings (a page of rows, a counter per record)
// each is on the screen by the time the program next waits for input.
TEST_F(Drawing, DrawingOutsidePaintReachesTheScreenAtOnceAndABurstByTheNextWait) {
    const int height = PmWidget(f.client)->height();
    const int rows = 25;
    RunSteps({[&] {
                  QThread::msleep(20);
                  PmMarkDrawn();
                  EXPECT_FALSE(InkOnScreen(28, 42));
                  RECTL all{0, 0, PmWidget(f.client)->width(), height};
                  WinFillRect(ps, &all, CLR_BACKGROUND);
                  Text(8, height - 40, "MMMMMMMMMM");
                  EXPECT_TRUE(InkOnScreen(28, 42)) << "shown at once";
                  for (int r = 0; r < rows; ++r) {
                      const LONG y = height - 60 - 12 * r;
                      for (int n = 0; n < 40; ++n) {
                          std::string text = "Restoring " + std::to_string(1000 * r + n);
                          Opaque(8, y, RECTL{8, y - 3, 300, y + 9}, text.c_str());
                      }
                  }
              },
              [&] {
                  for (int r = 0; r < rows; ++r) {
                      const int baseline = 60 + 12 * r;
                      EXPECT_TRUE(InkOnScreen(baseline - 8, baseline)) << "row " << r;
                  }
              }});
    EXPECT_EQ(PmDrawnSinceMark().size(), 1u + 40u * rows) << "every text drawn is in the driver's log";
}

// Without a watcher the layer keeps no log of what was drawn, so a long
// session does not grow with every counter and report line.
TEST_F(Drawing, NothingIsLoggedWhileNoWatcherIsOn) {
    PmWatch(false);
    Text(8, 40, "not logged");
    PmWatch(true);
    EXPECT_TRUE(PmDrawnSinceMark().empty());
    Text(8, 40, "logged");
    ASSERT_EQ(PmDrawnSinceMark().size(), 1u);
    EXPECT_EQ(PmDrawnSinceMark()[0].text, "logged");
}

// A paint of a small area draws every run that reaches into it, however far
// from it the run starts.
TEST_F(Drawing, APaintOfPartOfARunDrawsThatPart) {
    const int height = PmWidget(f.client)->height();
    Text(0, height - 100, "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");  // 320 pixels
    EXPECT_TRUE(InkWhenPainting(QRect(300, 92, 16, 6))) << "the run's tail";
    EXPECT_TRUE(InkWhenPainting(QRect(0, 88, 4, 4))) << "the top of its first character";
    EXPECT_FALSE(InkWhenPainting(QRect(330, 88, 40, 12))) << "beyond its end";
    POINTL at{40, height - 200};
    RECTL clip{40, height - 204, 120, height - 190};
    GpiCharStringPosAt(ps, &at, &clip, CHS_CLIP, 40, "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", nullptr);
    EXPECT_TRUE(InkWhenPainting(QRect(100, 192, 16, 6))) << "inside its clip rectangle";
    EXPECT_FALSE(InkWhenPainting(QRect(124, 192, 60, 6))) << "outside it";
}
