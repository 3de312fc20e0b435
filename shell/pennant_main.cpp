#include "shell/pennant_main.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "appcore/activity_windows.h"
#include "appcore/app_state.h"
#include "appcore/create_data_sets.h"
#include "appcore/open_account.h"
#include "appcore/undo_commands.h"
#include "resources/resources.h"
#include "shell/activity_table.h"
#include "shell/instance_lock.h"
#include "shell/main_window.h"

namespace {

const char kClientClass[] = "Pennant";
// Title bar, system menu, menu, sizing border, minimise and maximise, vertical
// scroll bar, shell position, task list, icon and accelerator table.
const ULONG kMainFrameFlags = 0xCC7F;
const USHORT kMainResources = 1000;

void SetTodayAsLastDate() {
    DATETIME now{};
    DosGetDateTime(&now);
    std::snprintf(app.lastDate, sizeof app.lastDate, "%02d/%02d/%02d", now.month % 100, now.day % 100, now.year % 100);
}

// The frame is made with the default account's title when it can be read, so
// that the window shows under its final name (start-up sets the same one).
bool CreateMainWindow() {
    WinRegisterClass(app.anchorBlock, kClientClass, MAINWNDPROC, CS_SIZEREDRAW, 0);
    FRAMECDATA frameData{sizeof(FRAMECDATA), kMainFrameFlags, NULLHANDLE, kMainResources};
    const std::string title = DefaultAccountTitle();
    app.frameWindow = WinCreateWindow(HWND_DESKTOP, WC_FRAME, title.empty() ? "OS/2 PM Pennant Program" : title.c_str(),
                                      0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, kMainResources, &frameData, nullptr);
    if (app.frameWindow == NULLHANDLE) return false;
    app.clientWindow = WinCreateWindow(app.frameWindow, kClientClass, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP,
                                       FID_CLIENT, nullptr, nullptr);
    if (app.clientWindow == NULLHANDLE) return false;
    WinSetWindowPos(app.frameWindow, NULLHANDLE, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE);
    return true;
}

// Opens the account master, making it with the default account when there is
// none. False when it exists but cannot be used (the user has been told).
bool OpenAccountMaster() {
    int16_t status = OpenISAM(&app.accountSet, kAccountMasterName, &kAccountMasterDescriptor);
    if (status == ISAM_NO_FILE) {
        // A master that could not be made has said why in its progress
        // lines; the open below then fails and says so too.
        static_cast<void>(CreateAccountMaster());
        status = OpenISAM(&app.accountSet, kAccountMasterName, &kAccountMasterDescriptor);
    }
    if (status != ISAM_OK) {
        // No account, so no running values: the status line says why.
        app.runningValuesStatus = status;
        ShowLibraryError(status);
        return false;
    }
    return true;
}

// A journal that the library would not apply (damaged, planted, or naming a
// file changed since) was moved aside: the user is told where it is.
void ShowSetAsideJournals() {
    char name[200];
    while (JournalSetAsideISAM(name, sizeof name) == 1) {
        const std::string text =
            std::string("A damaged journal was set aside as ") + name + "; none of its changes was applied";
        WinMessageBox(HWND_DESKTOP, app.clientWindow, text.c_str(), "Error", 0, MB_OK | MB_CRITICAL);
    }
}

void StartUp() {
    app.waitPointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
    app.arrowPointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
    app.balance = 0.0;
    app.nonCheckCounter = 0;
    SetTodayAsLastDate();
    WinSetPointer(HWND_DESKTOP, app.waitPointer);

    if (OpenAccountMaster()) {
        OpenAccount("0", OpenAccountAt::kStartUp);
        CloseISAM(&app.accountSet);
    }
    ShowSetAsideJournals();
    // What start-up itself made (missing data sets) is no step.
    StartUndoHistory();

    RepaintMainWindow();
    WinSetPointer(HWND_DESKTOP, app.arrowPointer);
    WinPostMsgWhenShown(app.clientWindow, kShowBillsDueAtStart, MPVOID, MPVOID);
}

}  // namespace

int PennantMain(int argc, char** argv) {
    app = AppState{};
    RegisterActivityWindows();
    // Qt's own options (-platform and the like) work; Pennant has none.
    WinSetArguments(argc, argv);
    app.anchorBlock = WinInitialize(0);
    app.messageQueue = WinCreateMsgQueue(app.anchorBlock, 0);
    WinSetResources(PennantResources());

    // No lock, no start: without it two programs could write one register.
    if (std::string failure; !TakeInstanceLock(&failure)) {
        const std::string text = failure.empty()
                                     ? std::string("Pennant is already running with the data in this folder")
                                     : "Pennant cannot lock its data folder: " + failure;
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text.c_str(), "Error", 0, MB_OK | MB_CRITICAL);
        WinDestroyMsgQueue(app.messageQueue);
        WinTerminate(app.anchorBlock);
        return 1;
    }
    if (!CreateMainWindow()) {
        std::fprintf(stderr, "pennant: the main window could not be created\n");
        WinDestroyMsgQueue(app.messageQueue);
        WinTerminate(app.anchorBlock);
        return 1;
    }
    StartUp();

    QMSG message;
    while (WinGetMsg(app.anchorBlock, &message, NULLHANDLE, 0, 0)) WinDispatchMsg(app.anchorBlock, &message);

    StopUndoHistory();
    WinDestroyWindow(app.frameWindow);
    WinDestroyMsgQueue(app.messageQueue);
    WinTerminate(app.anchorBlock);
    return 0;
}
