/*
 * Holds the menus, accelerator, dialogs and icon as constant tables that refer to one another by
 * pointer, all reached through the one PMRESOURCES that TestResources returns. Inner tables come
 * before the outer ones that point to them. Beside nearly every pointer stands an entry count
 * written by hand, so adding or removing an entry means changing the count in the outer table too.
 * The tables have static storage, so the returned pointer stays valid for the whole run and nobody
 * frees it.
 */
#include "tests/platform/test_resources.h"

namespace {

const MENUITEMDEF kDeeper[] = {
    {kCmdDeep, "~Deep item", MIS_TEXT, 0, nullptr, 0},
};
// Mixes plain items, one that starts disabled and a submenu, so tests can compare them within a
// single pull-down. The 6 in kMain is this table's length.
const MENUITEMDEF kMore[] = {
    {kCmdDraw, "~Draw", MIS_TEXT, 0, nullptr, 0},
    {kCmdPrint, "~Print", MIS_TEXT, 0, nullptr, 0},
    {kCmdDisabled, "Dis~abled", MIS_TEXT, MIA_DISABLED, nullptr, 0},
    {kSubDeeper, "D~eeper", MIS_SUBMENU, 0, kDeeper, 1},
    {kCmdSaveFile, "~Save as...", MIS_TEXT, 0, nullptr, 0},
    {kCmdOpenFile, "Open ~file...", MIS_TEXT, 0, nullptr, 0},
};
// The separator has id 0 and no text, but it still counts towards the 5 in kMain.
const MENUITEMDEF kFile[] = {
    {kCmdOpen, "~Open dialog...", MIS_TEXT, 0, nullptr, 0},
    {kCmdModal, "~Modal dialog...", MIS_TEXT, 0, nullptr, 0},
    {kCmdAsk, "~Ask", MIS_TEXT, 0, nullptr, 0},
    {0, nullptr, MIS_SEPARATOR, 0, nullptr, 0},
    {kCmdExit, "E~xit", MIS_TEXT, 0, nullptr, 0},
};
const MENUITEMDEF kMain[] = {
    {kSubFile, "~File", MIS_SUBMENU, 0, kFile, 5},
    {kSubMore, "~More", MIS_SUBMENU, 0, kMore, 6},
    {kCmdHelp, "F1=Help", MIS_TEXT | MIS_BUTTONSEPARATOR, 0, nullptr, 0},
};
const MENUITEMDEF kDialogFile[] = {
    {DID_CANCEL, "~Exit", MIS_TEXT, 0, nullptr, 0},
};
// Shares kSubFile and kCmdHelp with the main menu but has no kCmdDraw; the menu exchange test
// tells the two menus apart by that.
const MENUITEMDEF kDialogMenu[] = {
    {kSubFile, "~File", MIS_SUBMENU, 0, kDialogFile, 1},
    {kCmdHelp, "Transaction ~Help", MIS_TEXT | MIS_BUTTONSEPARATOR, 0, nullptr, 0},
};
const MENUTEMPLATEDEF kMenus[] = {
    {kMenuMain, kMain, 3},
    {kMenuDialog, kDialogMenu, 2},
};

const ACCELDEF kAccel[] = {{AF_VIRTUALKEY, VK_F1, kCmdHelp}};
// The table carries the main menu's id, as the icon below does, so id 100 names a menu, an
// accelerator table and an icon.
const ACCELTABLEDEF kAccels[] = {{kMenuMain, kAccel, 1}};

constexpr ULONG kVis = WS_VISIBLE;
// After the id come x, y, width and height, with y counted from the bottom: the buttons stand at 3
// and the name row at 80. WS_GROUP starts a group that lasts until the next item with it, so Kind
// B and Kind C belong with Kind A.
const DLGITEMDEF kAllItems[] = {
    {WC_STATIC, "Name:", 0, 5, 80, 30, 8, kVis | WS_GROUP | SS_TEXT | DT_RIGHT | DT_VCENTER},
    {WC_ENTRYFIELD, "", kEntryName, 40, 80, 80, 8, kVis | WS_GROUP | WS_TABSTOP | ES_MARGIN},
    {WC_ENTRYFIELD, "", kEntryAmount, 40, 66, 40, 8, kVis | WS_TABSTOP | ES_MARGIN | ES_RIGHT},
    {WC_BUTTON, "~Plain", kCheckPlain, 130, 80, 50, 8, kVis | WS_GROUP | WS_TABSTOP | BS_CHECKBOX | BS_NOPOINTERFOCUS},
    {WC_BUTTON, "A~uto", kCheckAuto, 130, 68, 50, 8, kVis | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX},
    {WC_BUTTON, "Kind A", kRadioA, 5, 50, 40, 8, kVis | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON | BS_NOPOINTERFOCUS},
    {WC_BUTTON, "Kind B", kRadioB, 50, 50, 40, 8, kVis | BS_AUTORADIOBUTTON | BS_NOPOINTERFOCUS},
    {WC_BUTTON, "Kind C", kRadioC, 95, 50, 40, 8, kVis | BS_AUTORADIOBUTTON | BS_NOPOINTERFOCUS},
    {WC_LISTBOX, "", kList, 140, 20, 55, 40, kVis | WS_GROUP | WS_TABSTOP},
    {WC_STATIC, "", kStatus, 5, 22, 130, 8, kVis | WS_GROUP | SS_TEXT | DT_CENTER | DT_VCENTER},
    {WC_BUTTON, "OK", kButtonOk, 5, 3, 35, 14, kVis | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT},
    {WC_BUTTON, "Cancel", kButtonCancel, 50, 3, 40, 14, kVis | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON},
    {WC_BUTTON, "~Other", kButtonOther, 100, 3, 35, 14, kVis | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON},
};
const DLGITEMDEF kSmallItems[] = {
    {WC_STATIC, "Small", 0, 5, 20, 40, 8, kVis | WS_GROUP | SS_TEXT},
    {WC_BUTTON, "OK", kButtonOk, 5, 3, 35, 14, kVis | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT},
};
const DLGTEMPLATEDEF kDialogs[] = {
    {kDialogAll, "Every control", 40, 40, 200, 100, FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, kVis, kAllItems,
     static_cast<int>(sizeof kAllItems / sizeof kAllItems[0])},
    {kDialogSmall, "Small", 60, 60, 100, 40, FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, kVis, kSmallItems, 2},
};

// An XPM picture: 4 by 4 pixels, 2 colours, 1 character a pixel, then two colour lines and four
// rows of pixels.
const char* const kIcon[] = {"4 4 2 1", ". c #000000", "# c #ff0000", "#...", "##..", "###.", "...."};
const ICONDEF kIcons[] = {{kMenuMain, kIcon}};

const PMRESOURCES kResources = {kDialogs, 2, kMenus, 2, kAccels, 1, kIcons, 1};

}  // namespace

const PMRESOURCES* TestResources() { return &kResources; }
