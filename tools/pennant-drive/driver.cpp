// The run of a script: the working directory, the steps before `start`, the
// program started in-process with the idle hook that runs one step each time
// the program waits for input, the steps after it ends, and the exit status.
#include "tools/pennant-drive/driver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "isam/isam.h"
#include "platform/driver_view.h"
#include "tools/pennant-drive/fault_seam.h"
#include "tools/pennant-drive/script.h"
#include "tools/pennant-drive/steps.h"

namespace drive {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Run {
    std::string scriptName;
    ProgramEntry program = nullptr;
    std::vector<Step> steps;
    size_t next = 0;
    Context context;
    bool keep = false;
    fs::path workDir;
    // Timing of the step in progress.
    long current = -1;
    Clock::time_point started;
    long long clientPaintAtStart = 0;  // the main window's client, painting so far
    struct Time {
        size_t step;
        long long us;
        long long clientPaintUs;  // of which the main window's client spent painting
    };
    std::vector<Time> times;
    // PENNANT_DRIVE_LENIENT: input steps that cannot be done are skipped.
    bool lenient = false;
    long skipped = 0;
};

Run run;

// The main window's client: what the register and the status line are painted in.
long long ClientPaintSoFar() {
    const HWND frame = PmMainFrame();
    return frame == 0 ? 0 : PmPaintMicroseconds(WinWindowFromID(frame, FID_CLIENT));
}

void StopTiming() {
    if (run.current < 0) return;
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - run.started).count();
    run.times.push_back({static_cast<size_t>(run.current), us, ClientPaintSoFar() - run.clientPaintAtStart});
    run.current = -1;
}

void StartTiming(size_t index) {
    StopTiming();
    run.current = static_cast<long>(index);
    run.clientPaintAtStart = ClientPaintSoFar();
    run.started = Clock::now();
}

[[noreturn]] void Finish(int status) {
    StopTiming();
    SyncISAM();
    if (run.context.faultPlanned) std::printf("pennant-drive: %s\n", FaultReport().c_str());
    if (run.lenient) std::printf("pennant-drive: %ld steps skipped\n", run.skipped);
    if (std::getenv("PENNANT_DRIVE_TIMES")) {
        for (const auto& [index, us, clientUs] : run.times) {
            const Step& s = run.steps[index];
            std::printf("%10lld us  %s:%d: %s\n", us, run.scriptName.c_str(), s.line, s.text.c_str());
            if (clientUs > 0)
                std::printf("%10lld us  client paint of %s:%d\n", clientUs, run.scriptName.c_str(), s.line);
        }
    }
    std::error_code ec;
    fs::current_path(run.context.startDir, ec);
    if (!run.workDir.empty()) {
        if (run.keep)
            std::printf("pennant-drive: the working directory is kept: %s\n", run.workDir.c_str());
        else
            fs::remove_all(run.workDir, ec);
    }
    std::fflush(stdout);
    std::fflush(stderr);
#if defined(__SANITIZE_ADDRESS__)
    // _exit skips the leak check a sanitized build makes at exit: make it
    // here, while everything the program still holds is reachable.
    __lsan_do_leak_check();
#endif
    // The program may still be inside its message loop (the script ended
    // while it ran): end the process here, its data synced above.
    _exit(status);
}

[[noreturn]] void Fail(const Step& s, const std::string& saw) {
    std::fprintf(stderr, "%s:%d: failed: %s (saw: %s)\n", run.scriptName.c_str(), s.line, s.text.c_str(), saw.c_str());
    Finish(1);
}

// PENNANT_DRIVE_PASSED=FILE: the line number of every step that held is
// appended to FILE (relative to the folder the driver started in) at once, one
// write each, so that a harness that kills the driver knows which steps, and
// so which acceptance texts, held before the kill.
void NotePassed(const Step& s) {
    static const int fd = [] {
        const char* path = std::getenv("PENNANT_DRIVE_PASSED");
        if (path == nullptr || *path == '\0') return -1;
        return ::open((run.context.startDir / path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    }();
    if (fd < 0) return;
    const std::string line = std::to_string(s.line) + "\n";
    // A note that cannot be written is a step the harness does not count.
    [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
}

void RunOne(size_t index) {
    const Step& s = run.steps[index];
    StartTiming(index);
    SetFaultLine(s.line);
    std::string saw;
    if (run.lenient && IsInputStep(s.verb) && s.verb != "press" && s.verb != "answer" &&
        AnswerAnyMessageBox(run.context)) {
        // The box is answered in the step's place.
        ++run.skipped;
        return;
    }
    if (run.lenient && IsInputStep(s.verb) && s.verb != "answer-file" && PmFileDialog().showing &&
        PmAnswerFileDialog("", &saw)) {
        // A file dialog no step answers is cancelled in the step's place.
        ++run.skipped;
        return;
    }
    if (RunStep(run.context, s, &saw)) return NotePassed(s);
    if (run.lenient && IsInputStep(s.verb) && !run.context.ended) {
        // Steps meant for a window that is not there find none either,
        // rather than going to the window addressed before it.
        if (s.verb == "window") run.context.window = s.args[0];
        ++run.skipped;
        return;
    }
    Fail(s, saw);
}

// Called whenever the program waits for input with nothing pending.
void OnIdle() {
    WatchFault(run.context);
    if (run.context.pendingKeys) {
        // The rest of a `key` step (its time runs on): one key each time the program is idle.
        std::string saw;
        if (!ContinueKeys(run.context, &saw)) {
            if (!run.lenient) Fail(run.steps[run.next - 1], saw);
            run.context.pendingKeys = false;
        }
        return;
    }
    if (run.context.fileAnswerPending) {
        // A file dialog the program opened takes the answer kept for it, in
        // a turn of its own.
        std::string saw;
        bool answered = false;
        if (!AnswerPendingFileDialog(run.context, &answered, &saw)) {
            for (const Step& st : run.steps)
                if (st.line == run.context.fileAnswerLine) Fail(st, saw);
        }
        if (answered) return;
    }
    StopTiming();
    if (run.next >= run.steps.size()) {
        std::string saw;
        if (!EndOfScript(run.context, &saw)) Fail(run.steps.back(), saw);
        Finish(0);
    }
    size_t index = run.next++;
    const Step& s = run.steps[index];
    if (s.verb == "start") Fail(s, "the program has started already");
    RunOne(index);
}

}  // namespace

int DriveMain(int argc, char** argv, ProgramEntry program) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pennant-drive SCRIPT\n");
        return 2;
    }
    run.scriptName = argv[1];
    run.program = program;
    if (const char* lenient = std::getenv("PENNANT_DRIVE_LENIENT")) run.lenient = std::string(lenient) == "1";
    std::string text;
    if (!ReadWholeFile(run.scriptName, &text)) {
        std::fprintf(stderr, "%s: cannot be read\n", run.scriptName.c_str());
        return 2;
    }
    std::string error;
    if (!ParseScript(text, &run.steps, &error)) {
        std::fprintf(stderr, "%s:%s\n", run.scriptName.c_str(), error.c_str());
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        // Qt wants a private runtime folder and complains without one.
        std::string runtime =
            (std::filesystem::temp_directory_path() / ("pennant-drive-runtime-" + std::to_string(getuid()))).string();
        if (mkdir(runtime.c_str(), 0700) == 0 || errno == EEXIST) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 0);
    }

    std::error_code ec;
    run.context.startDir = fs::current_path();
    run.context.scriptDir = fs::absolute(fs::path(run.scriptName)).parent_path();
    if (const char* dir = std::getenv("PENNANT_DRIVE_DIR"); dir && *dir) {
        run.workDir = fs::absolute(dir);
        run.keep = true;
        fs::create_directories(run.workDir, ec);
    } else {
        std::string pattern = (fs::temp_directory_path() / "pennant-drive-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "pennant-drive: no temporary folder can be made\n");
            return 1;
        }
        run.workDir = pattern;
        run.keep = std::getenv("PENNANT_DRIVE_KEEP") != nullptr;
    }
    fs::current_path(run.workDir, ec);
    if (ec) {
        std::fprintf(stderr, "pennant-drive: cannot work in %s\n", run.workDir.c_str());
        return 1;
    }
    PmSetSystemPrinting(false);
    PmWatch(true);

    while (run.next < run.steps.size()) {
        size_t index = run.next++;
        const Step& s = run.steps[index];
        if (s.verb == "start") {
            if (run.context.started) Fail(s, "the program has started already");
            run.context.started = true;
            StartTiming(index);
            SetFaultLine(s.line);
            PmSetIdleHook(OnIdle);
            static char name[] = "pennant";
            static char* args[] = {name, nullptr};
            run.context.exitStatus = run.program(1, args);
            PmSetIdleHook(nullptr);
            StopTiming();
            run.context.ended = true;
            continue;
        }
        RunOne(index);
    }
    std::string saw;
    if (run.context.started && !run.context.ended && !EndOfScript(run.context, &saw)) Fail(run.steps.back(), saw);
    Finish(0);
}

}  // namespace drive
