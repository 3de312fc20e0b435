#include "appcore/help_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "appcore/app_state.h"
#include "data/records.h"
#include "resources/resource.h"

namespace {

const char kNoHelp[] = "Help is currently not available for this function";

// Whether this dialog's open of the help data set succeeded, so that only an
// open that happened is closed.
bool helpOpened = false;

struct HelpTopic {
    SHORT topic;
    const char* title;
};

const HelpTopic kTopics[] = {
    {0, "System Help"},          {1, "New Features/Changes"}, {5, "Category Update Help"},
    {7, "Payee Update Help"},    {10, "Deposit Help"},        {15, "Withdrawal Help"},
    {20, "Inquiry/Print Help"},  {30, "Data Correction Help"}, {35, "Void Check Help"},
    {40, "Clearing Help"},       {45, "Balancing Help"},      {50, "Account Update Help"},
};

// Reads part PART of the page into helpRec; false when there is none.
bool ReadHelpPart(SHORT page, SHORT part) {
    char key[9];
    if (!FormatHelpKey(app.helpTopic, page, part, key)) return false;
    return ReadISAM(&app.helpSet, 1, key, &app.helpRec) == ISAM_OK;
}

// Reads page PAGE (part 1 and the optional part 2) into helpText.
bool ReadHelpPage(SHORT page) {
    if (!ReadHelpPart(page, 1)) return false;
    std::snprintf(app.helpText, sizeof app.helpText, "%s", std::string(FieldText(app.helpRec.text)).c_str());
    app.helpPart = 2;
    if (ReadHelpPart(page, 2)) {
        const size_t used = std::strlen(app.helpText);
        std::snprintf(app.helpText + used, sizeof app.helpText - used, "%s",
                      std::string(FieldText(app.helpRec.text)).c_str());
    }
    return true;
}

void ShowPage(HWND hwnd) {
    WinSetDlgItemShort(hwnd, IDC_HELP_PAGE, static_cast<USHORT>(app.helpPage), FALSE);
    WinSetDlgItemText(hwnd, IDC_HELP_TEXT, app.helpText);
}

void GrowForMenu(HWND hwnd) {
    SWP position{};
    WinQueryWindowPos(hwnd, &position);
    WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, position.cx, position.cy + WinQuerySysValue(HWND_DESKTOP, SV_CYMENU),
                    SWP_SIZE);
}

MRESULT InitHelpDialog(HWND hwnd) {
    helpOpened = OpenAccountDataSet(&app.helpSet, kHelpFileName) == ISAM_OK;
    WinLoadMenu(hwnd, NULLHANDLE, IDM_HELP_DIALOG);
    GrowForMenu(hwnd);
    app.helpPage = 1;
    app.helpPart = 1;
    char title[81];
    std::snprintf(title, sizeof title, "%-s", HelpTitle(app.helpTopic));
    WinSetWindowText(hwnd, title);
    WinSetActiveWindow(HWND_DESKTOP, hwnd);

    const bool found = helpOpened && ReadHelpPage(1);
    WinSetDlgItemText(hwnd, IDC_HELP_TEXT, found ? app.helpText : kNoHelp);
    WinEnableWindow(WinWindowFromID(hwnd, IDC_NEXT_PAGE), found ? TRUE : FALSE);
    WinSetDlgItemShort(hwnd, IDC_HELP_PAGE, static_cast<USHORT>(app.helpPage), FALSE);
    WinEnableWindow(WinWindowFromID(hwnd, IDC_PREV_PAGE), FALSE);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, IDC_NEXT_PAGE));
    return MRFROMLONG(TRUE);
}

void NextPage(HWND hwnd) {
    if (!ReadHelpPage(static_cast<SHORT>(app.helpPage + 1))) return;
    ++app.helpPage;
    ShowPage(hwnd);
    WinEnableWindow(WinWindowFromID(hwnd, IDC_PREV_PAGE), TRUE);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, IDC_NEXT_PAGE));
}

void PrevPage(HWND hwnd) {
    if (app.helpPage - 1 < 1) {
        app.helpPage = 1;
        return;
    }
    --app.helpPage;
    if (ReadHelpPage(app.helpPage)) ShowPage(hwnd);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, IDC_PREV_PAGE));
}

void EndHelp(HWND hwnd) {
    if (helpOpened) CloseISAM(&app.helpSet);
    helpOpened = false;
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
    app.helpTopic = topic;
    WinDlgBox(HWND_DESKTOP, owner, HELPDLGPROC, NULLHANDLE, DLG_HELP, nullptr);
}

MRESULT EXPENTRY HELPDLGPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG:
        return InitHelpDialog(hwnd);
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case IDC_NEXT_PAGE:
            NextPage(hwnd);
            return MRFROMLONG(0);
        case IDC_PREV_PAGE:
            PrevPage(hwnd);
            return MRFROMLONG(0);
        case IDC_EXIT:
        case IDC_CANCEL:  // Esc and the close button
            EndHelp(hwnd);
            return MRFROMLONG(0);
        default:
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
        }
    default:
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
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
        return MRFROMLONG(0);
    default:
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}
