// Starting pennant-ofx, the program the OFX library runs in, and collecting
// what it writes.
#pragma once

#include <string>
#include <vector>

#include "statements/ofx_reader.h"

// Where pennant-ofx is: beside the running program (the installed program in
// libexec/pennant/, and a build's own), in libexec/pennant/ seen from bin/
// (the installed pennant-data), and, for a program of the build tree (tests,
// benchmarks, the driver), where the build put it. "" when none is there.
std::string OfxHelperPath();

// Runs PROGRAM on each of FILES, at most PARALLEL at a time, each with the
// CPU and memory limits of LIMITS and all of them within its wall-clock time;
// REPORTS gets what each wrote, in FILES' order. False when one could not be
// started, was stopped at the end of the time, or did not exit with 0: then
// none is left running.
bool RunOfxHelpers(const std::string& program, const std::vector<std::string>& files, const OfxLimits& limits,
                   int parallel, std::vector<std::string>* reports);
