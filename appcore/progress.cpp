#include "appcore/progress.h"

#include <cstring>

#include "appcore/app_state.h"

void BeginProgress() {
    WinQueryWindowRect(app.clientWindow, &app.clientRect);
    app.textPos.x = app.clientRect.xLeft + 1;
    app.textPos.y = app.clientRect.yTop - 5;
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
    app.progressPS = WinGetPS(app.clientWindow);
    WinFillRect(app.progressPS, &app.clientRect, CLR_BACKGROUND);
}

void ProgressLine(const char* text) {
    app.textPos.y -= 15;
    GpiCharStringAt(app.progressPS, &app.textPos, static_cast<LONG>(std::strlen(text)), text);
}

void OverwriteProgressLine(const char* text) {
    const RECTL band{app.textPos.x, app.textPos.y - 3, app.clientRect.xRight, app.textPos.y + 9};
    GpiCharStringPosAt(app.progressPS, &app.textPos, &band, CHS_OPAQUE | CHS_CLIP,
                       static_cast<LONG>(std::strlen(text)), text, nullptr);
}

void EndProgress() {
    WinReleasePS(app.progressPS);
    app.progressPS = NULLHANDLE;
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
}
