#include "corrections/item_lookup.h"

#include "appcore/app_state.h"
#include "appcore/entry_rules.h"

bool RetrieveItem(HWND hwnd, ULONG id, int* number, CheckRecord* item) {
    char text[5];
    WinQueryDlgItemText(hwnd, id, sizeof text, text);
    // Text that holds no number reads as 0, which no item carries.
    *number = ParseCheckNumber(text);
    char key[5];
    if (*number <= 0 || !FormatNumberKey(*number, key)) return false;
    return ReadISAM(&app.checkSet, 1, key, item) == ISAM_OK;
}
