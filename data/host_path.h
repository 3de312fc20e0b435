// Data set names as the program forms them ("Checks", "sub\Checks": the
// account's dataSetPath followed by a file name, "\" between folders) and the
// name of the same data set on this host, which is what CreateISAM and
// OpenISAM are given.
#pragma once

#include <string>
#include <string_view>

// NAME with every "\" turned into "/"; nothing else changes ("sub\Checks"
// becomes "sub/Checks", relative to the working directory as before).
std::string HostPath(std::string_view name);
