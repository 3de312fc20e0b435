// A file's text cut into lines, "\r\n", "\n" and "\r" alike.
#pragma once

#include <string_view>
#include <vector>

std::vector<std::string_view> SplitLines(std::string_view text);
