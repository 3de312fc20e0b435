/*
 * Shows a modal help window that pages through text from the help data set, and an About box.
 * ShowHelp leaves the topic in one static HelpDialog; the dialog procedure then opens the data set
 * during WM_INITDLG, reads a page for each Next or Previous command, and closes the set before
 * dismissing. A page is one or two records, found by a key made from topic, page and part. The
 * shared state serves one Help dialog at a time.
 */
#include "appcore/help_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "appcore/app_state.h"
#include "data/records.h"
#include "resources/resource.h"

namespace {

const char kNoHelp[] = "Help is currently not available for this function";

// What the Help dialog keeps while it shows: its own block of the help data
// set, the record read and the page on show.
struct HelpDialog {
    IsamFile set{};
    // Whether this dialog's open of the help data set succeeded, so that only
    // an open that happened is closed.
    bool opened = false;
    HelpRecord record{};
    SHORT topic = 0;
    SHORT page = 0;
    SHORT part = 0;
    char text[2000]{};
};

HelpDialog help;

struct HelpTopic {
    SHORT topic;
    const char* title;
};

// HelpTitle searches this table from the top, so the numbers may have gaps and stand in any order,
// but a repeated number would never get past its first entry.
const HelpTopic kTopics[] = {
    {0, "System Help"},          {1, "New Features/Changes"}, {5, "Category Update Help"}, {7, "Payee Update Help"},
    {10, "Deposit Help"},        {15, "Withdrawal Help"},     {20, "Inquiry/Print Help"},  {30, "Data Correction Help"},
    {35, "Void Check Help"},     {40, "Clearing Help"},       {45, "Balancing Help"},      {47, "Import Help"},
    {50, "Account Update Help"},
};

// Reads part PART of the page into the record; false when there is none.
bool ReadHelpPart(SHORT page, SHORT part) {
    char key[9];
    if (!FormatHelpKey(help.topic, page, part, key)) return false;
    return ReadISAM(&help.set, 1, key, &help.record) == ISAM_OK;
}

// Reads page PAGE (its first record and the optional second one) into the text.
bool ReadHelpPage(SHORT page) {
    if (!ReadHelpPart(page, 1)) return false;
    // Part 1 is copied out before part 2 is read, because both are read into the same record.
    std::snprintf(help.text, sizeof help.text, "%s", std::string(FieldText(help.record.text)).c_str());
    help.part = 2;
    if (ReadHelpPart(page, 2)) {
        const size_t used = std::strlen(help.text);
        // Part 2 gets the space that is left: after 900 characters that is 1100 bytes, so 1099
        // characters and the terminator. Longer text is cut.
        std::snprintf(help.text + used, sizeof help.text - used, "%s",
                      std::string(FieldText(help.record.text)).c_str());
    }
    return true;
}

void ShowPage(HWND hwnd) {
    WinSetDlgItemShort(hwnd, IDC_HELP_PAGE, static_cast<USHORT>(help.page), FALSE);
    WinSetDlgItemText(hwnd, IDC_HELP_TEXT, help.text);
}

void GrowForMenu(HWND hwnd) {
    SWP position{};
    WinQueryWindowPos(hwnd, &position);
    // With SWP_SIZE alone the two zeros are not taken as a position: the dialog stays where it is
    // and only its height grows, from 300 to 320 for a menu bar of 20.
    WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, position.cx, position.cy + WinQuerySysValue(HWND_DESKTOP, SV_CYMENU),
                    SWP_SIZE);
}

MRESULT InitHelpDialog(HWND hwnd) {
    help.opened = OpenAccountDataSet(&help.set, kHelpFileName) == ISAM_OK;
    WinLoadMenu(hwnd, NULLHANDLE, IDM_HELP_DIALOG);
    GrowForMenu(hwnd);
    help.page = 1;
    help.part = 1;
    char title[81];
    std::snprintf(title, sizeof title, "%-s", HelpTitle(help.topic));
    WinSetWindowText(hwnd, title);
    WinSetActiveWindow(HWND_DESKTOP, hwnd);

    // Nothing is read unless the open succeeded. Either failure shows the same message and leaves
    // Next disabled.
    const bool found = help.opened && ReadHelpPage(1);
    WinSetDlgItemText(hwnd, IDC_HELP_TEXT, found ? help.text : kNoHelp);
    WinEnableWindow(WinWindowFromID(hwnd, IDC_NEXT_PAGE), found ? TRUE : FALSE);
    WinSetDlgItemShort(hwnd, IDC_HELP_PAGE, static_cast<USHORT>(help.page), FALSE);
    WinEnableWindow(WinWindowFromID(hwnd, IDC_PREV_PAGE), FALSE);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, IDC_NEXT_PAGE));
    // TRUE tells PM that the focus was set here, so it does not move it to its own default.
    return MRFROMLONG(TRUE);
}

void NextPage(HWND hwnd) {
    // The page number moves only after a successful read. Past the last page part 1 is missing,
    // and both the text and the number stay as they are.
    if (!ReadHelpPage(static_cast<SHORT>(help.page + 1))) return;
    ++help.page;
    ShowPage(hwnd);
    WinEnableWindow(WinWindowFromID(hwnd, IDC_PREV_PAGE), TRUE);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, IDC_NEXT_PAGE));
}

void PrevPage(HWND hwnd) {
    // From page 2 the test gives 1 and the step is taken; from page 1 it gives 0 and nothing is
    // read.
    if (help.page - 1 < 1) {
        help.page = 1;
        return;
    }
    --help.page;
    if (ReadHelpPage(help.page)) ShowPage(hwnd);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, IDC_PREV_PAGE));
}

void EndHelp(HWND hwnd) {
    if (help.opened) CloseISAM(&help.set);
    help.opened = false;
    WinDismissDlg(hwnd, 0);
}

}  // namespace

const char* HelpTitle(SHORT topic) {
    for (const HelpTopic& t : kTopics) {
        if (t.topic == topic) return t.title;
    }
    return "Transaction Help";
}

void ShowHelp(HWND owner, SHORT topic) {
    // Must be set before WinDlgBox, since WM_INITDLG arrives inside that call and takes the topic
    // from here.
    help.topic = topic;
    WinDlgBox(HWND_DESKTOP, owner, HELPDLGPROC, NULLHANDLE, DLG_HELP, nullptr);
}

MRESULT EXPENTRY HELPDLGPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: return InitHelpDialog(hwnd);
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                // Paging returns here because WinDefDlgProc answers a WM_COMMAND by dismissing the
                // dialog.
                case IDC_NEXT_PAGE: NextPage(hwnd); return MRFROMLONG(0);
                case IDC_PREV_PAGE: PrevPage(hwnd); return MRFROMLONG(0);
                case IDC_EXIT:
                case IDC_CANCEL:  // Esc and the close button
                    EndHelp(hwnd);
                    return MRFROMLONG(0);
                default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
            }
        default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

MRESULT EXPENTRY ABOUT(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            WinSetDlgItemText(hwnd, IDC_VERSION, "4.10.OS2");
            WinSetActiveWindow(HWND_DESKTOP, hwnd);
            return MRFROMLONG(TRUE);
        case WM_COMMAND:
            // Only OK ends the About box; Esc does not.
            if (SHORT1FROMMP(mp1) == IDC_OK) {
                WinDismissDlg(hwnd, 0);
                return MRFROMLONG(TRUE);
            }
            // WinDefDlgProc would dismiss the box on these commands, so they stop here.
            return MRFROMLONG(0);
        default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}
