/*
 * Lets the user pick an account, category or payee from one modal list dialog. Pick puts the kind
 * into the static selection and runs the dialog, which fills its list from the matching data set
 * while it initialises. OK copies the selected entry into the selection, and Pick hands all of it
 * or its first character to the caller once the dialog is gone. The data set being listed must
 * already be open in app.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "appcore/app_state.h"
#include "appcore/dialog_utils.h"
#include "resources/resource.h"

namespace {

// The dialog result for a cancelled or empty choice; it has to differ from the 0 that
// ChooseSelected returns for a real one.
const ULONG kNothingChosen = 99;

enum SelectKind : SHORT { kAccounts = -1, kCategories = 0, kPayees = 1 };

// What the selection list keeps while it runs: what it lists and the entry
// chosen.
struct SelectionList {
    SHORT kind = kAccounts;
    char chosen[kPickedTextSize]{};
};

SelectionList selection;

void AddEntry(HWND hwnd, const char* text) {
    WinSendDlgItemMsg(hwnd, IDC_SELECT_LIST, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(text));
}

// One entry per record, in key order; a read that fails ends the list.
void FillList(HWND hwnd) {
    char entry[64];
    // The reads go into the shared record buffers in app, so whatever a caller kept in the buffer
    // of the listed kind is overwritten.
    switch (selection.kind) {
        case kAccounts:
            if (ReadFirstISAM(&app.accountSet, 1, "", &app.accountRec) != ISAM_OK) return;
            while (ReadNextISAM(&app.accountSet, 1, &app.accountRec) == ISAM_OK) {
                std::snprintf(entry, sizeof entry, "%s - %s", std::string(FieldText(app.accountRec.accountId)).c_str(),
                              std::string(FieldText(app.accountRec.accountName)).c_str());
                AddEntry(hwnd, entry);
            }
            break;
        case kCategories:
            if (ReadFirstISAM(&app.categorySet, 1, "", &app.categoryRec) != ISAM_OK) return;
            while (ReadNextISAM(&app.categorySet, 1, &app.categoryRec) == ISAM_OK) {
                const std::string name(FieldText(app.categoryRec.categoryName));
                // A category without a name is passed over, in line with ReadItemCategory, which
                // accepts a letter only when it has a name.
                if (name.empty()) continue;
                std::snprintf(entry, sizeof entry, "%c - %s", app.categoryRec.categoryLetter, name.c_str());
                AddEntry(hwnd, entry);
            }
            break;
        case kPayees:
            if (ReadFirstISAM(&app.payeeSet, 1, "", &app.payeeRec) != ISAM_OK) return;
            while (ReadNextISAM(&app.payeeSet, 1, &app.payeeRec) == ISAM_OK) {
                AddEntry(hwnd, std::string(FieldText(app.payeeRec.payeeName)).c_str());
            }
            break;
        default: break;
    }
}

const char* SelectTitle(SHORT kind) {
    switch (kind) {
        case kAccounts: return "Select Account";
        case kCategories: return "Select Category";
        default: return "Select Payee";
    }
}

MRESULT InitSelectDialog(HWND hwnd) {
    WinSetWindowText(hwnd, SelectTitle(selection.kind));
    WinSetActiveWindow(HWND_DESKTOP, hwnd);
    FillList(hwnd);
    // Preselects the first entry so that OK works at once. In an empty list nothing gets selected,
    // and OK then ends as nothing chosen.
    WinSendDlgItemMsg(hwnd, IDC_SELECT_LIST, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
    return MRFROMLONG(TRUE);
}

void ChooseSelected(HWND hwnd) {
    const SHORT index = static_cast<SHORT>(
        SHORT1FROMMR(WinSendDlgItemMsg(hwnd, IDC_SELECT_LIST, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID)));
    if (index == LIT_NONE) {
        selection.chosen[0] = '\0';
        WinDismissDlg(hwnd, kNothingChosen);
        return;
    }
    selection.chosen[0] = '\0';
    // The second number is the room in the buffer, terminator included, so a longer entry is cut
    // to fit.
    WinSendDlgItemMsg(hwnd, IDC_SELECT_LIST, LM_QUERYITEMTEXT, MPFROM2SHORT(index, sizeof selection.chosen),
                      MPFROMP(selection.chosen));
    WinDismissDlg(hwnd, 0);
}

void DropSelection(HWND hwnd) {
    selection.chosen[0] = '\0';
    WinDismissDlg(hwnd, kNothingChosen);
}

MRESULT SelectCommand(HWND hwnd, USHORT command) {
    switch (command) {
        case IDC_OK: ChooseSelected(hwnd); break;
        case IDC_CANCEL:
        case IDC_EXIT: DropSelection(hwnd); break;
        default: break;
    }
    // Other commands end here too: passed on to WinDefDlgProc, they would dismiss the dialog.
    return MRFROMLONG(0);
}

// Runs the list for KIND; OUT gets the whole entry or its first character.
int Pick(HWND owner, SHORT kind, bool wholeEntry, char* out) {
    selection.kind = kind;
    const ULONG result = WinDlgBox(HWND_DESKTOP, owner, SELECTDLGPROC, NULLHANDLE, DLG_SELECT, nullptr);
    WinSetActiveWindow(HWND_DESKTOP, owner);
    // A dialog that could not be run returns MBID_ERROR and leaves the text of an earlier pick in
    // the selection, so the result is tested as well as the text.
    if (result == kNothingChosen || result == MBID_ERROR || selection.chosen[0] == '\0') {
        out[0] = '\0';
        return 0;
    }
    if (wholeEntry) {
        // OUT must have room for kPickedTextSize characters here, but for only two in the other
        // branch, where "G - Groceries" becomes "G".
        std::snprintf(out, sizeof selection.chosen, "%s", selection.chosen);
    } else {
        out[0] = selection.chosen[0];
        out[1] = '\0';
    }
    return 1;
}

}  // namespace

MRESULT EXPENTRY SELECTDLGPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: return InitSelectDialog(hwnd);
        case WM_CONTROL:
            // A double-click or Enter in the list takes the same path as the OK button.
            if (SHORT2FROMMP(mp1) == LN_ENTER) WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(IDC_OK), MPVOID);
            return MRFROMLONG(0);
        case WM_COMMAND: return SelectCommand(hwnd, SHORT1FROMMP(mp1));
        default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

// Account and category entries begin with their id or letter, so one character is enough to
// identify them; a payee is known by the whole name.
int PickAccount(HWND owner, char* out) { return Pick(owner, kAccounts, false, out); }
int PickCategory(HWND owner, char* out) { return Pick(owner, kCategories, false, out); }
int PickPayee(HWND owner, char* out) { return Pick(owner, kPayees, true, out); }
