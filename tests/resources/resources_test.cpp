// The resources as data: every template and menu the windows load is there,
// holds together, and carries the ids and texts the window procedures use.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "resource_checks.h"
#include "resources/resource.h"
#include "resources/resources.h"

namespace {

const PMRESOURCES& Resources() { return *PennantResources(); }

// Lists the ids in ascending order whatever their order in the table. The multiset keeps
// duplicates, so an id entered twice appears twice and fails the comparison. Each id is followed
// by a space, the last one too, which is why the expected strings end in one.
template <typename T>
std::string Ids(const T* table, int count) {
    std::multiset<int> ids;
    for (int i = 0; i < count; ++i) ids.insert(table[i].id);
    std::ostringstream out;
    for (int id : ids) out << id << " ";
    return out.str();
}

// The lists are exact, so a new dialog or menu has to be added here as well as to its table.
TEST(Resources, EveryTemplateMenuTableAndIconIsThereOnce) {
    const PMRESOURCES& r = Resources();
    EXPECT_EQ(Ids(r.dialogs, r.dialogCount),
              "2000 2010 2015 2020 2030 2040 2050 2060 2065 2070 2080 2090 2100 2105 2110 2115 ");
    EXPECT_EQ(Ids(r.menus, r.menuCount), "1000 1050 1060 1070 1071 1072 1073 1090 1100 ");
    EXPECT_EQ(Ids(r.accelTables, r.accelTableCount), "1000 ");
    EXPECT_EQ(Ids(r.icons, r.iconCount), "1000 ");
}

TEST(Resources, EveryTemplateHoldsTogether) {
    std::string faults;
    // All templates are joined into one string. Each fault line starts with the dialog's id, so a
    // failure still tells where it belongs.
    for (int i = 0; i < Resources().dialogCount; ++i) faults += TemplateFaults(Resources().dialogs[i]);
    EXPECT_EQ(faults, "");
}

// The checks above must be able to fail: a template with one fault of each
// kind gets exactly those faults.
TEST(Resources, TemplateCheckFindsEachKindOfFault) {
    // v is in every item's style, so that visibility adds no lines. stop is for controls that both
    // begin a group and can be tabbed to.
    const ULONG v = WS_VISIBLE, stop = WS_GROUP | WS_TABSTOP;
    // The first entry field leaves out its last initializer, so its text limit is 0 and is
    // reported. The second gives 10 but lacks ES_AUTOSCROLL and repeats id 12.
    const DLGITEMDEF items[] = {
        {WC_BUTTON, "One", 10, 5, 5, 40, 8, v | stop | BS_AUTORADIOBUTTON | BS_NOPOINTERFOCUS},
        {WC_BUTTON, "Two", 11, 5, 15, 40, 8, v | WS_GROUP | BS_AUTORADIOBUTTON | BS_NOPOINTERFOCUS},
        {WC_ENTRYFIELD, "", 12, 50, 5, 40, 8, v | WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL},
        {WC_ENTRYFIELD, "", 12, 50, 15, 40, 8, v | stop | ES_MARGIN, 10},
        {WC_BUTTON, "Sure?", 13, 90, 25, 20, 8, v | stop | BS_AUTOCHECKBOX | BS_NOPOINTERFOCUS},
        {WC_BUTTON, "Go", 0, 5, 30, 30, 8, v | WS_GROUP | BS_PUSHBUTTON},
        {WC_STATIC, "", 999, 5, 35, 90, 8, v | SS_TEXT | DT_LEFT},
    };
    // The 7 is the number of items above and has to follow when one is added or removed.
    const DLGTEMPLATEDEF broken = {77, "", 0, 0, 100, 60, FCF_DLGBORDER, v, items, 7};
    // The lines come in the order of the checks: controls in template order, then the default
    // count, then overlaps. The first field 12 joins the radio group because it follows "Two"
    // without WS_GROUP. "Sure?" reaches 90 + 20 = 110 in a dialog 100 wide. The status line starts
    // at y 35 while "Go" runs from 30 to 38 in the same columns, so it covers "Go".
    EXPECT_EQ(TemplateFaults(broken),
              "77 control 11 \"Two\": radio button splits its group\n"
              "77 control 12: entry field without a text limit\n"
              "77 control 12: joins the radio group before it\n"
              "77 control 12: id used twice\n"
              "77 control 12: entry field without margin or scrolling\n"
              "77 control 13 \"Sure?\": 90,25 20x8 outside the dialog 100x60\n"
              "77 control 13 \"Sure?\": automatic check box (the window flips it itself)\n"
              "77 control 0 \"Go\": needs an id\n"
              "77 control 0 \"Go\": not a tab stop\n"
              "77 control 999: status line is not a centred text\n"
              "77: 0 default buttons\n"
              "77 control 999: covers control 0 \"Go\"\n");
}

// Every control in template order (which is also the order Tab walks), with
// the ids the window procedures address and the texts the user sees.
TEST(Resources, EveryTemplateHasItsControlsInOrder) {
    // Shared by the templates that place all six labels before their fields. Their fields follow
    // as 800 805 810 820 815 825, with 820 before 815 because Amount stands before Memo. Template
    // 2030 alternates labels and fields, so it spells its labels out.
    const std::string itemLabels = "\"Number:\"> \"Date:\"> \"Payee:\"> \"Amount:\"> \"Memo:\"> \"Category:\"> ";
    struct Case {
        USHORT dialog;
        std::string controls;
    };
    const Case cases[] = {
        {2000,
         "\"Payee Name:\"> \"Description:\"> \"Address:\"> \"City/State:\"> \"Zip Code:\"> \"Phone:\"> "
         "\"Paid to Date:\"> \"Due Day\" 810 827 830 835 840 845 850 860 855 110=Delete? 865=Print? "
         "105=Retrieve 2=Cancel 4=Exit 999"},
        {2015, "\"#1000\" \"Pennant Program\" \"OS/2 PM Application\" \"Version\"> 101 1=OK"},
        {2020, "\"Help Information:\" 940 930=Next Page 935=Prev Page 4=Exit \"Page:\"> 925"},
        {2030,
         "\"Number:\"> 800 \"Date:\"> 805 \"Payee:\"> 810 \"Amount:\"> 820 \"Memo:\"> 815 \"Category:\"> 825 "
         "807 999 1=Clear 2=Skip 4=Exit"},
        {2040, itemLabels + "800 805 810 820 815 825 115=Un-clear 807=Tax Item 105=Retrieve 2=Cancel 4=Exit 999"},
        {2050,
         itemLabels + "800 805 810 820 815 825 130=Unvoid 885=Delete this item? 105=Retrieve 2=Cancel 4=Exit 999 807"},
        {2060, "155 1=OK 2=Cancel 4=Exit"},
        {2065, "\"Bank Balance\"> 855 745=Display 1=Process 4=Exit 999"},
        {2070,
         "\"Account ID:\"> \"Name:\"> \"Bank:\"> \"Number:\"> \"Data set path:\"> \"Check Data:\"> "
         "\"Category Data:\"> \"Payee Data:\"> 880 882 884 800 888 890 892 894 110=Delete? 105=Retrieve "
         "2=Cancel 4=Done 999"},
        {2080, "300=ATM 305=Automatic 310=Perscription Refund 315=Counter 320=Adjustment 325=Transfer In " +
                   itemLabels + "800 805 810 820 815 825 750=Clear Adjustment 1=OK 2=Cancel 4=Exit 999"},
        {2090, "350=Check 355=Service Charge 360=EFTS Transfer 365=ATM 370=Adjustment 375=Transfer Out 380=Counter " +
                   itemLabels + "800 805 810 820 815 825 807=Tax Item 750=Clear Adjustment 1=OK 2=Cancel 4=Exit 999"},
    };
    for (const Case& c : cases) {
        const DLGTEMPLATEDEF* dialog = FindDialog(Resources(), c.dialog);
        // ASSERT leaves the test at once, which keeps the next line from dereferencing null. The
        // EXPECT below lets the remaining templates be compared after a mismatch.
        ASSERT_NE(dialog, nullptr) << c.dialog;
        EXPECT_EQ(RenderControls(*dialog), c.controls) << c.dialog;
    }
}

// Update Categories: field 8000 + i holds the name of letter 'A' + i and
// stands right after its label, so Tab goes A, B, C, ... row by row.
TEST(Resources, CategoryFieldsFollowTheirLetters) {
    std::string expected;
    // Each turn adds a label and its field, so the string begins "A:" 8000 "B:" 8001 and ends its
    // letters with "Z:" 8025. There is no ">" because these labels are not right-aligned.
    for (int i = 0; i < 26; ++i)
        expected += std::string("\"") + static_cast<char>('A' + i) + ":\" " + std::to_string(8000 + i) + " ";
    expected += "1=OK 2=Cancel 4=Exit 999";
    EXPECT_EQ(RenderControls(*FindDialog(Resources(), DLG_CATEGORIES)), expected);
}

TEST(Resources, EveryMenuHoldsTogether) {
    std::string faults;
    for (int i = 0; i < Resources().menuCount; ++i) faults += MenuFaults(Resources().menus[i]);
    // The inquiry window's File menu names both items by P as their texts are
    // given ("~Print to report", "Save Chart as ~PNG..."): Alt+P then moves
    // between the two, as on every desktop. Any other clash is a fault.
    const std::string given =
        "1100 item 925 \"Save Chart as ~PNG...\": mnemonic 'p' also used by \"~Print to report\"\n";
    // Erases this exact line once. The item further down the menu is the one reported, with the
    // earlier text quoted after it, so swapping the two items or rewording either leaves a line
    // that fails the test. If the clash disappears, nothing is erased and the test still passes.
    if (const std::size_t at = faults.find(given); at != std::string::npos) faults.erase(at, given.size());
    // The Select menu's "~Summary by Category" and "Chart: ~Spending by
    // Category" share S as their texts are given, in the same way.
    const std::string givenS =
        "1100 item 736 \"Chart: ~Spending by Category\": mnemonic 's' also used by \"~Summary by Category\"\n";
    if (const std::size_t at = faults.find(givenS); at != std::string::npos) faults.erase(at, givenS.size());
    EXPECT_EQ(faults, "");
}

TEST(Resources, MenuCheckFindsEachKindOfFault) {
    // "~Old" repeats both the id and the letter of "~Open". "Quit" is the last entry of its menu,
    // yet still a fault, because button items belong on the bar.
    const MENUITEMDEF file[] = {
        {100, "~Open", MIS_TEXT, 0, nullptr, 0},
        {100, "~Old", MIS_TEXT, 0, nullptr, 0},
        {101, "Sa~", MIS_TEXT, 0, nullptr, 0},
        {102, "Quit", MIS_TEXT | MIS_BUTTONSEPARATOR, 0, nullptr, 0},
    };
    // "Help" stands before "~Go", so it is not at the right end. "~Go" has the submenu style but a
    // null pointer.
    const MENUITEMDEF bar[] = {
        {9001, "~File", MIS_TEXT | MIS_SUBMENU, 0, file, 4},
        {400, "Help", MIS_TEXT | MIS_BUTTONSEPARATOR, 0, nullptr, 0},
        {401, "~Go", MIS_TEXT | MIS_SUBMENU, 0, nullptr, 0},
    };
    const MENUTEMPLATEDEF broken = {5, bar, 3};
    // The faults of the File items come first, because the check descends into a submenu before it
    // moves to the next bar item. "~Old" gets two lines, the id before the mnemonic. "~Go" gets
    // just one, since there are no items to descend into.
    EXPECT_EQ(MenuFaults(broken),
              "5 item 100 \"~Old\": id used twice\n"
              "5 item 100 \"~Old\": mnemonic 'o' also used by \"~Open\"\n"
              "5 item 101 \"Sa~\": \"~\" marks no letter\n"
              "5 item 102 \"Quit\": button item not at the right end of the menu bar\n"
              "5 item 400 \"Help\": button item not at the right end of the menu bar\n"
              "5 item 401 \"~Go\": submenu style and items disagree\n");
}

// The main menu against the command table of the main window.
TEST(Resources, MainMenuCarriesTheWholeCommandTable) {
    // The whole menu is compared, so adding, moving, renaming or disabling an item needs the same
    // change here. Titles stand at the margin without ids and their items are indented by two
    // spaces. "F1=Help" is not indented because it sits on the bar itself.
    EXPECT_EQ(RenderMenu(*FindMenu(Resources(), IDM_MAIN)),
              "~File\n"
              "  100 A~bout Pennant...\n"
              "  102 ~New Features...\n"
              "  106 ~Export...\n"
              "  ----\n"
              "  104 ~Restore Backup...\n"
              "  ----\n"
              "  299 E~xit\n"
              "~Maintenance\n"
              "  200 Start New ~Year\n"
              "  203 ~New Account Master\n"
              "  205 New ~Check Master\n"
              "  210 New ~Payee Master\n"
              "  215 New Cate~gory Master\n"
              "  ----\n"
              "  217 Update ~Accounts\n"
              "  220 Upda~te Categories\n"
              "  225 ~Update Payees\n"
              "  227 C~hange Accounts\n"
              "  ----\n"
              "  229 Re~build Payee Balances\n"
              "  228 Re~org Check Data Set\n"
              "~Transactions\n"
              "  230 ~Deposits\n"
              "  235 ~Withdrawals\n"
              "~List\n"
              "  245 ~Inquiries/Repts\n"
              "  246 ~Find...\n"
              "  248 Show ~Uncleared Only\n"
              "  249 ~Bills Due\n"
              "~Correct\n"
              "  250 ~Data Corrections\n"
              "  255 ~Void/Delete Items\n"
              "  ----\n"
              "  251 ~Undo (disabled)\n"
              "  252 ~Redo (disabled)\n"
              "~Balance\n"
              "  260 ~Clear Checks\n"
              "  265 ~Bal Bank Stmt\n"
              "  270 ~Import Statement...\n"
              "| 400 F1=Help\n");
}

TEST(Resources, SmallMenusCarryTheirWindowsCommands) {
    // These are std::string and not literals, because the table joins them with + and two literals
    // cannot be added.
    const std::string file = "~File\n  4 ~Exit\n";
    const std::string help = "| 410 Transaction ~Help\n";
    struct Case {
        USHORT menu;
        std::string text;
    };
    // Menu 1050 is the one here without the help button. The others end with help, which matches
    // the rule that a button item is the last one on the bar.
    const Case cases[] = {
        {1050, file},
        {1060, file + help},
        {1070, file + "~Select\n  505 ~Category\n" + help},
        {1071, file + "~Select\n  500 ~Payee\n  506 ~Category\n" + help},
        {1072, file + "~Select\n  501 ~Payee\n" + help},
        {1073, file + "~Select\n  507 ~Category\n" + help},
        {1090, file + help},
        {1100,
         "~File\n  920 ~Print to report (disabled)\n  925 Save Chart as ~PNG... (disabled)\n  ----\n  4 ~Exit\n"
         "~Select\n  705 by ~Payee\n  700 by ~Number\n  710 by ~Date\n  715 by C~R/DR\n  720 by ~Category\n"
         "  712 by ~Tax Item\n  ----\n  730 Pa~yee Inquiry\n  735 ~Summary by Category\n  ----\n"
         "  736 Chart: ~Spending by Category\n  737 Chart: ~Balance over Time\n~Year\n  740 ~Current\n" +
             [] {
                 // Builds one line for each archived year slot, with ids counting up from
                 // CMD_YEAR_ARCHIVED. The lambda is called on the spot, so the expected text
                 // follows ARCHIVED_YEAR_SLOTS when that constant changes.
                 std::string slots;
                 for (int i = 0; i < ARCHIVED_YEAR_SLOTS; ++i)
                     slots += "  " + std::to_string(CMD_YEAR_ARCHIVED + i) + " Year\n";
                 return slots;
             }() +
             help},
    };
    for (const Case& c : cases) {
        const MENUTEMPLATEDEF* menu = FindMenu(Resources(), c.menu);
        // A missing menu stops the test here, before the pointer is used.
        ASSERT_NE(menu, nullptr) << c.menu;
        EXPECT_EQ(RenderMenu(*menu), c.text) << c.menu;
    }
}

// Reads the first accelerator table and the first icon. That there is exactly one of each is
// checked by the test of the id lists above.
TEST(Resources, F1AsksForHelpAndTheIconIsAWholePicture) {
    const ACCELTABLEDEF& accel = Resources().accelTables[0];
    // Has to be an ASSERT: with fewer than two entries, reading entries[1] below would go past the
    // table.
    ASSERT_EQ(accel.entryCount, 2);
    EXPECT_EQ(accel.entries[0].flags, AF_VIRTUALKEY);
    EXPECT_EQ(accel.entries[0].key, VK_F1);
    // The same id as the "F1=Help" item of the main menu, so the key and the menu item send one
    // command.
    EXPECT_EQ(accel.entries[0].cmd, 400);
    EXPECT_EQ(accel.entries[1].flags, AF_VIRTUALKEY);
    EXPECT_EQ(accel.entries[1].key, VK_F3);
    EXPECT_EQ(accel.entries[1].cmd, CMD_FIND_NEXT);

    // An icon that is not 32 by 32 is reported here, as is any pixel whose colour is not defined.
    EXPECT_EQ(XpmFaults(Resources().icons[0].xpm, 32, 32), "");
    // Shows that the picture check can fail. The header promises 2 by 2 pixels and one colour, so
    // the rows start at index 2. Row 0 uses the defined dot alone, and row 1 has the right width
    // but an x that no colour line defines.
    const char* const holed[] = {"2 2 1 1", ". c None", "..", ".x"};
    EXPECT_EQ(XpmFaults(holed, 2, 2), "row 1 uses undefined colour 'x'\n");
}

}  // namespace
