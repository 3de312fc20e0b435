/*
 * Shows the names of categories A to Z in 26 entry fields and writes them back on OK. The window
 * procedure passes commands to CategoryCommand, while opening and leaving the window open and
 * close the category data set. Loading and saving both go letter by letter through ReadCategory
 * and share the one record buffer app.categoryRec, so each letter is finished before the next is
 * read.
 */
#include "masters/category_window.h"

#include <string>

#include "appcore/activity_windows.h"
#include "appcore/app_state.h"
#include "appcore/help_dialog.h"
#include "resources/resource.h"

namespace {

const SHORT kCategoryHelpTopic = 5;
// The 26 name fields must have consecutive control IDs in letter order: the field for C is this ID
// plus 2.
const ULONG kFirstNameField = IDC_CATEGORY_NAME_A;

// What the Update Categories window keeps while it is open.
struct CategoryWindow {
    char statusText[81]{};
};

CategoryWindow window;

// Reads LETTER's record into categoryRec; the library's status.
[[nodiscard]] int16_t ReadCategory(char letter) {
    // The key is a single letter as a terminated string. A successful read replaces what
    // app.categoryRec held for the letter before.
    const char key[2] = {letter, '\0'};
    return ReadISAM(&app.categorySet, 1, key, &app.categoryRec);
}

MRESULT InitCategoryWindow(HWND hwnd) {
    const int16_t openStatus = OpenAccountDataSet(&app.categorySet, app.categoryFileName);
    WinSetWindowText(hwnd, "Update Categories");
    AttachWindowMenu(hwnd, IDM_FILE_HELP);
    ShowStatus(hwnd, window.statusText, "");
    for (int i = 0; i < 26; ++i) {
        const char letter = static_cast<char>('A' + i);
        // When the open failed, no read is tried and the fields are left blank.
        const bool found = openStatus == ISAM_OK && ReadCategory(letter) == ISAM_OK;
        WinSetDlgItemText(hwnd, kFirstNameField + i,
                          found ? std::string(FieldText(app.categoryRec.categoryName)).c_str() : "");
    }
    // A data set that cannot be opened is reported at once.
    if (openStatus != ISAM_OK) ShowStatusError(hwnd, window.statusText, openStatus);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, kFirstNameField));
    return MRFROMLONG(TRUE);
}

// Rewrites every name; the first refused rewrite ends it.
void SaveCategories(HWND hwnd) {
    for (int i = 0; i < 26; ++i) {
        const char letter = static_cast<char>('A' + i);
        // The stored record is read first so that only its name changes in the rewrite. A letter
        // that cannot be read ends the save here; the letters before it have already been
        // rewritten.
        if (const int16_t status = ReadCategory(letter); status != ISAM_OK) {
            ShowStatusError(hwnd, window.statusText, status);
            return;
        }
        char name[sizeof app.categoryRec.categoryName];
        // The size includes the terminator, so a name is cut to one character less than the record
        // field.
        WinQueryDlgItemText(hwnd, kFirstNameField + i, sizeof name, name);
        CopyText(app.categoryRec.categoryName, name);
        if (const int16_t status = ModifyISAM(&app.categorySet, &app.categoryRec); status != ISAM_OK) {
            ShowStatusError(hwnd, window.statusText, status);
            return;
        }
    }
    ShowOutcome(hwnd, window.statusText, ISAM_OK, "Categories were updated");
}

void ExitCategoryWindow(HWND hwnd) {
    // The data set opened by InitCategoryWindow is closed before the window goes.
    CloseISAM(&app.categorySet);
    CloseActivityWindow(hwnd, &AppState::categoryWindowOpen);
}

MRESULT CategoryCommand(HWND hwnd, USHORT command) {
    switch (command) {
        case IDC_OK: SaveCategories(hwnd); break;
        case IDC_CANCEL: ShowStatus(hwnd, window.statusText, "Category update cancelled"); break;
        case IDC_EXIT: ExitCategoryWindow(hwnd); break;
        case CMD_TRANSACTION_HELP: ShowHelp(hwnd, kCategoryHelpTopic); break;
        default: break;
    }
    return MRFROMLONG(0);
}

}  // namespace

MRESULT EXPENTRY CATEGORYWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: return InitCategoryWindow(hwnd);
        case WM_COMMAND: return CategoryCommand(hwnd, SHORT1FROMMP(mp1));
        case WM_CLOSE:  // the title bar's close button and Alt+F4: what Exit does
            return CategoryCommand(hwnd, IDC_EXIT);
        case WM_HELP:  // F1
            return CategoryCommand(hwnd, CMD_TRANSACTION_HELP);
        case WM_DESTROY: ActivityWindowDestroyed(&AppState::categoryWindow); return WinDefDlgProc(hwnd, msg, mp1, mp2);
        default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}
