// The master-file windows: Update Payees, Update Categories, Update Accounts.
#include "resources/catalog.h"
#include "resources/template_kit.h"

namespace pennant_resources {

const DLGTEMPLATEDEF& PayeesTemplate() {
    static const DLGITEMDEF items[] = {
        RightLabel("Payee Name:", 5, 117, 58, 8),
        RightLabel("Description:", 9, 104, 54, 8),
        RightLabel("Address:", 22, 92, 40, 8),
        RightLabel("City/State:", 19, 78, 43, 9),
        RightLabel("Zip Code:", 20, 65, 42, 8),
        RightLabel("Phone:", 120, 65, 29, 8),
        RightLabel("Paid to Date:", 6, 40, 58, 9),
        Label("Due Day", 113, 52, 38, 8),
        // Each field takes as many characters as its field of the payee record holds.
        Entry(IDC_PAYEE, 67, 117, 106, 8, kPayeeChars),
        Entry(IDC_DESCRIPTION, 67, 104, 106, 8, kPayeeChars),
        Entry(IDC_ADDRESS, 67, 91, 106, 8, kPayeeChars),
        Entry(IDC_CITY, 67, 78, 106, 8, kPayeeChars),
        Entry(IDC_STATE, 177, 78, 11, 8, 2),
        Entry(IDC_ZIP_CODE, 67, 65, 48, 8, 10),
        Entry(IDC_PHONE, 155, 65, 57, 8, 12),
        Entry(IDC_DUE_DAY, 126, 40, 14, 8, 3),
        Value(IDC_PAID_TO_DATE, "", 67, 40, 42, 8),
        CheckBox(IDC_DELETE, "Delete?", 167, 46, 48, 10),
        CheckBox(IDC_PRINT, "Print?", 167, 36, 40, 8),
        DefaultButton(IDC_RETRIEVE, "Retrieve", 15, 2, 52, 15),
        PushButton(IDC_CANCEL, "Cancel", 104, 2, 41, 15),
        PushButton(IDC_EXIT, "Exit", 177, 2, 32, 15),
        Status(11, 22, 200, 9),
    };
    static const DLGTEMPLATEDEF dialog = Template(DLG_PAYEES, "Update Payees", 97, 53, 224, 129, kActivityFrame, items);
    return dialog;
}

// Twenty-six name fields in three columns, filled row by row, each behind its
// letter; Tab walks them in letter order.
const DLGTEMPLATEDEF& CategoriesTemplate() {
    static const DLGITEMDEF items[] = {
        Label("A:", 8, 139, 12, 8),
        Entry(IDC_CATEGORY_NAME_A + 0, 23, 139, 80, 8, kCategoryNameChars),
        Label("B:", 110, 139, 12, 8),
        Entry(IDC_CATEGORY_NAME_A + 1, 125, 139, 80, 8, kCategoryNameChars),
        Label("C:", 212, 139, 12, 8),
        Entry(IDC_CATEGORY_NAME_A + 2, 227, 139, 80, 8, kCategoryNameChars),
        Label("D:", 8, 126, 12, 8),
        Entry(IDC_CATEGORY_NAME_A + 3, 23, 126, 80, 8, kCategoryNameChars),
        Label("E:", 110, 126, 12, 8),
        Entry(IDC_CATEGORY_NAME_A + 4, 125, 126, 80, 8, kCategoryNameChars),
        Label("F:", 212, 126, 12, 8),
        Entry(IDC_CATEGORY_NAME_A + 5, 227, 126, 80, 8, kCategoryNameChars),
        Label("G:", 8, 113, 12, 8),
        Entry(IDC_CATEGORY_NAME_A + 6, 23, 113, 80, 8, kCategoryNameChars),
        Label("H:", 110, 113, 12, 8),
        Entry(IDC_CATEGORY_NAME_A + 7, 125, 113, 80, 8, kCategoryNameChars),
        Label("I:", 212, 113, 12, 8),
        Entry(IDC_CATEGORY_NAME_A + 8, 227, 113, 80, 8, kCategoryNameChars),
        Label("J:", 8, 100, 12, 8),
        Entry(IDC_CATEGORY_NAME_A + 9, 23, 100, 80, 8, kCategoryNameChars),
        Label("K:", 110, 100, 12, 8),
        Entry(IDC_CATEGORY_NAME_A + 10, 125, 100, 80, 8, kCategoryNameChars),
        Label("L:", 212, 100, 12, 8),
        Entry(IDC_CATEGORY_NAME_A + 11, 227, 100, 80, 8, kCategoryNameChars),
        Label("M:", 8, 87, 12, 8),
        Entry(IDC_CATEGORY_NAME_A + 12, 23, 87, 80, 8, kCategoryNameChars),
        Label("N:", 110, 87, 12, 8),
        Entry(IDC_CATEGORY_NAME_A + 13, 125, 87, 80, 8, kCategoryNameChars),
        Label("O:", 212, 87, 12, 8),
        Entry(IDC_CATEGORY_NAME_A + 14, 227, 87, 80, 8, kCategoryNameChars),
        Label("P:", 8, 74, 12, 8),
        Entry(IDC_CATEGORY_NAME_A + 15, 23, 74, 80, 8, kCategoryNameChars),
        Label("Q:", 110, 74, 12, 8),
        Entry(IDC_CATEGORY_NAME_A + 16, 125, 74, 80, 8, kCategoryNameChars),
        Label("R:", 212, 74, 12, 8),
        Entry(IDC_CATEGORY_NAME_A + 17, 227, 74, 80, 8, kCategoryNameChars),
        Label("S:", 8, 61, 12, 8),
        Entry(IDC_CATEGORY_NAME_A + 18, 23, 61, 80, 8, kCategoryNameChars),
        Label("T:", 110, 61, 12, 8),
        Entry(IDC_CATEGORY_NAME_A + 19, 125, 61, 80, 8, kCategoryNameChars),
        Label("U:", 212, 61, 12, 8),
        Entry(IDC_CATEGORY_NAME_A + 20, 227, 61, 80, 8, kCategoryNameChars),
        Label("V:", 8, 48, 12, 8),
        Entry(IDC_CATEGORY_NAME_A + 21, 23, 48, 80, 8, kCategoryNameChars),
        Label("W:", 110, 48, 12, 8),
        Entry(IDC_CATEGORY_NAME_A + 22, 125, 48, 80, 8, kCategoryNameChars),
        Label("X:", 212, 48, 12, 8),
        Entry(IDC_CATEGORY_NAME_A + 23, 227, 48, 80, 8, kCategoryNameChars),
        Label("Y:", 8, 35, 12, 8),
        Entry(IDC_CATEGORY_NAME_A + 24, 23, 35, 80, 8, kCategoryNameChars),
        Label("Z:", 212, 35, 12, 8),
        Entry(IDC_CATEGORY_NAME_Z, 227, 35, 80, 8, kCategoryNameChars),
        DefaultButton(IDC_OK, "OK", 45, 3, 38, 14),
        PushButton(IDC_CANCEL, "Cancel", 139, 3, 37, 14),
        PushButton(IDC_EXIT, "Exit", 239, 3, 32, 14),
        Status(12, 21, 291, 9),
    };
    static const DLGTEMPLATEDEF dialog =
        Template(DLG_CATEGORIES, "Update Categories", 55, 36, 315, 152, kActivityFrame, items);
    return dialog;
}

const DLGTEMPLATEDEF& AccountsTemplate() {
    static const DLGITEMDEF items[] = {
        RightLabel("Account ID:", 14, 121, 49, 9),
        RightLabel("Name:", 31, 110, 32, 8),
        RightLabel("Bank:", 37, 97, 26, 8),
        RightLabel("Number:", 23, 84, 40, 8),
        RightLabel("Data set path:", 13, 70, 60, 9),
        RightLabel("Check Data:", 13, 46, 52, 8),
        RightLabel("Category Data:", 75, 47, 64, 8),
        RightLabel("Payee Data:", 145, 47, 52, 8),
        // Each field takes as many characters as its field of the account record holds.
        Entry(IDC_ACCOUNT_ID, 68, 123, 10, 8, kLetterChars),
        Entry(IDC_ACCOUNT_NAME, 68, 110, 86, 8, 20),
        Entry(IDC_BANK_NAME, 68, 97, 86, 8, 20),
        Entry(IDC_NUMBER, 68, 84, 86, 8, 20),
        Entry(IDC_DATA_SET_PATH, 14, 59, 182, 8, 50),
        Entry(IDC_CHECK_FILE, 23, 34, 32, 8, 6),
        Entry(IDC_CATEGORY_FILE, 91, 34, 33, 8, 6),
        Entry(IDC_PAYEE_FILE, 156, 34, 33, 8, 6),
        CheckBox(IDC_DELETE, "Delete?", 160, 124, 46, 8),
        DefaultButton(IDC_RETRIEVE, "Retrieve", 15, 2, 40, 14),
        PushButton(IDC_CANCEL, "Cancel", 86, 2, 37, 14),
        PushButton(IDC_EXIT, "Done", 163, 2, 31, 14),
        Status(9, 21, 193, 7),
    };
    static const DLGTEMPLATEDEF dialog =
        Template(DLG_ACCOUNTS, "Update Accounts", 107, 45, 210, 138, kActivityFrame, items);
    return dialog;
}

}  // namespace pennant_resources
