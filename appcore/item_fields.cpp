#include "appcore/item_fields.h"

#include <cctype>

#include "appcore/activity_windows.h"
#include "appcore/app_state.h"
#include "appcore/category_check.h"
#include "appcore/dialog_utils.h"
#include "appcore/entry_rules.h"
#include "resources/resource.h"

bool ReadItemDate(HWND hwnd, CheckRecord& item) {
    // "mm/dd/yyyy" at the most.
    char typed[kTypedDateWidth + 1];
    WinQueryDlgItemText(hwnd, IDC_DATE, sizeof typed, typed);
    char date[sizeof item.date];
    if (!NormalizeDate(typed, date)) return false;
    CopyText(item.date, date);
    // The field shows the date as it is stored.
    WinSetDlgItemText(hwnd, IDC_DATE, date);
    return true;
}

void ReadItemMemo(HWND hwnd, CheckRecord& item) {
    char memo[26];
    WinQueryDlgItemText(hwnd, IDC_MEMO, sizeof memo, memo);
    CopyText(item.memo, memo);
}

bool ReadItemCategory(HWND hwnd, CheckRecord& item, bool showBack) {
    char category[2];
    WinQueryDlgItemText(hwnd, IDC_CATEGORY, sizeof category, category);
    category[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(category[0])));
    item.category = category[0];
    if (showBack) WinSetDlgItemText(hwnd, IDC_CATEGORY, category);
    return CategoryIsValid(category[0]);
}

USHORT ReadNewItemDateAndAmount(HWND hwnd, CheckRecord& item, char (&status)[81]) {
    if (!ReadItemDate(hwnd, item)) {
        ShowStatus(hwnd, status, "An invalid date was entered");
        return IDC_DATE;
    }
    CopyText(app.lastDate, FieldText(item.date));

    char amountText[9];  // the first 8 characters are read
    WinQueryDlgItemText(hwnd, IDC_AMOUNT, sizeof amountText, amountText);
    // Read into a double of its own: the record is packed, so a pointer to
    // its amount would not be aligned for a double.
    double amount = 0.0;
    const AmountCheck check = CheckAmount(amountText, &amount);
    item.amount = amount;
    if (check != AmountCheck::kOk) {
        ShowStatus(hwnd, status, AmountMessage(check));
        return IDC_AMOUNT;
    }
    return 0;
}
