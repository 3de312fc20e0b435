// What the driver sees of the program: the windows by the names scripts give
// them ("main", "#ID", a title), their controls, the texts drawn in them, and
// the dump of it all.
#pragma once

#include <string>
#include <vector>

#include "platform/driver_view.h"
#include "tools/pennant-drive/steps.h"

class QWidget;

namespace drive {

std::string Quote(const std::string& s);
std::string RightTrimmed(std::string s);

// The top-level window NAME names, or 0.
HWND ResolveWindow(const std::string& name);
// "windows "A" #2000, ..." for a message.
std::string WindowList();
// The window the script addresses; false with the reason when the program
// does not run or it is not there.
bool CurrentWindow(Context& c, HWND* window, std::string* saw);
// Input to a window other than the modal dialog running would go nowhere for a user.
bool Reachable(HWND window, std::string* saw);
// Control ID of WINDOW (and its widget, when WIDGET is not null); Usable also
// wants it shown and enabled.
bool FindControl(HWND window, const std::string& idText, PmControlInfo* info, QWidget** widget, std::string* saw);
bool UsableControl(HWND window, const std::string& idText, PmControlInfo* info, QWidget** widget, std::string* saw);
// The message box showing takes the input: no modal dialog was opened over it
// (by a message the program handled while the box waited), which a user would
// have to deal with first.
bool BoxOnTop();

// The window a frame draws into (its client), or the dialog itself.
HWND DrawingWindow(HWND window);
// Whether RUNS (those of DRAWING only, unless 0) hold TEXT, trailing blanks ignored.
bool HasText(const std::vector<PmTextRun>& runs, HWND drawing, const std::string& text);
std::string TextsSeen(const std::vector<PmTextRun>& runs);
// The texts shown in the window's client area as lines: top to bottom, left
// to right on a baseline, blanks at the end dropped, blank runs left out.
std::vector<std::string> ShownLines(HWND window);

// Prints every window, its controls, menu and texts, and the message box.
void DumpAll();

}  // namespace drive
