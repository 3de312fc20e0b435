// The table of the nine activity windows: which command opens which window
// procedure from which dialog template. The shell hands it to the kit in
// appcore/ at start-up, since only the shell may name every window.
#pragma once

// Gives the kit the table (SetActivityWindows).
void RegisterActivityWindows();
