/*
 * Puts the questions of a statement import to the user in modal dialogs and message boxes, and
 * hands each answer back through a pointer or a bool. When the user cancels, the functions that
 * fill in a value return false and leave the caller's value as it was. The columns question has
 * its own dialog procedure, which shares columnsDialog with AskCsvColumns: the inputs are put
 * there before WinDlgBox runs, and the accepted list is taken out after it returns.
 */
#include "reconcile/import_questions.h"

#include <fstream>
#include <optional>

#include "appcore/activity_windows.h"
#include "appcore/app_state.h"
#include "resources/resource.h"
#include "statements/csv_reader.h"

namespace {

const char kTitle[] = "Import Statement";
// Room for 120 characters and the closing NUL.
const int kCsvColumnsTextSize = 121;
const char kColumnsRefused[] = "Name every column: date, amount (or debit and credit), text, ...";

// What the columns dialog works on while it runs.
struct ColumnsDialog {
    std::string sample;
    std::string why;  // what the reader said of the file
    std::vector<CsvColumn> columns;
    char statusText[81]{};
};

// The dialog is started without a parameter, so its procedure finds its data here; one dialog can
// use it at a time.
ColumnsDialog columnsDialog;

// A file that cannot be opened gives an empty row, and the dialog then shows no sample.
std::string FirstRow(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string row;
    std::getline(in, row);
    // A UTF-8 byte order mark is not part of the first column's text.
    if (row.size() >= 3 && row.compare(0, 3, "\xEF\xBB\xBF") == 0) row.erase(0, 3);
    // getline takes off the '\n' only, and the binary mode keeps the '\r' of a CR LF file.
    if (!row.empty() && row.back() == '\r') row.pop_back();
    if (row.size() > 100) row.resize(100);
    return row;
}

MRESULT InitColumns(HWND hwnd) {
    columnsDialog.statusText[0] = '\0';
    WinSetDlgItemText(hwnd, IDC_CSV_SAMPLE, columnsDialog.sample.c_str());
    WinSetDlgItemText(hwnd, IDC_CSV_COLUMNS, ColumnListText(columnsDialog.columns).c_str());
    ShowStatus(hwnd, columnsDialog.statusText, columnsDialog.why.c_str());
    FocusControl(hwnd, IDC_CSV_COLUMNS);
    // TRUE tells Presentation Manager that the focus has been set here, so it does not move it to
    // the first control.
    return MRFROMLONG(TRUE);
}

// OK: the list is taken only when every name is known and a date and an
// amount are among them; otherwise the dialog says so and stays.
void AcceptColumns(HWND hwnd) {
    char text[kCsvColumnsTextSize]{};
    WinQueryDlgItemText(hwnd, IDC_CSV_COLUMNS, sizeof text, text);
    const std::optional<std::vector<CsvColumn>> columns = ParseColumnList(text);
    if (!columns) {
        ShowStatus(hwnd, columnsDialog.statusText, kColumnsRefused);
        FocusControl(hwnd, IDC_CSV_COLUMNS);
        return;
    }
    columnsDialog.columns = *columns;
    WinDismissDlg(hwnd, DID_OK);
}

}  // namespace

MRESULT EXPENTRY CSVCOLUMNSDLGPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: return InitColumns(hwnd);
        case WM_COMMAND:
            // Commands are not passed on to WinDefDlgProc, which would dismiss the dialog even
            // when AcceptColumns has refused the list.
            if (SHORT1FROMMP(mp1) == IDC_OK) {
                AcceptColumns(hwnd);
                return MRFROMLONG(0);
            }
            if (SHORT1FROMMP(mp1) == IDC_CANCEL) WinDismissDlg(hwnd, DID_CANCEL);
            return MRFROMLONG(0);
        default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

bool AskCsvColumns(const std::string& path, const std::string& why, std::vector<CsvColumn>* columns) {
    columnsDialog.why = why;
    columnsDialog.sample = FirstRow(path);
    // Clears the list of an earlier import, so the entry field does not start with another file's
    // columns.
    columnsDialog.columns.clear();
    const ULONG answer =
        WinDlgBox(HWND_DESKTOP, app.clientWindow, CSVCOLUMNSDLGPROC, NULLHANDLE, DLG_CSV_COLUMNS, nullptr);
    if (answer != DID_OK) return false;
    *columns = columnsDialog.columns;
    return true;
}

bool AskDateOrder(const std::string& why, DateOrder* order) {
    const std::string question = why + ". Are the dates month/day/year? (No: day/month/year)";
    const ULONG answer =
        WinMessageBox(HWND_DESKTOP, app.clientWindow, question.c_str(), kTitle, 0, MB_YESNOCANCEL | MB_ICONQUESTION);
    // Cancel and a box that could not be shown both end in the last branch, with the order
    // unchanged.
    if (answer == MBID_YES)
        *order = DateOrder::kMdy;
    else if (answer == MBID_NO)
        *order = DateOrder::kDmy;
    else
        return false;
    return true;
}

bool AskGoOn(const std::string& question) {
    return WinMessageBox(HWND_DESKTOP, app.clientWindow, question.c_str(), kTitle, 0, MB_YESNO | MB_ICONQUESTION) ==
           MBID_YES;
}

void ShowImportRefusal(const std::string& why) {
    WinMessageBox(HWND_DESKTOP, app.clientWindow, why.c_str(), kTitle, 0, MB_OK | MB_ICONEXCLAMATION);
}

bool AskStatementFile(std::string* path) {
    FILEDLG dialog;
    dialog.fl = FDS_OPEN_DIALOG;
    dialog.pszTitle = "Import Statement";
    dialog.pszFilter = "Statements (*.ofx *.qfx *.qif *.csv);;All files (*)";
    if (WinFileDlg(app.clientWindow, &dialog) != DID_OK) return false;
    *path = dialog.szFullFile;
    // An empty name after OK counts as no file chosen.
    return !path->empty();
}
