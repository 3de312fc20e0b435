// A small program around the window layer for its tests: the message loop
// of a program, with test steps run from the idle hook one at a time, each
// after the layer has handled everything the previous one caused, and a seen
// of the messages that window procedures saw.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/driver_view.h"
#include "platform/pm.h"

class QWidget;

namespace harness {

using Step = std::function<void()>;

// Runs the message loop until the steps are done and everything they caused
// has been handled.
void RunSteps(std::vector<Step> steps);

// Messages as "NAME id code" lines, in the order the procedures got them.
extern std::vector<std::string> seen;
std::string Describe(ULONG msg, MPARAM mp1, MPARAM mp2);
// The lines of LOG that start with PREFIX.
std::vector<std::string> Logged(const std::string& prefix);

// A frame (menu 100, accelerators, vertical scroll bar) with a client whose
// procedure logs every message; the client's procedure can be replaced.
struct Frame {
    HWND frame = 0, client = 0;
};
Frame MakeFrame(PFNWP clientProc = nullptr);
MRESULT EXPENTRY LoggingClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY LoggingDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Real input to widgets.
void Click(QWidget* widget);
void Key(QWidget* widget, int key, int modifiers = 0);
QWidget* Control(HWND window, ULONG id);

// Ends every window the test made.
void DestroyAll();

}  // namespace harness
