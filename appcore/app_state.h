// The one global state of the program: window handles, the shared data-set
// blocks and record buffers, the current account and its three running values.
// Every window works on these; each operation completes within one message,
// so no window ever sees another's half-built record.
#pragma once

#include <string>

#include "data/records.h"
#include "isam/isam.h"
#include "platform/pm.h"

struct AppState {
    HAB anchorBlock;
    HMQ messageQueue;
    HWND frameWindow;
    HWND clientWindow;
    HPOINTER arrowPointer;
    HPOINTER waitPointer;

    // The activity windows: handle (0 when never created or destroyed)
    // and open flag (1 while the window exists).
    HWND accountWindow, categoryWindow, payeeWindow, depositWindow, withdrawalWindow, correctWindow, voidWindow,
        clearWindow, balanceWindow, importWindow;
    SHORT accountWindowOpen, categoryWindowOpen, payeeWindowOpen, depositWindowOpen, withdrawalWindowOpen,
        correctWindowOpen, voidWindowOpen, clearWindowOpen, balanceWindowOpen, importWindowOpen;
    // The window a closing activity window makes active; 0 = the client.
    HWND activateAfterClose;

    IsamFile accountSet, checkSet, categorySet, payeeSet;
    AccountRecord accountRec;
    CheckRecord checkRec;  // also holds the control record when that is read
    PayeeRecord payeeRec;
    CategoryRecord categoryRec;

    // The current account: its ID and copies of its record's path and file
    // names.
    char currentAccountId[sizeof(AccountRecord::accountId)];
    char currentAccountName[sizeof(AccountRecord::accountName)];
    char currentPath[sizeof(AccountRecord::dataSetPath)];
    char checkFileName[sizeof(AccountRecord::checkFile)];
    char categoryFileName[sizeof(AccountRecord::categoryFile)];
    char payeeFileName[sizeof(AccountRecord::payeeFile)];

    double balance;
    SHORT nonCheckCounter;  // the next non-check item gets 6000 + this
    SHORT nextCheckNumber;  // next suggested check number
    // ISAM_OK while the three values above are the current account's (read
    // from its control record or made with its data sets); otherwise the
    // library's status of what kept them from being read or made, which the
    // status line shows in their place.
    int16_t runningValuesStatus;
    char lastDate[10];      // mm/dd/yy: today at start-up, then the last valid date typed
    char titleText[81];
};

extern AppState app;

// The name of the current account's data set FILENAME: currentPath + FILENAME.
std::string AccountDataSetName(const char* fileName);

// Opens the current account's data set FILENAME into SET; the library's status.
// One of the account's check, payee or category data sets, or its help, must
// have the layout of its kind, and any other the LAYOUT given (ISAM_DAMAGED
// otherwise), so that no read copies more than the caller's record holds.
[[nodiscard]] int16_t OpenAccountDataSet(IsamFile* set, const char* fileName, const IsamDescriptor* layout = nullptr);
