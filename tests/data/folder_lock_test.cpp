// The folder lock: one program at a time, and no start without it. Each take
// runs in a child of its own (a process keeps its lock until it ends).
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <string>

#include "data/folder_lock.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// In a child working in FOLDER: 0 when the lock was taken, 1 when another
// program holds it, 2 when it failed with a reason.
int TakeInChild(const fs::path& folder, int holdFd = -1) {
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) _exit(9);
        std::string failure;
        const bool taken = TakeFolderLock(&failure);
        if (taken && holdFd >= 0) {
            char c = 0;
            if (write(holdFd, "t", 1) != 1 || read(holdFd, &c, 1) < 0) _exit(8);
        }
        _exit(taken ? 0 : failure.empty() ? 1 : 2);
    }
    int status = 0;
    if (holdFd < 0) waitpid(child, &status, 0);
    return holdFd < 0 && WIFEXITED(status) ? WEXITSTATUS(status) : child;
}

TEST(FolderLock, OneProgramAtATimeAndNoneWithoutTheLock) {
    const testsupport::ScratchFolder scratch("pennant-lock");
    const fs::path folder = scratch.path();
    EXPECT_EQ(TakeInChild(folder), 0);  // a fresh folder: the lock file is made

    // Held by a running program: refused, with no reason of its own.
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    const pid_t holder = TakeInChild(folder, pair[1]);
    char c = 0;
    ASSERT_EQ(read(pair[0], &c, 1), 1);
    EXPECT_EQ(TakeInChild(folder), 1);
    ASSERT_EQ(write(pair[0], "g", 1), 1);  // the holder ends
    int status = 0;
    waitpid(holder, &status, 0);
    close(pair[0]);
    close(pair[1]);
    EXPECT_EQ(TakeInChild(folder), 0);  // and free again once it ended

    // A lock file that cannot be a lock: refused with the system's reason.
    fs::remove(folder / ".pennant.lock");
    fs::create_directory(folder / ".pennant.lock");
    EXPECT_EQ(TakeInChild(folder), 2);
    fs::remove(folder / ".pennant.lock");
    fs::create_symlink(folder / "elsewhere", folder / ".pennant.lock");
    EXPECT_EQ(TakeInChild(folder), 2);
    EXPECT_FALSE(fs::exists(folder / "elsewhere"));  // no file made through the link
}

}  // namespace
