#include "tools/pennant-drive/script.h"

#include <Qt>

#include <map>
#include <set>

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

const std::map<std::string, Shape>& Shapes() {
    static const std::map<std::string, Shape> shapes = {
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

// Checks what the shape table cannot say.
std::string CheckWords(const Step& s) {
    const auto& a = s.args;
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

}  // namespace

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
        auto shape = Shapes().find(s.verb);
        if (shape == Shapes().end()) {
            *error = std::to_string(lineNo) + ": no such step: " + s.verb;
            return false;
        }
        if (s.args.size() < shape->second.minArgs || s.args.size() > shape->second.maxArgs) {
            *error = std::to_string(lineNo) + ": wrong number of words for " + s.verb;
            return false;
        }
        for (int i : shape->second.numeric)
            if (static_cast<size_t>(i) < s.args.size() && !IsNumber(s.args[static_cast<size_t>(i)])) {
                *error = std::to_string(lineNo) + ": not a number: " + s.args[static_cast<size_t>(i)];
                return false;
            }
        why = CheckWords(s);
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
