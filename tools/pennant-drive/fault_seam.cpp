/*
 * Stands between the library and its file calls and makes one chosen write, sync or rename fail
 * once. ParseFault turns the script's words into a plan, ArmFault installs the seam and starts the
 * counts, and the overrides for those three kinds ask Fails before handing the call to the seam
 * below. The file-level state is shared: Fails records the firing there with the line last given
 * to SetFaultLine, so that line has to be set before a step runs. CurrentFault and FaultReport
 * read the same state.
 */
#include "tools/pennant-drive/fault_seam.h"


#include <cerrno>
#include <csignal>

#include "isam/file_seam.h"
#include "isam/isam.h"
#include "tools/pennant-drive/script.h"

namespace drive {

namespace {

FaultState state;
int currentLine = 0;

// Counts the calls of the planned kind and fails the planned one; every
// call goes on to the seam that was in place before.
class FaultSeam final : public isam::FileSeam {
public:
    // While this is null, Below sends the calls to realSeam.
    isam::FileSeam* below = nullptr;
    int writes = 0, syncs = 0, renames = 0;

    int Open(const char* path, int flags, unsigned mode) override { return Below().Open(path, flags, mode); }
    int Close(int fd) override { return Below().Close(fd); }
    long Pread(int fd, void* buffer, std::size_t size, int64_t offset) override {
        return Below().Pread(fd, buffer, size, offset);
    }
    long Pwrite(int fd, const void* buffer, std::size_t size, int64_t offset) override {
        // An error goes back as a negated errno value, and nothing is written, not even in part.
        if (Fails(FaultCall::kWrite, &writes)) return -state.plan.error;
        return Below().Pwrite(fd, buffer, size, offset);
    }
    int Fdatasync(int fd) override {
        if (Fails(FaultCall::kSync, &syncs)) return -state.plan.error;
        return Below().Fdatasync(fd);
    }
    int Ftruncate(int fd, int64_t length) override { return Below().Ftruncate(fd, length); }
    int Fchmod(int fd, unsigned mode) override { return Below().Fchmod(fd, mode); }
    int Fstat(int fd, isam::FileInfo* info) override { return Below().Fstat(fd, info); }
    int Stat(const char* path, isam::FileInfo* info) override { return Below().Stat(path, info); }
    int Lock(int fd) override { return Below().Lock(fd); }
    int Rename(const char* from, const char* to) override {
        if (Fails(FaultCall::kRename, &renames)) return -state.plan.error;
        return Below().Rename(from, to);
    }
    int Unlink(const char* path) override { return Below().Unlink(path); }
    // A folder's sync is a sync too: it makes a rename last.
    int SyncFolderOf(const char* path) override {
        // Shares its counter with Fdatasync, so the plan `sync 2` can hit a folder sync that
        // follows one file sync.
        if (Fails(FaultCall::kSync, &syncs)) return -state.plan.error;
        return Below().SyncFolderOf(path);
    }

private:
    isam::FileSeam& Below() { return below ? *below : realSeam; }
    bool Fails(FaultCall call, int* count) {
        // Only calls of the planned kind are counted, and only until the fault fires; after that
        // they pass through again.
        if (!state.armed || state.fired || call != state.plan.call) return false;
        // Counts first, then compares: with at = 3 the first two calls make the count 1 and 2 and
        // pass, the third makes it 3 and fires.
        if (++*count != state.plan.at) return false;
        state.fired = true;
        state.firedAtLine = currentLine;
        if (state.plan.kill) raise(SIGKILL);
        return true;
    }
    isam::PosixFileSeam realSeam;
};

FaultSeam seam;
bool inPlace = false;

}  // namespace

// PLAN must come in fresh: of error and kill only the named one is set, and neither is cleared.
// After false it may be partly filled.
bool ParseFault(const std::vector<std::string>& words, FaultPlan* plan, bool* off, std::string* error) {
    *off = words.size() == 1 && words[0] == "off";
    if (*off) return true;
    if (words.size() != 3) {
        *error = "expected `fault write|sync|rename N ENOSPC|EIO|KILL` or `fault off`";
        return false;
    }
    if (words[0] == "write")
        plan->call = FaultCall::kWrite;
    else if (words[0] == "sync")
        plan->call = FaultCall::kSync;
    else if (words[0] == "rename")
        plan->call = FaultCall::kRename;
    else {
        *error = "the call must be write, sync or rename";
        return false;
    }
    // IsNumber allows at most nine digits, so std::stoi cannot overflow here.
    if (!IsNumber(words[1]) || std::stoi(words[1]) < 1) {
        *error = "the count must be a number from 1";
        return false;
    }
    plan->at = std::stoi(words[1]);
    if (words[2] == "ENOSPC")
        plan->error = ENOSPC;
    else if (words[2] == "EIO")
        plan->error = EIO;
    else if (words[2] == "KILL")
        plan->kill = true;
    else {
        *error = "the error must be ENOSPC or EIO, or KILL";
        return false;
    }
    plan->text = words[0] + " " + words[1] + " " + words[2];
    return true;
}

void ArmFault(const FaultPlan& plan) {
    // Installed once only: a second SetFileSeam would hand back this very seam as the one below,
    // and Below would then call itself without end.
    if (!inPlace) {
        seam.below = isam::SetFileSeam(&seam);
        inPlace = true;
    }
    seam.writes = seam.syncs = seam.renames = 0;
    // Forgets the firing of an earlier plan. PLAN must not refer to state.plan, which is wiped
    // here before the copy.
    state = FaultState{};
    state.armed = true;
    state.plan = plan;
}

void DisarmFault() {
    if (inPlace) {
        isam::SetFileSeam(seam.below);
        inPlace = false;
    }
    // The plan and fired are kept, so FaultReport can still tell what happened after `fault off`.
    state.armed = false;
}

const FaultState& CurrentFault() { return state; }

void SetFaultLine(int line) { currentLine = line; }

std::vector<std::string> FaultTexts(const FaultPlan& plan) {
    std::vector<int16_t> statuses = {ISAM_IO_ERROR};
    // ENOSPC gives two texts, disk full first; any other plan gives just the input/output error.
    if (plan.error == ENOSPC) statuses.insert(statuses.begin(), ISAM_DISK_FULL);
    std::vector<std::string> texts;
    for (int16_t status : statuses) {
        char text[81];
        ErrorISAM(status, text);
        texts.emplace_back(text);
    }
    return texts;
}

std::string FaultReport() {
    const std::string what = "fault " + state.plan.text;
    if (state.fired) return what + " fired at line " + std::to_string(state.firedAtLine);
    return what + " was never reached";
}

}  // namespace drive
