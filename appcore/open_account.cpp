#include "appcore/open_account.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "appcore/app_state.h"
#include "appcore/create_data_sets.h"
#include "data/control_rebuild.h"
#include "data/host_path.h"
#include "data/records.h"
#include "isam/file_seam.h"
#include "undo/history.h"

namespace {

void ErrorBox(const char* text) {
    WinMessageBox(HWND_DESKTOP, app.clientWindow, text, "Error", 0, MB_OK | MB_CRITICAL);
}

// Reads the account record; false when the account cannot be made current.
bool ReadAccount(const char* id, OpenAccountAt at) {
    char key[sizeof app.accountRec.accountId];
    CopyText(key, id);
    const int16_t status = ReadISAM(&app.accountSet, 1, key, &app.accountRec);
    if (status == ISAM_OK) return true;

    if (at == OpenAccountAt::kChangeAccounts) {
        if (status == ISAM_NOT_FOUND) {
            ErrorBox("That account is no longer on file");
        } else {
            ShowLibraryError(status);
        }
        return false;
    }
    // Start-up and a new account master: the default account must exist.
    if (status == ISAM_NOT_FOUND) {
        ErrorBox("The default account was missing and has been added again");
        app.accountRec = DefaultAccountRecord();
        const int16_t stored = StoreISAM(&app.accountSet, &app.accountRec);
        if (stored != ISAM_OK) ShowLibraryError(stored);
    } else {
        ShowLibraryError(status);
        app.accountRec = DefaultAccountRecord();
    }
    return true;
}

// The main window's title for ACCOUNT, in TITLE (the size of app.titleText).
void TitleOf(const AccountRecord& account, char (&title)[sizeof app.titleText]) {
    std::snprintf(title, sizeof title, "Pennant - %.*s", static_cast<int>(FieldText(account.accountName).size()),
                  account.accountName);
}

void FormatTitle(const AccountRecord& account) {
    CopyText(app.currentAccountName, FieldText(account.accountName));
    TitleOf(account, app.titleText);
}

void TakeAccountNames() {
    CopyText(app.currentAccountId, FieldText(app.accountRec.accountId));
    CopyText(app.currentPath, FieldText(app.accountRec.dataSetPath));
    CopyText(app.checkFileName, FieldText(app.accountRec.checkFile));
    CopyText(app.categoryFileName, FieldText(app.accountRec.categoryFile));
    CopyText(app.payeeFileName, FieldText(app.accountRec.payeeFile));
    FormatTitle(app.accountRec);
    WinSetWindowText(app.frameWindow, app.titleText);
}

void TakeRunningValues(const ControlRecord& control) {
    app.runningValuesStatus = ISAM_OK;
    app.balance = ControlBalance(control);
    app.nonCheckCounter = static_cast<SHORT>(ControlNonCheckCounter(control));
    app.nextCheckNumber = static_cast<SHORT>(ControlNextCheckNumber(control));
}

// Whether data set FILENAME of the current account is on the disk.
bool DataSetExists(const char* fileName) {
    isam::FileInfo info;
    return isam::Seam().Stat((HostPath(AccountDataSetName(fileName)) + ".IDT").c_str(), &info) == 0;
}

void RemoveDataSet(const char* fileName) {
    isam::Seam().Unlink((HostPath(AccountDataSetName(fileName)) + ".IDT").c_str());
}

// The account's data sets are missing: make them in the order check, payee,
// category. The new account offers check 100.
void CreateAccountDataSets() {
    // A payee or category data set that is there already is kept: another
    // account names it too (the user gave the new account the same file),
    // and making it anew would wipe the payees or names that account keeps.
    const bool makePayees = !DataSetExists(app.payeeFileName);
    const bool makeCategories = !DataSetExists(app.categoryFileName);
    // A folder that does not exist, or one that takes no files: the user is
    // told, and nothing is made anywhere else.
    int16_t failed = CreateCheckSet();
    if (failed != ISAM_OK) {
        ShowLibraryError(failed);
    } else {
        if (makePayees) failed = CreatePayeeSet();
        if (makeCategories) {
            const int16_t categories = CreateCategorySet();
            if (failed == ISAM_OK) failed = categories;
        }
        // The control record says the account's data sets are made, so an
        // account left without its payees or categories (a disk that failed
        // part way) would never get them: what was made here goes again, and
        // the next opening makes it anew.
        if (failed != ISAM_OK) {
            RemoveDataSet(app.checkFileName);
            if (makePayees) RemoveDataSet(app.payeeFileName);
            if (makeCategories) RemoveDataSet(app.categoryFileName);
            ShowLibraryError(failed);
        }
    }
    app.checkRec = CheckRecord{};
    app.checkRec.amount = 0.0;
    app.checkRec.itemNumber = -1;
    app.checkRec.isCredit = 100;
    TakeRunningValues(app.checkRec);
    // Without its data sets the account has no running values to show.
    app.runningValuesStatus = failed;
}

// The open checkSet holds no control record: when it holds items, the record
// is made again from them (balance, next check, the non-check series),
// stored and brought to the disk, the user is told, and the block is closed.
// False when it holds no item (the block is closed all the same).
bool RebuildControlRecord() {
    RebuiltTotals totals;
    const int16_t walked = TotalsFromItems(&app.checkSet, &totals);
    if (walked == ISAM_OK && totals.items == 0) {
        CloseISAM(&app.checkSet);
        return false;
    }
    int16_t status = walked;
    if (status == ISAM_OK) {
        status = StoreRebuiltControlRecord(&app.checkSet, totals, FieldText(app.lastDate));
        // The rebuilt record is on the disk before the user is told it is.
        if (status == ISAM_OK) status = SyncISAM();
        app.balance = totals.balance;
        app.nonCheckCounter = static_cast<SHORT>(totals.nonCheckCounter);
        app.nextCheckNumber = static_cast<SHORT>(totals.nextCheckNumber);
    }
    CloseISAM(&app.checkSet);
    // Without a stored control record the windows have nowhere to keep the
    // running values: the status line says so instead.
    app.runningValuesStatus = status;
    if (status == ISAM_OK)
        ErrorBox("The control record was missing and has been rebuilt from the items");
    else
        ShowLibraryError(status);
    return true;
}

void LoadControlRecord() {
    const int16_t openStatus = OpenAccountDataSet(&app.checkSet, app.checkFileName);
    if (openStatus == ISAM_NO_FILE) {
        CreateAccountDataSets();
        return;
    }
    if (openStatus != ISAM_OK) {
        // Damaged, in use, unreadable: creating would replace what the
        // account holds, so the data sets stay as they are.
        app.runningValuesStatus = openStatus;
        ShowLibraryError(openStatus);
        return;
    }
    CopyText(app.checkRec.number, kControlKey);
    const int16_t readStatus = ReadISAM(&app.checkSet, 1, kControlKey, &app.checkRec);
    if (readStatus == ISAM_OK) {
        CloseISAM(&app.checkSet);
        TakeRunningValues(app.checkRec);
        return;
    }
    if (readStatus != ISAM_NOT_FOUND) {
        CloseISAM(&app.checkSet);
        app.runningValuesStatus = readStatus;
        ShowLibraryError(readStatus);
        return;
    }
    // No control record. A register that holds items keeps them: the record
    // is made again from them. Only an empty one is made anew.
    if (!RebuildControlRecord()) CreateAccountDataSets();
}

}  // namespace

void RetitleIfCurrent(const AccountRecord& account) {
    if (FieldText(account.accountId) != app.currentAccountId) return;
    // The frame may be showing another title (inquiry mode's); that one stays,
    // and the new title comes back when the mode ends.
    char shown[sizeof app.titleText] = "";
    WinQueryWindowText(app.frameWindow, sizeof shown, shown);
    const bool showingTitle = std::strcmp(shown, app.titleText) == 0;
    FormatTitle(account);
    if (showingTitle) WinSetWindowText(app.frameWindow, app.titleText);
}

void NamePrintJob(const char* report) {
    const std::string title = std::string(app.currentAccountName) + " " + report;
    PmSetPrintJobTitle(title.c_str());
}

void ShowLibraryError(int16_t status) {
    char text[81];
    ErrorISAM(status, text);
    ErrorBox(text);
}

std::string DefaultAccountTitle() {
    IsamFile accounts{};
    if (OpenISAM(&accounts, kAccountMasterName, &kAccountMasterDescriptor) != ISAM_OK) return {};
    AccountRecord account{};
    char key[sizeof account.accountId];
    CopyText(key, "0");
    const bool read = ReadISAM(&accounts, 1, key, &account) == ISAM_OK;
    CloseISAM(&accounts);
    if (!read) return {};
    char title[sizeof app.titleText];
    TitleOf(account, title);
    return title;
}

bool OpenAccount(const char* id, OpenAccountAt at) {
    // Making an account current (and its missing data sets) is no step.
    const undo::Hold hold;
    if (!ReadAccount(id, at)) return false;
    TakeAccountNames();
    LoadControlRecord();
    return true;
}
