/*
 * Turns the text of a script into checked steps, and reads words, numbers and key names.
 * ParseScript trims each line, skips blank and # lines, splits the rest with SplitWords and has
 * CheckStep test the words against the verb's pattern. CheckStep also edits the step: names become
 * numbers and a nested step is stored in it, so a step is ready to run only after passing. The
 * checks return an empty string for success and a message otherwise; ParseScript stops at the
 * first message and puts the line number before it.
 */
#include "tools/pennant-drive/script.h"

#include <Qt>

#include <map>
#include <optional>
#include <string_view>

#include "tools/pennant-drive/resource_names.h"
#include "tools/pennant-drive/verbs.h"

namespace drive {

namespace {

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool IsDate(const std::string& s) {
    if (s.size() != 8 || s[2] != '/' || s[5] != '/') return false;
    // The digits are tested first because std::stoi would throw on a part without any.
    for (size_t i : {0, 1, 3, 4, 6, 7})
        if (s[i] < '0' || s[i] > '9') return false;
    int month = std::stoi(s.substr(0, 2)), day = std::stoi(s.substr(3, 2));
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Patterns follow the same word rules as script lines; the error is dropped, so a malformed
// pattern would yield only the words before the fault.
std::vector<std::string> PatternWords(std::string_view pattern) {
    std::vector<std::string> words;
    std::string error;
    SplitWords(std::string(pattern), &words, &error);
    return words;
}

// A control, command or template id: a number, or a name that resources/resource.h
// defines (turned into its number here).
std::string CheckId(std::string* word) {
    if (IsNumber(*word)) return {};
    if (std::optional<unsigned long> number = ResourceNumber(*word)) {
        *word = std::to_string(*number);
        return {};
    }
    return "not a number: " + *word + ", nor a name of resources/resource.h";
}

// One word against one word of the verb's pattern (brackets and dots taken off).
std::string CheckWord(const Verb& verb, const std::string& kind, std::string* word) {
    if (kind == "ID") return CheckId(word);
    if (kind == "N" || kind == "W" || kind == "H") return IsNumber(*word) ? std::string() : "not a number: " + *word;
    if (kind == "WINDOW") {
        if (word->size() < 2 || (*word)[0] != '#') return {};
        // Works on a copy, so a title such as #abc stays as written when abc is no known id.
        std::string id = word->substr(1);
        if (!CheckId(&id).empty()) return {};  // a title that begins with '#'
        *word = "#" + id;
        return {};
    }
    if (kind == "KEY") {
        int key, mods;
        std::string text;
        return ParseKey(*word, &key, &mods, &text) ? std::string() : "no such key: " + *word;
    }
    if (kind == "DATE") return IsDate(*word) ? std::string() : "the date must be MM/DD/YY";
    if (kind == "FIELD=VALUE")
        return word->find('=') == std::string::npos || (*word)[0] == '=' ? "expected FIELD=VALUE, saw " + *word
                                                                         : std::string();
    // A kind with a bar or a small first letter is a list of literal words. The added bars make
    // whole words match: for up|down, |up| is found in |up|down| but |u| is not.
    if (kind.find('|') != std::string::npos || (kind[0] >= 'a' && kind[0] <= 'z')) {
        std::string alternatives = "|" + kind + "|";
        if (alternatives.find("|" + *word + "|") != std::string::npos) return {};
        if (!verb.notAChoice.empty()) return std::string(verb.notAChoice);
        std::string list = kind;
        for (char& ch : list)
            if (ch == '|') ch = ',';
        return "expected one of " + list + ", saw " + *word;
    }
    return {};  // any word
}

}  // namespace

// Walks the pattern and the step's words together, with AT as the next unused word. For a pattern
// `ID [N]`, one word stops the loop at the optional N and passes, while three words leave AT at 2,
// below 3, and give the wrong-count message.
std::string CheckStep(Step& s) {
    const Verb* verb = FindVerb(s.verb);
    if (!verb) return "no such step: " + s.verb;
    std::string wrongCount = "wrong number of words for " + s.verb;
    size_t at = 0;
    for (std::string kind : PatternWords(verb->words)) {
        const bool optional = kind.front() == '[';
        // The brackets come off before the dots are looked for, so [N...] becomes N... and then N,
        // both optional and repeating.
        if (optional) kind = kind.substr(1, kind.size() - 2);
        const bool repeats = kind.size() > 3 && kind.compare(kind.size() - 3, 3, "...") == 0;
        if (repeats) kind.resize(kind.size() - 3);
        if (kind == "STEP") {
            // The rest of the words are a step of their own.
            if (at >= s.args.size()) return wrongCount;
            Step then;
            then.line = s.line;
            then.text = s.text;
            then.verb = s.args[at];
            then.args.assign(s.args.begin() + static_cast<long>(at) + 1, s.args.end());
            // Tested before the recursion, so conditions cannot nest, and `start` stays a step of
            // its own, which is the only form the driver's loop recognises.
            const Verb* inner = FindVerb(then.verb);
            if (inner && (inner->name == "start" || inner->name == "if" || inner->name == "if-drawn"))
                return "`" + s.verb + "` cannot hold `" + then.verb + "`";
            if (std::string why = CheckStep(then); !why.empty()) return why;
            s.then = {std::move(then)};
            at = s.args.size();
            break;
        }
        if (at >= s.args.size()) {
            // The first missing optional word ends the check, so optional words must come last in
            // a pattern.
            if (optional) break;
            return wrongCount;
        }
        do {
            // Passed by address because CheckWord may replace a name by its number in the step
            // itself.
            if (std::string why = CheckWord(*verb, kind, &s.args[at]); !why.empty()) return why;
            ++at;
        } while (repeats && at < s.args.size());
    }
    if (at < s.args.size()) return wrongCount;
    // The verb's own check runs last and can rely on the word count and on ids being numbers
    // already.
    return verb->check ? verb->check(s) : std::string();
}

// Valid only for a step whose pattern holds STEP: for others the list is empty and front() is
// undefined.
const Step& ConditionalStep(const Step& s) { return s.then.front(); }
bool IsNumber(const std::string& word) {
    // The largest word accepted, 999999999, fits a 32-bit int, so callers may use std::stoi
    // without a range check. Signs are refused.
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
                // A backslash takes the next character literally, whatever it is, so a quote or a
                // backslash can stand inside a quoted word; no other escapes exist, and \n gives a
                // plain n.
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
            // Refuses "ab"cd, which would otherwise fall apart into two words.
            if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                *error = "a quoted word must end before a blank";
                return false;
            }
        } else {
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        // Reached for an empty pair of quotes too, which is how a script passes an empty word.
        words->push_back(word);
    }
    return true;
}

bool ParseScript(const std::string& text, std::vector<Step>* steps, std::string* error) {
    steps->clear();
    size_t pos = 0;
    int lineNo = 0;
    // Position may equal the size: after a final newline one more empty line is read, skipped, and
    // ends the loop.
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
        // There is a first word: the line is not empty, and Trim removed the same blanks that
        // SplitWords separates on.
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
        {"Enter", Qt::Key_Return},  {"Esc", Qt::Key_Escape},
        {"Tab", Qt::Key_Tab},       {"Backtab", Qt::Key_Backtab},
        {"Up", Qt::Key_Up},         {"Down", Qt::Key_Down},
        {"Left", Qt::Key_Left},     {"Right", Qt::Key_Right},
        {"PageUp", Qt::Key_PageUp}, {"PageDown", Qt::Key_PageDown},
        {"Home", Qt::Key_Home},     {"End", Qt::Key_End},
        {"Space", Qt::Key_Space},   {"Backspace", Qt::Key_Backspace},
        {"Delete", Qt::Key_Delete},
    };
    *modifiers = 0;
    text->clear();
    std::string rest = word;
    for (;;) {
        // Prefixes may come in any order. Each length test requires something after the plus sign,
        // so Ctrl++ is Ctrl with the key +, while a bare Alt+ is left whole and refused at the
        // end.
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
        // Qt reports Shift+Tab as Key_Backtab with Shift held, so the modifier is added here.
        if (*key == Qt::Key_Backtab) *modifiers |= Qt::ShiftModifier;
        if (*key == Qt::Key_Space) *text = " ";
        return true;
    }
    // Needs a digit after the F, so a lone F is left to the single-character case below. F5 gives
    // Key_F1 + 4.
    if (rest.size() >= 2 && rest[0] == 'F' && IsNumber(rest.substr(1))) {
        int n = std::stoi(rest.substr(1));
        if (n < 1 || n > 12) return false;
        *key = Qt::Key_F1 + (n - 1);
        return true;
    }
    // Compared as unsigned, since a byte above 0x7F could be negative as a char. Blank is outside
    // the range and has to be written as Space.
    if (rest.size() == 1 && static_cast<unsigned char>(rest[0]) >= 0x21 && static_cast<unsigned char>(rest[0]) < 0x7f) {
        // Qt's letter keys carry the codes of the capitals, so both a and A give Key_A; the case
        // survives only in TEXT, and a capital does not add Shift.
        char c = rest[0];
        *key = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
        // With Ctrl or Alt the text stays empty, so the key carries no character to type; Shift
        // alone leaves the character as written.
        if (!(*modifiers & (Qt::ControlModifier | Qt::AltModifier))) *text = std::string(1, c);
        return true;
    }
    return false;
}

}  // namespace drive
