// The reconciliation windows: Clear Checks and Bal Bank Stmt.
#include "resources/catalog.h"
#include "resources/template_kit.h"

namespace pennant_resources {

// Clear Checks only shows the item on hand: its fields are disabled, and the
// buttons clear it or pass it by.
const DLGTEMPLATEDEF& ClearChecksTemplate()
{
    static const DLGITEMDEF items[] = {
        RightLabel("Number:", 13, 70, 38, 8),
        ShownEntry(IDC_NUMBER, 56, 70, 22, 8),
        RightLabel("Date:", 205, 72, 24, 8),
        ShownEntry(IDC_DATE, 234, 72, 37, 8),
        RightLabel("Payee:", 21, 57, 30, 7),
        ShownEntry(IDC_PAYEE, 55, 56, 126, 8),
        RightLabel("Amount:", 193, 58, 36, 8),
        ShownEntry(IDC_AMOUNT, 233, 58, 38, 8, ES_RIGHT),
        RightLabel("Memo:", 21, 42, 30, 8),
        ShownEntry(IDC_MEMO, 55, 42, 126, 8),
        RightLabel("Category:", 189, 44, 40, 8),
        ShownEntry(IDC_CATEGORY, 233, 44, 10, 8),
        Value(IDC_TAX_ITEM, "", 55, 30, 74, 8),
        Status(9, 20, 267, 8),
        DefaultButton(IDC_OK, "Clear", 27, 2, 32, 15),
        PushButton(IDC_CANCEL, "Skip", 121, 3, 32, 15),
        PushButton(IDC_EXIT, "Exit", 230, 2, 32, 15),
    };
    static const DLGTEMPLATEDEF dialog =
        Template(DLG_CLEAR_CHECKS, "Clear Records", 70, 78, 281, 83, kActivityFrame, items);
    return dialog;
}

const DLGTEMPLATEDEF& BalanceTemplate()
{
    static const DLGITEMDEF items[] = {
        RightLabel("Bank Balance", 13, 42, 62, 8),
        Entry(IDC_BANK_BALANCE, 18, 29, 53, 9, kStatementBalanceChars),
        CheckBox(IDC_DISPLAY, "Display", 19, 15, 50, 9),
        DefaultButton(IDC_OK, "Process", 85, 35, 40, 15),
        PushButton(IDC_EXIT, "Exit", 87, 16, 35, 15),
        Status(5, 4, 118, 7),
    };
    static const DLGTEMPLATEDEF dialog =
        Template(DLG_BALANCE, "Balancing", 176, 63, 130, 55, kActivityFrame, items);
    return dialog;
}

}  // namespace pennant_resources
