// The reconciliation windows: Clear Checks and Bal Bank Stmt.
#include "resources/catalog.h"
#include "resources/template_kit.h"

namespace pennant_resources {

// Clear Checks only shows the item on hand: its fields are disabled, and the
// buttons clear it or pass it by.
const DLGTEMPLATEDEF& ClearChecksTemplate() {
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

const DLGTEMPLATEDEF& BalanceTemplate() {
    static const DLGITEMDEF items[] = {
        RightLabel("Bank Balance", 13, 42, 62, 8),       Entry(IDC_BANK_BALANCE, 18, 29, 53, 9, kStatementBalanceChars),
        CheckBox(IDC_DISPLAY, "Display", 19, 15, 50, 9), DefaultButton(IDC_OK, "Process", 85, 35, 40, 15),
        PushButton(IDC_EXIT, "Exit", 87, 16, 35, 15),    Status(5, 4, 118, 7),
    };
    static const DLGTEMPLATEDEF dialog = Template(DLG_BALANCE, "Balancing", 176, 63, 130, 55, kActivityFrame, items);
    return dialog;
}

}  // namespace pennant_resources

namespace pennant_resources {

// Import Statement: the statement's heading, its lines (one a row, in the
// list's fixed-pitch font), the selected line's payee, memo and category, and
// the buttons that change a line or import the whole statement.
const DLGTEMPLATEDEF& ImportTemplate() {
    static const DLGITEMDEF items[] = {
        Value(IDC_IMPORT_FILE, "", 8, 200, 404, 8),
        Value(IDC_IMPORT_ACCOUNT, "", 8, 190, 160, 8),
        Value(IDC_IMPORT_PERIOD, "", 200, 190, 212, 8),
        Value(IDC_IMPORT_BALANCE, "", 8, 180, 404, 8),
        {WC_LISTBOX, "", IDC_IMPORT_LIST, 8, 76, 404, 98, kVisible | WS_GROUP | WS_TABSTOP},
        Value(IDC_IMPORT_BALANCING, "", 8, 66, 404, 8),
        RightLabel("Payee:", 8, 52, 30, 8),
        Entry(IDC_PAYEE, 42, 52, 126, 8, kPayeeChars),
        RightLabel("Memo:", 8, 40, 30, 8),
        Entry(IDC_MEMO, 42, 40, 126, 8, kMemoChars),
        RightLabel("Category:", 176, 52, 40, 8),
        Entry(IDC_CATEGORY, 220, 52, 10, 8, kLetterChars),
        PushButton(IDC_SET_RULE, "Set", 250, 48, 32, 15),
        PushButton(IDC_SKIP_LINE, "Skip", 290, 48, 32, 15),
        PushButton(IDC_CORRECT_LINE, "Correct", 250, 30, 32, 15),
        Status(8, 20, 404, 8),
        DefaultButton(IDC_OK, "Import", 40, 2, 40, 15),
        PushButton(IDC_EXIT, "Exit", 330, 2, 40, 15),
    };
    static const DLGTEMPLATEDEF dialog =
        Template(DLG_IMPORT, "Import Statement", 10, 10, 420, 212, kActivityFrame, items);
    return dialog;
}

// The CSV columns: the file's first row, and what each column holds, typed
// in order with the names the line shows.
const DLGTEMPLATEDEF& CsvColumnsTemplate() {
    static const DLGITEMDEF items[] = {
        Label("First row of the file:", 8, 92, 200, 8),
        Value(IDC_CSV_SAMPLE, "", 8, 82, 280, 8),
        Label("Columns, in order, separated by commas:", 8, 66, 200, 8),
        Entry(IDC_CSV_COLUMNS, 8, 54, 280, 8, kCsvColumnsChars),
        Label("date amount debit credit number text memo balance skip", 8, 42, 280, 8),
        Status(8, 26, 280, 8),
        DefaultButton(IDC_OK, "OK", 60, 4, 40, 15),
        PushButton(IDC_CANCEL, "Cancel", 196, 4, 40, 15),
    };
    static const DLGTEMPLATEDEF dialog = Template(DLG_CSV_COLUMNS, "Statement Columns", 40, 60, 296, 104,
                                                  FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, items);
    return dialog;
}

}  // namespace pennant_resources
