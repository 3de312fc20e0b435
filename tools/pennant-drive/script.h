// A driver script as steps: one step a line, words separated by blanks, a
// word in double quotes may hold blanks ("\" takes the next character as it
// is inside quotes). Every step is checked against the verb table (verbs.h)
// for its name and its words when the script is read, so that a script with a
// typing error runs nothing; the names of controls, commands and dialog
// templates are turned into their numbers then.
#pragma once

#include <string>
#include <vector>

namespace drive {

struct Step {
    int line = 0;
    std::string text;  // the line as written, without surrounding blanks
    std::string verb;
    std::vector<std::string> args;  // as written, but names of ids given as their numbers
    std::vector<Step> then;         // `if`, `if-drawn`: the step run when the condition holds
};

// Splits LINE into words. False with a message in ERROR for an unterminated quote.
bool SplitWords(const std::string& line, std::vector<std::string>* words, std::string* error);

// Reads the steps of TEXT. False with "LINE: message" in ERROR at the first
// step that is unknown or has the wrong words.
bool ParseScript(const std::string& text, std::vector<Step>* steps, std::string* error);

// Checks S's words against its verb's and turns names into numbers: empty
// when S is well formed, else why not.
std::string CheckStep(Step& s);

// A key word of the `key` step ("Enter", "Alt+F4", "a"): false when it names no key.
bool ParseKey(const std::string& word, int* key, int* modifiers, std::string* text);

bool IsNumber(const std::string& word);

// The step that an `if ID TEXT STEP...` or `if-drawn TEXT STEP...` runs when
// its condition holds (its line and text are the `if`'s).
const Step& ConditionalStep(const Step& s);

}  // namespace drive
