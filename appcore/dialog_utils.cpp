/*
 * Posts amounts to payee totals and wraps the messages that read or set buttons and menu items.
 */
#include "appcore/dialog_utils.h"

#include "appcore/app_state.h"

int16_t AdjustPaidToDate(const char* name, double amount) {
    char key[sizeof app.payeeRec.payeeName];
    CopyText(key, name);
    // The read replaces the shared payeeRec, and the sum is written back from there.
    const int16_t status = ReadISAM(&app.payeeSet, 1, key, &app.payeeRec);
    if (status != ISAM_OK) return status;
    app.payeeRec.paidToDate = AddCents(app.payeeRec.paidToDate, amount);
    return ModifyISAM(&app.payeeSet, &app.payeeRec);
}

int IsButtonChecked(HWND dialog, ULONG id) {
    return SHORT1FROMMR(WinSendDlgItemMsg(dialog, id, BM_QUERYCHECK, MPVOID, MPVOID)) == 1 ? 1 : 0;
}

void SetButtonCheck(HWND dialog, ULONG id, int checked) {
    WinSendDlgItemMsg(dialog, id, BM_SETCHECK, MPFROMSHORT(checked ? 1 : 0), MPVOID);
}

void SetMenuItemEnabled(HWND menu, ULONG id, int enabled) {
    // The first MIA_DISABLED is the mask, so other attributes keep their state.
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE), MPFROM2SHORT(MIA_DISABLED, enabled ? 0 : MIA_DISABLED));
}
