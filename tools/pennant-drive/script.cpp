#include "tools/pennant-drive/script.h"

#include <Qt>

#include <map>
#include <set>

#include "tools/pennant-drive/fault_seam.h"

namespace drive {

namespace {

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

struct Shape {
    size_t minArgs, maxArgs;
    std::vector<int> numeric;  // positions that must be decimal numbers
};

// Every step and the words it takes. Beyond the steps the driver's
// definition lists, these serve the tests that fault and fuzz the program:
//
//   fault write|sync|rename N ENOSPC|EIO
//       from now on the Nth write (pwrite), sync (fdatasync, or the sync of
//       a folder after a rename) or rename that the indexed-file library
//       makes fails once with that error: "disk full" or "input/output
//       error". Counting starts at the step; allowed before `start` too.
//       At the end the driver prints "pennant-drive: fault ... fired at line
//       L" or "... was never reached", so that a test can go on to the next
//       N until the operation has no more such calls.
//   fault off
//       the library's calls go to the disk unchanged again.
//   expect-fault-shown [TEXT...]
//       holds when the fault has not fired, or when, since it fired, the
//       library's text for its error (ErrorISAM of "disk full" or
//       "input/output error") was shown, or one of the TEXTs a window gives
//       in its place: in a control of any window, drawn in any window
//       (progress lines) or in a message box.
//   answer BUTTON
//       when a message box shows, press its button BUTTON; otherwise nothing.
//   if ID TEXT STEP...
//       when control ID of the window shows TEXT, run STEP (the rest of the
//       words, a step of its own); otherwise nothing.
//   if-drawn TEXT STEP...
//       when the last input step drew TEXT (as expect-drawn), run STEP.
//
// A message box over which the program opened a modal dialog (from a
// message it handled while the box waited) holds no step: the steps go to
// that dialog, as a user's input would, and press and answer wait until the
// box is on top again.
//
// With PENNANT_DRIVE_LENIENT=1 in the environment an input step (window,
// menu, click, type, key, select, dblclick, close, resize, scroll, press,
// answer) that cannot be done is skipped instead of failing: its window or
// control is missing, hidden or disabled, a modal dialog is in the way, a
// list has no such entry. A `window` step that finds no such window leaves
// the later steps addressing it, so that they are skipped too rather than go
// to the window before. An input step (other than press and answer) that
// meets a message box presses the box's first button in its place.
// Expectations still fail. The driver prints how many steps it skipped.
const std::map<std::string, Shape>& Shapes() {
    static const std::map<std::string, Shape> shapes = {
        {"fault", {1, 3, {}}},
        {"expect-fault-shown", {0, 100, {}}},
        {"answer", {1, 1, {}}},
        {"if", {3, 100000, {0}}},
        {"if-drawn", {2, 100000, {}}},
        {"today", {1, 1, {}}},
        {"load", {3, 3, {}}},
        {"copy", {1, 2, {}}},
        {"mkdir", {1, 1, {}}},
        {"printer", {1, 1, {}}},
        {"start", {0, 0, {}}},
        {"window", {1, 1, {}}},
        {"menu", {1, 1, {0}}},
        {"click", {1, 1, {0}}},
        {"type", {2, 2, {0}}},
        {"key", {1, 1000, {}}},
        {"select", {2, 2, {0, 1}}},
        {"dblclick", {2, 2, {0, 1}}},
        {"close", {0, 0, {}}},
        {"resize", {2, 2, {0, 1}}},
        {"scroll", {1, 2, {}}},
        {"press", {1, 1, {}}},
        {"expect", {2, 2, {0}}},
        {"expect-title", {1, 1, {}}},
        {"expect-enabled", {1, 1, {0}}},
        {"expect-disabled", {1, 1, {0}}},
        {"expect-checked", {1, 1, {0}}},
        {"expect-unchecked", {1, 1, {0}}},
        {"expect-focus", {1, 1, {0}}},
        {"expect-menu", {2, 2, {0}}},
        {"expect-menu-text", {2, 2, {0}}},
        {"expect-list", {1, 100000, {0}}},
        {"expect-msgbox", {2, 2, {}}},
        {"expect-window", {1, 1, {}}},
        {"expect-no-window", {1, 1, {}}},
        {"expect-active", {1, 1, {}}},
        {"expect-text", {1, 1, {}}},
        {"expect-no-text", {1, 1, {}}},
        {"expect-drawn", {1, 1, {}}},
        {"expect-file", {1, 1, {}}},
        {"expect-no-file", {1, 1, {}}},
        {"expect-record", {3, 100000, {}}},
        {"expect-no-record", {2, 2, {}}},
        {"expect-count", {2, 2, {1}}},
        {"expect-printed", {1, 1, {}}},
        {"expect-exit", {0, 0, {}}},
        {"dump", {0, 0, {}}},
        {"shot", {1, 1, {}}},
    };
    return shapes;
}

bool IsDate(const std::string& s) {
    if (s.size() != 8 || s[2] != '/' || s[5] != '/') return false;
    for (size_t i : {0, 1, 3, 4, 6, 7})
        if (s[i] < '0' || s[i] > '9') return false;
    int month = std::stoi(s.substr(0, 2)), day = std::stoi(s.substr(3, 2));
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::string CheckStep(const Step& s);

// Checks what the shape table cannot say.
std::string CheckWords(const Step& s) {
    const auto& a = s.args;
    if (s.verb == "fault") {
        FaultPlan plan;
        bool off;
        std::string error;
        if (!ParseFault(a, &plan, &off, &error)) return error;
    }
    if (s.verb == "if" || s.verb == "if-drawn") {
        Step then = ConditionalStep(s);
        if (then.verb == "start" || then.verb == "if" || then.verb == "if-drawn")
            return "`" + s.verb + "` cannot hold `" + then.verb + "`";
        return CheckStep(then);
    }
    if (s.verb == "today" && !IsDate(a[0])) return "the date must be MM/DD/YY";
    if (s.verb == "load") {
        static const std::set<std::string> kinds = {"account", "check", "payee", "category", "help"};
        if (!kinds.count(a[1])) return "the kind must be account, check, payee, category or help";
    }
    if (s.verb == "printer" && a[0] != "off") return "the only printer step is `printer off`";
    if (s.verb == "key")
        for (const std::string& k : a) {
            int key, mods;
            std::string text;
            if (!ParseKey(k, &key, &mods, &text)) return "no such key: " + k;
        }
    if (s.verb == "scroll") {
        static const std::set<std::string> actions = {"up", "down", "pageup", "pagedown"};
        if (a[0] == "to") {
            if (a.size() != 2 || !IsNumber(a[1])) return "`scroll to` takes a position";
        } else if (!actions.count(a[0]) || a.size() != 1) {
            return "the scroll action must be up, down, pageup, pagedown or to N";
        }
    }
    if (s.verb == "expect-menu" && a[1] != "enabled" && a[1] != "disabled" && a[1] != "absent")
        return "the state must be enabled, disabled or absent";
    if (s.verb == "expect-record")
        for (size_t i = 2; i < a.size(); ++i)
            if (a[i].find('=') == std::string::npos || a[i][0] == '=') return "expected FIELD=VALUE, saw " + a[i];
    return {};
}

// The shape of S's words and what the shape table cannot say: empty when
// the step is well formed.
std::string CheckStep(const Step& s) {
    auto shape = Shapes().find(s.verb);
    if (shape == Shapes().end()) return "no such step: " + s.verb;
    if (s.args.size() < shape->second.minArgs || s.args.size() > shape->second.maxArgs)
        return "wrong number of words for " + s.verb;
    for (int i : shape->second.numeric)
        if (static_cast<size_t>(i) < s.args.size() && !IsNumber(s.args[static_cast<size_t>(i)]))
            return "not a number: " + s.args[static_cast<size_t>(i)];
    return CheckWords(s);
}

}  // namespace

Step ConditionalStep(const Step& s) {
    const size_t skip = s.verb == "if" ? 2 : 1;
    Step then;
    then.line = s.line;
    then.text = s.text;
    if (s.args.size() > skip) {
        then.verb = s.args[skip];
        then.args.assign(s.args.begin() + static_cast<long>(skip) + 1, s.args.end());
    }
    return then;
}

bool IsNumber(const std::string& word) {
    if (word.empty() || word.size() > 9) return false;
    for (char c : word)
        if (c < '0' || c > '9') return false;
    return true;
}

bool SplitWords(const std::string& line, std::vector<std::string>* words, std::string* error) {
    words->clear();
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= n) break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i++];
                if (c == '\\' && i < n) {
                    word += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed) {
                *error = "a quoted word is not closed";
                return false;
            }
            if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                *error = "a quoted word must end before a blank";
                return false;
            }
        } else {
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        words->push_back(word);
    }
    return true;
}

bool ParseScript(const std::string& text, std::vector<Step>* steps, std::string* error) {
    steps->clear();
    size_t pos = 0;
    int lineNo = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = Trim(text.substr(pos, end - pos));
        ++lineNo;
        pos = end + 1;
        if (line.empty() || line[0] == '#') {
            if (end == text.size()) break;
            continue;
        }
        Step s;
        s.line = lineNo;
        s.text = line;
        std::vector<std::string> words;
        std::string why;
        if (!SplitWords(line, &words, &why)) {
            *error = std::to_string(lineNo) + ": " + why;
            return false;
        }
        s.verb = words[0];
        s.args.assign(words.begin() + 1, words.end());
        why = CheckStep(s);
        if (!why.empty()) {
            *error = std::to_string(lineNo) + ": " + why;
            return false;
        }
        steps->push_back(std::move(s));
        if (end == text.size()) break;
    }
    return true;
}

bool ParseKey(const std::string& word, int* key, int* modifiers, std::string* text) {
    static const std::map<std::string, int> names = {
        {"Enter", Qt::Key_Return}, {"Esc", Qt::Key_Escape},    {"Tab", Qt::Key_Tab},
        {"Backtab", Qt::Key_Backtab}, {"Up", Qt::Key_Up},      {"Down", Qt::Key_Down},
        {"Left", Qt::Key_Left},    {"Right", Qt::Key_Right},   {"PageUp", Qt::Key_PageUp},
        {"PageDown", Qt::Key_PageDown}, {"Home", Qt::Key_Home}, {"End", Qt::Key_End},
        {"Space", Qt::Key_Space},  {"Backspace", Qt::Key_Backspace}, {"Delete", Qt::Key_Delete},
    };
    *modifiers = 0;
    text->clear();
    std::string rest = word;
    for (;;) {
        if (rest.size() > 4 && rest.compare(0, 4, "Alt+") == 0) {
            *modifiers |= Qt::AltModifier;
            rest = rest.substr(4);
        } else if (rest.size() > 5 && rest.compare(0, 5, "Ctrl+") == 0) {
            *modifiers |= Qt::ControlModifier;
            rest = rest.substr(5);
        } else if (rest.size() > 6 && rest.compare(0, 6, "Shift+") == 0) {
            *modifiers |= Qt::ShiftModifier;
            rest = rest.substr(6);
        } else {
            break;
        }
    }
    if (auto it = names.find(rest); it != names.end()) {
        *key = it->second;
        if (*key == Qt::Key_Backtab) *modifiers |= Qt::ShiftModifier;
        if (*key == Qt::Key_Space) *text = " ";
        return true;
    }
    if (rest.size() >= 2 && rest[0] == 'F' && IsNumber(rest.substr(1))) {
        int n = std::stoi(rest.substr(1));
        if (n < 1 || n > 12) return false;
        *key = Qt::Key_F1 + (n - 1);
        return true;
    }
    if (rest.size() == 1 && static_cast<unsigned char>(rest[0]) >= 0x21 && static_cast<unsigned char>(rest[0]) < 0x7f) {
        char c = rest[0];
        *key = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
        if (!(*modifiers & (Qt::ControlModifier | Qt::AltModifier))) *text = std::string(1, c);
        return true;
    }
    return false;
}

}  // namespace drive
