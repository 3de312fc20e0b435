/*
 * Runs the Deposits dialog, from opening its data sets to storing credit items. The dialog
 * procedure hands messages to small handlers: opening the window opens the check and category
 * sets, and leaving closes them, so the work in between relies on both. Choosing a deposit button
 * resets the form and fills in that kind's texts; accepting validates the form into a CheckRecord,
 * stores it, then moves the number counter and balance and saves the running values. These live in
 * the shared app state, while one file-level status buffer serves the window, so the code supports
 * a single Deposits window at a time.
 */
#include "transactions/deposit_window.h"

#include <cctype>
#include <cstring>

#include "appcore/activity_windows.h"
#include "appcore/app_state.h"
#include "appcore/dialog_utils.h"
#include "appcore/help_dialog.h"
#include "appcore/item_fields.h"
#include "appcore/running_values.h"
#include "resources/resource.h"

namespace {

const SHORT kDepositHelpTopic = 10;

// What the Deposits window keeps while it is open.
struct DepositWindow {
    // Room for 80 characters and the terminator. InitDeposits empties it, since the object
    // outlives the window and would otherwise keep the text of an earlier opening.
    char statusText[81]{};
};

DepositWindow window;

struct DepositKind {
    USHORT button;
    const char* payee;
    const char* memo;
    const char* category;
};

// These strings are put in the form, and ValidateDeposit reads the payee back from there into the
// item, so changing one changes what new records hold.
const DepositKind kKinds[] = {
    {IDC_DEPOSIT_ATM, ".Deposit-ATM", "", "D"},
    {IDC_DEPOSIT_AUTOMATIC, ".Deposit-Automatic", "", "D"},
    {IDC_DEPOSIT_REFUND, ".Deposit-ATM", "Perscription Refund", "R"},
    {IDC_DEPOSIT_COUNTER, ".Deposit-Counter", "", "D"},
    {IDC_DEPOSIT_ADJUSTMENT, ".Adj- Credit(+)", "Credit Adjustment", "J"},
    {IDC_DEPOSIT_TRANSFER, ".Deposit-Transfer", "Transfer", "D"},
};

// Null means the id is not a deposit button; DepositControl relies on that to go on to the clear
// box.
const DepositKind* FindKind(USHORT button) {
    for (const DepositKind& k : kKinds) {
        if (k.button == button) return &k;
    }
    return nullptr;
}

// Shows the number the next deposit will take, the series base plus the counter. FALSE makes it
// unsigned, so a number above 32767 does not appear negative.
void ShowNextNumber(HWND hwnd) {
    WinSetDlgItemShort(hwnd, IDC_NUMBER, static_cast<USHORT>(kNonCheckBase + app.nonCheckCounter), FALSE);
}

// The reset has to come first: it blanks the payee, memo and category and disables the clear box,
// so it would undo the lines below it.
void SelectKind(HWND hwnd, const DepositKind& kind) {
    ResetDepositForm(hwnd);
    WinSetDlgItemText(hwnd, IDC_PAYEE, kind.payee);
    WinSetDlgItemText(hwnd, IDC_MEMO, kind.memo);
    WinSetDlgItemText(hwnd, IDC_CATEGORY, kind.category);
    if (kind.button == IDC_DEPOSIT_ADJUSTMENT) EnableControl(hwnd, IDC_CLEAR_ADJUSTMENT, true);
}

// The counter and balance change only once the item is stored; a failed write leaves both alone,
// and the form offers the same number again.
void StoreDeposit(HWND hwnd, const CheckRecord& item) {
    const int16_t status = StoreISAM(&app.checkSet, &item);
    if (status == ISAM_OK) {
        // Steps past the number just stored, so the next deposit does not reuse it.
        app.nonCheckCounter += 1;
        app.balance = AddCents(app.balance, item.amount);
        AdvanceNonCheckCounter();
        // The control record follows every stored item.
        const int16_t saved = SaveRunningValues(false);
        if (saved == ISAM_OK) {
            ShowStatus(hwnd, window.statusText, "Deposit Accepted");
        } else {
            // The item is already in the data set at this point; the error concerns only the
            // saving of the running values.
            ShowStatusError(hwnd, window.statusText, saved);
        }
    } else {
        ShowStatusError(hwnd, window.statusText, status);
    }
    ShowNextNumber(hwnd);
    // Runs after success and failure alike. The date, payee, memo and category stay, so another
    // deposit of the same kind needs little more than its amount.
    WinSetDlgItemText(hwnd, IDC_AMOUNT, "");
    SetButtonCheck(hwnd, IDC_CLEAR_ADJUSTMENT, 0);
    RepaintMainWindow();
    FocusControl(hwnd, IDC_DATE);
}

// ValidateDeposit returns 0 for a good form or the id of the control to correct, and has set the
// status text by then, so only the focus is left to do here.
void AcceptDeposit(HWND hwnd) {
    CheckRecord item{};
    const USHORT wrong = ValidateDeposit(hwnd, item);
    if (wrong != 0) {
        FocusControl(hwnd, wrong);
        return;
    }
    StoreDeposit(hwnd, item);
}

// Leaves the window open and the typed fields as they are; just the clear box is reset.
void CancelDeposit(HWND hwnd) {
    SetButtonCheck(hwnd, IDC_CLEAR_ADJUSTMENT, 0);
    FocusControl(hwnd, IDC_DATE);
    ShowStatus(hwnd, window.statusText, "Deposit Cancelled");
}

// Text still in the form is not stored. Closes the two data sets InitDeposits opened, and also
// serves the title bar's close button.
void ExitDeposits(HWND hwnd) {
    SaveRunningValuesAtExit(false);
    CloseISAM(&app.checkSet);
    CloseISAM(&app.categorySet);
    CloseActivityWindow(hwnd, &AppState::depositWindowOpen);
}

// When nothing is picked the field keeps its text, and the buffer must not be read.
void SelectCategory(HWND hwnd) {
    char letter[kPickedTextSize];
    if (PickCategory(hwnd, letter)) WinSetDlgItemText(hwnd, IDC_CATEGORY, letter);
}

MRESULT InitDeposits(HWND hwnd) {
    const int16_t checkStatus = OpenAccountDataSet(&app.checkSet, app.checkFileName);
    const int16_t categoryStatus = OpenAccountDataSet(&app.categorySet, app.categoryFileName);
    window.statusText[0] = '\0';
    WinSetWindowText(hwnd, "Deposits");
    AttachWindowMenu(hwnd, IDM_SELECT_CATEGORY);
    SetButtonCheck(hwnd, IDC_DEPOSIT_ATM, 1);
    // Checking the button from code fills in nothing, so a click is posted as well. It is handled
    // after this function returns and goes through DepositControl to SelectKind, as a user's own
    // choice does.
    WinPostMsg(hwnd, WM_CONTROL, MPFROM2SHORT(IDC_DEPOSIT_ATM, BN_CLICKED), MPVOID);
    if (checkStatus != ISAM_OK) {
        ShowStatusError(hwnd, window.statusText, checkStatus);
    } else if (categoryStatus != ISAM_OK) {
        ShowStatusError(hwnd, window.statusText, categoryStatus);
    }
    return MRFROMLONG(TRUE);
}

// Unknown commands are answered with 0 and not passed on, because the default dialog procedure
// would dismiss the dialog on WM_COMMAND.
MRESULT DepositCommand(HWND hwnd, USHORT command) {
    switch (command) {
        case IDC_OK: AcceptDeposit(hwnd); break;
        case IDC_CANCEL: CancelDeposit(hwnd); break;
        case IDC_EXIT: ExitDeposits(hwnd); break;
        case CMD_TRANSACTION_HELP: ShowHelp(hwnd, kDepositHelpTopic); break;
        case CMD_SELECT_CATEGORY: SelectCategory(hwnd); break;
        default: break;
    }
    return MRFROMLONG(0);
}

MRESULT DepositControl(HWND hwnd, USHORT id) {
    if (const DepositKind* kind = FindKind(id)) {
        SelectKind(hwnd, *kind);
    } else if (id == IDC_CLEAR_ADJUSTMENT) {
        // The box is flipped from code: a checked box becomes unchecked and the reverse.
        SetButtonCheck(hwnd, id, !IsButtonChecked(hwnd, id));
    }
    return MRFROMLONG(0);
}

}  // namespace

// The number and payee are disabled because the program supplies them. The counter is advanced
// before the number is shown, so the form displays the one that will be used. The amount field is
// left alone.
void ResetDepositForm(HWND hwnd) {
    EnableControl(hwnd, IDC_NUMBER, false);
    EnableControl(hwnd, IDC_PAYEE, false);
    AdvanceNonCheckCounter();
    ShowNextNumber(hwnd);
    WinSetDlgItemText(hwnd, IDC_DATE, app.lastDate);
    WinSetDlgItemText(hwnd, IDC_PAYEE, "");
    WinSetDlgItemText(hwnd, IDC_MEMO, "");
    WinSetDlgItemText(hwnd, IDC_CATEGORY, "");
    SetButtonCheck(hwnd, IDC_CLEAR_ADJUSTMENT, 0);
    EnableControl(hwnd, IDC_CLEAR_ADJUSTMENT, false);
    ShowStatus(hwnd, window.statusText, "");
    FocusControl(hwnd, IDC_DATE);
}

// Returns 0 with the item complete, or the id of the control that should get the focus. On failure
// the item may be partly filled and must not be stored.
USHORT ValidateDeposit(HWND hwnd, CheckRecord& item) {
    item = CheckRecord{};
    // No number is left in the non-check series: nothing can be stored.
    if (!AdvanceNonCheckCounter()) {
        ShowStatus(hwnd, window.statusText, kNoNumbersLeft);
        return IDC_DATE;
    }
    // Shown again because the counter may have moved since the form was last filled.
    ShowNextNumber(hwnd);

    char payee[sizeof item.payee];
    WinQueryDlgItemText(hwnd, IDC_PAYEE, sizeof payee, payee);
    CopyText(item.payee, payee);
    if (!BuildItemKeys(item, kNonCheckBase + app.nonCheckCounter)) {
        ShowStatus(hwnd, window.statusText, kNoNumbersLeft);
        return IDC_DATE;
    }

    // The reader returns the id of the wrong field, which is passed straight back, or 0 to go on.
    if (const USHORT wrong = ReadNewItemDateAndAmount(hwnd, item, window.statusText)) return wrong;

    ReadItemMemo(hwnd, item);
    if (!ReadItemCategory(hwnd, item, true)) {
        ShowStatus(hwnd, window.statusText, "Category not in table");
        return IDC_CATEGORY;
    }

    item.taxItem = 0;
    item.voided = 0;
    item.isCredit = 1;
    // The clear box counts only while the adjustment kind is chosen, so a deposit of another kind
    // is stored as not cleared.
    item.cleared =
        (IsButtonChecked(hwnd, IDC_DEPOSIT_ADJUSTMENT) && IsButtonChecked(hwnd, IDC_CLEAR_ADJUSTMENT)) ? 1 : 0;
    return 0;
}

MRESULT EXPENTRY DEPOSITWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: return InitDeposits(hwnd);
        case WM_COMMAND: return DepositCommand(hwnd, SHORT1FROMMP(mp1));
        // Goes the way of Exit so that the running values are saved and the data sets closed,
        // which the default handling knows nothing of.
        case WM_CLOSE:  // the title bar's close button and Alt+F4: what Exit does
            return DepositCommand(hwnd, IDC_EXIT);
        case WM_HELP:  // F1
            return DepositCommand(hwnd, CMD_TRANSACTION_HELP);
        case WM_CONTROL: return DepositControl(hwnd, SHORT1FROMMP(mp1));
        case WM_DESTROY: ActivityWindowDestroyed(&AppState::depositWindow); return WinDefDlgProc(hwnd, msg, mp1, mp2);
        default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}
