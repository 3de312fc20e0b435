/*
 * Makes uniquely named folders that are removed with their owner, optionally as the working
 * directory, and moves whole files to and from byte vectors.
 */
#include "support/scratch_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testsupport {

ScratchFolder::ScratchFolder(const char* prefix) {
    // mkdtemp writes the final name over the X's, so the string must be modifiable.
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    if (keep_ && keep_()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

ScratchWorkingFolder::ScratchWorkingFolder(const char* prefix)
    : folder_(prefix), before_(std::filesystem::current_path().string()) {
    std::filesystem::current_path(folder_.path());
}

ScratchWorkingFolder::~ScratchWorkingFolder() {
    // This body runs before folder_ is destroyed, so the process has left the folder when it is
    // removed. The error code keeps the destructor from throwing.
    std::error_code ignored;
    std::filesystem::current_path(before_, ignored);
}

std::vector<unsigned char> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testsupport
