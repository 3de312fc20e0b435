/*
 * Runs undo, redo, backup and restore for the main window and brings the global app state back in
 * line afterwards. Undo and redo share one path: refuse while windows are open, take the step,
 * show its error, reload the running values, repaint. A command that replaces data sets goes
 * through ReplaceDataSets, which makes a backup before it runs the caller's function. Restore is
 * such a command: its dialog leaves the choice in a shared list, and the account is opened again
 * after the files change. StartUndoHistory has to come after the account is opened, since it
 * reloads from that account's check file.
 */
#include "appcore/undo_commands.h"

#include <cstdio>
#include <string>
#include <vector>

#include "appcore/activity_windows.h"
#include "appcore/app_state.h"
#include "appcore/open_account.h"
#include "data/records.h"
#include "resources/resource.h"
#include "undo/backups.h"
#include "undo/history.h"

namespace {

// The short form is the first ten characters of the long one, "2026-03-07" of "2026-03-07 140509".
// The remainders bound every field's width, so the longest text is 17 characters and fits the
// buffer.
std::string Stamp(bool withTime) {
    DATETIME now{};
    DosGetDateTime(&now);
    char text[32];
    if (withTime)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d%02d%02d", now.year % 10000, now.month % 100,
                      now.day % 100, now.hours % 100, now.minutes % 100, now.seconds % 100);
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", now.year % 10000, now.month % 100, now.day % 100);
    return text;
}

// The data sets the main window names now, when the account master cannot
// be read.
std::vector<std::string> CurrentDataSets() {
    return {kAccountMasterName, AccountDataSetName(app.checkFileName), AccountDataSetName(app.payeeFileName),
            AccountDataSetName(app.categoryFileName)};
}

// The account master and every account's data sets.
std::vector<std::string> EveryDataSet() {
    std::vector<std::string> names{kAccountMasterName};
    IsamFile accounts{};
    if (OpenISAM(&accounts, kAccountMasterName, &kAccountMasterDescriptor) != ISAM_OK) return CurrentDataSets();
    AccountRecord account{};
    int16_t status = ReadFirstISAM(&accounts, 1, "", &account);
    while (status == ISAM_OK) {
        // The file names are joined to the path as it stands, with no separator added, so the path
        // field has to end in its own.
        const std::string path(FieldText(account.dataSetPath));
        for (const auto& file :
             {FieldText(account.checkFile), FieldText(account.payeeFile), FieldText(account.categoryFile)})
            names.push_back(path + std::string(file));
        status = ReadNextISAM(&accounts, 1, &account);
    }
    static_cast<void>(CloseISAM(&accounts));
    return names;
}

void ErrorText(const std::string& text) {
    WinMessageBox(HWND_DESKTOP, app.clientWindow, text.c_str(), "Error", 0, MB_OK | MB_CRITICAL);
}

// After an undo or redo the running values are those of the control record
// the step put back.
void ReloadRunningValues() {
    IsamFile checks{};
    if (OpenAccountDataSet(&checks, app.checkFileName) != ISAM_OK) return;
    char key[sizeof kControlKey];
    CopyText(key, kControlKey);
    ControlRecord control{};
    const int16_t status = ReadISAM(&checks, 1, key, &control);
    static_cast<void>(CloseISAM(&checks));
    // The app fields change only after a good read; a failed open or read leaves the earlier
    // values and status in place.
    if (status != ISAM_OK) return;
    app.runningValuesStatus = ISAM_OK;
    app.balance = ControlBalance(control);
    app.nonCheckCounter = static_cast<SHORT>(ControlNonCheckCounter(control));
    app.nextCheckNumber = static_cast<SHORT>(ControlNextCheckNumber(control));
}

void Take(undo::Outcome (*step)()) {
    if (RefuseWhileWindowsOpen()) return;
    const undo::Outcome outcome = step();
    // A refusal's text goes before the status, so the user sees one message at most.
    if (!outcome.refusal.empty())
        ErrorText(outcome.refusal);
    else if (outcome.status != ISAM_OK)
        ShowLibraryError(outcome.status);
    // Tested apart from the errors above, because a step can be done and still report a status.
    if (outcome.done) ReloadRunningValues();
    RepaintMainWindow();
}

// With the label "Enter Check" the item reads "~Undo Enter Check"; with an empty label it is the
// bare verb, greyed. The attribute mask is MIA_DISABLED alone, so the item's other attributes stay
// as they are.
void ShowItem(HWND menu, USHORT id, const char* verb, const std::string& label) {
    const std::string text = label.empty() ? std::string(verb) : std::string(verb) + " " + label;
    WinSendMsg(menu, MM_SETITEMTEXT, MPFROMSHORT(id), MPFROMP(text.c_str()));
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE),
               MPFROM2SHORT(MIA_DISABLED, label.empty() ? MIA_DISABLED : 0));
}

// The list of File > Restore Backup...: the backups, newest first, on the
// selection list's template.
struct RestoreList {
    std::vector<std::string> backups;
    std::string chosen;
};

// Shared by RestoreBackupCommand and the dialog procedure: filled before the dialog opens, read
// after it closes. An empty choice means that nothing is to be restored.
RestoreList restoreList;

MRESULT InitRestoreDialog(HWND hwnd) {
    WinSetWindowText(hwnd, "Restore Backup");
    WinSetActiveWindow(HWND_DESKTOP, hwnd);
    // Appending keeps each list position equal to its index in the vector, which ChooseBackup
    // relies on.
    for (const std::string& backup : restoreList.backups)
        WinSendDlgItemMsg(hwnd, IDC_SELECT_LIST, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(backup.c_str()));
    WinSendDlgItemMsg(hwnd, IDC_SELECT_LIST, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
    return MRFROMLONG(TRUE);
}

void ChooseBackup(HWND hwnd) {
    // LIT_NONE arrives as 65535 in the unsigned half; the cast makes it -1, so the test below
    // rejects it.
    const SHORT index = static_cast<SHORT>(
        SHORT1FROMMR(WinSendDlgItemMsg(hwnd, IDC_SELECT_LIST, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID)));
    restoreList.chosen.clear();
    if (index >= 0 && static_cast<std::size_t>(index) < restoreList.backups.size())
        restoreList.chosen = restoreList.backups[static_cast<std::size_t>(index)];
    WinDismissDlg(hwnd, 0);
}

MRESULT EXPENTRY RESTOREDLGPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: return InitRestoreDialog(hwnd);
        case WM_CONTROL:
            // The list's Enter or double-click does the same as the OK button.
            if (SHORT2FROMMP(mp1) == LN_ENTER) ChooseBackup(hwnd);
            return MRFROMLONG(0);
        case WM_COMMAND:
            if (SHORT1FROMMP(mp1) == IDC_OK)
                ChooseBackup(hwnd);
            else if (SHORT1FROMMP(mp1) == IDC_CANCEL || SHORT1FROMMP(mp1) == IDC_EXIT) {
                restoreList.chosen.clear();
                WinDismissDlg(hwnd, 0);
            }
            return MRFROMLONG(0);
        default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

// After a restore the account master and the account's running values are
// read again.
void ReopenAccount() {
    if (OpenISAM(&app.accountSet, kAccountMasterName, &kAccountMasterDescriptor) != ISAM_OK) return;
    // Copied before OpenAccount runs, so the id asked for does not depend on what that call does
    // to app.
    const std::string id(FieldText(app.currentAccountId));
    // The restored master may not hold the account that was open; account "0" is then opened as at
    // start-up.
    if (!OpenAccount(id.c_str(), OpenAccountAt::kChangeAccounts)) OpenAccount("0", OpenAccountAt::kStartUp);
    static_cast<void>(CloseISAM(&app.accountSet));
}

}  // namespace

void RestoreBackupCommand() {
    if (RefuseWhileWindowsOpen()) return;
    restoreList.backups = undo::ListBackups();
    restoreList.chosen.clear();
    if (restoreList.backups.empty()) {
        ErrorText("There is no backup to restore");
        return;
    }
    WinDlgBox(HWND_DESKTOP, app.clientWindow, RESTOREDLGPROC, NULLHANDLE, DLG_SELECT, nullptr);
    WinSetActiveWindow(HWND_DESKTOP, app.frameWindow);
    if (restoreList.chosen.empty()) return;
    const std::string chosen = restoreList.chosen;
    const std::string question = "This replaces the data sets with those of the backup \"" + chosen +
                                 "\". A backup of them as they are now is kept. Are you sure?";
    if (!AskImportant(question.c_str())) return;
    // The history is emptied because its steps belong to the data sets being replaced.
    ReplaceDataSets("Restore", true, [&chosen] {
        const std::string why = undo::RestoreBackup(chosen);
        if (!why.empty()) ErrorText("The backup could not be restored: " + why);
        // Runs after a failed restore too, so the program reads whatever the files now hold.
        ReopenAccount();
    });
    RepaintMainWindow();
}

void StartUndoHistory() {
    const int16_t status = undo::StartHistory();
    // An error here is shown but does not stop the reload, the daily backup or the menu update.
    if (status != ISAM_OK) ShowLibraryError(status);
    // Starting the history finishes an undo or redo that a kill cut short,
    // which may have moved the control record read before it.
    ReloadRunningValues();
    // The day's backup is tried again at the next start when it cannot be
    // made now (a full disk); start-up goes on without a word, as nothing
    // is about to be replaced.
    if (!undo::BackedUpOn(Stamp(false))) static_cast<void>(undo::MakeBackup(Stamp(true), "Daily", EveryDataSet()));
    ShowUndoMenu();
}

void StopUndoHistory() { undo::StopHistory(); }

void UndoCommand() { Take(undo::UndoStep); }

void RedoCommand() { Take(undo::RedoStep); }

void ShowUndoMenu() {
    const HWND menu = WinWindowFromID(app.frameWindow, FID_MENU);
    if (menu == NULLHANDLE) return;
    ShowItem(menu, CMD_UNDO, "~Undo", undo::UndoLabel());
    ShowItem(menu, CMD_REDO, "~Redo", undo::RedoLabel());
}

bool ReplaceDataSets(const char* command, bool emptyHistory, const std::function<void()>& replace) {
    // Covers the data sets of every account in the master, or just the open account's when the
    // master cannot be opened.
    const std::string why = undo::MakeBackup(Stamp(true), command, EveryDataSet());
    if (!why.empty()) {
        ErrorText(std::string("No backup could be made, so ") + command + " was not run: " + why);
        return false;
    }
    if (!emptyHistory) {
        replace();
        return true;
    }
    {
        // The hold lasts for this block only, so it is released before the history is emptied.
        const undo::Hold hold;
        replace();
    }
    const int16_t status = undo::EmptyHistory();
    if (status != ISAM_OK) ShowLibraryError(status);
    ShowUndoMenu();
    // True says that the replacement was run, not that it succeeded: a failed restore also ends
    // here.
    return true;
}

// OK is the default button, so Enter confirms. Any other result, a failure to show the box
// included, counts as no.
bool AskImportant(const char* text) {
    return WinMessageBox(HWND_DESKTOP, app.clientWindow, text, "Important !!", 0,
                         MB_OKCANCEL | MB_DEFBUTTON1 | MB_CRITICAL) == MBID_OK;
}
