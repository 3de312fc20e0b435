// Faults of the disk in the running program. Each scenario is a driver script
// that runs one of the program's operations on a prepared folder with a
// `fault` step in front of it; the sweep runs it once for every call the
// operation makes: the first write fails, then the second, ... until the
// driver reports that the script never reached the call. Each run must hold
// every step of the script (the library's text was shown, an item whose
// acceptance text was shown is stored, the program goes on and stores a
// deposit afterwards), and leave data sets that pass the checker, that the
// library opens, and whose control record holds the balance of the items.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_set_check.h"
#include "data/records.h"
#include "isam/isam.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

struct Scenario {
    const char* name;  // scenarios/NAME.drive.in
    // The control record's balance is the sum of the effects of the items
    // that are not void (not after a new year, which drops cleared items).
    bool balanceIsSumOfItems = true;
};

const Scenario kScenarios[] = {
    {"first_start"},      {"new_account_master"},  {"new_check_master"},
    {"new_payee_master"}, {"new_category_master"}, {"change_accounts"},
    {"deposit"},          {"withdrawal_payee"},    {"withdrawal_misc"},
    {"correction"},       {"void_delete"},         {"accounts"},
    {"payees"},           {"categories"},          {"clear_checks"},
    {"reorganize"},       {"new_year", false},     {"rebuild_payees"},
    {"import"},
};

struct FaultKind {
    const char* call;
    const char* error;
};

const FaultKind kFaultKinds[] = {
    {"write", "ENOSPC"}, {"write", "EIO"}, {"sync", "EIO"}, {"sync", "ENOSPC"}, {"rename", "ENOSPC"}, {"rename", "EIO"},
};

void PrintTo(const Scenario& s, std::ostream* out) { *out << s.name; }
void PrintTo(const FaultKind& k, std::ostream* out) { *out << k.call << " " << k.error; }

// More calls than any scenario makes: a sweep that gets here never ends.
const int kMostCalls = 400;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void Replace(std::string* text, const std::string& from, const std::string& to) {
    for (size_t at = text->find(from); at != std::string::npos; at = text->find(from, at + to.size()))
        text->replace(at, from.size(), to);
}

// The problems of the data sets in FOLDER, one line each; empty when the
// checker passes them all, the library opens each and every check data set's
// control record holds the balance of its items.
std::string ProblemsOfDataSets(const fs::path& folder, bool balanceIsSumOfItems) {
    std::string problems;
    bool anyDataFile = false;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".IDT") continue;
        anyDataFile = true;
        // What an operation builds under a name of its own is gone once it
        // is over, put in place or not.
        if (name[0] == '~') problems += name + ": left behind\n";
    }
    // A first start that made nothing has nothing to check.
    if (!anyDataFile) return problems;
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    std::vector<CheckedDataSet> results;
    std::string error;
    if (!CheckAccountDataSets(&results, &error)) problems += error + "\n";
    for (const CheckedDataSet& set : results) {
        for (const std::string& p : set.problems) problems += set.name + ": " + p + "\n";
        if (!set.remark.empty()) continue;
        IsamFile file{};
        if (const int16_t status = OpenISAM(&file, set.name.c_str()); status != ISAM_OK) {
            char text[81];
            ErrorISAM(status, text);
            problems += set.name + ": the library does not open it: " + text + "\n";
            continue;
        }
        CloseISAM(&file);
        DataSetCheck check = CheckDataSet(set.name, std::nullopt, RecordsKept::kAll);
        if (!balanceIsSumOfItems || check.kind != RecordKind::kCheck) continue;
        double sum = 0, balance = 0;
        for (const std::vector<char>& bytes : check.liveRecords) {
            CheckRecord item;
            std::memcpy(&item, bytes.data(), sizeof item);
            if (IsControlRecord(item))
                balance = ControlBalance(item);
            else
                sum += CountedBalanceEffect(item);
        }
        if (std::fabs(balance - sum) > 0.005)
            problems += set.name + ": the control record's balance is " + std::to_string(balance) +
                        ", the items' sum " + std::to_string(sum) + "\n";
    }
    fs::current_path(before);
    return problems;
}

struct DriveRun {
    int status = -1;
    std::string output;
    std::optional<bool> fired;  // nullopt: the driver said nothing of the fault
};

DriveRun RunScript(const fs::path& base, const std::string& script) {
    static int count = 0;
    const std::string n = std::to_string(++count);
    const fs::path file = base / ("script" + n + ".drive"), work = base / "work", log = base / ("output" + n + ".txt");
    std::ofstream(file, std::ios::binary) << script;
    fs::create_directories(work);
    const std::string command = "PENNANT_DRIVE_DIR='" + work.string() + "' QT_QPA_PLATFORM=offscreen timeout 120 '" +
                                PENNANT_DRIVE + std::string("' '") + file.string() + "' >'" + log.string() + "' 2>&1";
    DriveRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    run.output = ReadText(log);
    if (run.output.find(" fired at line ") != std::string::npos)
        run.fired = true;
    else if (run.output.find(" was never reached") != std::string::npos)
        run.fired = false;
    return run;
}

class FaultSweep : public testing::TestWithParam<std::tuple<Scenario, FaultKind>> {};

TEST_P(FaultSweep, EveryCallFailsInTurnAndTheProgramKeepsItsPromises) {
    const auto [scenario, kind] = GetParam();
    const fs::path source = PENNANT_FAULTS_DIR;
    std::string script = ReadText(source / "scenarios" / (std::string(scenario.name) + ".drive.in"));
    ASSERT_FALSE(script.empty()) << scenario.name;
    // The account of the sweep's own; the check, payee and category data sets
    // the drive scripts load as well.
    Replace(&script, "@FIXTURES@", (source / "fixtures").string());
    Replace(&script, "@DRIVE_FIXTURES@", PENNANT_DRIVE_FIXTURES_DIR);
    Replace(&script, "@EPILOGUE@", ReadText(source / "epilogue.drive.in"));
    // A scenario may go on in a second run of the program in the same folder.
    std::string again = ReadText(source / "scenarios" / (std::string(scenario.name) + ".again.drive.in"));
    Replace(&again, "@FIXTURES@", (source / "fixtures").string());
    Replace(&again, "@DRIVE_FIXTURES@", PENNANT_DRIVE_FIXTURES_DIR);
    Replace(&again, "@EPILOGUE@", ReadText(source / "epilogue.drive.in"));

    // Kept when the sweep failed: each failing run is named with its folder.
    testsupport::ScratchFolder scratchFolder("pennant-faults");
    scratchFolder.KeepWhen([] { return HasFailure(); });
    const fs::path scratch = scratchFolder.path();

    int calls = 0;
    for (int n = 1; n <= kMostCalls; ++n) {
        std::string faulty = script;
        Replace(&faulty, "@FAULT@", "fault " + std::string(kind.call) + " " + std::to_string(n) + " " + kind.error);
        const fs::path base = scratch / std::to_string(n);
        fs::create_directories(base);
        const DriveRun run = RunScript(base, faulty);
        const std::string where = std::string(scenario.name) + ", " + kind.call + " " + std::to_string(n) + " " +
                                  kind.error + " (kept in " + base.string() + ")";
        ASSERT_TRUE(run.fired.has_value()) << where << ": the driver did not report the fault\n" << run.output;
        bool good = true;
        if (run.status != 0) {
            ADD_FAILURE() << where << ": the script failed\n" << run.output;
            good = false;
        }
        if (good && !again.empty()) {
            const DriveRun next = RunScript(base, again);
            if (next.status != 0) {
                ADD_FAILURE() << where << ": the next start failed\n" << next.output;
                good = false;
            }
        }
        const std::string problems = ProblemsOfDataSets(base / "work", scenario.balanceIsSumOfItems);
        if (!problems.empty()) {
            ADD_FAILURE() << where << ": the data sets afterwards\n" << problems;
            good = false;
        }
        if (good) {
            fs::remove_all(base);
        }
        if (!*run.fired) break;
        calls = n;
        ASSERT_LT(n, kMostCalls) << where << ": the sweep does not end";
    }
    std::printf("%s: %d %s calls, each failed in turn with %s\n", scenario.name, calls, kind.call, kind.error);
    // Every operation writes; a sweep that saw no write tested nothing.
    if (std::string(kind.call) == "write") {
        EXPECT_GT(calls, 0) << scenario.name << " made no write";
    }
}

// The live records of each data set in FOLDER, by its name.
using Contents = std::map<std::string, std::multiset<std::string>>;
Contents ContentsOf(const fs::path& folder) {
    Contents contents;
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".IDT") continue;
        const std::string name = entry.path().stem().string();
        std::multiset<std::string>& records = contents[name];
        for (const std::vector<char>& bytes : CheckDataSet(name, std::nullopt, RecordsKept::kAll).liveRecords)
            records.emplace(bytes.begin(), bytes.end());
    }
    fs::current_path(before);
    return contents;
}

// What differs between two contents, by data set: "Checks: 3 records, not 2".
std::string Differences(const Contents& found, const Contents& wanted) {
    std::string out;
    std::set<std::string> names;
    for (const auto& [name, records] : found) names.insert(name);
    for (const auto& [name, records] : wanted) names.insert(name);
    for (const std::string& name : names) {
        const auto f = found.find(name), w = wanted.find(name);
        // The import's own data sets are made, empty, before its message:
        // one that is there empty holds as much as one not there.
        const bool foundEmpty = f == found.end() || f->second.empty();
        const bool wantedEmpty = w == wanted.end() || w->second.empty();
        if (foundEmpty && wantedEmpty) continue;
        if (f == found.end() || w == wanted.end()) {
            out += name + (f == found.end() ? " is missing" : " should not be there") + "; ";
        } else if (f->second != w->second) {
            out += name + ": " + std::to_string(f->second.size()) + " records, " + std::to_string(w->second.size()) +
                   " wanted, some differ; ";
        }
    }
    return out;
}

// The program killed at each call of a kind in turn while it imports a
// statement (the driver's `fault CALL N KILL`), then started again: its
// library puts back what the kill cut short, and the data sets hold the whole
// import or nothing of it, as the import left whole (the run the kill never
// reached) or not begun (killed at its first write).
class KillSweep : public testing::TestWithParam<const char*> {};

TEST_P(KillSweep, AnImportKilledAtEachCallComesBackWholeOrAbsent) {
    const std::string call = GetParam();
    const fs::path source = PENNANT_FAULTS_DIR;
    std::string script = ReadText(source / "scenarios" / "import.kill.drive.in");
    ASSERT_FALSE(script.empty());
    Replace(&script, "@FIXTURES@", (source / "fixtures").string());
    Replace(&script, "@DRIVE_FIXTURES@", PENNANT_DRIVE_FIXTURES_DIR);
    testsupport::ScratchFolder scratchFolder("pennant-kills");
    scratchFolder.KeepWhen([] { return HasFailure(); });
    const fs::path scratch = scratchFolder.path();

    // Killed at KIND's Nth call and started again: the contents, and whether the kill came.
    auto killedAt = [&](const std::string& kind, int n, bool* killed) -> std::optional<Contents> {
        std::string faulty = script;
        Replace(&faulty, "@FAULT@", "fault " + kind + " " + std::to_string(n) + " KILL");
        const fs::path base = scratch / (kind + std::to_string(n));
        fs::create_directories(base);
        const std::string where = kind + " " + std::to_string(n) + " (kept in " + base.string() + ")";
        const DriveRun run = RunScript(base, faulty);
        *killed = run.status == 128 + SIGKILL;
        if (!*killed && run.status != 0) {
            ADD_FAILURE() << where << ": the script failed\n" << run.output;
            return std::nullopt;
        }
        const DriveRun restart = RunScript(base, "today 12/22/26\nstart\nwindow main\n");
        if (restart.status != 0) {
            ADD_FAILURE() << where << ": the program did not start again\n" << restart.output;
            return std::nullopt;
        }
        const std::string problems = ProblemsOfDataSets(base / "work", true);
        if (!problems.empty()) {
            ADD_FAILURE() << where << ": the data sets afterwards\n" << problems;
            return std::nullopt;
        }
        Contents contents = ContentsOf(base / "work");
        fs::remove_all(base);
        return contents;
    };

    bool killed = false;
    const std::optional<Contents> absent = killedAt("write", 1, &killed);
    ASSERT_TRUE(absent && killed) << "the import made no write";
    std::optional<Contents> whole;
    std::vector<std::pair<int, Contents>> states;
    for (int n = 1; n <= kMostCalls && !whole; ++n) {
        std::optional<Contents> contents = killedAt(call, n, &killed);
        ASSERT_TRUE(contents) << call << " " << n;
        if (killed)
            states.emplace_back(n, std::move(*contents));
        else
            whole = std::move(contents);
    }
    ASSERT_TRUE(whole) << "the sweep does not end";
    ASSERT_FALSE(Differences(*whole, *absent).empty()) << "the import changed nothing";
    int wholeCount = 0;
    for (const auto& [n, contents] : states) {
        const bool isWhole = Differences(contents, *whole).empty(), isAbsent = Differences(contents, *absent).empty();
        wholeCount += isWhole ? 1 : 0;
        EXPECT_TRUE(isWhole || isAbsent) << call << " " << n << ": neither the whole import ("
                                         << Differences(contents, *whole) << ") nor none of it ("
                                         << Differences(contents, *absent) << ")";
    }
    std::printf("import: killed at each of %zu %s calls: %d came back whole, the others with none of it\n",
                states.size(), call.c_str(), wholeCount);
}

INSTANTIATE_TEST_SUITE_P(Import, KillSweep, testing::Values("write", "sync", "rename"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

std::string SweepName(const testing::TestParamInfo<FaultSweep::ParamType>& info) {
    const auto& [scenario, kind] = info.param;
    return std::string(scenario.name) + "_" + kind.call + "_" + kind.error;
}

INSTANTIATE_TEST_SUITE_P(Operations, FaultSweep,
                         testing::Combine(testing::ValuesIn(kScenarios), testing::ValuesIn(kFaultKinds)), SweepName);

}  // namespace
