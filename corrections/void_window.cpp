/*
 * Voids, un-voids or deletes a stored item found by its number, and takes its effect out of the
 * running balance and the payee's total or puts it back. The first press of the main button
 * retrieves the item, the second acts on it, and the button's text follows the choice. Before
 * acting, the item is read again from the open check set, its record is rewritten or deleted, and
 * the totals move only if that succeeded. Voiding keeps the record with its flags set, whereas
 * deleting removes it.
 */
#include "corrections/void_window.h"

#include <cstdio>
#include <string>

#include "appcore/activity_windows.h"
#include "appcore/app_state.h"
#include "appcore/dialog_utils.h"
#include "appcore/help_dialog.h"
#include "appcore/running_values.h"
#include "corrections/item_lookup.h"
#include "resources/resource.h"

namespace {

const SHORT kVoidHelpTopic = 35;

enum class Mode { kAwaitingNumber, kItemShown };

// What the Void/Delete Items window keeps while it is open.
struct VoidWindow {
    Mode mode = Mode::kAwaitingNumber;
    // How the item stood when it was retrieved. It picks the button's text and tells a first
    // voiding from an un-void that was not confirmed.
    bool itemWasVoid = false;
    char statusText[81]{};
    int16_t openStatus = ISAM_OK;  // a data set that could not be opened
};

VoidWindow window;

// Emptied together by ResetForm and locked together by ShowItem.
const ULONG kItemFields[] = {IDC_NUMBER, IDC_DATE, IDC_PAYEE, IDC_AMOUNT, IDC_MEMO, IDC_CATEGORY};

// Sets the mode too, so a caller needs no step of its own to get back to awaiting a number. The
// status line is not touched, which keeps the outcome message on view.
void ResetForm(HWND hwnd) {
    for (ULONG id : kItemFields) WinSetDlgItemText(hwnd, id, "");
    WinSetDlgItemText(hwnd, IDC_TAX_ITEM, "");
    for (ULONG id :
         {IDC_CANCEL, IDC_PAYEE, IDC_DATE, IDC_AMOUNT, IDC_MEMO, IDC_CATEGORY, IDC_UNVOID, IDC_DELETE_ITEM}) {
        EnableControl(hwnd, id, false);
    }
    SetButtonCheck(hwnd, IDC_UNVOID, 0);
    SetButtonCheck(hwnd, IDC_DELETE_ITEM, 0);
    WinSetDlgItemText(hwnd, IDC_RETRIEVE, "Retrieve");
    EnableControl(hwnd, IDC_RETRIEVE, true);
    EnableControl(hwnd, IDC_NUMBER, true);
    // The field has to be enabled before it is given the focus.
    FocusControl(hwnd, IDC_NUMBER);
    window.mode = Mode::kAwaitingNumber;
}

// The text the retrieval gave button 105.
const char* ActionText() { return window.itemWasVoid ? "Un-Void" : "Void"; }

void ShowItem(HWND hwnd, const CheckRecord& item) {
    WinSetDlgItemShort(hwnd, IDC_NUMBER, static_cast<USHORT>(item.itemNumber), FALSE);
    WinSetDlgItemText(hwnd, IDC_DATE, std::string(FieldText(item.date)).c_str());
    WinSetDlgItemText(hwnd, IDC_PAYEE, std::string(FieldText(item.payee)).c_str());
    char amount[32];
    std::snprintf(amount, sizeof amount, "%8.2f", item.amount);
    WinSetDlgItemText(hwnd, IDC_AMOUNT, amount);
    WinSetDlgItemText(hwnd, IDC_MEMO, std::string(FieldText(item.memo)).c_str());
    const char category[2] = {item.category, '\0'};
    WinSetDlgItemText(hwnd, IDC_CATEGORY, category);
    WinSetDlgItemText(hwnd, IDC_TAX_ITEM, item.taxItem == 1 ? "Tax Item" : "");
    // Nothing here can be edited, and locking the number makes sure Act finds the item that is on
    // view.
    for (ULONG id : kItemFields) EnableControl(hwnd, id, false);
    SetButtonCheck(hwnd, IDC_DELETE_ITEM, 0);
    EnableControl(hwnd, IDC_DELETE_ITEM, true);
    EnableControl(hwnd, IDC_CANCEL, true);
}

void Retrieve(HWND hwnd) {
    int number = 0;
    CheckRecord item{};
    if (!RetrieveItem(hwnd, IDC_NUMBER, &number, &item)) {
        // An opening failure is reported in place of "not found", since the lookup could not have
        // worked.
        if (window.openStatus != ISAM_OK) {
            ShowStatusError(hwnd, window.statusText, window.openStatus);
        } else {
            ShowStatus(hwnd, window.statusText, "Number was not found");
        }
        ResetForm(hwnd);
        return;
    }
    ShowStatus(hwnd, window.statusText, "");
    ShowItem(hwnd, item);
    // Must be set before ActionText is called below, which reads it.
    window.itemWasVoid = item.voided != 0;
    SetButtonCheck(hwnd, IDC_UNVOID, 0);
    // The box is usable just for a void item and starts unticked, so un-voiding takes a tick as
    // well as the button.
    EnableControl(hwnd, IDC_UNVOID, window.itemWasVoid);
    WinSetDlgItemText(hwnd, IDC_RETRIEVE, ActionText());
    EnableControl(hwnd, IDC_RETRIEVE, true);
    FocusControl(hwnd, IDC_RETRIEVE);
    window.mode = Mode::kItemShown;
}

// Applies SIGN times the item's effect to the balance and its payee's total,
// and writes the balance into the control record. Returns the status of that
// write, or else of the payee's rewrite: a total that could not follow is
// said rather than passed over (a payee not on file is left alone).
int16_t ApplyEffect(const CheckRecord& item, int sign) {
    app.balance = AddCents(app.balance, sign * BalanceEffect(item));
    char payee[sizeof item.payee];
    CopyText(payee, FieldText(item.payee));
    int16_t payeeStatus = ISAM_OK;
    if (!IsPseudoPayee(payee)) {
        // The payee's total moves by the plain amount: voiding an item of 40.00 passes -40.00,
        // un-voiding it +40.00.
        const int16_t adjusted = AdjustPaidToDate(payee, sign * item.amount);
        if (adjusted != ISAM_NOT_FOUND) payeeStatus = adjusted;
    }
    const int16_t saved = SaveRunningValues(false);
    // A failed save of the balance outranks a payee total that could not follow.
    return saved != ISAM_OK ? saved : payeeStatus;
}

void DeleteItem(HWND hwnd, const CheckRecord& item) {
    // The totals are adjusted after the record is gone, so a failed delete leaves them as they
    // were.
    const int16_t status = DeleteISAM(&app.checkSet, &item);
    if (status != ISAM_OK) {
        ShowStatusError(hwnd, window.statusText, status);
    } else {
        // A void item's effect is out already.
        const int16_t saved = item.voided == 0 ? ApplyEffect(item, -1) : int16_t{ISAM_OK};
        ShowOutcome(hwnd, window.statusText, saved, "Item was deleted");
    }
    SetButtonCheck(hwnd, IDC_DELETE_ITEM, 0);
    RepaintMainWindow();
    ResetForm(hwnd);
}

// Works on its own copy of the item. There are three cases: box ticked, un-void; item not void at
// retrieval, void it; item void but box unticked, write it back with its flags unchanged and say
// so.
void VoidOrUnvoid(HWND hwnd, CheckRecord item) {
    const bool unvoid = IsButtonChecked(hwnd, IDC_UNVOID) != 0;
    if (unvoid) {
        item.voided = 0;
        // An item brought back counts as open, even if it was cleared before it was voided.
        item.cleared = 0;
    } else if (!window.itemWasVoid) {
        item.voided = 1;
        // A voided item is marked cleared as well.
        item.cleared = 1;
    }
    const int16_t status = ModifyISAM(&app.checkSet, &item);
    if (status != ISAM_OK) {
        ShowStatusError(hwnd, window.statusText, status);
        ResetForm(hwnd);
        return;
    }
    if (unvoid) {
        // The effect goes back in with +1 here and comes out with -1 below; the middle case moves
        // no total, because a void item's effect is out already.
        ShowOutcome(hwnd, window.statusText, ApplyEffect(item, +1), "Check was un-voided");
    } else if (window.itemWasVoid) {
        ShowStatus(hwnd, window.statusText, "Check un-void NOT verified");
    } else {
        ShowOutcome(hwnd, window.statusText, ApplyEffect(item, -1), "Check was voided");
    }
    SetButtonCheck(hwnd, IDC_UNVOID, 0);
    RepaintMainWindow();
    ResetForm(hwnd);
}

void Act(HWND hwnd) {
    // The stored record becomes the current one and gives fresh values; an
    // item deleted meanwhile is left alone.
    int number = 0;
    CheckRecord item{};
    if (!RetrieveItem(hwnd, IDC_NUMBER, &number, &item)) {
        ShowStatus(hwnd, window.statusText, "Number was not found");
        ResetForm(hwnd);
        return;
    }
    // The delete box is looked at first, so it wins when the un-void box is ticked too.
    if (IsButtonChecked(hwnd, IDC_DELETE_ITEM)) {
        DeleteItem(hwnd, item);
    } else {
        VoidOrUnvoid(hwnd, item);
    }
}

void ExitVoidWindow(HWND hwnd) {
    // Saving comes before the sets are closed, and is skipped if one of them did not open.
    if (window.openStatus == ISAM_OK) SaveRunningValuesAtExit(false);
    CloseISAM(&app.checkSet);
    CloseISAM(&app.payeeSet);
    CloseISAM(&app.categorySet);
    CloseActivityWindow(hwnd, &AppState::voidWindowOpen);
}

MRESULT InitVoidWindow(HWND hwnd) {
    const int16_t categoryStatus = OpenAccountDataSet(&app.categorySet, app.categoryFileName);
    const int16_t payeeStatus = OpenAccountDataSet(&app.payeeSet, app.payeeFileName);
    const int16_t checkStatus = OpenAccountDataSet(&app.checkSet, app.checkFileName);
    // One status stands for three opens: the check set's failure is preferred, then the payee
    // set's, then the category set's.
    window.openStatus = checkStatus != ISAM_OK ? checkStatus : payeeStatus != ISAM_OK ? payeeStatus : categoryStatus;
    window.statusText[0] = '\0';
    WinSetWindowText(hwnd, "Void Checks");
    AttachWindowMenu(hwnd, IDM_FILE_HELP);
    if (window.openStatus != ISAM_OK) {
        ShowStatusError(hwnd, window.statusText, window.openStatus);
    } else {
        ShowStatus(hwnd, window.statusText, "");
    }
    ResetForm(hwnd);
    return MRFROMLONG(TRUE);
}

MRESULT VoidCommand(HWND hwnd, USHORT command) {
    switch (command) {
        case IDC_RETRIEVE:
            if (window.mode == Mode::kAwaitingNumber) {
                Retrieve(hwnd);
            } else {
                Act(hwnd);
            }
            break;
        case IDC_CANCEL:
            // With no item on view there is nothing to cancel, and the status line keeps its
            // message.
            if (window.mode == Mode::kItemShown) {
                ShowStatus(hwnd, window.statusText, "Check void was cancelled");
                ResetForm(hwnd);
            }
            break;
        case IDC_EXIT: ExitVoidWindow(hwnd); break;
        case CMD_TRANSACTION_HELP: ShowHelp(hwnd, kVoidHelpTopic); break;
        default: break;
    }
    return MRFROMLONG(0);
}

MRESULT VoidControl(HWND hwnd, USHORT id) {
    if (id == IDC_UNVOID) {
        SetButtonCheck(hwnd, id, !IsButtonChecked(hwnd, id));
    } else if (id == IDC_DELETE_ITEM) {
        // The button's text follows the box, so it names what a press will do; taking the tick
        // away brings back Void or Un-Void.
        const bool nowChecked = !IsButtonChecked(hwnd, id);
        SetButtonCheck(hwnd, id, nowChecked);
        WinSetDlgItemText(hwnd, IDC_RETRIEVE, nowChecked ? "Delete" : ActionText());
    }
    return MRFROMLONG(0);
}

}  // namespace

MRESULT EXPENTRY VOIDWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: return InitVoidWindow(hwnd);
        case WM_COMMAND: return VoidCommand(hwnd, SHORT1FROMMP(mp1));
        case WM_CLOSE:  // the title bar's close button and Alt+F4: what Exit does
            return VoidCommand(hwnd, IDC_EXIT);
        case WM_HELP:  // F1
            return VoidCommand(hwnd, CMD_TRANSACTION_HELP);
        case WM_CONTROL: return VoidControl(hwnd, SHORT1FROMMP(mp1));
        case WM_DESTROY: ActivityWindowDestroyed(&AppState::voidWindow); return WinDefDlgProc(hwnd, msg, mp1, mp2);
        default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}
