/*
 * Lets the user fetch a stored item by number, change it in a form and write it back, carrying a
 * changed amount into the running balance and the payee's total. One button drives both steps: it
 * retrieves while a number is awaited and modifies once an item is shown. The state between
 * messages lives in one static structure, while the three data sets belong to the application
 * state, opened when the dialog starts and closed on exit. Emptying the form does not change the
 * mode, so code that leaves a shown item must set the mode as well.
 */
#include "corrections/correction_window.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "appcore/activity_windows.h"
#include "appcore/app_state.h"
#include "appcore/dialog_utils.h"
#include "appcore/entry_rules.h"
#include "appcore/help_dialog.h"
#include "appcore/item_fields.h"
#include "appcore/running_values.h"
#include "corrections/item_lookup.h"
#include "resources/resource.h"

namespace {

const SHORT kCorrectionHelpTopic = 30;

// Decides what a press of the Retrieve button does, and whether Cancel has anything to cancel.
enum class Mode { kAwaitingNumber, kItemShown };

// What the Data Corrections window keeps while it is open.
struct CorrectionWindow {
    Mode mode = Mode::kAwaitingNumber;
    char statusText[81]{};
    HWND windowMenu = NULLHANDLE;  // this window's own copy of its menu
    int16_t openStatus = ISAM_OK;  // a data set that could not be opened
};

// Outlives the dialog, so InitCorrections sets all its fields again at each opening.
CorrectionWindow window;

void Retrieve(HWND hwnd) {
    // Room for four digits and the ending zero. The text is read here just to tell an empty field
    // from a number that is not on file; RetrieveItem reads the field again.
    char text[5];
    WinQueryDlgItemText(hwnd, IDC_NUMBER, sizeof text, text);
    if (text[0] == '\0') {
        ShowStatus(hwnd, window.statusText, "Number must be entered");
        ResetCorrectionForm(hwnd);
        return;
    }
    int number = 0;
    CheckRecord item{};
    if (!RetrieveItem(hwnd, IDC_NUMBER, &number, &item)) {
        // When a data set did not open, a failed lookup says nothing about the number, so the
        // opening error is shown instead.
        if (window.openStatus != ISAM_OK) {
            ShowStatusError(hwnd, window.statusText, window.openStatus);
        } else {
            ShowStatus(hwnd, window.statusText, "Number was not found");
        }
        ResetCorrectionForm(hwnd);
        return;
    }
    ShowCorrectionItem(hwnd, item);
    WinSetDlgItemText(hwnd, IDC_RETRIEVE, "Modify");
    EnableControl(hwnd, IDC_RETRIEVE, true);
    ShowStatus(hwnd, window.statusText, " ");
    window.mode = Mode::kItemShown;
}

// Fills ITEM (the stored item) from the form; OLDAMOUNT gets its stored
// amount. 0, or the control to correct (its message shown; ITEM is not to be
// written then).
USHORT ReadCorrection(HWND hwnd, CheckRecord& item, double* oldAmount) {
    // The checks run in the order date, category, amount, and the first failure returns. ITEM may
    // hold some of the new values by then, which does no harm as long as the caller drops it.
    if (!ReadItemDate(hwnd, item)) {
        ShowStatus(hwnd, window.statusText, "An invalid date was entered");
        return IDC_DATE;
    }

    ReadItemMemo(hwnd, item);
    // The field keeps the letter as typed.
    if (!ReadItemCategory(hwnd, item, false)) {
        ShowStatus(hwnd, window.statusText, "Category not in table");
        return IDC_CATEGORY;
    }

    // The box can take the cleared mark away but not set it: left unticked, the stored mark stays
    // as it is.
    if (IsButtonChecked(hwnd, IDC_UNCLEAR)) item.cleared = 0;
    item.taxItem = IsButtonChecked(hwnd, IDC_TAX_ITEM) ? 1 : 0;

    *oldAmount = item.amount;
    char amountText[10];  // the first 9 characters are read
    WinQueryDlgItemText(hwnd, IDC_AMOUNT, sizeof amountText, amountText);
    // Parsed into a local, so the item keeps its stored amount unless the text passes the check.
    double amount = 0.0;
    const AmountCheck check = CheckCorrectedAmount(amountText, &amount);
    if (check != AmountCheck::kOk) {
        ShowStatus(hwnd, window.statusText, AmountMessage(check));
        return IDC_AMOUNT;
    }
    item.amount = amount;
    return 0;
}

void Modify(HWND hwnd) {
    // The correction starts from the stored item, read again so that it is
    // the record the rewrite replaces; an item deleted meanwhile is not
    // written back.
    int number = 0;
    CheckRecord item{};
    if (!RetrieveItem(hwnd, IDC_NUMBER, &number, &item)) {
        ShowStatus(hwnd, window.statusText, "Number was not found");
        ResetCorrectionForm(hwnd);
        window.mode = Mode::kAwaitingNumber;
        return;
    }
    double oldAmount = 0.0;
    // Any control id other than 0 means a refusal. The mode stays at kItemShown and the form keeps
    // what was typed, so the user can correct the field and press Modify again.
    if (const USHORT wrong = ReadCorrection(hwnd, item, &oldAmount)) {
        FocusControl(hwnd, wrong);
        return;
    }
    // The record is written before any total moves, so a failed rewrite leaves the balance and the
    // payee's total alone.
    const int16_t status = ModifyISAM(&app.checkSet, &item);
    if (status != ISAM_OK) {
        ShowStatusError(hwnd, window.statusText, status);
    } else {
        ShowStatus(hwnd, window.statusText, "Data was corrected");
        // A voided item counts in no total: its amount may be corrected, but
        // neither the balance nor its payee's total moves.
        if (item.voided == 0) {
            // For a debit corrected from 50.00 to 45.00 the balance rises by 5.00, while the
            // payee's total below changes by 45.00 - 50.00 = -5.00.
            app.balance =
                AddCents(app.balance, CorrectionBalanceChange(item.isCredit != 0, false, oldAmount, item.amount));
            char payee[sizeof item.payee];
            CopyText(payee, FieldText(item.payee));
            // A payee total that could not be rewritten is said rather than
            // passed over, so that the user knows to rebuild the totals (a
            // payee not on file is left alone, as before).
            if (!IsPseudoPayee(payee)) {
                const int16_t adjusted = AdjustPaidToDate(payee, item.amount - oldAmount);
                if (adjusted != ISAM_OK && adjusted != ISAM_NOT_FOUND)
                    ShowStatusError(hwnd, window.statusText, adjusted);
            }
            // Saved even when the payee's total failed. If both fail, this later message replaces
            // the payee's.
            const int16_t saved = SaveRunningValues(false);
            if (saved != ISAM_OK) ShowStatusError(hwnd, window.statusText, saved);
        }
    }
    RepaintMainWindow();
    ResetCorrectionForm(hwnd);
    window.mode = Mode::kAwaitingNumber;
}

void PressRetrieveButton(HWND hwnd) {
    if (window.mode == Mode::kAwaitingNumber) {
        Retrieve(hwnd);
    } else {
        Modify(hwnd);
    }
}

// Nothing has to be undone: the stored record is not touched before Modify.
void CancelCorrection(HWND hwnd) {
    ShowStatus(hwnd, window.statusText, "Data correction was cancelled");
    ResetCorrectionForm(hwnd);
    window.mode = Mode::kAwaitingNumber;
}

void ExitCorrections(HWND hwnd) {
    // The running values are saved while the sets are still open, and not at all when one of them
    // failed to open.
    if (window.openStatus == ISAM_OK) SaveRunningValuesAtExit(false);
    CloseISAM(&app.checkSet);
    CloseISAM(&app.payeeSet);
    CloseISAM(&app.categorySet);
    window.windowMenu = NULLHANDLE;
    CloseActivityWindow(hwnd, &AppState::correctWindowOpen);
}

// Fills the field only; the letter is checked with the others when Modify is pressed. Without a
// pick the field keeps its text.
void SelectCategory(HWND hwnd) {
    char letter[kPickedTextSize];
    if (PickCategory(hwnd, letter)) WinSetDlgItemText(hwnd, IDC_CATEGORY, letter);
}

MRESULT InitCorrections(HWND hwnd) {
    const int16_t categoryStatus = OpenAccountDataSet(&app.categorySet, app.categoryFileName);
    const int16_t payeeStatus = OpenAccountDataSet(&app.payeeSet, app.payeeFileName);
    const int16_t checkStatus = OpenAccountDataSet(&app.checkSet, app.checkFileName);
    // All three opens are tried, but one status is kept: the check set's failure comes first, then
    // the category set's, then the payee set's.
    window.openStatus = checkStatus != ISAM_OK ? checkStatus : categoryStatus != ISAM_OK ? categoryStatus : payeeStatus;
    window.statusText[0] = '\0';
    WinSetWindowText(hwnd, "Data Corrections");
    AttachWindowMenu(hwnd, IDM_CORRECTIONS);
    // The menu must be attached before its handle can be asked for, and ResetCorrectionForm below
    // needs the handle to grey the category command.
    window.windowMenu = WinWindowFromID(hwnd, FID_MENU);
    SetMenuItemEnabled(window.windowMenu, CMD_SELECT_CATEGORY_FOR_CORRECTION, 0);
    if (window.openStatus != ISAM_OK) {
        ShowStatusError(hwnd, window.statusText, window.openStatus);
    } else {
        ShowStatus(hwnd, window.statusText, "");
    }
    ResetCorrectionForm(hwnd);
    window.mode = Mode::kAwaitingNumber;
    // TRUE tells Presentation Manager that the focus was set here, so it stays on the number
    // field.
    return MRFROMLONG(TRUE);
}

MRESULT CorrectionCommand(HWND hwnd, USHORT command) {
    switch (command) {
        case IDC_RETRIEVE: PressRetrieveButton(hwnd); break;
        case IDC_CANCEL:
            if (window.mode == Mode::kItemShown) CancelCorrection(hwnd);
            break;
        case IDC_EXIT: ExitCorrections(hwnd); break;
        case CMD_TRANSACTION_HELP: ShowHelp(hwnd, kCorrectionHelpTopic); break;
        case CMD_SELECT_CATEGORY_FOR_CORRECTION: SelectCategory(hwnd); break;
        default: break;
    }
    return MRFROMLONG(0);
}

// The two boxes are flipped by hand, so a notification from either one reverses its mark.
MRESULT CorrectionControl(HWND hwnd, USHORT id) {
    if (id == IDC_UNCLEAR || id == IDC_TAX_ITEM) SetButtonCheck(hwnd, id, !IsButtonChecked(hwnd, id));
    return MRFROMLONG(0);
}

}  // namespace

// A debit raised from 80.00 to 100.00 gives 80 - 100 = -20.00; the same change to a credit gives
// +20.00.
double CorrectionBalanceChange(bool isCredit, bool voided, double oldAmount, double newAmount) {
    if (voided) return 0.0;
    return isCredit ? newAmount - oldAmount : oldAmount - newAmount;
}

// Leaves the status line alone, so a message shown just before the call stays readable.
void ResetCorrectionForm(HWND hwnd) {
    for (ULONG id : {IDC_NUMBER, IDC_DATE, IDC_PAYEE, IDC_AMOUNT, IDC_MEMO, IDC_CATEGORY}) {
        WinSetDlgItemText(hwnd, id, "");
    }
    SetButtonCheck(hwnd, IDC_UNCLEAR, 0);
    SetButtonCheck(hwnd, IDC_TAX_ITEM, 0);
    for (ULONG id : {IDC_CANCEL, IDC_PAYEE, IDC_DATE, IDC_AMOUNT, IDC_MEMO, IDC_CATEGORY, IDC_UNCLEAR, IDC_TAX_ITEM}) {
        EnableControl(hwnd, id, false);
    }
    SetMenuItemEnabled(window.windowMenu, CMD_SELECT_CATEGORY_FOR_CORRECTION, 0);
    WinSetDlgItemText(hwnd, IDC_RETRIEVE, "Retrieve");
    EnableControl(hwnd, IDC_RETRIEVE, true);
    EnableControl(hwnd, IDC_NUMBER, true);
    FocusControl(hwnd, IDC_NUMBER);
}

void ShowCorrectionItem(HWND hwnd, const CheckRecord& item) {
    WinSetDlgItemShort(hwnd, IDC_NUMBER, static_cast<USHORT>(item.itemNumber), FALSE);
    WinSetDlgItemText(hwnd, IDC_DATE, std::string(FieldText(item.date)).c_str());
    WinSetDlgItemText(hwnd, IDC_PAYEE, std::string(FieldText(item.payee)).c_str());
    char amount[32];
    // Nine places match the nine characters ReadCorrection takes back: 12.5 is shown as 12.50 with
    // four blanks before it.
    std::snprintf(amount, sizeof amount, "%9.2f", item.amount);
    WinSetDlgItemText(hwnd, IDC_AMOUNT, amount);
    WinSetDlgItemText(hwnd, IDC_MEMO, std::string(FieldText(item.memo)).c_str());
    const char category[2] = {item.category, '\0'};
    WinSetDlgItemText(hwnd, IDC_CATEGORY, category);
    EnableControl(hwnd, IDC_MEMO, true);
    EnableControl(hwnd, IDC_CATEGORY, true);
    EnableControl(hwnd, IDC_AMOUNT, true);
    EnableControl(hwnd, IDC_PAYEE, false);
    // Un-clearing is offered just for an item that is cleared.
    EnableControl(hwnd, IDC_UNCLEAR, item.cleared != 0);
    SetButtonCheck(hwnd, IDC_TAX_ITEM, item.taxItem == 1);
    // From kNonCheckBase on the box is locked but still shows the stored flag, which Modify then
    // reads back.
    EnableControl(hwnd, IDC_TAX_ITEM, item.itemNumber < kNonCheckBase);
    SetMenuItemEnabled(window.windowMenu, CMD_SELECT_CATEGORY_FOR_CORRECTION, 1);
    EnableControl(hwnd, IDC_CANCEL, true);
    // With the number locked, Modify reads the same item again that is on the form.
    EnableControl(hwnd, IDC_NUMBER, false);
    EnableControl(hwnd, IDC_DATE, true);
    FocusControl(hwnd, IDC_DATE);
}

MRESULT EXPENTRY CORRECTWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: return InitCorrections(hwnd);
        case WM_COMMAND: return CorrectionCommand(hwnd, SHORT1FROMMP(mp1));
        case WM_CLOSE:  // the title bar's close button and Alt+F4: what Exit does
            return CorrectionCommand(hwnd, IDC_EXIT);
        case WM_HELP:  // F1
            return CorrectionCommand(hwnd, CMD_TRANSACTION_HELP);
        case WM_CONTROL: return CorrectionControl(hwnd, SHORT1FROMMP(mp1));
        case WM_DESTROY: ActivityWindowDestroyed(&AppState::correctWindow); return WinDefDlgProc(hwnd, msg, mp1, mp2);
        default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}
