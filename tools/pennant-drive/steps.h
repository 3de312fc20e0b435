// What each step of a script does.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tools/pennant-drive/script.h"

namespace drive {

struct Context {
    std::filesystem::path startDir;   // where pennant-drive was started (`shot` files go there)
    std::filesystem::path scriptDir;  // files the script names (`load`, `copy`, `expect-printed`)
    bool started = false, ended = false;
    int exitStatus = 0;
    std::string window = "main";      // the name of the window later steps address
    // Keys of a `key` step still to press, one each time the program is idle.
    bool pendingKeys = false;
    std::vector<std::string> keys;
    size_t nextKey = 0;
    // The message box an expect-msgbox or press has seen.
    const void* seenBox = nullptr;
    // Every text shown (in a control, drawn, in a message box) since the
    // fault armed last fired.
    std::set<std::string> seenSinceFault;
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

}  // namespace drive
