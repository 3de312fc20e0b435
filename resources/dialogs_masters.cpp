// The master-file windows: Update Payees, Update Categories, Update Accounts.
#include "resources/catalog.h"
#include "resources/template_kit.h"

namespace pennant_resources {

const DLGTEMPLATEDEF& PayeesTemplate()
{
    static const DLGITEMDEF items[] = {
        RightLabel("Payee Name:", 5, 117, 58, 8),
        RightLabel("Description:", 9, 104, 54, 8),
        RightLabel("Address:", 22, 92, 40, 8),
        RightLabel("City/State:", 19, 78, 43, 9),
        RightLabel("Zip Code:", 20, 65, 42, 8),
        RightLabel("Phone:", 120, 65, 29, 8),
        RightLabel("Paid to Date:", 6, 40, 58, 9),
        Label("Due Day", 113, 52, 38, 8),
        Entry(IDC_PAYEE, 67, 117, 106, 8),
        Entry(IDC_DESCRIPTION, 67, 104, 106, 8),
        Entry(IDC_ADDRESS, 67, 91, 106, 8),
        Entry(IDC_CITY, 67, 78, 106, 8),
        Entry(IDC_STATE, 177, 78, 11, 8),
        Entry(IDC_ZIP_CODE, 67, 65, 48, 8),
        Entry(IDC_PHONE, 155, 65, 57, 8),
        Entry(IDC_DUE_DAY, 126, 40, 12, 8),
        Value(IDC_PAID_TO_DATE, "", 67, 40, 42, 8),
        CheckBox(IDC_DELETE, "Delete?", 167, 46, 48, 10),
        CheckBox(IDC_PRINT, "Print?", 167, 36, 40, 8),
        DefaultButton(IDC_RETRIEVE, "Retrieve", 15, 2, 52, 15),
        PushButton(IDC_CANCEL, "Cancel", 104, 2, 41, 15),
        PushButton(IDC_EXIT, "Exit", 177, 2, 32, 15),
        Status(11, 22, 200, 9),
    };
    static const DLGTEMPLATEDEF dialog =
        Template(DLG_PAYEES, "Update Payees", 97, 53, 224, 129, kActivityFrame, items);
    return dialog;
}

// Twenty-six name fields in three columns, filled row by row, each behind its
// letter; Tab walks them in letter order.
const DLGTEMPLATEDEF& CategoriesTemplate()
{
    static const DLGITEMDEF items[] = {
        Label("A:", 8, 128, 10, 8),   Entry(IDC_CATEGORY_NAME_A + 0, 19, 128, 80, 8),
        Label("B:", 108, 128, 10, 8), Entry(IDC_CATEGORY_NAME_A + 1, 121, 128, 80, 8),
        Label("C:", 209, 127, 10, 8), Entry(IDC_CATEGORY_NAME_A + 2, 221, 127, 80, 8),
        Label("D:", 8, 117, 10, 8),   Entry(IDC_CATEGORY_NAME_A + 3, 19, 117, 80, 8),
        Label("E:", 108, 117, 10, 8), Entry(IDC_CATEGORY_NAME_A + 4, 121, 117, 80, 8),
        Label("F:", 209, 115, 10, 8), Entry(IDC_CATEGORY_NAME_A + 5, 221, 115, 80, 8),
        Label("G:", 8, 105, 10, 8),   Entry(IDC_CATEGORY_NAME_A + 6, 19, 105, 80, 8),
        Label("H:", 108, 105, 10, 8), Entry(IDC_CATEGORY_NAME_A + 7, 121, 105, 80, 8),
        Label("I:", 209, 104, 10, 8), Entry(IDC_CATEGORY_NAME_A + 8, 221, 104, 80, 8),
        Label("J:", 8, 94, 10, 8),    Entry(IDC_CATEGORY_NAME_A + 9, 19, 94, 80, 8),
        Label("K:", 108, 94, 10, 8),  Entry(IDC_CATEGORY_NAME_A + 10, 121, 94, 80, 8),
        Label("L:", 209, 92, 10, 8),  Entry(IDC_CATEGORY_NAME_A + 11, 221, 92, 80, 8),
        Label("M:", 7, 82, 11, 8),    Entry(IDC_CATEGORY_NAME_A + 12, 19, 82, 80, 8),
        Label("N:", 107, 82, 11, 8),  Entry(IDC_CATEGORY_NAME_A + 13, 121, 82, 80, 8),
        Label("O:", 209, 81, 10, 8),  Entry(IDC_CATEGORY_NAME_A + 14, 221, 81, 80, 8),
        Label("P:", 8, 71, 10, 8),    Entry(IDC_CATEGORY_NAME_A + 15, 19, 71, 80, 8),
        Label("Q:", 107, 71, 11, 8),  Entry(IDC_CATEGORY_NAME_A + 16, 121, 71, 80, 8),
        Label("R:", 209, 69, 10, 8),  Entry(IDC_CATEGORY_NAME_A + 17, 221, 69, 80, 8),
        Label("S:", 8, 59, 10, 8),    Entry(IDC_CATEGORY_NAME_A + 18, 19, 59, 80, 8),
        Label("T:", 109, 59, 10, 8),  Entry(IDC_CATEGORY_NAME_A + 19, 121, 59, 80, 8),
        Label("U:", 209, 58, 10, 8),  Entry(IDC_CATEGORY_NAME_A + 20, 221, 58, 80, 8),
        Label("V:", 8, 48, 10, 8),    Entry(IDC_CATEGORY_NAME_A + 21, 19, 48, 80, 8),
        Label("W:", 106, 48, 12, 8),  Entry(IDC_CATEGORY_NAME_A + 22, 121, 48, 80, 8),
        Label("X:", 209, 46, 10, 8),  Entry(IDC_CATEGORY_NAME_A + 23, 221, 46, 80, 8),
        Label("Y:", 8, 36, 10, 8),    Entry(IDC_CATEGORY_NAME_A + 24, 19, 36, 80, 8),
        Label("Z:", 209, 35, 10, 8),  Entry(IDC_CATEGORY_NAME_Z, 221, 35, 80, 8),
        DefaultButton(IDC_OK, "OK", 39, 3, 38, 14),
        PushButton(IDC_CANCEL, "Cancel", 144, 3, 37, 14),
        PushButton(IDC_EXIT, "Exit", 247, 4, 32, 14),
        Status(11, 21, 290, 9),
    };
    static const DLGTEMPLATEDEF dialog =
        Template(DLG_CATEGORIES, "Update Categories", 55, 41, 309, 141, kActivityFrame, items);
    return dialog;
}

const DLGTEMPLATEDEF& AccountsTemplate()
{
    static const DLGITEMDEF items[] = {
        RightLabel("Account ID:", 14, 121, 49, 9),
        RightLabel("Name:", 31, 110, 32, 8),
        RightLabel("Bank:", 37, 97, 26, 8),
        RightLabel("Number:", 23, 84, 40, 8),
        RightLabel("Data set path:", 13, 70, 60, 9),
        RightLabel("Check Data:", 13, 46, 52, 8),
        RightLabel("Category Data:", 75, 47, 64, 8),
        RightLabel("Payee Data:", 145, 47, 52, 8),
        Entry(IDC_ACCOUNT_ID, 68, 123, 10, 8),
        Entry(IDC_ACCOUNT_NAME, 68, 110, 86, 8),
        Entry(IDC_BANK_NAME, 68, 97, 86, 8),
        Entry(IDC_NUMBER, 68, 84, 86, 8),
        Entry(IDC_DATA_SET_PATH, 14, 59, 182, 8),
        Entry(IDC_CHECK_FILE, 23, 34, 32, 8),
        Entry(IDC_CATEGORY_FILE, 91, 34, 33, 8),
        Entry(IDC_PAYEE_FILE, 156, 34, 33, 8),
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
