// The kill test of the whole program. Each trial drives a workload of user
// actions (workload.h) through the real program with pennant-drive, in a
// process of its own, and kills it with SIGKILL at a random moment: a random
// time after the driver has passed a step chosen at random, or (most often)
// a few microseconds after the first write to a data file that follows the
// click starting an action chosen at random, so that the kill comes between
// the library calls of that action. Then, in the trial's folder:
//   1. the program starts again (its library puts back the message the kill
//      cut short, before anything is read);
//   2. `pennant-data check` finds no problem;
//   3. the register, the control record and the payees' totals are exactly
//      what the actions whose acceptance text was seen before the kill made
//      of them, with or without the one action that was in progress: so every
//      item whose acceptance text was shown is stored;
//   4. without a new year the control record's balance is the sum of the
//      effects of the items that are not void, and without a new year since
//      the last payee rebuild each payee's total is that of its items;
//   5. the program starts once more and its main window's status line shows
//      the control record's balance, next check and next non-check number.
//
// pennant_kill_trials --drive PENNANT-DRIVE --data PENNANT-DATA
//                     [--trials N] [--variant S] [--jobs J] [--action KIND] [--keep] [--table]
//
// With --action every trial kills the workload while it carries out its
// action of that kind ("import"), at a moment spread over the action: from
// its first write to a data file or the journal to 10 ms later.
//
// Trial T uses the workload of variant S + T. A trial that fails keeps its
// folder (with --keep every one does) and says where. --table prints, after
// the summary, what the kills interrupted and what the restarts took.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/scratch_folder.h"
#include "tests/kill/workload.h"

namespace {

namespace fs = std::filesystem;
using killtest::Register;
using killtest::Workload;
using Clock = std::chrono::steady_clock;

struct Options {
    std::string drive, data;
    int trials = 5;
    unsigned variant = 1;
    int jobs = 0;
    std::string action;  // "": any action, or any moment
    bool keep = false;
    bool table = false;
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Starts ARGV in CWD with ENV added to this process's, its output (both
// streams) into OUTPUT.
pid_t Spawn(const std::vector<std::string>& argv, const fs::path& cwd, const std::vector<std::string>& env,
            const fs::path& output) {
    std::vector<std::string> environment(env);
    for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
    std::vector<char*> envp, args;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopies(argv);
    for (std::string& a : argCopies) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int WaitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

struct Outcome {
    bool ok = false;
    std::string output;
    double seconds = 0;
};

Outcome Run(const std::vector<std::string>& argv, const fs::path& cwd, const std::vector<std::string>& env,
            const fs::path& output) {
    Outcome o;
    const Clock::time_point started = Clock::now();
    const pid_t pid = Spawn(argv, cwd, env, output);
    if (pid < 0) {
        o.output = "cannot start " + argv[0];
        return o;
    }
    const int status = WaitFor(pid);
    o.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    o.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    o.output = ReadText(output);
    return o;
}

// ---- reading the register back ----------------------------------------------------

std::vector<std::vector<std::string>> Rows(const std::string& tsv) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(tsv);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::size_t at = 0;
        for (;;) {
            const std::size_t tab = line.find('\t', at);
            fields.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
            if (tab == std::string::npos) break;
            at = tab + 1;
        }
        rows.push_back(fields);
    }
    return rows;
}

// TEXT's leading whole number, or 0 when it begins with none.
int IntOf(const char* text) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    return end == text ? 0 : static_cast<int>(n);
}

// The register from `pennant-data dump` of the check and payee data sets.
std::optional<Register> ParseRegister(const std::string& checks, const std::string& payees, std::string* problem) {
    Register r;
    bool control = false;
    for (const auto& f : Rows(checks)) {
        if (f.size() != 11) {
            *problem = "a check row of " + std::to_string(f.size()) + " fields";
            return std::nullopt;
        }
        // number payee itemNumber date taxItem amount memo category cleared isCredit voided
        if (f[0] == "0000") {
            control = true;
            r.balance = std::strtod(f[5].c_str(), nullptr);
            r.counter = -IntOf(f[2].c_str());
            r.nextCheck = IntOf(f[9].c_str());
            continue;
        }
        r.items[IntOf(f[0].c_str())] = {f[1], std::strtod(f[5].c_str(), nullptr), f[9] == "1", f[10] == "1",
                                        f[8] == "1"};
    }
    if (!control) {
        *problem = "no control record";
        return std::nullopt;
    }
    for (const auto& f : Rows(payees)) {
        if (f.size() != 10) {
            *problem = "a payee row of " + std::to_string(f.size()) + " fields";
            return std::nullopt;
        }
        r.paidToDate[f[0]] = std::strtod(f[7].c_str(), nullptr);
    }
    return r;
}

bool Near(double a, double b) { return std::fabs(a - b) < 0.005; }

std::string Money(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// The first way in which FOUND is not WANTED, or "".
std::string Difference(const Register& found, const Register& wanted) {
    for (const auto& [number, item] : wanted.items)
        if (!found.items.contains(number)) return "item " + std::to_string(number) + " is missing";
    for (const auto& [number, item] : found.items) {
        auto w = wanted.items.find(number);
        if (w == wanted.items.end()) return "item " + std::to_string(number) + " should not be there";
        const killtest::Item& i = w->second;
        if (item.payee != i.payee || !Near(item.amount, i.amount) || item.credit != i.credit ||
            item.voided != i.voided || item.cleared != i.cleared)
            return "item " + std::to_string(number) + " is " + item.payee + " " + Money(item.amount) +
                   (item.voided ? " void" : "") + (item.cleared ? " cleared" : "") + ", not " + i.payee + " " +
                   Money(i.amount) + (i.voided ? " void" : "") + (i.cleared ? " cleared" : "");
    }
    if (!Near(found.balance, wanted.balance))
        return "the balance is " + Money(found.balance) + ", not " + Money(wanted.balance);
    if (found.counter != wanted.counter)
        return "the non-check counter is " + std::to_string(found.counter) + ", not " + std::to_string(wanted.counter);
    if (found.nextCheck != wanted.nextCheck)
        return "the next check is " + std::to_string(found.nextCheck) + ", not " + std::to_string(wanted.nextCheck);
    for (const auto& [payee, total] : wanted.paidToDate) {
        auto f = found.paidToDate.find(payee);
        if (f == found.paidToDate.end()) return "payee " + payee + " is missing";
        if (!Near(f->second, total)) return "payee " + payee + " has " + Money(f->second) + ", not " + Money(total);
    }
    return "";
}

// What the register must hold in itself, whatever the model says.
std::string BrokenInvariant(const Register& r, bool noNewYear, bool totalsFollowItems) {
    if (noNewYear) {
        double sum = 0;
        for (const auto& [number, item] : r.items)
            if (!item.voided) sum += item.credit ? item.amount : -item.amount;
        if (!Near(sum, r.balance))
            return "the control record's balance " + Money(r.balance) + " is not the items' sum " + Money(sum);
    }
    if (totalsFollowItems) {
        std::map<std::string, double> sums;
        for (const auto& [number, item] : r.items)
            if (!item.voided && item.payee[0] != '.') sums[item.payee] += item.amount;
        for (const auto& [payee, total] : r.paidToDate)
            if (!Near(total, sums[payee]))
                return "payee " + payee + " has " + Money(total) + ", its items " + Money(sums[payee]);
    }
    return "";
}

// ---- one trial -------------------------------------------------------------------------

struct TrialResult {
    bool held = false;
    bool killed = false;
    std::string interrupted;  // the action in progress at the kill, or "between actions"
    int acknowledged = 0;
    bool messageLeft = false;                    // the kill left a journal with a message in it
    bool takenBack = false;                      // the journal put the register back as before the action in progress
    bool kept = false;                           // the action in progress was in the register whole
    double recoveringStart = 0, plainStart = 0;  // the two restarts, seconds
    std::string report;                          // what failed, and where the folder is kept
};

// Whether a journal in FOLDER holds entries of the message it was written
// for (isam.h): its first entry's epoch is the header's.
bool JournalHoldsAMessage(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".JNL") continue;
        const std::string bytes = ReadText(entry.path());
        if (bytes.size() >= 48 && bytes.compare(32, 4, "JENT") == 0 && bytes.compare(8, 8, bytes, 40, 8) == 0)
            return true;
    }
    return false;
}

// The last line number in the driver's note of passed steps.
int LastPassedLine(const fs::path& passed) {
    std::ifstream in(passed);
    int line = 0, last = 0;
    while (in >> line) last = line;
    return last;
}

TrialResult RunTrial(const Options& options, const fs::path& base, int trial) {
    TrialResult result;
    const unsigned variant = options.variant + static_cast<unsigned>(trial);
    const Workload w = killtest::MakeWorkload(variant);
    const fs::path folder = base / ("trial" + std::to_string(trial));
    const fs::path work = folder / "work";
    fs::create_directories(work);
    auto fail = [&](const std::string& what) {
        result.report = "trial " + std::to_string(trial) + " (variant " + std::to_string(variant) + ", kept in " +
                        folder.string() + "): " + what;
        return result;
    };

    // The register to start from.
    WriteText(folder / "accounts.tsv", w.accountsTsv);
    WriteText(folder / "checks.tsv", w.checksTsv);
    WriteText(folder / "payees.tsv", w.payeesTsv);
    WriteText(folder / "categories.tsv", w.categoriesTsv);
    WriteText(folder / "statement.qif", w.statementQif);
    const std::pair<const char*, const char*> sets[] = {
        {"Accnt", "account"}, {"Checks", "check"}, {"Payees", "payee"}, {"Catgy", "category"}};
    const char* files[] = {"accounts.tsv", "checks.tsv", "payees.tsv", "categories.tsv"};
    for (int i = 0; i < 4; ++i) {
        const Outcome load = Run({options.data, "load", sets[i].first, sets[i].second, (folder / files[i]).string()},
                                 work, {}, folder / "load.txt");
        if (!load.ok) return fail(std::string("pennant-data load ") + sets[i].first + " failed:\n" + load.output);
    }
    WriteText(folder / "workload.drive", w.script);

    // The workload, killed when it has passed a step chosen at random and a
    // little more. Most often the step is the click (or menu choice or box
    // answer) that starts an action, and the kill comes while the program
    // carries it out; else any step, and up to a few steps later.
    std::mt19937 random(variant * 7919u + 17u);
    int target = 1 + static_cast<int>(random() % static_cast<unsigned>(w.lines));
    auto extra = std::chrono::microseconds(random() % 4000);
    // Most often the kill waits for the action's first write to a data
    // file (its time of change moves), and comes a few microseconds later:
    // between the library calls of one action.
    const bool atFirstWrite = !options.action.empty() || random() % 5 < 3;
    if (atFirstWrite) {
        target = w.actions[random() % w.actions.size()].ackLine - 1;
        extra = std::chrono::microseconds(random() % 20);
    }
    if (!options.action.empty()) {
        std::vector<int> lines;
        for (const killtest::Action& a : w.actions)
            if (a.kind == options.action) lines.push_back(a.ackLine - 1);
        if (lines.empty()) return fail("the workload has no action " + options.action);
        target = lines[random() % lines.size()];
        extra = std::chrono::microseconds(random() % 10000);
    }
    const fs::path passed = folder / "passed.txt";
    const std::vector<std::string> driveEnv = {"PENNANT_DRIVE_DIR=" + work.string(), "QT_QPA_PLATFORM=offscreen"};
    std::vector<std::string> workloadEnv = driveEnv;
    workloadEnv.push_back("PENNANT_DRIVE_PASSED=" + passed.string());
    const pid_t pid =
        Spawn({options.drive, (folder / "workload.drive").string()}, folder, workloadEnv, folder / "workload.txt");
    if (pid < 0) return fail("cannot start " + options.drive);
    int status = 0;
    bool ended = false;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(120);
    uintmax_t seenSize = 0;
    for (;;) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        std::error_code ec;
        const uintmax_t size = fs::file_size(passed, ec);
        if (!ec && size != seenSize) {
            seenSize = size;
            if (LastPassedLine(passed) >= target) break;
        }
        if (Clock::now() > deadline) break;
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    if (!ended && atFirstWrite) {
        std::vector<fs::path> dataFiles = {work / "Checks.IDT", work / "Payees.IDT", work / "~temp.IDT"};
        // An import's own data sets, and the journal its one message writes first.
        if (!options.action.empty())
            for (const char* name : {"ChecksIds.IDT", "ChecksStm.IDT", "ISAM0.JNL"}) dataFiles.push_back(work / name);
        auto changed = [&] {
            std::vector<std::timespec> times;
            for (const fs::path& f : dataFiles) {
                struct stat st {};
                ::stat(f.c_str(), &st);
                times.push_back(st.st_mtim);
            }
            return times;
        };
        const std::vector<std::timespec> before = changed();
        // An import reads and matches its statement before it writes.
        const Clock::time_point giveUp = Clock::now() + std::chrono::milliseconds(options.action.empty() ? 20 : 500);
        for (bool moved = false; !moved && Clock::now() < giveUp;) {
            const std::vector<std::timespec> now = changed();
            for (std::size_t i = 0; i < now.size(); ++i)
                moved |= now[i].tv_sec != before[i].tv_sec || now[i].tv_nsec != before[i].tv_nsec;
        }
    }
    if (!ended) {
        // A sleep this short would oversleep: a busy wait.
        const Clock::time_point until = Clock::now() + extra;
        while (Clock::now() < until) {
        }
        kill(pid, SIGKILL);
        status = WaitFor(pid);
    }
    result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (!result.killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        return fail("the workload failed before the kill:\n" + ReadText(folder / "workload.txt"));

    result.messageLeft = JournalHoldsAMessage(work);

    // What the program acknowledged, and what was in progress.
    const int last = result.killed ? LastPassedLine(passed) : w.lines;
    std::size_t done = 0;
    while (done < w.actions.size() && w.actions[done].ackLine <= last) ++done;
    result.acknowledged = static_cast<int>(done);
    result.interrupted = !result.killed            ? "nothing (the workload ended)"
                         : done < w.actions.size() ? w.actions[done].kind
                                                   : "after the last action";
    const Register& acknowledged = done == 0 ? w.start : w.actions[done - 1].after;
    const Register* inProgress = done < w.actions.size() ? &w.actions[done].after : nullptr;

    // 1. The program starts again.
    WriteText(folder / "restart.drive", "start\n");
    const Outcome restart =
        Run({options.drive, (folder / "restart.drive").string()}, folder, driveEnv, folder / "restart.txt");
    result.recoveringStart = restart.seconds;
    if (!restart.ok) return fail("the program did not start again:\n" + restart.output);
    // 2. The checker passes.
    const Outcome check = Run({options.data, "check"}, work, {}, folder / "check.txt");
    if (!check.ok) return fail("pennant-data check found problems:\n" + check.output);
    // 3. The register is the acknowledged one, or that and the action in progress.
    const Outcome checks = Run({options.data, "dump", "Checks"}, work, {}, folder / "checks.txt");
    const Outcome payees = Run({options.data, "dump", "Payees"}, work, {}, folder / "payees.txt");
    if (!checks.ok || !payees.ok) return fail("pennant-data dump failed:\n" + checks.output + payees.output);
    std::string problem;
    const std::optional<Register> found = ParseRegister(checks.output, payees.output, &problem);
    if (!found) return fail("the dump does not read: " + problem);
    const std::string fromAcknowledged = Difference(*found, acknowledged);
    const std::string fromInProgress = inProgress ? Difference(*found, *inProgress) : "(none)";
    const Register* matched = fromAcknowledged.empty() ? &acknowledged : fromInProgress.empty() ? inProgress : nullptr;
    if (matched == nullptr)
        return fail("after " + std::to_string(done) + " acknowledged actions (the kill came after line " +
                    std::to_string(last) + ", in " + result.interrupted + "): " + fromAcknowledged +
                    "; with the action in progress: " + fromInProgress);
    if (inProgress != nullptr && !Difference(acknowledged, *inProgress).empty()) {
        result.takenBack = result.messageLeft && matched == &acknowledged;
        result.kept = matched == inProgress;
    }
    // 4. The register's own sums.
    const std::string broken = BrokenInvariant(*found, matched->noNewYear, matched->totalsFollowItems);
    if (!broken.empty()) return fail(broken);
    // 5. The status line.
    WriteText(folder / "status.drive", "start\nwindow main\nexpect-text \"" + found->StatusLine() + "\"\n");
    const Outcome status2 =
        Run({options.drive, (folder / "status.drive").string()}, folder, driveEnv, folder / "status.txt");
    result.plainStart = status2.seconds;
    if (!status2.ok) return fail("the status line does not show the control record:\n" + status2.output);

    result.held = true;
    std::error_code ec;
    if (!options.keep) fs::remove_all(folder, ec);
    return result;
}

bool ParseOptions(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--drive" && (v = value()))
            o->drive = v;
        else if (a == "--data" && (v = value()))
            o->data = v;
        else if (a == "--trials" && (v = value()))
            o->trials = IntOf(v);
        else if (a == "--variant" && (v = value()))
            o->variant = static_cast<unsigned>(std::strtoul(v, nullptr, 10));
        else if (a == "--jobs" && (v = value()))
            o->jobs = IntOf(v);
        else if (a == "--action" && (v = value()))
            o->action = v;
        else if (a == "--keep")
            o->keep = true;
        else if (a == "--table")
            o->table = true;
        else
            return false;
    }
    return !o->drive.empty() && !o->data.empty() && o->trials > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        std::fprintf(stderr,
                     "usage: pennant_kill_trials --drive PENNANT-DRIVE --data PENNANT-DATA [--trials N] [--variant S] "
                     "[--jobs J] [--action KIND] [--keep] [--table]\n");
        return 2;
    }
    options.drive = fs::absolute(options.drive).string();
    options.data = fs::absolute(options.data).string();
    if (options.jobs <= 0) options.jobs = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::optional<testsupport::ScratchFolder> scratch;
    try {
        scratch.emplace("pennant-kill");
    } catch (const std::exception&) {
        std::fprintf(stderr, "pennant_kill_trials: no temporary folder\n");
        return 1;
    }
    const fs::path base = scratch->path();

    std::vector<TrialResult> results(static_cast<std::size_t>(options.trials));
    std::atomic<int> next{0};
    std::mutex printing;
    const Clock::time_point started = Clock::now();
    std::vector<std::thread> workers;
    workers.reserve(std::min(options.jobs, options.trials));
    for (int j = 0; j < std::min(options.jobs, options.trials); ++j)
        workers.emplace_back([&] {
            for (int t = next++; t < options.trials; t = next++) {
                results[static_cast<std::size_t>(t)] = RunTrial(options, base, t);
                if (!results[static_cast<std::size_t>(t)].held) {
                    std::lock_guard<std::mutex> lock(printing);
                    std::fprintf(stderr, "FAILED %s\n", results[static_cast<std::size_t>(t)].report.c_str());
                }
            }
        });
    for (std::thread& w : workers) w.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();

    int held = 0, killed = 0, acknowledged = 0, left = 0, takenBack = 0, kept = 0;
    std::map<std::string, int> interrupted;
    double recovering = 0, plain = 0;
    for (const TrialResult& r : results) {
        held += r.held;
        killed += r.killed;
        acknowledged += r.acknowledged;
        left += r.messageLeft;
        takenBack += r.takenBack;
        kept += r.kept;
        if (r.killed) ++interrupted[r.interrupted];
        recovering += r.recoveringStart;
        plain += r.plainStart;
    }
    std::printf(
        "%d kill trials (variants %u to %u): %d killed, %d ran to the end; %d held, %d failed; "
        "%d acknowledged actions checked; %.1f s\n",
        options.trials, options.variant, options.variant + static_cast<unsigned>(options.trials) - 1, killed,
        options.trials - killed, held, options.trials - held, acknowledged, seconds);
    std::printf(
        "%d kills came in the middle of a message (its journal left behind); an action in progress was "
        "taken back %d times and found whole %d times\n",
        left, takenBack, kept);
    if (options.table) {
        std::printf("\n%-28s %8s\n", "killed during", "trials");
        for (const auto& [kind, n] : interrupted) std::printf("%-28s %8d\n", kind.c_str(), n);
        const double n = options.trials;
        std::printf("\n%-44s %10s\n", "figure", "ms");
        std::printf("%-44s %10.1f\n", "start after a kill (recovering the journal)", 1000 * recovering / n);
        std::printf("%-44s %10.1f\n", "start again (nothing to recover)", 1000 * plain / n);
        std::printf("%-44s %10.1f\n", "whole trial, per trial and worker", 1000 * seconds * options.jobs / n);
    }
    if (held != options.trials || options.keep) scratch->Keep();
    return held == options.trials ? 0 : 1;
}
