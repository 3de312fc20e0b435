/*
 * Holds the rows of the verb table and the lookup over it. A row ties a verb's spelling to a
 * handler, and related spellings can share one: `expect-file` and `expect-no-file` both run
 * ExpectFile, which gets just the context, the step and the text to fill, and must tell the two
 * apart from those. The scroll and fault rows add a check function for what their word patterns
 * cannot express. FindVerb hands out pointers into the constant table, so a Verb pointer stays
 * good for the whole run.
 */
#include "tools/pennant-drive/verbs.h"

#include "tools/pennant-drive/fault_seam.h"

namespace drive {

namespace {

using namespace handlers;

// Needs at least one word, because args[0] is read without a size test; the verb's pattern makes
// that word mandatory. The pattern lets N follow whichever action was given, so the pairing is
// settled here: `scroll to 40` and `scroll up` pass, `scroll to` and `scroll up 3` are refused.
std::string CheckScroll(const Step& s) {
    if (s.args[0] == "to") return s.args.size() == 2 ? std::string() : "`scroll to` takes a position";
    return s.args.size() == 1 ? std::string() : "only `scroll to` takes a position";
}

// Parses the words for the error text alone; the plan and the off flag are dropped. An empty
// result means well formed, so ParseFault has to fill the error whenever it returns false, or a
// bad step would pass.
std::string CheckFault(const Step& s) {
    FaultPlan plan;
    bool off = false;
    std::string error;
    return ParseFault(s.args, &plan, &off, &error) ? std::string() : error;
}

// Phase sets for the table, as bit masks: kAnyTime is 1 | 2 = 3 and kEvenOverBox is 1 | 2 | 4 = 7.
// "Any time" does not include a message box showing; a row must ask for that bit itself.
constexpr unsigned kSetUp = kBeforeStart;
constexpr unsigned kRunning = kAfterStart;
constexpr unsigned kAnyTime = kBeforeStart | kAfterStart;
constexpr unsigned kEvenOverBox = kBeforeStart | kAfterStart | kOverMessageBox;
// Input to the window the script addresses.
constexpr unsigned kWindowInput = kInput | kMarksDrawn | kToWindow | kReachable;

// Names must be unique, since the lookup stops at the first match and a later duplicate would
// never be reached; apart from that the order is just grouping. `start` has a null handler, so
// code that calls run through a row must deal with that verb first.
const Verb kVerbs[] = {
    // Set-up
    {"today", "DATE", kSetUp, 0, Today},
    {"load", "NAME account|check|payee|category|help TSV", kSetUp, 0, Load, nullptr,
     "the kind must be account, check, payee, category or help"},
    {"copy", "FILE [AS]", kSetUp, 0, Copy},
    {"mkdir", "DIR", kSetUp, 0, MakeDir},
    {"printer", "off", kSetUp, 0, PrinterOff, nullptr, "the only printer step is `printer off`"},
    {"start", "", kSetUp, 0, nullptr},
    // Input
    {"window", "WINDOW", kRunning, kInput, Window},
    {"menu", "ID", kRunning, kWindowInput, Menu},
    {"click", "ID", kRunning, kWindowInput, Click},
    {"type", "ID TEXT", kRunning, kWindowInput, Type},
    {"key", "KEY...", kRunning, kWindowInput, Key},
    {"select", "ID N", kRunning, kWindowInput, Select},
    {"dblclick", "ID N", kRunning, kWindowInput, DoubleClick},
    // Double-clicks the first text drawn in the window's client that begins with TEXT.
    {"dblclick-text", "TEXT", kRunning, kWindowInput, DoubleClickText},
    {"close", "", kRunning, kWindowInput, Close},
    {"resize", "W H", kRunning, kWindowInput, Resize},
    {"scroll", "up|down|pageup|pagedown|to [N]", kRunning, kWindowInput, Scroll, CheckScroll,
     "the scroll action must be up, down, pageup, pagedown or to N"},
    {"press", "BUTTON", kRunning | kOverMessageBox, kInput | kMarksDrawn, Press},
    {"answer", "BUTTON", kEvenOverBox, kInput, Answer},
    {"answer-file", "PATH [FILTER]", kRunning, kInput, AnswerFile},
    // Expectations on the window and its controls
    {"expect", "ID TEXT", kRunning, kToWindow, ExpectText},
    {"expect-title", "TEXT", kRunning, kToWindow, ExpectTitle},
    {"expect-enabled", "ID", kRunning, kToWindow, ExpectEnabled},
    {"expect-disabled", "ID", kRunning, kToWindow, ExpectEnabled},
    {"expect-checked", "ID", kRunning, kToWindow, ExpectChecked},
    {"expect-unchecked", "ID", kRunning, kToWindow, ExpectChecked},
    {"expect-focus", "ID", kRunning, kToWindow, ExpectFocus},
    {"expect-menu", "ID enabled|disabled|absent", kRunning, kToWindow, ExpectMenu, nullptr,
     "the state must be enabled, disabled or absent"},
    {"expect-menu-text", "ID TEXT", kRunning, kToWindow, ExpectMenuText},
    {"expect-list", "ID [TEXT...]", kRunning, kToWindow, ExpectList},
    {"expect-lines", "[TEXT...]", kRunning, kToWindow, ExpectLines},
    {"expect-text", "TEXT", kRunning, kToWindow, ExpectShown},
    {"expect-no-text", "TEXT", kRunning, kToWindow, ExpectShown},
    {"expect-drawn", "TEXT", kRunning, kToWindow, ExpectDrawn},
    {"expect-msgbox", "TITLE TEXT", kRunning | kOverMessageBox, 0, ExpectMessageBox},
    {"expect-file-dialog", "TITLE", kRunning, 0, ExpectFileDialog},
    {"expect-window", "WINDOW", kRunning, 0, ExpectWindow},
    {"expect-no-window", "WINDOW", kAnyTime, 0, ExpectWindow},
    {"expect-active", "WINDOW", kRunning, 0, ExpectActive},
    // Expectations on files, data sets, the printer and the program
    {"expect-file", "NAME", kAnyTime, 0, ExpectFile},
    {"expect-no-file", "NAME", kAnyTime, 0, ExpectFile},
    {"expect-record", "NAME KEY1 FIELD=VALUE...", kAnyTime, 0, ExpectRecord},
    {"expect-no-record", "NAME KEY1", kAnyTime, 0, ExpectRecord},
    {"expect-count", "NAME N", kAnyTime, 0, ExpectCount},
    {"expect-printed", "FILE", kAnyTime, 0, ExpectPrinted},
    {"expect-exit", "", kRunning, 0, ExpectExit},
    // Output
    {"dump", "", kEvenOverBox, 0, Dump},
    {"shot", "FILE", kEvenOverBox, 0, Shot},
    // Faults and conditions
    {"fault", "CALL [COUNT] [ERROR]", kEvenOverBox, 0, Fault, CheckFault},
    {"expect-fault-shown", "[TEXT...]", kEvenOverBox, 0, ExpectFaultShown},
    {"if", "ID TEXT STEP", kRunning, kToWindow, If},
    {"if-drawn", "TEXT STEP", kRunning, kToWindow, IfDrawn},
};

}  // namespace

// Compares the whole name, case included, so `Click` or a shortened `expect-en` finds nothing.
// Callers must test for null before they use the row.
const Verb* FindVerb(std::string_view name) {
    for (const Verb& v : kVerbs)
        if (v.name == name) return &v;
    return nullptr;
}

}  // namespace drive
