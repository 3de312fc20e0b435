// A fresh folder of a test's own in the temporary folder, removed with
// everything in it when the test is over, and files read and written whole.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class ScratchFolder {
public:
    // PREFIX names the folder ("pennant-test-XXXXXX"), so that one left
    // behind says which test made it.
    explicit ScratchFolder(const char* prefix = "pennant-test");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    // The name of data set STEM in the folder.
    std::string Name(const char* stem = "Checks") const { return path_ + "/" + stem; }
    // Its data file.
    std::string File(const char* stem = "Checks") const { return Name(stem) + ".IDT"; }
    // Leaves the folder in place at the end, for a failure to be looked at.
    void Keep() {
        keep_ = [] { return true; };
    }
    // Leaves it in place when KEEP, asked at the end, says so (a test that
    // keeps its folder when it failed: [this] { return HasFailure(); }).
    void KeepWhen(std::function<bool()> keep) { keep_ = std::move(keep); }

private:
    std::string path_;
    std::function<bool()> keep_;
};

// A scratch folder that is the working directory while it lives; the one
// before is the working directory again afterwards.
class ScratchWorkingFolder {
public:
    explicit ScratchWorkingFolder(const char* prefix = "pennant-test");
    ~ScratchWorkingFolder();
    const ScratchFolder& folder() const { return folder_; }
    const std::string& path() const { return folder_.path(); }

private:
    ScratchFolder folder_;
    std::string before_;
};

// The bytes of the file at PATH (none when it cannot be read).
std::vector<unsigned char> ReadFileBytes(const std::string& path);
// Replaces the file at PATH with BYTES.
void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace testsupport
