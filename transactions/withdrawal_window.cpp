/*
 * Handles the dialog in which debits are entered: checks, and six other kinds described by a
 * table. The window procedure hands messages to handlers; choosing a kind resets and fills the
 * form, while OK validates the fields into a record, stores it, then moves the counters and the
 * balance and saves them. Data sets and running values are shared through app, but the status text
 * and menu handle sit in one file-level object, so the code serves one open dialog at a time.
 * Initialisation opens the three data sets that validation and storing use, and Exit closes them.
 */
#include "transactions/withdrawal_window.h"

#include <cctype>
#include <cstring>

#include "appcore/activity_windows.h"
#include "appcore/app_state.h"
#include "appcore/dialog_utils.h"
#include "appcore/entry_rules.h"
#include "appcore/help_dialog.h"
#include "appcore/item_fields.h"
#include "appcore/running_values.h"
#include "resources/resource.h"

namespace {

const SHORT kWithdrawalHelpTopic = 15;

// What the Withdrawals window keeps while it is open.
struct WithdrawalWindow {
    char statusText[81]{};
    HWND windowMenu = NULLHANDLE;  // this window's own copy of its menu
};

WithdrawalWindow window;

// One row ties a button to the texts SelectKind puts in the form. The payee comes from the row
// alone, since the reset leaves that field disabled for these kinds.
struct WithdrawalKind {
    USHORT button;
    const char* payee;
    const char* memo;
    const char* category;
    bool clearable;  // may be entered as already cleared
};

// Checks have no row here, so Dispatch handles their button apart. The rows marked clearable must
// agree with the two buttons ValidateWithdrawal tests, because it does not consult this table.
const WithdrawalKind kKinds[] = {
    {IDC_WITHDRAWAL_SERVICE_CHARGE, ".Service Charge", "", "S", true},
    {IDC_WITHDRAWAL_EFTS, ".Withdrawal-EFTS", "Electronic Funds Transfer", "W", false},
    {IDC_WITHDRAWAL_ATM, ".Withdrawal-ATM", "", "W", false},
    {IDC_WITHDRAWAL_ADJUSTMENT, ".Adj- Debit(-)", "Debit Adjustment", "A", true},
    {IDC_WITHDRAWAL_TRANSFER, ".Withdrawal-Transfer", "Transfer", "W", false},
    {IDC_WITHDRAWAL_COUNTER, ".Withdrawal-Counter", "", "W", false},
};

// A null result is no error: it tells Dispatch that the id is not one of the table's kinds.
const WithdrawalKind* FindKind(USHORT button) {
    for (const WithdrawalKind& k : kKinds) {
        if (k.button == button) return &k;
    }
    return nullptr;
}

bool CheckSelected(HWND hwnd) { return IsButtonChecked(hwnd, IDC_WITHDRAWAL_CHECK) != 0; }

void ShowNumber(HWND hwnd, int number) { WinSetDlgItemShort(hwnd, IDC_NUMBER, static_cast<USHORT>(number), FALSE); }

void SelectKind(HWND hwnd, const WithdrawalKind& kind) {
    // The reset comes first because it blanks the three texts and disables the cleared box; run
    // later, it would undo the lines below.
    ResetWithdrawalForm(hwnd);
    WinSetDlgItemText(hwnd, IDC_PAYEE, kind.payee);
    WinSetDlgItemText(hwnd, IDC_MEMO, kind.memo);
    WinSetDlgItemText(hwnd, IDC_CATEGORY, kind.category);
    if (kind.clearable) EnableControl(hwnd, IDC_CLEAR_ADJUSTMENT, true);
}

// The reset leaves the form in its non-check state, with payee, number, tax box and payee look-up
// off. Each is turned on again here, and the check number and the focus replace what the reset
// set.
void SelectCheck(HWND hwnd) {
    ResetWithdrawalForm(hwnd);
    SetMenuItemEnabled(window.windowMenu, CMD_SELECT_PAYEE_FOR_CHECK, 1);
    EnableControl(hwnd, IDC_PAYEE, true);
    ShowNumber(hwnd, app.nextCheckNumber);
    WinSetDlgItemText(hwnd, IDC_PAYEE, "");
    WinSetDlgItemText(hwnd, IDC_MEMO, "");
    WinSetDlgItemText(hwnd, IDC_CATEGORY, "");
    EnableControl(hwnd, IDC_TAX_ITEM, true);
    EnableControl(hwnd, IDC_NUMBER, true);
    FocusControl(hwnd, IDC_NUMBER);
}

// The item stored: the counter, the balance and the next check follow it.
void CountStoredItem(const CheckRecord& item, bool isCheck) {
    app.nonCheckCounter += 1;
    // Negated because a withdrawal lowers the balance: 10000 cents less an amount of 2500 leaves
    // 7500.
    app.balance = AddCents(app.balance, -item.amount);
    // After check 120 is stored, 121 is passed to SuggestedCheckNumber, and its answer is the
    // number offered next.
    if (isCheck) app.nextCheckNumber = static_cast<SHORT>(SuggestedCheckNumber(item.itemNumber + 1));
    AdvanceNonCheckCounter();
}

void StoreWithdrawal(HWND hwnd, const CheckRecord& item) {
    const bool isCheck = CheckSelected(hwnd);
    const int16_t status = StoreISAM(&app.checkSet, &item);
    // When the store fails, the counters, the payee's total and the control record are all left
    // alone.
    if (status != ISAM_OK) {
        ShowStatus(hwnd, window.statusText, "IO Error occurred during check store");
    } else {
        // A stored item counts whatever happens to its payee's total, so the
        // register and the balance agree; a total that could not be raised
        // is repaired by Rebuild Payee Balances.
        CountStoredItem(item, isCheck);
        if (IsPseudoPayee(item.payee)) {
            ShowStatus(hwnd, window.statusText, isCheck ? "Check Accepted" : "Withdrawal Accepted");
        } else {
            char name[sizeof item.payee];
            CopyText(name, FieldText(item.payee));
            if (const int16_t adjusted = AdjustPaidToDate(name, item.amount); adjusted == ISAM_OK) {
                ShowStatus(hwnd, window.statusText, "Check accepted");
            } else {
                ShowStatusError(hwnd, window.statusText, adjusted);
            }
        }
        // The control record follows every stored item.
        const int16_t saved = SaveRunningValues(true);
        // Success is not reported, so the message about the item or its payee's total stays on
        // view.
        if (saved != ISAM_OK) ShowStatusError(hwnd, window.statusText, saved);
    }

    WinSetDlgItemText(hwnd, IDC_AMOUNT, "");
    // A check's payee, memo and category are cleared for the next one. The other kinds keep
    // theirs, so the same kind can be entered again: their payee field is disabled, and a blank
    // payee would be refused by ValidatePayee.
    if (isCheck) {
        ShowNumber(hwnd, app.nextCheckNumber);
        WinSetDlgItemText(hwnd, IDC_PAYEE, "");
        WinSetDlgItemText(hwnd, IDC_MEMO, "");
        WinSetDlgItemText(hwnd, IDC_CATEGORY, "");
        FocusControl(hwnd, IDC_NUMBER);
    } else {
        ShowNumber(hwnd, kNonCheckBase + app.nonCheckCounter);
        FocusControl(hwnd, IDC_DATE);
    }
    SetButtonCheck(hwnd, IDC_TAX_ITEM, 0);
    SetButtonCheck(hwnd, IDC_CLEAR_ADJUSTMENT, 0);
    RepaintMainWindow();
}

// ValidateWithdrawal returns the id of the first control at fault, which gets the focus; nothing
// is stored in that case.
void AcceptWithdrawal(HWND hwnd) {
    CheckRecord item{};
    const USHORT wrong = ValidateWithdrawal(hwnd, item);
    if (wrong != 0) {
        FocusControl(hwnd, wrong);
        return;
    }
    StoreWithdrawal(hwnd, item);
}

// Nothing on file is touched and the dialog stays open; only the number, the two boxes, the focus
// and the status line change.
void CancelWithdrawal(HWND hwnd) {
    if (CheckSelected(hwnd)) {
        WinSetDlgItemText(hwnd, IDC_NUMBER, "");
        FocusControl(hwnd, IDC_NUMBER);
    } else {
        ShowNumber(hwnd, kNonCheckBase + app.nonCheckCounter);
        FocusControl(hwnd, IDC_DATE);
    }
    SetButtonCheck(hwnd, IDC_TAX_ITEM, 0);
    SetButtonCheck(hwnd, IDC_CLEAR_ADJUSTMENT, 0);
    ShowStatus(hwnd, window.statusText, "Withdrawal Cancelled");
}

// The running values are saved before the three data sets opened by InitWithdrawals are closed.
// The title bar's close button takes this path too.
void ExitWithdrawals(HWND hwnd) {
    SaveRunningValuesAtExit(true);
    CloseISAM(&app.checkSet);
    CloseISAM(&app.payeeSet);
    CloseISAM(&app.categorySet);
    window.windowMenu = NULLHANDLE;
    CloseActivityWindow(hwnd, &AppState::withdrawalWindowOpen);
}

// The field keeps its text when PickPayee returns false.
void SelectPayee(HWND hwnd) {
    char name[kPickedTextSize];
    if (PickPayee(hwnd, name)) WinSetDlgItemText(hwnd, IDC_PAYEE, name);
}

void SelectCategory(HWND hwnd) {
    char letter[kPickedTextSize];
    if (PickCategory(hwnd, letter)) WinSetDlgItemText(hwnd, IDC_CATEGORY, letter);
}

// The seven kinds, the Select items and the two check boxes, whether they
// arrive as commands or as control notifications.
void Dispatch(HWND hwnd, USHORT id) {
    if (const WithdrawalKind* kind = FindKind(id)) {
        SelectKind(hwnd, *kind);
        return;
    }
    switch (id) {
        case IDC_WITHDRAWAL_CHECK: SelectCheck(hwnd); break;
        case IDC_CLEAR_ADJUSTMENT:
        // The new state is worked out from the present one, so one message sets the box and the
        // next clears it.
        case IDC_TAX_ITEM: SetButtonCheck(hwnd, id, !IsButtonChecked(hwnd, id)); break;
        case CMD_SELECT_PAYEE_FOR_CHECK: SelectPayee(hwnd); break;
        case CMD_SELECT_CATEGORY_FOR_WITHDRAWAL: SelectCategory(hwnd); break;
        default: break;
    }
}

MRESULT InitWithdrawals(HWND hwnd) {
    // Nothing is said here of a data set that could not be opened: the first
    // read or store in it fails, and that is shown in the status line.
    static_cast<void>(OpenAccountDataSet(&app.categorySet, app.categoryFileName));
    static_cast<void>(OpenAccountDataSet(&app.payeeSet, app.payeeFileName));
    static_cast<void>(OpenAccountDataSet(&app.checkSet, app.checkFileName));
    window.statusText[0] = '\0';
    WinSetWindowText(hwnd, "Withdrawals");
    AttachWindowMenu(hwnd, IDM_WITHDRAWALS);
    // The handle can be fetched only once AttachWindowMenu has run.
    window.windowMenu = WinWindowFromID(hwnd, FID_MENU);
    SetMenuItemEnabled(window.windowMenu, CMD_SELECT_PAYEE_FOR_CHECK, 0);
    ShowStatus(hwnd, window.statusText, "");
    SetButtonCheck(hwnd, IDC_WITHDRAWAL_ATM, 1);
    // Posted, not called, so the form is filled after initialisation has returned.
    // WithdrawalCommand has no case for this id and passes it to Dispatch, which finds the ATM
    // row. Checking the button above does not fill the form by itself.
    WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(IDC_WITHDRAWAL_ATM), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    return MRFROMLONG(TRUE);
}

MRESULT WithdrawalCommand(HWND hwnd, USHORT command) {
    switch (command) {
        case IDC_OK: AcceptWithdrawal(hwnd); break;
        case IDC_CANCEL: CancelWithdrawal(hwnd); break;
        case IDC_EXIT: ExitWithdrawals(hwnd); break;
        case CMD_TRANSACTION_HELP: ShowHelp(hwnd, kWithdrawalHelpTopic); break;
        default: Dispatch(hwnd, command); break;
    }
    return MRFROMLONG(0);
}

// The check number typed, accepted when it is digits, lies in 1 to 5999 and
// is not stored yet.
USHORT ValidateCheckNumber(HWND hwnd, int* number) {
    char text[5];  // the first 4 characters are read
    WinQueryDlgItemText(hwnd, IDC_NUMBER, sizeof text, text);
    const CheckNumberCheck check = CheckCheckNumber(text, number);
    char key[5];
    // The order of the test matters: the number is turned into a key only when CheckCheckNumber
    // has accepted it.
    if (check != CheckNumberCheck::kOk || !FormatNumberKey(*number, key)) {
        ShowStatus(hwnd, window.statusText, CheckNumberMessage(check));
        return IDC_NUMBER;
    }
    CheckRecord stored;
    const int16_t status = ReadISAM(&app.checkSet, 1, key, &stored);
    if (status == ISAM_OK) {
        ShowStatus(hwnd, window.statusText, "A check with that number already exists");
        return IDC_NUMBER;
    }
    // Not finding the number is the good outcome here. After any other status it is unknown
    // whether the number is taken, so the entry is refused.
    if (status != ISAM_NOT_FOUND) {
        ShowStatusError(hwnd, window.statusText, status);
        return IDC_NUMBER;
    }
    return 0;
}

// The payee typed: a pseudo-payee as it stands, a payee on file, or "MISC"
// taken as ".Misc".
USHORT ValidatePayee(HWND hwnd, char (&payee)[26]) {
    // At most 25 characters are read, as the size includes the terminator.
    WinQueryDlgItemText(hwnd, IDC_PAYEE, sizeof payee, payee);
    if (payee[0] == '\0') {
        ShowStatus(hwnd, window.statusText, "Payee cannot be blank");
        return IDC_PAYEE;
    }
    if (IsPseudoPayee(payee)) return 0;
    if (ReadISAM(&app.payeeSet, 1, payee, &app.payeeRec) == ISAM_OK) return 0;
    // Tried only after the file, so a payee stored under that very name is used as it stands.
    if (IsMiscPayee(payee)) {
        CopyText(payee, kMiscPayee);
        return 0;
    }
    ShowStatus(hwnd, window.statusText, "Payee not on file");
    return IDC_PAYEE;
}

}  // namespace

void ResetWithdrawalForm(HWND hwnd) {
    SetMenuItemEnabled(window.windowMenu, CMD_SELECT_PAYEE_FOR_CHECK, 0);
    EnableControl(hwnd, IDC_PAYEE, false);
    EnableControl(hwnd, IDC_NUMBER, false);
    // Advanced before the number is shown, so the field displays where the counter now stands. The
    // result is not needed here, as ValidateWithdrawal advances again and acts on it.
    AdvanceNonCheckCounter();
    ShowNumber(hwnd, kNonCheckBase + app.nonCheckCounter);
    WinSetDlgItemText(hwnd, IDC_DATE, app.lastDate);
    WinSetDlgItemText(hwnd, IDC_PAYEE, "");
    WinSetDlgItemText(hwnd, IDC_MEMO, "");
    WinSetDlgItemText(hwnd, IDC_CATEGORY, "");
    // Unchecked as well as disabled: ValidateWithdrawal reads this box whatever the kind, so a
    // mark left from a check would pass to the next item.
    SetButtonCheck(hwnd, IDC_TAX_ITEM, 0);
    EnableControl(hwnd, IDC_TAX_ITEM, false);
    SetButtonCheck(hwnd, IDC_CLEAR_ADJUSTMENT, 0);
    EnableControl(hwnd, IDC_CLEAR_ADJUSTMENT, false);
    ShowStatus(hwnd, window.statusText, "");
    FocusControl(hwnd, IDC_DATE);
}

USHORT ValidateWithdrawal(HWND hwnd, CheckRecord& item) {
    item = CheckRecord{};
    int number = 0;
    if (CheckSelected(hwnd)) {
        if (const USHORT wrong = ValidateCheckNumber(hwnd, &number)) return wrong;
    } else {
        // No number is left in the non-check series: nothing can be stored.
        if (!AdvanceNonCheckCounter()) {
            ShowStatus(hwnd, window.statusText, kNoNumbersLeft);
            return IDC_DATE;
        }
        // Shown again because the counter may have moved since the form was filled; the screen and
        // the record then carry the same number.
        ShowNumber(hwnd, kNonCheckBase + app.nonCheckCounter);
        number = kNonCheckBase + app.nonCheckCounter;
    }
    item.itemNumber = static_cast<int16_t>(number);
    if (!FormatNumberKey(number, item.number)) {
        ShowStatus(hwnd, window.statusText, kNoNumbersLeft);
        return IDC_DATE;
    }

    if (const USHORT wrong = ReadNewItemDateAndAmount(hwnd, item, window.statusText)) return wrong;

    char payee[26];
    if (const USHORT wrong = ValidatePayee(hwnd, payee)) return wrong;
    CopyText(item.payee, payee);
    // Runs after the number, date, amount and payee have been put in the item.
    if (!BuildItemKeys(item, number)) {
        ShowStatus(hwnd, window.statusText, kNoNumbersLeft);
        return IDC_DATE;
    }

    ReadItemMemo(hwnd, item);
    if (!ReadItemCategory(hwnd, item, true)) {
        ShowStatus(hwnd, window.statusText, "Category not in table");
        return IDC_CATEGORY;
    }

    item.taxItem = IsButtonChecked(hwnd, IDC_TAX_ITEM) ? 1 : 0;
    item.voided = 0;
    // Marks the item as a debit; the sign is applied to the balance in CountStoredItem, not to the
    // stored amount.
    item.isCredit = 0;
    // Both the kind and the box must agree: a service charge with the box checked is stored as
    // cleared, while an ATM withdrawal is stored as uncleared whatever the box says.
    const bool clearable =
        IsButtonChecked(hwnd, IDC_WITHDRAWAL_ADJUSTMENT) || IsButtonChecked(hwnd, IDC_WITHDRAWAL_SERVICE_CHARGE);
    item.cleared = (clearable && IsButtonChecked(hwnd, IDC_CLEAR_ADJUSTMENT)) ? 1 : 0;
    return 0;
}

MRESULT EXPENTRY WITHDRAWALWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: return InitWithdrawals(hwnd);
        case WM_COMMAND: return WithdrawalCommand(hwnd, SHORT1FROMMP(mp1));
        case WM_CLOSE:  // the title bar's close button and Alt+F4: what Exit does
            return WithdrawalCommand(hwnd, IDC_EXIT);
        case WM_HELP:  // F1
            return WithdrawalCommand(hwnd, CMD_TRANSACTION_HELP);
        case WM_CONTROL: Dispatch(hwnd, SHORT1FROMMP(mp1)); return MRFROMLONG(0);
        case WM_DESTROY:
            ActivityWindowDestroyed(&AppState::withdrawalWindow);
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
        default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}
