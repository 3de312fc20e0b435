#include "utilities/utility_commands.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "appcore/activity_windows.h"
#include "appcore/app_state.h"
#include "appcore/progress_sink.h"
#include "appcore/undo_commands.h"
#include "data/year_archive.h"
#include "platform/pm.h"
#include "utilities/payee_totals.h"
#include "utilities/reorganize.h"
#include "utilities/year_archive_writer.h"

namespace {

// The reorganizer builds the new data set under this name, in the account's
// folder, and renames it into place when it is whole.
const char kTemporaryName[] = "~temp";
// The archive of a closed year is made under this name first.
const char kArchiveTemporaryName[] = "~arch";

constexpr LONG kLineStep = 15;

// Progress lines straight into the main client window: the first 15 units
// below the top edge, each next one 15 units lower. They stay until the
// client repaints.
class ClientProgress final : public ProgressSink {
public:
    ClientProgress(LONG indent, bool wipe) {
        WinQueryWindowRect(app.clientWindow, &client_);
        ps_ = WinGetPS(app.clientWindow);
        if (wipe) WinFillRect(ps_, &client_, CLR_BACKGROUND);
        at_.x = client_.xLeft + indent;
        at_.y = client_.yTop - kLineStep;
    }
    ClientProgress(const ClientProgress&) = delete;
    ClientProgress& operator=(const ClientProgress&) = delete;
    ~ClientProgress() override {
        WinReleasePS(ps_);
        ps_ = NULLHANDLE;
    }

    void Line(const char* text) override {
        if (overwritten_) at_.y -= kLineStep;
        overwritten_ = false;
        GpiCharStringAt(ps_, &at_, static_cast<LONG>(std::strlen(text)), text);
        at_.y -= kLineStep;
    }

    // Opaque and clipped to the line's band, so the new text replaces the old.
    void Overwrite(const char* text) override {
        const RECTL band{at_.x, at_.y - 3, client_.xRight, at_.y + 9};
        GpiCharStringPosAt(ps_, &at_, &band, CHS_OPAQUE | CHS_CLIP, static_cast<LONG>(std::strlen(text)), text,
                           nullptr);
        overwritten_ = true;
    }

private:
    RECTL client_{};
    POINTL at_{};  // where the next line is written
    HPS ps_ = NULLHANDLE;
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
    return WinMessageBox(HWND_DESKTOP, app.clientWindow, "Are you REALLY SURE you want to do this?", "Important !!", 0,
                         MB_OKCANCEL | MB_DEFBUTTON1 | MB_CRITICAL) == MBID_OK;
}

// The year Start New Year closes: the one before today's.
int YearToClose() {
    DATETIME now{};
    DosGetDateTime(&now);
    return now.year - 1;
}

bool UserStartsTheYear(int closing) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "Start the year %d: the items of %d are kept in an archive and the cleared ones leave the "
                  "register. Are you REALLY SURE you want to do this?",
                  closing + 1, closing);
    return WinMessageBox(HWND_DESKTOP, app.clientWindow, text, "Important !!", 0,
                         MB_OKCANCEL | MB_DEFBUTTON1 | MB_CRITICAL) == MBID_OK;
}

void RefuseArchivedYear(int closing) {
    char text[120];
    std::snprintf(text, sizeof text, "The year %d has been closed already: its archive exists", closing);
    WinMessageBox(HWND_DESKTOP, app.clientWindow, text, "Error", 0, MB_OK | MB_CRITICAL);
}

void ConfirmAndReorganize(bool dropCleared) {
    if (!RefuseWhileWindowsOpen() && UserIsReallySure()) {
        ReplaceDataSets(dropCleared ? "Start New Year" : "Reorganize", true, [dropCleared] {
            ShowWaitPointer();
            // The progress lines say how it went.
            static_cast<void>(ReorganizeChecks(dropCleared));
            ShowArrowPointer();
        });
    }
    RepaintMainWindow();
}

}  // namespace

void CmdReorganizeChecks() { ConfirmAndReorganize(false); }

void CmdStartNewYear() {
    const int closing = YearToClose();
    if (!RefuseWhileWindowsOpen()) {
        if (HasArchive(AccountDataSetName(app.checkFileName), closing)) {
            RefuseArchivedYear(closing);
        } else if (UserStartsTheYear(closing)) {
            // Backed up first, and the undo history emptied after it, as for
            // every command that replaces a data set.
            ReplaceDataSets("Start New Year", true, [closing] {
                ShowWaitPointer();
                // The progress lines say how it went.
                static_cast<void>(StartNewYear(closing));
                ShowArrowPointer();
            });
        }
    }
    RepaintMainWindow();
}

void CmdRebuildPayeeBalances() {
    // The progress lines say how it went.
    // The rebuild is one step of the undo history, and backed up besides.
    if (!RefuseWhileWindowsOpen())
        ReplaceDataSets("Rebuild Payee Balances", false, [] { static_cast<void>(RebuildPayeeBalances()); });
    RepaintMainWindow();
}

int16_t ReorganizeChecks(bool dropCleared) {
    const std::string checks = AccountDataSetName(app.checkFileName);
    const std::string temporary = AccountDataSetName(kTemporaryName);
    ClientProgress progress(10, true);
    const ReorgOutcome outcome = RebuildCheckDataSet(checks, temporary, dropCleared, FieldText(app.lastDate), progress);
    if (outcome.failure != ReorgFailure::kNone) return outcome.status;
    app.balance = outcome.carried.balance;
    app.nonCheckCounter = static_cast<SHORT>(outcome.carried.nonCheckCounter);
    app.nextCheckNumber = static_cast<SHORT>(outcome.carried.nextCheckNumber);
    return outcome.status;
}

int16_t StartNewYear(int closing) {
    const std::string checks = AccountDataSetName(app.checkFileName);
    const std::string archive = ArchiveDataSetName(checks, closing);
    ClientProgress progress(10, true);
    const ArchiveOutcome kept = WriteYearArchive(checks, archive, AccountDataSetName(kArchiveTemporaryName), progress);
    if (kept.failure != ArchiveFailure::kNone) {
        progress.Line("The check data set was left as it was");
        return kept.status != ISAM_OK ? kept.status : static_cast<int16_t>(ISAM_DUPLICATE_KEY);
    }
    const ReorgOutcome outcome =
        RebuildCheckDataSet(checks, AccountDataSetName(kTemporaryName), true, FieldText(app.lastDate), progress);
    if (outcome.failure != ReorgFailure::kNone) {
        // The register stays as it was, so the year is not closed.
        if (!RemoveYearArchive(archive)) progress.Line("The archive of the year could not be removed");
        return outcome.status;
    }
    app.balance = outcome.carried.balance;
    app.nonCheckCounter = static_cast<SHORT>(outcome.carried.nonCheckCounter);
    app.nextCheckNumber = static_cast<SHORT>(outcome.carried.nextCheckNumber);
    return outcome.status;
}

int16_t RebuildPayeeBalances() {
    const std::string payees = AccountDataSetName(app.payeeFileName);
    const std::string checks = AccountDataSetName(app.checkFileName);
    ShowWaitPointer();
    int16_t status = ISAM_OK;
    {
        // The lines go over what the client shows, without wiping it.
        ClientProgress progress(1, false);
        status = RecalculatePayeeTotals(payees.c_str(), checks.c_str(), &app.payeeSet, &app.checkSet, &app.payeeRec,
                                        &app.checkRec, progress);
    }
    ShowArrowPointer();
    return status;
}
