// The correction windows: Data Corrections and Void/Delete Items. Both show
// one stored item; dates and amounts line up on the right.
#include "resources/catalog.h"
#include "resources/template_kit.h"

namespace pennant_resources {

const DLGTEMPLATEDEF& CorrectionsTemplate() {
    static const DLGITEMDEF items[] = {
        RightLabel("Number:", 11, 73, 38, 8),
        RightLabel("Date:", 203, 73, 25, 8),
        RightLabel("Payee:", 17, 59, 32, 8),
        RightLabel("Amount:", 192, 59, 36, 8),
        RightLabel("Memo:", 17, 47, 32, 8),
        RightLabel("Category:", 187, 46, 41, 8),
        Entry(IDC_NUMBER, 52, 73, 22, 8, kNumberChars),
        RightEntry(IDC_DATE, 231, 74, 39, 8, kDateChars),
        Entry(IDC_PAYEE, 52, 60, 125, 8, kPayeeChars),
        RightEntry(IDC_AMOUNT, 231, 60, 36, 8, kCorrectedAmountChars),
        Entry(IDC_MEMO, 52, 46, 125, 8, kMemoChars),
        Entry(IDC_CATEGORY, 231, 46, 10, 8, kLetterChars),
        CheckBox(IDC_UNCLEAR, "Un-clear", 51, 33, 50, 8),
        CheckBox(IDC_TAX_ITEM, "Tax Item", 126, 33, 50, 8),
        DefaultButton(IDC_RETRIEVE, "Retrieve", 22, 2, 40, 15),
        PushButton(IDC_CANCEL, "Cancel", 121, 2, 34, 15),
        PushButton(IDC_EXIT, "Exit", 221, 2, 30, 15),
        Status(10, 20, 269, 8),
    };
    static const DLGTEMPLATEDEF dialog =
        Template(DLG_CORRECTIONS, "Data Corrections", 85, 89, 284, 88, kActivityFrame, items);
    return dialog;
}

const DLGTEMPLATEDEF& VoidTemplate() {
    static const DLGITEMDEF items[] = {
        RightLabel("Number:", 10, 76, 38, 8),
        RightLabel("Date:", 199, 77, 24, 7),
        RightLabel("Payee:", 18, 61, 30, 9),
        RightLabel("Amount:", 187, 62, 36, 8),
        RightLabel("Memo:", 19, 47, 29, 9),
        RightLabel("Category:", 183, 48, 40, 8),
        Entry(IDC_NUMBER, 53, 76, 26, 8, kNumberChars),
        RightEntry(IDC_DATE, 227, 76, 39, 8, kDateChars),
        Entry(IDC_PAYEE, 53, 62, 124, 8, kPayeeChars),
        RightEntry(IDC_AMOUNT, 227, 62, 37, 8, kCorrectedAmountChars),
        Entry(IDC_MEMO, 53, 48, 124, 8, kMemoChars),
        Entry(IDC_CATEGORY, 227, 48, 10, 8, kLetterChars),
        CheckBox(IDC_UNVOID, "Unvoid", 51, 33, 42, 10),
        CheckBox(IDC_DELETE_ITEM, "Delete this item?", 155, 33, 87, 10),
        DefaultButton(IDC_RETRIEVE, "Retrieve", 29, 3, 40, 15),
        PushButton(IDC_CANCEL, "Cancel", 137, 2, 36, 15),
        PushButton(IDC_EXIT, "Exit", 229, 2, 34, 15),
        Status(4, 20, 268, 8),
        Value(IDC_TAX_ITEM, "", 102, 77, 76, 8),
    };
    static const DLGTEMPLATEDEF dialog = Template(DLG_VOID, "Void Checks", 88, 82, 276, 90, kActivityFrame, items);
    return dialog;
}

}  // namespace pennant_resources
