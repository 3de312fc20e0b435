/*
 * Adds to a payee's paid-to-date total on file and wraps the messages that read and set check
 * buttons and menu items.
 */
#include "shell/dialog_utils.h"

#include "shell/app_state.h"

// The payee is read into app.payeeRec and rewritten from there; a failed read writes nothing and
// leaves its status in app.isamStatus.
void AdjustPaidToDate(const char* name, double amount) {
    char key[sizeof app.payeeRec.payeeName];
    CopyText(key, name);
    app.isamStatus = ReadISAM(&app.payeeSet, 1, key, &app.payeeRec);
    if (app.isamStatus != ISAM_OK) return;
    app.payeeRec.paidToDate = AddCents(app.payeeRec.paidToDate, amount);
    app.isamStatus = ModifyISAM(&app.payeeSet, &app.payeeRec);
}

int IsButtonChecked(HWND dialog, ULONG id) {
    return SHORT1FROMMR(WinSendDlgItemMsg(dialog, id, BM_QUERYCHECK, MPVOID, MPVOID)) == 1 ? 1 : 0;
}

void SetButtonCheck(HWND dialog, ULONG id, int checked) {
    WinSendDlgItemMsg(dialog, id, BM_SETCHECK, MPFROMSHORT(checked ? 1 : 0), MPVOID);
}

void SetMenuItemEnabled(HWND menu, ULONG id, int enabled) {
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE), MPFROM2SHORT(MIA_DISABLED, enabled ? 0 : MIA_DISABLED));
}
