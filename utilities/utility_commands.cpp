#include "utilities/utility_commands.h"

#include <cstring>
#include <string>

#include "appcore/activity_windows.h"
#include "appcore/app_state.h"
#include "appcore/progress_sink.h"
#include "platform/pm.h"
#include "utilities/payee_totals.h"
#include "utilities/reorganize.h"

namespace {

// The reorganizer builds the new data set under this name, in the account's
// folder, and renames it into place when it is whole.
const char kTemporaryName[] = "~temp";

constexpr LONG kLineStep = 15;

// Progress lines straight into the main client window: the first 15 units
// below the top edge, each next one 15 units lower. They stay until the
// client repaints.
class ClientProgress final : public ProgressSink {
public:
    ClientProgress(LONG indent, bool wipe) {
        WinQueryWindowRect(app.clientWindow, &app.clientRect);
        app.progressPS = WinGetPS(app.clientWindow);
        if (wipe) WinFillRect(app.progressPS, &app.clientRect, CLR_BACKGROUND);
        app.textPos.x = app.clientRect.xLeft + indent;
        app.textPos.y = app.clientRect.yTop - kLineStep;
    }
    ClientProgress(const ClientProgress&) = delete;
    ClientProgress& operator=(const ClientProgress&) = delete;
    ~ClientProgress() override {
        WinReleasePS(app.progressPS);
        app.progressPS = NULLHANDLE;
    }

    void Line(const char* text) override {
        if (overwritten_) app.textPos.y -= kLineStep;
        overwritten_ = false;
        GpiCharStringAt(app.progressPS, &app.textPos, static_cast<LONG>(std::strlen(text)), text);
        app.textPos.y -= kLineStep;
    }

    // Opaque and clipped to the line's band, so the new text replaces the old.
    void Overwrite(const char* text) override {
        const RECTL band{app.textPos.x, app.textPos.y - 3, app.clientRect.xRight, app.textPos.y + 9};
        GpiCharStringPosAt(app.progressPS, &app.textPos, &band, CHS_OPAQUE | CHS_CLIP,
                           static_cast<LONG>(std::strlen(text)), text, nullptr);
        overwritten_ = true;
    }

private:
    bool overwritten_ = false;
};

void ShowWaitPointer() {
    app.waitPointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
    app.arrowPointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
    WinSetPointer(HWND_DESKTOP, app.waitPointer);
}

void ShowArrowPointer() { WinSetPointer(HWND_DESKTOP, app.arrowPointer); }

// The destructive utilities ask first; OK is the default button.
bool UserIsReallySure() {
    return WinMessageBox(HWND_DESKTOP, app.clientWindow, "Are you REALLY SURE you want to do this?", "Important !!",
                         0, MB_OKCANCEL | MB_DEFBUTTON1 | MB_CRITICAL) == MBID_OK;
}

void ConfirmAndReorganize(bool dropCleared) {
    if (!RefuseWhileWindowsOpen() && UserIsReallySure()) {
        ShowWaitPointer();
        ReorganizeChecks(dropCleared);
        ShowArrowPointer();
    }
    RepaintMainWindow();
}

std::string InCurrentFolder(const char* fileName) { return BuildDataSetName(fileName); }

}  // namespace

void CmdReorganizeChecks() { ConfirmAndReorganize(false); }

void CmdStartNewYear() { ConfirmAndReorganize(true); }

void CmdRebuildPayeeBalances() {
    if (!RefuseWhileWindowsOpen()) RebuildPayeeBalances();
    RepaintMainWindow();
}

void ReorganizeChecks(bool dropCleared) {
    const std::string checks = InCurrentFolder(app.checkFileName);
    const std::string temporary = InCurrentFolder(kTemporaryName);
    ClientProgress progress(10, true);
    const ReorgOutcome outcome =
        RebuildCheckDataSet(checks, temporary, dropCleared, FieldText(app.lastDate), progress);
    app.isamStatus = outcome.status;
    if (outcome.failure != ReorgFailure::kNone) return;
    app.balance = outcome.carried.balance;
    app.nonCheckCounter = static_cast<SHORT>(outcome.carried.nonCheckCounter);
    app.nextCheckNumber = static_cast<SHORT>(outcome.carried.nextCheckNumber);
}

void RebuildPayeeBalances() {
    const std::string payees = InCurrentFolder(app.payeeFileName);
    const std::string checks = InCurrentFolder(app.checkFileName);
    ShowWaitPointer();
    {
        // The lines go over what the client shows, without wiping it.
        ClientProgress progress(1, false);
        app.isamStatus = RecalculatePayeeTotals(payees.c_str(), checks.c_str(), &app.payeeSet, &app.checkSet,
                                                &app.payeeRec, &app.checkRec, progress);
    }
    ShowArrowPointer();
}
