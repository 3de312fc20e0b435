/*
 * Looks up a payee by name and lets the user add, change or delete its record through one form.
 * Retrieve fills app.payeeRec and the form, then sets window.mode, which decides with the Delete
 * box what the next press of the same button does. Add, Modify and Delete take the name from the
 * form again and finish with ResetForm, which returns the window to waiting for a name. The check
 * data set is open alongside the payee data set so that Delete can look for items naming the
 * payee.
 */
#include "masters/payee_window.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "appcore/activity_windows.h"
#include "appcore/app_state.h"
#include "appcore/dialog_utils.h"
#include "appcore/help_dialog.h"
#include "resources/resource.h"

namespace {

const SHORT kPayeeHelpTopic = 7;

// What the Update Payees window keeps while it is open.
struct PayeeWindow {
    // Kept in step with the button's caption: Retrieve, Modify or Add. Change both together, since
    // the press is handled by the mode and not by the caption.
    MaintenanceMode mode = MaintenanceMode::kAwaitingKey;
    char statusText[81]{};
};

PayeeWindow window;

struct TextField {
    ULONG control;
    size_t width;  // of the record field; one less is read
};

// The text fields after the name, in the order they are read.
const TextField kDetails[] = {
    {IDC_DESCRIPTION, sizeof(PayeeRecord::description)},
    {IDC_ADDRESS, sizeof(PayeeRecord::address)},
    {IDC_CITY, sizeof(PayeeRecord::city)},
    {IDC_STATE, sizeof(PayeeRecord::state)},
    {IDC_ZIP_CODE, sizeof(PayeeRecord::zipCode)},
    {IDC_PHONE, sizeof(PayeeRecord::phone)},
};

// The phone field is also the answer for an ID not listed, so a new entry in kDetails needs its
// own case here, or its text would land in the phone number.
char* FieldOf(PayeeRecord& record, ULONG control) {
    switch (control) {
        case IDC_DESCRIPTION: return record.description;
        case IDC_ADDRESS: return record.address;
        case IDC_CITY: return record.city;
        case IDC_STATE: return record.state;
        case IDC_ZIP_CODE: return record.zipCode;
        default: return record.phone;
    }
}

// Puts the form back to its starting state with only the name open for entry. The status line is
// left alone, so a message shown just before the reset stays readable.
void ResetForm(HWND hwnd) {
    for (const TextField& f : kDetails) {
        WinSetDlgItemText(hwnd, f.control, "");
        EnableControl(hwnd, f.control, false);
    }
    WinSetDlgItemText(hwnd, IDC_PAID_TO_DATE, "0");
    WinSetDlgItemText(hwnd, IDC_DUE_DAY, "");
    EnableControl(hwnd, IDC_DUE_DAY, false);
    SetButtonCheck(hwnd, IDC_DELETE, 0);
    EnableControl(hwnd, IDC_DELETE, false);
    SetButtonCheck(hwnd, IDC_PRINT, 0);
    EnableControl(hwnd, IDC_PRINT, false);
    WinSetDlgItemText(hwnd, IDC_RETRIEVE, "Retrieve");
    WinSetDlgItemText(hwnd, IDC_PAYEE, "");
    EnableControl(hwnd, IDC_PAYEE, true);
    FocusControl(hwnd, IDC_PAYEE);
    window.mode = MaintenanceMode::kAwaitingKey;
}

void ShowRecord(HWND hwnd) {
    // The name is locked while its record is shown. Add, Modify and Delete read it from this field
    // again and so work on the name that was retrieved.
    EnableControl(hwnd, IDC_PAYEE, false);
    for (const TextField& f : kDetails) {
        EnableControl(hwnd, f.control, true);
        WinSetDlgItemText(hwnd, f.control, std::string(FieldText(FieldOf(app.payeeRec, f.control), f.width)).c_str());
    }
    char text[32];
    // An amount of 1234.5 appears as 1234.50 with one blank before it.
    std::snprintf(text, sizeof text, "%8.02f", RoundToCent(app.payeeRec.paidToDate));
    WinSetDlgItemText(hwnd, IDC_PAID_TO_DATE, text);
    EnableControl(hwnd, IDC_DUE_DAY, true);
    // Day 5 is shown with two blanks before it, three characters in all, which is what ReadDetails
    // makes room for.
    std::snprintf(text, sizeof text, "%3d", app.payeeRec.dueDay);
    WinSetDlgItemText(hwnd, IDC_DUE_DAY, text);
    EnableControl(hwnd, IDC_DELETE, true);
    SetButtonCheck(hwnd, IDC_DELETE, 0);
    EnableControl(hwnd, IDC_PRINT, true);
    SetButtonCheck(hwnd, IDC_PRINT, app.payeeRec.printFlag != 0);
    FocusControl(hwnd, IDC_DESCRIPTION);
}

// The name typed in field 810, at most 25 characters.
void ReadName(HWND hwnd, char (&name)[sizeof(PayeeRecord::payeeName)]) {
    WinQueryDlgItemText(hwnd, IDC_PAYEE, sizeof name, name);
}

// Reads every field but the name and the paid-to-date into the record.
void ReadDetails(HWND hwnd) {
    for (const TextField& f : kDetails) {
        // This buffer must be at least as large as the widest field in kDetails, because the
        // field's width is passed as the limit.
        char text[64];
        WinQueryDlgItemText(hwnd, f.control, static_cast<LONG>(f.width), text);
        CopyText(FieldOf(app.payeeRec, f.control), f.width, text);
    }
    char dueDay[4];  // as shown: three characters, right-aligned
    WinQueryDlgItemText(hwnd, IDC_DUE_DAY, sizeof dueDay, dueDay);
    // A field without a number keeps the day already in the record, so the caller must have set
    // dueDay first: Modify has the stored day there, Add has 0.
    app.payeeRec.dueDay = static_cast<int16_t>(ParseDueDay(dueDay, app.payeeRec.dueDay));
    app.payeeRec.printFlag = IsButtonChecked(hwnd, IDC_PRINT) ? 1 : 0;
}

void Retrieve(HWND hwnd) {
    char name[sizeof(PayeeRecord::payeeName)];
    ReadName(hwnd, name);
    if (name[0] == '\0') {
        ShowStatus(hwnd, window.statusText, "Nothing entered to retrieve");
        FocusControl(hwnd, IDC_PAYEE);
        return;
    }
    // A name beginning with "." stands for a kind of item (".Deposit-ATM"),
    // which never has a payee record: it is not offered for adding.
    if (IsPseudoPayee(name)) {
        ShowStatus(hwnd, window.statusText, "A payee name may not begin with a period");
        FocusControl(hwnd, IDC_PAYEE);
        return;
    }
    const int16_t status = ReadISAM(&app.payeeSet, 1, name, &app.payeeRec);
    if (status == ISAM_OK) {
        WinSetDlgItemText(hwnd, IDC_PAYEE, std::string(FieldText(app.payeeRec.payeeName)).c_str());
        ShowStatus(hwnd, window.statusText, "Payee information was retrieved");
        ShowRecord(hwnd);
        WinSetDlgItemText(hwnd, IDC_RETRIEVE, " Modify ");
        window.mode = MaintenanceMode::kChanging;
        return;
    }
    if (status == ISAM_NOT_FOUND) {
        ShowStatus(hwnd, window.statusText, "Payee information not in database");
    } else {
        ShowStatusError(hwnd, window.statusText, status);
    }
    // Clears whatever the buffer held, so that no details of another payee appear in the form for
    // the new one.
    app.payeeRec = PayeeRecord{};
    CopyText(app.payeeRec.payeeName, name);
    app.payeeRec.paidToDate = 0.0;
    app.payeeRec.dueDay = 0;
    // A new payee starts with the Print box checked; the user can clear it before adding.
    app.payeeRec.printFlag = 1;
    WinSetDlgItemText(hwnd, IDC_PAYEE, name);
    ShowRecord(hwnd);
    WinSetDlgItemText(hwnd, IDC_RETRIEVE, "  Add   ");
    window.mode = MaintenanceMode::kAdding;
}

void Add(HWND hwnd) {
    char name[sizeof(PayeeRecord::payeeName)];
    ReadName(hwnd, name);
    // The record is built afresh from the form, and nothing in the buffer from the retrieval is
    // relied on.
    app.payeeRec = PayeeRecord{};
    CopyText(app.payeeRec.payeeName, name);
    app.payeeRec.dueDay = 0;
    ReadDetails(hwnd);
    // The paid-to-date field of the form is not read; a new payee starts at zero.
    app.payeeRec.paidToDate = 0.0;
    const int16_t status = StoreISAM(&app.payeeSet, &app.payeeRec);
    ShowOutcome(hwnd, window.statusText, status, "Payee data was added");
    ResetForm(hwnd);
}

void Modify(HWND hwnd) {
    char name[sizeof(PayeeRecord::payeeName)];
    ReadName(hwnd, name);
    // Re-read, so the paid-to-date a transaction changed meanwhile is kept.
    int16_t status = ReadISAM(&app.payeeSet, 1, name, &app.payeeRec);
    if (status == ISAM_OK) {
        // The form is laid over the record just read, which leaves the name and the paid-to-date
        // as stored. If the read failed, nothing is written and its status is reported.
        ReadDetails(hwnd);
        status = ModifyISAM(&app.payeeSet, &app.payeeRec);
    }
    ShowOutcome(hwnd, window.statusText, status, "Payee data was modified");
    ResetForm(hwnd);
}

// True when any item, voided or not, names exactly this payee: the name is
// padded to 25 characters, so "Gas" does not match the items of "Gas Co".
bool PayeeHasItems(const char* name) {
    char prefix[26];
    // The buffer holds the 25 characters and the terminator. "Gas" becomes three letters and 22
    // blanks, so the fourth character already differs from that of "Gas City".
    std::snprintf(prefix, sizeof prefix, "%-25s", name);
    return ReadFirstISAM(&app.checkSet, 2, prefix, &app.checkRec) == ISAM_OK;
}

void Delete(HWND hwnd) {
    char name[sizeof(PayeeRecord::payeeName)];
    ReadName(hwnd, name);
    int16_t status = ReadISAM(&app.payeeSet, 1, name, &app.payeeRec);
    // Looked up before anything is deleted, and only for a payee that was read. One item is enough
    // to refuse, so the payee record stays while items still name it.
    if (status == ISAM_OK && PayeeHasItems(name)) {
        ShowStatus(hwnd, window.statusText, "Payee has checks, cannot delete");
        ResetForm(hwnd);
        return;
    }
    if (status == ISAM_OK) status = DeleteISAM(&app.payeeSet, &app.payeeRec);
    ShowOutcome(hwnd, window.statusText, status, "Payee was deleted!!!");
    ResetForm(hwnd);
}

void PressRetrieveButton(HWND hwnd) {
    static const MaintenanceActions actions{Retrieve, Add, Modify, Delete};
    PressMaintenanceButton(hwnd, window.mode, IDC_DELETE, actions);
}

void SelectPayee(HWND hwnd) {
    char name[kPickedTextSize];
    if (!PickPayee(hwnd, name)) return;
    CopyText(app.payeeRec.payeeName, name);
    // Must come before the name is set, as it empties the name field. It also sets the mode back
    // to awaiting a name, so the command posted below is handled as a retrieval and not as a
    // change to the record shown earlier.
    ResetForm(hwnd);
    WinSetDlgItemText(hwnd, IDC_PAYEE, std::string(FieldText(app.payeeRec.payeeName)).c_str());
    WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(IDC_RETRIEVE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

MRESULT InitPayeeWindow(HWND hwnd) {
    const int16_t checkStatus = OpenAccountDataSet(&app.checkSet, app.checkFileName);
    const int16_t payeeStatus = OpenAccountDataSet(&app.payeeSet, app.payeeFileName);
    app.payeeRec.payeeName[0] = '\0';
    WinSetWindowText(hwnd, "Update Payees");
    AttachWindowMenu(hwnd, IDM_PAYEES);
    ShowStatus(hwnd, window.statusText, "");
    ResetForm(hwnd);
    // There is one status line, so a failure of the payee data set is shown in preference to one
    // of the check data set. This follows the blank status above, which would otherwise wipe the
    // message.
    if (payeeStatus != ISAM_OK) {
        ShowStatusError(hwnd, window.statusText, payeeStatus);
    } else if (checkStatus != ISAM_OK) {
        ShowStatusError(hwnd, window.statusText, checkStatus);
    }
    return MRFROMLONG(TRUE);
}

void ExitPayeeWindow(HWND hwnd) {
    // Closes both data sets opened by InitPayeeWindow, before the window itself goes.
    CloseISAM(&app.payeeSet);
    CloseISAM(&app.checkSet);
    CloseActivityWindow(hwnd, &AppState::payeeWindowOpen);
}

MRESULT PayeeCommand(HWND hwnd, USHORT command) {
    switch (command) {
        case IDC_RETRIEVE: PressRetrieveButton(hwnd); break;
        case IDC_CANCEL:
            ShowStatus(hwnd, window.statusText, "Payee update Cancelled");
            ResetForm(hwnd);
            break;
        case IDC_EXIT: ExitPayeeWindow(hwnd); break;
        case CMD_SELECT_PAYEE: SelectPayee(hwnd); break;
        case CMD_TRANSACTION_HELP: ShowHelp(hwnd, kPayeeHelpTopic); break;
        default: break;
    }
    return MRFROMLONG(0);
}

MRESULT PayeeControl(HWND hwnd, USHORT id) {
    // A click on either box is turned into a flipped mark here. Nothing is stored yet: the Print
    // mark is read by ReadDetails, and the Delete box matters at the next button press.
    if (id == IDC_DELETE || id == IDC_PRINT) SetButtonCheck(hwnd, id, !IsButtonChecked(hwnd, id));
    return MRFROMLONG(0);
}

}  // namespace

int ParseDueDay(const char* text, int fallback) {
    // Blanks before the number are skipped (the field is right-aligned); of
    // the rest only the first two characters count, a sign among them.
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    // The second character is looked at only when the first is not the terminator, so an empty
    // text is not read past its end.
    const char field[3] = {text[0], text[0] != '\0' ? text[1] : '\0', '\0'};
    char* end = nullptr;
    const long day = std::strtol(field, &end, 10);
    // " 15" gives 15, "123" gives 12 and "-12" gives -1. Text with no leading number, such as "x5"
    // or an empty field, gives FALLBACK. The range of the day is not checked here.
    return end == field ? fallback : static_cast<int>(day);
}

MRESULT EXPENTRY PAYEEWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: return InitPayeeWindow(hwnd);
        case WM_COMMAND: return PayeeCommand(hwnd, SHORT1FROMMP(mp1));
        case WM_CLOSE:  // the title bar's close button and Alt+F4: what Exit does
            return PayeeCommand(hwnd, IDC_EXIT);
        case WM_HELP:  // F1
            return PayeeCommand(hwnd, CMD_TRANSACTION_HELP);
        case WM_CONTROL: return PayeeControl(hwnd, SHORT1FROMMP(mp1));
        case WM_DESTROY: ActivityWindowDestroyed(&AppState::payeeWindow); return WinDefDlgProc(hwnd, msg, mp1, mp2);
        default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}
