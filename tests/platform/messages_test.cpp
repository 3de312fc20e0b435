// Messages: posted ones in order through one queue, sent ones at once; input
// on a frame as the program's messages.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include "tests/platform/harness.h"
#include "tests/platform/test_resources.h"

using namespace harness;

namespace {

// Windows are destroyed after each test, so none of them can add lines to the shared log during
// the next one.
class Messages : public testing::Test {
protected:
    void TearDown() override { DestroyAll(); }
};

// Logs each user message before acting on it, so the log shows when handling began. Message 1
// posts 3 before it sends 2, which lets the log tell the two ways apart: the sent one is logged
// inside the handling of 1, although it was issued later.
MRESULT EXPENTRY OrderProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg >= WM_USER) {
        seen.push_back("user " + std::to_string(msg - WM_USER));
        if (msg == WM_USER + 1) {
            WinPostMsg(hwnd, WM_USER + 3, MPVOID, MPVOID);
            WinSendMsg(hwnd, WM_USER + 2, MPVOID, MPVOID);
        }
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Follows the path from the menu bar down to the item, clicking one action per level. An item
// shown as a button has no pull-down and is clicked directly. For kCmdDeep the clicks go to More,
// Deeper and Deep item; the last has no menu, so current ends as null, but the loop is over by
// then.
void ChooseMenuItem(HWND frame, USHORT id) {
    PmMenuPath path;
    ASSERT_TRUE(PmFindMenuItem(frame, id, &path));
    if (path.button) {
        Click(path.button);
        return;
    }
    QMenuBar* bar = PmMenuBar(frame);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(path.actions[0]).center());
    QWidget* current = path.actions[0]->menu();
    for (size_t i = 1; i < path.actions.size(); ++i) {
        auto* menu = static_cast<QMenu*>(current);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(path.actions[i]).center());
        current = path.actions[i]->menu();
    }
}

}  // namespace

TEST_F(Messages, PostedOnesKeepTheirOrderAndSentOnesRunAtOnce) {
    Frame f = MakeFrame(OrderProc);
    // Both posts happen inside one step, so 1 and 4 are queued before either is handled. Handling
    // 1 puts 3 behind 4 and runs 2 at once, which gives 1, 2, 4, 3.
    RunSteps({[&] {
        WinPostMsg(f.client, WM_USER + 1, MPVOID, MPVOID);
        WinPostMsg(f.client, WM_USER + 4, MPVOID, MPVOID);
    }});
    EXPECT_EQ(Logged("user"), (std::vector<std::string>{"user 1", "user 2", "user 4", "user 3"}));
}

// Start-up work that should not keep the first paint waiting: the message is
// held until the client's drawing is on the screen, then posted; once it has
// been, at once. Only a client takes such a message.
TEST_F(Messages, APostForWhenTheClientIsShownWaitsForItsFirstPaint) {
    Frame f = MakeFrame();
    // Keeps the paints and the user messages of this test, whose numbers lie just above WM_USER
    // (0x1000), and drops the rest of the log.
    const auto order = [] {
        std::vector<std::string> out;
        for (const std::string& line : seen)
            if (line == "WM_PAINT" || line.rfind("MSG 0x100", 0) == 0) out.push_back(line);
        return out;
    };
    seen.clear();
    EXPECT_TRUE(WinPostMsgWhenShown(f.client, WM_USER + 7, MPVOID, MPVOID));
    WinPostMsg(f.client, WM_USER + 8, MPVOID, MPVOID);
    EXPECT_FALSE(WinPostMsgWhenShown(f.frame, WM_USER + 9, MPVOID, MPVOID));
    // Even without steps this runs the loop until the queued messages and the first paint are
    // handled.
    RunSteps({});
    EXPECT_EQ(order(), (std::vector<std::string>{"MSG 0x1008 0 0", "WM_PAINT", "MSG 0x1007 0 0"}));
    seen.clear();
    // The client has been painted by now, so the message arrives without another WM_PAINT before
    // it.
    RunSteps({[&] { WinPostMsgWhenShown(f.client, WM_USER + 7, MPVOID, MPVOID); }});
    EXPECT_EQ(order(), (std::vector<std::string>{"MSG 0x1007 0 0"}));
}

TEST_F(Messages, InputOnAFrameBecomesCommandsCloseSizeAndOnePaint) {
    Frame f = MakeFrame();
    // Logged reads the shared log, so the part before the resize is set aside here and the two
    // parts are put back in turn for checking.
    std::vector<std::string> before;
    RunSteps({[&] { seen.clear(); }, [&] { ChooseMenuItem(f.frame, kCmdDraw); },
              [&] { ChooseMenuItem(f.frame, kCmdDeep); }, [&] { ChooseMenuItem(f.frame, kCmdHelp); },
              [&] { Key(PmWidget(f.client), Qt::Key_F1); }, [&] { Key(PmWidget(f.client), Qt::Key_PageDown); },
              [&] { PmWidget(f.frame)->close(); },
              [&] {
                  before = seen;
                  seen.clear();
                  // Resizing and invalidating in the same step gives the layer two reasons to
                  // paint before it can do so, and one WM_PAINT must cover both.
                  PmResizeWindow(f.frame, 300, 200);
                  WinInvalidateRect(f.frame, nullptr, TRUE);
              }});
    std::vector<std::string> sized = seen;
    seen = before;
    // Help appears twice with the same command: src 2 from its button in the menu, src 3 from the
    // F1 accelerator.
    EXPECT_EQ(Logged("WM_COMMAND"), (std::vector<std::string>{"WM_COMMAND 13 src 2", "WM_COMMAND 17 src 2",
                                                              "WM_COMMAND 400 src 2", "WM_COMMAND 400 src 3"}));
    // The page key comes down and up; the accelerator key is no character.
    EXPECT_EQ(Logged("WM_CHAR"),
              (std::vector<std::string>{"WM_CHAR flags 0x2 char 0 vk 0x12", "WM_CHAR flags 0x42 char 0 vk 0x12"}));
    EXPECT_EQ(Logged("WM_CLOSE").size(), 1u);
    seen = sized;
    EXPECT_EQ(Logged("WM_SIZE").size(), 1u);
    EXPECT_EQ(Logged("WM_PAINT").size(), 1u);
    RECTL r;
    WinQueryWindowRect(f.frame, &r);
    // The rectangle starts at the window's own lower left corner, so xRight is the width and yTop
    // the height.
    EXPECT_EQ(r.xRight, 300);
    EXPECT_EQ(r.yTop, 200);
}

TEST_F(Messages, ClosingTheFrameAsksTheClient) {
    Frame f = MakeFrame();
    RunSteps({[&] { seen.clear(); }, [&] { PmWidget(f.frame)->close(); },
              [&] { Key(PmWidget(f.client), Qt::Key_F4, Qt::AltModifier); }});
    // One WM_CLOSE comes from closing the widget and one from Alt+F4. The frame must survive the
    // first request for the second to reach it.
    EXPECT_EQ(Logged("WM_CLOSE").size(), 2u);
    EXPECT_TRUE(WinIsWindowVisible(f.frame));
}
