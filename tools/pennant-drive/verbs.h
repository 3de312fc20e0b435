// The script language in one table: every verb with its words, the phases of
// the run in which it may be used, what kind of step it is, and the function
// that does it. The parser checks a step against its verb's words; RunStep
// checks the phase and the kind before it calls the function.
#pragma once

#include <string>
#include <string_view>

#include "tools/pennant-drive/script.h"
#include "tools/pennant-drive/steps.h"

namespace drive {

// When a step may run. A step outside its phases fails with the reason.
enum Phase : unsigned {
    kBeforeStart = 1,     // before `start`
    kAfterStart = 2,      // after `start`: while the program runs, and after it ended
    kOverMessageBox = 4,  // while a message box shows (else such a step fails with the box's texts)
};

enum Trait : unsigned {
    kInput = 1,       // input a user gives; a lenient run skips it when it cannot be done
    kMarksDrawn = 2,  // `expect-drawn` looks at what this step drew
    kToWindow = 4,    // addresses the window `window` chose (Context::target), which must exist
    kReachable = 8,   // ... and which no other modal dialog may cover
};

using StepHandler = bool (*)(Context& c, const Step& s, std::string* saw);
// What the word kinds cannot say about a step's words: empty when it is well formed.
using WordCheck = std::string (*)(const Step& s);

struct Verb {
    std::string_view name;
    // The words after the verb, one kind each: ID (a number, or a name from
    // resources/resource.h), N W H (numbers), WINDOW (as for `window`), KEY,
    // DATE (MM/DD/YY), FIELD=VALUE, KEY1 (a record's key-1 value), STEP (the rest is a step), a|b (one of
    // these words), any other upper-case word (any word). [X] may be left
    // out, X... takes one or more, [X...] any number.
    std::string_view words;
    unsigned phases;
    unsigned traits;
    StepHandler run;  // null for `start`, which the driver runs itself
    WordCheck check = nullptr;
    // The message for a word that is none of an a|b choice's.
    std::string_view notAChoice = {};
};

// The verb called NAME, or null.
const Verb* FindVerb(std::string_view name);

}  // namespace drive
