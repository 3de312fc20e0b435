// The transaction windows: Deposits and Withdrawals. The kinds of item are one
// radio group at the top; the fields follow in the order a user types them.
#include "resources/catalog.h"
#include "resources/template_kit.h"

namespace pennant_resources {

const DLGTEMPLATEDEF& DepositsTemplate() {
    static const DLGITEMDEF items[] = {
        FirstRadio(IDC_DEPOSIT_ATM, "ATM", 15, 95, 32, 8),
        Radio(IDC_DEPOSIT_AUTOMATIC, "Automatic", 95, 95, 56, 8),
        Radio(IDC_DEPOSIT_REFUND, "Perscription Refund", 177, 95, 98, 8),
        Radio(IDC_DEPOSIT_COUNTER, "Counter", 15, 85, 48, 8),
        Radio(IDC_DEPOSIT_ADJUSTMENT, "Adjustment", 95, 85, 60, 8),
        Radio(IDC_DEPOSIT_TRANSFER, "Transfer In", 177, 85, 60, 8),
        RightLabel("Number:", 18, 71, 38, 8),
        RightLabel("Date:", 205, 72, 27, 8),
        RightLabel("Payee:", 26, 58, 30, 8),
        RightLabel("Amount:", 192, 59, 40, 8),
        RightLabel("Memo:", 22, 46, 34, 8),
        RightLabel("Category:", 189, 45, 43, 8),
        Entry(IDC_NUMBER, 59, 71, 22, 9, kNumberChars),
        Entry(IDC_DATE, 235, 72, 38, 8, kDateChars),
        Entry(IDC_PAYEE, 59, 58, 126, 8, kPayeeChars),
        Entry(IDC_AMOUNT, 235, 59, 38, 8, kAmountChars),
        Entry(IDC_MEMO, 59, 45, 126, 8, kMemoChars),
        Entry(IDC_CATEGORY, 235, 44, 10, 9, kLetterChars),
        CheckBox(IDC_CLEAR_ADJUSTMENT, "Clear Adjustment", 59, 34, 90, 8),
        DefaultButton(IDC_OK, "OK", 25, 2, 35, 15),
        PushButton(IDC_CANCEL, "Cancel", 119, 2, 40, 15),
        PushButton(IDC_EXIT, "Exit", 215, 2, 30, 15),
        Status(11, 22, 265, 8),
    };
    static const DLGTEMPLATEDEF dialog = Template(DLG_DEPOSITS, "Deposits", 68, 65, 284, 106, kActivityFrame, items);
    return dialog;
}

const DLGTEMPLATEDEF& WithdrawalsTemplate() {
    static const DLGITEMDEF items[] = {
        FirstRadio(IDC_WITHDRAWAL_CHECK, "Check", 20, 100, 39, 8),
        Radio(IDC_WITHDRAWAL_SERVICE_CHARGE, "Service Charge", 95, 100, 76, 8),
        Radio(IDC_WITHDRAWAL_EFTS, "EFTS Transfer", 194, 100, 77, 8),
        Radio(IDC_WITHDRAWAL_ATM, "ATM", 20, 88, 33, 8),
        Radio(IDC_WITHDRAWAL_ADJUSTMENT, "Adjustment", 95, 88, 64, 8),
        Radio(IDC_WITHDRAWAL_TRANSFER, "Transfer Out", 194, 88, 67, 8),
        Radio(IDC_WITHDRAWAL_COUNTER, "Counter", 95, 76, 47, 9),
        RightLabel("Number:", 10, 74, 39, 8),
        RightLabel("Date:", 207, 72, 27, 8),
        RightLabel("Payee:", 18, 60, 31, 8),
        RightLabel("Amount:", 197, 58, 37, 8),
        RightLabel("Memo:", 18, 45, 31, 8),
        RightLabel("Category:", 193, 45, 41, 8),
        Entry(IDC_NUMBER, 52, 73, 24, 8, kNumberChars),
        Entry(IDC_DATE, 237, 73, 38, 8, kDateChars),
        Entry(IDC_PAYEE, 52, 60, 135, 8, kPayeeChars),
        Entry(IDC_AMOUNT, 237, 59, 38, 8, kAmountChars),
        Entry(IDC_MEMO, 52, 47, 136, 8, kMemoChars),
        Entry(IDC_CATEGORY, 237, 46, 10, 8, kLetterChars),
        CheckBox(IDC_TAX_ITEM, "Tax Item", 49, 33, 48, 8),
        CheckBox(IDC_CLEAR_ADJUSTMENT, "Clear Adjustment", 103, 33, 86, 9),
        DefaultButton(IDC_OK, "OK", 28, 2, 35, 14),
        PushButton(IDC_CANCEL, "Cancel", 125, 2, 36, 14),
        PushButton(IDC_EXIT, "Exit", 218, 2, 35, 14),
        Status(12, 20, 263, 9),
    };
    static const DLGTEMPLATEDEF dialog =
        Template(DLG_WITHDRAWALS, "Withdrawals", 76, 63, 286, 110, kActivityFrame, items);
    return dialog;
}

}  // namespace pennant_resources
