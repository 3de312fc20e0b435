// Faults of the disk for a running program: the `fault` step puts a seam in
// front of the library's own that makes the Nth write, sync or rename from
// then on fail with the error the script names, once. The library's callers
// see what a full or failing disk would give them; everything else passes
// through unchanged. With KILL the call is not made and the process is killed
// instead, as a kill or a crash between two calls would leave the files.
#pragma once

#include <string>
#include <vector>

namespace drive {

enum class FaultCall { kWrite, kSync, kRename };

struct FaultPlan {
    FaultCall call = FaultCall::kWrite;
    int at = 0;         // 1 = the next such call
    int error = 0;      // ENOSPC or EIO; 0 with KILL
    bool kill = false;  // KILL: the program is killed (SIGKILL) in place of the call
    std::string text;   // the step's words after `fault`, for reports
};

// Parses the words of a `fault` step ("write 3 ENOSPC", "sync 2 KILL", "off"). False with
// the reason in ERROR. OFF is set for `fault off`.
bool ParseFault(const std::vector<std::string>& words, FaultPlan* plan, bool* off, std::string* error);

// Puts PLAN in place of any earlier one; the counting starts now.
void ArmFault(const FaultPlan& plan);
// The library's own seam again.
void DisarmFault();

struct FaultState {
    bool armed = false;  // a plan was put in place (and not switched off)
    bool fired = false;  // its call has failed
    FaultPlan plan;
    int firedAtLine = 0;  // the script line whose step was running then
};
const FaultState& CurrentFault();

// The line of the step in progress, for the report of where a fault fired.
void SetFaultLine(int line);

// The texts the library gives for what the fault's error makes of a call
// (a full disk may also come back as an input/output error, from a sync).
std::vector<std::string> FaultTexts(const FaultPlan& plan);

// One line for the end of the run: where the fault fired, or that the
// script never reached the call.
std::string FaultReport();

}  // namespace drive
