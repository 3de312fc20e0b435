#include "masters/account_window.h"

#include <cstring>
#include <string>
#include <utility>

#include "appcore/activity_windows.h"
#include "appcore/app_state.h"
#include "appcore/dialog_utils.h"
#include "appcore/help_dialog.h"
#include "appcore/open_account.h"
#include "resources/resource.h"

namespace {

const SHORT kAccountHelpTopic = 50;

// What the Update Accounts window keeps while it is open.
struct AccountWindow {
    MaintenanceMode mode = MaintenanceMode::kAwaitingKey;
    char statusText[81]{};
};

AccountWindow window;

// The fields of an account after its ID, in the order they are read.
struct AccountField {
    ULONG control;
    size_t width;  // of the record field; one less is read
};

const AccountField* DetailFields(int* count) {
    static const AccountField fields[] = {
        {IDC_ACCOUNT_NAME, sizeof(AccountRecord::accountName)},
        {IDC_BANK_NAME, sizeof(AccountRecord::bankName)},
        {IDC_NUMBER, sizeof(AccountRecord::accountNumber)},
        {IDC_DATA_SET_PATH, sizeof(AccountRecord::dataSetPath)},
        {IDC_CHECK_FILE, sizeof(AccountRecord::checkFile)},
        {IDC_CATEGORY_FILE, sizeof(AccountRecord::categoryFile)},
        {IDC_PAYEE_FILE, sizeof(AccountRecord::payeeFile)},
    };
    *count = static_cast<int>(sizeof fields / sizeof fields[0]);
    return fields;
}

char* FieldOf(AccountRecord& record, ULONG control) {
    switch (control) {
        case IDC_ACCOUNT_NAME: return record.accountName;
        case IDC_BANK_NAME: return record.bankName;
        case IDC_NUMBER: return record.accountNumber;
        case IDC_DATA_SET_PATH: return record.dataSetPath;
        case IDC_CHECK_FILE: return record.checkFile;
        case IDC_CATEGORY_FILE: return record.categoryFile;
        default: return record.payeeFile;
    }
}

// Moves the focus after the current message, as a focus notification.
void PostFocus(HWND hwnd, ULONG id) { WinPostMsg(hwnd, WM_CONTROL, MPFROM2SHORT(id, 1), MPVOID); }

void ResetForm(HWND hwnd) {
    int count = 0;
    const AccountField* fields = DetailFields(&count);
    for (int i = 0; i < count; ++i) {
        WinSetDlgItemText(hwnd, fields[i].control, "");
        EnableControl(hwnd, fields[i].control, false);
    }
    SetButtonCheck(hwnd, IDC_DELETE, 0);
    EnableControl(hwnd, IDC_DELETE, false);
    WinSetDlgItemText(hwnd, IDC_RETRIEVE, "Retrieve");
    EnableControl(hwnd, IDC_ACCOUNT_ID, true);
    WinSetDlgItemText(hwnd, IDC_ACCOUNT_ID, "");
    PostFocus(hwnd, IDC_ACCOUNT_ID);
    window.mode = MaintenanceMode::kAwaitingKey;
}

void ShowRecord(HWND hwnd) {
    EnableControl(hwnd, IDC_ACCOUNT_ID, false);
    int count = 0;
    const AccountField* fields = DetailFields(&count);
    for (int i = 0; i < count; ++i) {
        EnableControl(hwnd, fields[i].control, true);
        const char* value = FieldOf(app.accountRec, fields[i].control);
        WinSetDlgItemText(hwnd, fields[i].control, std::string(FieldText(value, fields[i].width)).c_str());
    }
    EnableControl(hwnd, IDC_DELETE, true);
    SetButtonCheck(hwnd, IDC_DELETE, 0);
    PostFocus(hwnd, IDC_ACCOUNT_NAME);
}

// Reads the detail fields into the record (each cut to its width).
void ReadDetails(HWND hwnd) {
    int count = 0;
    const AccountField* fields = DetailFields(&count);
    for (int i = 0; i < count; ++i) {
        char text[64];
        WinQueryDlgItemText(hwnd, fields[i].control, static_cast<LONG>(fields[i].width), text);
        CopyText(FieldOf(app.accountRec, fields[i].control), fields[i].width, text);
    }
}

void ReadId(HWND hwnd) {
    char id[sizeof app.accountRec.accountId];
    WinQueryDlgItemText(hwnd, IDC_ACCOUNT_ID, sizeof id, id);
    CopyText(app.accountRec.accountId, id);
}

void Retrieve(HWND hwnd) {
    ReadId(hwnd);
    if (app.accountRec.accountId[0] == '\0') {
        ShowStatus(hwnd, window.statusText, "Nothing entered to retrieve");
        PostFocus(hwnd, IDC_ACCOUNT_ID);
        return;
    }
    char id[sizeof app.accountRec.accountId];
    CopyText(id, FieldText(app.accountRec.accountId));
    const int16_t status = ReadISAM(&app.accountSet, 1, id, &app.accountRec);
    if (status == ISAM_OK) {
        WinSetDlgItemText(hwnd, IDC_ACCOUNT_ID, std::string(FieldText(app.accountRec.accountId)).c_str());
        ShowStatus(hwnd, window.statusText, "Account information was retrieved");
        ShowRecord(hwnd);
        WinSetDlgItemText(hwnd, IDC_RETRIEVE, " Modify ");
        window.mode = MaintenanceMode::kChanging;
        return;
    }
    if (status == ISAM_NOT_FOUND) {
        ShowStatus(hwnd, window.statusText, "Account information not in database");
    } else {
        ShowStatusError(hwnd, window.statusText, status);
    }
    app.accountRec = DefaultAccountRecord();
    CopyText(app.accountRec.accountName, "");
    CopyText(app.accountRec.accountId, id);
    WinSetDlgItemText(hwnd, IDC_ACCOUNT_ID, id);
    ShowRecord(hwnd);
    WinSetDlgItemText(hwnd, IDC_RETRIEVE, "  Add   ");
    window.mode = MaintenanceMode::kAdding;
}

// Reads the form into the record; false (with the reason shown) when the path
// has no room for its closing backslash, or when a data set's file name is
// empty: the account would name its folder instead of a data set, which no
// data set can be made under.
bool ReadForm(HWND hwnd) {
    ReadDetails(hwnd);
    if (!ApplyPathRule(app.accountRec.dataSetPath)) {
        ShowStatus(hwnd, window.statusText, "Data set path too long: at most 49 characters before the \\");
        PostFocus(hwnd, IDC_DATA_SET_PATH);
        return false;
    }
    const std::pair<ULONG, const char*> files[] = {{IDC_CHECK_FILE, app.accountRec.checkFile},
                                                   {IDC_CATEGORY_FILE, app.accountRec.categoryFile},
                                                   {IDC_PAYEE_FILE, app.accountRec.payeeFile}};
    for (const auto& [field, name] : files) {
        if (name[0] != '\0') continue;
        ShowStatus(hwnd, window.statusText, "A data set file name must be entered");
        PostFocus(hwnd, field);
        return false;
    }
    return true;
}

void Add(HWND hwnd) {
    ReadId(hwnd);
    if (!ReadForm(hwnd)) return;
    const int16_t status = StoreISAM(&app.accountSet, &app.accountRec);
    ShowOutcome(hwnd, window.statusText, status, "Account data was added");
    ResetForm(hwnd);
}

void Modify(HWND hwnd) {
    ReadId(hwnd);
    char id[sizeof app.accountRec.accountId];
    CopyText(id, FieldText(app.accountRec.accountId));
    // The stored record becomes the current one and the base of the change.
    int16_t status = ReadISAM(&app.accountSet, 1, id, &app.accountRec);
    if (status == ISAM_OK) {
        // A refused path leaves the stored record and the window's mode as they were.
        if (!ReadForm(hwnd)) return;
        status = ModifyISAM(&app.accountSet, &app.accountRec);
        if (status == ISAM_OK) RetitleIfCurrent(app.accountRec);
    }
    ShowOutcome(hwnd, window.statusText, status, "Account data was modified");
    ResetForm(hwnd);
}

void Delete(HWND hwnd) {
    ReadId(hwnd);
    if (app.accountRec.accountId[0] == '0') {
        ShowStatus(hwnd, window.statusText, "You cant delete the default account!!!");
        ResetForm(hwnd);
        return;
    }
    char id[sizeof app.accountRec.accountId];
    CopyText(id, FieldText(app.accountRec.accountId));
    int16_t status = ReadISAM(&app.accountSet, 1, id, &app.accountRec);
    if (status == ISAM_OK) status = DeleteISAM(&app.accountSet, &app.accountRec);
    ShowOutcome(hwnd, window.statusText, status, "Account was deleted!!!");
    ResetForm(hwnd);
}

void PressRetrieveButton(HWND hwnd) {
    static const MaintenanceActions actions{Retrieve, Add, Modify, Delete};
    PressMaintenanceButton(hwnd, window.mode, IDC_DELETE, actions);
}

void SelectAccount(HWND hwnd) {
    char id[kPickedTextSize];
    if (!PickAccount(hwnd, id)) return;
    ResetForm(hwnd);
    WinSetDlgItemText(hwnd, IDC_ACCOUNT_ID, id);
    WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(IDC_RETRIEVE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

MRESULT InitAccountWindow(HWND hwnd) {
    const int16_t status = OpenISAM(&app.accountSet, kAccountMasterName, &kAccountMasterDescriptor);
    WinSetWindowText(hwnd, "Update Accounts");
    AttachWindowMenu(hwnd, IDM_SELECT_CATEGORY);
    WinSendMsg(WinWindowFromID(hwnd, FID_MENU), MM_SETITEMTEXT, MPFROMSHORT(CMD_SELECT_CATEGORY), MPFROMP("Account"));
    ShowStatus(hwnd, window.statusText, "");
    ResetForm(hwnd);
    if (status != ISAM_OK) ShowStatusError(hwnd, window.statusText, status);
    return MRFROMLONG(TRUE);
}

void ExitAccountWindow(HWND hwnd) {
    CloseISAM(&app.accountSet);
    CloseActivityWindow(hwnd, &AppState::accountWindowOpen);
}

MRESULT AccountCommand(HWND hwnd, USHORT command) {
    switch (command) {
        case IDC_RETRIEVE: PressRetrieveButton(hwnd); break;
        case IDC_CANCEL:
            ShowStatus(hwnd, window.statusText, "Account update Cancelled");
            ResetForm(hwnd);
            break;
        case IDC_EXIT: ExitAccountWindow(hwnd); break;
        case CMD_SELECT_CATEGORY: SelectAccount(hwnd); break;
        case CMD_TRANSACTION_HELP: ShowHelp(hwnd, kAccountHelpTopic); break;
        default: break;
    }
    return MRFROMLONG(0);
}

// Code 1 with no sender is the window's own posted request to put the focus
// into control ID. The same code from the entry field itself (EN_SETFOCUS,
// the sender's handle in mp2) says that it has the focus already; taking it
// again would be no help, and since such notices arrive posted, two of them
// for different fields would hand the focus to and fro without end.
MRESULT AccountControl(HWND hwnd, USHORT id, USHORT code, MPARAM sender) {
    if (id == IDC_DELETE) {
        SetButtonCheck(hwnd, IDC_DELETE, !IsButtonChecked(hwnd, IDC_DELETE));
    } else if (code == 1 && sender == MPVOID) {
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, id));
    }
    return MRFROMLONG(0);
}

}  // namespace

bool ApplyPathRule(char (&path)[51]) {
    const size_t length = std::strlen(path);
    if (length == 0 || path[length - 1] == '\\') return true;
    if (length + 1 >= sizeof path) return false;
    path[length] = '\\';
    path[length + 1] = '\0';
    return true;
}

MRESULT EXPENTRY ACCOUNTWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: return InitAccountWindow(hwnd);
        case WM_COMMAND: return AccountCommand(hwnd, SHORT1FROMMP(mp1));
        case WM_CLOSE:  // the title bar's close button and Alt+F4: what Exit does
            return AccountCommand(hwnd, IDC_EXIT);
        case WM_HELP:  // F1
            return AccountCommand(hwnd, CMD_TRANSACTION_HELP);
        case WM_CONTROL: return AccountControl(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), mp2);
        case WM_DESTROY: ActivityWindowDestroyed(&AppState::accountWindow); return WinDefDlgProc(hwnd, msg, mp1, mp2);
        default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}
