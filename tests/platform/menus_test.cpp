// Menus: attributes and texts through MM_* messages, what a click on a
// disabled item does, and exchanging a frame's menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "tests/platform/harness.h"
#include "tests/platform/test_resources.h"

using harness::Logged;
using harness::RunSteps;

namespace {

// The tests change attributes and texts and even destroy the menu, so each one gets a new frame.
// The menu handle is looked up under the frame by FID_MENU; if that fails, the assertion in SetUp
// keeps the test body from running.
class Menus : public testing::Test {
protected:
    void SetUp() override {
        f = harness::MakeFrame();
        menu = WinWindowFromID(f.frame, FID_MENU);
        ASSERT_NE(menu, NULLHANDLE);
    }
    void TearDown() override { harness::DestroyAll(); }
    // TRUE in the second short makes the search go down into the pull-downs, where the tested
    // items are. The mask limits the answer to the two bits, so an item that is neither disabled
    // nor checked gives exactly 0.
    USHORT Attr(USHORT id) {
        return SHORT1FROMMR(
            WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMSHORT(MIA_DISABLED | MIA_CHECKED)));
    }
    // Clicks item ID in its pull-down as a user would.
    void ClickItem(USHORT id) {
        PmMenuPath path;
        ASSERT_TRUE(PmFindMenuItem(f.frame, id, &path));
        QMenuBar* bar = PmMenuBar(f.frame);
        // The first action on the path belongs to the bar, and clicking it opens the pull-down
        // that the next click needs.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(path.actions[0]).center());
        QMenu* pull = path.actions[0]->menu();
        // The item's rectangle is taken from this pull-down, so the helper suits items directly in
        // it, not those of a deeper submenu. A disabled item can leave the popup open, hence the
        // closing loop, which lets the next step start from the bare bar.
        QTest::mouseClick(pull, Qt::LeftButton, {}, pull->actionGeometry(path.actions.back()).center());
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }

    harness::Frame f;
    HWND menu = 0;
};

}  // namespace

TEST_F(Menus, SetItemAttrDisablesAndChecksItemsInSubmenus) {
    EXPECT_EQ(Attr(kCmdDisabled), MIA_DISABLED) << "from the template";
    // Without "include submenus" an item of a pull-down is not found.
    EXPECT_FALSE(
        WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(kCmdDraw, FALSE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED)));
    EXPECT_TRUE(
        WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(kCmdDraw, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED)));
    // The first value is the mask and the second the new bits, so this clears the disabled state
    // that the template set.
    EXPECT_TRUE(WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(kCmdDisabled, TRUE), MPFROM2SHORT(MIA_DISABLED, 0)));
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(kCmdPrint, TRUE), MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED));
    EXPECT_EQ(Attr(kCmdDraw), MIA_DISABLED);
    EXPECT_EQ(Attr(kCmdDisabled), 0);
    EXPECT_EQ(Attr(kCmdPrint), MIA_CHECKED);
    PmMenuPath path;
    ASSERT_TRUE(PmFindMenuItem(f.frame, kCmdDraw, &path));
    EXPECT_FALSE(path.enabled);
    EXPECT_FALSE(path.actions.back()->isEnabled());
    // The log is emptied first, so that messages from creating the frame do not count.
    RunSteps({[&] { harness::seen.clear(); }, [&] { ClickItem(kCmdDraw); }, [&] { ClickItem(kCmdPrint); },
              [&] { ClickItem(kCmdDisabled); }});
    // 13 is missing because kCmdDraw was disabled above, while 16 appears because kCmdDisabled was
    // enabled.
    EXPECT_EQ(Logged("WM_COMMAND"), (std::vector<std::string>{"WM_COMMAND 14 src 2", "WM_COMMAND 16 src 2"}));
    EXPECT_EQ(Attr(kCmdPrint), MIA_CHECKED) << "choosing an item does not flip its check";
}

TEST_F(Menus, TextsAreKeptWithTheirMnemonicMark) {
    char text[32];
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(kCmdExit, sizeof text), MPFROMP(text))), 5);
    EXPECT_STREQ(text, "E~xit");
    WinSendMsg(menu, MM_SETITEMTEXT, MPFROMSHORT(kCmdExit), MPFROMP("~Quit && go"));
    PmMenuPath path;
    ASSERT_TRUE(PmFindMenuItem(f.frame, kCmdExit, &path));
    // The tilde becomes Qt's mnemonic mark, and each literal ampersand is doubled so that Qt shows
    // it: two in the text become four here.
    EXPECT_EQ(path.actions.back()->text(), QStringLiteral("&Quit &&&& go"));
}

TEST_F(Menus, AFrameExchangesItsMenu) {
    QWidget* client = PmWidget(f.client);
    int withMenu = client->height();
    WinDestroyWindow(menu);
    EXPECT_EQ(WinWindowFromID(f.frame, FID_MENU), NULLHANDLE);
    WinSendMsg(f.frame, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), MPVOID);
    EXPECT_GT(client->height(), withMenu);
    // No WM_UPDATEFRAME follows this load, so loading alone must attach the menu and shrink the
    // client again.
    HWND other = WinLoadMenu(f.frame, NULLHANDLE, kMenuDialog);
    EXPECT_EQ(WinWindowFromID(f.frame, FID_MENU), other);
    EXPECT_EQ(client->height(), withMenu);
    PmMenuPath path;
    EXPECT_FALSE(PmFindMenuItem(f.frame, kCmdDraw, &path));
    EXPECT_TRUE(PmFindMenuItem(f.frame, kCmdHelp, &path));
    EXPECT_EQ(WinLoadMenu(f.frame, NULLHANDLE, 4242), NULLHANDLE) << "no such menu";
}
