/*
 * Draws status text straight into the client window through one presentation space that
 * BeginProgress takes and EndProgress gives back, so the two line functions work only between
 * those calls.
 */
#include "appcore/progress.h"

#include <cstring>

#include "appcore/app_state.h"

namespace {

// Where the lines go while a long operation runs.
struct ProgressLines {
    RECTL client{};
    POINTL at{};  // where the current line is written
    HPS ps = NULLHANDLE;
};

ProgressLines progress;

}  // namespace

void BeginProgress() {
    WinQueryWindowRect(app.clientWindow, &progress.client);
    progress.at.x = progress.client.xLeft + 1;
    progress.at.y = progress.client.yTop - 5;
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
    progress.ps = WinGetPS(app.clientWindow);
    WinFillRect(progress.ps, &progress.client, CLR_BACKGROUND);
}

void ProgressLine(const char* text) {
    // In PM y grows upward: with the top edge at 400 the start is 395, and the lines fall at 380,
    // 365 and so on.
    progress.at.y -= 15;
    GpiCharStringAt(progress.ps, &progress.at, static_cast<LONG>(std::strlen(text)), text);
}

void OverwriteProgressLine(const char* text) {
    // The band is 12 units high, less than the 15 between lines, so the neighbouring lines stay
    // intact.
    const RECTL band{progress.at.x, progress.at.y - 3, progress.client.xRight, progress.at.y + 9};
    GpiCharStringPosAt(progress.ps, &progress.at, &band, CHS_OPAQUE | CHS_CLIP, static_cast<LONG>(std::strlen(text)),
                       text, nullptr);
}

void EndProgress() {
    WinReleasePS(progress.ps);
    progress.ps = NULLHANDLE;
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
}
