// Writing a file whole: the text goes into a new file beside PATH (mode
// 0600), is synced, and is renamed onto PATH. A failure at any step removes
// the new file and leaves PATH as it was, so no reader ever sees half a file.
#pragma once

#include <string>
#include <string_view>

// False with a message naming PATH and the system's reason.
[[nodiscard]] bool WriteFileWhole(const std::string& path, std::string_view text, std::string* error);
