// The nine activity windows the main window opens: each loaded once from its
// dialog template as a modeless window (desktop parent, client owner), and
// afterwards only brought to the front.
#pragma once

#include "platform/pm.h"
#include "shell/app_state.h"

struct ActivityWindow {
    USHORT command;         // main-menu command that opens it
    ULONG dialogTemplate;   // its dialog template
    PFNWP procedure;        // 0 while the window is not part of the program yet
    HWND AppState::*handle;
    SHORT AppState::*open;
};

// The table, in the order the main window lists them.
const ActivityWindow* ActivityWindows();
int ActivityWindowCount();

// The entry for COMMAND, or null.
const ActivityWindow* FindActivityWindow(USHORT command);

// Loads the window when it is not open (keeping its handle), then shows and
// activates it and sets its open flag. Does nothing for a window that is not
// part of the program yet.
void OpenActivityWindow(const ActivityWindow& window);
