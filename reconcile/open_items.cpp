/*
 * Moves the shared walk on to the next open item and hands it either to the dialog's fields or to
 * the balancing sums. The walk and its record live in app.checkSet and app.checkRec, so a caller
 * must read one record on before searching again, or the same item is found twice.
 */
#include "reconcile/open_items.h"

#include <cstdio>
#include <string>

#include "appcore/app_state.h"
#include "reconcile/balance_window.h"
#include "reconcile/balancing.h"
#include "reconcile/item_walk.h"
#include "resources/resource.h"

namespace {

void ShowItem(HWND window, const CheckRecord& item) {
    char text[40];
    std::snprintf(text, sizeof text, "%-4d", item.itemNumber);
    WinSetDlgItemText(window, IDC_NUMBER, text);
    WinSetDlgItemText(window, IDC_DATE, std::string(FieldText(item.date)).c_str());
    WinSetDlgItemText(window, IDC_PAYEE, std::string(FieldText(item.payee)).c_str());
    std::snprintf(text, sizeof text, "%8.2f", item.amount);
    WinSetDlgItemText(window, IDC_AMOUNT, text);
    WinSetDlgItemText(window, IDC_MEMO, std::string(FieldText(item.memo)).c_str());
    const char category[2] = {item.category, '\0'};
    WinSetDlgItemText(window, IDC_CATEGORY, category);
    WinSetDlgItemText(window, IDC_TAX_ITEM, item.taxItem == 1 ? "Tax Item" : "");
}

}  // namespace

bool FindNextOpenItem(HWND window, SHORT mode, int16_t lastRead) {
    WinSetPointer(HWND_DESKTOP, app.waitPointer);
    // A lastRead other than ISAM_OK ends the search here without another read.
    if (SkipClearedItems(&app.checkSet, &app.checkRec, lastRead) != ISAM_OK) {
        WinSetPointer(HWND_DESKTOP, app.arrowPointer);
        return false;
    }
    if (mode == kShowOpenItem) {
        ShowItem(window, app.checkRec);
        WinSetPointer(HWND_DESKTOP, app.arrowPointer);
    } else {
        // This branch leaves the wait pointer set; the search that finds nothing more puts the
        // arrow back.
        AccountOpenItem(Balancing(), app.checkRec);
    }
    return true;
}
