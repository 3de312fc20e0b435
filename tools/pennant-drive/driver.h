// pennant-drive: runs a program in-process on the window layer and drives it
// from a script, as a user would, with real Qt mouse and key events.
#pragma once

namespace drive {

using ProgramEntry = int (*)(int argc, char** argv);

// The whole tool: argv[1] is the script. Returns the exit status: 0 when
// every step held, 1 when one failed (printed as SCRIPT:LINE: failed: STEP
// (saw: WHAT)), 2 when the script cannot be read or parsed.
int DriveMain(int argc, char** argv, ProgramEntry program);

}  // namespace drive
