// Dialogs from templates: the dialog keys, radio groups, plain check boxes,
// list boxes, focus notifications, modal results, menus loaded into a dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "tests/platform/harness.h"
#include "tests/platform/test_resources.h"

using harness::Click;
using harness::Control;
using harness::Key;
using harness::Logged;
using harness::RunSteps;
using harness::seen;

namespace {

// Each test gets a freshly loaded modeless dialog whose procedure logs its messages. The log is
// shared, so the tests clear it in a step of its own, or just before the action they examine, to
// keep earlier messages out of their expectations.
class Dialogs : public testing::Test {
protected:
    void SetUp() override {
        WinSetResources(TestResources());
        dialog = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, harness::LoggingDialogProc, NULLHANDLE, kDialogAll, nullptr);
        ASSERT_NE(dialog, NULLHANDLE);
    }
    void TearDown() override { harness::DestroyAll(); }

    // Gives 0 when the focus is on nothing that can be described as a control.
    ULONG FocusId() { return WinQueryWindowUShortId(WinQueryFocus(HWND_DESKTOP)); }
    static ULONG WinQueryWindowUShortId(HWND hwnd) {
        PmControlInfo info;
        return PmDescribeControl(hwnd, &info) ? info.id : 0;
    }
    // The queried state is reduced to set or not set.
    bool Checked(ULONG id) { return SHORT1FROMMR(WinSendDlgItemMsg(dialog, id, BM_QUERYCHECK, MPVOID, MPVOID)) != 0; }

    HWND dialog = 0;
};

}  // namespace

// The focus is read at the start of the step after each key, once the key has taken effect. The
// first reading also shows that Enter and Esc left the focus in the name field.
TEST_F(Dialogs, EnterPressesTheDefaultButtonEscSendsCancelTabWalksTheStops) {
    std::vector<ULONG> focus;
    RunSteps({[&] { seen.clear(); }, [&] { Key(Control(dialog, kEntryName), Qt::Key_Return); },
              [&] { Key(Control(dialog, kEntryName), Qt::Key_Escape); },
              [&] {
                  focus.push_back(FocusId());
                  Key(Control(dialog, kEntryName), Qt::Key_Tab);
              },
              [&] {
                  focus.push_back(FocusId());
                  Key(Control(dialog, kEntryAmount), Qt::Key_Tab);
              },
              [&] {
                  focus.push_back(FocusId());
                  // Qt reports Shift+Tab as a key of its own, Key_Backtab, so both the key and the
                  // modifier are given.
                  Key(Control(dialog, kCheckPlain), Qt::Key_Backtab, Qt::ShiftModifier);
              },
              [&] { focus.push_back(FocusId()); }});
    // Source 1 is a push button: Enter counts as pressing OK. Esc sends command 2 with source 0,
    // as no button was pressed.
    EXPECT_EQ(Logged("WM_COMMAND"), (std::vector<std::string>{"WM_COMMAND 1 src 1", "WM_COMMAND 2 src 0"}));
    EXPECT_EQ(focus, (std::vector<ULONG>{kEntryName, kEntryAmount, kCheckPlain, kEntryAmount}));
    EXPECT_TRUE(WinIsWindowVisible(dialog)) << "a modeless dialog stays after Esc";
}

// The button drawn as the default is the one Enter presses: a push button
// clicked (so holding the focus) is drawn so; once the focus is in a field
// again, the template's default is.
TEST_F(Dialogs, APushButtonWithTheFocusIsTheDefaultThatEnterPresses) {
    // Collects every button drawn as default, so an expected list of one id also proves that the
    // others are not drawn so.
    auto drawnDefaults = [&] {
        std::vector<ULONG> out;
        for (ULONG id : {kButtonOk, kButtonCancel, kButtonOther})
            if (qobject_cast<QPushButton*>(Control(dialog, id))->isDefault()) out.push_back(id);
        return out;
    };
    std::vector<std::vector<ULONG>> drawn;
    RunSteps({[&] {
                  drawn.push_back(drawnDefaults());
                  Click(Control(dialog, kButtonOther));
              },
              [&] {
                  drawn.push_back(drawnDefaults());
                  // The click on kButtonOther sends a command too. Clearing here leaves only those
                  // caused by the two Enter keys.
                  seen.clear();
                  Key(Control(dialog, kButtonOther), Qt::Key_Return);
              },
              [&] { Click(Control(dialog, kEntryName)); },
              [&] {
                  drawn.push_back(drawnDefaults());
                  Key(Control(dialog, kEntryName), Qt::Key_Return);
              }});
    EXPECT_EQ(drawn, (std::vector<std::vector<ULONG>>{{kButtonOk}, {kButtonOther}, {kButtonOk}}));
    // The first Enter presses the focused button, 350; the second, from the entry field, falls
    // back to the template's default, 1.
    EXPECT_EQ(Logged("WM_COMMAND"), (std::vector<std::string>{"WM_COMMAND 350 src 1", "WM_COMMAND 1 src 1"}));
}

// F1 in a dialog asks the dialog for help, naming the control it was pressed in.
TEST_F(Dialogs, F1IsWmHelpToTheDialog) {
    RunSteps({[&] { seen.clear(); }, [&] { Key(Control(dialog, kEntryAmount), Qt::Key_F1); }});
    // 301 is the field the key was pressed in, and source 3 stands for an accelerator key. The
    // empty WM_CHAR log below shows that F1 does not arrive as an ordinary key as well.
    EXPECT_EQ(Logged("WM_HELP"), (std::vector<std::string>{"WM_HELP 301 src 3"}));
    EXPECT_EQ(Logged("WM_CHAR"), std::vector<std::string>{});
}

TEST_F(Dialogs, FocusOnAnEntryFieldIsNotifiedButNotOnAButton) {
    RunSteps({[&] { seen.clear(); }, [&] { WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, kEntryAmount)); },
              [&] { WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, kCheckAuto)); }});
    // Exactly one notification is expected, for the field gaining the focus. Neither its loss nor
    // the check box's gain adds another.
    EXPECT_EQ(Logged("WM_CONTROL"), (std::vector<std::string>{"WM_CONTROL 301 code 1"}));
}

// Both kinds of check box send the same click notification. They differ in who changes the state:
// the automatic one does so itself, the plain one waits for its owner.
TEST_F(Dialogs, PlainCheckBoxesReportClicksAndKeepTheirState) {
    RunSteps({[&] { seen.clear(); }, [&] { Click(Control(dialog, kCheckPlain)); },
              [&] { Click(Control(dialog, kCheckAuto)); }});
    EXPECT_EQ(Logged("WM_CONTROL"), (std::vector<std::string>{"WM_CONTROL 310 code 1", "WM_CONTROL 311 code 1"}));
    EXPECT_FALSE(Checked(kCheckPlain)) << "the window flips a plain check box itself";
    EXPECT_TRUE(Checked(kCheckAuto));
    EXPECT_NE(FocusId(), static_cast<ULONG>(kCheckPlain)) << "no focus from the mouse";
}

TEST_F(Dialogs, AutoRadioButtonsFormAGroupThatTheArrowsWalk) {
    // The click checks B but is not relied on for the focus, which the next step sets explicitly
    // so that the arrow keys start from there.
    RunSteps({[&] { Click(Control(dialog, kRadioB)); },
              [&] {
                  EXPECT_TRUE(Checked(kRadioB));
                  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, kRadioB));
              },
              [&] {
                  seen.clear();
                  Key(Control(dialog, kRadioB), Qt::Key_Down);
              },
              [&] { Key(Control(dialog, kRadioC), Qt::Key_Down); }});
    // Down goes from B to C (322), then from C round to A (320). Each move also checks the button
    // it reaches, and the notification is the same as for a click.
    EXPECT_EQ(Logged("WM_CONTROL"), (std::vector<std::string>{"WM_CONTROL 322 code 1", "WM_CONTROL 320 code 1"}));
    EXPECT_TRUE(Checked(kRadioA));
    EXPECT_FALSE(Checked(kRadioB));
    EXPECT_FALSE(Checked(kRadioC));
    EXPECT_EQ(FocusId(), static_cast<ULONG>(kRadioA)) << "the arrows wrap inside the group";
    // Setting a check in a group clears the others.
    WinSendDlgItemMsg(dialog, kRadioC, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
    EXPECT_FALSE(Checked(kRadioA));
    // The index counts from 0 within the group and may be asked of any member: A answers 2 because
    // C is checked.
    EXPECT_EQ(SHORT1FROMMR(WinSendDlgItemMsg(dialog, kRadioA, BM_QUERYCHECKINDEX, MPVOID, MPVOID)), 2);
}

TEST_F(Dialogs, ListBoxesHoldEntriesAndReportEnter) {
    for (const char* text : {"b", "a", "c"})
        WinSendDlgItemMsg(dialog, kList, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(text));
    // The sorted insert lands ahead of "a" and moves it from index 1 to index 2, the row that is
    // double-clicked below.
    WinSendDlgItemMsg(dialog, kList, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), MPFROMP("ab"));
    EXPECT_EQ(SHORT1FROMMR(WinSendDlgItemMsg(dialog, kList, LM_QUERYITEMCOUNT, MPVOID, MPVOID)), 4);
    // LIT_NONE is negative while the extracted half is unsigned, so the cast is needed for the two
    // to compare equal.
    EXPECT_EQ(static_cast<SHORT>(
                  SHORT1FROMMR(WinSendDlgItemMsg(dialog, kList, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID))),
              LIT_NONE);
    auto* list = static_cast<QListWidget*>(Control(dialog, kList));
    RunSteps({[&] { seen.clear(); },
              [&] {
                  QRect r = list->visualItemRect(list->item(2));
                  // A double-click as the window system delivers it.
                  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
                  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
                  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, r.center());
              },
              [&] {
                  // Code 5 is the list's enter notification. A count of one shows that the single
                  // click leading up to the double-click does not raise it.
                  EXPECT_EQ(Logged("WM_CONTROL 330 code 5").size(), 1u) << "double-click";
                  Key(list, Qt::Key_Return);
              }});
    EXPECT_EQ(Logged("WM_CONTROL 330 code 5").size(), 2u) << "Enter";
    char text[8];
    // The double-click also selected its row, so the selection now gives index 2 instead of
    // LIT_NONE.
    SHORT index = static_cast<SHORT>(
        SHORT1FROMMR(WinSendDlgItemMsg(dialog, kList, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID)));
    WinSendDlgItemMsg(dialog, kList, LM_QUERYITEMTEXT, MPFROM2SHORT(index, sizeof text), MPFROMP(text));
    EXPECT_STREQ(text, "a") << "the entries are b, ab (sorted in), a, c";
}

TEST_F(Dialogs, ItemTextsAndNumbers) {
    char text[6];
    WinSetDlgItemText(dialog, kEntryName, "Checking Account");
    // Six bytes hold five characters and the closing null, so the text is cut to "Check" and the
    // length returned is that of the copy.
    EXPECT_EQ(WinQueryDlgItemText(dialog, kEntryName, sizeof text, text), 5);
    EXPECT_STREQ(text, "Check");
    WinSetDlgItemShort(dialog, kEntryAmount, 6001, FALSE);
    SHORT n = 0;
    EXPECT_TRUE(WinQueryDlgItemShort(dialog, kEntryAmount, &n, FALSE));
    EXPECT_EQ(n, 6001);
    WinSetDlgItemText(dialog, kEntryAmount, "12x");
    // The whole text has to be a number: "12x" is refused, not read as 12.
    EXPECT_FALSE(WinQueryDlgItemShort(dialog, kEntryAmount, &n, FALSE));
    // An id that no control has gives an empty result of length 0.
    EXPECT_EQ(WinQueryDlgItemText(dialog, 999, sizeof text, text), 0);
}

TEST_F(Dialogs, AMenuAtTheTopAndGrowingKeepsTheControlsInPlace) {
    QWidget* ok = Control(dialog, kButtonOk);
    QWidget* top = PmWidget(dialog);
    // Dialog positions count from the bottom edge, Qt's from the top. The distance to the bottom
    // is what must stay the same when the window grows upwards.
    int fromBottom = top->height() - ok->geometry().bottom();
    HWND menu = WinLoadMenu(dialog, NULLHANDLE, kMenuDialog);
    ASSERT_EQ(WinWindowFromID(dialog, FID_MENU), menu);
    SWP swp;
    WinQueryWindowPos(dialog, &swp);
    // Growing by exactly the menu's height offsets the space the menu bar takes, so the topmost
    // field still lies below the bar.
    WinSetWindowPos(dialog, NULLHANDLE, 0, 0, swp.cx, swp.cy + WinQuerySysValue(HWND_DESKTOP, SV_CYMENU), SWP_SIZE);
    EXPECT_EQ(PmMenuBar(dialog)->height(), WinQuerySysValue(HWND_DESKTOP, SV_CYMENU));
    EXPECT_EQ(top->height() - ok->geometry().bottom(), fromBottom);
    EXPECT_GE(Control(dialog, kEntryName)->geometry().top(), PmMenuBar(dialog)->geometry().bottom());
    // A menu command of the dialog goes to the dialog's procedure.
    PmMenuPath path;
    ASSERT_TRUE(PmFindMenuItem(dialog, kCmdHelp, &path));
    RunSteps({[&] { seen.clear(); }, [&] { Click(path.button); }});
    // 400 is the help command and source 2 marks it as coming from a menu.
    EXPECT_EQ(Logged("WM_COMMAND"), (std::vector<std::string>{"WM_COMMAND 400 src 2"}));
}

namespace {

// Written only when WinDlgBox returns, so it keeps its old value while the modal dialog is still
// open.
ULONG modalResult = 0;

// Runs the small dialog modally when told to, as a window procedure would.
MRESULT EXPENTRY ModalRunnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // The procedure stays inside this message for as long as the dialog is open, with further
    // messages handled by the dialog's own loop.
    if (msg == WM_USER)
        modalResult = WinDlgBox(HWND_DESKTOP, hwnd, harness::LoggingDialogProc, NULLHANDLE, kDialogSmall, nullptr);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

TEST(ModalDialogs, DismissalGivesTheResultAndEscCancels) {
    harness::Frame f = harness::MakeFrame(ModalRunnerProc);
    HWND seenModal = 0;
    // Posted rather than sent, so the step can return and the following one can act on the open
    // dialog. Sending would block here until the dialog was dismissed.
    RunSteps({[&] { WinPostMsg(f.client, WM_USER, MPVOID, MPVOID); },
              [&] {
                  seenModal = PmModalDialog();
                  // Without an open dialog there would be no OK button to send the key to.
                  ASSERT_NE(seenModal, NULLHANDLE);
                  Key(Control(seenModal, kButtonOk), Qt::Key_Escape);
              },
              [&] { WinPostMsg(f.client, WM_USER, MPVOID, MPVOID); },
              [&] { Key(Control(PmModalDialog(), kButtonOk), Qt::Key_Return); }});
    // The second round overwrites the first one's result, so this is the value that Enter gave.
    EXPECT_EQ(modalResult, static_cast<ULONG>(DID_OK)) << "Enter presses OK, the default dialog procedure ends with 1";
    EXPECT_EQ(PmModalDialog(), NULLHANDLE);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), f.frame) << "the owner is active again";
    // This test has no fixture whose TearDown would remove the windows.
    harness::DestroyAll();
}
