// What each step of a script does: one handler a verb (the table in verbs.cpp
// says which), and the checks every step goes through first.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/pm.h"
#include "tools/pennant-drive/script.h"

namespace drive {

struct Context {
    std::filesystem::path startDir;   // where pennant-drive was started (`shot` files go there)
    std::filesystem::path scriptDir;  // files the script names (`load`, `copy`, `expect-printed`)
    bool started = false, ended = false;
    int exitStatus = 0;
    std::string window = "main";  // the name of the window later steps address
    HWND target = 0;              // that window, found for the step in progress
    // Keys of a `key` step still to press, one each time the program is idle.
    bool pendingKeys = false;
    std::vector<std::string> keys;
    size_t nextKey = 0;
    // The message box an expect-msgbox or press has seen.
    const void* seenBox = nullptr;
    // Every text shown (in a control, drawn, in a message box) since the
    // fault armed last fired.
    std::set<std::string> seenSinceFault;
    // A `fault` step ran: the end of the run says where its fault fired.
    bool faultPlanned = false;
    // An `answer-file` waiting for the next file dialog (its path, "" for
    // Cancel, and its step's line), and the title of the last dialog answered.
    bool fileAnswerPending = false;
    std::string fileAnswer, fileAnswerFilter;
    int fileAnswerLine = 0;
    std::string lastFileDialogTitle;
};

// Runs S. False with what was seen instead in SAW.
bool RunStep(Context& c, const Step& s, std::string* saw);
bool ContinueKeys(Context& c, std::string* saw);
// The script has no steps left while the program runs: false when a message
// box shows that no step looked at.
bool EndOfScript(Context& c, std::string* saw);
// Looks, while the program waits for input, whether the fault that fired has
// had its text shown.
void WatchFault(Context& c);
// The input steps, which a lenient run skips when they cannot be done.
bool IsInputStep(const std::string& verb);

// The whole of a file as it is; false when it cannot be read.
bool ReadWholeFile(const std::filesystem::path& path, std::string* text);
// Presses the first button of the message box showing: false when none shows.
bool AnswerAnyMessageBox(Context& c);
// Gives a file dialog that shows the answer an `answer-file` step keeps for
// it: false with the reason when the dialog refuses it; true when it took it
// or there was nothing to answer. ANSWERED says whether it answered.
bool AnswerPendingFileDialog(Context& c, bool* answered, std::string* saw);

// The handlers of the verb table, by the step they do.
namespace handlers {
// Before `start`
bool Today(Context&, const Step&, std::string*);
bool Load(Context&, const Step&, std::string*);
bool Copy(Context&, const Step&, std::string*);
bool MakeDir(Context&, const Step&, std::string*);
bool PrinterOff(Context&, const Step&, std::string*);
// Input
bool Window(Context&, const Step&, std::string*);
bool Menu(Context&, const Step&, std::string*);
bool Click(Context&, const Step&, std::string*);
bool Type(Context&, const Step&, std::string*);
bool Key(Context&, const Step&, std::string*);
bool Select(Context&, const Step&, std::string*);
bool DoubleClick(Context&, const Step&, std::string*);
bool DoubleClickText(Context&, const Step&, std::string*);
bool Close(Context&, const Step&, std::string*);
bool Resize(Context&, const Step&, std::string*);
bool Scroll(Context&, const Step&, std::string*);
bool Press(Context&, const Step&, std::string*);
bool Answer(Context&, const Step&, std::string*);
bool AnswerFile(Context&, const Step&, std::string*);
// Expectations on the window and its controls
bool ExpectText(Context&, const Step&, std::string*);
bool ExpectTitle(Context&, const Step&, std::string*);
bool ExpectEnabled(Context&, const Step&, std::string*);
bool ExpectChecked(Context&, const Step&, std::string*);
bool ExpectFocus(Context&, const Step&, std::string*);
bool ExpectMenu(Context&, const Step&, std::string*);
bool ExpectMenuText(Context&, const Step&, std::string*);
bool ExpectList(Context&, const Step&, std::string*);
bool ExpectLines(Context&, const Step&, std::string*);
bool ExpectMessageBox(Context&, const Step&, std::string*);
bool ExpectFileDialog(Context&, const Step&, std::string*);
bool ExpectWindow(Context&, const Step&, std::string*);
bool ExpectActive(Context&, const Step&, std::string*);
bool ExpectShown(Context&, const Step&, std::string*);
bool ExpectDrawn(Context&, const Step&, std::string*);
// Expectations on files, data sets, the printer and the program
bool ExpectFile(Context&, const Step&, std::string*);
bool ExpectRecord(Context&, const Step&, std::string*);
bool ExpectCount(Context&, const Step&, std::string*);
bool ExpectPrinted(Context&, const Step&, std::string*);
bool ExpectExit(Context&, const Step&, std::string*);
// Output
bool Dump(Context&, const Step&, std::string*);
bool Shot(Context&, const Step&, std::string*);
// Faults and conditions
bool Fault(Context&, const Step&, std::string*);
bool ExpectFaultShown(Context&, const Step&, std::string*);
bool If(Context&, const Step&, std::string*);
bool IfDrawn(Context&, const Step&, std::string*);
}  // namespace handlers

}  // namespace drive
