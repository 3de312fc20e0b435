/*
 * Finds the separate program that reads OFX and runs one process of it per file, gathering what
 * each writes to its standard output. RunOfxHelpers keeps up to the allowed number running, polls
 * their pipes in one loop, appends what arrives to the report at the file's index, and checks the
 * exit code once a pipe ends. One monotonic deadline covers the whole batch. Any failure, or the
 * deadline, ends the batch: StopAll kills and reaps what still runs before false is returned.
 */
#include "statements/ofx_helper.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace {

bool IsProgram(const std::filesystem::path& path) { return access(path.c_str(), X_OK) == 0; }

std::string FindHelper() {
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) return "";
    const std::filesystem::path folder = self.parent_path();
    for (const std::filesystem::path& candidate :
         {folder / "pennant-ofx", folder / PENNANT_OFX_FROM_BINDIR / "pennant-ofx"})
        if (IsProgram(candidate)) return candidate.lexically_normal().string();
    // A build's tests and tools lie in folders of their own, not beside it.
    const std::string tree = std::string(PENNANT_BUILD_TREE) + "/";
    // The slash at the end of tree keeps a sibling folder such as /x/build2 from passing for
    // /x/build.
    if (self.string().rfind(tree, 0) == 0 && IsProgram(PENNANT_OFX_BUILT)) return PENNANT_OFX_BUILT;
    return "";
}

long long NowMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

struct Running {
    pid_t pid = -1;
    int fd = -1;  // the read end of its standard output, -1 once at its end
    std::size_t index = 0;
};

// Starts PROGRAM on FILE with its standard output into a new pipe.
bool Start(const std::string& program, const std::string& file, const OfxLimits& limits, Running* out) {
    int pipeFds[2];
    // Close-on-exec keeps these descriptors out of helpers started later: one that inherited an
    // earlier write end would hold that pipe open past its writer's end. The dup2 below gives the
    // child a standard output without the flag.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    const std::string seconds = std::to_string(limits.seconds);
    const std::string memory = std::to_string(limits.memoryBytes);
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(seconds.c_str()),
                          const_cast<char*>(memory.c_str()), const_cast<char*>(file.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or read would not return 0 when the helper ends.
    close(pipeFds[1]);
    if (failed != 0) {
        close(pipeFds[0]);
        return false;
    }
    out->pid = pid;
    out->fd = pipeFds[0];
    return true;
}

void Reap(pid_t pid) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// True when PID exits with 0 before DEADLINE. Its output has ended, so it is
// at its end; one that still lingers at the deadline is stopped.
bool EndedWell(pid_t pid, long long deadline) {
    // Asks without blocking, about every 0.2 ms, so that the deadline is kept. Death by a signal
    // counts as failure, since WIFEXITED is then false.
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0 && errno != EINTR) return false;
        if (NowMilliseconds() >= deadline) {
            kill(pid, SIGKILL);
            Reap(pid);
            return false;
        }
        const timespec pause{0, 200000};
        nanosleep(&pause, nullptr);
    }
}

// Kills before it reaps, or the wait could last as long as the helper. A process already reaped
// must be out of the list, as its pid may belong to another by now.
void StopAll(std::vector<Running>* running) {
    for (Running& r : *running) {
        if (r.fd >= 0) close(r.fd);
        kill(r.pid, SIGKILL);
        Reap(r.pid);
    }
    running->clear();
}

}  // namespace

std::string OfxHelperPath() {
    static const std::string path = FindHelper();
    return path;
}

bool RunOfxHelpers(const std::string& program, const std::vector<std::string>& files, const OfxLimits& limits,
                   int parallel, std::vector<std::string>* reports) {
    reports->assign(files.size(), std::string());
    if (program.empty()) return false;
    const long long deadline = NowMilliseconds() + static_cast<long long>(limits.seconds) * 1000;
    std::vector<Running> running;
    std::size_t next = 0;
    char buffer[65536];
    while (next < files.size() || !running.empty()) {
        // A parallel below 1 counts as 1; otherwise nothing would start and the batch would only
        // wait out its time.
        while (next < files.size() && static_cast<int>(running.size()) < std::max(parallel, 1)) {
            Running started;
            started.index = next;
            if (!Start(program, files[next], limits, &started)) {
                StopAll(&running);
                return false;
            }
            running.push_back(started);
            ++next;
        }
        const long long left = deadline - NowMilliseconds();
        if (left <= 0) {
            StopAll(&running);
            return false;
        }
        std::vector<pollfd> waiting;
        waiting.reserve(running.size());
        for (const Running& r : running) waiting.push_back({r.fd, POLLIN, 0});
        const int ready = poll(waiting.data(), waiting.size(), static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) {
            StopAll(&running);
            return false;
        }
        // Backwards, because erasing entry k shifts just the entries after it, which are done.
        // Forwards, running[k] and waiting[k] would no longer be the same process.
        for (std::size_t k = running.size(); k-- > 0;) {
            if (waiting[k].revents == 0) continue;
            Running& r = running[k];
            // poll reports a hang-up though only POLLIN was asked for, so a helper that wrote
            // nothing also gets here and reads 0.
            const ssize_t n = read(r.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                (*reports)[r.index].append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            // The end of its output: it has ended, or is about to.
            close(r.fd);
            r.fd = -1;
            // Copied before the erase, which leaves r unusable. The entry goes before the process
            // is reaped, so that StopAll below does not signal it again.
            const pid_t pid = r.pid;
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(k));
            if (n < 0) {
                kill(pid, SIGKILL);
                Reap(pid);
            }
            if (n < 0 || !EndedWell(pid, deadline)) {
                StopAll(&running);
                return false;
            }
        }
    }
    return true;
}
