// The undo history: every message that changes data sets becomes one step,
// written into the undo data set in the same message as the change itself
// (just before its sync), so that a kill leaves both or neither. A step holds,
// for each record it changed, the data set's name, the key and the record's
// bytes before and after, plus a label that names it ("Check 0107").
// Undo writes the before images back, Redo the after images, only when every
// record still holds what the step left there. The records go back in one
// message, between two that mark the step in the history, so that a kill
// leaves the step whole or not at all even when the account's data sets live
// in another folder than the history (each folder's journal is whole on its
// own): the next StartHistory finishes a step that is marked as under way.
// The history keeps its records in places that later steps write over, so
// its file stops growing once it holds the steps kept.
#pragma once

#include <cstdint>
#include <string>

namespace undo {

// The undo data set in the data folder.
inline constexpr const char kHistoryName[] = "Undo";

// This many steps are kept; the oldest go first.
inline constexpr int kStepsKept = 100;

// Opens (or makes) the undo data set NAME, finishes an undo or redo that a
// kill cut short, and starts watching the library's changes. The library's
// status; on a failure nothing is watched.
[[nodiscard]] int16_t StartHistory(const char* name = kHistoryName);

// Stops watching and closes the undo data set.
void StopHistory();

// Forgets every step (the commands that replace data sets do it). The
// library's status.
[[nodiscard]] int16_t EmptyHistory();

// While a Hold lives, changes are not recorded (the commands that replace
// data sets hold it over their work; Undo and Redo hold it themselves).
struct Hold {
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
};

// The labels of the step Undo and Redo would take; "" when there is none.
std::string UndoLabel();
std::string RedoLabel();

struct Outcome {
    int16_t status = 0;   // the library's status of a failed read or write
    std::string refusal;  // set when a record changed since: the text to show
    bool done = false;    // the step was taken back (or done again)
};

Outcome UndoStep();
Outcome RedoStep();

// How many steps the history holds (done and undone).
int StepCount();

}  // namespace undo
