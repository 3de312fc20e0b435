// The kit every activity window shares. The activity windows the main
// window opens: each loaded once from its dialog template as a modeless window
// (desktop parent, client owner), and afterwards only brought to the front.
// Their table (which procedure a command opens) is the shell's, which hands it
// over at start-up; the windows themselves never name each other.
#pragma once

#include "appcore/app_state.h"
#include "platform/pm.h"

struct ActivityWindow {
    USHORT command;        // main-menu command that opens it
    ULONG dialogTemplate;  // its dialog template
    PFNWP procedure;       // 0 while the window is not part of the program yet
    HWND AppState::*handle;
    SHORT AppState::*open;
};

// Takes WINDOWS (COUNT entries, in the order the main window lists them, kept
// by the caller for the program's life) as the table of activity windows.
void SetActivityWindows(const ActivityWindow* windows, int count);

// The table; empty until it is set.
const ActivityWindow* ActivityWindows();
int ActivityWindowCount();

// The entry for COMMAND, or null.
const ActivityWindow* FindActivityWindow(USHORT command);

// Loads the window when it is not open (keeping its handle), then shows and
// activates it and sets its open flag. Does nothing for a window that is not
// part of the program yet.
void OpenActivityWindow(const ActivityWindow& window);

// True while any of the activity windows exists.
bool AnyActivityWindowOpen();

// True (and nothing else happens) when any activity window is open; then the
// user has been told "You must shut down all transactions first".
bool RefuseWhileWindowsOpen();

// Invalidates the main window's whole frame, so the client is cleared and the
// status line drawn again with the current values.
void RepaintMainWindow();

// ---- the life cycle every activity window shares ----------------------------

// Loads menu MENU into the window's frame and makes the window taller by the
// height of a menu bar, so that the menu covers none of the controls.
void AttachWindowMenu(HWND hwnd, ULONG menu);

// Exit: remembers the window next below HWND in z-order, destroys HWND and
// clears its open flag.
void CloseActivityWindow(HWND hwnd, SHORT AppState::*open);

// WM_DESTROY: makes the remembered window active (the client when there is
// none) and clears the window's handle.
void ActivityWindowDestroyed(HWND AppState::*handle);

// Enables or disables control ID of HWND; puts the focus on it.
void EnableControl(HWND hwnd, ULONG id, bool enabled);
void FocusControl(HWND hwnd, ULONG id);

// A window's status line: copies TEXT into the window's own 80-character
// BUFFER and shows it in control 999.
void ShowStatus(HWND hwnd, char (&buffer)[81], const char* text);
// The same with the library's text for STATUS.
void ShowStatusError(HWND hwnd, char (&buffer)[81], int16_t status);
// SUCCESS when STATUS is 0 and what was written has reached the disk
// (SyncISAM), else the library's text for STATUS or for the failed sync.
void ShowOutcome(HWND hwnd, char (&buffer)[81], int16_t status, const char* success);

// ---- the Retrieve / Add / Modify / Delete cycle of the maintenance windows ----

// What button 105 does next: retrieve the key typed, add the record offered,
// or change the record shown (delete it when "Delete?" is checked).
enum class MaintenanceMode { kAwaitingKey, kAdding, kChanging };

struct MaintenanceActions {
    void (*retrieve)(HWND);
    void (*add)(HWND);
    void (*modify)(HWND);
    void (*remove)(HWND);
};

// Button 105 in MODE; DELETEBOX is the "Delete?" check box.
void PressMaintenanceButton(HWND hwnd, MaintenanceMode mode, ULONG deleteBox, const MaintenanceActions& actions);
